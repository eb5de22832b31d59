/*
 * Darkens an already scaled picture in place with scanlines and a three-column dot mask.
 * configure() works out one gain per output row; apply() clips to that size, so it draws nothing
 * before configure() has run, and hands each row to apply_row(), which joins row and mask gains.
 * Gains depend on absolute output positions alone, so parts match the whole. A second pass darkens
 * again, so pixels must be freshly scaled first.
 */
#include "platform/hostkit/crt.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

bool parse_look(const std::string& name, Look& look) {
    if (name == "plain") return look = Look::Plain, true;
    if (name == "crt") return look = Look::Crt, true;
    return false;
}

void CrtLook::configure(int out_w, int out_h, int src_h) {
    out_w_ = std::max(out_w, 0);
    row_gain_.assign(size_t(std::max(out_h, 0)), 256);
    if (out_h <= 0 || src_h <= 0) return;
    const double rows_per_line = double(out_h) / src_h;
    // At 4 output rows a source row the strength is 1: the first row lies at 0.125, edge is 0.75,
    // and the gain 256 - 106 * 0.5625 rounds to 196.
    const double strength = std::clamp((rows_per_line - 1.5) / 1.5, 0.0, 1.0);
    for (int y = 0; y < out_h; ++y) {
        const double at = (y + 0.5) / rows_per_line;
        const double edge = std::abs(at - std::floor(at) - 0.5) * 2;  // 0 mid-row, 1 at its edges
        const double gain = 256 - strength * (256 - SCANLINE_EDGE) * edge * edge;
        row_gain_[size_t(y)] = uint32_t(std::lround(gain));
    }
}

void CrtLook::apply(uint32_t* out, int pitch, const Rect& r) const {
    const Rect c = clip(r, out_w_, int(row_gain_.size()));
    for (int y = c.y; y < c.y + c.h; ++y) apply_row(out + size_t(y) * pitch, c.x, c.x + c.w, row_gain_[size_t(y)]);
}

namespace {

using Gains = std::array<std::array<uint32_t, 3>, 3>;  // [mask phase][channel]

#if defined(__SSE2__)
// Four pixels from mask phase q on, each channel times its gain (at most
// 256, so the 16-bit products do not overflow), from x on while four fit.
int apply_four_at_a_time(uint32_t* row, int x, int x1, int q, const Gains& g) {
    // One table per starting phase; the fourth lane stays 0, clearing the top byte as the scalar
    // loop does.
    __m128i lo[3], hi[3];
    for (int start = 0; start < 3; ++start) {
        int16_t v[16] = {};
        for (int i = 0; i < 4; ++i)
            for (int ch = 0; ch < 3; ++ch) v[4 * i + ch] = int16_t(g[size_t((start + i) % 3)][size_t(ch)]);
        lo[start] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v));
        hi[start] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 8));
    }
    const __m128i zero = _mm_setzero_si128();
    // Four pixels on is one phase on, as 4 % 3 is 1.
    for (; x + 4 <= x1; x += 4, q = q == 2 ? 0 : q + 1) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), lo[q]), 8);
        const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), hi[q]), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(a, b));
    }
    return x;
}
#endif

}  // namespace

// The row's gain times the mask's, per channel, for the three mask phases.
void CrtLook::apply_row(uint32_t* row, int x0, int x1, uint32_t gain) const {
    Gains g{};
    for (int phase = 0; phase < 3; ++phase)
        for (int ch = 0; ch < 3; ++ch) g[size_t(phase)][size_t(ch)] = gain * mask_gain(phase, ch) >> 8;
    int x = x0;
#if defined(__SSE2__)
    x = apply_four_at_a_time(row, x0, x1, x0 % 3, g);
#endif
    // Finishes the up to three pixels left over, or does the whole row without SSE2.
    int phase = x % 3;
    for (; x < x1; ++x) {
        const auto& k = g[size_t(phase)];
        const uint32_t p = row[x];
        row[x] =
            ((p & 0xFF) * k[0] >> 8) | (((p >> 8 & 0xFF) * k[1] >> 8) << 8) | (((p >> 16 & 0xFF) * k[2] >> 8) << 16);
        phase = phase == 2 ? 0 : phase + 1;
    }
}

}  // namespace platform

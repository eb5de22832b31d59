#pragma once
// Sharp bilinear scaling on the CPU, for windows without a GPU: the frame is
// blown up by whole factors (nearest), then smoothed down to the display
// area (linear), in one separable pass that never builds the blown-up image.
// Only the output pixels a changed part of the frame reaches are drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/hostkit/frame.h"

namespace platform {

// Where one output pixel of an axis takes its colour: source pixel a, and b
// weighing `weight` / 256 (b == a and weight 0 when a alone).
struct Tap {
    int a = 0;
    int b = 0;
    uint32_t weight = 0;
};

// The taps of an axis of `out` pixels over `src` pixels blown up `factor`
// times: output pixel x samples the blown-up image at
// (x + 0.5) * src * factor / out - 0.5, so two source pixels blend only
// where their blown-up pixels meet.
inline Tap make_tap(int64_t num, int64_t den, int64_t big, int factor) {
    int64_t whole = num >= 0 ? num / den : -((-num + den - 1) / den);
    uint32_t weight = whole < 0 ? 0 : uint32_t(((num - whole * den) * 256 + den / 2) / den);
    int64_t i0 = std::clamp<int64_t>(whole, 0, big - 1), i1 = std::min(i0 + 1, big - 1);
    Tap t{int(i0 / factor), int(i1 / factor), weight};
    if (t.weight == 256) t.a = t.b;  // rounded onto the next pixel
    if (t.a == t.b || t.weight == 0 || t.weight == 256) t.b = t.a, t.weight = 0;
    return t;
}

inline std::vector<Tap> make_taps(int src, int factor, int out) {
    std::vector<Tap> taps(size_t(std::max(out, 0)));
    const int64_t big = int64_t(src) * factor, den = 2 * int64_t(out);
    for (int x = 0; x < out; ++x) taps[size_t(x)] = make_tap((2 * int64_t(x) + 1) * big - out, den, big, factor);
    return taps;
}

// The output pixels [first, end) whose taps read a source pixel of [s0, s1).
inline void output_span(const std::vector<Tap>& taps, int s0, int s1, int& first, int& end) {
    auto from = std::partition_point(taps.begin(), taps.end(), [s0](const Tap& t) { return t.b < s0; });
    auto to = std::partition_point(from, taps.end(), [s1](const Tap& t) { return t.a < s1; });
    first = int(from - taps.begin());
    end = int(to - taps.begin());
}

// a * (256 - w) / 256 + b * w / 256 for each channel of 0x00RRGGBB.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t v = 256 - w;
    uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    uint32_t g = (((a & 0xFF00u) * v + (b & 0xFF00u) * w) >> 8) & 0xFF00u;
    return rb | g;
}

// Rows a and b blended, out[i] = blend(a[i], b[i], w) for 0 < w < 256: four
// pixels at a time as sixteen 16-bit channels (a * (256 - w) + b * w stays
// below 65536), the rest one by one.
inline void blend_rows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t w) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i wb = _mm_set1_epi16(int16_t(w)), wa = _mm_set1_epi16(int16_t(256 - w));
    for (; i + 4 <= n; i += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb));
        const __m128i r = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(r, rgb));
    }
#endif
    for (; i < n; ++i) out[i] = blend(a[i], b[i], w);
}

// Each of the source pixels [s0, s1) twice, from out[2 * s0] on.
inline void double_pixels(const uint32_t* row, int s0, int s1, uint32_t* out) {
    int s = s0;
#if defined(__SSE2__)
    for (; s + 4 <= s1; s += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * s), _mm_unpacklo_epi32(p, p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * s + 4), _mm_unpackhi_epi32(p, p));
    }
#endif
    for (; s < s1; ++s) out[2 * s] = out[2 * s + 1] = row[s];
}

// Each of the source pixels [s0, s1) f times, from out[f * s0] on; may
// write up to ROW_PADDING pixels past out[f * s1].
constexpr int ROW_PADDING = 4;
inline void repeat_pixels(const uint32_t* row, int s0, int s1, int f, uint32_t* out) {
    if (f == 1) return void(std::memcpy(out + s0, row + s0, size_t(s1 - s0) * sizeof(uint32_t)));
    if (f == 2) return double_pixels(row, s0, s1, out);
    for (int s = s0; s < s1; ++s) {
#if defined(__SSE2__)
        const __m128i p = _mm_set1_epi32(int32_t(row[s]));
        for (int k = 0; k < f; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s * f + k), p);
#else
        std::fill_n(out + s * f, f, row[s]);
#endif
    }
}

class SharpScaler {
public:
    // Fits the scaler to a source and an output size; true when that changed
    // anything (the next scale then draws the whole output).
    bool configure(int src_w, int src_h, int out_w, int out_h, ScaleFactors f) {
        if (src_w == src_w_ && src_h == src_h_ && out_w == out_w_ && out_h == out_h_ && f.x == f_.x && f.y == f_.y)
            return false;
        src_w_ = src_w, src_h_ = src_h, out_w_ = out_w, out_h_ = out_h, f_ = f;
        across_ = make_taps(src_w, f.x, out_w);
        down_ = make_taps(src_h, f.y, out_h);
        repeat_ = out_w == src_w * f.x ? f.x : 0;
        for (auto& row : rows_) row.assign(size_t(std::max(out_w, 0) + ROW_PADDING), 0);
        fresh_ = true;
        return true;
    }

    // The next scale draws the whole output (its pixels were lost).
    void invalidate() { fresh_ = true; }

    // Scales the `dirty` source pixels of `src` (src_w pixels a row) into
    // `dst`, the output's top-left pixel with `pitch` pixels a row; returns
    // the output pixels written, and writes no others. A row at a time: the
    // one or two source rows an output row reads are scaled across into a
    // small cache, then copied or blended down into the output.
    Rect scale(const uint32_t* src, const Rect& dirty, uint32_t* dst, int pitch) {
        Rect d = fresh_ ? Rect{0, 0, src_w_, src_h_} : clip(dirty, src_w_, src_h_);
        if (empty(d) || out_w_ <= 0 || out_h_ <= 0) return {};
        fresh_ = false;
        Rect out = output_area(d);
        cached_ = {-1, -1};
        for (int y = out.y; y < out.y + out.h; ++y) scale_row(src, y, out.x, out.x + out.w, dst + size_t(y) * pitch);
        return out;
    }

    // The output pixels that source pixels `d` reach.
    Rect output_area(const Rect& d) const {
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        output_span(across_, d.x, d.x + d.w, x0, x1);
        output_span(down_, d.y, d.y + d.h, y0, y1);
        return {x0, y0, x1 - x0, y1 - y0};
    }

private:
    void scale_row(const uint32_t* src, int y, int x0, int x1, uint32_t* dst) {
        const Tap& t = down_[size_t(y)];
        const uint32_t* a = across(src, t.a, x0, x1);
        if (!t.weight) {
            std::memcpy(dst + x0, a + x0, size_t(x1 - x0) * sizeof(uint32_t));
            return;
        }
        const uint32_t* b = across(src, t.b, x0, x1);
        blend_rows(a + x0, b + x0, dst + x0, x1 - x0, t.weight);
    }

    // Source row y scaled across over [x0, x1), from the cache if there;
    // a miss replaces the entry not used last.
    const uint32_t* across(const uint32_t* src, int y, int x0, int x1) {
        for (int i = 0; i < 2; ++i)
            if (cached_[size_t(i)] == y) return rows_[size_t(last_ = i)].data();
        last_ = 1 - last_;
        cached_[size_t(last_)] = y;
        uint32_t* out = rows_[size_t(last_)].data();
        scale_across(src + size_t(y) * src_w_, x0, x1, out);
        return out;
    }

    void scale_across(const uint32_t* row, int x0, int x1, uint32_t* out) const {
        if (repeat_) return repeat_pixels(row, x0 / repeat_, (x1 + repeat_ - 1) / repeat_, repeat_, out);
        for (int x = x0; x < x1; ++x) {
            const Tap& t = across_[size_t(x)];
            out[x] = t.weight ? blend(row[t.a], row[t.b], t.weight) : row[t.a];
        }
    }

    int src_w_ = 0, src_h_ = 0, out_w_ = 0, out_h_ = 0;
    ScaleFactors f_;
    std::vector<Tap> across_, down_;
    int repeat_ = 0;                             // the whole factor across when the output is exactly that wide, else 0
    std::array<std::vector<uint32_t>, 2> rows_;  // source rows scaled across, out_w_ wide
    std::array<int, 2> cached_{-1, -1};          // which source row each holds
    int last_ = 0;
    bool fresh_ = true;
};

}  // namespace platform

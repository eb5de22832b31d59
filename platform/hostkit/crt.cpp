#include "platform/hostkit/crt.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// The row's gain times the mask's, per channel, for the three mask phases.
void CrtLook::apply_row(uint32_t* row, int x0, int x1, uint32_t gain) const {
    std::array<std::array<uint32_t, 3>, 3> g{};
    for (int phase = 0; phase < 3; ++phase)
        for (int ch = 0; ch < 3; ++ch) g[size_t(phase)][size_t(ch)] = gain * mask_gain(phase, ch) >> 8;
    int phase = x0 % 3;
    for (int x = x0; x < x1; ++x) {
        const auto& k = g[size_t(phase)];
        const uint32_t p = row[x];
        row[x] = ((p & 0xFF) * k[0] >> 8) | (((p >> 8 & 0xFF) * k[1] >> 8) << 8) | (((p >> 16 & 0xFF) * k[2] >> 8) << 16);
        phase = phase == 2 ? 0 : phase + 1;
    }
}

}  // namespace platform

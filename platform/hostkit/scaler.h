#pragma once
// Sharp bilinear scaling on the CPU, for windows without a GPU: the frame is
// blown up by whole factors (nearest), then smoothed down to the display
// area (linear), in one separable pass that never builds the blown-up image.
// Only the output pixels a changed part of the frame reaches are drawn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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
        rows_.assign(size_t(std::max(src_h, 0)) * size_t(std::max(out_w, 0)), 0);
        fresh_ = true;
        return true;
    }

    // The next scale draws the whole output (its pixels were lost).
    void invalidate() { fresh_ = true; }

    // Scales the `dirty` source pixels of `src` (src_w pixels a row) into
    // `dst`, the output's top-left pixel with `pitch` pixels a row; returns
    // the output pixels written, and writes no others.
    Rect scale(const uint32_t* src, const Rect& dirty, uint32_t* dst, int pitch) {
        Rect d = fresh_ ? Rect{0, 0, src_w_, src_h_} : clip(dirty, src_w_, src_h_);
        if (empty(d) || out_w_ <= 0 || out_h_ <= 0) return {};
        fresh_ = false;
        Rect out = output_area(d);
        for (int y = d.y; y < d.y + d.h; ++y) scale_across(src + size_t(y) * src_w_, y, out.x, out.x + out.w);
        for (int y = out.y; y < out.y + out.h; ++y) scale_down(dst + size_t(y) * pitch, y, out.x, out.x + out.w);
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
    void scale_across(const uint32_t* row, int y, int x0, int x1) {
        uint32_t* out = &rows_[size_t(y) * out_w_];
        for (int x = x0; x < x1; ++x) {
            const Tap& t = across_[size_t(x)];
            out[x] = t.weight ? blend(row[t.a], row[t.b], t.weight) : row[t.a];
        }
    }

    void scale_down(uint32_t* dst, int y, int x0, int x1) {
        const Tap& t = down_[size_t(y)];
        const uint32_t* a = &rows_[size_t(t.a) * out_w_];
        if (!t.weight) {
            std::memcpy(dst + x0, a + x0, size_t(x1 - x0) * sizeof(uint32_t));
            return;
        }
        const uint32_t* b = &rows_[size_t(t.b) * out_w_];
        for (int x = x0; x < x1; ++x) dst[x] = blend(a[x], b[x], t.weight);
    }

    int src_w_ = 0, src_h_ = 0, out_w_ = 0, out_h_ = 0;
    ScaleFactors f_;
    std::vector<Tap> across_, down_;
    std::vector<uint32_t> rows_;  // each source row scaled across, out_w_ wide
    bool fresh_ = true;
};

}  // namespace platform

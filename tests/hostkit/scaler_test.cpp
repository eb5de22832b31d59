/*
 * Checks a scaler that blows source pixels up by whole factors and then smooths the result to the
 * output size. A test passes configure the two sizes and the factors, then calls scale with the
 * source, a changed rectangle and an output pointer, and gets back the rectangle drawn. The scaler
 * keeps state between calls: the first scale after a new configure fills the output, later ones
 * draw what the changed rectangle reaches. Expected pixels come from integer division, hand-worked
 * values or the taps, which name the one or two source lines behind an output line.
 */
#include "platform/hostkit/scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

constexpr uint32_t GUARD = 0xDEADBE;

// A source whose every pixel has its own colour.
std::vector<uint32_t> numbered(int w, int h) {
    std::vector<uint32_t> src(size_t(w) * h);
    // The multiplier is odd, so its products modulo 2^24 do not repeat below 2^24 pixels, far more
    // than any source here has.
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i * 0x010305) & 0xFFFFFF;
    return src;
}

// An output of w x h inside a guard band of `margin` pixels all round.
struct Canvas {
    // Members initialise in declaration order and pixels is sized from pitch, so pitch must stay
    // declared before it. It counts pixels, not bytes: w 1280 with margin 3 gives 1286.
    int w, h, margin, pitch;
    std::vector<uint32_t> pixels;
    Canvas(int w_, int h_, int m)
        : w(w_), h(h_), margin(m), pitch(w_ + 2 * m), pixels(size_t(pitch) * (h_ + 2 * m), GUARD) {}
    uint32_t* top_left() { return pixels.data() + size_t(margin) * pitch + margin; }
    uint32_t at(int x, int y) const { return pixels[size_t(y + margin) * pitch + x + margin]; }
    bool inside(size_t i) const {
        // The cast to int comes before the subtraction so that the band gives negative
        // coordinates. With pitch 1286 and margin 3, index 0 is (-3, -3) and index 3861 is (0, 0).
        int x = int(i % pitch) - margin, y = int(i / pitch) - margin;
        return x >= 0 && y >= 0 && x < w && y < h;
    }
};

TEST(Scaler, WholeFactorsGiveExactNearestCopies) {
    struct Case {
        int src_w, src_h, fx, fy;
    } cases[] = {{640, 350, 2, 3}, {320, 200, 4, 4}, {640, 480, 1, 1}, {7, 5, 3, 2}};
    for (const auto& c : cases) {
        std::vector<uint32_t> src = numbered(c.src_w, c.src_h);
        int w = c.src_w * c.fx, h = c.src_h * c.fy;
        SharpScaler s;
        s.configure(c.src_w, c.src_h, w, h, {c.fx, c.fy});
        Canvas out(w, h, 0);
        Rect drawn = s.scale(src.data(), {0, 0, c.src_w, c.src_h}, out.top_left(), out.pitch);
        EXPECT_EQ(drawn.w, w);
        EXPECT_EQ(drawn.h, h);
        // Mismatches are counted and checked once, so a broken scaler gives one message per case
        // instead of one per pixel.
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) wrong += out.at(x, y) != src[size_t(y / c.fy) * c.src_w + x / c.fx];
        EXPECT_EQ(wrong, 0) << c.src_w << "x" << c.src_h << " by " << c.fx << "x" << c.fy;
    }
}

TEST(Scaler, TwoPixelsToAnOddWidthBlendOnlyWhereTheyMeet) {
    // 2 pixels blown up 3 times (6) and smoothed to 5: samples at 0.1, 1.3,
    // 2.5, 3.7 and 4.9 of the blown-up row; only 2.5 lies across the seam.
    const uint32_t src[2] = {0x000000, 0xFF80FE};
    SharpScaler s;
    s.configure(2, 1, 5, 1, {3, 1});
    Canvas out(5, 1, 0);
    s.scale(src, {0, 0, 2, 1}, out.top_left(), out.pitch);
    EXPECT_EQ(out.at(0, 0), 0x000000u);
    EXPECT_EQ(out.at(1, 0), 0x000000u);
    // Sample 2.5 takes half of each pixel and fractions are dropped: 0xFF gives 0x7F, 0x80 gives
    // 0x40 and 0xFE gives 0x7F.
    EXPECT_EQ(out.at(2, 0), 0x7F407Fu);
    EXPECT_EQ(out.at(3, 0), 0xFF80FEu);
    EXPECT_EQ(out.at(4, 0), 0xFF80FEu);
}

TEST(Scaler, TapsBlendNeighboursOnlyAcrossBlownUpSeams) {
    // 350 rows blown up 3 times to 1050, smoothed to 960.
    std::vector<Tap> taps = make_taps(350, 3, 960);
    ASSERT_EQ(taps.size(), 960u);
    for (size_t y = 0; y < taps.size(); ++y) {
        const Tap& t = taps[y];
        // Two neighbouring blown-up rows from the same source row need no blend, so b repeats a
        // with weight 0. Across a seam b is the next source row.
        EXPECT_TRUE(t.weight == 0 ? t.b == t.a : t.b == t.a + 1) << y;
        EXPECT_LT(t.weight, 256u) << y;
        if (y > 0) {
            EXPECT_GE(t.a, taps[y - 1].a) << y;
        }
    }
    EXPECT_EQ(taps.front().a, 0);
    // The last sample is 959.5 * 1050 / 960 - 0.5, about 1048.95. It lies between blown-up rows
    // 1048 and 1049, both from source row 349, so no tap reaches for a row 350.
    EXPECT_EQ(taps.back().a, 349);
}

TEST(Scaler, ChangedRowsReachExactlyTheOutputRowsThatReadThem) {
    SharpScaler s;
    s.configure(640, 350, 1280, 960, {2, 3});
    std::vector<Tap> down = make_taps(350, 3, 960);
    struct Case {
        int y, h;
    } cases[] = {{0, 1}, {100, 2}, {348, 2}, {349, 1}, {0, 350}, {173, 14}};
    for (const auto& c : cases) {
        Rect out = s.output_area({0, c.y, 640, c.h});
        for (int y = 0; y < 960; ++y) {
            const Tap& t = down[size_t(y)];
            bool reads = (t.a >= c.y && t.a < c.y + c.h) || (t.weight && t.b >= c.y && t.b < c.y + c.h);
            // Equality checks both directions: a row missing from the area would stay stale, an
            // extra one would be drawn for nothing. Source row 0 reaches output rows 0 to 2, the
            // last of them (sample 2.23) shared with source row 1.
            EXPECT_EQ(reads, y >= out.y && y < out.y + out.h) << "rows " << c.y << "+" << c.h << ", output " << y;
        }
    }
}

TEST(Scaler, DrawsOnlyInsideTheOutputAndOnlyWhatChanged) {
    struct Case {
        int src_w, src_h, out_w, out_h;
        Rect dirty;
    } cases[] = {
        {640, 350, 1280, 960, {40, 180, 8, 2}},    {640, 350, 1280, 960, {0, 0, 640, 350}},
        {320, 200, 1067, 800, {300, 190, 40, 30}}, {640, 480, 853, 640, {-5, -5, 20, 20}},
        {640, 200, 533, 400, {600, 0, 100, 1}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> src = numbered(c.src_w, c.src_h);
        SharpScaler s;
        s.configure(c.src_w, c.src_h, c.out_w, c.out_h, choose_scale(c.src_w, c.src_h, c.out_w, c.out_h, 1 << 20));
        Canvas full(c.out_w, c.out_h, 3), part(c.out_w, c.out_h, 3);
        s.scale(src.data(), {}, full.top_left(), full.pitch);  // the first scale draws everything
        part.pixels = full.pixels;
        // Only the inside is reset. The band keeps whatever the first scale left there, so a stray
        // write by either call is counted below.
        for (size_t i = 0; i < part.pixels.size(); ++i)
            if (part.inside(i)) part.pixels[i] = GUARD;
        Rect drawn = s.scale(src.data(), c.dirty, part.top_left(), part.pitch);
        // Some changed rectangles stick out of the source, and scale has to cut them itself. Of
        // {-5, -5, 20, 20} just 15 x 15 pixels lie in the source.
        Rect expected = s.output_area(clip(c.dirty, c.src_w, c.src_h));
        EXPECT_EQ(drawn.x, expected.x);
        EXPECT_EQ(drawn.y, expected.y);
        EXPECT_EQ(drawn.w, expected.w);
        EXPECT_EQ(drawn.h, expected.h);
        int outside = 0, wrong = 0;
        for (size_t i = 0; i < part.pixels.size(); ++i) {
            int x = int(i % part.pitch) - part.margin, y = int(i / part.pitch) - part.margin;
            bool in_drawn = x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
            if (!part.inside(i)) outside += part.pixels[i] != GUARD;
            else if (in_drawn) wrong += part.pixels[i] != full.pixels[i];
            else outside += part.pixels[i] != GUARD;
        }
        EXPECT_EQ(outside, 0) << c.src_w << "x" << c.src_h << " to " << c.out_w << "x" << c.out_h;
        EXPECT_EQ(wrong, 0) << c.src_w << "x" << c.src_h << " to " << c.out_w << "x" << c.out_h;
    }
}

// Each output pixel straight from its taps: across, then down.
std::vector<uint32_t> reference_scale(const std::vector<uint32_t>& src, int src_w, int src_h, int out_w, int out_h) {
    // The limit must match the one the test passes to choose_scale, or the two sides could work
    // with different factors.
    const ScaleFactors f = choose_scale(src_w, src_h, out_w, out_h, 1 << 20);
    const std::vector<Tap> across = make_taps(src_w, f.x, out_w), down = make_taps(src_h, f.y, out_h);
    auto at = [&](int y, int x) {
        const Tap& t = across[size_t(x)];
        const uint32_t* row = &src[size_t(y) * src_w];
        return t.weight ? blend(row[t.a], row[t.b], t.weight) : row[t.a];
    };
    std::vector<uint32_t> out(size_t(out_w) * out_h);
    for (int y = 0; y < out_h; ++y) {
        // Blending drops fractions, so the order matters: down before across could differ in the
        // lowest bits.
        const Tap& t = down[size_t(y)];
        for (int x = 0; x < out_w; ++x)
            out[size_t(y) * out_w + x] = t.weight ? blend(at(t.a, x), at(t.b, x), t.weight) : at(t.a, x);
    }
    return out;
}

// Every channel value, the sizes the window and the browser meet (whole
// factors across and not), drawn whole and then where a block changed.
TEST(Scaler, RowsAtATimeGiveThePixelsOfTheTaps) {
    struct Case {
        int src_w, src_h, out_w, out_h;
        Rect changed;
    } cases[] = {
        {640, 350, 1280, 960, {37, 100, 61, 29}},
        {640, 350, 1920, 1440, {600, 340, 40, 10}},
        {320, 200, 1280, 960, {0, 0, 5, 3}},
        {640, 480, 1280, 960, {1, 1, 638, 478}},
        {640, 350, 1000, 750, {333, 17, 9, 200}},
        {640, 200, 2560, 1920, {100, 50, 3, 3}},
        {7, 5, 23, 17, {2, 1, 3, 3}},
        {640, 350, 640, 480, {0, 349, 640, 1}},
    };
    uint32_t seed = 1;
    auto random_fill = [&seed](std::vector<uint32_t>& v, int w, const Rect& r) {
        // The seed runs on between calls, so the changed block gets fresh values. The shift leaves
        // 24 bits of colour; the first value is 22695478 >> 8, or 0x015A4E.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) v[size_t(y) * w + x] = (seed = seed * 22695477 + 1) >> 8;
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> src(size_t(c.src_w) * c.src_h);
        random_fill(src, c.src_w, {0, 0, c.src_w, c.src_h});
        SharpScaler s;
        s.configure(c.src_w, c.src_h, c.out_w, c.out_h, choose_scale(c.src_w, c.src_h, c.out_w, c.out_h, 1 << 20));
        Canvas out(c.out_w, c.out_h, 0);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass) random_fill(src, c.src_w, c.changed);
            // The second pass draws over the first on the same canvas, and the whole picture is
            // compared. An area reported too small therefore shows up as stale pixels.
            s.scale(src.data(), pass ? c.changed : Rect{}, out.top_left(), out.pitch);
            const std::vector<uint32_t> expected = reference_scale(src, c.src_w, c.src_h, c.out_w, c.out_h);
            size_t wrong = 0;
            for (size_t i = 0; i < expected.size(); ++i) wrong += out.pixels[i] != expected[i];
            EXPECT_EQ(wrong, 0u) << c.src_w << "x" << c.src_h << " to " << c.out_w << "x" << c.out_h
                                 << (pass ? ", changed" : "");
        }
    }
}

TEST(Scaler, ANewSizeRedrawsEverything) {
    std::vector<uint32_t> src = numbered(64, 40);
    SharpScaler s;
    EXPECT_TRUE(s.configure(64, 40, 128, 96, {2, 3}));
    Canvas out(128, 96, 0);
    EXPECT_EQ(s.scale(src.data(), {0, 0, 64, 40}, out.top_left(), out.pitch).h, 96);
    // Repeating the same settings returns false and brings back no full redraw, so an empty
    // rectangle then draws nothing. After invalidate the same empty rectangle draws the full width
    // again.
    EXPECT_FALSE(s.configure(64, 40, 128, 96, {2, 3}));
    EXPECT_TRUE(empty(s.scale(src.data(), {}, out.top_left(), out.pitch)));
    s.invalidate();
    EXPECT_EQ(s.scale(src.data(), {}, out.top_left(), out.pitch).w, 128);
}

}  // namespace
}  // namespace platform

#include "tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pelton {
namespace {

int pixels_in(int code) {
    int n = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) n += tile_pixel(code, x, y);
    return n;
}

// Pixel x of a picture three tiles wide starting at tile first.
bool wide_pixel(int first, int x, int y) {
    if (x < 0 || x >= 48) return false;
    return tile_pixel(first + x / 16, x % 16, y);
}

TEST(PeltonTiles, SkyIsBlankAndEveryOtherTileDrawsSomething) {
    EXPECT_EQ(pixels_in(SKY), 0);
    for (int t = 1; t < TILE_COUNT; ++t) EXPECT_GT(pixels_in(t), 0) << "tile " << t;
}

TEST(PeltonTiles, AllImagesDiffer) {
    std::set<std::array<uint8_t, TILE_BYTES>> seen;
    for (int t = 0; t < TILE_COUNT; ++t) {
        std::array<uint8_t, TILE_BYTES> b{};
        for (int i = 0; i < TILE_BYTES; ++i) b[size_t(i)] = tile_bitmaps()[size_t(t * TILE_BYTES + i)];
        EXPECT_TRUE(seen.insert(b).second) << "tile " << t << " repeats another";
    }
}

TEST(PeltonTiles, PlaneSetsAreFourPixelStepsAndMirrors) {
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 48; ++x) {
            EXPECT_EQ(wide_pixel(PLANE_RIGHT_SHIFTED, x, y), wide_pixel(PLANE_RIGHT, x - 4, y)) << x << "," << y;
            EXPECT_EQ(wide_pixel(PLANE_LEFT_SHIFTED, x, y), wide_pixel(PLANE_LEFT, x - 4, y)) << x << "," << y;
            EXPECT_EQ(wide_pixel(PLANE_LEFT_SHIFTED, x, y), wide_pixel(PLANE_RIGHT, 47 - x, y)) << x << "," << y;
        }
    }
    // Nothing lost at the edges by the shift.
    for (int y = 0; y < 10; ++y)
        for (int x = 44; x < 48; ++x) EXPECT_FALSE(wide_pixel(PLANE_RIGHT, x, y));
}

TEST(PeltonTiles, PlaneDriftLeavesNoTrail) {
    // One pixel of drift a frame: the top and bottom rows stay clear.
    for (int t : {1, 2, 3, 4, 5, 6, 35, 36, 37, 38, 39, 40})
        for (int x = 0; x < 16; ++x) {
            EXPECT_FALSE(tile_pixel(t, x, 0)) << "tile " << t;
            EXPECT_FALSE(tile_pixel(t, x, 9)) << "tile " << t;
        }
}

TEST(PeltonTiles, BombShiftedByFourPixels) {
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 16; ++x) {
            bool before = x >= 4 && tile_pixel(BOMB, x - 4, y);
            EXPECT_EQ(tile_pixel(BOMB_SHIFTED, x, y), before) << x << "," << y;
        }
    for (int y = 0; y < 10; ++y)
        for (int x = 12; x < 16; ++x) EXPECT_FALSE(tile_pixel(BOMB, x, y));
}

TEST(PeltonTiles, RockAndGroundAreMostlySolid) {
    EXPECT_GT(pixels_in(ROCK), 140);
    for (int t : {SLOPE_DOWN, LEVEL_GROUND, SLOPE_UP}) {
        for (int x = 0; x < 16; ++x) EXPECT_TRUE(tile_pixel(t, x, 9) || tile_pixel(t, x, 8)) << "tile " << t;
    }
    // The falling slope is high at the left, the rising one at the right.
    EXPECT_TRUE(tile_pixel(SLOPE_DOWN, 0, 0));
    EXPECT_FALSE(tile_pixel(SLOPE_DOWN, 15, 0));
    EXPECT_TRUE(tile_pixel(SLOPE_UP, 15, 0));
    EXPECT_FALSE(tile_pixel(SLOPE_UP, 0, 0));
}

TEST(PeltonTiles, DigitsAreBricksWithTheirNumberCutOut) {
    for (int d = 0; d < 7; ++d) {
        int t = DIGIT_1 + d;
        EXPECT_TRUE(tile_pixel(t, 1, 4));
        EXPECT_TRUE(tile_pixel(t, 14, 4));
        EXPECT_GT(pixels_in(t), 80);
        EXPECT_LT(pixels_in(t), 140);
    }
    // More strokes cut out of an 8-ish digit than of a 1.
    EXPECT_GT(pixels_in(DIGIT_1), pixels_in(DIGIT_1 + 1));
}

// The width over the height of the pixels in the box that match, as seen
// on 640 x 200, where a pixel is 2.4 times as tall as it is wide.
double screen_aspect(int code, bool set, int x0, int y0, int x1, int y1) {
    int left = 16, right = -1, top = 10, bottom = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (tile_pixel(code, x, y) == set) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return 0;
    return (right - left + 1) / ((bottom - top + 1) * 2.4);
}

TEST(PeltonTiles, TargetsAreAboutAsTallAsWideOnTheScreen) {
    for (int t : {RING, CRYSTAL, JEWEL, STAR, SMALL_CROSS, DIAMOND, HEART}) {
        double aspect = screen_aspect(t, true, 0, 0, 15, 9);
        EXPECT_GT(aspect, 0.75) << "tile " << t;
        EXPECT_LT(aspect, 1.25) << "tile " << t;
        // A free column each side keeps a row of them apart.
        for (int y = 0; y < 10; ++y) EXPECT_FALSE(tile_pixel(t, 0, y) || tile_pixel(t, 15, y)) << "tile " << t;
    }
}

TEST(PeltonTiles, DigitsKeepTheProportionsOfPrintedFigures) {
    // The cut inside the brick: seven rows high and, from 2 on, at least
    // half as wide as high on the screen.
    for (int d = 2; d <= 7; ++d) {
        EXPECT_GE(screen_aspect(DIGIT_1 + d - 1, false, 1, 1, 14, 7), 0.5) << d;
        for (int y = 1; y <= 7; ++y) {
            bool cut = false;
            for (int x = 1; x <= 14; ++x) cut |= !tile_pixel(DIGIT_1 + d - 1, x, y);
            EXPECT_TRUE(cut) << d << " row " << y;
        }
    }
}

}  // namespace
}  // namespace pelton

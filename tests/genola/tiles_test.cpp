/*
 * Checks the tile art and the bitmaps packed from it. The art is first held to its format, then
 * the packed planes are tested at a few known bytes and by decoding the tiles pixel by pixel. The
 * last test measures the balls' proportions on the screen they are drawn for.
 */
#include "tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace genola {
namespace {

TEST(TileArt, EveryRowIsTwentyFourColourDigits) {
    for (const TileArt* art : {&STONE_ART, &GREY_BALL_ART, &BLUE_BALL_ART}) {
        for (const char* row : *art) {
            ASSERT_EQ(std::strlen(row), static_cast<size_t>(TILE_WIDTH)) << row;
            for (const char* c = row; *c; ++c) {
                // A dot lets the stone show through, so it is allowed in the balls but not in the
                // stone, which has nothing beneath it.
                if (art != &STONE_ART && *c == '.') continue;
                EXPECT_GE(art_colour(*c), 0) << row;
            }
        }
    }
}

TEST(TileFile, LayoutIsFourTilesOfFourPlanes) {
    const TileBitmaps tiles = make_tiles();
    ASSERT_EQ(tiles.size(), 864u);
    // Stone pixel (0, 0) is brown 6: planes 1 and 2, leftmost pixel in bit 7.
    EXPECT_EQ(STONE_ART[0][0], '6');
    EXPECT_EQ(tiles[0 * 54] & 0x80, 0);
    EXPECT_EQ(tiles[1 * 54] & 0x80, 0x80);
    EXPECT_EQ(tiles[2 * 54] & 0x80, 0x80);
    EXPECT_EQ(tiles[3 * 54] & 0x80, 0);
    // Row 5 of the stone starts with dark grey 8 8 then black: only the
    // intensity plane, bits 7 and 6 of byte 5 * 3.
    EXPECT_EQ(std::string(STONE_ART[5]).substr(0, 8), "88000000");
    for (int p = 0; p < 3; ++p) EXPECT_EQ(tiles[p * 54 + 15], 0) << p;
    EXPECT_EQ(tiles[3 * 54 + 15], 0xC0);
}

TEST(TileFile, EveryPixelDecodesToItsArt) {
    const TileBitmaps tiles = make_tiles();
    const TileArt* overlays[TILE_COUNT] = {nullptr, &GREY_BALL_ART, &BLUE_BALL_ART, nullptr};
    for (int t = 0; t < TILE_COUNT; ++t) {
        for (int y = 0; y < TILE_HEIGHT; ++y) {
            for (int x = 0; x < TILE_WIDTH; ++x) {
                // A negative colour means transparent: the stone's pixel is then expected. Tiles 0
                // and 3 have no overlay.
                int over = overlays[t] ? art_colour((*overlays[t])[y][x]) : -1;
                int expected = over >= 0 ? over : art_colour(STONE_ART[y][x]);
                ASSERT_EQ(tile_pixel(&tiles[t * TILE_BYTES], x, y), expected) << t << " " << x << "," << y;
            }
        }
    }
}

TEST(TileFile, BallsShowTheirColoursAndTileThreeIsThePlainStone) {
    const TileBitmaps tiles = make_tiles();
    EXPECT_EQ(tile_pixel(&tiles[1 * TILE_BYTES], 12, 9), 7);  // grey
    EXPECT_EQ(tile_pixel(&tiles[2 * TILE_BYTES], 12, 9), 9);  // light blue
    EXPECT_EQ(std::memcmp(&tiles[0], &tiles[3 * TILE_BYTES], TILE_BYTES), 0);
    // Without this, four copies of the plain stone would pass the comparison above.
    EXPECT_NE(std::memcmp(&tiles[0], &tiles[1 * TILE_BYTES], TILE_BYTES), 0);
}

TEST(TileArt, BallsAreRoundOnTheTallPixelsOf640x350) {
    for (const TileArt* art : {&GREY_BALL_ART, &BLUE_BALL_ART}) {
        // The bounds start inside out, so art without a solid pixel leaves `right` at -1 and is
        // caught before the division.
        int left = TILE_WIDTH, right = -1, top = TILE_HEIGHT, bottom = -1;
        for (int y = 0; y < TILE_HEIGHT; ++y)
            for (int x = 0; x < TILE_WIDTH; ++x)
                if (art_colour((*art)[y][x]) >= 0) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0);
        // A pixel of 640 x 350 is 1.37 times as tall as it is wide.
        double aspect = (right - left + 1) / ((bottom - top + 1) * 1.37);
        // A ball 22 wide and 16 high gives 22 / 21.92, about 1.00; one of 16 by 16 would give 0.73
        // and look too tall.
        EXPECT_GT(aspect, 0.92);
        EXPECT_LT(aspect, 1.08);
    }
}

}  // namespace
}  // namespace genola

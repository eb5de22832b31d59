/*
 * Checks the tile art tables against the images built from them. tile_art and cga_art supply rows
 * of colour digits, art_colour turns a digit into its number, and make_tile_images packs the art
 * into images that ega_pixel and cga_pixel read back one pixel at a time. The bool given to
 * make_tile_images and initial_tile_colours picks the build, true being the second. Each test
 * makes what it needs, so their order does not matter.
 */
#include "tiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zorb;

// A code without art gives null and is skipped, so a missing grid goes unnoticed here; the tests
// on lit pixels and planes further down depend on the art being there.
TEST(ZorbTiles, EveryGridIsSixteenBySixteenColourDigits) {
    for (int code = 0; code < TILE_COUNT; ++code) {
        const TileArt* art = tile_art(code);
        if (!art) continue;
        for (const char* row : *art) {
            // The length is asserted before the digits because later tests index rows by x up to
            // ART_SIZE, and a short row would take them past its end.
            ASSERT_EQ(std::strlen(row), size_t(ART_SIZE)) << code;
            for (const char* c = row; *c; ++c)
                EXPECT_TRUE(*c == '.' || (*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'F')) << code;
        }
    }
}

TEST(ZorbTiles, TwoColourGridsAreSixteenByTen) {
    int grids = 0;
    for (int code = 0; code < TILE_COUNT; ++code) {
        const CgaArt* art = cga_art(code);
        if (!art) continue;
        ++grids;
        EXPECT_NE(tile_art(code), nullptr) << code;
        for (const char* row : *art) {
            ASSERT_EQ(std::strlen(row), size_t(ART_SIZE)) << code;
            for (const char* c = row; *c; ++c)
                EXPECT_TRUE(*c == '.' || (*c >= '0' && *c <= '9') || (*c >= 'A' && *c <= 'F')) << code;
        }
    }
    // If cga_art gave null for every code, the loop would check nothing and pass; this count
    // prevents that.
    EXPECT_GT(grids, 0);
}

// A solid two-colour wall swallows an item drawn beside it: the wall keeps
// dark joints between its courses and between the bricks of each course.
TEST(ZorbTiles, TheTwoColourWallShowsItsBrickJoints) {
    const TileImages images = make_tile_images(false);
    const CgaArt* wall = cga_art(TILE_WALL);
    ASSERT_NE(wall, nullptr);
    int dark_rows = 0;
    for (int r = 0; r < CGA_TILE_ROWS; ++r) {
        int lit = 0;
        for (int x = 0; x < ART_SIZE; ++x) {
            const bool on = cga_pixel(images, TILE_WALL, x, r);
            EXPECT_EQ(on, art_colour((*wall)[r][x]) != 0) << r << "," << x;
            lit += on;
        }
        // A row with no lit pixel at all counts as a joint between two courses.
        dark_rows += lit == 0;
        // Rows inside a course need at least one dark pixel, the joint between bricks.
        EXPECT_LT(lit, ART_SIZE) << r;
    }
    EXPECT_GE(dark_rows, 2);
}

TEST(ZorbTiles, BlankTilesAreBlankAndPlacedTilesAreNot) {
    const TileImages images = make_tile_images(false);
    auto lit = [&](int code) {
        int n = 0;
        for (int y = 0; y < ART_SIZE; ++y)
            for (int x = 0; x < ART_SIZE; ++x) n += ega_pixel(images, code, x, y) != 0;
        return n;
    };
    EXPECT_EQ(lit(TILE_EMPTY), 0);
    // Codes from 30 up must stay blank; the plane test below relies on art for codes 1 to 29 and
    // stops at the same border.
    for (int code = 30; code < TILE_COUNT; ++code) EXPECT_EQ(lit(code), 0) << code;
    for (int code : {TILE_HERO,       TILE_HERO_ALT,       TILE_TRAP,     TILE_WALL,       TILE_ZOMBIE, TILE_ZOMBIE_ALT,
                     TILE_HERO_DYING, TILE_HERO_FRAGMENTS, TILE_FREEZER,  TILE_AMMO,       TILE_KEY,    TILE_SPENT_TRAP,
                     TILE_SMART_A,    TILE_SMART_A + 1,    TILE_BULLET_V, TILE_BULLET_H,   TILE_BLAST,  TILE_BLAST + 1,
                     TILE_BLAST + 2,  TILE_GENERATOR,      TILE_SMART_B,  TILE_SMART_B + 1})
        EXPECT_GT(lit(code), 0) << code;
}

// Full-colour tiles pack their digits into the planes; tiles drawn as
// masks, and every tile of the second build, keep their shape in plane 0.
TEST(ZorbTiles, PlanesHoldColoursOrMasks) {
    const TileImages first = make_tile_images(false), second = make_tile_images(true);
    const TileColours colours = initial_tile_colours(false);
    for (int code = 1; code < 30; ++code) {
        // Dereferenced without a null check, so each code from 1 to 29 must have a full grid.
        const TileArt& art = *tile_art(code);
        for (int y = 0; y < ART_SIZE; ++y)
            for (int x = 0; x < ART_SIZE; ++x) {
                const int c = art_colour(art[y][x]);
                const int mask = c != 0 ? 15 : 0;
                // A negative table entry means the tile keeps its own colours, so digit C reads
                // back as 12. With an entry of 0 or more the tile is a mask, and the same digit
                // reads back as 15.
                EXPECT_EQ(ega_pixel(first, code, x, y), colours[code] < 0 ? c : mask) << code;
                EXPECT_EQ(ega_pixel(second, code, x, y), mask) << code;
            }
    }
}

TEST(ZorbTiles, TheTwoColourImageKeepsTenRows) {
    const TileImages images = make_tile_images(false);
    const TileArt& hero = *tile_art(TILE_HERO);
    // Integer division picks the source row: with 16 art rows cut to 10, rows 0 to 9 come from art
    // rows 0, 1, 3, 4, 6, 8, 9, 11, 12 and 14.
    for (int r = 0; r < CGA_TILE_ROWS; ++r)
        for (int x = 0; x < ART_SIZE; ++x)
            EXPECT_EQ(cga_pixel(images, TILE_HERO, x, r), art_colour(hero[r * ART_SIZE / CGA_TILE_ROWS][x]) != 0);
}

TEST(ZorbTiles, InitialColourTables) {
    const TileColours first = initial_tile_colours(false), second = initial_tile_colours(true);
    // The -1 entries are the full-colour tiles of the plane test; changing one between negative
    // and non-negative also changes how that tile is packed.
    const int16_t first_head[20] = {0, -1, -1, -1, -1, 12, 12, -1, -1, -1, -1, 12, -1, -1, -1, 5, 5, 5, 5, -1};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], first_head[i]) << i;
    EXPECT_EQ(first[26], -1);
    EXPECT_EQ(first[27], 0);
    EXPECT_EQ(first[39], 0);
    // No entry here is negative, which agrees with the second build packing its tiles as masks.
    const int16_t second_head[19] = {0, 0, 0, 13, 9, 12, 12, 9, 11, 9, 11, 12, 0, 3, 13, 5, 5, 5, 5};
    for (int i = 0; i < 19; ++i) EXPECT_EQ(second[i], second_head[i]) << i;
    for (int i = 19; i < TILE_COUNT; ++i) EXPECT_EQ(second[i], 0) << i;
}

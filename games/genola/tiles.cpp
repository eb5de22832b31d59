/*
 * Turns text art of 24 x 18 colour digits into four-plane bitmaps and reads single pixels back out
 * of them. make_tiles calls pack_tile for each tile, giving it the stone and, for two of them, a
 * ball to lay on top. pack_tile and tile_pixel share one byte layout, so a change of offset or bit
 * order in one needs the same change in the other.
 */
#include "tiles.h"

namespace genola {

// The art keeps one row a line.
// clang-format off

// A rough stone wall of red and brown blocks.
const TileArt STONE_ART{
    "6664660C4C4CC44086666660",
    "4666860444444CC066666660",
    "666666044484444046666660",
    "66666604C444444064668460",
    "866646044444444066666660",
    "880000000080000008088880",
    "CC0686466660448444404866",
    "440466664660444444406666",
    "440666666440444444406666",
    "440666666460444444406666",
    "4406866666604448C4406666",
    "088880808000000000080880",
    "444444406866666604444444",
    "444444406666886404C44444",
    "4444444066666666044C44C4",
    "44C4448064668666044444CC",
    "44C444C064666666084484C4",
    "000808088800800800000000",
};

// The balls are drawn for the tall pixels of 640 x 350: 20 wide by 14
// high, round on the screen.
const TileArt GREY_BALL_ART{
    "........................",
    "........................",
    ".......8888888888.......",
    ".....88777777777788.....",
    "....87FFFF7777777778....",
    "...87FFFF777777777778...",
    "..87777777777777777788..",
    "..87777777777777777788..",
    "..87777777777777777788..",
    "..87777777777777777888..",
    "..87777777777777778888..",
    "..87777777777777788888..",
    "...877777777777788888...",
    "....8777777778888888....",
    ".....88888888888888.....",
    ".......8888888888.......",
    "........................",
    "........................",
};

// Same outline as the grey ball, so the same stone pixels show around it.
const TileArt BLUE_BALL_ART{
    "........................",
    "........................",
    ".......1111111111.......",
    ".....11BBBBB9999911.....",
    "....1BFFFFBB99999991....",
    "...1BFFFFBBB999999991...",
    "..19BBBBBBB99999999911..",
    "..19BBBBBB999999999911..",
    "..19999999999999999911..",
    "..19999999999999999111..",
    "..19999999999999991111..",
    "..19999999999999911111..",
    "...199999999999911111...",
    "....1999999991111111....",
    ".....11111111111111.....",
    ".......1111111111.......",
    "........................",
    "........................",
};

// clang-format on

int art_colour(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // '.' ends here, and so does a lower-case digit, which would let the stone show through.
    return -1;
}

namespace {

// An overlay digit 0 is black and covers the stone; a negative value alone falls through to the
// base.
int art_pixel(const TileArt& base, const TileArt* overlay, int x, int y) {
    int c = overlay ? art_colour((*overlay)[y][x]) : -1;
    return c >= 0 ? c : art_colour(base[y][x]);
}

}  // namespace

// out must have room for TILE_BYTES. The base art must hold digits throughout: -1 has all its bits
// set and would come out as colour 15.
void pack_tile(const TileArt& base, const TileArt* overlay, uint8_t* out) {
    // Bits are only ORed in below, so old contents would show through.
    for (int i = 0; i < TILE_BYTES; ++i) out[i] = 0;
    for (int y = 0; y < TILE_HEIGHT; ++y) {
        for (int x = 0; x < TILE_WIDTH; ++x) {
            int c = art_pixel(base, overlay, x, y);
            uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // Colour 6 at (10, 2) has bits 1 and 2 set: mask 0x20 goes into bytes 54 + 7 = 61 and
            // 108 + 7 = 115.
            for (int p = 0; p < 4; ++p) {
                if (c & (1 << p)) out[p * TILE_PLANE_BYTES + y * TILE_BYTES_WIDE + x / 8] |= bit;
            }
        }
    }
}

TileBitmaps make_tiles() {
    TileBitmaps tiles{};
    pack_tile(STONE_ART, nullptr, &tiles[0 * TILE_BYTES]);
    pack_tile(STONE_ART, &GREY_BALL_ART, &tiles[1 * TILE_BYTES]);
    pack_tile(STONE_ART, &BLUE_BALL_ART, &tiles[2 * TILE_BYTES]);
    // Tile 3 is plain stone again, the same bytes as tile 0.
    pack_tile(STONE_ART, nullptr, &tiles[3 * TILE_BYTES]);
    return tiles;
}

// Gathers one bit from each plane. Coordinates are not checked, so x must be 0..23 and y 0..17.
int tile_pixel(const uint8_t* tile, int x, int y) {
    int c = 0;
    uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
    for (int p = 0; p < 4; ++p) {
        if (tile[p * TILE_PLANE_BYTES + y * TILE_BYTES_WIDE + x / 8] & bit) c |= 1 << p;
    }
    return c;
}

}  // namespace genola

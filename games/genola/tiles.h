#pragma once
// The four decoration tiles of the options screen and the tile file.
#include <array>
#include <cstdint>

namespace genola {

constexpr int TILE_WIDTH = 24;   // pixels
constexpr int TILE_HEIGHT = 18;  // rows
constexpr int TILE_BYTES_WIDE = TILE_WIDTH / 8;
constexpr int TILE_PLANE_BYTES = TILE_BYTES_WIDE * TILE_HEIGHT;
constexpr int TILE_BYTES = 4 * TILE_PLANE_BYTES;  // 216
constexpr int TILE_COUNT = 4;
constexpr int TILE_FILE_BYTES = TILE_COUNT * TILE_BYTES;  // 864
constexpr const char* TILE_FILE_NAME = "mini.tmp";

// Tiles 0..3 one after the other, each four planes (blue, green, red,
// intensity) of 18 rows of 3 bytes, leftmost pixel in bit 7.
using TileBitmaps = std::array<uint8_t, TILE_FILE_BYTES>;

// One tile's art: 18 rows of 24 EGA colour digits.
using TileArt = std::array<const char*, TILE_HEIGHT>;

extern const TileArt STONE_ART;
// Drawn over the stone; '.' keeps the stone.
extern const TileArt GREY_BALL_ART;
extern const TileArt BLUE_BALL_ART;

// The colour a digit of the art stands for (0..15), -1 for '.'.
int art_colour(char c);
// Packs a tile: the base art with an optional overlay on top.
void pack_tile(const TileArt& base, const TileArt* overlay, uint8_t* out);
TileBitmaps make_tiles();
// The colour of pixel (x, y) of a packed tile.
int tile_pixel(const uint8_t* tile, int x, int y);

}  // namespace genola

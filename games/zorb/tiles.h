#pragma once
// CAPTAIN ZORB's tile images: 16 x 16 text grids of EGA colour digits,
// packed at start-up into the sixteen-colour set (four planes of 16 rows of
// 2 bytes) and the two-colour set (10 rows of 2 bytes).
#include <array>
#include <cstdint>

#include "world.h"

namespace zorb {

constexpr int ART_SIZE = 16;
constexpr int EGA_TILE_BYTES = 128;
constexpr int CGA_TILE_BYTES = 20;
constexpr int CGA_TILE_ROWS = 10;

using TileArt = std::array<const char*, ART_SIZE>;
using CgaArt = std::array<const char*, CGA_TILE_ROWS>;

struct TileImages {
    std::array<uint8_t, TILE_COUNT * EGA_TILE_BYTES> ega{};
    std::array<uint8_t, TILE_COUNT * CGA_TILE_BYTES> cga{};
};

// The art of a tile code; blank tiles give nullptr.
const TileArt* tile_art(int code);
// The two-colour grid a tile has of its own, or nullptr: its image then
// keeps ten rows of its art.
const CgaArt* cga_art(int code);
// The colour a digit of the art stands for (0..15); '.' is 0.
int art_colour(char c);
// masks: every sixteen-colour image is a one-colour mask (second build).
TileImages make_tile_images(bool masks);
// The tile_colour table the program starts with.
TileColours initial_tile_colours(bool second_build);
// Colour index of pixel (x, y) of a packed sixteen-colour tile.
int ega_pixel(const TileImages& images, int code, int x, int y);
bool cga_pixel(const TileImages& images, int code, int x, int y);

}  // namespace zorb

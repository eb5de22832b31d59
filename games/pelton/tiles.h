#pragma once
// PELTON's 41 tiles: one-bit 16 x 10 masks, 2 bytes a row, 20 bytes a tile.
#include <array>
#include <cstdint>

#include "world.h"

namespace pelton {

constexpr int TILE_BYTES = 20;
using TileBitmaps = std::array<uint8_t, TILE_COUNT * TILE_BYTES>;

// The packed images, built once from the text grids.
const TileBitmaps& tile_bitmaps();
// Pixel (x, y) of tile code: set or clear.
bool tile_pixel(int code, int x, int y);

}  // namespace pelton

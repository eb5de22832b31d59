// The cell pictures as text drawings and their packed bitmaps.
#pragma once

#include <array>
#include <cstdint>

#include "boardshell/shell.h"

namespace summet {

constexpr int CELL_IMAGES = 5;  // 0 empty, 1 number tile, 2 negator disc, 3 unused, 4 hint
constexpr int IMAGE_EMPTY = 0;
constexpr int IMAGE_NUMBER = 1;
constexpr int IMAGE_NEGATOR = 2;
constexpr int IMAGE_HINT = 4;
constexpr int DECORATION_IMAGES = 3;

constexpr int CELL_BYTES = 7;
constexpr int CELL_ROWS_EGA = 42;
constexpr int CELL_ROWS_CGA = 24;
constexpr int SMALL_BYTES = 3;
constexpr int SMALL_ROWS_EGA = 18;
constexpr int SMALL_ROWS_CGA = 10;

// A tile rectangle (inclusive corners), its shadow offset and colours.
struct TileShape {
    int left, top, right, bottom, shadow_x, shadow_y;
    char frame, face;
};

// One set's drawing: the empty cell grid, the tile drawn over it and the
// negator disc's rows from disc_top (' ' keeps the cell's pixel).
struct CellDrawing {
    const char* const* empty;
    TileShape tile;
    const char* const* disc;
    int disc_top, disc_rows;
};

extern const CellDrawing CELLS_EGA;
extern const CellDrawing CELLS_CGA;
extern const CellDrawing SMALL_EGA;
extern const CellDrawing SMALL_CGA;

// The packed sets: four planes on EGA/VGA, one on CGA.
struct CellArt {
    std::array<uint8_t, CELL_IMAGES * CELL_BYTES * CELL_ROWS_EGA * 4> cells_ega{};
    std::array<uint8_t, CELL_IMAGES * CELL_BYTES * CELL_ROWS_CGA> cells_cga{};
    std::array<uint8_t, CELL_IMAGES * SMALL_BYTES * SMALL_ROWS_EGA * 4> small_ega{};
    std::array<uint8_t, CELL_IMAGES * SMALL_BYTES * SMALL_ROWS_CGA> small_cga{};
};

void pack_art(CellArt& art);
// The shell's picture sets pointing into art.
boardshell::PieceArt piece_art(const CellArt& art);

}  // namespace summet

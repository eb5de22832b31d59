#include <cstddef>

#include "art.h"

namespace summet {

namespace {

template <std::size_t N>
void pack_set(const char* const* grid, int bytes_wide, int rows, bool planes, std::array<uint8_t, N>& out) {
    const int size = bytes_wide * rows * (planes ? 4 : 1);
    for (int i = 0; i < CELL_IMAGES; ++i) {
        uint8_t* image = out.data() + i * size;
        if (planes) boardshell::pack_planes(grid + i * rows, bytes_wide, rows, image);
        else boardshell::pack_mono(grid + i * rows, bytes_wide, rows, image);
    }
}

boardshell::BitmapSet bitmap_set(const uint8_t* data, int bytes_wide, int rows, int planes) {
    return {data, CELL_IMAGES, int16_t(bytes_wide), int16_t(rows), int16_t(planes)};
}

}  // namespace

void pack_art(CellArt& art) {
    pack_set(CELLS_EGA, CELL_BYTES, CELL_ROWS_EGA, true, art.cells_ega);
    pack_set(CELLS_CGA, CELL_BYTES, CELL_ROWS_CGA, false, art.cells_cga);
    pack_set(SMALL_EGA, SMALL_BYTES, SMALL_ROWS_EGA, true, art.small_ega);
    pack_set(SMALL_CGA, SMALL_BYTES, SMALL_ROWS_CGA, false, art.small_cga);
}

boardshell::PieceArt piece_art(const CellArt& art) {
    boardshell::PieceArt p;
    p.ega = bitmap_set(art.cells_ega.data(), CELL_BYTES, CELL_ROWS_EGA, 4);
    p.cga = bitmap_set(art.cells_cga.data(), CELL_BYTES, CELL_ROWS_CGA, 1);
    p.title_ega = bitmap_set(art.small_ega.data(), SMALL_BYTES, SMALL_ROWS_EGA, 4);
    p.title_cga = bitmap_set(art.small_cga.data(), SMALL_BYTES, SMALL_ROWS_CGA, 1);
    return p;
}

}  // namespace summet

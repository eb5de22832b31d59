/*
 * Draws the cell pictures as text, one character per pixel, and packs them into the bitmaps the
 * board shell uses. For each set pack_art goes through pack_set, where draw_image copies the empty
 * cell to a Canvas, adds a tile, disc or hint, and hands the rows to a packer. piece_art then
 * describes the same arrays by pointer, so the CellArt must outlive the sets it returns.
 */
#include <cstddef>
#include <cstring>

#include "art.h"

namespace summet {

namespace {

// One image as text rows, and the row pointers the packers read.
struct Canvas {
    // Sized for the largest set, 42 rows of 56 pixels and a closing zero; smaller sets use its top
    // left part.
    char text[CELL_ROWS_EGA][CELL_BYTES * 8 + 1]{};
    const char* rows[CELL_ROWS_EGA]{};
};

void fill_rect(Canvas& c, int left, int top, int right, int bottom, char colour) {
    for (int y = top; y <= bottom; ++y) std::memset(c.text[y] + left, colour, size_t(right - left + 1));
}

// The order matters: the face covers most of the shadow, and the frame is then drawn over the face
// on the top and left edges only.
void draw_tile(Canvas& c, const TileShape& t) {
    fill_rect(c, t.left + t.shadow_x, t.top + t.shadow_y, t.right + t.shadow_x, t.bottom + t.shadow_y, '.');
    fill_rect(c, t.left, t.top, t.right, t.bottom, t.face);
    fill_rect(c, t.left, t.top, t.right, t.top, t.frame);
    fill_rect(c, t.left, t.top, t.left, t.bottom, t.frame);
}

void draw_disc(Canvas& c, const CellDrawing& d) {
    for (int y = 0; y < d.disc_rows; ++y)
        for (int x = 0; d.disc[y][x]; ++x)
            if (d.disc[y][x] != ' ') c.text[d.disc_top + y][x] = d.disc[y][x];
}

// Image i of a set as text: 3 is the empty cell again, 4 the solid hint.
void draw_image(Canvas& c, const CellDrawing& d, int i, int width, int rows) {
    for (int y = 0; y < rows; ++y) {
        std::memcpy(c.text[y], d.empty[y], size_t(width));
        c.text[y][width] = 0;
        c.rows[y] = c.text[y];
    }
    if (i == IMAGE_NUMBER) draw_tile(c, d.tile);
    else if (i == IMAGE_NEGATOR) draw_disc(c, d);
    else if (i == IMAGE_HINT) fill_rect(c, 0, 0, width - 1, rows - 1, 'f');
}

// The array must hold CELL_IMAGES images of size bytes. A large EGA image takes 7 * 42 * 4 = 1176
// bytes, so image 2 starts at byte 2352.
template <std::size_t N>
void pack_set(const CellDrawing& d, int bytes_wide, int rows, bool planes, std::array<uint8_t, N>& out) {
    const int size = bytes_wide * rows * (planes ? 4 : 1);
    Canvas c;
    for (int i = 0; i < CELL_IMAGES; ++i) {
        draw_image(c, d, i, bytes_wide * 8, rows);
        uint8_t* image = out.data() + i * size;
        if (planes) boardshell::pack_planes(c.rows, bytes_wide, rows, image);
        else boardshell::pack_mono(c.rows, bytes_wide, rows, image);
    }
}

// Width, rows and planes must match the pack_set call that filled data.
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

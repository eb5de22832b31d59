/*
 * Draws bitmaps, filled rectangles, characters and map tiles by writing bytes to screen memory,
 * with x counted in bytes and y in pixel rows; the pixel calls go straight to the video object
 * instead. The segment in display.screen_base selects between four-plane EGA memory and
 * interleaved CGA memory. On EGA the plane mask and the set/reset registers are state shared by
 * the drawing routines, so each depends on what the last one left or sets it anew. The tile
 * functions keep codes in tile_map and draw from its set and geometry, which must be filled in
 * first.
 */
#include "console/draw.h"

#include "console/frame.h"
#include "console/input.h"
#include "console/text.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace console {

TileMap tile_map;

namespace {

// Indexed by cga_glyph: entries 0 to 9 are the digits and entry 10 serves ':'. Each entry is eight
// pixel rows, top first.
constexpr uint8_t CGA_DIGIT_FONT[11][8] = {
    {0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x7C, 0x00}, {0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00},
    {0x3C, 0x66, 0x06, 0x0C, 0x30, 0x66, 0x7E, 0x00}, {0x7E, 0x66, 0x06, 0x1C, 0x06, 0x66, 0x7E, 0x00},
    {0x60, 0x60, 0x6C, 0x6C, 0x7E, 0x0C, 0x0C, 0x00}, {0x7E, 0x60, 0x7E, 0x06, 0x06, 0x66, 0x7E, 0x00},
    {0x7E, 0x66, 0x60, 0x7E, 0x66, 0x66, 0x7E, 0x00}, {0xFE, 0xE6, 0x0C, 0x18, 0x38, 0x38, 0x38, 0x00},
    {0x7E, 0x66, 0x66, 0x7E, 0x66, 0x66, 0x7E, 0x00}, {0x7E, 0x66, 0x66, 0x7E, 0x06, 0x66, 0x7E, 0x00},
    {0x00, 0x00, 0x00, 0x7E, 0x00, 0x00, 0x00, 0x00},
};
constexpr uint8_t BLANK_GLYPH[8] = {};

// Tests the screen segment, not the adapter, whereas select_font and crop_piece go by the adapter.
bool ega() { return display.screen_base == SEGMENT_EGA; }

platform::Video& video() { return machine().video; }

void select_planes(uint8_t mask) {
    // One word write carries the register index in the low byte and the mask in the high byte.
    machine().out_word(platform::PORT_SEQUENCER_INDEX, uint16_t(mask << 8 | platform::SEQUENCER_MAP_MASK));
}

// Rows outside the screen are skipped rather than written into memory
// beyond it.
bool row_on_screen(int y) { return y >= 0 && y < video().height(); }

void copy_plane(int x, int y, int w, int h, const uint8_t* image) {
    for (int r = 0; r < h; ++r) {
        // A skipped row still uses up its source row, so with y = -2 drawing starts at the image's
        // third row. Columns are not checked; the caller keeps them on the screen.
        if (!row_on_screen(y + r)) continue;
        for (int c = 0; c < w; ++c) write_screen_byte(x + c, y + r, image[r * w + c]);
    }
    machine().pace_work();
}

const uint8_t* cga_glyph(uint8_t ch) {
    if (ch >= '0' && ch <= '9') return CGA_DIGIT_FONT[ch - '0'];
    if (ch == ':') return CGA_DIGIT_FONT[10];
    return BLANK_GLYPH;
}

// Glyph pixels come out as 1 in all four planes, colour 15, on a background of the low four colour
// bits. Bit 0x10 adds a shadow of colour 0, one pixel right and down, made from the row above. For
// a row above of 0x18 and an empty current row, a background plane gets 0xF3, leaving two shadow
// pixels clear.
uint8_t glyph_plane_row(const uint8_t* glyph, int r, int plane, int colour) {
    if (!(colour & (1 << plane))) return glyph[r];
    if (!(colour & 0x10)) return 0xFF;
    int8_t previous = int8_t(glyph[r > 0 ? r - 1 : 0]);
    return uint8_t(~(previous >> 1) | glyph[r] | 0x80);
}

void draw_tile_pixels(int x, int y, int code) {
    const TileMap& t = tile_map;
    // A missing set or a code outside it draws nothing, though set_tile has already stored the
    // code.
    if (!t.set.bitmaps || code < 0 || code >= t.set.count) return;
    const uint8_t* bitmap = t.set.bitmaps + code * t.geometry.bytes;
    blit_bitmap(x, y, t.geometry.width, t.geometry.height, bitmap, t.set.colours ? t.set.colours[code] : -1);
}

int tile_y(int row) { return row * tile_map.geometry.row_pitch + tile_map.geometry.row_offset; }

bool in_map(int column, int row) { return column >= 0 && column < TILE_COLUMNS && row >= 0 && row < TILE_ROWS; }

}  // namespace

uint32_t screen_offset(int x, int y) {
    if (ega()) return uint32_t(y * video().bytes_per_row() + x);
    // CGA memory holds even rows first and odd rows from 0x2000 on: x = 3, y = 5 gives 2 * 80 +
    // 0x2000 + 3 = 0x20A3.
    return uint32_t((y / 2) * 80 + (y % 2) * 0x2000 + x);
}

void write_screen_byte(int x, int y, uint8_t value) {
    if (ega()) video().write_a000(screen_offset(x, y), value);
    else video().write_b800(screen_offset(x, y), value);
}

void blit_bitmap(int x, int y, int w, int h, const uint8_t* bitmap) { blit_bitmap(x, y, w, h, bitmap, -1); }

void blit_bitmap(int x, int y, int w, int h, const uint8_t* bitmap, int c) {
    if (!ega()) {
        copy_plane(x, y, w, h, bitmap);
        return;
    }
    // Here the bitmap has a single plane. The low byte of c names the planes filled from the high
    // byte; the others take the bitmap. With 0x020E, set pixels become colour 3 and clear ones
    // colour 2. The plane mask must already be open, and the registers stay loaded on return.
    if (c >= 0) {
        write_graphics_register(uint16_t((c >> 8) << 8 | platform::GRAPHICS_SET_RESET));
        write_graphics_register(uint16_t((c & 0xFF) << 8 | platform::GRAPHICS_ENABLE_SET_RESET));
        copy_plane(x, y, w, h, bitmap);
        return;
    }
    // An index with a zero high byte clears the register. Set/reset bits left from a coloured blit
    // would otherwise replace the bitmap's data.
    write_graphics_register(platform::GRAPHICS_SET_RESET);
    write_graphics_register(platform::GRAPHICS_ENABLE_SET_RESET);
    for (int p = 0; p < 4; ++p) {
        select_planes(uint8_t(1 << p));
        copy_plane(x, y, w, h, bitmap + p * w * h);
    }
    // Opens all planes again, which the coloured blit relies on.
    select_planes(0x0F);
}

// The colour is coded as in the coloured blit, and ignored on CGA. The registers are cleared
// afterwards so that later writes carry their own data.
void fill_rect(int x, int y, int w, int h, uint8_t pattern, uint16_t colour) {
    if (ega()) {
        select_planes(0x0F);
        write_graphics_register(uint16_t((colour >> 8) << 8 | platform::GRAPHICS_SET_RESET));
        write_graphics_register(uint16_t((colour & 0xFF) << 8 | platform::GRAPHICS_ENABLE_SET_RESET));
    }
    for (int r = 0; r < h; ++r) {
        if (!row_on_screen(y + r)) continue;
        for (int c = 0; c < w; ++c) write_screen_byte(x + c, y + r, pattern);
    }
    machine().pace_work();
    if (ega()) {
        write_graphics_register(platform::GRAPHICS_SET_RESET);
        write_graphics_register(platform::GRAPHICS_ENABLE_SET_RESET);
    }
}

void select_font() { display.char_height = display.adapter > ADAPTER_CGA ? 14 : 8; }

void draw_glyph(int x, int y, uint8_t character, int colour) {
    if (!ega()) {
        const uint8_t* glyph = cga_glyph(character);
        for (int r = 0; r < 8; ++r)
            if (row_on_screen(y + r)) write_screen_byte(x, y + r, glyph[r]);
        return;
    }
    const uint8_t* glyph = platform::font_8x14(character);
    write_graphics_register(platform::GRAPHICS_SET_RESET);
    write_graphics_register(platform::GRAPHICS_ENABLE_SET_RESET);
    for (int p = 0; p < 4; ++p) {
        select_planes(uint8_t(1 << p));
        // The limit of 14 keeps the read inside the 8 x 14 glyph whatever char_height says.
        for (int r = 0; r < display.char_height && r < 14; ++r)
            if (row_on_screen(y + r)) write_screen_byte(x, y + r, glyph_plane_row(glyph, r, p, colour));
    }
    select_planes(0x0F);
}

void put_pixel(int x, int y, int colour) { video().put_pixel(x, y, colour); }

int get_pixel(int x, int y) { return video().get_pixel(x, y); }

int get_pixel_clipped(int x, int y) { return (x < 0 || y < 0) ? 0 : get_pixel(x, y); }

// Keeps bits 0, 2, 4 and 6 and packs them into the low four, so 0x55 gives 0x0F and 0xAA gives 0.
// Two results make one byte of a half-width bitmap.
uint8_t halve_byte(uint8_t b) { return uint8_t((b & 1) | (b >> 1 & 2) | (b >> 2 & 4) | (b >> 3 & 8)); }

// Cuts a 6-byte-wide middle out of a 7-byte-wide bitmap and returns its height. The source height
// h must be at least 37 rows on a planar adapter, 21 on CGA; out needs 792 or 114 bytes.
int crop_piece(const uint8_t* source, int h, uint8_t* out) {
    const bool planar = display.adapter > ADAPTER_CGA;
    const int first = planar ? 4 : 2, rows = planar ? 33 : 19, planes = planar ? 4 : 1;
    for (int p = 0; p < planes; ++p)
        for (int r = 0; r < rows; ++r) {
            const uint8_t* in = source + p * 7 * h + (first + r) * 7;
            uint8_t* dst = out + (p * rows + r) * 6;
            // Joins the halves of neighbouring bytes, which drops four pixels at each side: 0x12
            // and 0x34 give 0x23.
            for (int k = 0; k < 6; ++k) dst[k] = uint8_t(in[k] << 4 | in[k + 1] >> 4);
        }
    return rows;
}

// Resets the codes only; the screen stays as it is.
void clear_tile_map() { tile_map.cells.fill(0); }

void set_tile(int column, int row, int code) {
    if (!in_map(column, row)) return;
    tile_map.cells[row * TILE_COLUMNS + column] = uint8_t(code);
    draw_tile_pixels(column * tile_map.geometry.width, tile_y(row), code);
}

void redraw_tile(int column, int row) {
    if (in_map(column, row)) set_tile(column, row, get_tile(column, row));
}

void draw_tile_at(int x, int y, int code) { draw_tile_pixels(x, y, code); }

// A place outside the map reads as 0, the same as a cleared cell.
int get_tile(int column, int row) { return in_map(column, row) ? tile_map.cells[row * TILE_COLUMNS + column] : 0; }

namespace {

void step_sprite_phases(int& column, int& row, int dx, int dy, int code, const FunctionRef<bool()>* key_waiting) {
    const TileGeometry& g = tile_map.geometry;
    // The point midway between the two cells: column 5, dx 1 and width 4 give 22, between 20 and
    // 24.
    const int half_x = (2 * column + dx) * g.width / 2;
    const int half_y = (2 * row + dy) * g.half_step - 2;
    auto wait_unless_key = [&] {
        // A waiting key skips the retrace wait, so the step finishes sooner; a null pointer means
        // always wait.
        if (!key_waiting || !(*key_waiting)()) wait_retrace();
    };
    wait_unless_key();
    set_tile(column, row, 0);
    draw_tile_at(half_x, half_y, code);
    wait_unless_key();
    draw_tile_at(half_x, half_y, 0);
    column += dx;
    row += dy;
    set_tile(column, row, code);
    // A diagonal step's halfway image also overlaps the two cells beside the path. From (4, 4) to
    // (5, 5) these are (5, 4) and (4, 5), drawn again from their stored codes.
    if (dx + dy != 1 && dx + dy != -1) {
        redraw_tile(column, row - dy);
        redraw_tile(column - dx, row);
    }
}

}  // namespace

void step_sprite(int& column, int& row, int dx, int dy, int code, FunctionRef<bool()> key_waiting) {
    step_sprite_phases(column, row, dx, dy, code, &key_waiting);
}

void step_sprite(int& column, int& row, int dx, int dy, int code) {
    step_sprite_phases(column, row, dx, dy, code, nullptr);
}

}  // namespace console

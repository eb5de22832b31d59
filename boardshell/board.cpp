// Board geometry, the working bitmap buffer and square drawing.
#include <algorithm>
#include <cstring>

#include "boardshell/shell.h"
#include "console/console.h"
#include "platform/machine.h"
#include "vocab/adapter.h"

namespace boardshell {

namespace {

// Adapter numbers above ADAPTER_CGA get four-plane bitmaps; CGA and whatever is numbered at or
// below it, the text adapter included if it ranks there, take the one-plane branch. The test rests
// on the numeric order of the adapter constants.
bool graphics_planar() { return console::display.adapter > vocab::ADAPTER_CGA; }

const GameDescription& description(const Shell& shell) { return *shell.description; }

const Pictures& pictures(const Shell& shell) { return shell.description->pictures; }

// One side over its limit is enough, and a side equal to the limit still counts as small. Square
// sizes and the choice of bitmap set both use this test, so the two stay in step.
bool large_board(const SquareRule& rule, int w, int h) { return w > rule.large_width || h > rule.large_height; }

SquareSize board_square_size(const SquareRule& rule, int w, int h) {
    const bool large = large_board(rule, w, h);
    if (graphics_planar()) return large ? rule.large_planar : rule.planar;
    return large ? rule.large_cga : rule.cga;
}

SquareSize title_square_size() { return graphics_planar() ? SquareSize{3, 18} : SquareSize{3, 10}; }

// Bytes for one bitmap: 6 bytes by 38 rows take 6 * 38 * 4 = 912 on a planar adapter and 228
// otherwise.
int bitmap_size(int bytes, int rows) { return bytes * rows * (graphics_planar() ? 4 : 1); }

// Forgets the old bitmaps by setting the count to 0, but leaves their bytes in place. The loaders
// call it before they check their set, so a refused set leaves an empty buffer with a valid
// layout.
void begin_buffer(PieceBuffer& buffer, int bytes, int rows) {
    buffer.count = 0;
    buffer.square_bytes = int16_t(bytes);
    buffer.square_rows = int16_t(rows);
    buffer.bitmap_bytes = int16_t(bitmap_size(bytes, rows));
}

// Slots are packed at the current bitmap size, so slot i starts at i * bitmap_bytes. Null comes
// back when MAX_BITMAPS slots are taken or one bitmap is larger than MAX_BITMAP_BYTES; callers
// must test for it.
uint8_t* next_slot(PieceBuffer& buffer) {
    if (buffer.count >= MAX_BITMAPS || buffer.bitmap_bytes > MAX_BITMAP_BYTES) return nullptr;
    return buffer.bytes.data() + buffer.count++ * buffer.bitmap_bytes;
}

// A set copied as it is; a set drawn for another format is left out.
void copy_set(PieceBuffer& buffer, const BitmapSet& set) {
    begin_buffer(buffer, set.bytes_wide, set.rows);
    // A one-plane set on a planar adapter fails here, since the expected size is four times what
    // the set holds.
    if (!set.data || bitmap_size(set.bytes_wide, set.rows) != set.bytes_wide * set.rows * set.planes) return;
    for (int i = 0; i < set.count; ++i) {
        uint8_t* out = next_slot(buffer);
        if (out) std::memcpy(out, set.data + i * buffer.bitmap_bytes, size_t(buffer.bitmap_bytes));
    }
}

// Takes only sets 7 bytes wide and gives bitmaps of 6 bytes by 33 rows (planar) or 19 rows. Source
// bitmaps are stepped by their own size, 7 * rows * planes, not by the size of the result.
void crop_set(PieceBuffer& buffer, const BitmapSet& set) {
    const int rows = graphics_planar() ? 33 : 19;
    begin_buffer(buffer, 6, rows);
    if (!set.data || set.bytes_wide != 7) return;
    const int source_bytes = 7 * set.rows * set.planes;
    for (int i = 0; i < set.count; ++i) {
        uint8_t* out = next_slot(buffer);
        if (out) console::crop_piece(set.data + i * source_bytes, set.rows, out);
    }
}

// Every second row from 0 (18 rows) and every pair of bytes into one.
void halve_set(PieceBuffer& buffer, const BitmapSet& set) {
    begin_buffer(buffer, 3, 18);
    // The offsets below are fixed for 6 bytes, 38 rows and 4 planes, so a set of another shape
    // leaves the buffer empty.
    if (!set.data || set.bytes_wide != 6 || set.rows != 38 || set.planes != 4) return;
    for (int i = 0; i < set.count; ++i) {
        uint8_t* out = next_slot(buffer);
        if (!out) continue;
        const uint8_t* in = set.data + i * 6 * 38 * 4;
        for (int p = 0; p < 4; ++p)
            for (int r = 0; r < 18; ++r)
                for (int k = 0; k < 3; ++k) {
                    // A source plane is 6 * 38 = 228 bytes and a result plane 3 * 18 = 54. For p =
                    // 1, r = 2, k = 1 the pair starts at 228 + 24 + 2 = 254 and goes to byte 54 +
                    // 6 + 1 = 61. The last row read is 34.
                    const uint8_t* pair = in + p * 228 + 2 * r * 6 + 2 * k;
                    out[p * 54 + r * 3 + k] =
                        uint8_t((console::halve_byte(pair[0]) << 4) + console::halve_byte(pair[1]));
                }
    }
}

// The cursor's all-ones bitmap at index (the slots between are left blank).
void add_solid(PieceBuffer& buffer, int index) {
    // With 12 bitmaps loaded and index 14, slots 12 and 13 become blank and 14 solid. The set must
    // hold no more than index bitmaps for the solid one to land there.
    while (buffer.count < index) {
        uint8_t* blank = next_slot(buffer);
        if (!blank) return;
        // Cleared by hand because begin_buffer leaves the bytes of an earlier set behind.
        std::memset(blank, 0, size_t(buffer.bitmap_bytes));
    }
    uint8_t* out = next_slot(buffer);
    if (out) std::memset(out, 0xFF, size_t(buffer.bitmap_bytes));
}

// The halved set: the board bitmaps halved, or on CGA the art's small set.
void load_halved_set(Shell& shell) {
    if (graphics_planar()) halve_set(shell.pieces, shell.art.ega);
    else copy_set(shell.pieces, shell.art.cga_small);
}

// An index outside the loaded bitmaps draws nothing, so codes without a picture, or an empty
// buffer, are harmless to the screen.
void blit_at(const Shell& shell, ScreenPos pos, int i) {
    const PieceBuffer& b = shell.pieces;
    if (i < 0 || i >= b.count) return;
    console::blit_bitmap(pos.x, pos.y, b.square_bytes, b.square_rows, working_bitmap(shell, i));
}

void fill_square(const Shell& shell, ScreenPos pos, uint8_t pattern) {
    console::fill_rect(pos.x, pos.y, shell.geometry.square_bytes, shell.geometry.square_rows, pattern, 0x0000);
}

bool text_board() { return console::display.adapter == vocab::ADAPTER_TEXT; }

// Playing squares count from 1; column 0, row 0 and the ones just past width and height are
// border.
bool on_board(const Geometry& g, int c, int r) { return c >= 1 && c <= g.width && r >= 1 && r <= g.height; }

}  // namespace

void GameHooks::draw_contents(Shell& shell, int c, int r) { draw_square(shell, c, r, -1); }

void GameHooks::redraw_board(Shell& shell) { draw_board(shell); }

// Everything in the shell is reset first. The description and hooks are kept by address, so both
// must outlive the shell. The board size comes last because it reads the square rule through the
// description.
void init_shell(Shell& shell, const GameDescription& game, GameHooks& hooks) {
    shell = Shell{};
    shell.description = &game;
    shell.hooks = &hooks;
    if (game.pictures.art) shell.art = *game.pictures.art;
    shell.level.level_seconds = game.level.start;
    shell.play.side = game.first_side;
    shell.geometry.x0 = game.x0;
    shell.geometry.y0 = game.y0;
    set_board_size(shell, game.start_width, game.start_height);
}

// The stride is the width plus two border columns: on a board 8 wide it is 10, and column 3, row 2
// is square 23.
int square_index(const Geometry& g, int c, int r) { return r * g.stride + c; }

// Sides are clamped to 1..MAX_SIDE, and the console's copy of the sizes is kept equal. The bitmaps
// already loaded do not change; load_board_bitmaps does that.
void set_board_size(Shell& shell, int width, int height) {
    Geometry& g = shell.geometry;
    g.width = int16_t(std::clamp(width, 1, MAX_SIDE));
    g.height = int16_t(std::clamp(height, 1, MAX_SIDE));
    g.stride = int16_t(g.width + 2);
    const SquareSize s = board_square_size(pictures(shell).squares, g.width, g.height);
    g.square_bytes = s.bytes;
    g.square_rows = s.rows;
    console::display.square_bytes = s.bytes;
    console::display.board_columns = g.width;
}

// Sets the sides without clamping and leaves the square size alone; load_board_bitmaps brings that
// up to date.
void set_board_side(Geometry& g, int side) {
    g.width = g.height = int16_t(side);
    g.stride = int16_t(side + 2);
}

int step_board_side(int side, int key, int min_side, int max_side) {
    if (key == '-' && side > min_side) return side - 1;
    if (key == '+' && side < max_side) return side + 1;
    return side;
}

// x counts bytes and y counts pixel rows. With x0 = 2 and squares 6 bytes wide, column 3 starts at
// byte 14.
ScreenPos square_position(const Geometry& g, int c, int r) {
    return {g.x0 + (c - 1) * g.square_bytes, g.y0 + (r - 1) * g.square_rows};
}

// A flipped board is turned half round: on 8 by 8, (1, 1) shows at (8, 8). Applied twice it gives
// the start again, so the same call turns screen squares back into board squares.
Cursor shown_square(const Geometry& g, int c, int r) {
    if (!g.board_flipped) return {int16_t(c), int16_t(r)};
    return {int16_t(g.width + 1 - c), int16_t(g.height + 1 - r)};
}

void load_board_bitmaps(Shell& shell) {
    Geometry& g = shell.geometry;
    // Puts back the board's square size, which load_title_bitmaps overwrites.
    set_board_size(shell, g.width, g.height);
    const Pictures& p = pictures(shell);
    const LargeSet made = large_board(p.squares, g.width, g.height) ? p.squares.large : LargeSet::None;
    const BitmapSet& set = graphics_planar() ? shell.art.ega : shell.art.cga;
    if (made == LargeSet::Crop) crop_set(shell.pieces, set);
    else if (made == LargeSet::Halve) load_halved_set(shell);
    else copy_set(shell.pieces, set);
    // Must follow the set, because loading a set restarts the slot count.
    add_solid(shell.pieces, p.solid_index);
    if (p.board_palette) console::load_palette();
}

void load_title_bitmaps(Shell& shell) {
    const SquareSize s = title_square_size();
    shell.geometry.square_bytes = s.bytes;
    shell.geometry.square_rows = s.rows;
    if (pictures(shell).title_from_large_set) load_halved_set(shell);
    else copy_set(shell.pieces, graphics_planar() ? shell.art.title_ega : shell.art.title_cga);
}

// Makes no range check, so i must be below the buffer's count. The next load overwrites what the
// pointer shows.
const uint8_t* working_bitmap(const Shell& shell, int i) {
    return shell.pieces.bytes.data() + i * shell.pieces.bitmap_bytes;
}

// Uses the position as given, without turning it for a flipped board as draw_piece does.
void draw_square_bitmap(Shell& shell, int c, int r, int i) { blit_at(shell, square_position(shell.geometry, c, r), i); }

// On a planar adapter code n draws bitmap n - 1. Otherwise code 6 is a pattern fill, codes below
// it draw bitmap code - 2 (5 draws 3) and codes above it code - 1 (7 draws 6).
void draw_piece(Shell& shell, int c, int r, int code) {
    const Cursor at = shown_square(shell.geometry, c, r);
    const ScreenPos pos = square_position(shell.geometry, at.column, at.row);
    if (code == 0) return fill_square(shell, pos, 0x00);
    if (graphics_planar()) return blit_at(shell, pos, code - 1);
    if (code == 6) return fill_square(shell, pos, 0xAA);
    blit_at(shell, pos, code < 6 ? code - 2 : code - 1);
}

void draw_square(Shell& shell, int c, int r, int code) {
    // Code -1 means "what the board holds": the game's hook gives the value, and the marker value
    // is swapped for its picture code. Other codes are drawn as passed, which is how the cursor is
    // shown.
    if (code == -1) {
        const int value = shell.hooks->board_value(shell, square_index(shell.geometry, c, r));
        code = value == description(shell).marker_value ? pictures(shell).marker_code : value;
    }
    if (text_board()) draw_text_square(shell, c, r, code);
    else if (pictures(shell).piece_codes) draw_piece(shell, c, r, code);
    else draw_square_bitmap(shell, c, r, code);
}

void draw_square_index(Shell& shell, int i) {
    const int s = shell.geometry.stride;
    draw_square(shell, i % s, i / s, -1);
}

// The lines lie just outside the squares, so x0 and y0 need room for one byte and one row. The
// side lines are one pixel wide: the lowest bits of the byte on the left, the top bit of the byte
// on the right.
void frame_board(const Shell& shell) {
    const Geometry& g = shell.geometry;
    const bool planar = graphics_planar();
    const int w = g.width * g.square_bytes, h = g.height * g.square_rows;
    console::fill_rect(g.x0, g.y0 - 1, w, 1, planar ? 0xFF : 0xAA, 0x000A);
    console::fill_rect(g.x0, g.y0 + h, w, 1, planar ? 0xFF : 0xAA, 0x000A);
    console::fill_rect(g.x0 - 1, g.y0, 1, h, planar ? 0x01 : 0x02, 0x000A);
    console::fill_rect(g.x0 + w, g.y0, 1, h, 0x80, 0x000A);
}

void draw_board(Shell& shell) {
    const Geometry& g = shell.geometry;
    if (pictures(shell).board_palette) console::load_palette();
    for (int r = 1; r <= g.height; ++r)
        for (int c = 1; c <= g.width; ++c) shell.hooks->draw_contents(shell, c, r);
    if (pictures(shell).board_frame) frame_board(shell);
}

// Redraws the squares under a block of x bytes by so many text rows, measured from the board's top
// left. For x = 20 and 6-byte squares, 20 / 6 + 1 gives 4 columns. Squares past the edge are
// skipped.
void redraw_region(Shell& shell, int x, int rows) {
    const Geometry& g = shell.geometry;
    if (pictures(shell).board_palette) console::load_palette();
    const int columns = x / g.square_bytes + 1;
    const int lines = rows * console::display.char_height / g.square_rows + 1;
    for (int j = 1; j <= lines; ++j)
        for (int i = 1; i <= columns; ++i) {
            const Cursor sq = shown_square(g, i, j);
            if (on_board(g, sq.column, sq.row)) shell.hooks->draw_contents(shell, sq.column, sq.row);
        }
    if (pictures(shell).board_frame) frame_board(shell);
}

// Names the square as seen on screen: on a flipped 8 by 8 board, (1, 1) prints as H8.
void print_square_name(const Shell& shell, int c, int r) {
    const Cursor at = shown_square(shell.geometry, c, r);
    console::put_char(0x40 + at.column);
    console::put_int(at.row);
    console::put_char(' ');
}

// The cursor and column counter are saved and put back, so text being printed elsewhere carries on
// where it was. Codes outside 0..4 have no character and draw nothing.
void draw_text_square(const Shell& shell, int c, int r, int code) {
    static constexpr char CHARS[] = "-Ox #";
    if (code < 0 || code > 4) return;
    platform::Video& v = console::machine().video;
    const int column = v.cursor_column(), row = v.cursor_row();
    const int counter = console::text.column_counter;
    console::set_cursor(19 - shell.geometry.width + 3 * c, r);
    console::put_char(CHARS[code]);
    v.set_cursor(column, row);
    console::text.column_counter = counter;
}

// The pointer's x counts 8 to a byte: with x0 = 2 and 6-byte squares, x = 100 gives 84 / 48 + 1 =
// column 2. The result 0 can mean "no square" because index 0 is a border corner.
int pointer_to_square(const Shell& shell, int x, int y) {
    const Geometry& g = shell.geometry;
    const int column = (x - 8 * g.x0) / (8 * g.square_bytes) + 1;
    const int row = (y - g.y0) / g.square_rows + 1;
    if (!on_board(g, column, row)) return 0;
    const Cursor sq = shown_square(g, column, row);
    return sq.row * g.stride + sq.column;
}

}  // namespace boardshell

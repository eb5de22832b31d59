// The BIOS video services: set mode, cursor, teletype and its fonts, dots.
#include "platform/bios_video.h"

#include <algorithm>

#include "platform/font.h"
#include "platform/video.h"

namespace platform {

namespace {

// The teletype's control characters.
constexpr uint8_t BEL = 7, BS = 8, LF = 10, CR = 13;

constexpr uint8_t TEXT_ATTRIBUTE = 0x07;  // grey on black, as set mode leaves the cells
// One scroll moves every row but the top one, two bytes a cell (character and attribute). The
// figure only feeds the work count; scroll_text_up does the copying itself.
constexpr uint64_t TEXT_SCROLL_BYTES = (VideoAdapter::TEXT_BUFFER_ROWS - 1) * VideoAdapter::TEXT_COLUMNS * 2;

}  // namespace

// The mode must be selected first: text_mode() then answers for the new mode, and the fill below
// goes to its cells.
void BiosVideo::set_mode(VideoAdapter& adapter, int mode) {
    adapter.select_mode(mode);
    if (adapter.text_mode())
        for (int row = 0; row < VideoAdapter::TEXT_BUFFER_ROWS; ++row) adapter.fill_text_row(row, ' ', TEXT_ATTRIBUTE);
    for (int i = 0; i < 16; ++i) adapter.set_palette(i, STANDARD_PALETTE[i]);
    adapter.write_sequencer(SEQUENCER_MAP_MASK, 0x0F);
    adapter.write_graphics(GRAPHICS_SET_RESET, 0);
    adapter.write_graphics(GRAPHICS_ENABLE_SET_RESET, 0);
    cursor_column_ = cursor_row_ = 0;
    // The shadow cells start as blanks to match the cleared screen; otherwise text_char would
    // still report the characters of an earlier graphics mode.
    for (auto& row : shadow_chars_) row.fill(' ');
    for (auto& row : shadow_colours_) row.fill(0);
}

// The height decides how many text rows fit: 350 pixel rows at 14 make 25, and 480 at 16 make 30,
// which is MAX_ROWS. draw_glyph's row buffer holds 16, so a taller cell would need a larger buffer
// there.
int BiosVideo::cell_height(int mode) {
    switch (mode) {
        case MODE_EGA_640_350:
        case MODE_TEXT: return 14;
        case MODE_VGA_640_480: return 16;
        default: return 8;
    }
}

// Reading empties the counters, so work is charged once; a second call straight after returns
// zeros.
VideoWork BiosVideo::take_work() {
    VideoWork w = work_;
    work_ = {};
    return w;
}

void BiosVideo::put_pixel(VideoAdapter& adapter, int x, int y, int colour) {
    // The conditional picks the counter itself, not its value, so the increment lands in work_.
    ++(adapter.planar() ? work_.planar_pixels : work_.cga_pixels);
    adapter.plot_dot(x, y, colour);
}

int BiosVideo::get_pixel(const VideoAdapter& adapter, int x, int y) const {
    ++(adapter.planar() ? work_.planar_pixels : work_.cga_pixels);
    return adapter.read_dot(x, y);
}

// Clamping keeps the cursor inside the mode's grid, which draw_cell relies on when it indexes the
// shadow arrays unchecked. With 80 columns, column 80 becomes 79 and -1 becomes 0.
void BiosVideo::set_cursor(const VideoAdapter& adapter, int column, int row) {
    cursor_column_ = std::clamp(column, 0, adapter.text_columns() - 1);
    cursor_row_ = std::clamp(row, 0, adapter.text_rows() - 1);
}

uint8_t BiosVideo::text_char(const VideoAdapter& adapter, int column, int row) const {
    if (column < 0 || row < 0 || column >= MAX_COLUMNS || row >= MAX_ROWS) return ' ';
    // Text mode has no shadow: the answer comes from the adapter's own cells, and rows below its
    // buffer read as blanks.
    if (adapter.text_mode()) return row < VideoAdapter::TEXT_BUFFER_ROWS ? adapter.cell_char(column, row) : ' ';
    return shadow_chars_[row][column];
}

uint8_t BiosVideo::text_colour(const VideoAdapter& adapter, int column, int row) const {
    if (column < 0 || row < 0 || column >= MAX_COLUMNS || row >= MAX_ROWS) return 0;
    if (adapter.text_mode()) return row < VideoAdapter::TEXT_BUFFER_ROWS ? adapter.cell_attribute(column, row) : 0;
    return shadow_colours_[row][column];
}

bool BiosVideo::teletype(VideoAdapter& adapter, uint8_t ch, uint8_t colour) {
    if (ch == BEL) return true;
    if (ch == BS || ch == LF || ch == CR) {
        move_for_control(adapter, ch);
        return false;
    }
    draw_cell(adapter, ch, colour);
    // The wrap comes right after the last column is written, not before the next character. With
    // 80 columns, a character at column 79 takes the cursor to column 0 of the next row, and in
    // the bottom row it scrolls at once.
    if (++cursor_column_ >= adapter.text_columns()) {
        cursor_column_ = 0;
        advance_line(adapter);
    }
    return false;
}

void BiosVideo::move_for_control(VideoAdapter& adapter, uint8_t ch) {
    ++work_.controls;
    // Backspace only moves: it erases nothing and stops at column 0 instead of going up a row. A
    // line feed keeps the column and a carriage return keeps the row.
    if (ch == BS) cursor_column_ = std::max(cursor_column_ - 1, 0);
    else if (ch == LF) advance_line(adapter);
    else cursor_column_ = 0;
}

// On the last row the cursor stays where it is and the screen moves up beneath it.
void BiosVideo::advance_line(VideoAdapter& adapter) {
    if (cursor_row_ + 1 < adapter.text_rows()) ++cursor_row_;
    else scroll_up(adapter);
}

void BiosVideo::draw_cell(VideoAdapter& adapter, uint8_t ch, uint8_t colour) {
    if (adapter.text_mode()) {
        ++work_.text_chars;
        adapter.put_cell_char(cursor_column_, cursor_row_, ch);  // teletype keeps the cell's attribute
        return;
    }
    // Graphics memory holds only dots, so the character and colour are noted here for text_char
    // and text_colour to find.
    shadow_chars_[cursor_row_][cursor_column_] = ch;
    shadow_colours_[cursor_row_][cursor_column_] = colour;
    draw_glyph(adapter, ch, colour);
}

void BiosVideo::draw_glyph(VideoAdapter& adapter, uint8_t ch, uint8_t colour) {
    int col = cursor_column_, row = cursor_row_;
    int h = cell_height(adapter.mode());
    ++work_.glyph_chars;
    work_.glyph_rows += uint64_t(h);
    const uint8_t* glyph = h == 8 ? font_8x8(ch) : font_8x14(ch);
    int glyph_rows = h == 8 ? 8 : 14;
    // Centres the 14-row glyph in a 16-row cell: top is one row down, so r = 0 and r = 15 give gr
    // = -1 and 14, outside the glyph, and stay blank. For heights 8 and 14 the offset is 0.
    int top = row * h + (h - glyph_rows) / 2;
    // Only the low four bits are ink. In MODE_CGA_2 bit 0 is forced on, so colour 0 or 2 still has
    // it set.
    int ink = (colour & 0x0F) | (adapter.mode() == MODE_CGA_2 ? 1 : 0);
    std::array<uint8_t, 16> bits{};
    for (int r = 0; r < h; ++r) {
        int gr = row * h + r - top;
        bits[r] = (gr >= 0 && gr < glyph_rows) ? glyph[gr] : 0;
    }
    adapter.plot_dot_bytes(col * 8, row * h, bits.data(), h, ink);
}

void BiosVideo::scroll_text_up(VideoAdapter& adapter) {
    // The new bottom row takes the attribute at the cursor, read before the rows move. After a
    // wrap that is column 0, which teletype sets before it calls advance_line.
    uint8_t attribute = adapter.cell_attribute(cursor_column_, cursor_row_);
    work_.scroll_bytes += TEXT_SCROLL_BYTES;
    const int last = VideoAdapter::TEXT_BUFFER_ROWS - 1;
    // Going from the top down, each row is copied before it is overwritten.
    for (int row = 1; row <= last; ++row) adapter.copy_text_row(row, row - 1);
    adapter.fill_text_row(last, ' ', attribute);
}

void BiosVideo::scroll_up(VideoAdapter& adapter) {
    if (adapter.text_mode()) return scroll_text_up(adapter);
    int h = cell_height(adapter.mode()), rows = adapter.text_rows();
    // Charges the whole text area as moved: 25 rows of 8 pixels at 80 bytes count as 16000.
    work_.scroll_bytes += uint64_t(rows * h) * uint64_t(adapter.planar() ? adapter.bytes_per_row() : 80);
    for (int y = h; y < rows * h; ++y) adapter.copy_pixel_row(y, y - h);
    adapter.fill_pixel_rows((rows - 1) * h, h, 0);
    // The shadow moves with the pixels, and only over the rows the mode has. A forward copy suits
    // the overlap, as the target lies before the source.
    std::copy(shadow_chars_.begin() + 1, shadow_chars_.begin() + rows, shadow_chars_.begin());
    std::copy(shadow_colours_.begin() + 1, shadow_colours_.begin() + rows, shadow_colours_.begin());
    shadow_chars_[rows - 1].fill(' ');
    shadow_colours_[rows - 1].fill(0);
}

}  // namespace platform

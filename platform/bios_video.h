#pragma once
#include <array>
#include <cstdint>

#include "platform/speed.h"

namespace platform {

class VideoAdapter;

// The BIOS video services (INT 10h) on the adapter they drive: set mode,
// the cursor, teletype with its fonts, read and write dot. It keeps what the
// BIOS keeps in its data area (the cursor), a copy of the teletype's cells
// in the graphics modes, and the work done for the cost model.
class BiosVideo {
public:
    static constexpr int MAX_ROWS = 30;
    static constexpr int MAX_COLUMNS = 80;

    // Clears memory, loads the standard palette, enables all planes with
    // set/reset off, puts the cursor home.
    void set_mode(VideoAdapter& adapter, int mode);
    // Pixel rows of a teletype cell.
    static int cell_height(int mode);

    // Functions 0Ch / 0Dh, page 0.
    void put_pixel(VideoAdapter& adapter, int x, int y, int colour);
    int get_pixel(const VideoAdapter& adapter, int x, int y) const;

    // Functions 02h and 0Eh (0-based cell coordinates). Teletype returns
    // true for BEL, which the machine sounds.
    void set_cursor(const VideoAdapter& adapter, int column, int row);
    int cursor_column() const { return cursor_column_; }
    int cursor_row() const { return cursor_row_; }
    bool teletype(VideoAdapter& adapter, uint8_t ch, uint8_t colour);

    // What the teletype last wrote at a cell, and its colour (the attribute
    // byte in text mode, the foreground in graphics).
    uint8_t text_char(const VideoAdapter& adapter, int column, int row) const;
    uint8_t text_colour(const VideoAdapter& adapter, int column, int row) const;

    // The work done since the last call (all but the program's own writes).
    VideoWork take_work();

private:
    void move_for_control(VideoAdapter& adapter, uint8_t ch);  // BS, LF or CR
    void draw_cell(VideoAdapter& adapter, uint8_t ch, uint8_t colour);
    void draw_glyph(VideoAdapter& adapter, uint8_t ch, uint8_t colour);
    void advance_line(VideoAdapter& adapter);
    void scroll_up(VideoAdapter& adapter);
    void scroll_text_up(VideoAdapter& adapter);

    int cursor_column_ = 0;
    int cursor_row_ = 0;
    // The teletype's characters in graphics modes.
    std::array<std::array<uint8_t, MAX_COLUMNS>, MAX_ROWS> shadow_chars_{};
    std::array<std::array<uint8_t, MAX_COLUMNS>, MAX_ROWS> shadow_colours_{};
    mutable VideoWork work_;
};

}  // namespace platform

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/speed.h"

namespace platform {

enum class Adapter { CGA, EGA, VGA };

// The display adapter as the BIOS and the hardware registers show it:
// video memory (four EGA planes at A000h, the CGA / text buffer at B800h),
// the sequencer map mask, set/reset and enable set/reset, the 16 palette
// registers, the BIOS cursor and teletype. Write mode 0 and bit mask FFh
// are the only ones the programs use.
class Video {
public:
    static constexpr int PLANE_SIZE = 0x10000;
    static constexpr int B800_SIZE = 0x8000;
    static constexpr int MAX_ROWS = 30;
    static constexpr int MAX_COLUMNS = 80;

    Video();

    // BIOS set mode: clears memory, default palette, cursor home.
    void set_mode(int mode);
    int mode() const { return mode_; }
    bool text_mode() const { return mode_ == 3; }
    bool planar() const;
    bool cga_graphics() const { return mode_ == 4 || mode_ == 6; }
    int width() const;
    int height() const;
    int bytes_per_row() const;
    int text_columns() const;
    int text_rows() const;
    int cell_height() const;  // pixel rows of a teletype cell in graphics modes

    // Registers.
    void write_sequencer(uint8_t index, uint8_t value);
    void write_graphics(uint8_t index, uint8_t value);
    uint8_t map_mask() const { return map_mask_; }
    uint8_t set_reset() const { return set_reset_; }
    uint8_t enable_set_reset() const { return enable_set_reset_; }
    void set_palette(int index, uint8_t value);
    uint8_t palette(int index) const { return palette_[index & 15]; }

    // Memory.
    void write_a000(uint32_t offset, uint8_t value);
    uint8_t plane_byte(int plane, uint32_t offset) const { return planes_[plane][offset & 0xFFFF]; }
    void write_b800(uint32_t offset, uint8_t value) {
        b800_[offset % B800_SIZE] = value;
        ++work_.bytes;
    }
    uint8_t read_b800(uint32_t offset) const { return b800_[offset % B800_SIZE]; }
    // Whole buffers, for hosts that compare frames.
    const uint8_t* plane_data(int plane) const { return planes_[plane & 3].data(); }
    const uint8_t* b800_data() const { return b800_.data(); }

    // BIOS pixel services (0Ch / 0Dh), page 0.
    void put_pixel(int x, int y, int colour);
    int get_pixel(int x, int y) const;

    // BIOS cursor and teletype (0-based cell coordinates).
    void set_cursor(int column, int row);
    int cursor_column() const { return cursor_column_; }
    int cursor_row() const { return cursor_row_; }
    // Teletype output of one character; returns true for BEL, which the
    // machine sounds.
    bool teletype(uint8_t ch, uint8_t colour);

    // What the teletype last wrote at a cell (graphics modes too), and its
    // colour (the attribute byte in text mode, the foreground in graphics).
    uint8_t text_char(int column, int row) const;
    uint8_t text_colour(int column, int row) const;

    // The screen at the mode's own resolution (text mode as 640x350), one
    // 0x00RRGGBB word a pixel, each pixel the colour its palette register
    // gives.
    void rasterise(uint32_t* out) const;
    std::vector<uint32_t> rasterise() const;
    // 6-bit EGA palette value (rgbRGB) to 0x00RRGGBB.
    static uint32_t ega_rgb(uint8_t value);

    // The BIOS and memory work done since the last call, for the cost model.
    VideoWork take_work();

private:
    void plot_pixel(int x, int y, int colour);
    void draw_cell(uint8_t ch, uint8_t colour);
    void advance_line();
    void scroll_up();
    void fill_pixel_rows(int first, int count, int colour);
    void copy_pixel_row(int from, int to);
    uint32_t cga_offset(int x, int y) const;
    void rasterise_planar(uint32_t* out) const;
    void rasterise_cga(uint32_t* out) const;
    void rasterise_text(uint32_t* out) const;

    int mode_ = 3;
    std::array<std::array<uint8_t, PLANE_SIZE>, 4> planes_{};
    std::array<uint8_t, B800_SIZE> b800_{};
    std::array<uint8_t, 16> palette_{};
    uint8_t map_mask_ = 0x0F;
    uint8_t set_reset_ = 0;
    uint8_t enable_set_reset_ = 0;
    int cursor_column_ = 0;
    int cursor_row_ = 0;
    // Shadow of the teletype's characters in graphics modes.
    std::array<std::array<uint8_t, MAX_COLUMNS>, MAX_ROWS> shadow_chars_{};
    std::array<std::array<uint8_t, MAX_COLUMNS>, MAX_ROWS> shadow_colours_{};
    mutable VideoWork work_;
};

// Standard EGA palette register values (colour i of the 16 IBM colours).
extern const std::array<uint8_t, 16> STANDARD_PALETTE;

}  // namespace platform

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/bios_video.h"
#include "platform/speed.h"

namespace platform {

enum class Adapter { CGA, EGA, VGA };

// The BIOS video modes the programs set.
enum VideoMode : int {
    MODE_TEXT = 0x03,         // 80 x 25 colour text, 8 x 14 cells
    MODE_CGA_4 = 0x04,        // 320 x 200, four colours, interleaved at B800h
    MODE_CGA_2 = 0x06,        // 640 x 200, two colours, interleaved at B800h
    MODE_EGA_320 = 0x0D,      // 320 x 200, 16 colours, four planes at A000h
    MODE_EGA_640_200 = 0x0E,  // 640 x 200, 16 colours, planar
    MODE_EGA_640_350 = 0x10,  // 640 x 350, 16 colours, planar
    MODE_VGA_640_480 = 0x12,  // 640 x 480, 16 colours, planar
};

// Register indices behind the sequencer and graphics controller ports.
enum AdapterRegister : uint8_t {
    SEQUENCER_MAP_MASK = 0x02,         // sequencer 2: the planes a write reaches
    GRAPHICS_SET_RESET = 0x00,         // graphics 0: the colour set/reset writes
    GRAPHICS_ENABLE_SET_RESET = 0x01,  // graphics 1: the planes set/reset replaces
};

// The display adapter's devices: video memory (four EGA planes at A000h,
// the CGA / text buffer at B800h), the sequencer map mask, set/reset and
// enable set/reset, the 16 palette registers and the character generator
// that shows text mode. Write mode 0 and bit mask FFh are the only ones the
// programs use.
class VideoAdapter {
public:
    static constexpr int PLANE_SIZE = 0x10000;
    static constexpr int B800_SIZE = 0x8000;
    static constexpr int TEXT_COLUMNS = 80;
    static constexpr int TEXT_BUFFER_ROWS = 25;

    // Selects the memory layout of a mode and clears video memory.
    void select_mode(int mode);
    int mode() const { return mode_; }
    bool text_mode() const { return mode_ == MODE_TEXT; }
    bool planar() const;
    bool cga_graphics() const { return mode_ == MODE_CGA_4 || mode_ == MODE_CGA_2; }
    int width() const;
    int height() const;
    int bytes_per_row() const;
    int text_columns() const;
    int text_rows() const;

    // Registers.
    void write_sequencer(uint8_t index, uint8_t value);
    void write_graphics(uint8_t index, uint8_t value);
    uint8_t map_mask() const { return map_mask_; }
    uint8_t set_reset() const { return set_reset_; }
    uint8_t enable_set_reset() const { return enable_set_reset_; }
    void set_palette(int index, uint8_t value);
    uint8_t palette(int index) const { return palette_[index & 15]; }

    // Memory as the program writes it, counted for the cost model.
    void write_a000(uint32_t offset, uint8_t value);
    uint8_t plane_byte(int plane, uint32_t offset) const { return planes_[plane][offset & 0xFFFF]; }
    void write_b800(uint32_t offset, uint8_t value) {
        b800_[offset % B800_SIZE] = value;
        ++direct_bytes_;
    }
    uint8_t read_b800(uint32_t offset) const { return b800_[offset % B800_SIZE]; }
    // Whole buffers, for hosts that compare frames.
    const uint8_t* plane_data(int plane) const { return planes_[plane & 3].data(); }
    const uint8_t* b800_data() const { return b800_.data(); }

    // Memory as the BIOS reaches it, not counted. A dot in the mode's layout
    // (bit 7 of the colour XORs it in; off the screen nothing, or 0).
    void plot_dot(int x, int y, int colour);
    int read_dot(int x, int y) const;
    // Eight dots from x (a multiple of 8), bit 7 of bits the leftmost: the
    // colour where a bit is set and 0 where it is clear, as plot_dot draws
    // them one by one, a byte at a time.
    void plot_dot_byte(int x, int y, uint8_t bits, int colour);
    // A column of such bytes, one a pixel row from y down.
    void plot_dot_bytes(int x, int y, const uint8_t* bits, int rows, int colour);
    void copy_pixel_row(int from, int to);
    void fill_pixel_rows(int first, int count, int colour);
    // A cell of the text buffer: its character and attribute.
    uint8_t cell_char(int column, int row) const { return b800_[cell_offset(column, row)]; }
    uint8_t cell_attribute(int column, int row) const { return b800_[cell_offset(column, row) + 1]; }
    void put_cell_char(int column, int row, uint8_t ch) { b800_[cell_offset(column, row)] = ch; }
    void copy_text_row(int from, int to);
    void fill_text_row(int row, uint8_t ch, uint8_t attribute);

    // The screen at the mode's own resolution (text mode as 640x350), one
    // 0x00RRGGBB word a pixel, each pixel the colour its palette register
    // gives.
    void rasterise(uint32_t* out) const;
    std::vector<uint32_t> rasterise() const;
    // 6-bit EGA palette value (rgbRGB) to 0x00RRGGBB.
    static uint32_t ega_rgb(uint8_t value);

    // The program's own writes to video memory since the last call.
    uint64_t take_direct_bytes();

private:
    static uint32_t cell_offset(int column, int row) { return uint32_t(row * TEXT_COLUMNS + column) * 2 % B800_SIZE; }
    bool on_screen(int x, int y) const;
    void plot_planar(int x, int y, int colour);
    void plot_cga(int x, int y, int colour);
    void plot_planar_byte(int x, int y, uint8_t bits, int colour);
    void plot_cga_byte(int x, int y, uint8_t bits, int colour);
    uint32_t cga_offset(int x, int y) const;
    void rasterise_planar(uint32_t* out) const;
    void rasterise_cga(uint32_t* out) const;
    void rasterise_text(uint32_t* out) const;

    int mode_ = MODE_TEXT;
    std::array<std::array<uint8_t, PLANE_SIZE>, 4> planes_{};
    std::array<uint8_t, B800_SIZE> b800_{};
    std::array<uint8_t, 16> palette_{};
    uint8_t map_mask_ = 0x0F;
    uint8_t set_reset_ = 0;
    uint8_t enable_set_reset_ = 0;
    uint64_t direct_bytes_ = 0;
};

// The adapter as the machine carries it: the devices, and the BIOS video
// services that drive them (platform/bios_video.h), reached through it.
class Video : public VideoAdapter {
public:
    Video() { set_mode(MODE_TEXT); }

    // BIOS set mode: clears memory, default palette, cursor home.
    void set_mode(int mode) { bios_.set_mode(*this, mode); }
    int cell_height() const { return BiosVideo::cell_height(mode()); }

    // BIOS pixel services (0Ch / 0Dh), page 0.
    void put_pixel(int x, int y, int colour) { bios_.put_pixel(*this, x, y, colour); }
    int get_pixel(int x, int y) const { return bios_.get_pixel(*this, x, y); }

    // BIOS cursor and teletype (0-based cell coordinates).
    void set_cursor(int column, int row) { bios_.set_cursor(*this, column, row); }
    int cursor_column() const { return bios_.cursor_column(); }
    int cursor_row() const { return bios_.cursor_row(); }
    // Teletype output of one character; returns true for BEL, which the
    // machine sounds.
    bool teletype(uint8_t ch, uint8_t colour) { return bios_.teletype(*this, ch, colour); }

    // What the teletype last wrote at a cell (graphics modes too), and its
    // colour (the attribute byte in text mode, the foreground in graphics).
    uint8_t text_char(int column, int row) const { return bios_.text_char(*this, column, row); }
    uint8_t text_colour(int column, int row) const { return bios_.text_colour(*this, column, row); }

    // The BIOS and memory work done since the last call, for the cost model.
    VideoWork take_work();

private:
    BiosVideo bios_;
};

// Standard EGA palette register values (colour i of the 16 IBM colours).
extern const std::array<uint8_t, 16> STANDARD_PALETTE;

}  // namespace platform

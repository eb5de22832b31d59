/*
 * Holds the screen as bytes, in four bit planes or the B800h buffer, and turns those bytes into
 * RGB pixels on request. The mode set by select_mode picks the layout that the plotting, copying
 * and rasterising methods use. Writes through write_a000 obey the map mask and set/reset registers
 * and are counted, while the dot, row and cell methods reach the same memory directly and
 * uncounted. The palette is applied in rasterise, not when a dot is stored, so a palette change
 * recolours what is already drawn in the planar and text modes.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/font.h"

namespace platform {

// Entry 6 is 20, not 6: bits 2 and 4 give red AA and green 55, so the colour is brown, 0xAA5500.
// Entries 8 to 15 start at 56, which sets the three 0x55 bits, so 8 is 0x555555.
const std::array<uint8_t, 16> STANDARD_PALETTE = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

// The BIOS four-colour palette of mode 4 (palette 1, high intensity).
constexpr std::array<uint32_t, 4> MODE4_RGB = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

// spread[b] puts bit (7 - k) of b into byte k: one byte a pixel.
struct SpreadTable {
    std::array<uint64_t, 256> v{};
    SpreadTable() {
        // For b = 0x81 bytes 0 and 7 become 1. Each byte holds just 0 or 1, which leaves room to
        // shift a plane's word left by up to 3 without touching the next pixel.
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k)) v[b] |= uint64_t{1} << (8 * k);
    }
};
const SpreadTable SPREAD;

}  // namespace

// Each channel sums two bits, so it is 0x00, 0x55, 0xAA or 0xFF. Bits 6 and 7 of the value have no
// effect.
uint32_t VideoAdapter::ega_rgb(uint8_t value) {
    auto channel = [value](int primary, int secondary) -> uint32_t {
        return ((value >> primary) & 1) * 0xAA + ((value >> secondary) & 1) * 0x55;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

// The palette and the sequencer and graphics registers keep their values here; only the mode and
// memory change.
void VideoAdapter::select_mode(int mode) {
    mode_ = mode;
    for (auto& plane : planes_) plane.fill(0);
    b800_.fill(0);
}

bool VideoAdapter::planar() const {
    return mode_ == MODE_EGA_320 || mode_ == MODE_EGA_640_200 || mode_ == MODE_EGA_640_350 || mode_ == MODE_VGA_640_480;
}

int VideoAdapter::width() const { return mode_ == MODE_EGA_320 || mode_ == MODE_CGA_4 ? 320 : 640; }

int VideoAdapter::height() const {
    switch (mode_) {
        case MODE_TEXT:
        case MODE_EGA_640_350: return 350;
        case MODE_VGA_640_480: return 480;
        default: return 200;
    }
}

int VideoAdapter::bytes_per_row() const { return mode_ == MODE_EGA_320 ? 40 : 80; }
int VideoAdapter::text_columns() const { return width() == 320 ? 40 : 80; }
int VideoAdapter::text_rows() const { return mode_ == MODE_VGA_640_480 ? 30 : 25; }

void VideoAdapter::write_sequencer(uint8_t index, uint8_t value) {
    if (index == SEQUENCER_MAP_MASK) map_mask_ = value & 0x0F;
}

void VideoAdapter::write_graphics(uint8_t index, uint8_t value) {
    if (index == GRAPHICS_SET_RESET) set_reset_ = value & 0x0F;
    if (index == GRAPHICS_ENABLE_SET_RESET) enable_set_reset_ = value & 0x0F;
}

void VideoAdapter::set_palette(int index, uint8_t value) { palette_[index & 15] = value & 0x3F; }

// With all planes enabled for set/reset and set_reset_ 5, planes 0 and 2 get FFh and planes 1 and
// 3 get 0, whatever the value. The map mask comes first: a plane it shuts out keeps its byte,
// though the write still counts.
void VideoAdapter::write_a000(uint32_t offset, uint8_t value) {
    ++direct_bytes_;
    offset &= 0xFFFF;
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask_ & (1 << p))) continue;
        uint8_t data = value;
        if (enable_set_reset_ & (1 << p)) data = (set_reset_ & (1 << p)) ? 0xFF : 0x00;
        planes_[p][offset] = data;
    }
}

// Even rows lie in the first 8 KB and odd rows 0x2000 further on, both packed at 80 bytes a row.
// In mode 4, (10, 3) is 1 * 80 + 0x2000 + 2 = 8274.
uint32_t VideoAdapter::cga_offset(int x, int y) const {
    int row_bytes = 80;
    int per_byte = mode_ == MODE_CGA_4 ? 4 : 8;
    return (y / 2) * row_bytes + (y % 2) * 0x2000 + x / per_byte;
}

uint64_t VideoAdapter::take_direct_bytes() {
    uint64_t n = direct_bytes_;
    direct_bytes_ = 0;
    return n;
}

// Both counters are emptied by this, so work is charged once; a caller that drops the result loses
// that work.
VideoWork Video::take_work() {
    VideoWork w = bios_.take_work();
    w.bytes = take_direct_bytes();
    return w;
}

bool VideoAdapter::on_screen(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

// The clipping for single dots happens here: plot_planar and plot_cga index memory without a check
// of their own. In text mode nothing is drawn.
void VideoAdapter::plot_dot(int x, int y, int colour) {
    if (!on_screen(x, y)) return;
    if (planar()) plot_planar(x, y, colour);
    else if (cga_graphics()) plot_cga(x, y, colour);
}

void VideoAdapter::plot_planar(int x, int y, int colour) {
    const bool xor_mode = colour & 0x80;
    const uint32_t offset = y * bytes_per_row() + x / 8;
    const uint8_t bit = 0x80 >> (x % 8);
    for (int p = 0; p < 4; ++p) {
        bool on = colour & (1 << p);
        uint8_t& b = planes_[p][offset];
        // XOR leaves a plane alone where the colour bit is 0: 0x83 flips planes 0 and 1. A plain
        // write must also clear the planes whose bit is 0, or the old colour would show through.
        if (xor_mode) b ^= on ? bit : 0;
        else b = on ? (b | bit) : (b & ~bit);
    }
}

void VideoAdapter::plot_cga(int x, int y, int colour) {
    const bool xor_mode = colour & 0x80;
    uint8_t& b = b800_[cga_offset(x, y)];
    if (mode_ == MODE_CGA_4) {
        // The leftmost dot is in the top two bits: x = 5 gives shift 4, the field 0x30.
        int shift = 6 - 2 * (x % 4);
        uint8_t bits = (colour & 3) << shift;
        b = xor_mode ? (b ^ bits) : ((b & ~(3 << shift)) | bits);
    } else {
        uint8_t bit = 0x80 >> (x % 8);
        b = xor_mode ? (b ^ ((colour & 1) ? bit : 0)) : ((colour & 1) ? (b | bit) : (b & ~bit));
    }
}

namespace {

// A byte's new value where the set bits take a one-bit colour and the clear
// bits 0 (on: the colour's bit; xor_mode: the set bits XOR it in).
uint8_t dot_byte(uint8_t old, uint8_t bits, bool on, bool xor_mode) {
    if (!on) return xor_mode ? uint8_t(old & bits) : 0;
    return xor_mode ? uint8_t(~old & bits) : bits;
}

// Four dots of a nibble, bit 3 the leftmost, as two-bit fields of a byte.
constexpr uint8_t spread_nibble(unsigned nibble) {
    uint8_t out = 0;
    for (int k = 0; k < 4; ++k)
        if (nibble & (8u >> k)) out |= uint8_t(3 << (6 - 2 * k));
    return out;
}

}  // namespace

void VideoAdapter::plot_dot_byte(int x, int y, uint8_t bits, int colour) {
    // An unaligned group straddles two bytes and may cross the screen edge, so it goes dot by dot
    // with each one clipped. An aligned group needs one test of x, as the widths are multiples of
    // 8.
    if (x % 8 != 0) {
        for (int k = 0; k < 8; ++k) plot_dot(x + k, y, (bits & (0x80 >> k)) ? colour : 0);
        return;
    }
    if (!on_screen(x, y)) return;
    if (planar()) plot_planar_byte(x, y, bits, colour);
    else if (cga_graphics()) plot_cga_byte(x, y, bits, colour);
}

void VideoAdapter::plot_dot_bytes(int x, int y, const uint8_t* bits, int rows, int colour) {
    // With the first and last rows on the screen, those between are too, so the plane loops can
    // run unchecked. Otherwise each row is clipped on its own.
    if (!planar() || x % 8 != 0 || !on_screen(x, y) || !on_screen(x, y + rows - 1)) {
        for (int r = 0; r < rows; ++r) plot_dot_byte(x, y + r, bits[r], colour);
        return;
    }
    const int stride = bytes_per_row();
    const uint32_t offset = y * stride + x / 8;
    const bool xor_mode = colour & 0x80;
    for (int p = 0; p < 4; ++p) {
        uint8_t* b = &planes_[p][offset];
        const bool on = colour & (1 << p);
        for (int r = 0; r < rows; ++r) b[r * stride] = dot_byte(b[r * stride], bits[r], on, xor_mode);
    }
}

void VideoAdapter::plot_planar_byte(int x, int y, uint8_t bits, int colour) {
    const uint32_t offset = y * bytes_per_row() + x / 8;
    for (int p = 0; p < 4; ++p) {
        uint8_t& b = planes_[p][offset];
        b = dot_byte(b, bits, colour & (1 << p), colour & 0x80);
    }
}

void VideoAdapter::plot_cga_byte(int x, int y, uint8_t bits, int colour) {
    const bool xor_mode = colour & 0x80;
    uint8_t* b = &b800_[cga_offset(x, y)];
    if (mode_ == MODE_CGA_2) {
        *b = dot_byte(*b, bits, colour & 1, xor_mode);
        return;
    }
    // Multiplying by 0x55 repeats the two-bit colour in all four fields: colour 2 becomes 0xAA.
    // The eight dots fill two bytes, the high nibble first.
    const uint8_t ink = uint8_t((colour & 3) * 0x55);
    for (int half = 0; half < 2; ++half) {
        uint8_t mask = spread_nibble(half ? bits & 0x0F : bits >> 4);
        b[half] = xor_mode ? uint8_t((b[half] ^ ink) & mask) : uint8_t(ink & mask);
    }
}

int VideoAdapter::read_dot(int x, int y) const {
    if (!on_screen(x, y)) return 0;
    if (planar()) {
        uint32_t offset = y * bytes_per_row() + x / 8;
        int bit = 7 - x % 8;
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((planes_[p][offset] >> bit) & 1) << p;
        return c;
    }
    if (mode_ == MODE_CGA_4) return (b800_[cga_offset(x, y)] >> (6 - 2 * (x % 4))) & 3;
    if (mode_ == MODE_CGA_2) return (b800_[cga_offset(x, y)] >> (7 - x % 8)) & 1;
    return 0;
}

// Rows are not checked against the screen here or in fill_pixel_rows; the caller must keep them in
// range.
void VideoAdapter::copy_pixel_row(int from, int to) {
    if (planar()) {
        int n = bytes_per_row();
        for (auto& plane : planes_) std::copy_n(&plane[from * n], n, &plane[to * n]);
    } else {
        std::copy_n(&b800_[cga_offset(0, from)], 80, &b800_[cga_offset(0, to)]);
    }
}

// The colour counts in the planar modes alone; other modes get 0 bytes.
void VideoAdapter::fill_pixel_rows(int first, int count, int colour) {
    for (int y = first; y < first + count; ++y) {
        if (planar()) {
            int n = bytes_per_row();
            for (int p = 0; p < 4; ++p) std::fill_n(&planes_[p][y * n], n, (colour >> p & 1) ? 0xFF : 0);
        } else {
            std::fill_n(&b800_[cga_offset(0, y)], 80, 0);
        }
    }
}

void VideoAdapter::copy_text_row(int from, int to) {
    std::copy_n(&b800_[cell_offset(0, from)], 2 * TEXT_COLUMNS, &b800_[cell_offset(0, to)]);
}

void VideoAdapter::fill_text_row(int row, uint8_t ch, uint8_t attribute) {
    uint32_t offset = cell_offset(0, row);
    for (int c = 0; c < TEXT_COLUMNS; ++c) {
        b800_[offset + 2 * c] = ch;
        b800_[offset + 2 * c + 1] = attribute;
    }
}

std::vector<uint32_t> VideoAdapter::rasterise() const {
    std::vector<uint32_t> out(size_t(width()) * height());
    rasterise(out.data());
    return out;
}

// The caller's buffer must hold width() * height() words.
void VideoAdapter::rasterise(uint32_t* out) const {
    if (planar()) rasterise_planar(out);
    else if (cga_graphics()) rasterise_cga(out);
    else rasterise_text(out);
}

void VideoAdapter::rasterise_planar(uint32_t* out) const {
    std::array<uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = ega_rgb(palette_[i]);
    int n = bytes_per_row(), h = height();
    // Planar rows follow each other without gaps, so byte i holds pixels 8 * i to 8 * i + 7 across
    // the whole picture.
    for (int i = 0; i < n * h; ++i) {
        uint64_t px = SPREAD.v[planes_[0][i]] | SPREAD.v[planes_[1][i]] << 1 | SPREAD.v[planes_[2][i]] << 2 |
                      SPREAD.v[planes_[3][i]] << 3;
        for (int k = 0; k < 8; ++k) out[8 * i + k] = rgb[(px >> (8 * k)) & 0x0F];
    }
}

// These colours are fixed; the palette registers are not consulted.
void VideoAdapter::rasterise_cga(uint32_t* out) const {
    int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &b800_[cga_offset(0, y)];
        uint32_t* dst = out + size_t(y) * w;
        if (mode_ == MODE_CGA_2) {
            for (int x = 0; x < w; ++x) dst[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
        } else {
            for (int x = 0; x < w; ++x) dst[x] = MODE4_RGB[(row[x / 4] >> (6 - 2 * (x % 4))) & 3];
        }
    }
}

void VideoAdapter::rasterise_text(uint32_t* out) const {
    std::array<uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = ega_rgb(palette_[i]);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            uint8_t ch = b800_[(row * 80 + col) * 2];
            uint8_t attr = b800_[(row * 80 + col) * 2 + 1];
            // The background takes three bits and attribute bit 7 is ignored: 0x1F and 0x9F both
            // show colour 15 on 1.
            uint32_t fg = rgb[attr & 15], bg = rgb[(attr >> 4) & 7];
            const uint8_t* glyph = font_8x14(ch);
            for (int r = 0; r < 14; ++r) {
                uint32_t* dst = out + size_t(row * 14 + r) * 640 + col * 8;
                for (int k = 0; k < 8; ++k) dst[k] = (glyph[r] & (0x80 >> k)) ? fg : bg;
            }
        }
}

}  // namespace platform

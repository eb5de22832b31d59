#include "platform/video.h"

#include <algorithm>

#include "platform/font.h"

namespace platform {

const std::array<uint8_t, 16> STANDARD_PALETTE = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

// The BIOS four-colour palette of mode 4 (palette 1, high intensity).
constexpr std::array<uint32_t, 4> MODE4_RGB = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};

// spread[b] puts bit (7 - k) of b into byte k: one byte a pixel.
struct SpreadTable {
    std::array<uint64_t, 256> v{};
    SpreadTable() {
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k)
                if (b & (0x80 >> k)) v[b] |= uint64_t{1} << (8 * k);
    }
};
const SpreadTable SPREAD;

}  // namespace

Video::Video() { set_mode(3); }

uint32_t Video::ega_rgb(uint8_t value) {
    auto channel = [value](int primary, int secondary) -> uint32_t {
        return ((value >> primary) & 1) * 0xAA + ((value >> secondary) & 1) * 0x55;
    };
    return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

void Video::set_mode(int mode) {
    mode_ = mode;
    for (auto& plane : planes_) plane.fill(0);
    b800_.fill(0);
    if (mode == 3)
        for (int i = 0; i < 2000; ++i) {
            b800_[2 * i] = ' ';
            b800_[2 * i + 1] = 0x07;
        }
    palette_ = STANDARD_PALETTE;
    map_mask_ = 0x0F;
    set_reset_ = 0;
    enable_set_reset_ = 0;
    cursor_column_ = cursor_row_ = 0;
    for (auto& row : shadow_chars_) row.fill(' ');
    for (auto& row : shadow_colours_) row.fill(0);
}

bool Video::planar() const { return mode_ == 0x0D || mode_ == 0x0E || mode_ == 0x10 || mode_ == 0x12; }

int Video::width() const { return mode_ == 0x0D || mode_ == 4 ? 320 : 640; }

int Video::height() const {
    switch (mode_) {
        case 3:
        case 0x10: return 350;
        case 0x12: return 480;
        default: return 200;
    }
}

int Video::bytes_per_row() const { return mode_ == 0x0D ? 40 : 80; }
int Video::text_columns() const { return width() == 320 ? 40 : 80; }
int Video::text_rows() const { return mode_ == 0x12 ? 30 : 25; }

int Video::cell_height() const {
    switch (mode_) {
        case 0x10:
        case 3: return 14;
        case 0x12: return 16;
        default: return 8;
    }
}

void Video::write_sequencer(uint8_t index, uint8_t value) {
    if (index == 2) map_mask_ = value & 0x0F;
}

void Video::write_graphics(uint8_t index, uint8_t value) {
    if (index == 0) set_reset_ = value & 0x0F;
    if (index == 1) enable_set_reset_ = value & 0x0F;
}

void Video::set_palette(int index, uint8_t value) { palette_[index & 15] = value & 0x3F; }

void Video::write_a000(uint32_t offset, uint8_t value) {
    ++work_.bytes;
    offset &= 0xFFFF;
    for (int p = 0; p < 4; ++p) {
        if (!(map_mask_ & (1 << p))) continue;
        uint8_t data = value;
        if (enable_set_reset_ & (1 << p)) data = (set_reset_ & (1 << p)) ? 0xFF : 0x00;
        planes_[p][offset] = data;
    }
}

uint32_t Video::cga_offset(int x, int y) const {
    int row_bytes = 80;
    int per_byte = mode_ == 4 ? 4 : 8;
    return (y / 2) * row_bytes + (y % 2) * 0x2000 + x / per_byte;
}

VideoWork Video::take_work() {
    VideoWork w = work_;
    work_ = {};
    return w;
}

void Video::put_pixel(int x, int y, int colour) {
    ++(planar() ? work_.planar_pixels : work_.cga_pixels);
    plot_pixel(x, y, colour);
}

void Video::plot_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    bool xor_mode = colour & 0x80;
    if (planar()) {
        uint32_t offset = y * bytes_per_row() + x / 8;
        uint8_t bit = 0x80 >> (x % 8);
        for (int p = 0; p < 4; ++p) {
            bool on = colour & (1 << p);
            uint8_t& b = planes_[p][offset];
            if (xor_mode) b ^= on ? bit : 0;
            else b = on ? (b | bit) : (b & ~bit);
        }
    } else if (mode_ == 4) {
        uint8_t& b = b800_[cga_offset(x, y)];
        int shift = 6 - 2 * (x % 4);
        uint8_t bits = (colour & 3) << shift;
        b = xor_mode ? (b ^ bits) : ((b & ~(3 << shift)) | bits);
    } else if (mode_ == 6) {
        uint8_t& b = b800_[cga_offset(x, y)];
        uint8_t bit = 0x80 >> (x % 8);
        b = xor_mode ? (b ^ ((colour & 1) ? bit : 0)) : ((colour & 1) ? (b | bit) : (b & ~bit));
    }
}

int Video::get_pixel(int x, int y) const {
    ++(planar() ? work_.planar_pixels : work_.cga_pixels);
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    if (planar()) {
        uint32_t offset = y * bytes_per_row() + x / 8;
        int bit = 7 - x % 8;
        int c = 0;
        for (int p = 0; p < 4; ++p) c |= ((planes_[p][offset] >> bit) & 1) << p;
        return c;
    }
    if (mode_ == 4) return (b800_[cga_offset(x, y)] >> (6 - 2 * (x % 4))) & 3;
    if (mode_ == 6) return (b800_[cga_offset(x, y)] >> (7 - x % 8)) & 1;
    return 0;
}

void Video::set_cursor(int column, int row) {
    cursor_column_ = std::clamp(column, 0, text_columns() - 1);
    cursor_row_ = std::clamp(row, 0, text_rows() - 1);
}

uint8_t Video::text_char(int column, int row) const {
    if (column < 0 || row < 0 || column >= MAX_COLUMNS || row >= MAX_ROWS) return ' ';
    if (text_mode()) return row < 25 ? b800_[(row * 80 + column) * 2] : ' ';
    return shadow_chars_[row][column];
}

uint8_t Video::text_colour(int column, int row) const {
    if (column < 0 || row < 0 || column >= MAX_COLUMNS || row >= MAX_ROWS) return 0;
    if (text_mode()) return row < 25 ? b800_[(row * 80 + column) * 2 + 1] : 0;
    return shadow_colours_[row][column];
}

bool Video::teletype(uint8_t ch, uint8_t colour) {
    switch (ch) {
        case 7: return true;
        case 8:
            ++work_.controls;
            if (cursor_column_ > 0) --cursor_column_;
            return false;
        case 10:
            ++work_.controls;
            advance_line();
            return false;
        case 13:
            ++work_.controls;
            cursor_column_ = 0;
            return false;
        default: break;
    }
    draw_cell(ch, colour);
    if (++cursor_column_ >= text_columns()) {
        cursor_column_ = 0;
        advance_line();
    }
    return false;
}

void Video::advance_line() {
    if (cursor_row_ + 1 < text_rows()) ++cursor_row_;
    else scroll_up();
}

void Video::draw_cell(uint8_t ch, uint8_t colour) {
    int col = cursor_column_, row = cursor_row_;
    if (text_mode()) {
        ++work_.text_chars;
        b800_[(row * 80 + col) * 2] = ch;  // teletype keeps the cell's attribute
        return;
    }
    shadow_chars_[row][col] = ch;
    shadow_colours_[row][col] = colour;
    int h = cell_height();
    ++work_.glyph_chars;
    work_.glyph_rows += uint64_t(h);
    const uint8_t* glyph = h == 8 ? font_8x8(ch) : font_8x14(ch);
    int glyph_rows = h == 8 ? 8 : 14;
    int top = row * h + (h - glyph_rows) / 2;
    for (int r = 0; r < h; ++r) {
        int y = row * h + r;
        int gr = y - top;
        uint8_t bits = (gr >= 0 && gr < glyph_rows) ? glyph[gr] : 0;
        for (int k = 0; k < 8; ++k)
            plot_pixel(col * 8 + k, y, (bits & (0x80 >> k)) ? (colour & 0x0F) | (mode_ == 6 ? 1 : 0) : 0);
    }
}

void Video::copy_pixel_row(int from, int to) {
    if (planar()) {
        int n = bytes_per_row();
        for (auto& plane : planes_) std::copy_n(&plane[from * n], n, &plane[to * n]);
    } else {
        std::copy_n(&b800_[cga_offset(0, from)], 80, &b800_[cga_offset(0, to)]);
    }
}

void Video::fill_pixel_rows(int first, int count, int colour) {
    for (int y = first; y < first + count; ++y) {
        if (planar()) {
            int n = bytes_per_row();
            for (int p = 0; p < 4; ++p) std::fill_n(&planes_[p][y * n], n, (colour >> p & 1) ? 0xFF : 0);
        } else {
            std::fill_n(&b800_[cga_offset(0, y)], 80, 0);
        }
    }
}

void Video::scroll_up() {
    if (text_mode()) {
        uint8_t attr = b800_[(cursor_row_ * 80 + cursor_column_) * 2 + 1];
        work_.scroll_bytes += 3840;
        std::copy(b800_.begin() + 160, b800_.begin() + 4000, b800_.begin());
        for (int c = 0; c < 80; ++c) {
            b800_[3840 + 2 * c] = ' ';
            b800_[3840 + 2 * c + 1] = attr;
        }
        return;
    }
    int h = cell_height(), rows = text_rows();
    work_.scroll_bytes += uint64_t(rows * h) * uint64_t(planar() ? bytes_per_row() : 80);
    for (int y = h; y < rows * h; ++y) copy_pixel_row(y, y - h);
    fill_pixel_rows((rows - 1) * h, h, 0);
    std::copy(shadow_chars_.begin() + 1, shadow_chars_.begin() + rows, shadow_chars_.begin());
    std::copy(shadow_colours_.begin() + 1, shadow_colours_.begin() + rows, shadow_colours_.begin());
    shadow_chars_[rows - 1].fill(' ');
    shadow_colours_[rows - 1].fill(0);
}

std::vector<uint32_t> Video::rasterise() const {
    std::vector<uint32_t> out(size_t(width()) * height());
    rasterise(out.data());
    return out;
}

void Video::rasterise(uint32_t* out) const {
    if (planar()) rasterise_planar(out);
    else if (cga_graphics()) rasterise_cga(out);
    else rasterise_text(out);
}

void Video::rasterise_planar(uint32_t* out) const {
    std::array<uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = ega_rgb(palette_[i]);
    int n = bytes_per_row(), h = height();
    for (int i = 0; i < n * h; ++i) {
        uint64_t px = SPREAD.v[planes_[0][i]] | SPREAD.v[planes_[1][i]] << 1 | SPREAD.v[planes_[2][i]] << 2 |
                      SPREAD.v[planes_[3][i]] << 3;
        for (int k = 0; k < 8; ++k) out[8 * i + k] = rgb[(px >> (8 * k)) & 0x0F];
    }
}

void Video::rasterise_cga(uint32_t* out) const {
    int w = width(), h = height();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &b800_[cga_offset(0, y)];
        uint32_t* dst = out + size_t(y) * w;
        if (mode_ == 6) {
            for (int x = 0; x < w; ++x) dst[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
        } else {
            for (int x = 0; x < w; ++x) dst[x] = MODE4_RGB[(row[x / 4] >> (6 - 2 * (x % 4))) & 3];
        }
    }
}

void Video::rasterise_text(uint32_t* out) const {
    std::array<uint32_t, 16> rgb;
    for (int i = 0; i < 16; ++i) rgb[i] = ega_rgb(palette_[i]);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            uint8_t ch = b800_[(row * 80 + col) * 2];
            uint8_t attr = b800_[(row * 80 + col) * 2 + 1];
            uint32_t fg = rgb[attr & 15], bg = rgb[(attr >> 4) & 7];
            const uint8_t* glyph = font_8x14(ch);
            for (int r = 0; r < 14; ++r) {
                uint32_t* dst = out + size_t(row * 14 + r) * 640 + col * 8;
                for (int k = 0; k < 8; ++k) dst[k] = (glyph[r] & (0x80 >> k)) ? fg : bg;
            }
        }
}

}  // namespace platform

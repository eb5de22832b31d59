/*
 * Finds which part of the emulated screen changed and supplies the geometry and drawing for
 * showing it. ScreenState keeps copies of the video memory, palette, cursor and pointer; capture()
 * compares them with the machine, updates them and returns one bounding rectangle in frame pixels.
 * A change is therefore reported once, and the caller must redraw it then. The area functions must
 * cover exactly what the matching draw functions paint, or old marks stay on the frame.
 */
#include "platform/hostkit/frame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// B outline, W fill, . transparent; the tip is the top-left pixel.
constexpr std::array<const char*, 17> ARROW = {
    "B...........", "BB..........", "BWB.........", "BWWB........", "BWWWB.......", "BWWWWB......",
    "BWWWWWB.....", "BWWWWWWB....", "BWWWWWWWB...", "BWWWWWWWWB..", "BWWWWWBBBBB.", "BWWBWWB.....",
    "BWB.BWWB....", "BB..BWWB....", "B....BWWB...", ".....BWWB...", "......BB....",
};
constexpr int ARROW_WIDTH = 12;
constexpr int TEXT_CELL_HEIGHT = 14;
constexpr int CURSOR_BLINK_FRAMES = 16;

// The cast keeps negative char values out of isalnum, where they are undefined.
std::string file_prefix(const std::string& title) {
    std::string p;
    for (char c : title) p += std::isalnum(uint8_t(c)) ? c : '-';
    return p.empty() ? "SCREEN" : p;
}

}  // namespace

// The smallest rectangle round both. Empty ones are skipped first, since their position, usually
// 0,0, would otherwise stretch the result to the corner.
Rect unite(const Rect& a, const Rect& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect clip(const Rect& r, int w, int h) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The largest centred 4:3 area. For 1920 by 1080, 5760 >= 4320 makes the height the bound, giving
// 1440 by 1080 at x 240.
Rect fit_display(int w, int h) {
    Rect r;
    bool height_bound = int64_t(w) * 3 >= int64_t(h) * 4;
    r.w = height_bound ? h * 4 / 3 : w;
    r.h = height_bound ? h : w * 3 / 4;
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// Whole factors, rounded up so that the scaled picture covers the target unless `limit` holds them
// down. From 640x350 to 1920x1080 with limit 2048 they are 3 and 4. Source sizes must not be 0.
ScaleFactors choose_scale(int src_w, int src_h, int dst_w, int dst_h, int limit) {
    auto factor = [limit](int src, int dst) {
        int f = std::max(1, (dst + src - 1) / src);
        return std::max(1, std::min(f, limit / src));
    };
    return {factor(src_w, dst_w), factor(src_h, dst_h)};
}

// A point outside the display still gives clamped coordinates along with false, so a caller can
// pin the mouse to the edge; only an empty display leaves mx and my unset.
bool map_point_to_mouse(int px, int py, const Rect& display, int x_limit, int y_limit, int& mx, int& my) {
    if (display.w <= 0 || display.h <= 0) return false;
    int dx = px - display.x, dy = py - display.y;
    mx = std::clamp(int(int64_t(dx) * x_limit / display.w), 0, x_limit - 1);
    my = std::clamp(int(int64_t(dy) * y_limit / display.h), 0, y_limit - 1);
    return dx >= 0 && dy >= 0 && dx < display.w && dy < display.h;
}

void draw_pointer(uint32_t* frame, int w, int h, int x, int y) {
    for (int r = 0; r < int(ARROW.size()); ++r) {
        if (y + r < 0 || y + r >= h) continue;
        for (int c = 0; c < ARROW_WIDTH; ++c) {
            char p = ARROW[r][c];
            if (p == '.' || x + c < 0 || x + c >= w) continue;
            frame[size_t(y + r) * w + x + c] = p == 'W' ? 0xFFFFFF : 0x000000;
        }
    }
}

Rect pointer_area(int x, int y) { return {x, y, ARROW_WIDTH, int(ARROW.size())}; }

bool pointer_shown(const HostPort& m) { return m.mouse.visible() && !m.video.text_mode(); }

void pointer_pixel(const HostPort& m, int& x, int& y) {
    x = m.mouse.x * m.video.width() / m.mouse_x_limit();
    y = m.mouse.y * m.video.height() / m.mouse_y_limit();
}

// Underlines the cell with its two lowest pixel rows in the character's own colour, looked up
// through the palette. A cursor outside the 80 by 25 cells draws nothing.
void draw_text_cursor(uint32_t* frame, const Video& video) {
    int col = video.cursor_column(), row = video.cursor_row();
    if (!video.text_mode() || col < 0 || col >= 80 || row < 0 || row >= 25) return;
    uint32_t colour = Video::ega_rgb(video.palette(video.text_colour(col, row) & 15));
    for (int r = TEXT_CELL_HEIGHT - 2; r < TEXT_CELL_HEIGHT; ++r) {
        uint32_t* dst = frame + size_t(row * TEXT_CELL_HEIGHT + r) * video.width() + col * 8;
        std::fill(dst, dst + 8, colour);
    }
}

// Cell 85 is column 5 of row 1, so its cursor lies at x 40, y 26.
Rect cursor_area(int cell) { return {cell % 80 * 8, cell / 80 * TEXT_CELL_HEIGHT + TEXT_CELL_HEIGHT - 2, 8, 2}; }

// Shown for frames 0 to 15, hidden for 16 to 31, and so on.
bool cursor_shown(uint64_t frame_number) { return (frame_number / CURSOR_BLINK_FRAMES) % 2 == 0; }

namespace {

// Copies the bytes that differ; false when none does, else the first and
// last of them.
bool keep_changes(uint8_t* stored, const uint8_t* now, int n, int& first, int& last) {
    // This test also guarantees that both scans below stop inside the row: at least one byte
    // differs.
    if (std::memcmp(stored, now, size_t(n)) == 0) return false;
    int a = 0, b = n - 1;
    while (stored[a] == now[a]) ++a;
    while (stored[b] == now[b]) --b;
    std::memcpy(stored + a, now + a, size_t(b - a + 1));
    first = a;
    last = b;
    return true;
}

// The changed bytes of a row of `n` bytes as pixels: `unit` pixels a byte
// (or, for text, a two-byte cell `unit` pixels wide), `rows` pixel rows
// from y.
Rect keep_row(uint8_t* stored, const uint8_t* now, int n, int y, int unit, int rows, int bytes_per_unit = 1) {
    int first = 0, last = 0;
    if (!keep_changes(stored, now, n, first, last)) return {};
    // In text, a change in byte 5 alone, an attribute, becomes cell 2, so the area starts at x 16
    // and is 8 wide.
    first /= bytes_per_unit;
    last /= bytes_per_unit;
    return {first * unit, y, (last - first + 1) * unit, rows};
}

}  // namespace

// Each plane is compared even after one has changed, because a pixel takes a bit from all four; a
// byte spans 8 pixels.
Rect ScreenState::capture_planes(const Video& v) {
    int n = v.bytes_per_row(), h = v.height();
    size_t plane = size_t(n) * h;
    Rect dirty;
    for (int p = 0; p < 4; ++p) {
        uint8_t* stored = &memory_[p * plane];
        const uint8_t* now = v.plane_data(p);
        if (std::memcmp(stored, now, plane) == 0) continue;
        for (int y = 0; y < h; ++y) dirty = unite(dirty, keep_row(stored + y * n, now + y * n, n, y, 8, 1));
    }
    return dirty;
}

Rect ScreenState::capture_text(const Video& v) {
    constexpr int ROW_BYTES = 160;
    if (std::memcmp(memory_.data(), v.b800_data(), memory_.size()) == 0) return {};
    Rect dirty;
    for (int r = 0; r < 25; ++r) {
        int at = r * ROW_BYTES;
        Rect cells =
            keep_row(&memory_[at], v.b800_data() + at, ROW_BYTES, r * TEXT_CELL_HEIGHT, 8, TEXT_CELL_HEIGHT, 2);
        dirty = unite(dirty, cells);
    }
    return dirty;
}

// CGA rows: even ones from 0, odd ones from 2000h, 80 bytes each.
Rect ScreenState::capture_cga(const Video& v) {
    constexpr int ROW_BYTES = 80, ODD_BANK = 0x2000;
    if (std::memcmp(memory_.data(), v.b800_data(), memory_.size()) == 0) return {};
    // 4 pixels a byte at width 320, 8 at width 640.
    int unit = v.width() / ROW_BYTES;
    Rect dirty;
    for (int y = 0; y < v.height(); ++y) {
        // Row 3 is the second odd row: 80 + 2000h.
        int at = y / 2 * ROW_BYTES + y % 2 * ODD_BANK;
        dirty = unite(dirty, keep_row(&memory_[at], v.b800_data() + at, ROW_BYTES, y, unit, 1));
    }
    return dirty;
}

// A fresh copy (after a change of mode) counts as the whole frame.
Rect ScreenState::capture_memory(const Video& v) {
    size_t plane = size_t(v.bytes_per_row()) * v.height();
    size_t n = v.planar() ? 4 * plane : v.text_mode() ? 80 * 25 * 2 : 0x4000;
    // The size alone tells a fresh copy, which is why capture() empties memory_ on a change of
    // mode: two modes may need equally many bytes.
    if (memory_.size() != n) {
        memory_.resize(n);
        if (!v.planar()) std::memcpy(memory_.data(), v.b800_data(), n);
        for (int p = 0; v.planar() && p < 4; ++p) std::memcpy(&memory_[p * plane], v.plane_data(p), plane);
        return {0, 0, v.width(), v.height()};
    }
    if (v.planar()) return capture_planes(v);
    return v.text_mode() ? capture_text(v) : capture_cga(v);
}

Rect ScreenState::capture(const HostPort& m, bool cursor_on) {
    const Video& v = m.video;
    bool whole = v.mode() != mode_;
    if (whole) memory_.clear();
    mode_ = v.mode();
    // No early exit: every stored entry must be current, or the next capture would report the
    // palette again.
    for (int i = 0; i < 16; ++i) {
        whole |= palette_[i] != v.palette(i);
        palette_[i] = v.palette(i);
    }
    Rect dirty = capture_memory(v);
    // Set before the cursor and pointer are added, so that their changes do not make the composer
    // rasterise again.
    picture_changed_ = whole || !empty(dirty);
    // -1 stands for no cursor, so blinking off, blinking on and moving all show up as a changed
    // cell, and both old and new places are redrawn.
    int cursor = v.text_mode() && cursor_on ? v.cursor_row() * 80 + v.cursor_column() : -1;
    if (cursor != cursor_) {
        if (cursor_ >= 0) dirty = unite(dirty, cursor_area(cursor_));
        if (cursor >= 0) dirty = unite(dirty, cursor_area(cursor));
        cursor_ = cursor;
    }
    Rect pointer = capture_pointer(m);  // taken on a whole frame too, or its old place is lost
    // Clipping matters for a pointer near the right or bottom edge, whose area reaches past the
    // frame.
    return clip(whole ? Rect{0, 0, v.width(), v.height()} : unite(dirty, pointer), v.width(), v.height());
}

// The pointer's old and new places when it moved, showed or hid.
Rect ScreenState::capture_pointer(const HostPort& m) {
    int x = 0, y = 0;
    pointer_pixel(m, x, y);
    bool shown = pointer_shown(m);
    // A pointer that moves while hidden changes nothing on the frame.
    if (shown == pointer_shown_ && (!shown || (x == pointer_x_ && y == pointer_y_))) return {};
    Rect dirty = pointer_shown_ ? pointer_area(pointer_x_, pointer_y_) : Rect{};
    if (shown) dirty = unite(dirty, pointer_area(x, y));
    pointer_shown_ = shown;
    pointer_x_ = x;
    pointer_y_ = y;
    return dirty;
}

// Joins the title, a sortable time stamp and, when `taken` reports the name in use, a number from
// 2 up. It keeps asking until `taken` returns false.
std::string screenshot_name(const std::string& title, const std::tm& when,
                            const std::function<bool(const std::string&)>& taken) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                  when.tm_hour, when.tm_min, when.tm_sec);
    std::string base = file_prefix(title) + stamp;
    std::string name = base + ".png";
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace platform

/*
 * Holds the window's picture arithmetic: fitting a 4:3 display, choosing scale factors, turning
 * window points into mouse units and drawing the pointer and text cursor into a frame of
 * 0x00RRGGBB pixels. ScreenState remembers what the last capture saw, so its answer tells whether
 * the picture differs since that call. Screenshot names are built here too, from the title and the
 * time.
 */
#include "platform/sdl/frame.h"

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

std::string file_prefix(const std::string& title) {
    std::string p;
    // The cast matters: isalnum is undefined for most negative char values.
    for (char c : title) p += std::isalnum(uint8_t(c)) ? c : '-';
    return p.empty() ? "SCREEN" : p;
}

}  // namespace

Rect fit_display(int w, int h) {
    Rect r;
    // Cross-multiplied in 64 bits to compare the shape with 4:3 without fractions or overflow.
    // 1920 x 1080 is wider, so the result is 1440 x 1080 at x = 240.
    bool height_bound = int64_t(w) * 3 >= int64_t(h) * 4;
    r.w = height_bound ? h * 4 / 3 : w;
    r.h = height_bound ? h : w * 3 / 4;
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

ScaleFactors choose_scale(int src_w, int src_h, int dst_w, int dst_h, int limit) {
    auto factor = [limit](int src, int dst) {
        // Rounded up so the enlarged picture covers the target: 640 to 1440 gives 3, not 2. The
        // limit can lower that, but the factor stays at least 1 even when src exceeds the limit.
        int f = std::max(1, (dst + src - 1) / src);
        return std::max(1, std::min(f, limit / src));
    };
    return {factor(src_w, dst_w), factor(src_h, dst_h)};
}

bool map_point_to_mouse(int px, int py, const Rect& display, int x_limit, int y_limit, int& mx, int& my) {
    if (display.w <= 0 || display.h <= 0) return false;
    int dx = px - display.x, dy = py - display.y;
    // Clamped and set even when the point lies outside, so the result is then the nearest edge
    // along with false; an empty display leaves both untouched.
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

void pointer_pixel(const Machine& m, int& x, int& y) {
    x = m.mouse.x * m.video.width() / m.mouse_x_limit();
    y = m.mouse.y * m.video.height() / m.mouse_y_limit();
}

void draw_text_cursor(uint32_t* frame, const Video& video) {
    int col = video.cursor_column(), row = video.cursor_row();
    if (!video.text_mode() || col < 0 || col >= 80 || row < 0 || row >= 25) return;
    uint32_t colour = Video::ega_rgb(video.palette(video.text_colour(col, row) & 15));
    // The last two lines of the cell, 12 and 13 counted from 0, in the cell's own text colour.
    for (int r = TEXT_CELL_HEIGHT - 2; r < TEXT_CELL_HEIGHT; ++r) {
        uint32_t* dst = frame + size_t(row * TEXT_CELL_HEIGHT + r) * video.width() + col * 8;
        std::fill(dst, dst + 8, colour);
    }
}

bool cursor_shown(uint64_t frame_number) { return (frame_number / CURSOR_BLINK_FRAMES) % 2 == 0; }

namespace {

bool keep_bytes(uint8_t* stored, const uint8_t* now, size_t n) {
    if (std::memcmp(stored, now, n) == 0) return false;
    std::memcpy(stored, now, n);
    return true;
}

}  // namespace

bool ScreenState::capture_memory(const Video& v) {
    bool changed = false;
    if (v.planar()) {
        size_t n = size_t(v.bytes_per_row()) * v.height();
        memory_.resize(4 * n);
        // The |= does not short-circuit, so every plane is stored even after a change was found.
        for (int p = 0; p < 4; ++p) changed |= keep_bytes(&memory_[p * n], v.plane_data(p), n);
    } else {
        size_t n = v.text_mode() ? 80 * 25 * 2 : 0x4000;
        memory_.resize(n);
        changed = keep_bytes(memory_.data(), v.b800_data(), n);
    }
    return changed;
}

bool ScreenState::capture(const Machine& m, bool cursor_on) {
    const Video& v = m.video;
    bool changed = v.mode() != mode_;
    if (changed) memory_.clear();
    mode_ = v.mode();
    for (int i = 0; i < 16; ++i) {
        changed |= palette_[i] != v.palette(i);
        palette_[i] = v.palette(i);
    }
    // One number per cell, row 2 column 5 being 165; -1 stands for no cursor, so blinking counts
    // as a change.
    int cursor = v.text_mode() && cursor_on ? v.cursor_row() * 80 + v.cursor_column() : -1;
    int x = 0, y = 0;
    pointer_pixel(m, x, y);
    int pointer = m.mouse.visible() ? y * v.width() + x : -1;
    changed |= cursor != cursor_ || pointer != pointer_;
    cursor_ = cursor;
    pointer_ = pointer;
    // capture_memory comes first because || would skip it once changed is true, leaving stale
    // bytes for the next comparison.
    return capture_memory(v) || changed;
}

std::string screenshot_name(const std::string& title, const std::tm& when,
                            const std::function<bool(const std::string&)>& taken) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::string base = file_prefix(title) + stamp;
    std::string name = base + ".png";
    // The first clash gets -2, then -3, until taken says the name is free.
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace platform

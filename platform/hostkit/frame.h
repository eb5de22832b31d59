#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct ScaleFactors {
    int x = 1;
    int y = 1;
};

// The smallest rectangle holding both (an empty one, w or h 0, holds nothing).
Rect unite(const Rect& a, const Rect& b);
// The part of r inside a w x h image.
Rect clip(const Rect& r, int w, int h);
inline bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// The largest 4:3 area centred in a w x h output.
Rect fit_display(int w, int h);

// Whole factors that blow a src_w x src_h image up to at least dst_w x
// dst_h, each at most `limit` pixels.
ScaleFactors choose_scale(int src_w, int src_h, int dst_w, int dst_h, int limit);

// A window point inside `display` in the driver's coordinates (0..limit-1);
// false outside the display area.
bool map_point_to_mouse(int px, int py, const Rect& display, int x_limit, int y_limit, int& mx, int& my);

// The arrow pointer with its tip at frame pixel (x, y), clipped to the frame.
void draw_pointer(uint32_t* frame, int w, int h, int x, int y);
// The pixels the pointer with its tip at (x, y) may cover (not clipped).
Rect pointer_area(int x, int y);

// Whether the host draws the pointer: while the driver shows it over a
// graphics screen. Text screens (the pages, the screen after the program
// has returned to DOS) never show it.
bool pointer_shown(const HostPort& m);

// Where the machine's pointer is on a frame of the current mode.
void pointer_pixel(const HostPort& m, int& x, int& y);

// The BIOS underline cursor of text mode, in the foreground colour of its cell.
void draw_text_cursor(uint32_t* frame, const Video& video);
// The pixels of the text cursor at `cell` (row * 80 + column).
Rect cursor_area(int cell);

// The blink phase of the text cursor: on for 16 frames, off for 16.
bool cursor_shown(uint64_t frame_number);

// What a frame shows: the adapter's visible memory, palette and mode, the
// text cursor and the pointer. Comparing it with the last capture tells
// which part of the screen changed, far cheaper than rasterising.
class ScreenState {
public:
    // Captures the state; returns the frame pixels that differ from the last
    // capture (the whole frame after a change of mode or palette, empty when
    // nothing changed).
    Rect capture(const HostPort& m, bool cursor_on);
    // Whether the last capture found new memory, palette or mode (not just
    // a cursor or pointer that moved): the frame must be rasterised again.
    bool picture_changed() const { return picture_changed_; }

private:
    Rect capture_memory(const Video& v);
    Rect capture_planes(const Video& v);
    Rect capture_text(const Video& v);
    Rect capture_cga(const Video& v);
    Rect capture_pointer(const HostPort& m);

    int mode_ = -1;
    std::array<uint8_t, 16> palette_{};
    int cursor_ = -1;  // cell of the shown text cursor, -1 for none
    int pointer_x_ = 0, pointer_y_ = 0;
    bool pointer_shown_ = false;
    bool picture_changed_ = false;
    std::vector<uint8_t> memory_;
};

// "PREFIX-YYYYMMDD-HHMMSS.png", then -2, -3, ... while `taken` says so.
std::string screenshot_name(const std::string& title, const std::tm& when,
                            const std::function<bool(const std::string&)>& taken);

}  // namespace platform

#pragma once
// The window host's decisions that need no window: the output layout, the
// video driver check, the screenshot as shown and the end-of-program line.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/hostkit/frame.h"
#include "platform/hostkit/scaler.h"

namespace platform {

// The drawable size the frames were last laid out for. Every change of
// window size or fullscreen state shows here, whether or not an event told.
struct OutputSize {
    int w = 0;
    int h = 0;
    // Takes the current size; true when it differs (the layout is redone).
    bool update(int width, int height) {
        const bool changed = width != w || height != h;
        w = width;
        h = height;
        return changed;
    }
    Rect display() const { return fit_display(w, h); }
};

// Empty when the window can be seen; else why not. SDL falls back to a
// driver that shows nothing when there is no display; that is only right
// when the user chose it (SDL_VIDEODRIVER).
inline std::string unseen_display_error(const char* chosen_driver, const char* driver_in_use) {
    if (chosen_driver && *chosen_driver) return {};
    if (!driver_in_use) return "no video driver";
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (std::strcmp(driver_in_use, unseen) == 0)
            return "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY, choose a driver with "
                   "SDL_VIDEODRIVER, or run --headless --script FILE)";
    return {};
}

// A picture of the frame as the window shows it: 4:3, the mode's pixels
// blown up by whole factors and smoothed down, at least 640 x 480.
struct ShownPicture {
    int w = 0;
    int h = 0;
    std::vector<uint32_t> pixels;
};

inline ShownPicture picture_as_shown(const uint32_t* frame, int w, int h) {
    ShownPicture p;
    p.w = std::max(w, 640);
    p.h = p.w * 3 / 4;
    p.pixels.assign(size_t(p.w) * size_t(p.h), 0);
    SharpScaler scaler;
    scaler.configure(w, h, p.w, p.h, choose_scale(w, h, p.w, p.h, 1 << 20));
    scaler.scale(frame, {0, 0, w, h}, p.pixels.data(), p.w);
    return p;
}

// "NAME.png" becomes "NAME-raw.png".
inline std::string raw_picture_name(const std::string& name) {
    const size_t dot = name.rfind(".png");
    return dot == std::string::npos ? name + "-raw.png" : name.substr(0, dot) + "-raw.png";
}

constexpr const char* END_LINE = "The program has ended - press a key or close the window";
constexpr uint32_t END_LINE_INK = 0x808080;
constexpr int END_LINE_MARGIN = 2;

// The rows of a w x h output the end line takes: a strip at the bottom of
// the window, below the picture when there is room.
inline Rect end_line_area(int w, int h) {
    const int strip = 8 + 2 * END_LINE_MARGIN;
    return clip({0, h - strip, w, strip}, w, h);
}

// Draws the end line into an output of `pitch` pixels a row, w x h, in the
// 8 x 8 font, centred, grey on black; the emulated screen is not touched.
inline void draw_end_line(uint32_t* out, int pitch, int w, int h) {
    const Rect area = end_line_area(w, h);
    if (empty(area)) return;
    for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(out + size_t(y) * pitch, w, 0u);
    const int len = int(std::strlen(END_LINE));
    const int x0 = std::max(0, (w - len * 8) / 2), y0 = area.y + END_LINE_MARGIN;
    for (int i = 0; i < len; ++i) {
        const uint8_t* glyph = font_8x8(uint8_t(END_LINE[i]));
        for (int r = 0; r < 8 && y0 + r < h; ++r)
            for (int k = 0; k < 8; ++k)
                if ((glyph[r] & (0x80 >> k)) && x0 + i * 8 + k < w)
                    out[size_t(y0 + r) * pitch + x0 + i * 8 + k] = END_LINE_INK;
    }
}

}  // namespace platform

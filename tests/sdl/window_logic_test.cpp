#include "platform/sdl/window_logic.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// Alt+Enter twice and a resize by hand: each size is laid out again, and
// the picture is the largest 4:3 area of the size it is drawn in.
TEST(OutputLayout, EveryChangeOfSizeOrFullscreenIsLaidOutAgain) {
    struct Step {
        int w, h;
        bool changed;
        Rect display;
    };
    const Step steps[] = {
        {1280, 960, true, {0, 0, 1280, 960}},      // the first frame
        {1280, 960, false, {0, 0, 1280, 960}},     // nothing changed
        {1920, 1080, true, {240, 0, 1440, 1080}},  // fullscreen
        {1280, 960, true, {0, 0, 1280, 960}},      // back in the window
        {1000, 960, true, {0, 105, 1000, 750}},    // narrowed by hand
    };
    OutputSize out;
    for (const Step& s : steps) {
        EXPECT_EQ(out.update(s.w, s.h), s.changed) << s.w << "x" << s.h;
        const Rect d = out.display();
        EXPECT_EQ(d.x, s.display.x) << s.w << "x" << s.h;
        EXPECT_EQ(d.y, s.display.y) << s.w << "x" << s.h;
        EXPECT_EQ(d.w, s.display.w) << s.w << "x" << s.h;
        EXPECT_EQ(d.h, s.display.h) << s.w << "x" << s.h;
    }
}

TEST(VideoDriver, AnUnseenDriverIsRefusedUnlessChosen) {
    EXPECT_EQ(unseen_display_error(nullptr, "x11"), "");
    EXPECT_EQ(unseen_display_error(nullptr, "wayland"), "");
    EXPECT_NE(unseen_display_error(nullptr, "offscreen").find("no display"), std::string::npos);
    EXPECT_NE(unseen_display_error("", "dummy").find("no display"), std::string::npos);
    EXPECT_EQ(unseen_display_error("offscreen", "offscreen"), "");
}

// The probe started without any display fails at once with the message.
TEST(VideoDriver, NoDisplayStartFailsWithExitCodeTwo) {
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 ") + WINDOW_PROBE + " 2>&1";
    std::FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.find("PROBE: no display to open a window on"), std::string::npos) << output;
}

struct Mode {
    int w, h;
};

// A screenshot as the window shows it: 4:3 at 640 x 480 for every mode; a
// frame whose top half is white shows white in the top half.
TEST(Screenshot, IsFourByThreeAndKeepsThePictureInPlace) {
    for (Mode m : {Mode{640, 350}, Mode{640, 200}, Mode{320, 200}, Mode{640, 480}}) {
        std::vector<uint32_t> frame(size_t(m.w) * m.h, 0);
        std::fill(frame.begin(), frame.begin() + ptrdiff_t(size_t(m.w) * (m.h / 2)), 0xFFFFFFu);
        const ShownPicture p = picture_as_shown(frame.data(), m.w, m.h);
        EXPECT_EQ(p.w, 640) << m.w << "x" << m.h;
        EXPECT_EQ(p.h, 480) << m.w << "x" << m.h;
        ASSERT_EQ(p.pixels.size(), size_t(640 * 480));
        EXPECT_EQ(p.pixels[size_t(200) * 640 + 320], 0xFFFFFFu) << m.w << "x" << m.h;
        EXPECT_EQ(p.pixels[size_t(280) * 640 + 320], 0u) << m.w << "x" << m.h;
        EXPECT_EQ(p.pixels[0], 0xFFFFFFu);
        EXPECT_EQ(p.pixels.back(), 0u);
    }
    EXPECT_EQ(raw_picture_name("TALVEN-20261225-0101.png"), "TALVEN-20261225-0101-raw.png");
}

TEST(EndLine, IsDrawnInTheBottomStripOnly) {
    const int w = 640, h = 350;
    std::vector<uint32_t> out(size_t(w) * h, 0x0000AAu);
    draw_end_line(out.data(), w, w, h);
    const Rect strip = end_line_area(w, h);
    EXPECT_EQ(strip.y + strip.h, h);
    int ink = 0, touched_above = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = out[size_t(y) * w + x];
            if (y < strip.y) touched_above += v != 0x0000AAu;
            else ink += v == END_LINE_INK;
        }
    EXPECT_EQ(touched_above, 0);
    EXPECT_GT(ink, 100);
}

// The whole line fits the 80-column text screen the programs end on, centred.
TEST(EndLine, FitsTheTextScreenCentred) {
    const int w = 640, h = 350;
    std::vector<uint32_t> out(size_t(w) * h, 0u);
    draw_end_line(out.data(), w, w, h);
    int left = w, right = -1;
    for (int y = end_line_area(w, h).y; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (out[size_t(y) * w + x] == END_LINE_INK) left = std::min(left, x), right = std::max(right, x);
    const int len = int(std::strlen(END_LINE));
    EXPECT_LE(len * 8, w);
    EXPECT_GE(right - left + 1, (len - 1) * 8);
    EXPECT_LE(std::abs(left - (w - 1 - right)), 8);
}

}  // namespace
}  // namespace platform

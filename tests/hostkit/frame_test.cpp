/*
 * Checks how a host turns the machine's video into a displayed frame: fitting and scaling it,
 * mapping the mouse, drawing the pointer and text cursor, and finding which pixels changed.
 * ScreenState and FrameComposer remember the previous call, so the order of captures matters and
 * an expected rectangle describes the change since the one before. Composer tests also compare the
 * kept frame with one drawn from nothing, which exposes stale pixels that a rectangle too small
 * would leave.
 */
#include "platform/hostkit/frame.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/hostkit/composer.h"

namespace platform {
namespace {

TEST(Frame, DisplayIsTheLargestCentred4By3Area) {
    // The case of 2560 by 1600 shows the rounding: 1600 * 4 / 3 gives 2133, and the 427 pixels
    // left over halve to 213.
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {800, 800, {0, 100, 800, 600}},
        {2560, 1600, {213, 0, 2133, 1600}},
    };
    for (const auto& c : cases) {
        Rect r = fit_display(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
    }
}

TEST(Frame, ScaleFactorsAreTheSmallestWholeOnesThatReachTheDisplay) {
    struct Case {
        // A factor is the size ratio rounded up, at least 1: 960 / 350 is 2.74 and gives 3. The
        // limit caps the scaled size: 4000 / 640 asks for 7, but 7 * 640 = 4480 exceeds 4096, so 6
        // is taken.
        int src_w, src_h, dst_w, dst_h, limit;
        ScaleFactors expected;
    } cases[] = {
        {640, 350, 1280, 960, 8192, {2, 3}}, {640, 200, 1280, 960, 8192, {2, 5}}, {320, 200, 1024, 768, 8192, {4, 4}},
        {640, 480, 640, 480, 8192, {1, 1}},  {640, 350, 320, 240, 8192, {1, 1}},  {640, 350, 4000, 3000, 4096, {6, 9}},
    };
    for (const auto& c : cases) {
        ScaleFactors f = choose_scale(c.src_w, c.src_h, c.dst_w, c.dst_h, c.limit);
        EXPECT_EQ(f.x, c.expected.x) << c.src_w << "x" << c.src_h << " to " << c.dst_w << "x" << c.dst_h;
        EXPECT_EQ(f.y, c.expected.y) << c.src_w << "x" << c.src_h << " to " << c.dst_w << "x" << c.dst_h;
    }
}

TEST(Frame, WindowPointsMapToDriverCoordinates) {
    const Rect display{100, 0, 800, 600};
    struct Case {
        // Inside, a point scales by limit over display size: (500 - 100) * 640 / 800 = 320.
        // Outside, the result is false but the coordinates are still set, held to the nearest
        // edge: x 950 would give 680 and becomes 639.
        int px, py, x_limit, y_limit;
        bool inside;
        int mx, my;
    } cases[] = {
        {100, 0, 640, 200, true, 0, 0},       {899, 599, 640, 200, true, 639, 199},
        {500, 300, 640, 200, true, 320, 100}, {500, 300, 320, 200, true, 160, 100},
        {50, 10, 640, 350, false, 0, 5},      {950, 700, 640, 350, false, 639, 349},
    };
    for (const auto& c : cases) {
        int mx = -1, my = -1;
        EXPECT_EQ(map_point_to_mouse(c.px, c.py, display, c.x_limit, c.y_limit, mx, my), c.inside);
        EXPECT_EQ(mx, c.mx) << c.px << "," << c.py;
        EXPECT_EQ(my, c.my) << c.px << "," << c.py;
    }
}

TEST(Frame, PointerIsAWhiteArrowWithABlackOutlineClippedToTheFrame) {
    constexpr int W = 64, H = 40, GUARD = 64;
    // A band of one row's length on either side of the frame catches writes just before its start
    // or past its end.
    std::vector<uint32_t> buffer(W * H + 2 * GUARD, 0x123456);
    uint32_t* frame = buffer.data() + GUARD;
    draw_pointer(frame, W, H, 10, 5);
    EXPECT_EQ(frame[5 * W + 10], 0x000000u);            // the tip
    EXPECT_EQ(frame[(5 + 5) * W + 10 + 2], 0xFFFFFFu);  // inside
    EXPECT_EQ(frame[5 * W + 11], 0x123456u);            // beside the tip: untouched
    draw_pointer(frame, W, H, W - 3, H - 4);
    draw_pointer(frame, W, H, -5, -8);
    for (int i = 0; i < GUARD; ++i) {
        EXPECT_EQ(buffer[i], 0x123456u);
        EXPECT_EQ(buffer[GUARD + W * H + i], 0x123456u);
    }
    EXPECT_EQ(frame[(H - 4) * W + W - 3], 0x000000u);
}

TEST(Frame, PointerFollowsTheDriverCoordinatesOfTheMode) {
    struct FakeHost : Host {
        uint64_t now_us() override { return 0; }
        void sleep_until(uint64_t) override {}
        void pump() override {}
    } host;
    Machine m(host);
    struct Case {
        // In mode 3 the driver counts 200 lines while the frame has 350, so y 100 becomes 175; the
        // other modes here map one to one.
        int mode, mx, my, x, y;
    } cases[] = {
        {3, 320, 100, 320, 175}, {0x10, 320, 100, 320, 100}, {4, 160, 199, 160, 199}, {0x12, 639, 479, 639, 479}};
    for (const auto& c : cases) {
        m.video.set_mode(c.mode);
        m.set_mouse(c.mx, c.my, 0);
        int x = -1, y = -1;
        pointer_pixel(m.host_port(), x, y);
        EXPECT_EQ(x, c.x) << "mode " << c.mode;
        EXPECT_EQ(y, c.y) << "mode " << c.mode;
    }
}

TEST(Frame, TextCursorUnderlinesItsCellInTheCellsForeground) {
    Video video;
    video.set_mode(3);
    video.set_cursor(5, 3);
    // A cell has two bytes, the character at the even offset and its attribute at the odd one; the
    // attribute's low four bits, 14, are the foreground.
    video.write_b800((3 * 80 + 5) * 2 + 1, 0x1E);  // yellow on blue
    std::vector<uint32_t> frame = video.rasterise();
    std::vector<uint32_t> before = frame;
    draw_text_cursor(frame.data(), video);
    uint32_t yellow = Video::ega_rgb(video.palette(14));
    for (size_t i = 0; i < frame.size(); ++i) {
        int x = int(i % 640), y = int(i / 640);
        bool under = x >= 40 && x < 48 && (y == 3 * 14 + 12 || y == 3 * 14 + 13);
        if (under) EXPECT_EQ(frame[i], yellow) << x << "," << y;
        else EXPECT_EQ(frame[i], before[i]) << x << "," << y;
    }
}

TEST(Frame, CursorBlinksEverySixteenFrames) {
    // The frame number divided by 16 is even while the cursor shows: 47 gives 2, shown; 48 gives
    // 3, hidden.
    for (uint64_t f : {0, 7, 15, 32, 47}) EXPECT_TRUE(cursor_shown(f)) << f;
    for (uint64_t f : {16, 24, 31, 48}) EXPECT_FALSE(cursor_shown(f)) << f;
}

// Its clock never moves and sleeping returns at once, so the frames depend only on what a test
// writes.
struct FakeHost : Host {
    uint64_t now_us() override { return 0; }
    void sleep_until(uint64_t) override {}
    void pump() override {}
};

void expect_rect(const Rect& r, const Rect& e, const char* what) {
    EXPECT_EQ(r.x, e.x) << what;
    EXPECT_EQ(r.y, e.y) << what;
    EXPECT_EQ(r.w, e.w) << what;
    EXPECT_EQ(r.h, e.h) << what;
}

TEST(Frame, CaptureTellsWhichPixelsChanged) {
    FakeHost host;
    Machine m(host);
    ScreenState screen;
    m.video.set_mode(3);
    m.video.set_cursor(10, 2);
    expect_rect(screen.capture(m.host_port(), true), {0, 0, 640, 350}, "first capture");
    expect_rect(screen.capture(m.host_port(), true), {}, "nothing changed");
    expect_rect(screen.capture(m.host_port(), false), {80, 40, 8, 2}, "cursor blinked off");
    m.video.write_b800((4 * 80 + 3) * 2, 'A');
    // Columns 3 and 5 change, and one rectangle covers both along with column 4 between them: x 24
    // to 47, 24 pixels.
    m.video.write_b800((4 * 80 + 5) * 2 + 1, 0x1F);
    expect_rect(screen.capture(m.host_port(), false), {24, 56, 24, 14}, "two cells of a row");
    // Both modes make a 640 by 350 frame, so the size cannot give the change of mode away.
    m.video.set_mode(0x10);
    expect_rect(screen.capture(m.host_port(), false), {0, 0, 640, 350}, "new mode");
    // Changes are told by bytes of 8 pixels here: 100 lies in 96 to 103 and 300 in 296 to 303,
    // which spans 208.
    m.video.put_pixel(100, 200, 15);
    m.video.put_pixel(300, 210, 4);
    expect_rect(screen.capture(m.host_port(), false), {96, 200, 208, 11}, "two pixels");
    m.video.set_palette(1, 9);
    expect_rect(screen.capture(m.host_port(), false), {0, 0, 640, 350}, "palette");
    m.video.set_mode(4);
    screen.capture(m.host_port(), false);
    // A CGA byte holds 4 pixels in this mode, so x 5 widens to 4 to 7. Odd rows lie in a separate
    // bank of the memory, and a change there has to be traced back to row 3.
    m.video.put_pixel(5, 3, 2);
    expect_rect(screen.capture(m.host_port(), false), {4, 3, 4, 1}, "CGA pixel on an odd row");
}

TEST(Frame, CaptureCoversThePointersOldAndNewPlaces) {
    FakeHost host;
    Machine m(host);
    ScreenState screen;
    m.video.set_mode(0x10);
    m.set_mouse(100, 50, 0);
    screen.capture(m.host_port(), false);
    m.mouse.show_count = 0;
    expect_rect(screen.capture(m.host_port(), false), {100, 50, 12, 17}, "shown");
    // The old place must be repaired and the new one drawn: 100 to 131 by 50 to 76 holds both 12
    // by 17 arrows.
    m.set_mouse(120, 60, 0);
    expect_rect(screen.capture(m.host_port(), false), {100, 50, 32, 27}, "moved");
    m.set_mouse(635, 345, 0);
    screen.capture(m.host_port(), false);
    m.mouse.show_count = -1;
    expect_rect(screen.capture(m.host_port(), false), {635, 345, 5, 5}, "hidden at the corner, clipped");
}

TEST(Frame, ScreenshotNamesCarryTitleAndTimeAndAvoidTakenNames) {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 22;
    when.tm_hour = 20;
    when.tm_min = 30;
    when.tm_sec = 15;
    std::set<std::string> taken;
    auto is_taken = [&taken](const std::string& n) { return taken.count(n) > 0; };
    EXPECT_EQ(screenshot_name("GENOLA", when, is_taken), "GENOLA-20261222-203015.png");
    // is_taken refers to this same set and sees its new contents. The plain name counts as the
    // first, so numbering starts at 2.
    taken = {"GENOLA-20261222-203015.png", "GENOLA-20261222-203015-2.png"};
    EXPECT_EQ(screenshot_name("GENOLA", when, is_taken), "GENOLA-20261222-203015-3.png");
    EXPECT_EQ(screenshot_name("ZORB 2", when, is_taken), "ZORB-2-20261222-203015.png");
}

// The frame drawn from scratch: the raster, the cursor, the pointer (over
// graphics only).
std::vector<uint32_t> fresh_frame(const HostPort& m, bool cursor_on) {
    std::vector<uint32_t> frame = m.video.rasterise();
    if (m.video.text_mode() && cursor_on) draw_text_cursor(frame.data(), m.video);
    if (m.mouse.visible() && !m.video.text_mode()) {
        int x = 0, y = 0;
        pointer_pixel(m, x, y);
        draw_pointer(frame.data(), m.video.width(), m.video.height(), x, y);
    }
    return frame;
}

// Composes and checks the changed rectangle and that the frame is the one
// drawn from scratch.
void expect_composed(FrameComposer& c, const HostPort& m, bool cursor_on, const Rect& changed, const char* what) {
    expect_rect(c.compose(m, cursor_on, false), changed, what);
    ASSERT_EQ(c.width(), m.video.width()) << what;
    ASSERT_EQ(c.height(), m.video.height()) << what;
    std::vector<uint32_t> fresh = fresh_frame(m, cursor_on);
    size_t wrong = 0;
    for (size_t i = 0; i < fresh.size(); ++i) wrong += c.pixels()[i] != fresh[i];
    EXPECT_EQ(wrong, 0u) << what;
}

struct Composer : ::testing::Test {
    FakeHost host;
    Machine m{host};
    FrameComposer c;
};

TEST_F(Composer, RestoresTheCursorAndPointerFromTheLastRaster) {
    m.video.set_mode(3);
    m.video.write_b800((2 * 80 + 10) * 2, 'X');
    m.video.set_cursor(10, 2);
    expect_composed(c, m.host_port(), true, {0, 0, 640, 350}, "first frame");
    expect_composed(c, m.host_port(), true, {}, "nothing changed");
    expect_composed(c, m.host_port(), false, {80, 40, 8, 2}, "cursor blinked off");
    expect_composed(c, m.host_port(), true, {80, 40, 8, 2}, "cursor blinked on");
    m.video.set_mode(0x10);
    // The dot lies under the arrow placed at 98, 48, so moving the arrow away must bring it back.
    // The rectangle then covers both places: 300 + 12 - 98 = 214 wide and 200 + 17 - 48 = 169
    // high.
    m.video.put_pixel(100, 50, 12);
    m.set_mouse(98, 48, 0);
    m.mouse.show_count = 0;
    expect_composed(c, m.host_port(), false, {0, 0, 640, 350}, "new mode with the pointer");
    m.set_mouse(300, 200, 0);
    expect_composed(c, m.host_port(), false, {98, 48, 214, 169}, "pointer moved off the dot");
    m.video.put_pixel(400, 10, 9);
    expect_composed(c, m.host_port(), false, {400, 10, 8, 1}, "a dot drawn beside the pointer");
}

// A game left with the pointer shown (CTRL-C) goes on to the text pages and
// back to DOS: the driver still shows it, the host draws it no more.
TEST_F(Composer, NoPointerOverTextScreens) {
    m.video.set_mode(0x10);
    m.mouse.show_count = 0;
    m.set_mouse(320, 175, 0);
    expect_composed(c, m.host_port(), false, {0, 0, 640, 350}, "board with the pointer");
    EXPECT_TRUE(pointer_shown(m.host_port()));
    m.video.set_mode(3);
    m.video.write_b800((12 * 80 + 40) * 2, 'X');
    expect_composed(c, m.host_port(), false, {0, 0, 640, 350}, "a text page");
    EXPECT_FALSE(pointer_shown(m.host_port()));
    m.set_mouse(100, 50, 0);
    expect_composed(c, m.host_port(), false, {}, "the hidden pointer moved");
    m.video.set_mode(0x10);
    expect_composed(c, m.host_port(), false, {0, 0, 640, 350}, "graphics again, the pointer back");
    EXPECT_TRUE(pointer_shown(m.host_port()));
    m.mouse.show_count = -1;
    EXPECT_FALSE(pointer_shown(m.host_port()));
}

TEST_F(Composer, AWholeFrameIsComposedWhenAsked) {
    m.video.set_mode(0x10);
    c.compose(m.host_port(), false, false);
    // Asking for the whole frame widens the result but leaves what the composer remembers intact,
    // so the next call finds nothing new.
    expect_rect(c.compose(m.host_port(), false, true), {0, 0, 640, 350}, "whole");
    expect_rect(c.compose(m.host_port(), false, false), {}, "then nothing");
}

// A host's mark on the frame (the end line) stays until its pixels change.
TEST_F(Composer, HostMarksLastUntilTheirPixelsChange) {
    m.video.set_mode(3);
    c.compose(m.host_port(), false, false);
    // Pixel 8, 340 belongs to text column 1 of row 24, which covers x 8 to 15 and y 336 to 349.
    const size_t mark = size_t(340) * 640 + 8;
    c.pixels()[mark] = 0x808080;
    expect_rect(c.compose(m.host_port(), false, false), {}, "nothing changed");
    EXPECT_EQ(c.pixels()[mark], 0x808080u);
    // Writing that cell redraws it from the raster, and the comparison with a fresh frame then
    // shows that the mark is gone.
    m.video.write_b800((24 * 80 + 1) * 2, 'A');
    expect_composed(c, m.host_port(), false, {8, 336, 8, 14}, "its cell written");
}

}  // namespace
}  // namespace platform

/*
 * Drives the console layer on a simulated machine with a virtual clock, so waits, retraces and
 * search charges can be measured in microseconds. Tests that need a machine build a
 * ConsoleFixture, act through the console's free functions and read the result from the fixture or
 * from the globals input and display. Those globals are shared, so the adapter or mouse fields
 * must be set before a call that reads them.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/time_of_day.h"

using namespace console;

TEST(Ticks, ConversionsUseTheIntegerRates) {
    // The expected values drop the fraction at 18.2 ticks a second: 1 second is 18 ticks, and 17
    // ticks are not yet a second and give 0.
    EXPECT_EQ(seconds_to_ticks(10), 182);
    EXPECT_EQ(seconds_to_ticks(1), 18);
    EXPECT_EQ(ticks_to_seconds(182), 10);
    EXPECT_EQ(ticks_to_seconds(17), 0);
}

TEST(Ticks, WaitEndsAfterNTicksAcrossMidnight) {
    ConsoleFixture f(Program::Talven, 86399);  // one second before midnight
    uint32_t start = read_ticks();
    EXPECT_GT(start, platform::TICKS_PER_DAY - 20);
    wait_ticks(40);
    uint32_t end = read_ticks();
    EXPECT_LT(end, 40u);
    // The count restarts at midnight, so end is below start. Adding a day first keeps the unsigned
    // value from wrapping: with start 18 ticks short of the day and end at 22, the result is 18 +
    // 22 = 40.
    EXPECT_EQ((end + platform::TICKS_PER_DAY - start) % platform::TICKS_PER_DAY, 40u);
    uint64_t before = f.host.now;
    // A count of zero or below must return at once; taken as unsigned, -5 would be a wait of
    // billions of ticks.
    wait_ticks(0);
    wait_ticks(-5);
    EXPECT_LE(f.host.now - before, 10u);
}

// The hosts' --time: two digits a field, 00:00:00 to 23:59:59, nothing else.
// A search's work since the last reading costs the headless clock its polls;
// a count that went back (a new search) is charged from 0.
TEST(Ticks, SearchWorkIsChargedAsPollsSinceTheLastReading) {
    ConsoleFixture f;
    f.host.poll_cost_us = 3;
    uint32_t charged = 0;
    const uint64_t start = f.host.now;
    console::charge_search_work(10, charged, 4);
    EXPECT_EQ(f.host.now - start, 10u * 4 * 3);
    EXPECT_EQ(charged, 10u);
    console::charge_search_work(25, charged, 4);
    EXPECT_EQ(f.host.now - start, 25u * 4 * 3);
    // 7 is below the 25 on record, so all 7 are charged, 7 * 4 * 3 = 84 us more, and the record
    // drops to 7.
    console::charge_search_work(7, charged, 4);  // started again
    EXPECT_EQ(f.host.now - start, 32u * 4 * 3);
    EXPECT_EQ(charged, 7u);
}

TEST(TimeOfDay, TwoDigitsEachWithinTheDayAndNothingElse) {
    struct Good {
        const char* text;
        int seconds;
    };
    for (const Good& g :
         {Good{"00:00:00", 0}, Good{"23:59:59", 86399}, Good{"10:00:00", 36000}, Good{"01:02:03", 3723}}) {
        int seconds = -1;
        EXPECT_TRUE(platform::parse_time_of_day(g.text, seconds)) << g.text;
        EXPECT_EQ(seconds, g.seconds) << g.text;
    }
    // Several of these would satisfy a lenient number parser: 4294967308 is 2^32 + 12 and would
    // become 12 in 32 bits, and blanks or signs stand where a digit is required.
    for (const char* bad :
         {"4294967308:00:00", " 1: 2: 3", "+1:+2:+3", "-0:00:00", "1:02:03", "01:2:03", "24:00:00", "12:60:00",
          "12:00:60", "12:00:00 ", "12:00:000", "12-00-00", "", "12:00", "ab:cd:ef", "99:99:99"}) {
        // 77 is a marker: a refused text must leave the caller's value as it was.
        int seconds = 77;
        EXPECT_FALSE(platform::parse_time_of_day(bad, seconds)) << bad;
        EXPECT_EQ(seconds, 77) << bad;
    }
}

TEST(Retrace, DetectedWhenTheBitTogglesAndNotOtherwise) {
    {
        ConsoleFixture f;
        detect_retrace();
        EXPECT_EQ(input.retrace_ok, 1);
        EXPECT_LT(f.host.now, 20000u);
    }
    {
        ConsoleFixture f;
        // With the bit stuck, detection has to give up by the clock, here after 3 ticks, and leave
        // retrace_ok at 0.
        f.machine.retrace_present = false;
        uint32_t start = read_ticks();
        detect_retrace();
        EXPECT_EQ(input.retrace_ok, 0);
        EXPECT_EQ(read_ticks() - start, 3u);
        uint64_t before = f.host.now;
        wait_retrace();  // returns at once without retrace
        EXPECT_LE(f.host.now - before, 10u);
    }
}

TEST(Retrace, WaitIsOneFrameAtTheAdaptersRate) {
    struct Case {
        platform::Adapter adapter;
        int mode;
        int hz;
    };
    for (Case c : {Case{platform::Adapter::VGA, 0x10, 70}, Case{platform::Adapter::VGA, 0x12, 60},
                   Case{platform::Adapter::EGA, 0x10, 60}, Case{platform::Adapter::CGA, 6, 60}}) {
        ConsoleFixture f;
        f.machine.adapter = c.adapter;
        f.machine.video.set_mode(c.mode);
        // The first wait only lines the clock up with a retrace; the next ten are whole frames, so
        // 70 Hz must take 10e6 / 70 = 142857 us.
        wait_retrace();
        uint64_t first = f.host.now;
        for (int i = 0; i < 10; ++i) wait_retrace();
        EXPECT_NEAR(double(f.host.now - first), 10e6 / c.hz, 2.0);
    }
}

TEST(Keys, ExtendedKeysArriveAsZeroThenTheirScanCode) {
    ConsoleFixture f;
    f.machine.push_key(0, 0x3B);  // F1
    f.machine.push_key(0, 0x48);  // cursor up
    f.machine.push_key('3', 0);
    f.machine.push_key(3, 0x2E);  // CTRL-C
    std::vector<int> seen;
    // The two extended keys take two polls each and the plain ones one, six values in all; the
    // seventh poll finds the queue empty and also gives 0.
    for (int i = 0; i < 7; ++i) seen.push_back(poll_key());
    EXPECT_EQ(seen, (std::vector<int>{0, ';', 0, 'H', '3', 3, 0}));
}

// Digits and letters name the same keypad keys: a letter is an extended key's scan code read as a
// character, such as 0x48 for H, cursor up. Rows grow downwards, so up is dy -1.
TEST(Keys, CursorKeyMapDirections) {
    struct Case {
        int key;
        int dx, dy;
    };
    for (Case c : {Case{'1', -1, 1}, Case{'O', -1, 1}, Case{'8', 0, -1}, Case{'H', 0, -1}, Case{'6', 1, 0},
                   Case{'M', 1, 0}, Case{'9', 1, -1}, Case{'I', 1, -1}, Case{'2', 0, 1}, Case{'P', 0, 1}}) {
        int d = key_direction(c.key);
        ASSERT_GE(d, 0) << char(c.key);
        EXPECT_EQ(DIRECTION_DX[d], c.dx) << char(c.key);
        EXPECT_EQ(DIRECTION_DY[d], c.dy) << char(c.key);
    }
    EXPECT_EQ(key_direction('5'), -1);
    EXPECT_EQ(key_direction(0), -1);
}

TEST(AdapterPrompt, LettersInEitherCaseAndNothingElse) {
    struct Case {
        Program program;
        std::string keys;
        int adapter;
    };
    // Letters are matched per program: t picks text in Tornix, while Talven skips it and waits on
    // for the e. ESC and RETURN do not leave the prompt either.
    for (const Case& c : {Case{Program::Talven, "E", ADAPTER_EGA}, Case{Program::Talven, "\x1b\rxv", ADAPTER_VGA},
                          Case{Program::Genola, "C", ADAPTER_CGA}, Case{Program::Tornix, "t", ADAPTER_TEXT},
                          Case{Program::Tornix, "T", ADAPTER_TEXT}, Case{Program::Talven, "t e", ADAPTER_EGA}}) {
        ConsoleFixture f(c.program);
        f.type(c.keys);
        display.adapter = 99;
        notice_and_adapter(1);
        EXPECT_EQ(display.adapter, c.adapter) << c.keys;
        EXPECT_TRUE(f.keys.empty());
        EXPECT_EQ(input.use_mouse, c.adapter == ADAPTER_TEXT ? 0 : 1);
    }
}

TEST(Mouse, DriverCountsShowsAndHidesAndReportsModePixels) {
    ConsoleFixture f;
    display.adapter = ADAPTER_EGA;
    init_graphics();
    call_mouse_driver(0);
    EXPECT_FALSE(f.machine.mouse.visible());
    show_pointer();
    EXPECT_TRUE(f.machine.mouse.visible());
    // The driver keeps a count and shows the pointer when it is back at 0: the reset leaves -1,
    // one show makes 0, two hides make -2, and two more shows are needed to see it again.
    hide_pointer();
    hide_pointer();
    show_pointer();
    EXPECT_FALSE(f.machine.mouse.visible());
    show_pointer();
    EXPECT_TRUE(f.machine.mouse.visible());
    f.machine.set_mouse(639, 349, 1);
    EXPECT_EQ(read_mouse(), 1);
    EXPECT_EQ(input.mouse_x, 639);
    EXPECT_EQ(input.mouse_y, 349);
    // The button is still held down here, yet it reads as 0 when the mouse is turned off or no
    // driver is installed.
    input.use_mouse = 0;
    EXPECT_EQ(read_mouse(), 0);
    f.machine.mouse.installed = false;
    input.use_mouse = 1;
    EXPECT_EQ(read_mouse(), 0);
}

TEST(Frame, StatusColumnIsClamped) {
    EXPECT_EQ(status_column_for(7, 4), 56);
    EXPECT_EQ(status_column_for(7, 8), 60);
    EXPECT_EQ(status_column_for(6, 10), 64);
    EXPECT_EQ(status_column_for(7, 10), 64);
}

TEST(Frame, InitGraphicsPerProgramAndAdapter) {
    struct Case {
        Program program;
        int adapter;
        int mode;
        int char_height;
        uint16_t base;
    };
    for (Case c :
         {Case{Program::Talven, ADAPTER_VGA, 0x10, 14, SEGMENT_EGA},
          Case{Program::Talven, ADAPTER_CGA, 6, 8, SEGMENT_CGA},
          Case{Program::Pelton, ADAPTER_EGA, 0x0E, 8, SEGMENT_EGA},
          Case{Program::Pelton, ADAPTER_CGA, 6, 8, SEGMENT_CGA}, Case{Program::Tornix, ADAPTER_TEXT, 3, 8, SEGMENT_CGA},
          Case{Program::Summet, ADAPTER_EGA, 0x10, 14, SEGMENT_EGA}}) {
        ConsoleFixture f(c.program);
        display.adapter = c.adapter;
        init_graphics();
        EXPECT_EQ(f.machine.video.mode(), c.mode);
        EXPECT_EQ(display.char_height, c.char_height);
        EXPECT_EQ(display.screen_base, c.base);
    }
    ConsoleFixture f(Program::Zorb);
    display.adapter = ADAPTER_EGA;
    init_graphics();
    EXPECT_EQ(tile_map.geometry.height, 16);
    EXPECT_EQ(tile_map.geometry.bytes, 128);
    display.adapter = ADAPTER_CGA;
    init_graphics();
    EXPECT_EQ(tile_map.geometry.half_step, 5);
}

TEST(Frame, PicturePalettesAndModes) {
    ConsoleFixture f(Program::Genola);
    display.adapter = ADAPTER_VGA;
    EXPECT_EQ(picture_mode(0), 0x0D);
    EXPECT_EQ(picture_mode(3), 0x12);
    display.adapter = ADAPTER_CGA;
    EXPECT_EQ(picture_mode(3), 4);
    display.adapter = ADAPTER_EGA;
    init_graphics();
    blank_palette();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f.machine.video.palette(i), 0);
    load_palette();
    EXPECT_EQ(f.machine.video.palette(6), 20);
    EXPECT_EQ(f.machine.video.palette(11), 59);

    ConsoleFixture t(Program::Talven);
    display.adapter = ADAPTER_EGA;
    init_graphics();
    load_palette();
    EXPECT_EQ(t.machine.video.palette(5), 20);
    EXPECT_EQ(t.machine.video.palette(6), 20);
    EXPECT_EQ(t.machine.video.palette(11), 6);
    display.palette_set = 16;
    load_palette();
    EXPECT_EQ(t.machine.video.palette(6), 56);
    EXPECT_EQ(t.machine.video.palette(11), 28);
    EXPECT_EQ(set_text_colour(6), 56);
    // Only the console's own adapter setting changes here. The machine's registers keep their
    // values, so the write to register 6 below must be dropped and 56 remains.
    display.adapter = ADAPTER_CGA;
    EXPECT_EQ(set_text_colour(6), 1);
    set_palette_register(6, 1);
    EXPECT_EQ(t.machine.video.palette(6), 56);
}

TEST(Frame, TextScreenColoursRowsWithoutTouchingCharacters) {
    ConsoleFixture f;
    text_screen(0x0E, 0);
    set_cursor(1, 25);
    put_string("abc");
    // Row 0 above meant the whole screen; 25 means that row alone, which is row 24 in the video's
    // count from 0.
    text_screen(0x0F, 25);
    EXPECT_EQ(f.machine.video.text_colour(0, 24), 0x0F);
    EXPECT_EQ(f.machine.video.text_colour(0, 23), 0x0E);
    EXPECT_EQ(f.row_text(25, 1, 3), "abc");
    EXPECT_EQ(f.machine.video.mode(), 3);
}

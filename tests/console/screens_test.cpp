/*
 * Runs the console's pauses, advert pages, order form, notice and help pages on an emulated
 * machine, then reads the screen cells, colours and tick count back. A ConsoleFixture comes first
 * in each test, because the chosen program decides page counts, delays and clearing. The screen
 * functions block on the keyboard, so keys are queued before the call, or pushed from
 * host.on_pump, which runs during the wait, when the key depends on what is already on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

using namespace console;

TEST(PauseSpace, OnlySpaceContinues) {
    ConsoleFixture f(Program::Genola);
    // The literal is split because a hex escape takes every hex digit after it: "\x1ba" would be
    // read as one escape, not as ESC and then a.
    f.type(
        "\r\x1b"
        "a\x03");
    // ASCII 0 with scan code 0x3B is F1, so a key without a character must not end the pause
    // either.
    f.press(0, 0x3B);
    f.type(" x");
    text_screen(0x0E, 0);
    set_cursor(1, 25);
    pause_space();
    ASSERT_EQ(f.keys.size(), 1u);  // the key after SPACE is still queued
    // Twenty blanks come before the 22 characters of the prompt, so "Hit" starts at column 21,
    // where the other tests look for it.
    EXPECT_EQ(f.row_text(25, 1, 42), "                    Hit SPACE to Continue.");
}

TEST(PauseSpace, GenerationsWaitTenOrTwentyTicksBeforeThePrompt) {
    for (auto [program, ticks] : {std::pair{Program::Talven, 10}, std::pair{Program::Genola, 20}}) {
        ConsoleFixture f(program);
        text_screen(0x0E, 0);
        uint32_t start = read_ticks();
        bool prompt_seen_early = false;
        // The hook compares the clock with the start on each pump that finds the prompt, and
        // answers only when no key is waiting. The count is copied into wait because a lambda
        // cannot capture a structured binding before C++20.
        f.host.on_pump = [&, wait = ticks] {
            if (f.row_text(25, 21, 3) == "Hit") {
                uint32_t elapsed = f.machine.ticks_at(f.host.now) - start;
                prompt_seen_early |= elapsed < uint32_t(wait);
                if (!f.machine.key_waiting()) f.machine.push_key(' ', 0x39);
            }
        };
        set_cursor(1, 25);
        pause_space();
        EXPECT_FALSE(prompt_seen_early);
        EXPECT_GE(read_ticks() - start, uint32_t(ticks));
        // The six spare ticks leave room for the prompt and the key: 10 to 16 ticks for Talven, 20
        // to 26 for Genola.
        EXPECT_LE(read_ticks() - start, uint32_t(ticks + 6));
    }
}

TEST(Pages, RowColoursAndLastFormWithoutPause) {
    ConsoleFixture f(Program::Talven);
    // No key is queued, so a form that paused here would never get its answer.
    advert_page_1(1);
    const platform::Video& v = f.machine.video;
    // text_colour counts columns and rows from 0 while row_text counts from 1, hence row - 1.
    for (int row : {1, 8, 13, 21}) EXPECT_EQ(v.text_colour(0, row - 1), 0x0E) << row;
    for (int row : {2, 9, 14, 25}) EXPECT_EQ(v.text_colour(0, row - 1), 0x0F) << row;
    for (int row : {3, 7, 12, 24}) EXPECT_EQ(v.text_colour(0, row - 1), 0x0A) << row;
    EXPECT_EQ(f.row_text(25, 1, 80), std::string(80, ' '));
    advert_page_2(1);
    for (int row : {8, 13, 22}) EXPECT_EQ(v.text_colour(0, row - 1), 0x0E) << row;
    for (int row : {1, 9, 14, 25}) EXPECT_EQ(v.text_colour(0, row - 1), 0x0F) << row;
    // Every line of the pages fits: nothing wrapped into a heading row.
    EXPECT_EQ(f.row_text(8, 3, 12), "CAPTAIN ZORB");
    EXPECT_EQ(f.row_text(22, 3, 6), "GENOLA");
}

// Page 1 tells which board games have the mouse and the menu, and announces
// page 2 only in its first form where a second page follows: the last form
// ends the run.
TEST(Pages, PageOneAnnouncesANextPageOnlyWhenOneFollows) {
    const std::string next = "  On the next page:";
    for (auto [program, pages] : {std::pair{Program::Talven, 2}, std::pair{Program::Summet, 1},
                                  std::pair{Program::Pelton, 1}, std::pair{Program::Zorb, 2}}) {
        ConsoleFixture f(program);
        ASSERT_EQ(profile().pages.count, pages);
        // One space is enough for both calls: form 0 uses it up at its pause, and form 1 does not
        // pause.
        f.type(" ");
        advert_page_1(0);
        // Comparing the match with pages > 1 checks both directions: the line must be there with
        // two pages and must be missing with one.
        EXPECT_EQ(f.row_text(22, 1, int(next.size())) == next, pages > 1) << int(program);
        EXPECT_NE(f.row_text(21, 1, 80).find("all but SUMMET"), std::string::npos);
        advert_page_1(1);
        EXPECT_EQ(f.row_text(22, 1, 80), std::string(80, ' ')) << int(program);
    }
}

TEST(OrderForm, TypewriterAndItsTwoWaysOut) {
    ConsoleFixture f(Program::Talven);
    // The X is rubbed out by the backspace and replaced by y. The exclamation mark ends the form
    // with 1 and is not echoed, so row 11 reads "y" and a blank; ESC ends it with 0.
    f.type("Jo\rX\by!");
    EXPECT_EQ(order_form(), 1);
    EXPECT_EQ(f.row_text(10, 1, 3), "Jo ");
    EXPECT_EQ(f.row_text(11, 1, 2), "y ");
    EXPECT_EQ(f.machine.video.text_colour(0, 9), 0x0E);
    f.type("abc\x1b");
    EXPECT_EQ(order_form(), 0);
    EXPECT_EQ(f.row_text(10, 1, 4), "abc ");
}

TEST(OrderForm, TypingAreaFromRowTenLeavesTheFormWhole) {
    ConsoleFixture f(Program::Talven);
    // ESC as the first key leaves the form on screen with nothing typed, which gives a clean copy
    // to compare with later.
    f.type("\x1b");
    ASSERT_EQ(order_form(), 0);
    std::vector<std::string> form;
    for (int row = 1; row <= 25; ++row) form.push_back(f.row_text(row));
    const std::string blank(80, ' ');
    EXPECT_NE(form[0], blank);
    EXPECT_NE(form[8], blank);  // the line above the typing
    for (int row = 10; row <= 25; ++row) EXPECT_EQ(form[size_t(row - 1)], blank) << "row " << row;

    // Sixteen lines typed to column 79, the most before the screen scrolls.
    std::string typed;
    // Returns go between the lines and not after the last, since one more on row 25 would scroll
    // the form. Stopping at column 79 also avoids the wrap after column 80. Row 10 holds a's and
    // row 25 holds p's.
    for (int line = 0; line < 16; ++line) {
        if (line) typed += '\r';
        typed += std::string(79, char('a' + line));
    }
    f.type(typed + "\x1b");
    ASSERT_EQ(order_form(), 0);
    for (int row = 1; row <= 9; ++row) EXPECT_EQ(f.row_text(row), form[size_t(row - 1)]) << "row " << row;
    for (int row = 10; row <= 25; ++row)
        EXPECT_EQ(f.row_text(row, 1, 79), std::string(79, char('a' + row - 10))) << "row " << row;
}

TEST(Notice, NamesTheProgramAndWaitsForSpaceWithoutAPrompt) {
    ConsoleFixture f(Program::Pelton);
    f.type(" ");
    notice_and_adapter(0);
    EXPECT_EQ(f.row_text(4, 3, 6), "PELTON");
    // PELTON clears the screen with the default attribute.
    EXPECT_EQ(f.machine.video.text_colour(0, 3), 0x07);
    EXPECT_EQ(f.machine.video.text_colour(0, 24), 0x0F);
    EXPECT_EQ(f.row_text(25, 21, 22), "Hit SPACE to Continue.");
}

TEST(Help, PagesInGraphicsWithTheSummaryLast) {
    ConsoleFixture f(Program::Talven);
    display.adapter = ADAPTER_EGA;
    // The counters are static so that lambdas without captures can reach them; they are then reset
    // because statics outlive a run of the test repeated in the same process.
    static int ring_draws, reloads;
    ring_draws = reloads = 0;
    HelpDecoration decoration;
    decoration.draw_border_ring = [] { ++ring_draws; };
    decoration.reload_board_bitmaps = [] { ++reloads; };
    const char* pages[] = {"Rules one", "Rules two", "F1 - help"};
    std::vector<std::string> seen;
    f.host.on_pump = [&] {
        if (f.row_text(22, 26, 3) == "Hit" && !f.machine.key_waiting()) {
            // Row 3 is recorded once per prompt. On the last page it holds the centred summary
            // heading, whose first 29 columns end at "C O".
            seen.push_back(f.row_text(3, 1, 29));
            f.machine.push_key(' ', 0x39);
        }
    };
    help_pages(pages, 3, decoration);
    EXPECT_EQ(seen, (std::vector<std::string>{"Rules one                    ", "Rules two                    ",
                                              "                    +     C O"}));
    EXPECT_EQ(f.machine.video.mode(), 0x10);
    EXPECT_EQ(f.row_text(3, 21, 41), "+     C O M M A N D   S U M M A R Y     +");
    EXPECT_EQ(f.machine.video.text_colour(20, 2), 15);
    EXPECT_EQ(f.row_text(5, 1, 9), "F1 - help");
    EXPECT_EQ(f.machine.video.text_colour(0, 4), 10);
    // Three pages give three border rings, but the board bitmaps are reloaded once for the whole
    // call.
    EXPECT_EQ(ring_draws, 3);
    EXPECT_EQ(reloads, 1);
}

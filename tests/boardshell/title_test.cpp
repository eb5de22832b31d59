/*
 * Runs the title screen, its random border, the help pages and the hint prompts on an emulated
 * machine, and compares what they leave on the screen with the loaded bitmaps. Input and
 * observations are queued as steps before the blocking call under test; the host's pump then runs
 * them in order while that call waits. Readings taken inside a step show the screen as it was
 * during the wait, and checks after the call show what was restored. The border tests also replay
 * the random generator from the same seed, so both the images and the number of draws are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ball_shape.h"
#include "shell_fixture.h"
#include "vocab/keys.h"
#include "vocab/random.h"

using namespace boardshell;
using console::Program;

namespace {

// Records the title hooks.
struct TitleGame : FakeGame {
    int texts = 0, options = 0;
    std::vector<int> keys;
    bool restart_on_r = true;
    void title_text(Shell&) override { ++texts; }
    void options_line(Shell&) override { ++options; }
    // Returning true makes run_title_screen start again and print its texts once more; false lets
    // it go on waiting. SPACE is handled by the screen itself and does not arrive here.
    bool title_key(Shell&, int key) override {
        keys.push_back(key);
        return restart_on_r && key == 'r';
    }
};

// Starts in the state of a title screen, with an 8 by 8 board and the small bitmaps loaded. The
// base class has already set up the shell with its own FakeGame, so the hooks are pointed at the
// recording TitleGame before anything is loaded. Tests that need the large squares call
// load_board_bitmaps themselves.
struct Title : ShellFixture {
    TitleGame title;
    explicit Title(Program p, int adapter = console::ADAPTER_EGA) : ShellFixture(p, adapter) {
        shell.hooks = &title;
        set_board_size(shell, 8, 8);
        load_title_bitmaps(shell);
    }
    // Which of the first three working bitmaps square (c, r) shows; -1 for none.
    int image_at(int c, int r) const {
        // Sizes and positions come from the set that is loaded now, so the answer is meaningful
        // only while the squares on the screen were drawn from that same set.
        const ScreenPos p = square_position(shell.geometry, c, r);
        const int bytes = shell.pieces.square_bytes, rows = shell.pieces.square_rows;
        const bool planar = console::display.adapter > console::ADAPTER_CGA;
        for (int i = 0; i < 3; ++i) {
            const uint8_t* b = working_bitmap(shell, i);
            bool all = true;
            for (int y = 0; y < rows && all; ++y)
                for (int x = 0; x < bytes * 8 && all; ++x) {
                    int colour = 0;
                    // A bitmap holds whole planes one after another, each with its rows from the
                    // top and the leftmost pixel in the high bit. With 3 bytes and 18 rows a plane
                    // takes 54 bytes; pixel (10, 2) is in byte 2 * 3 + 1 = 7 of each plane,
                    // shifted right by 5. Plane n supplies bit n of the colour.
                    for (int plane = 0; plane < (planar ? 4 : 1); ++plane)
                        colour |= (b[plane * bytes * rows + y * bytes + x / 8] >> (7 - x % 8) & 1) << plane;
                    all = pixel(p.x * 8 + x, p.y + y) == colour;
                }
            if (all) return i;
        }
        return -1;
    }
};

}  // namespace

TEST(TitleBorder, DrawsTheRingInOrderOneNumberASquare) {
    for (Program p : {Program::Talven, Program::Tornix, Program::Summet}) {
        Title f(p);
        console::seed_random(1);
        draw_title_border(f.shell);
        uint32_t state = 1;
        // The expected ring; the corners keep their second draw.
        int expected[TITLE_COLUMNS + 1][TITLE_ROWS + 1] = {};
        // The order of the draws matters, since each one advances the shared state: top and bottom
        // for each column first, then left and right for each row. Swapping any pair would give
        // other images for the same seed.
        for (int c = 1; c <= TITLE_COLUMNS; ++c) {
            expected[c][1] = vocab::next_random(state) % 3;
            expected[c][TITLE_ROWS] = vocab::next_random(state) % 3;
        }
        for (int r = 1; r <= TITLE_ROWS; ++r) {
            expected[1][r] = vocab::next_random(state) % 3;
            expected[TITLE_COLUMNS][r] = vocab::next_random(state) % 3;
        }
        // The images differ from each other, so each square names its draw.
        for (int c = 1; c <= TITLE_COLUMNS; ++c)
            for (int r : {1, TITLE_ROWS}) EXPECT_EQ(f.image_at(c, r), expected[c][r]) << int(p) << " " << c << "," << r;
        for (int r = 2; r < TITLE_ROWS; ++r)
            for (int c : {1, TITLE_COLUMNS})
                EXPECT_EQ(f.image_at(c, r), expected[c][r]) << int(p) << " " << c << "," << r;
        // Equal states prove that the border took exactly as many numbers as the replay, with none
        // drawn besides.
        EXPECT_EQ(console::input.seed, state);
    }
}

TEST(TitleBorder, StepsDrawFourNumbersOrTornixsFive) {
    for (Program p : {Program::Talven, Program::Belmor, Program::Tornix}) {
        Title f(p);
        for (uint32_t seed : {7u, 12345u, 99u, 4u}) {
            console::seed_random(seed);
            title_border_step(f.shell);
            uint32_t s = seed;
            // Both a column and a row are drawn every time, though only one of them is used;
            // leaving one out would shift all the numbers after it. The two initialisers run from
            // left to right, so the column comes first.
            const int c = vocab::next_random(s) % 26 + 1, r = vocab::next_random(s) % 19 + 1;
            if (p == Program::Tornix) {
                // Tornix picks the side before the images and gives the two opposite squares an
                // image each. The other programs draw one image, then the side, and use that image
                // for both squares.
                const bool top = vocab::next_random(s) & 1;
                const int a = vocab::next_random(s) % 3, b = vocab::next_random(s) % 3;
                EXPECT_EQ(top ? f.image_at(c, 1) : f.image_at(1, r), a);
                EXPECT_EQ(top ? f.image_at(c, 19) : f.image_at(26, r), b);
            } else {
                const int image = vocab::next_random(s) % 3;
                const bool top = vocab::next_random(s) & 1;
                EXPECT_EQ(top ? f.image_at(c, 1) : f.image_at(1, r), image);
                EXPECT_EQ(top ? f.image_at(c, 19) : f.image_at(26, r), image);
            }
            EXPECT_EQ(console::input.seed, s) << int(p);
        }
    }
}

TEST(TitleBitmaps, SmallSetsBySize) {
    struct Case {
        Program program;
        int adapter, rows;
    };
    // Squares are 3 bytes, or 24 pixels, wide on each adapter here; only the height changes, from
    // 18 rows on EGA and VGA to 10 on CGA.
    for (Case c : {Case{Program::Talven, console::ADAPTER_EGA, 18}, Case{Program::Quarn, console::ADAPTER_CGA, 10},
                   Case{Program::Tornix, console::ADAPTER_EGA, 18}, Case{Program::Belmor, console::ADAPTER_CGA, 10},
                   Case{Program::Summet, console::ADAPTER_VGA, 18}}) {
        Title f(c.program, c.adapter);
        EXPECT_EQ(f.shell.geometry.square_bytes, 3);
        EXPECT_EQ(f.shell.geometry.square_rows, c.rows);
        EXPECT_GE(f.shell.pieces.count, 3);
        // The three border images differ.
        EXPECT_NE(std::memcmp(working_bitmap(f.shell, 0), working_bitmap(f.shell, 1), f.shell.pieces.bitmap_bytes), 0);
        EXPECT_NE(std::memcmp(working_bitmap(f.shell, 1), working_bitmap(f.shell, 2), f.shell.pieces.bitmap_bytes), 0);
    }
}

TEST(TitleScreen, SpaceLoadsTheBoardBitmaps) {
    Title f(Program::Talven);
    // The "x" goes to title_key, which refuses it, so only the options line is drawn again. The
    // blank then ends the screen and swaps in the board set, whose squares are 7 bytes wide.
    f.keys("x ");
    EXPECT_EQ(run_title_screen(f.shell), vocab::KEY_SPACE);
    EXPECT_EQ(console::display.key, vocab::KEY_SPACE);
    EXPECT_EQ(f.shell.geometry.square_bytes, 7);
    EXPECT_EQ(f.shell.pieces.count, 7);
    EXPECT_EQ(f.title.texts, 1);
    EXPECT_EQ(f.title.options, 2);  // drawn, then again after "x"
    EXPECT_EQ(f.title.keys, (std::vector<int>{'x'}));
}

TEST(TitleScreen, HelpAndOptionKeysStartItAgain) {
    Title f(Program::Tornix);
    // The extended key calls the help hook and "r" is accepted by title_key. Each starts the
    // screen again, so the texts are printed 1 + 2 = 3 times before ESC returns.
    f.extended('D');
    f.keys("r");
    f.key(vocab::KEY_ESC);
    EXPECT_EQ(run_title_screen(f.shell), vocab::KEY_ESC);
    EXPECT_EQ(f.title.helps, 1);
    EXPECT_EQ(f.title.texts, 3);
}

TEST(TitleScreen, CtrlCReturnsOnlyInTheDraughtsGames) {
    Title t(Program::Quarn);
    t.key(3);
    EXPECT_EQ(run_title_screen(t.shell), 3);

    // Here key 3 is passed on to title_key like an ordinary key, and the screen needs the SPACE to
    // end.
    Title r(Program::Tornix);
    r.key(3);
    r.key(vocab::KEY_SPACE);
    EXPECT_EQ(run_title_screen(r.shell), vocab::KEY_SPACE);
    EXPECT_EQ(r.title.keys, (std::vector<int>{3}));
}

TEST(TitleScreen, TheBorderKeepsChangingEveryTwoTicks) {
    Title f(Program::Talven);
    uint32_t before = 0, after = 0;
    f.then([&] { before = console::input.seed; }, 1'500'000);  // after the sweep
    // A clock tick lasts 54925 microseconds, so the two seeds are read twenty ticks apart.
    f.then([&] { after = console::input.seed; }, 20 * 54925);
    f.key(vocab::KEY_SPACE);
    run_title_screen(f.shell);
    // Ten steps of four draws in twenty ticks.
    uint32_t s = before;
    int steps = 0;
    // Walks the generator on from the first seed in groups of four draws until it meets the
    // second. The limit of 20 ends the search if the second is not a whole number of steps away;
    // the comparison below then fails. One step either way is allowed, because the readings need
    // not line up with the border's own timing.
    while (s != after && steps < 20) {
        for (int i = 0; i < 4; ++i) vocab::next_random(s);
        ++steps;
    }
    EXPECT_EQ(s, after);
    EXPECT_GE(steps, 9);
    EXPECT_LE(steps, 11);
}

TEST(HelpPages, SmallBitmapsAndTheRingOnEachPageThenTheBoardSet) {
    Title f(Program::Talven);
    // Starting from the board set makes the later checks meaningful: the pages must switch to the
    // small squares and switch back at the end.
    load_board_bitmaps(f.shell);
    const char* pages[] = {"Rules of the game.\n", "ESC - Abort.\n"};
    std::vector<int> square_bytes, corner_images;
    std::vector<std::string> rows;
    auto note = [&] {
        // Each note is queued before the SPACE that leaves its page. The second one waits until
        // the first SPACE has been read and 50 ms have passed, so it sees the second page.
        f.then(
            [&] {
                square_bytes.push_back(f.shell.pieces.square_bytes);
                corner_images.push_back(f.image_at(1, 1));
                rows.push_back(f.text_at(3, 1, 18));
            },
            50'000);
    };
    note();
    f.key(vocab::KEY_SPACE);
    note();
    f.key(vocab::KEY_SPACE);
    show_help_pages(f.shell, pages, 2);
    EXPECT_EQ(square_bytes, (std::vector<int>{3, 3}));
    EXPECT_EQ(rows[0], "Rules of the game.");
    for (int image : corner_images) EXPECT_NE(image, -1);  // the ring on each page
    EXPECT_EQ(f.shell.pieces.square_bytes, 7);
    EXPECT_EQ(f.shell.pieces.count, 7);
}

TEST(ShowHints, TalvensTwoRowsAndTheBoardAgain) {
    Title f(Program::Talven);
    load_board_bitmaps(f.shell);
    const int16_t squares[] = {11, 23};
    std::string during13, during14;
    int solid = -1;
    f.then(
        [&] {
            during13 = f.text_at(13, console::display.status_column, 10);
            during14 = f.text_at(14, console::display.status_column, 12);
            // With the board's left edge at 8 and its top at 1, two widths of 56 and one height of
            // 41 lead to the third square of the second row. The sample at (140, 62) is 20 pixels
            // inside it, reads 15 during the hint and 0 afterwards.
            solid = f.pixel(8 + 2 * 56 + 20, 1 + 41 + 20);
        },
        50'000);
    f.key(vocab::KEY_SPACE);
    show_hints(f.shell, squares, 2);
    EXPECT_EQ(during13, "Try THESE!");
    EXPECT_EQ(during14, "Hit SPACE...");
    EXPECT_EQ(solid, 15);
    EXPECT_EQ(f.text_at(13, console::display.status_column, 12), std::string(12, ' '));
    EXPECT_EQ(f.pixel(8 + 2 * 56 + 20, 1 + 41 + 20), 0);  // drawn again from the board
}

TEST(ShowHints, TheOneRowFormDoesNothingWithoutSquares) {
    Title f(Program::Tornix);
    load_board_bitmaps(f.shell);
    // No steps are queued yet, so a wait for a key here could end only with the fixture's Timeout
    // exception.
    show_hints(f.shell, nullptr, 0);  // returns at once: no SPACE is waited for
    EXPECT_EQ(f.text_at(5, 60, 10), std::string(10, ' '));
    const int16_t squares[] = {12};
    std::string during;
    f.then([&] { during = f.text_at(5, 60, 21); }, 600'000);
    f.key(vocab::KEY_SPACE);
    show_hints(f.shell, squares, 1);
    EXPECT_EQ(during, "Try THESE! Hit SPACE.");
}

TEST(ShowHintPrompt, OneRowSweepSpaceThenTheRowClearedBeforeTheBoard) {
    // Keeps the prompt row as it is at the moment the board is redrawn, which the final screen
    // could not show. The starting value "none" makes the test fail if the hook is not called at
    // all.
    struct RedrawGame : FakeGame {
        std::string row_at_redraw = "none";
        std::function<std::string()> read_row;
        void redraw_board(Shell& shell) override {
            row_at_redraw = read_row();
            draw_board(shell);
        }
    };
    for (Program p : {Program::Belmor, Program::Tornix}) {
        Title f(p);
        RedrawGame game;
        game.read_row = [&f] { return f.text_at(5, 60, 21); };
        // Replaces the TitleGame set by the fixture, so that the redraw goes through the recording
        // hook.
        f.shell.hooks = &game;
        load_board_bitmaps(f.shell);
        draw_square(f.shell, 2, 3, f.shell.description->pictures.cursor_code);
        std::string during;
        int colour = -1;
        size_t sounds = 0;
        f.then(
            [&] {
                during = f.text_at(5, 60, 21);
                // text_colour takes a zero-based column and then a row, while text_at takes a
                // one-based row and then a column; (59, 4) is the first cell of the text at row 5,
                // column 60.
                colour = f.machine.video.text_colour(59, 4);
                sounds = f.speaker.size();
            },
            600'000);
        f.key(vocab::KEY_SPACE);
        show_hint_prompt(f.shell, 5);
        EXPECT_EQ(during, "Try THESE! Hit SPACE.");
        EXPECT_EQ(colour, 12);
        EXPECT_GT(sounds, 0u);  // the sweep comes before the wait
        EXPECT_EQ(game.row_at_redraw, std::string(21, ' '));
        EXPECT_EQ(f.text_at(5, 60, 21), std::string(21, ' '));
        const ScreenPos pos = square_position(f.shell.geometry, 2, 3);
        EXPECT_NE(f.pixel(pos.x * 8, pos.y), 15);  // the hint square shows the board again
    }
}

TEST(TextHelpPages, EachPageInItsColourWithTheRingThenTheBoardSet) {
    struct Case {
        Program program;
        int adapter, count, colour;
        bool ring;
    };
    const char* pages[] = {"Rules of the game.\n", "ESC - Abort.\n"};
    const char* shown[] = {"Rules of the game.", "ESC - Abort.      "};
    for (Case c : {Case{Program::Belmor, console::ADAPTER_EGA, 1, 10, true},
                   Case{Program::Tornix, console::ADAPTER_VGA, 2, 14, true},
                   Case{Program::Tornix, console::ADAPTER_TEXT, 2, 14, false}}) {
        Title f(c.program, c.adapter);
        load_board_bitmaps(f.shell);
        // The width is noted before the pages replace the set, and must be the same again once
        // they have returned.
        const int board_bytes = f.shell.pieces.square_bytes;
        std::vector<std::string> rows, prompts;
        std::vector<int> colours, corners;
        for (int i = 0; i < c.count; ++i) {
            // The long delay lets the page, its ring and the prompt be finished before they are
            // read; the SPACE behind it then moves on to the next page.
            f.then(
                [&] {
                    rows.push_back(f.text_at(3, 1, 18));
                    prompts.push_back(f.text_at(22, 6, 42));
                    colours.push_back(f.machine.video.text_colour(0, 2));
                    corners.push_back(f.image_at(1, 1));
                },
                1'500'000);
            f.key(vocab::KEY_SPACE);
        }
        show_text_help_pages(f.shell, pages, c.count, c.colour);
        // Stops here if a reading is missing, since the loop below indexes all the lists by page.
        ASSERT_EQ(int(rows.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            // The second text is padded to 18 characters, so this also proves that the longer line
            // of the first page has been cleared.
            EXPECT_EQ(rows[size_t(i)], shown[i]) << i;
            EXPECT_EQ(prompts[size_t(i)], "                    Hit SPACE to Continue.");
            if (c.adapter != console::ADAPTER_TEXT) {
                EXPECT_EQ(colours[size_t(i)], c.colour);  // the teletype keeps the cell's attribute
            }
            EXPECT_EQ(corners[size_t(i)] != -1, c.ring) << int(c.program) << " page " << i;
        }
        EXPECT_EQ(f.shell.pieces.square_bytes, board_bytes);
    }
}

TEST(TitleTexts, EachInItsColourFromTheCursorOn) {
    Title f(Program::Belmor);
    console::set_cursor(28, 3);
    // The first text starts at the cursor, but a newline returns to column 1. Two newlines after
    // row 3 put the credit on row 5, two more put the intro on row 7, and its two lines bring the
    // prompt to row 9.
    put_title_texts({"+  T I T L E  +\n\n", "  a credit\n\n", "  intro one\n  intro two\n", "  Hit SPACE."});
    struct Case {
        int row, column;
        const char* text;
        int colour;
    };
    for (Case c : {Case{3, 28, "+  T I T L E  +", 15}, Case{5, 1, "  a credit", 14}, Case{7, 1, "  intro one", 10},
                   Case{8, 1, "  intro two", 10}, Case{9, 1, "  Hit SPACE.", 15}}) {
        const int length = int(std::strlen(c.text));
        EXPECT_EQ(f.text_at(c.row, c.column, length), c.text);
        // Zero-based column + 1 is the third character of the text, which is the first letter in
        // the lines indented by two blanks.
        EXPECT_EQ(f.machine.video.text_colour(c.column + 1, c.row - 1), c.colour) << c.text;
    }
}

TEST(TitleBitmaps, BallsAreRoundOnTheScreen) {
    // The ball is what differs from the reference image (black for the
    // draughts set, the empty point for the reversi set); it must be about
    // as wide as high on the screen and fill the ellipse of its box.
    struct Case {
        Program program;
        int adapter;
        double pixel_ratio;
        int reference;  // -1: black
    };
    for (Case c : {Case{Program::Talven, console::ADAPTER_EGA, ball_shape::RATIO_350, -1},
                   Case{Program::Talven, console::ADAPTER_CGA, ball_shape::RATIO_200, -1},
                   Case{Program::Tornix, console::ADAPTER_EGA, ball_shape::RATIO_350, 0},
                   Case{Program::Tornix, console::ADAPTER_CGA, ball_shape::RATIO_200, 0}}) {
        Title f(c.program, c.adapter);
        const int bytes = f.shell.pieces.square_bytes, rows = f.shell.pieces.square_rows, width = bytes * 8;
        const bool planar = c.adapter != console::ADAPTER_CGA;
        // A negative index stands for a plain black image, so both kinds of reference can go
        // through the same comparison.
        auto colour = [&](int i, int x, int y) {
            return i < 0 ? 0 : ball_shape::pixel_of(working_bitmap(f.shell, i), bytes, rows, planar, x, y);
        };
        for (int i : {1, 2}) {
            // A pixel belongs to the ball where image and reference differ. The pixel ratio lets
            // the aspect be judged as seen on the screen, where pixels are not square.
            const auto shape = ball_shape::measure(
                width, rows, c.pixel_ratio, [&](int x, int y) { return colour(i, x, y) != colour(c.reference, x, y); });
            const std::string what = std::to_string(int(c.program)) + " adapter " + std::to_string(c.adapter) +
                                     " image " + std::to_string(i);
            ASSERT_TRUE(shape.found) << what;
            EXPECT_GT(shape.aspect, 0.93) << what;
            EXPECT_LT(shape.aspect, 1.07) << what;
            // At most a twentieth of the area may disagree with the ellipse, which leaves room for
            // the coarse edges of such small squares.
            EXPECT_LE(shape.wrong, shape.area / 20) << what;
        }
    }
}

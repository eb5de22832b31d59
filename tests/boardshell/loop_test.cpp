/*
 * Runs the shell's command loop on scripted keys, mouse states and callbacks, and checks what it
 * did with them. A test queues its events first; nothing happens until run_loop, which plays them
 * in order and returns when a key or menu item leaves the game. State that changes on the way is
 * caught by callbacks queued between the events, and the rest is read after the loop. The FakeGame
 * behind the shell records the moves and computer turns it is asked for, and its think_us and
 * move_result shape the timing and the outcome. Delays are in microseconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "shell_fixture.h"
#include "vocab/keys.h"

using namespace boardshell;
using console::Program;

namespace {

constexpr int CTRL_C = 3;
// One tick of the PC's timer, which runs at about 18.2 a second.
constexpr uint64_t TICK_US = 54925;

// A fixture in graphics mode with its bitmaps loaded, plus short forms for the events the tests
// queue. The constructor sets the size before it loads, because the bitmaps are made to fit the
// square.
struct Loop : ShellFixture {
    std::vector<Cursor> seen;

    explicit Loop(Program p = Program::Talven, int w = 8, int h = 8) : ShellFixture(p) {
        set_board_size(shell, w, h);
        console::init_graphics();
        load_board_bitmaps(shell);
    }
    // Queues a look at the cursor, so the entry in seen shows it after the events queued before
    // and ahead of those queued later.
    void note_cursor() {
        then([this] { seen.push_back(shell.cursor); });
    }
    // The pixel at the middle of square (c, r) as shown.
    int square_pixel(int c, int r) const {
        // square_position works on screen squares, so the flip has to be applied first.
        const Cursor at = shown_square(shell.geometry, c, r);
        const ScreenPos p = square_position(shell.geometry, at.column, at.row);
        return pixel(p.x * 8 + shell.geometry.square_bytes * 4, p.y + shell.geometry.square_rows / 2);
    }
    bool nothing_played() const { return game.moves_at.empty() && game.computer_sides.empty(); }
    // Items count from 0 at the top text line; 3 pixels down lands inside the line instead of on
    // its edge.
    int menu_y(int item) const { return item * console::display.char_height + 3; }
    void choose_menu_item(int item) {
        // Button value 2 holds the menu open, and the item under the pointer is chosen at the
        // release, 200 ms later. Clicks on the board use value 1.
        mouse(40, menu_y(item), 2);
        mouse(40, menu_y(item), 0, 200'000);
    }
    // A click: pressed, then released while the move is made.
    void click(int x, int y) {
        // A move takes 50 ms and the release comes 10 ms after the press, so the button is up
        // again before the loop looks next and the click counts once.
        game.think_us = 50'000;
        mouse(x, y, 1);
        mouse(x, y, 0, 10'000);
    }
};

bool same(const Cursor& a, int c, int r) { return a.column == c && a.row == r; }

}  // namespace

TEST(CommandLoop, CursorKeysMoveAndStopAtTheEdge) {
    Loop f;
    // The cursor starts on (4, 4). H takes it up to (4, 3), the two forms of P down to (4, 5), and
    // 9 up and right to (5, 4).
    f.keys("H");
    f.note_cursor();
    f.extended('P');  // cursor down as its scan code
    f.note_cursor();
    f.keys("P");
    f.note_cursor();
    f.keys("9");
    f.note_cursor();
    // Three steps lead over (4, 3) and (3, 2) to (2, 1). The fourth is refused as a whole: the
    // column stays at 2 although it had room to move.
    f.keys("7777");
    f.note_cursor();
    f.keys("1");
    f.note_cursor();
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    ASSERT_EQ(f.seen.size(), 6u);
    EXPECT_TRUE(same(f.seen[0], 4, 3));
    EXPECT_TRUE(same(f.seen[1], 4, 4));
    EXPECT_TRUE(same(f.seen[2], 4, 5));
    EXPECT_TRUE(same(f.seen[3], 5, 4));
    EXPECT_TRUE(same(f.seen[4], 2, 1));  // stopped by the top edge after three steps
    EXPECT_TRUE(same(f.seen[5], 1, 2));
    EXPECT_EQ(console::display.key, CTRL_C);
    EXPECT_TRUE(f.game.moves_at.empty());
}

TEST(CommandLoop, FlippedCursorMovesTheWayTheKeyPointsOnScreen) {
    Loop f;
    f.shell.geometry.board_flipped = 1;
    // Rows grow upwards on the flipped screen, so up means row 4 to 5, and left means column 4 to
    // 5.
    f.keys("H");
    f.note_cursor();
    f.keys("4");
    f.note_cursor();
    // The cursor (5, 5) blinks where the flip shows it, (4, 4) on screen.
    int solid_shown = 0, solid_unflipped = 0;
    // Twelve looks one tick apart span more than a whole blink of eight ticks, so at least one
    // full solid phase is seen.
    for (int i = 0; i < 12; ++i)
        f.then(
            [&] {
                // square_pixel applies the flip, while the position below leaves it out and must
                // never turn solid.
                solid_shown += f.square_pixel(5, 5) == 15;
                const ScreenPos p = square_position(f.shell.geometry, 5, 5);
                solid_unflipped += f.pixel(p.x * 8 + 20, p.y + 20) == 15;
            },
            TICK_US);
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_TRUE(same(f.seen[0], 4, 5));  // one row up on the screen
    EXPECT_TRUE(same(f.seen[1], 5, 5));  // one column left on the screen
    EXPECT_GE(solid_shown, 3);
    EXPECT_EQ(solid_unflipped, 0);
}

TEST(CommandLoop, CursorBlinksEveryFourTicks) {
    Loop f;
    int solid = 0, contents = 0, wrong = 0;
    for (int i = 0; i < 24; ++i)
        f.then(
            [&] {
                const uint32_t t = console::read_ticks();
                // Only the middle of each four-tick phase is judged, as near a change the screen
                // may not have caught up with the clock.
                if (t % 4 != 2) return;
                const int p = f.square_pixel(4, 4);
                // Bit 2 of the tick count picks the phase: ticks 0 to 3 show the solid cursor and
                // 4 to 7 the contents, black on this empty square. Tick 2 is thus solid and tick 6
                // is not.
                if ((t >> 2 & 1) == 0) p == 15 ? ++solid : ++wrong;
                else p == 0 ? ++contents : ++wrong;
            },
            TICK_US);
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    // 24 ticks hold three blinks; asking for two of each phase leaves room for where the count
    // starts.
    EXPECT_GE(solid, 2);
    EXPECT_GE(contents, 2);
    EXPECT_EQ(wrong, 0);
}

TEST(CommandLoop, KeysOutsideTheStringAreIgnored) {
    Loop f;
    // The 5 sits among the direction digits but is no step, so the cursor must stay on (4, 4).
    f.keys("zZ5");
    f.note_cursor();
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    EXPECT_TRUE(same(f.seen[0], 4, 4));
    EXPECT_TRUE(f.nothing_played());
}

TEST(Mouse, MenuReleaseOverQuitLeavesTheGame) {
    Loop f;
    // Item 7 is the last of the menu, and choosing it leaves with the key q, as if it had been
    // typed.
    f.choose_menu_item(7);
    ASSERT_TRUE(f.run_loop());
    EXPECT_EQ(console::display.key, 'q');
    EXPECT_TRUE(f.nothing_played());
}

TEST(Mouse, MenuReleaseOverAboutShowsThePagesThenTheBoard) {
    Loop f;
    // A piece on the board shows whether the squares are drawn again; a mere return to the
    // graphics mode would leave them blank.
    f.game.board[square_index(f.shell.geometry, 1, 1)] = 4;
    int mode_after = -1, piece_after = -1, mode_during = -1;
    f.choose_menu_item(6);
    f.then([&] { mode_during = f.machine.video.mode(); });
    // These keys turn the pages, and ESC ends them without bringing up the loop's own question.
    f.keys("    ");
    f.key(vocab::KEY_ESC);
    f.then([&] {
        mode_after = f.machine.video.mode();
        piece_after = f.square_pixel(1, 1);
    });
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    // Mode 3 is the 80-column colour text screen, and 0x10 is the EGA's 640 x 350 graphics.
    EXPECT_EQ(mode_during, 3);
    EXPECT_EQ(mode_after, 0x10);
    const PieceBuffer& b = f.shell.pieces;
    // The middle pixel of white man (bitmap 3) as drawn.
    const uint8_t* man = working_bitmap(f.shell, 3);
    // With 7 x 41 squares the middle is x 28, y 20, so byte 20 * 7 + 3 = 143 of each plane and bit
    // 3 in it.
    const int x = b.square_bytes * 4, y = b.square_rows / 2, offset = y * b.square_bytes + x / 8;
    int colour = 0;
    for (int plane = 0; plane < 4; ++plane)
        colour |= (man[plane * b.square_bytes * b.square_rows + offset] >> (7 - x % 8) & 1) << plane;
    EXPECT_EQ(piece_after, colour);
}

TEST(Mouse, MenuReleasedOutsideChoosesNothing) {
    Loop f;
    // The menu is opened over item 3, then the pointer is dragged off it with the button still
    // down, so the release finds no item.
    f.mouse(40, f.menu_y(3), 2);
    f.mouse(400, 300, 2, 100'000);
    f.mouse(400, 300, 0, 100'000);
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    EXPECT_TRUE(f.nothing_played());
    // A chosen item would have left its own key here, or played something.
    EXPECT_EQ(console::display.key, CTRL_C);
}

TEST(Mouse, ClickOutsideTheBoardIsIgnoredAndOnASquareActsAsEnter) {
    Loop f;
    f.shell.play.side = 4;
    // The board ends at x 456, so 600 is well to the right of it and the cursor must not move.
    f.click(600, 300);
    f.note_cursor();
    // x 74 is in column 2, which begins at 64, and y 88 in row 3, which begins at 83. The game
    // therefore gets index 3 * 10 + 2 = 32.
    f.click(8 + 56 + 10, 1 + 82 + 5);
    f.note_cursor();
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    ASSERT_EQ(f.seen.size(), 2u);
    EXPECT_TRUE(same(f.seen[0], 4, 4));
    EXPECT_TRUE(same(f.seen[1], 2, 3));
    ASSERT_EQ(f.game.moves_at.size(), 1u);
    EXPECT_EQ(f.game.moves_at[0], 3 * 10 + 2);
    // The computer answered for the other side; the turn came back.
    ASSERT_EQ(f.game.computer_sides.size(), 1u);
    // The two sides here are 2 and 4, so after a move by 4 the computer plays 2.
    EXPECT_EQ(f.game.computer_sides[0], 2);
    EXPECT_EQ(f.shell.play.side, 4);
}

// A button held on a square is an ENTER every pass; the repeats come once a
// tick (a pass of the PC's loop took its time), a new press acts at once.
TEST(Mouse, AHeldButtonRepeatsItsEnterOnceATick) {
    for (Program p : {Program::Talven, Program::Quarn, Program::Belmor}) {
        Loop f(p);
        // With no move completed there is no computer reply and no change of turn, so each entry
        // in moves_us stands for one ENTER.
        f.game.move_result = false;
        const int x = 8 + 56 + 10, y = 1 + 82 + 5;
        std::vector<uint64_t> pressed;
        auto press = [&](uint64_t after_us) {
            // The time is noted in the same callback that sets the button, so it is the very
            // moment of the press.
            f.then([&] { pressed.push_back(f.host.now), f.machine.set_mouse(x, y, 1); }, after_us);
        };
        press(100'000);
        f.mouse(x, y, 0, 1'000'000);
        press(300'000);
        f.mouse(x, y, 0, 20'000);
        // ESC would only bring up a question in Talven, while Quarn ignores CTRL-C.
        f.key(p == Program::Talven ? CTRL_C : vocab::KEY_ESC, 300'000);
        ASSERT_TRUE(f.run_loop()) << int(p);
        ASSERT_EQ(pressed.size(), 2u);
        const std::vector<uint64_t>& at = f.game.moves_us;
        // The times are recorded as the moves are made and so are in ascending order, which
        // lower_bound needs.
        const auto first_after = [&](uint64_t t) { return *std::lower_bound(at.begin(), at.end(), t); };
        const auto held = std::count_if(at.begin(), at.end(), [&](uint64_t t) { return t < pressed[1]; });
        EXPECT_GE(held, 18) << int(p);  // one second: the press and a repeat a tick
        // The button is down for 1,000,000 us, or 18.2 ticks, which makes about 18 repeats and the
        // press itself. One more or less is allowed for where the ticks fall.
        EXPECT_LE(held, 20) << int(p);
        for (uint64_t t : pressed) EXPECT_LT(first_after(t) - t, 2'000u) << int(p);
        // The gap between the press and the first repeat is left out, because a press can come
        // just before a tick. The later repeats must be at least half a tick apart.
        for (size_t i = 2; i < size_t(held); ++i) EXPECT_GE(at[i] - at[i - 1], TICK_US / 2) << int(p);
    }
}

TEST(Mouse, SummetHasNoMouse) {
    Loop f(Program::Summet);
    f.click(8 + 56 + 10, 50);
    f.then([&] { f.seen.push_back(f.shell.cursor); });
    f.key(vocab::KEY_ESC);
    ASSERT_TRUE(f.run_loop());
    // Summet's cursor starts on (1, 1), not on (4, 4), and the click on another square leaves it
    // there.
    EXPECT_TRUE(same(f.seen[0], 1, 1));
    EXPECT_TRUE(f.nothing_played());
    EXPECT_FALSE(f.machine.mouse.visible());
}

TEST(Turns, TwoPlayerAlternatesAndF2StillMovesOnce) {
    Loop f;
    f.shell.play.side = 4;
    std::vector<int> sides;
    auto note_side = [&] { f.then([&] { sides.push_back(f.shell.play.side); }); };
    // The ? turns on the two-player game, so the ENTER plays for 4 and passes the turn to 2 with
    // no computer reply. The next ENTER hands it back, and F2, typed as <, lets the computer play
    // once for 4.
    f.keys("?\r");
    note_side();
    f.keys("\r");
    note_side();
    f.keys("<");
    note_side();
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    EXPECT_EQ(sides, (std::vector<int>{2, 4, 2}));
    EXPECT_EQ(f.game.moves_at.size(), 2u);
    EXPECT_EQ(f.game.computer_sides, (std::vector<int>{4}));
}

TEST(Turns, NoReplyWhenTheMoveWasNotCompleted) {
    Loop f;
    // The game still gets the ENTER, but says that the move was not finished, so the turn must not
    // pass to the computer.
    f.game.move_result = false;
    f.keys("\r");
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    EXPECT_EQ(f.game.moves_at.size(), 1u);
    EXPECT_TRUE(f.game.computer_sides.empty());
}

TEST(Turns, AutoPlayRunsUntilAKeyIsPressed) {
    Loop f;
    FakeGame& slow = f.game;
    slow.think_us = 40'000;
    f.shell.play.side = 4;
    size_t at_key = 0;
    f.keys("=");
    // z is no command, yet any key press must stop the play. At 40 ms a move, 400 ms give time for
    // about ten moves.
    f.key('z', 400'000);
    f.then([&] { at_key = slow.computer_sides.size(); }, 0);
    f.key(CTRL_C, 400'000);
    ASSERT_TRUE(f.run_loop());
    ASSERT_GE(at_key, 4u);
    // A move already under way when the key comes may still finish. The further 400 ms before
    // CTRL-C would show it if the play went on.
    EXPECT_LE(slow.computer_sides.size(), at_key + 1);
    for (size_t i = 0; i < slow.computer_sides.size(); ++i) EXPECT_EQ(slow.computer_sides[i], i % 2 ? 2 : 4);
    EXPECT_EQ(f.shell.play.auto_play, 0);
}

TEST(Escape, TalvenPromptBlinksUntilYesOrNo) {
    Loop f;
    int shown = 0, blank = 0;
    f.key(vocab::KEY_ESC);
    // Twelve looks 37 ms apart cover about eight ticks, long enough to find the question both
    // shown and blanked.
    for (int i = 0; i < 12; ++i)
        f.then(
            [&] {
                const std::string row = f.text_at(20, console::display.status_column, 14);
                shown += row == "ABORT  (y,n) ?";
                blank += row == std::string(14, ' ');
            },
            37'000);
    // x is no answer and the question stays; n returns to the loop, so the note after it is taken
    // there. The second question is answered with a capital Y, which counts as well.
    f.keys("xn");
    f.note_cursor();
    f.key(vocab::KEY_ESC);
    f.key('Y');
    ASSERT_TRUE(f.run_loop());
    EXPECT_GE(shown, 2);
    EXPECT_GE(blank, 2);
    EXPECT_EQ(f.seen.size(), 1u);
    EXPECT_EQ(console::display.key, 'Y');
}

TEST(Escape, TornixPromptBlinksTheQuestionMark) {
    Loop f(Program::Tornix);
    std::string prompt;
    f.key(vocab::KEY_ESC);
    f.then([&] { prompt = f.text_at(20, 60, 14); }, 20'000);
    f.keys("x");
    f.key('y');
    ASSERT_TRUE(f.run_loop());
    // Only the question mark blinks here, so a single look may find either text, and the words
    // before it must be there in both.
    EXPECT_TRUE(prompt == "ABORT  (y,n) ?" || prompt == "ABORT  (y,n)  ") << prompt;
}

TEST(Escape, QuarnAndBelmorLeaveAtOnceButQuarnFirstEndsAutoPlay) {
    {
        Loop f(Program::Belmor);
        f.key(vocab::KEY_ESC);
        ASSERT_TRUE(f.run_loop());
        EXPECT_EQ(console::display.key, vocab::KEY_ESC);
    }
    {
        Loop f(Program::Quarn);
        FakeGame& slow = f.game;
        slow.think_us = 40'000;
        int auto_after = -1;
        f.keys("=");
        // Five moves of 40 ms fit in before this ESC, which only stops the play. Were it to leave
        // the game, the look 100 ms later would not be reached.
        f.key(vocab::KEY_ESC, 200'000);
        f.then([&] { auto_after = f.shell.play.auto_play; }, 100'000);
        f.key(vocab::KEY_ESC);
        ASSERT_TRUE(f.run_loop());
        EXPECT_EQ(auto_after, 0);
        EXPECT_FALSE(slow.computer_sides.empty());
    }
}

TEST(CtrlC, LeavesTalvenButNotQuarn) {
    Loop q(Program::Quarn);
    q.key(CTRL_C);
    // This step is made only if the loop is still running after CTRL-C.
    q.keys("H");
    q.note_cursor();
    q.key(vocab::KEY_ESC);
    ASSERT_TRUE(q.run_loop());
    ASSERT_EQ(q.seen.size(), 1u);
    EXPECT_TRUE(same(q.seen[0], 4, 3));
}

TEST(SharedCommands, FlipHelpSoundMousePaletteAndBestLine) {
    Loop f;
    int flipped = -1, sound = -1, mouse = -1, palette = -1;
    std::string best;
    f.keys("@");
    f.then([&] { flipped = f.shell.geometry.board_flipped; });
    // D, the scan code of F10, and h both ask for help, hence the count of two below. A, which is
    // F7, turns the sound off.
    f.keys("DhA");
    f.then([&] { sound = console::input.sound_on; });
    f.keys("C");
    f.then([&] { mouse = console::input.use_mouse; });
    f.keys("m");
    f.then([&] { palette = console::display.palette_set; });
    // CTRL-B switches the best line off here and reports it on the bottom text row.
    f.key(vocab::key_ctrl('B'));
    f.then([&] { best = f.text_at(25, 1, 31); });
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    EXPECT_EQ(flipped, 1);
    EXPECT_EQ(f.game.helps, 2);
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(mouse, 0);
    EXPECT_EQ(palette, 16);
    EXPECT_EQ(best, "Best-line OFF. (CTRL-B enables)");
    EXPECT_EQ(f.shell.play.best_line, 0);
}

TEST(SharedCommands, QuarnF6TogglesThePaletteAndTornixHasNoFlip) {
    Loop q(Program::Quarn);
    // The key that flips the board in Talven switches the palette here, so the flip must stay 0.
    q.keys("@");
    q.key(vocab::KEY_ESC);
    ASSERT_TRUE(q.run_loop());
    EXPECT_EQ(console::display.palette_set, 16);
    EXPECT_EQ(q.shell.geometry.board_flipped, 0);

    Loop t(Program::Tornix);
    // In Tornix neither key is a shared command, so there is no flip and no help.
    t.keys("@h");
    t.key(CTRL_C);
    ASSERT_TRUE(t.run_loop());
    EXPECT_EQ(t.shell.geometry.board_flipped, 0);
    EXPECT_EQ(t.game.helps, 0);
}

namespace {

// A game with commands of its own. It notes each key offered to it and its position, and its true
// result keeps the shell from acting on the key; here that is F1, or every offered key with
// take_all. Of the steps, it allows only straight up and down.
struct OwnCommands : FakeGame {
    std::vector<int> keys, indices;
    bool take_all = false;
    bool game_command(Shell&, int key, int index) override {
        keys.push_back(key);
        indices.push_back(index);
        return take_all || key == vocab::KEY_F1;
    }
    bool accept_step(Shell&, int dx, int) override { return dx == 0; }
};

}  // namespace

TEST(GameHooks, OwnCommandsComeFirstWithTheirPositionsAndStepsCanBeRefused) {
    Loop f(Program::Tornix);
    OwnCommands own;
    f.shell.hooks = &own;
    // The game takes F1, typed as a semicolon, but declines v and ESC. The shell therefore goes on
    // to its own question for ESC, which the n answers.
    f.keys(";v");
    f.key(vocab::KEY_ESC);
    f.key('n');
    // A step to the right has dx 1 and is refused, so the cursor stays; the 2 below goes straight
    // down and is allowed.
    f.keys("6");
    f.note_cursor();
    f.keys("2");
    f.note_cursor();
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    // The answer n, the cursor keys and CTRL-C are missing from the list, since the shell deals
    // with them without asking the game.
    EXPECT_EQ(own.keys, (std::vector<int>{';', 'v', vocab::KEY_ESC}));
    // ESC follows the string's carriage return.
    EXPECT_EQ(own.indices, (std::vector<int>{35, 33, 44}));
    EXPECT_EQ(own.shows, 0);
    EXPECT_TRUE(same(f.seen[0], 4, 4));
    EXPECT_TRUE(same(f.seen[1], 4, 5));
}

TEST(ResponseTime, ChangeLevelShowsTheLevelAndEasyMode) {
    struct Case {
        Program program;
        int32_t from;
        int key;
        int32_t to;
        int iq;
    };
    // Steps are 1 up to 20 and grow after it: 20 to 22, 30 to 35, 40 to 45. Going down from 35
    // gives 25, and from 20 gives 19. Going up from Talven's 999900 wraps to 0. Level 0 is the
    // easy mode, which sets an iq by the game: 15 for Talven, 0 for Quarn and 10 for Tornix.
    for (Case c : {Case{Program::Talven, 10, '+', 11, 7}, Case{Program::Talven, 19, '+', 20, 7},
                   Case{Program::Talven, 20, '+', 22, 7}, Case{Program::Talven, 40, '+', 45, 7},
                   Case{Program::Talven, 35, '-', 25, 7}, Case{Program::Talven, 1, '-', 0, 15},
                   Case{Program::Talven, 0, '+', 1, 7}, Case{Program::Talven, 999900, '+', 0, 15},
                   Case{Program::Quarn, 1, '-', 0, 0}, Case{Program::Tornix, 9, '+', 10, 7},
                   Case{Program::Tornix, 20, '+', 22, 7}, Case{Program::Tornix, 30, '+', 35, 7},
                   Case{Program::Tornix, 20, '-', 19, 7}, Case{Program::Tornix, 0, '-', 0, 10}}) {
        Loop f(c.program);
        f.shell.level.level_seconds = c.from;
        // 7 is none of the easy mode's values, so it shows whether iq was left alone. The two
        // counters start off non-zero because a change of level must clear them.
        f.shell.level.iq = 7;
        f.shell.level.time_used = 99;
        f.shell.level.moves_counted = 3;
        change_level(f.shell, c.key);
        EXPECT_EQ(f.shell.level.level_seconds, c.to) << c.from << char(c.key);
        EXPECT_EQ(f.shell.level.iq, c.iq);
        EXPECT_EQ(f.shell.level.time_used, 0);
        EXPECT_EQ(f.shell.level.moves_counted, 0);
        const int row = f.shell.description->panel.level, column = console::display.status_column;
        const std::string shown = "Level:" + std::to_string(c.to) + " (+/-)  ";
        // Tornix writes its level at the fixed column 60, the other two at the display's status
        // column. The trailing blanks belong to the text compared.
        EXPECT_EQ(f.text_at(row, c.program == Program::Tornix ? 60 : column, int(shown.size())), shown);
    }
}

TEST(Panel, FrameRowsAndSharedEntries) {
    Loop f(Program::Belmor, 9, 9);
    f.shell.play.two_player = 1;
    f.shell.play.side = 1;
    f.shell.cursor = {3, 7};
    show_panel_frame(f.shell);
    show_panel_two_player(f.shell);
    // The last argument names the side that the first text belongs to; side 1 is to move, so the
    // first text appears.
    show_panel_side(f.shell, "WHITE move.", "BLACK move.", 1);
    show_panel_cursor(f.shell);
    EXPECT_EQ(f.text_at(1, 60, 18), "+  B E L M O R   +");
    EXPECT_EQ(f.text_at(11, 60, 12), "Two Players!");
    EXPECT_EQ(f.text_at(18, 60, 11), "WHITE move.");
    EXPECT_EQ(f.text_at(10, 60, 10), "Cursor:C7 ");
    EXPECT_EQ(f.text_at(23, 60, 13), "F10 for HELP.");

    // At ten squares wide the panel starts at column 64, so the same rows are read further right
    // than for Belmor.
    Loop t(Program::Talven, 10, 10);
    t.shell.level.iq = 12;
    show_panel_frame(t.shell);
    show_panel_level(t.shell);
    EXPECT_EQ(t.text_at(1, 64, 17), "+  T A L V E N  +");
    EXPECT_EQ(t.text_at(15, 64, 9), "IQ:12    ");
    EXPECT_EQ(t.text_at(16, 64, 16), "Level:10 (+/-)  ");
}

TEST(GameHooks, EscapeAndCtrlBFollowTheStringInTalven) {
    Loop f;
    OwnCommands own;
    // The game now takes ESC and CTRL-B too, so there is no question and no best-line switch, and
    // the loop runs on to CTRL-C, which is not offered to it.
    own.take_all = true;
    f.shell.hooks = &own;
    f.key(vocab::KEY_F1);
    f.key(vocab::KEY_ESC);
    f.key(vocab::key_ctrl('B'));
    f.key(CTRL_C);
    ASSERT_TRUE(f.run_loop());
    const int length = int(std::strlen(f.shell.description->command_keys));
    EXPECT_EQ(own.keys, (std::vector<int>{vocab::KEY_F1, vocab::KEY_ESC, vocab::key_ctrl('B')}));
    // F1 is found by its scan code character in the string. ESC and CTRL-B are not in the string
    // and get the two positions after its end.
    const int f1 = int(std::strchr(f.shell.description->command_keys, ';') - f.shell.description->command_keys);
    EXPECT_EQ(own.indices, (std::vector<int>{f1, length, length + 1}));
}

namespace {

// Notes, for each of its own commands, whether the blink had seen the
// tick count's bit 2 as it is now.
struct BlinkSeen : FakeGame {
    std::vector<bool> current;
    bool game_command(Shell& shell, int, int) override {
        // True means that the blink was brought up to date in the pass that delivered this key; a
        // bit left from an earlier poll differs.
        current.push_back(shell.play.blink_bit == int(console::read_ticks() >> 2 & 1));
        return true;
    }
};

}  // namespace

TEST(CommandLoop, TheDraughtsLoopsBlinkOnAPassWithAKeyToo) {
    // TALVEN and QUARN blink on every poll; TORNIX and BELMOR only while no
    // key is there.
    for (auto [program, key, blinks] :
         {std::tuple{Program::Talven, 'd', true}, std::tuple{Program::Quarn, 'd', true},
          std::tuple{Program::Tornix, 'c', false}, std::tuple{Program::Belmor, 'd', false}}) {
        const int end_key = program == Program::Quarn ? vocab::KEY_ESC : CTRL_C;  // QUARN ignores CTRL-C
        Loop f(program);
        BlinkSeen seen;
        f.shell.hooks = &seen;
        // Four ticks flip bit 2 between the last poll and the key's.
        f.then([&f, key = key] {
            // Clock and key change in one callback, so no poll without a key can come between them
            // and refresh the blink. From tick 1 to tick 5, for example, bit 2 goes from 0 to 1.
            f.host.now += 4 * TICK_US;
            f.machine.push_key(uint8_t(key), 0);
        });
        f.key(end_key);
        ASSERT_TRUE(f.run_loop());
        ASSERT_EQ(seen.current.size(), 1u);
        EXPECT_EQ(seen.current[0], blinks) << int(program);
    }
}

TEST(Mouse, InTheDraughtsLoopsAClickOverridesAKeyOfTheSamePoll) {
    // TALVEN reads the mouse on every poll, so the click's ENTER replaces
    // the "g"; BELMOR reads it only when no command key came, so it plays
    // the "g" and the click, released meanwhile, is lost.
    struct Case {
        Program program;
        int x, y, moves, computer_moves, column, row;
    };
    // Both clicks are aimed at column 2, row 3 of their board, but Belmor's cursor is expected to
    // stay on its starting square (4, 4).
    for (Case c : {Case{Program::Talven, 8 + 56 + 10, 1 + 82 + 5, 1, 1, 2, 3},
                   Case{Program::Belmor, 8 + 48 + 10, 2 + 76 + 5, 0, 1, 4, 4}}) {
        Loop f(c.program);
        // The computer's move lasts 50 ms and the button is released after 10, which is how Belmor
        // comes to miss the click.
        f.game.think_us = 50'000;
        f.then([&f, c] {
            // Button and key are set in one callback, so the same poll finds both.
            f.machine.set_mouse(c.x, c.y, 1);
            f.machine.push_key('g', 0);
        });
        f.mouse(c.x, c.y, 0, 10'000);
        f.note_cursor();
        f.key(CTRL_C);
        ASSERT_TRUE(f.run_loop());
        ASSERT_EQ(int(f.game.moves_at.size()), c.moves) << int(c.program);
        if (c.moves) {
            EXPECT_EQ(f.game.moves_at[0], c.row * 10 + c.column);
        }
        // Both games make one computer move, for different reasons: in Talven it answers the
        // clicked move, in Belmor it is the g command itself.
        EXPECT_EQ(int(f.game.computer_sides.size()), c.computer_moves) << int(c.program);
        EXPECT_TRUE(same(f.seen[0], c.column, c.row)) << int(c.program);
    }
}

// The program's screens on a headless machine: the on-screen replay, the
// load command's failures, passes, level keys, palettes and the text board.
#include "program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "disk.h"
#include "fixture.h"
#include "vocab/keys.h"

namespace {

using tornix::BLACK;
using tornix::WHITE;

// Ten minutes on the simulated clock, in microseconds.
constexpr uint64_t TIME_LIMIT_US = 600'000'000;

// Any text starting with a small p gives a pass: the side alone, with column and row 0.
int word_of(const char* square, int side) {
    if (square[0] == 'p') return 1024 * side;
    return (square[0] - 'A' + 1) + 32 * std::atoi(square + 1) + 1024 * side;
}

// A game file of a standard 8 x 8 start with the given record.
std::vector<uint8_t> game_file(const std::vector<int>& record, int width = 8) {
    std::vector<int> words = {5000 + int(record.size())};
    words.insert(words.end(), record.begin(), record.end());
    // Width, height, shape 0, the standard start flag, first side 2, then four zero words. A width
    // other than 8 changes the height with it.
    for (int w : {width, width, 0, 1, 2, 0, 0, 0, 0}) words.push_back(w);
    std::vector<uint8_t> bytes;
    for (int w : words) {
        bytes.push_back(uint8_t(w & 255));
        bytes.push_back(uint8_t((w >> 8) & 255));
    }
    for (char c : std::string("Test game")) bytes.push_back(uint8_t(c));
    bytes.push_back(0);
    return bytes;
}

// A fresh machine with TORNIX attached, a new game on the 8 x 8 board.
class ProgramTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        use_adapter(console::ADAPTER_TEXT);
        // The old handler is copied before it is replaced, because the new one still has to call
        // it; calling on_pump from inside would recurse.
        std::function<void()> feed = c.host.on_pump;
        c.host.on_pump = [this, feed] {
            // A screen waiting for a key the test did not type would loop for good. The exception
            // breaks out, and the test fails instead of hanging.
            if (c.host.now > TIME_LIMIT_US) throw std::runtime_error("waited for a key that never came");
            feed();
        };
        tornix::init_tornix(t);
        new_game();
    }
    // The console's settings and the simulated machine both hold the adapter and must agree.
    // Graphics have to be initialised again after a change, as the palette test does.
    void use_adapter(int adapter) {
        console::display.adapter = adapter;
        console::input.use_mouse = adapter == console::ADAPTER_TEXT ? 0 : 1;
        c.machine.adapter = adapter == console::ADAPTER_TEXT ? platform::Adapter::VGA : platform::Adapter::EGA;
    }
    void new_game(int width = 8) {
        tornix::ReversiGame& g = t.game.game;
        // The game and the shell keep the board size separately, so both are set before the
        // bitmaps are loaded.
        g.settings.board_width = g.settings.board_height = int16_t(width);
        tornix::new_game(g);
        boardshell::set_board_size(t.shell, width, width);
        boardshell::load_board_bitmaps(t.shell);
        console::init_graphics();
    }
    void write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen(name.c_str(), "wb");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Goes straight to the move rules, with no drawing or key input, and passes the turn on
    // itself.
    void play(const char* square) {
        tornix::ReversiGame& g = t.game.game;
        const int x = square[0] - 'A' + 1, y = std::atoi(square + 1);
        ASSERT_TRUE(tornix::play_move(g, x, y, g.side_to_move).legal) << square;
        g.side_to_move = int16_t(tornix::opponent(g.side_to_move));
    }
    // On 4 x 4: after A2 A3 A4 A1 C1 White has no move, Black has.
    void play_white_stuck() {
        // Five moves with Black first, so it is White, the side without a move, whose turn comes
        // next.
        for (const char* m : {"A2", "A3", "A4", "A1", "C1"}) play(m);
        ASSERT_FALSE(tornix::has_legal_move(t.game.game, WHITE));
    }
    void type(const std::string& s) { c.type(s); }
    std::string row_text(int row, int column, int length) const { return c.row_text(row, column, length); }
    int tones() const {
        int n = 0;
        for (const platform::SpeakerEvent& e : c.speaker) n += e.on;
        return n;
    }
    std::vector<int16_t> record() const {
        const tornix::GameRecord& r = t.game.game.record;
        // Entry 0 of the words is not a move, hence the offset of 1.
        return {r.words.begin() + 1, r.words.begin() + 1 + r.length};
    }

    // Members are built in this order and destroyed in reverse, so the directory outlives the
    // machine and the program.
    ScratchDirectory scratch{"tornix_program_"};  // game files written by a test live here
    ConsoleFixture c{console::Program::Tornix};
    tornix::Tornix t;
};

const std::vector<int> BOOK_LINE = {word_of("C4", BLACK), word_of("C3", WHITE), word_of("D3", BLACK),
                                    word_of("C5", WHITE), word_of("B4", BLACK)};

// Replay steps taken with SPACE before ESC (5 = the whole record).
TEST_P(ProgramTest, ReplayStopsAtEscWithTheEntriesReplayedSoFar) {
    const int steps = GetParam();
    write_file("replay.tgf", game_file(BOOK_LINE));
    type("replay.tgf\r");
    // Keys are queued before the command runs, since it does not return until the replay is over.
    // After five steps the record is used up and no ESC is needed.
    type(std::string(size_t(steps), ' ') + (steps < 5 ? "\x1b" : ""));
    tornix::load_command(t.game, t.shell);
    const tornix::ReversiGame& g = t.game.game;
    const std::vector<int16_t> full(BOOK_LINE.begin(), BOOK_LINE.end());
    EXPECT_EQ(record(), std::vector<int16_t>(full.begin(), full.begin() + steps));
    // After an early stop the side of the next entry is on move: with two steps that is D3, so
    // Black. Dividing by 1024 drops the square and leaves the side.
    const int side = steps < 5 ? BOOK_LINE[size_t(steps)] / 1024 : WHITE;
    EXPECT_EQ(g.side_to_move, side);
    EXPECT_STREQ(g.title, "Test game");
    EXPECT_EQ(row_text(25, 1, 9), "Test game");
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgramTest, ::testing::Values(0, 2, 5));

// Gives the TEST_F tests a suite of their own. They run without a parameter and must not call
// GetParam.
class ScreenTest : public ProgramTest {};

TEST_F(ScreenTest, ReplayOfARecordEndingOnAPassKeepsThePass) {
    new_game(4);
    tornix::ReversiGame& g = t.game.game;
    play_white_stuck();
    tornix::record_pass(g);
    g.side_to_move = BLACK;
    const std::vector<int16_t> before = record();
    // Six spaces for six entries, the five moves and the pass.
    type("      ");
    tornix::replay_on_screen(t.game, t.shell);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(g.side_to_move, BLACK);
    EXPECT_EQ(row_text(20, 60, 6), ":PASS ");
}

TEST_F(ScreenTest, RejectedFilesLeaveBoardRecordAndSettingsAsTheyWere) {
    play("C4");
    play("C3");
    const tornix::ReversiGame before = t.game.game;
    // The width of 30 is too large. The short file starts with 0x138D = 5005, announcing five
    // entries, but holds one. The letters "no" read as 0x6F6E = 28526, far above any header. The
    // last record has an entry for side 3.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"wide.tgf", game_file(BOOK_LINE, 30)},
        {"short.tgf", {0x8d, 0x13, 0x83, 0x08}},
        {"text.tgf", {'n', 'o', 't', ' ', 'a', ' ', 'g', 'a', 'm', 'e'}},
        {"badmove.tgf", game_file({word_of("C4", BLACK), 3 * 1024 + 3 + 32 * 4})},
    };
    for (const auto& [name, bytes] : cases) {
        write_file(name, bytes);
        type(std::string(name) + "\r");
        tornix::load_command(t.game, t.shell);
        const tornix::ReversiGame& g = t.game.game;
        EXPECT_EQ(g.board, before.board) << name;
        EXPECT_EQ(g.record.length, before.record.length) << name;
        EXPECT_EQ(g.record.words, before.record.words) << name;
        EXPECT_EQ(g.settings.board_width, 8) << name;
        EXPECT_EQ(g.side_to_move, before.side_to_move) << name;
    }
    type("missing.tgf\r");
    tornix::load_command(t.game, t.shell);
    EXPECT_EQ(row_text(5, 60, 11), "Load Error!");
    EXPECT_EQ(t.game.game.record.length, 2);
}

TEST_F(ScreenTest, ShowMovesWithoutAMovePassesAndF1LetsTheComputerReply) {
    new_game(4);
    tornix::ReversiGame& g = t.game.game;
    play_white_stuck();
    ASSERT_EQ(g.side_to_move, WHITE);
    t.game.game_command(t.shell, 'p', -1);
    EXPECT_EQ(g.pass_count, 1);
    EXPECT_EQ(record().back(), 1024 * WHITE);
    EXPECT_EQ(g.side_to_move, BLACK);
    // Black has moves: "p" only shows them, SPACE ends the display.
    type(" ");
    // The space is typed beforehand because the command waits for it while the moves are shown.
    // The record stays at five moves and one pass.
    t.game.game_command(t.shell, 'p', -1);
    EXPECT_EQ(g.side_to_move, BLACK);
    EXPECT_EQ(record().size(), 6u);
}

TEST_F(ScreenTest, LevelKeysStepAndResetTheAveraging) {
    tornix::ReversiGame& g = t.game.game;
    // Nonzero thinking time and move count, so that their reset by the level key can be seen.
    g.settings.level_seconds = 20;
    g.think_seconds = 40;
    g.timed_moves = 3;
    t.game.game_command(t.shell, '+', -1);
    EXPECT_EQ(g.settings.level_seconds, 22);
    EXPECT_EQ(g.think_seconds, 0);
    EXPECT_EQ(g.timed_moves, 0);
    EXPECT_EQ(row_text(12, 60, 15), "Level:22 (+/-) ");
    // At the lowest level the minus key changes nothing in the level, yet the IQ still falls back
    // to 10.
    g.settings.level_seconds = 0;
    t.game.search.iq = 77;
    t.game.game_command(t.shell, '-', -1);
    EXPECT_EQ(g.settings.level_seconds, 0);
    EXPECT_EQ(t.game.search.iq, 10);
    EXPECT_EQ(row_text(11, 60, 6), "IQ:10 ");
}

TEST_F(ScreenTest, PaletteSetsCycleThroughRegisters4679) {
    use_adapter(console::ADAPTER_EGA);
    console::init_graphics();
    // Values for registers 4, 6, 7 and 9 after each press. The fourth row equals the first: three
    // sets, then round again.
    const int expected[4][4] = {{5, 21, 60, 35}, {25, 24, 7, 60}, {4, 20, 7, 57}, {5, 21, 60, 35}};
    for (const auto& set : expected) {
        t.game.game_command(t.shell, vocab::KEY_F6, -1);
        EXPECT_EQ(c.machine.video.palette(4), set[0]);
        EXPECT_EQ(c.machine.video.palette(6), set[1]);
        EXPECT_EQ(c.machine.video.palette(7), set[2]);
        EXPECT_EQ(c.machine.video.palette(9), set[3]);
    }
}

TEST_F(ScreenTest, TextBoardOf19SquaresFillsColumns3To57) {
    new_game(19);
    t.game.redraw_board(t.shell);
    const std::string row = row_text(10, 1, 60);
    // Square n stands at column 3 * n, from 3 to 57; find counts from 0, so the positions are one
    // lower. The ninth and tenth squares are therefore at columns 27 and 30.
    EXPECT_EQ(row.find_first_not_of(' '), 2u);
    EXPECT_EQ(row.find_last_not_of(' '), 56u);
    EXPECT_EQ(row_text(9, 27, 7), "O  x  -");  // the start discs at J9, K9
    EXPECT_EQ(row_text(10, 27, 4), "x  O");
}

TEST_F(ScreenTest, HumanMoveBlinksTheDiscAndTheComputerAnswers) {
    tornix::ReversiGame& g = t.game.game;
    g.settings.level_seconds = 0;
    t.shell.cursor = {3, 4};
    // The first tick change can come at any point within a tick, so ten changes take between nine
    // and ten ticks; the upper bound leaves one more for the rest of the move.
    const uint64_t start = c.host.now;
    ASSERT_TRUE(tornix::play_human_move(t.game, t.shell));
    // Five blinks, each waiting for the next tick twice: ten tick changes.
    constexpr uint64_t TICK_US = 54925;
    EXPECT_GE(c.host.now - start, 9 * TICK_US);
    EXPECT_LT(c.host.now - start, 11 * TICK_US);
    // On this board column A stands at 14 and squares are three apart, which puts C at 20.
    EXPECT_EQ(row_text(4, 14 + 3 * 2, 1), "x");
    EXPECT_EQ(g.side_to_move, WHITE);
    const int chimes = tones();
    // From here c is the computer's choice and hides the fixture's machine, so the screen and
    // speaker are read through row_text and tones.
    const tornix::MoveChoice c = tornix::play_computer_move(t.game, t.shell);
    EXPECT_EQ(c.kind, tornix::MoveChoice::MOVED);
    EXPECT_GT(tones(), chimes);
    EXPECT_EQ(t.shell.cursor.column, c.x);
    EXPECT_EQ(t.shell.cursor.row, c.y);
    EXPECT_EQ(row_text(5, 60, 7), "I move ");
    EXPECT_EQ(g.record.length, 2);
}

}  // namespace

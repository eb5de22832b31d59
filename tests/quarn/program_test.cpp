// QUARN's program on a headless machine: the game move's animation and
// tones, the result on the panel, the computer's turn against the virtual
// clock, and the keys the program adds to the shell.
#include "games/quarn/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "games/quarn/fen.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "vocab/keys.h"

namespace {

using quarn::SIDE_BLACK;
using quarn::SIDE_WHITE;

// A program on an EGA machine whose clock stops the test after ten virtual
// minutes; keys are handed over one at a time as the program polls.
struct HeadlessQuarn : ::testing::Test {
    HeadlessQuarn() {
        console::attach(machine, console::Program::Quarn);
        console::display.adapter = console::ADAPTER_EGA;
        machine.adapter = platform::Adapter::EGA;
        host.on_pump = [this] {
            if (host.now > 600'000'000) throw std::runtime_error("the program never returned");
            if (keys.empty() || machine.key_waiting()) return;
            machine.push_key(keys.front(), 0);
            keys.pop_front();
        };
        host.on_speaker = [this](const platform::SpeakerEvent& e) {
            if (e.on) tone_divisors.push_back(e.divisor);
        };
        q = std::make_unique<quarn::Quarn>();
        quarn::init_quarn(*q);
    }

    // The game as play_game sets it up, from a position when one is given.
    void begin(quarn::GameMode mode, const char* fen = nullptr) {
        q->board.settings.game_mode = mode;
        quarn::setup_board(q->board);
        if (fen) {
            ASSERT_TRUE(quarn::load_fen(q->board, fen));
            q->board.from_start = 0;
        }
        boardshell::set_board_size(q->shell, q->board.width, q->board.height);
        boardshell::load_board_bitmaps(q->shell);
        q->shell.play.side = q->board.side_to_move;
        console::init_graphics();
        boardshell::draw_board(q->shell);
    }
    void set_level(int32_t seconds) {
        q->shell.level.level_seconds = seconds;
        if (seconds == 0) q->search.iq = 0;
    }
    std::string status(int row, int length) const {
        std::string s;
        for (int i = 0; i < length; ++i)
            s += char(machine.video.text_char(console::display.status_column - 1 + i, row - 1));
        return s;
    }
    long tones_of(int hz) const {
        return std::count(tone_divisors.begin(), tone_divisors.end(), uint16_t(1331000 / hz));
    }

    platform::VirtualHost host;
    platform::Machine machine{host};
    std::vector<uint16_t> tone_divisors;  // of each tone switched on
    std::deque<uint8_t> keys;
    std::unique_ptr<quarn::Quarn> q;
};

TEST_F(HeadlessQuarn, GameMoveFlashesThreeTimesWithItsTones) {
    begin(quarn::MODE_NORMAL);
    console::input.sound_on = 1;
    const int from = q->board.playable_squares[11], to = q->board.playable_squares[15];
    ASSERT_EQ(quarn::play_shown_move(*q, from, to), 0);
    EXPECT_EQ(tones_of(from * 10 + 200), 3);
    EXPECT_EQ(tones_of(to * 10 + 500), 3);
    EXPECT_EQ(q->board.squares[to], quarn::BLACK_MAN);
    // A move the rules refuse is neither played nor sounded.
    tone_divisors.clear();
    EXPECT_EQ(quarn::play_shown_move(*q, q->board.playable_squares[1], q->board.playable_squares[5]), 1);
    EXPECT_TRUE(tone_divisors.empty());
}

TEST_F(HeadlessQuarn, ResultOnThePanelByMode) {
    const struct {
        quarn::GameMode mode;
        const char* fen;
        const char* shown;
    } cases[] = {
        {quarn::MODE_NORMAL, "B:W27,28,31:B24", "White Wins!"},    // Black is blocked and loses
        {quarn::MODE_KAMIKAZI, "B:W27,28,31:B24", "Black Wins!"},  // ... and wins in Kamikazi
        {quarn::MODE_KING_RACE, "B:WK9,21:B1,2", "White Wins!"},   // the first king decides
        {quarn::MODE_KING_RACE, "W:W21:BK9,1", "Black Wins!"},
    };
    for (const auto& c : cases) {
        begin(c.mode, c.fen);
        q->shell.play.auto_play = 1;
        EXPECT_NE(quarn::show_game_over(*q), 0) << c.fen;
        EXPECT_EQ(status(12, 11), c.shown) << c.fen;
        EXPECT_EQ(status(13, 9), "Hit ESC..");
        EXPECT_EQ(q->shell.play.auto_play, 0);
        // RETURN is refused once the game has a result.
        EXPECT_FALSE(quarn::human_move(*q));
    }
    begin(quarn::MODE_KING_RACE);
    EXPECT_EQ(quarn::show_game_over(*q), 0);
}

TEST_F(HeadlessQuarn, LevelZeroAnswersWithOnePlyAndItsCaptures) {
    begin(quarn::MODE_KAMIKAZI);
    set_level(0);
    const uint64_t start = host.now;
    quarn::computer_move(*q);
    EXPECT_EQ(q->shell.level.moves_counted, 1);
    EXPECT_EQ(q->search.eval.positions, 7u);  // Black's seven moves, each a leaf
    EXPECT_LT(host.now - start, 2'000'000u);  // the animation's frames and no more
}

TEST_F(HeadlessQuarn, TimedMoveEndsOnTheVirtualClock) {
    begin(quarn::MODE_KAMIKAZI);
    set_level(2);
    const uint64_t start = host.now;
    quarn::computer_move(*q);
    const uint64_t elapsed_us = host.now - start;
    EXPECT_EQ(q->shell.level.moves_counted, 1);
    EXPECT_GT(q->search.iq, quarn::QUARN_SEARCH_PARAMS.first_iq);
    // Past three quarters of the 36-tick budget an iteration ends the search;
    // the clock rule stops a long one at 18 second units.
    EXPECT_GT(elapsed_us, 1'000'000u);
    EXPECT_LT(elapsed_us, 6'000'000u);
}

TEST_F(HeadlessQuarn, EscWhileThinkingKeepsTheTurn) {
    begin(quarn::MODE_KAMIKAZI);
    set_level(10);
    keys = {vocab::KEY_ESC};
    quarn::computer_move(*q);
    EXPECT_EQ(q->shell.level.moves_counted, 0);
    EXPECT_EQ(q->board.history_length, 0);
    // The shell's switch after the turn gives the move back to Black.
    EXPECT_EQ(boardshell::other_side(q->shell, q->shell.play.side), SIDE_BLACK);
}

TEST_F(HeadlessQuarn, FirstNormalMoveComesFromTheBook) {
    begin(quarn::MODE_NORMAL);
    set_level(10);
    quarn::computer_move(*q);
    ASSERT_EQ(q->board.history_length, 1);
    const uint16_t played = q->board.move_history[1];
    const int from = q->board.square_number[played >> 8], to = q->board.square_number[played & 0xFF];
    const std::string move = std::to_string(from) + "-" + std::to_string(to);
    EXPECT_TRUE(move == "11-15" || move == "9-14" || move == "11-16" || move == "10-14" || move == "10-15" ||
                move == "9-13" || move == "12-16")
        << move;
    EXPECT_EQ(q->search.eval.positions, 0u);
    EXPECT_EQ(status(10, 8), "Eval: 0 ");
}

TEST_F(HeadlessQuarn, ComputerPlaysEveryJumpOfACapture) {
    // Black's man on 9 must take 14 and then 23: both steps are played, and
    // the move counts once.
    begin(quarn::MODE_NORMAL, "B:W14,23,30:B1,9");
    set_level(0);
    quarn::computer_move(*q);
    EXPECT_EQ(q->shell.level.moves_counted, 1);
    ASSERT_EQ(q->board.history_length, 2);
    const auto number = [&](int k, int shift) {
        return q->board.square_number[q->board.move_history[k] >> shift & 0xFF];
    };
    EXPECT_EQ(number(1, 8), 9);
    EXPECT_EQ(number(1, 0), 18);
    EXPECT_EQ(number(2, 8), 18);
    EXPECT_EQ(number(2, 0), 27);
    EXPECT_EQ(q->board.piece_count[quarn::WHITE_MAN], 1);
}

TEST_F(HeadlessQuarn, ProgramKeys) {
    begin(quarn::MODE_NORMAL);
    const int16_t mouse = console::input.use_mouse;
    EXPECT_TRUE(q->hooks.toggle_key(q->shell, vocab::key_ctrl('T')));
    EXPECT_EQ(console::input.use_mouse, 1 - mouse);
    EXPECT_FALSE(q->hooks.toggle_key(q->shell, vocab::key_ctrl('U')));
    const int palette = console::display.palette_set;
    boardshell::run_shared_command(q->shell, vocab::KEY_F6);
    EXPECT_EQ(console::display.palette_set, 16 - palette);
    // "-" from level 1 gives level 0 and iq 0.
    q->shell.level.level_seconds = 1;
    EXPECT_TRUE(q->hooks.game_command(q->shell, '-', 0));
    EXPECT_EQ(q->shell.level.level_seconds, 0);
    EXPECT_EQ(q->search.iq, 0);
}

}  // namespace

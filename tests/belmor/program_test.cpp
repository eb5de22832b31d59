// The game's screens on a headless machine: the computer's move, show moves.
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>

#include "belmor.h"
#include "console/console.h"
#include "fixture.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "vocab/random.h"

namespace {

// Counted on the virtual host's clock in microseconds: 60 seconds of machine time, not of real
// time.
constexpr uint64_t TIME_LIMIT_US = 60'000'000;

// A fresh EGA machine with BELMOR attached and a game on the given board.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        console::attach(machine, console::Program::Belmor);
        console::display.adapter = console::ADAPTER_EGA;
        machine.adapter = platform::Adapter::EGA;
        // Runs whenever the machine pumps its host. It hands over one scripted key at a time, and
        // only when none is waiting, so keys arrive in order. A wait that no key ends passes the
        // time limit and throws, failing the test instead of hanging it.
        host.on_pump = [this] {
            if (host.now > TIME_LIMIT_US) throw std::runtime_error("waited for a key that never came");
            if (!keys.empty() && !machine.key_waiting()) {
                machine.push_key(keys.front(), 0);
                keys.pop_front();
            }
        };
        host.on_speaker = [this](const platform::SpeakerEvent& e) {
            // Only events that turn the speaker on are kept, so a tone's end is not counted as
            // another tone.
            if (e.on) tones.push_back(e.divisor);
        };
        belmor::init_belmor(b);
        console::init_graphics();
    }
    // Call this before any move: the shell takes its width and height from the board just built.
    // The side is set in the shell as well, since the shell keeps its own.
    void use_board(const std::vector<std::string>& rows, int lose = 0) {
        b.game.five = belmor_test::board_from_rows(rows, lose);
        const int w = b.game.five.settings.size;
        boardshell::set_board_size(b.shell, w, w);
        boardshell::load_board_bitmaps(b.shell);
        b.shell.play.side = belmor::WHITE;
    }
    std::string row_text(int row, int column, int length) const {
        std::string s;
        // Callers count rows and columns from 1, while text_char counts from 0.
        for (int i = 0; i < length; ++i) s += char(machine.video.text_char(column - 1 + i, row - 1));
        return s;
    }
    // Speaker changes sounding the library's divisor for hz.
    int tones_of(int hz) {
        const size_t seen = tones.size();
        const uint16_t divisor = console::set_tone(hz);
        // Asking set_tone for the divisor can itself sound a tone and add to the list; cutting the
        // list back to its earlier length keeps the question out of the count.
        tones.resize(seen);
        int n = 0;
        for (uint16_t d : tones) n += d == divisor;
        return n;
    }

    // The host must be declared before the machine, which is built from it; members are
    // constructed in this order and destroyed in reverse.
    platform::VirtualHost host;
    platform::Machine machine{host};
    belmor::Belmor b;
    std::deque<uint8_t> keys;
    std::vector<uint16_t> tones;
};

// Four equal points C4, E4, C5, E5 (25 each); the tie rule picks one.
const std::vector<std::string> TIE_BOARD = {".......", ".......", ".......", "...O...",
                                            "...X...", ".......", "......."};

TEST_F(ProgramTest, ComputerMoveNamesItsPointAndBeepsThreeTimes) {
    use_board(TIE_BOARD);
    console::input.seed = 1;
    const bool ended = belmor::five_computer_move(b.game, b.shell);
    EXPECT_FALSE(ended);
    // The move leaves the shell's cursor on the point played, which tells the test which of the
    // tied points was picked.
    const int x = b.shell.cursor.column, y = b.shell.cursor.row;
    EXPECT_EQ(belmor::point_at(b.game.five, x, y), belmor::WHITE);
    char name[4];
    belmor::format_point(x, y, name);
    // The text is padded to 21 columns. "I Move " and " =  25" take 13, so a two-character name
    // such as C4 leaves 6 spaces.
    EXPECT_EQ(row_text(5, 60, 21),
              std::string("I Move ") + name + " =  25" + std::string(21 - 13 - std::string(name).size(), ' '));
    EXPECT_EQ(tones_of(300), 3);
    EXPECT_FALSE(b.shell.play.leave_game);
}

TEST_F(ProgramTest, AutoPlayMovesWithoutBeeps) {
    use_board(TIE_BOARD);
    b.shell.play.auto_play = 1;
    belmor::five_computer_move(b.game, b.shell);
    EXPECT_EQ(tones_of(300), 0);
    EXPECT_EQ(row_text(5, 60, 7), "I Move ");
}

TEST_F(ProgramTest, NoLegalPointIsADraw) {
    // The board is full, so no point can be legal. The draw must switch auto play off, keep the
    // side to move and leave the seed at 9, as nothing was drawn from it.
    use_board({"OOXXOOX", "XXOOXXO", "OOXXOOX", "XXOOXOO", "OOXXOOX", "XXOOXXO", "OOXXOOX"});
    b.shell.play.auto_play = 1;
    console::input.seed = 9;
    EXPECT_FALSE(belmor::five_computer_move(b.game, b.shell));
    EXPECT_EQ(row_text(7, 60, 17), "Drawn ! Hit ESC..");
    EXPECT_EQ(b.shell.play.auto_play, 0);
    EXPECT_EQ(b.shell.play.side, belmor::WHITE);
    EXPECT_EQ(console::input.seed, 9u);
}

TEST_F(ProgramTest, ShowMovesWithoutPointsNeitherDrawsNorWaits) {
    use_board({"OOXXOOX", "XXOOXXO", "OOXXOOX", "XXOOXOO", "OOXXOOX", "XXOOXXO", "OOXXOOX"});
    const uint64_t before = host.now;
    // Starts from a wrong count, to prove that show_moves resets it even when there is nothing to
    // show.
    b.game.hint_count = 7;
    b.game.show_moves(b.shell);
    EXPECT_EQ(b.game.hint_count, 0);
    EXPECT_LT(host.now - before, 100'000u);
    EXPECT_EQ(row_text(5, 60, 10), "          ");
    EXPECT_TRUE(tones.empty());
}

TEST_F(ProgramTest, ShowMovesCountsThePointsAndWaitsForSpace) {
    use_board(TIE_BOARD);
    keys = {'x', ' '};
    b.game.show_moves(b.shell);
    EXPECT_EQ(b.game.hint_count, 4);
    EXPECT_TRUE(keys.empty());  // "x" did not end the wait
    // The message area is blank again once the wait is over.
    EXPECT_EQ(row_text(5, 60, 21), std::string(21, ' '));
    EXPECT_GT(tones.size(), 10u);  // the sweep
}

TEST_F(ProgramTest, WinningComputerMoveShowsTheWinnerUntilSpace) {
    // White to move: D4 completes B4 to F4.
    use_board({".......", ".......", "...X...", ".OO.OO.", ".......", ".......", "......."});
    // The three letters must be taken without ending the wait; the space then ends it. An empty
    // queue afterwards shows that all four were fed.
    keys = {'g', 'g', 'q', ' '};
    EXPECT_TRUE(belmor::five_computer_move(b.game, b.shell));
    EXPECT_EQ(belmor::point_at(b.game.five, 4, 4), belmor::WHITE);
    EXPECT_EQ(row_text(7, 60, 11), "White wins!");
    EXPECT_EQ(row_text(8, 60, 11), "Hit SPACE..");
    EXPECT_TRUE(b.shell.play.leave_game);
    EXPECT_TRUE(keys.empty());
}

// The pixels of square (c, r) on the screen.
std::vector<int> square_pixels(const platform::Machine& machine, const boardshell::Shell& shell, int c, int r) {
    const boardshell::ScreenPos at = boardshell::square_position(shell.geometry, c, r);
    std::vector<int> pixels;
    // The position's x counts bytes of 8 pixels and its y counts pixel rows, so only x is
    // multiplied by 8.
    for (int y = 0; y < shell.geometry.square_rows; ++y)
        for (int x = 0; x < 8 * shell.geometry.square_bytes; ++x)
            pixels.push_back(machine.video.get_pixel(8 * at.x + x, at.y + y));
    return pixels;
}

TEST_F(ProgramTest, OnlyTheFirstFiveOfALongerRunBlink) {
    // D4 makes A4 to F4, six in a row; the walk back from D4 starts at A4.
    use_board({".......", ".......", "...X...", "OOO.OO.", ".......", ".......", "......."});
    boardshell::draw_board(b.shell);
    // A1 holds no stone, so its pixels serve as the picture of a blank square.
    const std::vector<int> empty = square_pixels(machine, b.shell, 1, 1);
    int blank_a4 = 0, blank_e4 = 0, blank_f4 = 0;
    // Replaces the fixture's key feeder, so this handler must supply the space itself. It samples
    // the three squares at each pump and sends the space once A4 has been seen blank more than
    // three times. A4, E4 and F4 held stones before the move, so a blank sample there comes from
    // blinking.
    host.on_pump = [&] {
        if (host.now > TIME_LIMIT_US) throw std::runtime_error("no blink");
        blank_a4 += square_pixels(machine, b.shell, 1, 4) == empty;
        blank_e4 += square_pixels(machine, b.shell, 5, 4) == empty;
        blank_f4 += square_pixels(machine, b.shell, 6, 4) == empty;
        if (blank_a4 > 3 && !machine.key_waiting()) machine.push_key(' ', 0);
    };
    EXPECT_TRUE(belmor::five_computer_move(b.game, b.shell));
    EXPECT_GT(blank_a4, 0);
    EXPECT_GT(blank_e4, 0);
    // The run is A4 to F4, and the blinking five are A4 to E4; the sixth stone, F4, must stay
    // drawn throughout.
    EXPECT_EQ(blank_f4, 0);
    EXPECT_NE(square_pixels(machine, b.shell, 1, 4), empty);  // shown again at the end
}

}  // namespace

/*
 * Plays input_human_move against a scripted keyboard, mouse and status line. A test sets up a
 * position, queues keys or a click in ScriptIO and passes the index of the piece to move. The
 * result is 1 when a move was made on the board and 0 when it was refused or abandoned, and the
 * counters and messages in ScriptIO show what the player would have seen on the way.
 */
#include "input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"

using namespace talven;
using talven_test::at;
using talven_test::place_pieces;

namespace {

// Keys are handed out one per poll; the first polls can be empty to let the
// targets blink first.
struct ScriptIO : MoveInputIO {
    std::vector<int> keys;
    size_t next = 0;
    int idle_polls = 0;
    int click = -1;
    std::vector<std::string> messages;
    int shown = 0, hidden = 0, beeps = 0, animations = 0;
    int polls = 0;
    int poll_key() override {
        ++polls;
        if (idle_polls > 0) {
            --idle_polls;
            return 0;
        }
        // Once the script is used up, Escape is returned, so an input loop that still waits for a
        // key can end.
        return next < keys.size() ? keys[next++] : KEY_ESC;
    }
    int read_click() override {
        const int c = click;
        // A click is handed out once; later reads give -1, meaning no click.
        click = -1;
        return c;
    }
    // The row is stored in front of the text, so said() checks the place of a message as well as
    // its wording.
    void print_status(int row, int, const char* text) override { messages.push_back(std::to_string(row) + ":" + text); }
    void clear_status(int) override {}
    void show_move(const Board&, int, int) override {}
    void show_targets(const Board&, const MoveList&, int, int) override { ++shown; }
    void hide_targets(const Board&, const MoveList&, int) override { ++hidden; }
    void move_cursor(int) override {}
    void beep(int, int) override { ++beeps; }
    void delay_frames(int) override {}
    void animate_move(const Board&, int, int, int) override { ++animations; }
    bool said(const std::string& text) const {
        for (const std::string& m : messages) {
            if (m == text) return true;
        }
        return false;
    }
};

struct InputFixture {
    Board board = talven_test::new_board();
    MoveList moves;
    ScriptIO io;
};

}  // namespace

TEST(MoveInput, CursorKeysGiveTheEightDirections) {
    int dx = 0, dy = 0;
    ASSERT_TRUE(cursor_key_direction('3', dx, dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    // The letters are the PC scan codes of the keys: 0x51 is 'Q' for PgDn and 0x47 is 'G' for
    // Home.
    ASSERT_TRUE(cursor_key_direction('Q', dx, dy));  // PgDn means 3
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
    ASSERT_TRUE(cursor_key_direction('G', dx, dy));  // Home means 7
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, -1);
    EXPECT_FALSE(cursor_key_direction('5', dx, dy));
    EXPECT_FALSE(cursor_key_direction(0, dx, dy));
}

TEST(MoveInput, RefusedPiecesGiveTheirMessage) {
    auto f = std::make_unique<InputFixture>();
    setup_board(f->board);
    // Square 45 is on White's second row, behind its own men, so this man has no move at the
    // start.
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, f->board.playable_squares[45]), 0);
    EXPECT_TRUE(f->io.said("21:BAD MOVE!"));
    // A man with a shorter capture than another piece must not move.
    place_pieces(f->board, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{5, 4, WHITE_MAN},
                  {6, 3, BLACK_MAN},
                  {4, 5, BLACK_MAN},
                  {2, 5, BLACK_MAN},
                  {1, 10, WHITE_MAN},
                  {2, 9, BLACK_MAN}});
    // The man on (5,4) can take two, over (4,5) to (3,6) and over (2,5) to (1,4). The man on
    // (1,10) can take just the one on (2,9), and international rules demand the larger capture.
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, at(f->board, 1, 10)), 0);
    EXPECT_TRUE(f->io.said("21:YOU MUST JUMP!"));
    EXPECT_EQ(f->board.squares[at(f->board, 1, 10)], WHITE_MAN);
}

TEST(MoveInput, KingWithOneMoveMovesWithoutAKey) {
    auto f = std::make_unique<InputFixture>();
    // White men on (2,1) and (3,4) leave the king on (1,2) the single step to (2,3).
    place_pieces(f->board, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{1, 2, WHITE_KING}, {2, 1, WHITE_MAN}, {3, 4, WHITE_MAN}, {9, 8, BLACK_MAN}});
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, at(f->board, 1, 2)), 1);
    // With a single destination there is nothing to choose, so the keyboard is not read.
    EXPECT_EQ(f->io.polls, 0);
    EXPECT_EQ(f->board.squares[at(f->board, 2, 3)], WHITE_KING);
    EXPECT_EQ(f->board.squares[at(f->board, 1, 2)], SQ_EMPTY);
}

TEST(MoveInput, ManChoosesADirectionAfterTheTargetsBlink) {
    auto f = std::make_unique<InputFixture>();
    setup_board(f->board);
    f->io.idle_polls = 20;  // more than a blink cycle
    f->io.keys = {'9'};     // flipped display: screen up-right is array south-west
    const int from = f->board.playable_squares[32];
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, from), 1);
    EXPECT_GE(f->io.shown, 2);
    EXPECT_GE(f->io.hidden, 1);
    EXPECT_GE(f->io.beeps, 2);
    // Square 32 is (4,7), with both (5,6) and (5,8) free, so the key really decides. Going
    // south-west lands on (5,6).
    EXPECT_EQ(f->board.squares[from + f->board.SW], WHITE_MAN);
    EXPECT_EQ(f->io.animations, 1);
    EXPECT_TRUE(f->io.said("20:Select Direction"));
}

TEST(MoveInput, EscapeOrReturnAbandonsAMansInput) {
    for (const int key : {KEY_ESC, KEY_ENTER, KEY_SPACE}) {
        auto f = std::make_unique<InputFixture>();
        setup_board(f->board);
        f->io.keys = {key};
        // The squares are copied before the call, so a man lifted and not put back would show up
        // in the comparison.
        const DraughtsBoard before = f->board.squares;
        EXPECT_EQ(input_human_move(f->board, f->moves, f->io, f->board.playable_squares[32]), 0) << key;
        EXPECT_EQ(f->board.squares, before) << key;
    }
}

TEST(MoveInput, KingTargetCursorAndReturn) {
    auto f = std::make_unique<InputFixture>();
    // The Black man stands on the king's diagonal but on the board's edge, with no square behind
    // it. No capture is forced and the king may go anywhere free; two steps of key 3 lead from
    // (4,5) to (6,7).
    place_pieces(f->board, RULES_POOL, SIDE_WHITE, {{4, 5, WHITE_KING}, {8, 1, BLACK_MAN}});
    // Pool board is not flipped: key 3 moves the target one row down, one column right.
    f->io.keys = {'3', '3', KEY_ENTER};
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, at(f->board, 4, 5)), 1);
    EXPECT_EQ(f->board.squares[at(f->board, 6, 7)], WHITE_KING);
    EXPECT_TRUE(f->io.said("20:Select Target"));
}

TEST(MoveInput, MouseClickGivesTheDestinationAndSequencesContinue) {
    auto f = std::make_unique<InputFixture>();
    place_pieces(f->board, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{3, 2, WHITE_MAN}, {4, 3, BLACK_MAN}, {6, 5, BLACK_MAN}, {4, 1, BLACK_MAN}, {9, 10, BLACK_MAN}});
    // Two captures from (3,2) are not possible here: one jump, then the
    // continuation has a single move and is taken at once.
    f->io.click = at(f->board, 5, 4);
    // The click names the landing square (5,4), after the jump over (4,3). From there the jump
    // over (6,5) to (7,6) follows within the same call, so one result of 1 covers two captures and
    // two animations.
    EXPECT_EQ(input_human_move(f->board, f->moves, f->io, at(f->board, 3, 2)), 1);
    EXPECT_EQ(f->board.squares[at(f->board, 7, 6)], WHITE_MAN);
    EXPECT_EQ(f->board.squares[at(f->board, 4, 3)], SQ_EMPTY);
    EXPECT_EQ(f->board.squares[at(f->board, 6, 5)], SQ_EMPTY);
    EXPECT_EQ(f->io.animations, 2);
}

/*
 * Drives input_human_move with scripted keys and clicks, then checks the board, the warnings and
 * the return value. PlayerIO takes the place of keyboard and screen: the input code polls it for a
 * choice between moves and reports back through the display calls, some of which are counted or
 * recorded. A result of 1 means the move was finished, 0 that it was refused or broken off.
 */
#include "games/quarn/input.h"

#include <deque>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vocab/keys.h"

using namespace quarn;
using quarn_test::set_position;
using quarn_test::sq;

namespace {

// The player's keys and clicks, one a poll, and what the input showed.
struct PlayerIO : MoveInputIO {
    // A 0 among the keys is a poll without a key. Clicks hold board indices, not square numbers.
    std::deque<int> keys, clicks;
    std::vector<std::string> messages;
    int polls = 0, blinks = 0, beeps = 0, animations = 0, cursor = -1;
    int poll_key() override {
        ++polls;
        if (keys.empty()) return polls > 200 ? vocab::KEY_ESC : 0;  // a stuck input ends the test
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    int read_click() override {
        if (clicks.empty()) return -1;
        const int c = clicks.front();
        clicks.pop_front();
        return c;
    }
    void print_status(int row, int colour, const char* text) override {
        // Only warnings on the message row are kept, so text in other rows or colours does not
        // upset the checks on messages.
        if (row == STATUS_MESSAGE_ROW && colour == COLOUR_WARNING) messages.push_back(text);
    }
    void clear_status(int) override {}
    void show_move(const Board&, int, int) override {}
    void show_targets(const Board&, const MoveList&, int) override { ++blinks; }
    void hide_targets(const Board&, const MoveList&, int) override {}
    void move_cursor(int square) override { cursor = square; }
    void beep(int, int) override { ++beeps; }
    void delay_frames(int) override {}
    void animate_move(const Board&, int, int, int, int16_t) override { ++animations; }
};

struct InputCase {
    const char* name;
    const char* fen;
    int from;
    std::vector<int> keys;
    std::vector<int> click_numbers;
    // Expected return value. A 0 also covers a sequence left after some jumps, which stay on the
    // board.
    int completed;
    const char* message;         // nullptr: none
    std::vector<int> now_empty;  // square numbers
    int landed, landed_code;     // square number and code after the input
};

TEST(QuarnInput, Moves) {
    // Directions follow the number pad: 9 is up right, 7 up left and 3 down right, so the man on
    // 11 goes to 15 or 16. A key or click is needed only where there is a choice: the man on 15
    // jumps 19 to 24 and then 27 to 31 without one.
    const InputCase cases[] = {
        {"empty square", "", 16, {}, {}, 0, "BAD MOVE!", {}, 16, SQ_EMPTY},
        {"blocked man", "", 1, {}, {}, 0, "BAD MOVE!", {}, 1, BLACK_MAN},
        {"capture elsewhere", "B:W22:B18,9", 9, {}, {}, 0, "YOU MUST JUMP!", {}, 9, BLACK_MAN},
        {"the only move needs no key", "B:W22:B18,9", 18, {}, {}, 1, nullptr, {18, 22}, 25, BLACK_MAN},
        {"direction 9 steps up right", "", 11, {'9'}, {}, 1, nullptr, {11}, 15, BLACK_MAN},
        {"direction 7 steps up left", "", 11, {0, 0, '7'}, {}, 1, nullptr, {11}, 16, BLACK_MAN},
        {"ESC abandons", "", 11, {vocab::KEY_ESC}, {}, 0, nullptr, {}, 11, BLACK_MAN},
        {"RETURN abandons", "", 11, {vocab::KEY_ENTER}, {}, 0, nullptr, {}, 11, BLACK_MAN},
        {"a direction with a piece in it jumps", "B:W19,18:B15", 15, {'7'}, {}, 1, nullptr, {15, 19}, 24, BLACK_MAN},
        {"a click gives the destination", "B:W19,18:B15", 15, {}, {22}, 1, nullptr, {15, 18}, 22, BLACK_MAN},
        {"a whole sequence without keys", "B:W19,27:B15", 15, {}, {}, 1, nullptr, {15, 19, 24, 27}, 31, BLACK_KING},
        {"ESC in a sequence keeps the jumps",
         "B:W15,23,22:B11",
         11,
         {vocab::KEY_ESC},
         {},
         0,
         nullptr,
         {11, 15},
         18,
         BLACK_MAN},
        {"a king steps back", "B:W5:BK18", 18, {'3'}, {}, 1, nullptr, {18}, 14, BLACK_KING},
    };
    for (const InputCase& c : cases) {
        Board b;
        set_position(b, c.fen);
        MoveList m;
        PlayerIO io;
        io.keys.assign(c.keys.begin(), c.keys.end());
        for (const int n : c.click_numbers) io.clicks.push_back(sq(b, n));
        EXPECT_EQ(input_human_move(b, m, io, sq(b, c.from)), c.completed) << c.name;
        if (c.message) {
            ASSERT_EQ(io.messages.size(), 1u) << c.name;
            EXPECT_EQ(io.messages[0], c.message) << c.name;
        } else {
            EXPECT_TRUE(io.messages.empty()) << c.name;
        }
        for (const int n : c.now_empty) EXPECT_EQ(b.squares[sq(b, n)], SQ_EMPTY) << c.name << " " << n;
        EXPECT_EQ(b.squares[sq(b, c.landed)], c.landed_code) << c.name;
        // The turn stays with Black even after a finished move; passing it on is left to the
        // caller.
        EXPECT_EQ(b.side_to_move, SIDE_BLACK) << c.name;
    }
}

TEST(QuarnInput, ASequenceLeftHalfWayGoesOnFromTheLandingSquare) {
    Board b;
    set_position(b, "B:W15,23,22:B11");
    MoveList m;
    PlayerIO io;
    // The first jump, 11 over 15 to 18, is the only move and takes no key, so ESC is acted on at
    // the choice between 22 and 23.
    io.keys = {vocab::KEY_ESC};
    ASSERT_EQ(input_human_move(b, m, io, sq(b, 11)), 0);
    EXPECT_EQ(io.cursor, sq(b, 18));
    // The capture is marked as unfinished, and the second call carries on from 18.
    EXPECT_EQ(b.continuation, 1);
    io.keys = {'9'};
    EXPECT_EQ(input_human_move(b, m, io, sq(b, 18)), 1);
    EXPECT_EQ(b.squares[sq(b, 25)], BLACK_MAN);
    EXPECT_EQ(b.squares[sq(b, 22)], SQ_EMPTY);
    EXPECT_EQ(b.squares[sq(b, 23)], WHITE_MAN);
    // The jumps 11 to 18 and 18 to 25 are recorded and animated separately, though they belong to
    // one capture.
    EXPECT_EQ(b.history_length, 2);
    EXPECT_EQ(io.animations, 2);
}

TEST(QuarnInput, WaitingBlinksAndBeeps) {
    Board b;
    set_position(b, "");
    MoveList m;
    PlayerIO io;
    io.keys = {0, 0, 0, 0, '9'};
    ASSERT_EQ(input_human_move(b, m, io, sq(b, 11)), 1);
    // Five polls show the targets five times. The four without a key beep; the one that brings '9'
    // does not.
    EXPECT_EQ(io.blinks, 5);
    EXPECT_EQ(io.beeps, 4);
}

}  // namespace

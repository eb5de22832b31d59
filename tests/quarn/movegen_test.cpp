/*
 * Checks move generation, the playing of game moves and the end-of-game test on small positions.
 * Generated moves land in a MoveList whose entries count from 1, and perft counts positions
 * through the same list. play_game_move makes a single step or jump and returns 0, or returns 1
 * and leaves the board alone if the move is illegal; continuation is 1 while the same man still
 * has to jump on.
 */
#include <string>
#include <vector>

#include "fixtures.h"
#include "games/quarn/perft.h"

using namespace quarn;
using quarn_test::set_position;
using quarn_test::sq;

namespace {

// The moves listed for the side to move as "from-to" in square numbers.
std::string listed_moves(Board& b, MoveList& m) {
    // The loop below reads entries from 1, so the list has to start at base 0.
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    std::string text;
    for (int i = 1; i <= m.move_count; ++i) {
        if (!text.empty()) text += " ";
        text +=
            std::to_string(b.square_number[m.from[i]]) + "-" + std::to_string(b.square_number[m.from[i] + m.offset[i]]);
    }
    return text;
}

TEST(QuarnMoves, EnglishPerftFromTheStart) {
    Board b;
    set_position(b, "");
    MoveList m;
    const uint64_t expected[] = {7, 49, 302, 1469, 7361, 36768};
    // The same board serves the six depths, so a move not taken back would spoil the next count as
    // well as the comparison with a fresh board.
    for (int depth = 1; depth <= 6; ++depth) EXPECT_EQ(perft(b, m, depth), expected[depth - 1]) << depth;
    Board fresh;
    set_position(fresh, "");
    EXPECT_EQ(b.squares, fresh.squares);
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
}

TEST(QuarnMoves, GenerationRules) {
    struct Case {
        const char* name;
        const char* fen;
        const char* moves;
    };
    // The moves are compared as one string, so their order counts too. In the compulsory case the
    // man on 9 could step but is not listed, and with W14 behind the man on 18, square 9 is free
    // for a backward jump, yet only the forward steps appear.
    const Case cases[] = {
        {"men step forward only", "B:W32:B18", "18-23 18-22"},
        {"a king steps one square each way", "B:W32:BK18", "18-23 18-22 18-15 18-14"},
        {"a white king starts forward", "W:WK18:B1", "18-15 18-14 18-23 18-22"},
        {"capture is compulsory", "B:W22:B18,9", "18-25"},
        {"men never capture backward", "B:W14:B18", "18-23 18-22"},
        {"any capture may be chosen", "B:W22,23,15:B18,10", "10-19 18-27 18-25"},
        {"a blocked man has no move", "B:W27,28,31:B24", ""},
        {"a king jumps backward", "B:W15,32:BK18,1", "18-11"},
    };
    for (const Case& c : cases) {
        Board b;
        set_position(b, c.fen);
        MoveList m;
        EXPECT_EQ(listed_moves(b, m), c.moves) << c.name;
        // side_has_capture must give the same answer as the generator that has just filled the
        // list.
        EXPECT_EQ(side_has_capture(b), m.capture_found != 0) << c.name;
    }
}

// Sets up the position, whose only move is a capture sequence, and plays
// its first jump.
void play_first_jump(Board& b, MoveList& m, const char* fen, int from, int to) {
    set_position(b, fen);
    EXPECT_EQ(perft(b, m, 1), 1u);
    ASSERT_EQ(play_game_move(b, m, sq(b, from), sq(b, to), nullptr), 0);
}

TEST(QuarnMoves, CrowningEndsTheCaptureThoughTheKingCouldJumpOn) {
    Board b;
    MoveList m;
    play_first_jump(b, m, "B:W26,27:B24", 24, 31);
    EXPECT_EQ(b.squares[sq(b, 31)], BLACK_KING);
    EXPECT_EQ(b.squares[sq(b, 27)], SQ_EMPTY);
    // The new king on 31 could jump 26 and land on 22, so this man survives only because crowning
    // ends the capture.
    EXPECT_EQ(b.squares[sq(b, 26)], WHITE_MAN);
    EXPECT_EQ(b.continuation, 0);
}

TEST(QuarnMoves, AManThatDoesNotCrownJumpsOn) {
    Board b;
    MoveList m;
    play_first_jump(b, m, "B:W19,27:B15", 15, 24);
    EXPECT_EQ(b.continuation, 1);
    EXPECT_EQ(b.last_step_to, sq(b, 24));
    EXPECT_EQ(b.squares[sq(b, 24)], BLACK_MAN);
    ASSERT_EQ(play_game_move(b, m, sq(b, 24), sq(b, 31), nullptr), 0);
    EXPECT_EQ(b.squares[sq(b, 31)], BLACK_KING);
    EXPECT_EQ(b.continuation, 0);
    EXPECT_EQ(b.history_length, 2);
    // The history counts from 1, and a step is packed as start * 256 + landing in board indices,
    // so an index must stay below 256.
    EXPECT_EQ(b.move_history[1], sq(b, 15) * 256 + sq(b, 24));
}

// Each step of the animation as "square=code" or "hz/frames".
struct RecordedScreen : AnimationDevice, MoveAnimator {
    std::vector<std::string> steps;
    void draw_square(int square, int code) override {
        steps.push_back(std::to_string(square) + "=" + std::to_string(code));
    }
    void beep(int hz, int frames) override { steps.push_back(std::to_string(hz) + "/" + std::to_string(frames)); }
    void animate_move(const Board& b, int from, int to, int jumped, int16_t piece) override {
        // One object plays both parts: play_game_move calls it as the animator, and it passes
        // itself to show_game_move as the device that draws and beeps.
        show_game_move(*this, b, from, to, jumped, piece);
    }
};

TEST(QuarnMoves, AGameMoveIsAnimatedThreeTimesAndTheCrownShows) {
    Board b;
    set_position(b, "B:W26,27:B24");
    MoveList m;
    RecordedScreen screen;
    const int from = sq(b, 24), to = sq(b, 31), jumped = sq(b, 27);
    ASSERT_EQ(play_game_move(b, m, from, to, &screen), 0);
    const std::string f = std::to_string(from), t = std::to_string(to);
    // One round shows the piece as 2 on its starting square and then as 3 on the landing square,
    // because it crowns there. The pitches are worked out from the board indices, not the square
    // numbers.
    const std::vector<std::string> once = {f + "=2", t + "=0", std::to_string(from * 10 + 200) + "/3",
                                           f + "=0", t + "=3", std::to_string(to * 10 + 500) + "/3"};
    std::vector<std::string> expected;
    for (int k = 0; k < 3; ++k) expected.insert(expected.end(), once.begin(), once.end());
    // The jumped square is cleared once, after the third round.
    expected.push_back(std::to_string(jumped) + "=0");
    EXPECT_EQ(screen.steps, expected);
}

TEST(QuarnMoves, IllegalGameMoveChangesNothing) {
    Board b;
    set_position(b, "");
    MoveList m;
    const DraughtsBoard before = b.squares;
    // Square 19 lies two rows straight ahead of 11, where no step or jump leads. The next call
    // tries a White step while Black is to move.
    EXPECT_EQ(play_game_move(b, m, sq(b, 11), sq(b, 19), nullptr), 1);
    EXPECT_EQ(play_game_move(b, m, sq(b, 22), sq(b, 18), nullptr), 1);
    EXPECT_EQ(b.squares, before);
    EXPECT_EQ(b.history_length, 0);
    // A destination of -1 accepts any move from the square. The result is a place in the list, so
    // 0 means none: the man on 1 is shut in by its own side.
    EXPECT_GT(find_move(b, m, sq(b, 11), -1), 0);
    EXPECT_EQ(find_move(b, m, sq(b, 1), -1), 0);
}

TEST(QuarnMoves, GameOverInEachMode) {
    struct Case {
        const char* name;
        const char* fen;
        int16_t mode;
        int16_t winner;
    };
    // A side without pieces is treated like a blocked one: it loses the normal game and wins in
    // kamikazi. In king race the owner of a king wins even with the other side to move, and White
    // wins if both have one. A winner of 0 means play goes on.
    const Case cases[] = {
        {"normal: blocked side loses", "B:W27,28,31:B24", MODE_NORMAL, SIDE_WHITE},
        {"kamikazi: blocked side wins", "B:W27,28,31:B24", MODE_KAMIKAZI, SIDE_BLACK},
        {"king race: blocked side loses", "B:W27,28,31:B24", MODE_KING_RACE, SIDE_WHITE},
        {"normal: no pieces loses", "W:W:B1", MODE_NORMAL, SIDE_BLACK},
        {"kamikazi: no pieces wins", "W:W:B1", MODE_KAMIKAZI, SIDE_WHITE},
        {"normal: a king does not end it", "B:WK21:B1", MODE_NORMAL, 0},
        {"king race: white king wins", "B:WK21:B1", MODE_KING_RACE, SIDE_WHITE},
        {"king race: black king wins", "W:W21:BK1", MODE_KING_RACE, SIDE_BLACK},
        {"king race: white is looked at first", "B:WK21:BK1", MODE_KING_RACE, SIDE_WHITE},
        {"king race: no king, play on", "B:W21:B1", MODE_KING_RACE, 0},
    };
    for (const Case& c : cases) {
        Board b;
        set_position(b, c.fen, c.mode);
        MoveList m;
        EXPECT_EQ(game_over_test(b, m), c.winner) << c.name;
    }
}

}  // namespace

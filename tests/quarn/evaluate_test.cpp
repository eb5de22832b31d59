/*
 * Checks the evaluation tables and the separate score terms against fixed numbers for small
 * positions. build_eval_tables fills the tables from the position on the board, so it has to run
 * before evaluate, move_value or capture_value uses them; back_row_terms and double_corner_terms
 * need only the board. The terms and move values count in White's favour, so what helps Black is
 * negative.
 */
#include "games/quarn/evaluate.h"

#include "fixtures.h"

using namespace quarn;
using quarn_test::set_position;
using quarn_test::sq;

namespace {

struct TableValue {
    int number, w, b, k;
};

// The start position without White's man on the corner square 29: the
// empty corner loses 2 for the edge and 3 for the corner, the occupied one
// only the 3.
TEST(QuarnEvaluate, CornerAndEdgeValuesAtTheRoot) {
    Board b;
    set_position(b, "B:W21-28,30-32:B1-12");
    EvalTables e;
    build_eval_tables(b, e);
    // Square 4 seen from the other side would give 13 and 8 for the two men; the empty edge takes
    // 2 off both, hence 11 and 6 on square 29. The king's value is 2 on either corner.
    const TableValue cases[] = {
        {29, 11, 6, 2},   // (1, 8): empty corner
        {4, 8, 13, 2},    // (8, 1): occupied corner
        {25, 13, 12, 9},  // (2, 7): next to the corner
        {8, 12, 13, 9},   // (7, 2)
        {18, 11, 8, 17},  // (4, 5): centre
        {20, 9, 6, 5},    // (4, 1): empty edge
        {13, 6, 9, 5},    // (5, 8): empty edge
        {21, 12, 5, 5},   // (3, 8): occupied edge
    };
    for (const TableValue& c : cases) {
        const int i = sq(b, c.number);
        EXPECT_EQ(e.WHITE_MAN_VALUE[i], c.w) << c.number;
        EXPECT_EQ(e.BLACK_MAN_VALUE[i], c.b) << c.number;
        EXPECT_EQ(e.KING_VALUE[i], c.k) << c.number;
    }
    EXPECT_EQ(e.WHITE_MAN_VALUE[square_index(b, 1, 1)], 0);
}

TEST(QuarnEvaluate, LatePhaseSwapsTheManTables) {
    Board b;
    set_position(b, "B:W21:B1");
    EvalTables e;
    build_eval_tables(b, e);
    // With the board full this square gave 11 and 8, so with two men left the higher value has
    // passed from White's man to Black's.
    EXPECT_EQ(e.WHITE_MAN_VALUE[sq(b, 18)], 9);
    EXPECT_EQ(e.BLACK_MAN_VALUE[sq(b, 18)], 11);
}

TEST(QuarnEvaluate, MaterialAndKingBonus) {
    Board b;
    set_position(b, "");
    EvalTables e;
    build_eval_tables(b, e);
    // These totals fit n * (120 - 2n), for example 12 * 96 = 1152 and 32 * 56 = 1792, so a piece
    // counts for less on average in a larger force.
    const int material[][2] = {{0, 0}, {1, 118}, {2, 232}, {12, 1152}, {32, 1792}};
    for (const auto& c : material) EXPECT_EQ(e.MATERIAL[c[0]], c[1]) << c[0];
    const int bonus[][2] = {{0, 0}, {1, 40}, {2, 72}, {3, 100}, {32, 42}};
    for (const auto& c : bonus) EXPECT_EQ(e.KING_BONUS[c[0]], c[1]) << c[0];
}

TEST(QuarnEvaluate, BackRowPatterns) {
    struct Case {
        const char* fen;
        int score;
    };
    // Turning the board round maps square n to 33 - n and changes the sign: W32 with B28 scores
    // 20, and its mirror image, B1 with W5, scores -20.
    const Case cases[] = {
        {"", 0},          {"W:W32:B28", 20},   {"W:W32,30:B9", 16},   {"W:W32,31,27:B9", 12}, {"W:W30,31,26:B21", 24},
        {"W:W5:B1", -20}, {"W:W24:B1,3", -16}, {"W:W12:B3,2,7", -24},
    };
    for (const Case& c : cases) {
        Board b;
        set_position(b, c.fen);
        EXPECT_EQ(back_row_terms(b), c.score) << c.fen;
    }
}

TEST(QuarnEvaluate, DoubleCornersHoldAKingAndAnEmptySquare) {
    struct Case {
        const char* fen;
        int score;
    };
    // The corner pairs are 1 with 5 and 28 with 32. Kings on 1 and 28 earn 16 twice, while kings
    // on both 1 and 5 leave no empty square and score 0. WK32 also scores 0 when the sides are
    // level at two pieces each.
    const Case cases[] = {
        {"W:W21,22,23:BK1", -16}, {"W:W21,22,23:BK5", -16}, {"W:W21,22,23:BK1,K28", -32}, {"W:W21,22,23:BK1,K5", 0},
        {"B:WK28:B10,11,12", 16}, {"B:WK32:B10,11,12", 16}, {"B:WK32,21:BK10,11", 0},     {"W:W21,22:B1", 0},
    };
    for (const Case& c : cases) {
        Board b;
        set_position(b, c.fen);
        EXPECT_EQ(double_corner_terms(b), c.score) << c.fen;
    }
}

TEST(QuarnEvaluate, KamikaziNegatesAndMindsTheLastPiece) {
    const char* fen = "W:W21:B1,2";
    Board normal, kamikazi;
    set_position(normal, fen);
    set_position(kamikazi, fen, MODE_KAMIKAZI);
    EvalTables e;
    build_eval_tables(normal, e);
    const int plain = evaluate(normal, e, 3);
    // White is down to one man, so the last-piece term comes on top of the changed sign.
    EXPECT_EQ(evaluate(kamikazi, e, 3), -plain - KAMIKAZI_LAST_PIECE);
    EXPECT_EQ(e.positions, 2u);
    EXPECT_EQ(e.max_ply, 3);
    Board start;
    set_position(start, "");
    build_eval_tables(start, e);
    EXPECT_EQ(evaluate(start, e, 1), 0);
}

TEST(QuarnEvaluate, MoveAndCaptureValuesFollowTheSides) {
    Board b;
    set_position(b, "");
    EvalTables e;
    build_eval_tables(b, e);
    const int f = sq(b, 11), t = sq(b, 15);
    // A better square for Black lowers the score, so the difference is taken the opposite way from
    // White's.
    EXPECT_EQ(move_value(e, BLACK_MAN, f, t), e.BLACK_MAN_VALUE[f] - e.BLACK_MAN_VALUE[t]);
    EXPECT_EQ(move_value(e, WHITE_MAN, f, t), e.WHITE_MAN_VALUE[t] - e.WHITE_MAN_VALUE[f]);
    EXPECT_EQ(move_value(e, BLACK_KING, f, t), e.KING_VALUE[f] - e.KING_VALUE[t]);
    EXPECT_EQ(capture_value(e, WHITE_KING, t), -e.KING_VALUE[t]);
    EXPECT_EQ(capture_value(e, BLACK_MAN, t), e.BLACK_MAN_VALUE[t]);
}

}  // namespace

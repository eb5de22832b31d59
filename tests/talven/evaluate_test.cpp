/*
 * Checks the evaluation tables and the sums taken from them, with White's advantage counted as
 * positive. The square values depend on the position, so a test places and counts the pieces,
 * calls build_eval_tables, and only then reads a table or calls evaluate. update_on_move and
 * update_on_capture adjust positional_sum step by step; tests set it to 0 first to see the change
 * of a single call.
 */
#include "evaluate.h"

#include <gtest/gtest.h>

#include "fixtures.h"

using namespace talven;
using talven_test::at;
using talven_test::place_pieces;

TEST(Evaluation, MaterialAndKingBonusTables) {
    Board b = talven_test::new_board();
    setup_board(b);
    EvalTables e;
    build_eval_tables(b, e);
    // These values fit n * (120 - 2 * n): 10 men give 10 * 100 = 1000 and 20 give 20 * 80 = 1600,
    // so a further man adds less the more there are.
    const int material[][2] = {{0, 0}, {1, 118}, {2, 232}, {10, 1000}, {20, 1600}, {25, 1750}};
    for (const auto& c : material) EXPECT_EQ(e.MATERIAL[c[0]], c[1]) << c[0];
    const int bonus[][2] = {{0, 0}, {1, 280}, {2, 406}, {3, 601}};
    for (const auto& c : bonus) EXPECT_EQ(e.KING_BONUS[c[0]], c[1]) << c[0];
}

struct SquareValueCase {
    int row, column;
    int16_t white, black, king;
};

TEST(Evaluation, OpeningValuesPreferHomeRows) {
    Board b = talven_test::new_board();
    setup_board(b);
    EvalTables e;
    build_eval_tables(b, e);
    // The base is 11 - row for White and row for Black, plus 1 in the centre columns. Row 5 gives
    // 6 + 1 = 7 and 5 + 1 = 6; row 4 gives White 7 + 1 + 2 = 10 and Black 4 + 1 = 5.
    const SquareValueCase cases[] = {
        {5, 4, 7, 6, 12},   // centre columns, paths blocked both ways
        {4, 5, 10, 5, 12},  // White's free run two rows ahead adds 2
    };
    for (const SquareValueCase& c : cases) {
        const int s = at(b, c.row, c.column);
        EXPECT_EQ(e.WHITE_MAN_VALUE[s], c.white) << c.row << "," << c.column;
        EXPECT_EQ(e.BLACK_MAN_VALUE[s], c.black) << c.row << "," << c.column;
        EXPECT_EQ(e.KING_VALUE[s], c.king) << c.row << "," << c.column;
    }
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 1, 1)], 0);  // dead squares
}

TEST(Evaluation, LaterPhaseDoublesAndPointsForward) {
    Board b = talven_test::new_board();
    setup_board(b);
    // 28 of 40 pieces: remove White's rows 1 and (one of) 2, Black's rows 10 and 9.
    for (int c = 1; c <= 10; ++c) {
        // Dead squares must stay dead, or the border between playable and unplayable squares would
        // be lost. The two rows lose five men each.
        b.squares[at(b, 1, c)] = b.squares[at(b, 1, c)] == SQ_DEAD ? SQ_DEAD : SQ_EMPTY;
        b.squares[at(b, 10, c)] = b.squares[at(b, 10, c)] == SQ_DEAD ? SQ_DEAD : SQ_EMPTY;
    }
    b.squares[at(b, 2, 1)] = SQ_EMPTY;
    b.squares[at(b, 9, 10)] = SQ_EMPTY;
    count_pieces(b);
    EvalTables e;
    build_eval_tables(b, e);
    // In the opening this square was worth 7 to White and 6 to Black. Now Black, four rows from
    // crowning, gets more than White, who has five to go.
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 5, 4)], 11);
    EXPECT_EQ(e.BLACK_MAN_VALUE[at(b, 5, 4)], 15);
}

TEST(Evaluation, RowBeforeCrowningWithFreeSquaresIsWorth62More) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{9, 4, WHITE_MAN}, {2, 5, BLACK_MAN}});
    EvalTables e;
    build_eval_tables(b, e);
    // Base after the phase steps: 20; row H - 1 adds 40 and 22 when clear.
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 9, 4)], 82);
    // The new man on (10,5) blocks one of the two squares ahead of (9,4), which is enough to lose
    // the 22. The tables must be rebuilt to notice it.
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{9, 4, WHITE_MAN}, {2, 5, BLACK_MAN}, {10, 5, BLACK_MAN}});
    build_eval_tables(b, e);
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 9, 4)], 60);
}

TEST(Evaluation, FreePathAndClearAhead) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{5, 4, WHITE_MAN}, {7, 2, BLACK_MAN}});
    const int s = at(b, 5, 4);
    // The directions passed are the mover's forward ones: south for White, north for Black. The
    // side is the enemy that can block.
    EXPECT_EQ(free_path(b, s, b.SW, b.SE, SIDE_BLACK), 1);  // (7,2) is two steps south-west
    b.squares[at(b, 7, 4)] = BLACK_MAN;
    EXPECT_EQ(free_path(b, s, b.SW, b.SE, SIDE_BLACK), 0);
    EXPECT_EQ(free_path(b, at(b, 1, 1), b.SW, b.SE, SIDE_BLACK), 0);  // dead square
    EXPECT_EQ(free_path(b, at(b, 4, 1), b.SW, b.SE, SIDE_BLACK), 1);  // (6,-1) is off the board
    // clear_ahead looks at the next row: the men two rows ahead on (7,2) and (7,4) do not matter,
    // the one on (6,5) does.
    EXPECT_TRUE(clear_ahead(b, s, b.SW, b.SE, SIDE_BLACK));
    b.squares[at(b, 6, 5)] = BLACK_MAN;
    EXPECT_FALSE(clear_ahead(b, s, b.SW, b.SE, SIDE_BLACK));
    // From the crowning row the path runs off the array: read as dead, no fault.
    EXPECT_EQ(free_path(b, at(b, 1, 2), b.NW, b.NE, SIDE_WHITE), 0);
}

TEST(Evaluation, BackRowPatternOnTheStandardBoard) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {});
    b.squares[b.playable_squares[50]] = WHITE_MAN;
    b.squares[b.playable_squares[45]] = BLACK_MAN;
    count_pieces(b);
    EvalTables e;
    build_eval_tables(b, e);
    // One man each cancels the material, so 70 is the pattern alone. The call also counts itself
    // in positions and passes its ply to max_ply.
    EXPECT_EQ(evaluate(b, e, 3), 70);
    EXPECT_EQ(e.positions, 1u);
    EXPECT_EQ(e.max_ply, 3);
    // Mirror image for Black: 1 and 6.
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {});
    b.squares[b.playable_squares[1]] = BLACK_MAN;
    b.squares[b.playable_squares[6]] = WHITE_MAN;
    count_pieces(b);
    build_eval_tables(b, e);
    EXPECT_EQ(evaluate(b, e, 1), -70);
}

TEST(Evaluation, StandardBoardEdgePairs) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {});
    b.squares[b.playable_squares[15]] = BLACK_MAN;
    b.squares[b.playable_squares[20]] = WHITE_MAN;
    count_pieces(b);
    EvalTables e;
    build_eval_tables(b, e);
    EXPECT_EQ(evaluate(b, e, 1), -8);
    // Square n is mirrored by 51 - n, so 36 and 31 with colours swapped are the image of 15 and 20
    // and cancel the -8.
    b.squares[b.playable_squares[36]] = WHITE_MAN;
    b.squares[b.playable_squares[31]] = BLACK_MAN;
    count_pieces(b);
    EXPECT_EQ(evaluate(b, e, 1), 0);  // equal material again, +8 against -8
}

TEST(Evaluation, SmallBoardBackRowWeights) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_POOL, SIDE_WHITE,
                 {{1, 2, WHITE_MAN}, {1, 6, WHITE_MAN}, {1, 4, WHITE_MAN}, {2, 5, WHITE_MAN}});
    EvalTables e;
    build_eval_tables(b, e);
    // The back-row terms depend on the build: 14 + 12 = 26 in one, 6 + 6 = 12 in the other.
    const int w20 = talven_test::SECOND_BUILD ? 6 : 12, w22 = talven_test::SECOND_BUILD ? 6 : 14;
    EXPECT_EQ(evaluate(b, e, 1), e.MATERIAL[4] + w22 + w20);
}

TEST(Evaluation, PairTermIsTakenAfterTheBoardChange) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{5, 4, WHITE_MAN}, {4, 3, WHITE_MAN}, {7, 8, BLACK_MAN}});
    EvalTables e;
    build_eval_tables(b, e);
    const int f = at(b, 5, 4), t = at(b, 6, 5);
    b.squares[f] = SQ_EMPTY;
    b.squares[t] = WHITE_MAN;
    e.positional_sum = 0;
    // The pair term reads the neighbours of f from the board, so the move must be made first.
    // Called earlier, t would still be empty and the pair around f would be missed.
    update_on_move(b, e, WHITE_MAN, f, t);
    // The man now on t and the man on (4,3) flank f.
    EXPECT_EQ(e.positional_sum, e.WHITE_MAN_VALUE[t] - e.WHITE_MAN_VALUE[f] - PAIR_WEIGHT);

    place_pieces(b, RULES_INTERNATIONAL, SIDE_BLACK, {{6, 5, BLACK_MAN}, {7, 6, BLACK_MAN}, {2, 1, WHITE_MAN}});
    build_eval_tables(b, e);
    const int bf = at(b, 6, 5), bt = at(b, 5, 4);
    b.squares[bf] = SQ_EMPTY;
    b.squares[bt] = BLACK_MAN;
    e.positional_sum = 0;
    update_on_move(b, e, BLACK_MAN, bf, bt);
    // Black's values count negatively, so the signs are the reverse of White's: the old square is
    // added, the new one subtracted, and the lost pair is added.
    EXPECT_EQ(e.positional_sum, e.BLACK_MAN_VALUE[bf] - e.BLACK_MAN_VALUE[bt] + PAIR_WEIGHT);
}

TEST(Evaluation, CaptureUpdatesAndKings) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_BLACK,
                 {{4, 3, WHITE_MAN}, {6, 5, WHITE_MAN}, {5, 8, WHITE_KING}, {9, 2, BLACK_KING}});
    EvalTables e;
    build_eval_tables(b, e);
    const int s = at(b, 5, 4);
    e.positional_sum = 0;
    update_on_capture(b, e, WHITE_MAN, s);  // (5,4) lay between two White men
    EXPECT_EQ(e.positional_sum, -e.WHITE_MAN_VALUE[s] - PAIR_WEIGHT);
    e.positional_sum = 0;
    // Kings have no pair term; their change comes from KING_VALUE alone.
    update_on_capture(b, e, WHITE_KING, at(b, 5, 8));
    EXPECT_EQ(e.positional_sum, -e.KING_VALUE[at(b, 5, 8)]);
    e.positional_sum = 0;
    update_on_move(b, e, BLACK_KING, at(b, 9, 2), at(b, 5, 6));
    EXPECT_EQ(e.positional_sum, e.KING_VALUE[at(b, 9, 2)] - e.KING_VALUE[at(b, 5, 6)]);
    // Long diagonal from (1,W) gets 2 more for kings; the centre loses 4.
    EXPECT_EQ(e.KING_VALUE[at(b, 5, 6)] - e.KING_VALUE[at(b, 6, 5)], 0);
    EXPECT_EQ(e.KING_VALUE[at(b, 2, 9)], 16 - 4 * 3 + 2);
    EXPECT_EQ(e.KING_VALUE[at(b, 6, 5)], 16 - 4 + 2);
}

TEST(Evaluation, CornersLoseInBothManTables) {
    Board b = talven_test::new_board();
    setup_board(b);  // (1,10) and (10,1) are playable on the standard board
    EvalTables e;
    build_eval_tables(b, e);
    // (1,10): 10 + 3 (row 1) - 2 (edge) + 1 (free path) - 4 (corner).
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 1, 10)], 8);
    // Black crowns on row 1, so the same corner is worth 55 to Black against 8 to White. One row
    // earlier the bonus is 40 and not 60.
    EXPECT_EQ(e.BLACK_MAN_VALUE[at(b, 1, 10)], 1 + 60 - 2 - 4);
    // (2,9): its neighbour loses 1 in both man tables.
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 2, 9)], 9 - 2 + 1 - 1);
    EXPECT_EQ(e.BLACK_MAN_VALUE[at(b, 2, 9)], 2 - 2 + 40 - 1);
    EXPECT_EQ(e.WHITE_MAN_VALUE[at(b, 10, 1)], 1 + 60 - 2 - 4);
}

/*
 * Checks that setup_board turns the settings into a consistent board, and that load_fen fills one
 * from text. The tests write the settings first, by rule set or by hand, then call setup_board and
 * read the squares, the number tables, the direction codes and the flags. Piece counts are kept
 * apart from the squares, so tests that edit a square call count_pieces before reading them.
 */
#include "board.h"

#include <gtest/gtest.h>

#include "fixtures.h"

using namespace talven;

namespace {

Board set_up(RuleSet rules) {
    Board b = talven_test::new_board();
    apply_rule_defaults(b.settings, rules);
    setup_board(b);
    return b;
}

// An index is row * stride + column. The 10x10 board has a stride of 12 because of its border, so
// row 10, column 9 is 129, and division and remainder give 10 and 9 back.
int row_of(const Board& b, int square) { return square / b.stride; }
int column_of(const Board& b, int square) { return square % b.stride; }

}  // namespace

struct StartCase {
    RuleSet rules;
    int playable;
    int white_first, white_last, black_first, black_last;
    int16_t side;
    int standard;
    int square1_row, square1_column;
};

class StartPosition : public ::testing::TestWithParam<StartCase> {};

// Walks the square numbers, which start at 1, and checks that playable_squares and square_number
// are inverse to each other. Numbers outside both men ranges must be empty, for example 21 to 30
// on the international board.
TEST_P(StartPosition, NumbersMenSideAndSquareOne) {
    const StartCase& c = GetParam();
    const Board b = set_up(c.rules);
    EXPECT_EQ(b.playable_count, c.playable);
    EXPECT_EQ(b.side_to_move, c.side);
    EXPECT_EQ(b.standard_board, c.standard);
    EXPECT_EQ(b.from_start, 1);
    for (int n = 1; n <= b.playable_count; ++n) {
        const int16_t code = b.squares[b.playable_squares[n]];
        int16_t expected = SQ_EMPTY;
        if (n >= c.white_first && n <= c.white_last) {
            expected = WHITE_MAN;
        } else if (n >= c.black_first && n <= c.black_last) {
            expected = BLACK_MAN;
        }
        EXPECT_EQ(code, expected) << "square " << n;
        EXPECT_EQ(b.square_number[b.playable_squares[n]], n);
    }
    EXPECT_EQ(row_of(b, b.playable_squares[1]), c.square1_row);
    EXPECT_EQ(column_of(b, b.playable_squares[1]), c.square1_column);
}

// The second build numbers the Spanish board from the highest index too.
constexpr StartCase SPANISH_START = talven_test::SECOND_BUILD
                                        ? StartCase{RULES_SPANISH, 32, 21, 32, 1, 12, SIDE_WHITE, 0, 8, 8}
                                        : StartCase{RULES_SPANISH, 32, 1, 12, 21, 32, SIDE_WHITE, 0, 1, 1};

// Rows count from White's end, so a square 1 on row 10 or 8 means that the numbering starts at
// Black's end. Test names come from the rule set alone and must be unique, so a second case for
// the same rules would need another naming scheme.
INSTANTIATE_TEST_SUITE_P(RuleSets, StartPosition,
                         ::testing::Values(StartCase{RULES_INTERNATIONAL, 50, 31, 50, 1, 20, SIDE_WHITE, 1, 10, 9},
                                           SPANISH_START, StartCase{RULES_POOL, 32, 21, 32, 1, 12, SIDE_BLACK, 0, 8, 7},
                                           StartCase{RULES_RUSSIAN, 32, 21, 32, 1, 12, SIDE_BLACK, 0, 8, 7}),
                         talven_test::NameByRules());

TEST(BoardModel, RuleFlagsFollowTheRuleSetAndKeepTheHiddenSwitch) {
    struct FlagCase {
        RuleSet rules;
        int16_t majority_off, crown_mid, back_capture;
    };
    const FlagCase cases[] = {
        {RULES_INTERNATIONAL, 0, 0, 1}, {RULES_SPANISH, 0, 0, 0}, {RULES_POOL, 1, 0, 1}, {RULES_RUSSIAN, 1, 1, 1}};
    Board b = talven_test::new_board();
    b.rules.rules_no_capture_filter = 1;
    for (const FlagCase& c : cases) {
        apply_rule_defaults(b.settings, c.rules);
        // 7 is not a value any case expects, so a setup that left the flag alone would fail for
        // each rule set.
        b.rules.rules_majority_off = 7;  // flipped by a hidden key during the last game
        setup_board(b);
        EXPECT_EQ(b.rules.rules_majority_off, c.majority_off);
        EXPECT_EQ(b.rules.rules_crown_mid_capture, c.crown_mid);
        EXPECT_EQ(b.rules.rules_men_back_capture, c.back_capture);
        EXPECT_EQ(b.rules.rules_no_capture_filter, 1);
    }
}

// The expected values fit (height / 2 - 1) * width / 2, with width as the first argument: 6 by 8
// gives 3 * 6 / 2 = 9.
TEST(BoardModel, DefaultMenFollowTheFormula) {
    EXPECT_EQ(default_men(10, 10), 20);
    EXPECT_EQ(default_men(8, 8), 12);
    EXPECT_EQ(default_men(9, 10), 18);
    EXPECT_EQ(default_men(6, 8), 9);
    EXPECT_EQ(default_men(4, 4), 2);
}

TEST(BoardModel, OnlyTheTenByTenParityZeroBoardIsStandard) {
    Board b = talven_test::new_board();
    b.settings.board_width = 9;
    b.settings.men_per_side = default_men(9, 10);
    setup_board(b);
    EXPECT_EQ(b.standard_board, 0);
    b.settings.board_width = 10;
    b.settings.corner_parity = 1;
    setup_board(b);
    EXPECT_EQ(b.standard_board, 0);
    // The other colour is played on: (1,1) is now a playable square.
    EXPECT_EQ(b.squares[square_index(b, 1, 1)], WHITE_MAN);
    EXPECT_EQ(b.squares[square_index(b, 1, 2)], SQ_DEAD);
}

TEST(BoardModel, BorderAndCrownRows) {
    const Board b = set_up(RULES_POOL);
    for (int c = 0; c <= b.width + 1; ++c) {
        EXPECT_EQ(b.squares[square_index(b, 0, c)], SQ_DEAD);
        EXPECT_EQ(b.squares[square_index(b, b.height + 1, c)], SQ_DEAD);
    }
    for (int r = 0; r <= b.height + 1; ++r) {
        EXPECT_EQ(b.squares[square_index(b, r, 0)], SQ_DEAD);
        EXPECT_EQ(b.squares[square_index(b, r, b.width + 1)], SQ_DEAD);
    }
    for (int c = 1; c <= b.width; ++c) {
        // crown_row names the side that crowns on a square: Black moves towards row 1 and White
        // towards the last row. Rows between hold 0.
        EXPECT_EQ(b.crown_row[square_index(b, 1, c)], SIDE_BLACK);
        EXPECT_EQ(b.crown_row[square_index(b, b.height, c)], SIDE_WHITE);
        EXPECT_EQ(b.crown_row[square_index(b, 4, c)], 0);
    }
}

TEST(BoardModel, SentinelsAndDirectionCodes) {
    const Board b = set_up(RULES_INTERNATIONAL);
    // The entries after the last playable square hold index 1, which is row 0, column 1: a dead
    // border square.
    for (int k = 1; k <= PLAYABLE_SENTINELS; ++k) EXPECT_EQ(b.playable_squares[b.playable_count + k], 1);
    const int16_t dirs[4] = {b.NW, b.NE, b.SW, b.SE};
    for (int d = 0; d < 4; ++d) {
        // The mask makes a negative difference a valid table index: -13 & 511 is 499. Nine steps
        // are the longest diagonal of a 10x10 board, and multiples of 11 and 13 first meet at 143,
        // so no two directions share an entry here.
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(b.direction_code[(k * dirs[d]) & 511], d + 1) << d << " " << k;
    }
    EXPECT_EQ(b.NW, -13);
    EXPECT_EQ(b.SE, 13);
    EXPECT_EQ(b.last_index, 143);
}

TEST(BoardModel, SetUpStopsAtTheMiddleWhenMenDoNotFit) {
    Board b = talven_test::new_board();
    b.settings.board_width = 4;
    b.settings.board_height = 4;
    b.settings.men_per_side = 8;  // all eight playable squares
    setup_board(b);
    count_pieces(b);
    const int middle = b.last_index / 2;
    // Each half has two rows with two playable squares, so four of the eight men find a place and
    // neither side crosses the middle.
    EXPECT_EQ(b.piece_count[WHITE_MAN], 4);
    EXPECT_EQ(b.piece_count[BLACK_MAN], 4);
    for (int i = 0; i <= b.last_index; ++i) {
        if (b.squares[i] == WHITE_MAN) {
            EXPECT_LT(i, middle);
        }
        if (b.squares[i] == BLACK_MAN) {
            EXPECT_GT(i, middle);
        }
    }
}

TEST(BoardModel, OddHeightSharesTheMiddleRowAtTheMiddleIndex) {
    Board b = talven_test::new_board();
    b.settings.board_width = 6;
    b.settings.board_height = 5;
    b.settings.men_per_side = 5;
    setup_board(b);
    // Rows 1-2 hold 6 playable squares; White takes 5 of them from the low end,
    // Black takes row 5 (3) and the two highest squares of row 4.
    count_pieces(b);
    EXPECT_EQ(b.piece_count[WHITE_MAN], 5);
    EXPECT_EQ(b.piece_count[BLACK_MAN], 5);
    EXPECT_EQ(b.squares[square_index(b, 2, 3)], WHITE_MAN);
    EXPECT_EQ(b.squares[square_index(b, 2, 5)], SQ_EMPTY);
    EXPECT_EQ(b.squares[square_index(b, 4, 1)], SQ_EMPTY);
    EXPECT_EQ(b.squares[square_index(b, 4, 3)], BLACK_MAN);
    // With more men, the shared row 3 splits at last_index / 2.
    b.settings.men_per_side = 9;
    setup_board(b);
    const int middle = b.last_index / 2;
    for (int c = 1; c <= b.width; ++c) {
        const int i = square_index(b, 3, c);
        if (b.squares[i] == SQ_DEAD) continue;
        // Rows 1-2 and 4-5 take six men each, so both sides want three more from the same three
        // squares of row 3. The index comparison decides who gets which.
        EXPECT_EQ(b.squares[i], i < middle ? WHITE_MAN : BLACK_MAN) << c;
    }
}

TEST(BoardModel, OpponentAndPieceCounts) {
    EXPECT_EQ(opponent_of(SIDE_BLACK), SIDE_WHITE);
    EXPECT_EQ(opponent_of(SIDE_WHITE), SIDE_BLACK);
    Board b = set_up(RULES_INTERNATIONAL);
    b.squares[b.playable_squares[1]] = BLACK_KING;
    // The counts do not follow a direct write to squares; after this call the 20 Black pieces are
    // 19 men and one king.
    count_pieces(b);
    EXPECT_EQ(b.piece_count[BLACK_MAN], 19);
    EXPECT_EQ(b.piece_count[BLACK_KING], 1);
    EXPECT_EQ(b.piece_count[WHITE_MAN], 20);
    EXPECT_EQ(side_piece_count(b, SIDE_BLACK), 20);
}

TEST(BoardModel, SizesOutsideTheRangeAreClamped) {
    Board b = talven_test::new_board();
    b.settings.board_width = 14;
    b.settings.board_height = 2;
    setup_board(b);
    EXPECT_EQ(b.width, MAX_SIDE);
    EXPECT_EQ(b.height, MIN_SIDE);
    EXPECT_LT(b.last_index, BOARD_SIZE);
}

TEST(Fen, ReadsSquareNumbersKingsAndRanges) {
    Board b = talven_test::new_board();
    // K applies to the one number after it, so 7 is a king and 1 a man. A range such as 31-33
    // includes both ends.
    ASSERT_TRUE(load_fen(b, "B:W31-33,K45:BK7,1"));
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
    EXPECT_EQ(b.squares[b.playable_squares[31]], WHITE_MAN);
    EXPECT_EQ(b.squares[b.playable_squares[33]], WHITE_MAN);
    EXPECT_EQ(b.squares[b.playable_squares[45]], WHITE_KING);
    EXPECT_EQ(b.squares[b.playable_squares[7]], BLACK_KING);
    EXPECT_EQ(b.squares[b.playable_squares[1]], BLACK_MAN);
    // 31, 32, 33 and 45 for White with 7 and 1 for Black make six, so nothing else is on the board
    // and load_fen has already counted.
    EXPECT_EQ(
        b.piece_count[WHITE_MAN] + b.piece_count[WHITE_KING] + b.piece_count[BLACK_MAN] + b.piece_count[BLACK_KING], 6);
    EXPECT_EQ(b.from_start, 0);
    // Refused in turn: a number beyond the 50 squares, an unknown side letter, and a square that
    // is not a number.
    EXPECT_FALSE(load_fen(b, "W:W51:B1"));
    EXPECT_FALSE(load_fen(b, "X:W1:B2"));
    EXPECT_FALSE(load_fen(b, "W:Wx:B2"));
}

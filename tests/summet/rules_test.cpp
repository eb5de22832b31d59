/*
 * Checks the game rules without the screen or the search: how a numbered map becomes a bordered
 * grid, which cells the side to move may take, what a capture does to score, negate mode and
 * cursor, and the texts and figures drawn from a game. Grids come either from the generator
 * through map_game or by hand through make_game, which leaves player, cursor and scores at their
 * defaults. Cells are addressed from 1, column first, with a border around them at 0 and size + 1.
 */
#include "rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"

using namespace summet;
using summet_test::make_game;
using summet_test::map_game;

namespace {

std::vector<int> row_of(const Game& g, int y) {
    std::vector<int> row;
    for (int x = 1; x <= g.size; ++x) row.push_back(g.cell(x, y));
    return row;
}

TEST(SummetGrid, Map1On8x8StartsWithTheKnownRows) {
    const Game g = map_game(8, 1);
    EXPECT_EQ(row_of(g, 1), (std::vector<int>{0, 2, 0, 0, 2, 5, 6, 4}));
    EXPECT_EQ(row_of(g, 2), (std::vector<int>{2, 0, 20, 0, 20, 20, 7, 35}));
}

TEST(SummetGrid, Map3On4x4WholeGrid) {
    const Game g = map_game(4, 3);
    EXPECT_EQ(row_of(g, 1), (std::vector<int>{0, 5, 2, 5}));
    EXPECT_EQ(row_of(g, 2), (std::vector<int>{5, 3, 9, 0}));
    EXPECT_EQ(row_of(g, 3), (std::vector<int>{2, 9, -1, 4}));
    EXPECT_EQ(row_of(g, 4), (std::vector<int>{5, 0, 4, 25}));
    // With size 4 the border lies at 0 and 5, so this walks all four sides, corners included.
    for (int i = 0; i <= 5; ++i) {
        for (const int j : {0, 5}) {
            EXPECT_EQ(g.cell(i, j), BORDER);
            EXPECT_EQ(g.cell(j, i), BORDER);
        }
    }
}

// Every map and size: symmetric, values from the generator's range only,
// the large numbers never on the first row or column.
TEST(SummetGrid, MapsAreSymmetricWithTheirValueRanges) {
    for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) {
        // Map 0 is left out because its grid depends on the clock.
        for (int map = 1; map < MAP_COUNT; ++map) {
            const Game g = map_game(size, map);
            for (int y = 1; y <= size; ++y) {
                for (int x = 1; x <= size; ++x) {
                    const int v = g.cell(x, y);
                    EXPECT_EQ(v, g.cell(y, x)) << size << " " << map;
                    const bool edge = x == 1 || y == 1;
                    // The small range takes in 0 for an empty cell and -1 for a negator; the large
                    // one is 15, 20 and so on up to 40.
                    const bool small = v >= -1 && v <= 9;
                    const bool large = v >= 15 && v <= 40 && v % 5 == 0;
                    EXPECT_TRUE(edge ? small : small || large) << v;
                }
            }
        }
    }
}

TEST(SummetGrid, WithoutNegatorsTheNegatorDrawsBecomeOnes) {
    // Both games use the same map, so a cell that differs can only come from the negators setting.
    // Turning it off must not shift the numbers drawn for the other cells.
    const Game on = map_game(8, 1, 1), off = map_game(8, 1, 0);
    int negators = 0;
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            if (on.cell(x, y) == NEGATOR) {
                ++negators;
                EXPECT_EQ(off.cell(x, y), 1);
            } else {
                EXPECT_EQ(off.cell(x, y), on.cell(x, y));
            }
        }
    }
    // Without a negator on the map the comparison above would prove nothing about them.
    EXPECT_GT(negators, 0);
}

TEST(SummetGrid, MapZeroSeedsFromTheLowSixteenBitsOfTheClock) {
    Settings s;
    Game from_clock, fixed;
    uint32_t state = 0;
    // The low sixteen bits of 0x30005 are 5, so this grid has to equal that of map 5. The same
    // state variable goes into both calls, and whatever the first leaves there must not alter the
    // second grid.
    capture_new_game(from_clock, s, state, 0x30005u);
    s.map = 5;
    capture_new_game(fixed, s, state, 0);
    EXPECT_EQ(from_clock.grid, fixed.grid);
}

TEST(SummetGrid, NewGameResetsTheState) {
    // The game is used again after its fields have been changed, so a field that capture_new_game
    // failed to reset would keep its old value and show up below.
    Game g = map_game(6, 2);
    g.player = VERTICAL;
    g.vertical_score = 7;
    g.negate = 1;
    g.auto_play = true;
    g.cursor_x = 3;
    Settings s;
    s.size = 6;
    s.map = 2;
    uint32_t state = 0;
    capture_new_game(g, s, state, 0);
    EXPECT_EQ(g.player, ACROSS);
    EXPECT_EQ(g.vertical_score, 0);
    EXPECT_EQ(g.across_score, 0);
    EXPECT_EQ(g.negate, 0);
    EXPECT_FALSE(g.auto_play);
    EXPECT_EQ(g.cursor_x, 1);
    EXPECT_EQ(g.cursor_y, 1);
    EXPECT_EQ(g.stride, 8);
}

struct LineCase {
    const char* name;
    int16_t player, cursor_x, cursor_y;
    // Pairs are column then row, listed row by row from the top, because the test compares them in
    // the order of its scan.
    std::vector<std::pair<int, int>> legal;
};

class SummetLine : public testing::TestWithParam<LineCase> {};

// Grid: row 1 empty, row 2 holds 3 0 -1 7, column 3 holds 0 -1 8 0.
TEST_P(SummetLine, LegalCellsAreTheNonZeroCellsOfTheLine) {
    const LineCase& c = GetParam();
    Game g = make_game(4, {{0, 0, 0, 0}, {3, 0, -1, 7}, {0, 5, 8, 0}, {4, 4, 0, 0}});
    g.player = c.player;
    g.cursor_x = c.cursor_x;
    g.cursor_y = c.cursor_y;
    std::vector<std::pair<int, int>> legal;
    // The scan includes the border, whose cells are not zero either: a rule that only asked for a
    // non-zero cell on the line would wrongly accept (0, 2) for Across on row 2.
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 5; ++x)
            if (is_legal(g, x, y)) legal.emplace_back(x, y);
    EXPECT_EQ(legal, c.legal);
    EXPECT_EQ(has_move(g), !c.legal.empty());
}

INSTANTIATE_TEST_SUITE_P(Sides, SummetLine,
                         testing::Values(LineCase{"AcrossRow2", ACROSS, 3, 2, {{1, 2}, {3, 2}, {4, 2}}},
                                         LineCase{"VerticalColumn3", VERTICAL, 3, 2, {{3, 2}, {3, 3}}},
                                         LineCase{"VerticalColumn4", VERTICAL, 4, 3, {{4, 2}}},
                                         LineCase{"AcrossEmptyRow", ACROSS, 2, 1, {}},
                                         LineCase{"AcrossRow4", ACROSS, 1, 4, {{1, 4}, {2, 4}}}),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(SummetLine, OnlyNegatorsLeftIsStillAMove) {
    // Across has to be on row 1 by default here; column A is empty, so Vertical would have no
    // move.
    Game g = make_game(4, {{0, -1, 0, -1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    EXPECT_TRUE(has_move(g));
    EXPECT_TRUE(is_legal(g, 2, 1));
    EXPECT_FALSE(is_legal(g, 1, 1));
}

TEST(SummetCapture, NegatorsSwitchNegateModeAndScoreNothing) {
    // Captures here do not follow the turn or the line, since capture_cell leaves that check to
    // is_legal. It returns the signed change to the mover's score.
    Game g = make_game(4, {{5, -1, 9, -1}, {3, 0, 0, 0}, {0, 0, 0, 0}, {6, 0, 0, 0}});
    EXPECT_EQ(capture_cell(g, 1, 1), 5);
    EXPECT_EQ(g.across_score, 5);
    EXPECT_EQ(g.cell(1, 1), EMPTY);
    EXPECT_EQ(capture_cell(g, 2, 1), 0);
    EXPECT_EQ(g.negate, 1);
    EXPECT_EQ(g.across_score, 5);
    // In negate mode the taker loses the number, down below zero.
    EXPECT_EQ(capture_cell(g, 3, 1), -9);
    EXPECT_EQ(g.across_score, -4);
    EXPECT_EQ(g.cursor_x, 3);
    // Negate mode belongs to the game and not to a side: Across switched it on, and Vertical now
    // loses 6 by it.
    switch_player(g);
    EXPECT_EQ(capture_cell(g, 1, 4), -6);
    EXPECT_EQ(g.vertical_score, -6);
    // A negator taken in negate mode turns it off; the next number counts again.
    EXPECT_EQ(capture_cell(g, 4, 1), 0);
    EXPECT_EQ(g.negate, 0);
    EXPECT_EQ(g.vertical_score, -6);
    EXPECT_EQ(capture_cell(g, 1, 2), 3);
    EXPECT_EQ(g.vertical_score, -3);
    EXPECT_EQ(g.cursor_x, 1);
    EXPECT_EQ(g.cursor_y, 2);
}

TEST(SummetResult, TextFollowsTheLead) {
    Game g;
    // The texts are all 14 characters long, and the comparison counts the trailing blanks. The
    // last case has two negative scores, where -1 leads -3.
    const struct {
        int vertical, across;
        const char* text;
    } cases[] = {
        {5, 3, "Vertical wins!"}, {-2, 4, "Across wins!  "}, {7, 7, "Its a draw!   "}, {-1, -3, "Vertical wins!"}};
    for (const auto& c : cases) {
        g.vertical_score = static_cast<int16_t>(c.vertical);
        g.across_score = static_cast<int16_t>(c.across);
        EXPECT_STREQ(result_text(g), c.text);
    }
}

TEST(SummetFill, CountsNonZeroCellsOfTheGrid) {
    const Game g = make_game(4, {{1, 0, 0, 2}, {3, 0, -1, 7}, {0, 5, 8, 0}, {4, 4, 0, 0}});
    // Negators count as filled, which gives 9 cells of 16. Multiplying first matters in whole
    // numbers: 900 / 16 is 56, while 9 / 16 would already be 0.
    EXPECT_EQ(fill_percent(g), 9 * 100 / 16);
}

TEST(SummetNames, ColumnLetterThenRow) {
    char name[4];
    cell_name(1, 1, name);
    EXPECT_STREQ(name, "A1");
    cell_name(8, 3, name);
    EXPECT_STREQ(name, "H3");
}

}  // namespace

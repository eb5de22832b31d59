/*
 * Checks the rules of the board without a screen: the starting layout, holes, legal points, the
 * drawn position and point names. Most tests build a position with new_game or from drawn rows,
 * then compare it as rows or ask about single points. The expected boards show that an empty point
 * is legal when its eight neighbours include both colours, and that start stones take precedence
 * over holes.
 */
#include <gtest/gtest.h>

#include <utility>

#include "fixture.h"

using belmor_test::board_from_rows;
using belmor_test::rows_with_legal;

namespace {

// The settings must be filled in before five_new_game, which lays out the board from them.
belmor::FiveGame new_game(int size, int grid) {
    belmor::FiveGame g;
    g.settings.size = size;
    g.settings.grid = grid;
    belmor::five_new_game(g);
    return g;
}

TEST(BelmorRules, StartStonesOnNineByNineCrossWithTheCentreEmpty) {
    const std::vector<std::string> expected = {
        ".........",  //
        ".........",  //
        "..X...O..",  // C3 black, G3 white
        "...O.X...",  // D4 white, F4 black
        ".........",  //
        "...X.O...",  // D6 black, F6 white
        "..O...X..",  // C7 white, G7 black
        ".........",  //
        ".........",
    };
    belmor::FiveGame g = new_game(9, 0);
    std::vector<std::string> stones;
    for (std::string row : rows_with_legal(g)) {
        // Legal marks are turned back into empty points, as this test compares the stones alone.
        for (char& c : row)
            if (c == '+') c = '.';
        stones.push_back(row);
    }
    EXPECT_EQ(stones, expected);
    EXPECT_EQ(g.side, belmor::WHITE);
    // The stride is the size plus a border point at each end of a row: 9 + 2 = 11.
    EXPECT_EQ(g.stride, 11);
    // Indices 0 and 10 are the border around points 1 to 9. It reads as OFF_BOARD, the same code
    // as a hole.
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(belmor::point_at(g, i, 0), belmor::OFF_BOARD);
        EXPECT_EQ(belmor::point_at(g, i, 10), belmor::OFF_BOARD);
        EXPECT_EQ(belmor::point_at(g, 0, i), belmor::OFF_BOARD);
        EXPECT_EQ(belmor::point_at(g, 10, i), belmor::OFF_BOARD);
    }
}

TEST(BelmorRules, LegalPointsOnSevenBySeven) {
    struct Case {
        int grid;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> plain = {
        ".......",  //
        ".X+++O.",  //
        ".+O+X+.",  //
        ".+++++.",  //
        ".+X+O+.",  //
        ".O+++X.",  //
        ".......",
    };
    const std::vector<Case> cases = {
        {0, plain},
        // Holes at x, y in {2, 7}: the one on (2, 2) is under a stone.
        {1, {".......", ".X+++O#", ".+O+X+.", ".+++++.", ".+X+O+.", ".O+++X.", ".#....#"}},
        // Holes at x, y in {2, 6}: every one is under a start stone.
        {2, plain},
        // Holes at x, y in {2, 5}: (2, 5) and (5, 2) stay holes.
        {3, {".......", ".X++#O.", ".+O+X+.", ".+++++.", ".#X+O+.", ".O+++X.", "......."}},
    };
    // rows_with_legal draws a stone before it considers a hole, and a hole before a legal point,
    // so one picture checks all three.
    for (const Case& c : cases) EXPECT_EQ(rows_with_legal(new_game(7, c.grid)), c.rows) << "grid " << c.grid;
}

TEST(BelmorRules, HolesOnNineByNineForEachGridMode) {
    struct Case {
        int grid;
        std::vector<std::pair<int, int>> holes;
    };
    const std::vector<Case> cases = {
        {0, {}},
        // (7, 7) is under Black's G7.
        {1, {{2, 2}, {2, 7}, {7, 2}}},
        // (6, 6) would be the fourth, but White's start stone F6 is on it.
        {2, {{2, 2}, {2, 6}, {6, 2}}},
        {3, {{2, 2}, {2, 5}, {2, 8}, {5, 2}, {5, 5}, {5, 8}, {8, 2}, {8, 5}, {8, 8}}},
    };
    for (const Case& c : cases) {
        const belmor::FiveGame g = new_game(9, c.grid);
        std::vector<std::pair<int, int>> holes;
        // x is the outer loop, so holes are collected column by column; the expected lists must
        // keep that order, with (2, 7) before (7, 2).
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y)
                if (belmor::point_at(g, x, y) == belmor::OFF_BOARD) holes.push_back({x, y});
        EXPECT_EQ(holes, c.holes) << "grid " << c.grid;
    }
    EXPECT_EQ(belmor::point_at(new_game(9, 2), 6, 6), belmor::WHITE);
}

TEST(BelmorRules, EmptyNeighbourhoodIsNeverLegal) {
    const belmor::FiveGame g = new_game(19, 0);
    EXPECT_FALSE(belmor::is_legal_point(g, 1, 1));
    EXPECT_FALSE(belmor::is_legal_point(g, 19, 19));
    EXPECT_FALSE(belmor::is_legal_point(g, 5, 5));
    EXPECT_TRUE(belmor::is_legal_point(g, 10, 10));  // between the crossing diagonals
    // Touching one colour twice is not enough; holes count for neither.
    const belmor::FiveGame h = board_from_rows({
        "O.O....",  //
        ".......",  //
        "#.X....",  //
        ".......",  //
        ".......",  //
        ".......",  //
        ".......",
    });
    // B1 touches White at A1 and C1 but no black stone. B2 touches the same two and Black's C3, so
    // it is legal. A4 has only the hole A3 beside it.
    EXPECT_FALSE(belmor::is_legal_point(h, 2, 1));
    EXPECT_TRUE(belmor::is_legal_point(h, 2, 2));
    EXPECT_FALSE(belmor::is_legal_point(h, 1, 4));
}

TEST(BelmorRules, BoardWithoutLegalPointIsDrawn) {
    belmor::FiveGame g = board_from_rows({
        "OOXXOOX",  //
        "XXOOXXO",  //
        "OOXXOOX",  //
        "XXOOX.O",  // the one empty point is surrounded by ... both colours
        "OOXXOOX",  //
        "XXOOXXO",  //
        "OOXXOOX",
    });
    // F4 is the one empty point, with White at E3 and Black at G3 among its neighbours. Filling it
    // leaves no legal point.
    EXPECT_TRUE(belmor::has_legal_point(g));
    g.board[belmor::point_index(g, 6, 4)] = belmor::WHITE;
    EXPECT_FALSE(belmor::has_legal_point(g));
    // With nothing to choose, choose_point must report that and leave the generator state alone,
    // so a drawn game does not disturb later draws.
    uint32_t seed = 77;
    const belmor::PointChoice choice = belmor::choose_point(g, seed);
    EXPECT_FALSE(choice.found);
    EXPECT_EQ(seed, 77u);
}

TEST(BelmorRules, PointNamesRoundTrip) {
    // Room for the longest name, a letter and two digits, plus the terminator.
    char name[4];
    belmor::format_point(5, 5, name);
    EXPECT_STREQ(name, "E5");
    belmor::format_point(19, 12, name);
    EXPECT_STREQ(name, "S12");
    int x = 0, y = 0;
    EXPECT_TRUE(belmor::parse_point("S19", 19, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(19, 19));
    // For size 9, J is the tenth column and 10 is past the last row. Row 0, a leading zero, a
    // small letter, trailing text and a digit before the letter are refused too.
    for (const char* bad : {"", "E", "J5", "E10", "E0", "E05", "e5", "E5x", "5E"})
        EXPECT_FALSE(belmor::parse_point(bad, 9, x, y)) << bad;
}

}  // namespace

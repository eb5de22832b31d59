#include <gtest/gtest.h>

#include "fixture.h"
#include "vocab/random.h"

using belmor_test::board_from_rows;

namespace {

// One row of nine points as row 5 of an empty 9 x 9 board; '?' is scored.
struct PatternCase {
    const char* row;
    int side;
    int lose;
    int score;
    int run;
};

TEST(BelmorPattern, ScoresALineThroughThePoint) {
    // Off the row every axis is a lone stone with open ends: 1 each (10 each
    // when playing to lose), except at the edge, where the border blocks.
    // clang-format off
    const PatternCase cases[] = {
        {".OOO?....", belmor::WHITE, 0, 400 + 3, 0},
        {"XOOO?....", belmor::WHITE, 0, 30 + 3, 0},
        {"XOOO?X...", belmor::WHITE, 0, 0 + 3, 0},
        {".OO?.OO..", belmor::WHITE, 0, 60 + 3, 0},
        {"OO?.OO...", belmor::WHITE, 0, 6 + 3, 0},
        {".OO?OO...", belmor::WHITE, 0, 1000 + 3, 5},
        {"OOOO?OOOO", belmor::WHITE, 0, 1000 + 3, 5},
        {"?OOO.....", belmor::WHITE, 0, 30 + 1, 0},
        {"#OO?.....", belmor::WHITE, 0, 6 + 3, 0},
        {".XXX?O...", belmor::BLACK, 0, 30 + 3, 0},
        {".XXX?O...", belmor::WHITE, 0, 3 + 3, 0},
        {"OX?XO....", belmor::BLACK, 0, 0 + 3, 0},
        {"O.?.O....", belmor::BLACK, 0, 1 + 3, 0},
        {".OOO?....", belmor::WHITE, 1, -(1000 + 30), 4},
        {".OO?O....", belmor::WHITE, 1, -(1000 + 30), 4},
        {"XOO?X....", belmor::WHITE, 1, -(0 + 30), 0},
        {"XOO?.....", belmor::WHITE, 1, -(30 + 30), 0},
        {".O?......", belmor::WHITE, 1, -(60 + 30), 0},
        {"X?X......", belmor::WHITE, 1, -(-1 + 30), 0},
    };
    // clang-format on
    for (const PatternCase& c : cases) {
        std::vector<std::string> rows(9, ".........");
        rows[4] = c.row;
        const int x = int(rows[4].find('?')) + 1;
        rows[4][x - 1] = '.';
        belmor::FiveGame g = board_from_rows(rows, c.lose);
        g.run = -1;
        EXPECT_EQ(belmor::pattern_score(g, x, 5, c.side), c.score) << c.row << " lose " << c.lose;
        EXPECT_EQ(g.run, c.run) << c.row << " lose " << c.lose;
    }
}

TEST(BelmorPattern, EveryAxisCounts) {
    // Down-left, vertical and down-right runs through D4.
    belmor::FiveGame g = board_from_rows({
        ".......",  //
        "...O...",  //
        "..XO#..",  //
        ".......",  //
        "..OO...",  //
        ".O.O...",  //
        ".......",
    });
    // Horizontal 1; down-left n 3 with the hole E3 at one end 6; vertical
    // n 5 1000; down-right n 1 with Black's C3 at one end 0.
    EXPECT_EQ(belmor::pattern_score(g, 4, 4, belmor::WHITE), 1 + 6 + 1000 + 0);
    EXPECT_EQ(g.run, 5);
}

TEST(BelmorChoice, OpponentScoreShiftRoundsDown) {
    // D4 for White: its own 60 + 60 + 60 - 1 = 179; Black's there is
    // -1 - 1 - 1 + 0 = -3, and -3 >> 1 is -2.
    belmor::FiveGame g = board_from_rows({
        ".......",  //
        ".......",  //
        "..#OO..",  //
        "..OOO..",  //
        "..OOX..",  //
        ".....#.",  //
        ".......",
    });
    EXPECT_EQ(belmor::pattern_score(g, 4, 4, belmor::BLACK), -3);
    g.board[belmor::point_index(g, 4, 4)] = belmor::EMPTY;
    g.side = belmor::WHITE;
    EXPECT_EQ(belmor::point_value(g, 4, 4), 179 - 2);

    // Playing to lose: B1 is 0 + (-6 >> 3) = -1 and B2 -26 + (-26 >> 3) = -30.
    belmor::FiveGame h =
        board_from_rows({"O.X....", ".......", ".......", ".......", ".......", ".......", "......."}, 1);
    EXPECT_EQ(belmor::point_value(h, 2, 1), -1);
    EXPECT_EQ(belmor::point_value(h, 2, 2), -30);
    uint32_t seed = 5;
    const belmor::PointChoice choice = belmor::choose_point(h, seed);
    EXPECT_EQ(choice.x, 2);
    EXPECT_EQ(choice.y, 1);
    EXPECT_EQ(choice.value, -1);
    EXPECT_EQ(seed, 5u);  // no tie, no draw
}

TEST(BelmorChoice, CentreBonusOnlyOnLargeBoards) {
    belmor::FiveGame g;
    g.settings.size = 13;
    belmor::five_new_game(g);
    // F6 (6, 6) lies inside 5 < x < 8 on 13 x 13; its value there is one
    // more than its plain scores.
    g.board.fill(belmor::OFF_BOARD);
    for (int y = 1; y <= 13; ++y)
        for (int x = 1; x <= 13; ++x) g.board[belmor::point_index(g, x, y)] = belmor::EMPTY;
    const int plain =
        belmor::pattern_score(g, 6, 6, belmor::WHITE) + (belmor::pattern_score(g, 6, 6, belmor::BLACK) >> 1);
    EXPECT_EQ(belmor::point_value(g, 6, 6), plain + 1);
    EXPECT_EQ(belmor::point_value(g, 5, 6), plain);
    EXPECT_EQ(belmor::point_value(g, 6, 8), plain);
}

struct Seen {
    std::vector<std::pair<int, int>> points;
    std::vector<int> values;
};

void note_best(void* context, const belmor::PointChoice& best) {
    auto& seen = *static_cast<Seen*>(context);
    seen.points.push_back({best.x, best.y});
    seen.values.push_back(best.value);
}

TEST(BelmorChoice, TiesDrawAndTheLaterPointWinsOneTimeInFour) {
    // The four legal points C4, E4, C5, E5 are all worth 17 + 8 = 25.
    const std::vector<std::string> rows = {".......", ".......", ".......", "...O...", "...X...", ".......", "......."};
    const std::pair<int, int> order[4] = {{3, 4}, {5, 4}, {3, 5}, {5, 5}};
    int outcomes[4] = {};
    for (uint32_t start = 1; start <= 40; ++start) {
        belmor::FiveGame g = board_from_rows(rows);
        uint32_t seed = start;
        Seen seen;
        const belmor::PointChoice choice = belmor::choose_point(g, seed, {&note_best, &seen});

        uint32_t expected_seed = start;
        int winner = 0;
        std::vector<std::pair<int, int>> changes = {order[0]};
        for (int k = 1; k < 4; ++k) {
            if (vocab::next_random(expected_seed) % 4 == 0) {
                winner = k;
                changes.push_back(order[k]);
            }
        }
        ASSERT_TRUE(choice.found);
        EXPECT_EQ(choice.value, 25);
        EXPECT_EQ(std::make_pair(choice.x, choice.y), order[winner]) << "seed " << start;
        EXPECT_EQ(seed, expected_seed) << "three draws, one a tie";
        EXPECT_EQ(seen.points, changes);
        ++outcomes[winner];
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(outcomes[k], 0) << "point " << k << " never chosen";
}

TEST(BelmorChoice, BetterPointDrawsNothing) {
    // B1 is worth 1, B2 7: the best changes twice, with no draw.
    belmor::FiveGame g = board_from_rows({"O.X....", ".......", ".......", ".......", ".......", ".......", "......."});
    uint32_t seed = 1;
    Seen seen;
    const belmor::PointChoice choice = belmor::choose_point(g, seed, {&note_best, &seen});
    EXPECT_EQ(seed, 1u);
    EXPECT_EQ(seen.values, (std::vector<int>{1, 7}));
    EXPECT_EQ(std::make_pair(choice.x, choice.y), std::make_pair(2, 2));
}

TEST(BelmorWin, PlayedPointEndsTheGameWithItsRun) {
    belmor::FiveGame g = board_from_rows({
        ".........",  //
        ".........",  //
        ".........",  //
        ".OO.OOX..",  //
        "...X.....",  //
        ".........",  //
        ".........",  //
        ".........",  //
        ".........",
    });
    g.side = belmor::WHITE;
    ASSERT_TRUE(belmor::is_legal_point(g, 4, 4));
    EXPECT_TRUE(belmor::play_point(g, 4, 4));
    EXPECT_EQ(belmor::point_at(g, 4, 4), belmor::WHITE);
    EXPECT_EQ(g.side, belmor::WHITE);
    const belmor::WinRun run = belmor::find_win_run(g, 4, 4);
    ASSERT_TRUE(run.found);
    EXPECT_EQ(run.start, belmor::point_index(g, 2, 4));  // walked back to the left end
    EXPECT_EQ(run.step, 1);
    EXPECT_EQ(run.length, 5);
}

TEST(BelmorWin, WalksBackAlongTheSecondDirectionOfTheFirstLongAxis) {
    // A six on the down-left diagonal through D4 and a three across it.
    belmor::FiveGame g = board_from_rows({
        "......O..",  //
        ".....O...",  //
        "....O....",  //
        "..OO.....",  //
        "..O......",  //
        ".O.......",  //
        ".........",  //
        ".........",  //
        ".........",
    });
    const belmor::WinRun run = belmor::find_win_run(g, 4, 4);
    ASSERT_TRUE(run.found);
    EXPECT_EQ(run.start, belmor::point_index(g, 7, 1));  // the up-right end
    EXPECT_EQ(run.step, g.stride - 1);
    EXPECT_EQ(run.length, 6);
    EXPECT_FALSE(belmor::find_win_run(g, 3, 4).found);
}

TEST(BelmorWin, FourEndsTheGameWhenPlayingToLose) {
    belmor::FiveGame h =
        board_from_rows({".......", ".......", "OO.O...", ".X.....", ".......", ".......", "......."}, 1);
    h.side = belmor::WHITE;
    ASSERT_TRUE(belmor::is_legal_point(h, 3, 3));
    EXPECT_TRUE(belmor::play_point(h, 3, 3));
    const belmor::WinRun run = belmor::find_win_run(h, 3, 3);
    EXPECT_TRUE(run.found);
    EXPECT_EQ(run.length, 4);
    h.settings.lose = 0;
    EXPECT_FALSE(belmor::find_win_run(h, 3, 3).found);
}

}  // namespace

/*
 * Tests capture_search on small hand-worked boards, then on ready-made maps where a plain minimax
 * supplies the expected value and cell. Both sides share one cursor: Vertical captures in its
 * column and raises the value, Across captures in its row and lowers it. A capture moves the
 * cursor and so fixes the line the opponent chooses from next. The last test compares the game
 * with a copy taken before the search.
 */
#include "search.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"

using namespace summet;
using summet_test::make_game;
using summet_test::map_game;

namespace {

struct RecordingIO : SearchIO {
    std::vector<std::vector<int>> reports;
    void show_improvement(int x, int y, int value) override { reports.push_back({x, y, value}); }
};

// Plain minimax without any cut-off, to compare the search with: the same
// leaves, bonus and no-move values, the first best cell on ties.
int reference_value(Game& g, int p, int depth, int r, int* best_x, int* best_y) {
    // Plies count from 1, so depth 1 makes one capture and is scored here at p = 2. The bonus r is
    // added only at such a leaf, not to the no-move value below.
    if (p > depth) return score_lead(g) + r;
    const bool vertical = g.player == VERTICAL;
    int best = vertical ? -32000 : 32000;
    for (int i = 1; i <= g.size; ++i) {
        const int x = vertical ? g.cursor_x : i, y = vertical ? i : g.cursor_y;
        if (g.cell(x, y) == EMPTY) continue;
        // capture_cell changes the game in place, so the whole game is copied and put back before
        // the next cell is tried.
        const Game saved = g;
        const int v = capture_cell(g, x, y);
        // Only the first two plies earn a bonus: a quarter of the capture at ply 1 and a sixth at
        // ply 2, in integer division. A 9 taken by Vertical at the root adds 9 / 4 = 2.
        const int share = p < 3 ? (vertical ? v / (2 * p + 2) : -(v / (2 * p + 2))) : 0;
        switch_player(g);
        const int value = reference_value(g, p + 1, depth, r + share, nullptr, nullptr);
        g = saved;
        if (vertical ? value > best : value < best) {
            best = value;
            if (best_x) *best_x = x, *best_y = y;
        }
    }
    // A best still at its start value means no cell could be taken. The lead is pushed 20000
    // further its own way, so 7 becomes 20007 and -7 becomes -20007, while a level game stays 0.
    if (best == 32000 || best == -32000) {
        const int d = score_lead(g);
        return d == 0 ? 0 : d > 0 ? d + 20000 : d - 20000;
    }
    return best;
}

TEST(SummetDepth, IqPlusOneForEachFillThreshold) {
    const struct {
        // Neighbouring fills pin a threshold from both sides: 52 and 51 give 7 and 8, 38 and 37
        // give 8 and 9, 20 and 19 give 10 and 11.
        int iq, fill, depth;
    } cases[] = {{7, 52, 7},  {7, 51, 8},  {7, 38, 8},  {7, 37, 9}, {7, 27, 10},
                 {7, 20, 10}, {7, 19, 11}, {9, 19, 13}, {1, 100, 1}};
    for (const auto& c : cases) EXPECT_EQ(search_depth(c.iq, c.fill), c.depth) << c.iq << " " << c.fill;
}

TEST(SummetSearch, DepthOneTakesTheBiggestNumberWithTheBonus) {
    Game g = make_game(4, {{2, 0, 0, 0}, {9, 0, 0, 0}, {5, 0, 0, 0}, {0, 0, 0, 0}});
    g.player = VERTICAL;
    RecordingIO io;
    const SearchResult r = capture_search(g, 1, io);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.value, 9 + 9 / 4);
    // Reported only when the best improves: 2 then 9, never 5.
    EXPECT_EQ(io.reports, (std::vector<std::vector<int>>{{1, 1, 2}, {1, 2, 11}}));
}

TEST(SummetSearch, TiesKeepTheFirstCell) {
    Game g = make_game(4, {{0, 5, 0, 5}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    RecordingIO io;
    const SearchResult r = capture_search(g, 1, io);
    EXPECT_EQ(r.x, 2);
    EXPECT_EQ(r.value, -5 - 5 / 4);
    EXPECT_EQ(io.reports.size(), 1u);
}

// Taking the 9 opens the 40 in row 1 for Across; the 2 leaves Across without a move.
TEST(SummetSearch, TheSmallNumberWinsWhenTheBigOneOpensALine) {
    // At depth 3 the 9 lets Across take the 40, and Vertical then finds column 3 empty with a lead
    // of 9 - 40 = -31, worth -20031. After the 2, row 2 is empty for Across, so the lead of 2
    // becomes 20002.
    Game g = make_game(4, {{9, 0, 40, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    g.player = VERTICAL;
    RecordingIO io;
    const SearchResult r = capture_search(g, 3, io);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.value, 2 + 20000);
    // At depth 1 the greedy choice stands.
    EXPECT_EQ(capture_search(g, 1, io).y, 1);
}

TEST(SummetSearch, NoMoveValuesKeepTheLead) {
    const struct { int vertical, across, value; } cases[] = {{3, 10, 3 - 10 - 20000}, {10, 3, 7 + 20000}, {4, 4, 0}};
    for (const auto& c : cases) {
        // The 7 stands in column 2, out of Vertical's reach in column 1, so the root has no move
        // although the board is not empty.
        Game g = make_game(4, {{0, 7, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
        g.player = VERTICAL;
        g.vertical_score = static_cast<int16_t>(c.vertical);
        g.across_score = static_cast<int16_t>(c.across);
        SearchIO io;
        const SearchResult r = capture_search(g, 5, io);
        EXPECT_FALSE(r.found());
        EXPECT_EQ(r.value, c.value);
    }
}

TEST(SummetSearch, NegateModeCountsAgainstTheTaker) {
    // In negate mode Vertical prefers the negator (0) over losing 9, and
    // the bonus follows the sign.
    Game g = make_game(4, {{9, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    g.player = VERTICAL;
    g.negate = 1;
    SearchIO io;
    SearchResult r = capture_search(g, 1, io);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.value, 0);
    g.negate = 0;
    r = capture_search(g, 1, io);
    EXPECT_EQ(r.y, 1);
    EXPECT_EQ(r.value, 11);
}

TEST(SummetSearch, AgreesWithPlainMinimaxOnTheMaps) {
    for (int size = 4; size <= 6; ++size) {
        for (int map = 1; map < 8; ++map) {
            Game g = map_game(size, map);
            for (int depth = 1; depth <= 6; ++depth) {
                int x = 0, y = 0;
                const int expected = reference_value(g, 1, depth, 0, &x, &y);
                SearchIO io;
                const SearchResult r = capture_search(g, depth, io);
                EXPECT_EQ(r.value, expected) << size << " " << map << " " << depth;
                EXPECT_EQ(r.x, x);
                EXPECT_EQ(r.y, y);
            }
            // The same from Vertical's side after Across's first legal capture.
            for (int i = 1; i <= size; ++i) {
                if (g.cell(i, 1) == EMPTY) continue;
                capture_cell(g, i, 1);
                switch_player(g);
                break;
            }
            int x = 0, y = 0;
            const int expected = reference_value(g, 1, 5, 0, &x, &y);
            SearchIO io;
            const SearchResult r = capture_search(g, 5, io);
            EXPECT_EQ(r.value, expected);
            EXPECT_EQ(r.x, x);
            EXPECT_EQ(r.y, y);
        }
    }
}

TEST(SummetSearch, LeavesTheGameUntouched) {
    const Game g = map_game(8, 4);
    Game copy = g;
    SearchIO io;
    capture_search(copy, 6, io);
    EXPECT_EQ(copy.grid, g.grid);
    EXPECT_EQ(copy.player, g.player);
    EXPECT_EQ(copy.across_score, g.across_score);
}

}  // namespace

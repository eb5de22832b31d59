#include "weights.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "vocab/random.h"

namespace {

using namespace tornix;
using tornix_test::make_game;
using tornix_test::sq;

struct WeightCase {
    const char* name;
    int width;
    std::vector<std::pair<const char*, int16_t>> discs;  // added to the start
    int white, black;                                    // the counts the weights see
    std::vector<std::pair<const char*, int>> expected;
    int threshold;
};

const WeightCase WEIGHT_CASES[] = {
    // fill 6: edges -1, xv -13; corner 80, beside it xv, diagonal xv - 12; then
    // the empty-neighbour penalty with one neighbour forgiven below 30 %.
    {"start8",
     8,
     {},
     2,
     2,
     {{"A1", 79}, {"B1", -15}, {"A2", -15}, {"B2", -28}, {"D1", -3}, {"C3", -3}, {"D4", -2}, {"H8", 79}, {"G7", -28}},
     2},
    // Narrow boards are scaled by /6 + 1; the cut-off discs' negatives become 0.
    {"start4", 4, {}, 2, 2, {{"A1", 13}, {"B1", -1}, {"B2", -2}, {"D4", 13}}, 2},
    // A held corner: its diagonal and the next squares along the edge get 6.
    {"held_corner",
     8,
     {{"A1", BLACK}, {"B1", BLACK}},
     2,
     4,
     {{"A1", 79}, {"B1", 4}, {"C1", 4}, {"B2", 4}, {"A2", 5}},
     2},
    // 40 discs: D 4, fill 62: edges 1, xv -4, no neighbour forgiven.
    {"late8", 8, {}, 20, 20, {{"D1", 1 - 2}, {"C3", 0 - 3}, {"B1", -4 - 2}, {"B2", -16 - 3}}, 4},
    // 51 discs leave fewer than 15 empties: every entry starts at 1; fill 79, xv -1.
    {"end8", 8, {}, 26, 25, {{"D1", 1 - 2}, {"C3", 1 - 3}, {"B1", -1 - 2}, {"B2", -13 - 3}}, 5},
};

class Weights : public ::testing::TestWithParam<WeightCase> {};

TEST_P(Weights, FollowTheCountsAndTheCorners) {
    const WeightCase& c = GetParam();
    auto g = make_game(c.width);
    for (auto [name, code] : c.discs) g->board[sq(*g, name)] = code;
    set_weight_counts(*g, c.white, c.black);
    compute_weights(*g);
    for (auto [name, w] : c.expected) EXPECT_EQ(g->square_weight[sq(*g, name)], w) << name;
    EXPECT_EQ(g->disc_threshold, c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Cases, Weights, ::testing::ValuesIn(WEIGHT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Weights, ACutCornerMovesTheCornerValueAlongTheEdge) {
    auto g = make_game(8, 1);
    set_weight_counts(*g, 2, 2);
    compute_weights(*g);
    // The walk steps over the cut A1 to B1, which takes the corner value 40.
    EXPECT_EQ(g->square_weight[sq(*g, "B1")], 40 - 2);
    EXPECT_EQ(g->square_weight[sq(*g, "C1")], -13 - 2);
    EXPECT_EQ(g->square_weight[sq(*g, "C2")], -13 - 3);
    EXPECT_EQ(g->square_weight[sq(*g, "A2")], 40 - 2);
    // Cut: its negative edge value is dropped, then the neighbour penalty applies as anywhere.
    EXPECT_EQ(g->square_weight[sq(*g, "A1")], 0 - 1);
}

TEST(CountDiscs, ShufflesTheEmptiesWithOneDrawEach) {
    auto g = make_game(8);
    uint32_t random = 12345;
    count_discs(*g, random);
    EXPECT_EQ(g->counts.white, 2);
    EXPECT_EQ(g->counts.black, 2);
    EXPECT_EQ(g->counts.fill_percent, 6);
    ASSERT_EQ(g->counts.empty_count, 60);
    // The same shuffle done by hand on the row-order list.
    uint32_t expected_random = 12345;
    std::vector<int> order;
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= 8; ++x) {
            if (g->board[square_index(*g, x, y)] != EMPTY) continue;
            order.push_back(square_index(*g, x, y));
            const int k = int(order.size());
            const int r = vocab::next_random(expected_random) % k + 1;
            std::swap(order[k - 1], order[r - 1]);
        }
    EXPECT_EQ(random, expected_random);
    for (int k = 1; k <= 60; ++k) {
        const EmptySquare& e = g->counts.empties[k];
        EXPECT_EQ(e.index, order[k - 1]);
        EXPECT_EQ(e.index, square_index(*g, e.x, e.y));
    }
}

}  // namespace

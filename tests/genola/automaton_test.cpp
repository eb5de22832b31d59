/*
 * Checks a one-dimensional cellular automaton that draws pictures row by row, along with its
 * random generator and its settings keys. A new cell is a rule looked up by the sum of the old
 * cell and two neighbours, taken modulo the modulus. Cells 1 to width form a ring whose wrapped
 * neighbours come from edge, a copy taken before mutations alter row. A picture needs
 * configure_automaton, then begin_picture to seed the generator and draw the rules, then
 * first_generation and one advance_row per further row. The small board skips the random parts so
 * that results can be worked out by hand.
 */
#include "automaton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vocab/random.h"

namespace genola {
namespace {

// A board of five cells with identity rules, so each next cell is its sum
// (mod 16).
Automaton small_board(int fx, std::array<int16_t, 5> cells) {
    Settings s;
    s.fx = static_cast<int16_t>(fx);
    Automaton a;
    // Comes first because it sets up the whole automaton; the width and rules below then replace
    // what it chose.
    configure_automaton(a, s, 16);
    a.width = 5;
    for (int k = 0; k < RULE_COUNT; ++k) a.rules[k] = static_cast<int16_t>(k);
    // Has to follow any change to the rules, so that the next generation works with the new ones.
    index_rules(a);
    for (int i = 1; i <= 5; ++i) a.row[i] = cells[i - 1];
    // Row and edge start out equal, as they are after a generation without mutations.
    a.edge = a.row;
    return a;
}

std::array<int16_t, 5> cells_of(const Automaton& a) { return {a.row[1], a.row[2], a.row[3], a.row[4], a.row[5]}; }

struct RingCase {
    int fx;
    std::array<int16_t, 5> expected;
};

class RingEdges : public ::testing::TestWithParam<RingCase> {};

// Row 1 0 2 1 3 worked by hand: FX 0 sums (3+1+0, 1+0+2, 0+2+1, 2+1+3, 1+3+1).
TEST_P(RingEdges, NeighboursWrapAroundTheRing) {
    // FX picks how far away the neighbours are. For cell 1, FX 1 adds cell 4, itself and cell 2, 1
    // + 1 + 0 = 2; FX 3 adds cells 4 and 3 to itself, 1 + 1 + 2 = 4.
    Automaton a = small_board(GetParam().fx, {1, 0, 2, 1, 3});
    next_generation(a);
    EXPECT_EQ(cells_of(a), GetParam().expected);
    // The edge copy must be renewed with the new row, or the next generation would wrap to old
    // values.
    EXPECT_EQ(a.edge, a.row);
}

INSTANTIATE_TEST_SUITE_P(Distances, RingEdges,
                         ::testing::Values(RingCase{0, {4, 3, 3, 6, 5}},   // L 1, R 1
                                           RingCase{1, {2, 5, 4, 4, 6}},   // L 2, R 1
                                           RingCase{2, {6, 2, 5, 4, 4}},   // L 1, R 2
                                           RingCase{3, {4, 4, 6, 2, 5}}),  // L 2, R 2
                         [](const auto& info) { return "fx" + std::to_string(info.param.fx); });

TEST(RingEdges, NeighboursAcrossTheEdgeComeFromTheEdgeCopy) {
    // Cells 4 and 5 mutated to 7 and 8 after the edge copy was taken.
    Automaton a = small_board(0, {1, 0, 2, 1, 3});
    // Neighbours inside the ring do see the change: cell 3 becomes 0 + 2 + 7 = 9, and cell 4
    // becomes 2 + 7 + 8 = 17, which is 1 modulo 16.
    a.row[4] = 7;
    a.row[5] = 8;
    next_generation(a);
    // Cell 1: edge 3 + 1 + 0; cell 5: 7 + 8 + edge 1 = 16 -> 0.
    EXPECT_EQ(cells_of(a), (std::array<int16_t, 5>{4, 3, 9, 1, 0}));
}

TEST(Rules, NextCellIsTheRuleTakenModuloM) {
    Automaton a = small_board(0, {1, 0, 2, 1, 3});
    a.modulus = 4;
    // The rules go past the modulus on purpose, so the reduction must apply to the rule and not to
    // the sum.
    for (int k = 0; k < RULE_COUNT; ++k) a.rules[k] = static_cast<int16_t>(k + 5);
    index_rules(a);
    next_generation(a);
    // Sums 4 3 3 6 5, rules 9 8 8 11 10, mod 4.
    EXPECT_EQ(cells_of(a), (std::array<int16_t, 5>{1, 0, 0, 3, 2}));
}

TEST(Generator, SeedPlusTwoIsTakenAsSixteenBits) {
    EXPECT_EQ(generator_seed(-2), 0);
    EXPECT_EQ(generator_seed(-1), 1);
    EXPECT_EQ(generator_seed(0), 2);
    // 32767 + 2 is 32769, or 0x8001. It must stay positive and not be sign-extended into the upper
    // half of the state.
    EXPECT_EQ(generator_seed(32767), 0x8001);
}

TEST(Generator, SeedMinusTwoAndMinusOneRules) {
    // From state 0 the draws are 0, 346, 130, 10982; from state 1 they are
    // 346, 130, 10982: with N = 4 the rules begin 0 2 2 2 and 2 2 2.
    Automaton a;
    // An arbitrary state: begin_picture reseeds from the seed it is given, so what was there
    // before must not matter.
    uint32_t s = 99;
    begin_picture(a, s, -2);
    EXPECT_EQ(std::vector<int16_t>(a.rules.begin(), a.rules.begin() + 4), (std::vector<int16_t>{0, 2, 2, 2}));
    Automaton b;
    begin_picture(b, s, -1);
    EXPECT_EQ(std::vector<int16_t>(b.rules.begin(), b.rules.begin() + 3), (std::vector<int16_t>{2, 2, 2}));
    // One draw from state 0 leaves the generator in state 1, which is where seed -1 starts. The
    // second rule set is therefore the first one moved along by one place.
    EXPECT_TRUE(std::equal(b.rules.begin(), b.rules.end() - 1, a.rules.begin() + 1));
}

TEST(Generator, NewSeedAddsTheLowTicksAndKeepsFifteenBits) {
    uint32_t s = 1;
    // The upper half of the tick count, 0x1234, is ignored: 346 + 16 = 362.
    EXPECT_EQ(draw_new_seed(s, 0x12340010), (346 + 0x0010) & 0x7FFF);
    uint32_t t = 1;
    // 346 + 65535 = 65881, and its low fifteen bits are 345.
    EXPECT_EQ(draw_new_seed(t, 0xFFFF), (346 + 0xFFFF) & 0x7FFF);
}

// A generator state whose next draws are (coin, v, j, w) with coin AND 7 = 0
// and j = rand % width.
uint32_t state_for_mutation_at(int j, int width) {
    // Tries states upwards from 0, replaying the draws on a copy so that the untouched start can
    // be returned. About one state in 8 * width fits, so the search is short for small widths.
    for (uint32_t start = 0;; ++start) {
        uint32_t s = start;
        int coin = vocab::next_random(s);
        vocab::next_random(s);
        if ((coin & 7) == 0 && vocab::next_random(s) % width == j) return start;
    }
}

struct MutationCase {
    int j;
    std::array<bool, 5> changed;  // cells 1..5
};

class Mutation : public ::testing::TestWithParam<MutationCase> {};

TEST_P(Mutation, ChangesCellsJAndJPlusOneButNotTheEdgeCopy) {
    const int j = GetParam().j;
    Automaton a = small_board(4, {20, 20, 20, 20, 20});  // values no draw mod 16 can give
    uint32_t state = state_for_mutation_at(j, 5);
    // The mirror makes the same draws in the order coin, v, j, w to predict both values. Comparing
    // the states afterwards shows that mutate_row made exactly four draws.
    uint32_t mirror = state;
    vocab::next_random(mirror);
    const int v = vocab::next_random(mirror) % 16;
    vocab::next_random(mirror);
    const int w = vocab::next_random(mirror) % 16;

    ASSERT_TRUE(mutate_row(a, state));
    EXPECT_EQ(state, mirror);
    for (int i = 1; i <= 5; ++i) {
        // Cell j + 1 takes w and cell j takes v. With j = 0 the v goes to cell 0, outside the
        // ring, so just cell 1 changes.
        int expected = !GetParam().changed[i - 1] ? 20 : (i == j + 1 ? w : v);
        EXPECT_EQ(a.row[i], expected) << "cell " << i;
        EXPECT_EQ(a.edge[i], 20) << "edge " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, Mutation,
                         ::testing::Values(MutationCase{0, {true, false, false, false, false}},
                                           MutationCase{2, {false, true, true, false, false}},
                                           MutationCase{4, {false, false, false, true, true}}),
                         [](const auto& info) { return "j" + std::to_string(info.param.j); });

TEST(Mutation, AtLastCellLeavesCellOneReadingTheUnmutatedEdge) {
    Automaton a = small_board(4, {1, 0, 2, 1, 3});
    uint32_t state = state_for_mutation_at(4, 5);
    ASSERT_TRUE(mutate_row(a, state));
    // If the mutation happened to write 3 again, the final check could not tell the row from its
    // edge copy.
    ASSERT_NE(a.row[5], 3);
    next_generation(a);
    EXPECT_EQ(a.row[1], 3 + 1 + 0);  // edge copy of cell 5, not the mutated row
}

TEST(Mutation, OnlyDrawsWhenFxIsFourOrMore) {
    Automaton a = small_board(3, {1, 0, 2, 1, 3});
    uint32_t state = state_for_mutation_at(2, 5);
    const uint32_t before = state;
    EXPECT_FALSE(mutate_row(a, state));
    // With FX below 4 not even the coin is drawn. An extra draw would shift the random sequence
    // and change the rest of the picture.
    EXPECT_EQ(state, before);
    // Setting the flag directly turns mutations on while keeping the neighbour distances of FX 3.
    a.mutations = true;
    uint32_t miss = 1;  // first draw 346: AND 7 = 2, no mutation
    EXPECT_FALSE(mutate_row(a, miss));
    // The state one step after 1: a missed coin costs a single draw.
    EXPECT_EQ(miss, 22695478u);
}

TEST(Plotting, CellWIsShownAtColumnZeroOffsetByStartColour) {
    Automaton a = small_board(0, {1, 0, 2, 1, 3});
    a.start_colour = 14;
    std::array<uint8_t, 5> pixels{};
    row_colours(a, pixels.data());
    // Column 0 shows cell 5 and the others follow from cell 1. With start colour 14, the 3 becomes
    // 17 modulo 16 = 1 and the 2 in cell 3 becomes 16 modulo 16 = 0.
    EXPECT_EQ(pixels, (std::array<uint8_t, 5>{1, 15, 14, 0, 15}));
    a.modulus = 4;
    row_colours(a, pixels.data());
    EXPECT_EQ(pixels, (std::array<uint8_t, 5>{1, 3, 2, 0, 3}));
}

void prepare_picture(Automaton& a, const Settings& s, int modulus, uint32_t& state) {
    // The settings must be in place before begin_picture draws the rules from the seed.
    configure_automaton(a, s, modulus);
    begin_picture(a, state, s.seed);
}

// Every pixel of a whole picture, rows 1..H-1 (row 0 stays 0).
std::vector<uint8_t> render(Automaton& a, uint32_t& state) {
    std::vector<uint8_t> out(static_cast<size_t>(a.width) * a.height);
    // Makes row 1. Each later row is advanced first and coloured afterwards, so the mutations of a
    // step show in the row it produces.
    first_generation(a, state);
    row_colours(a, &out[a.width]);
    for (int y = 2; y < a.height; ++y) {
        advance_row(a, state);
        row_colours(a, &out[static_cast<size_t>(y) * a.width]);
    }
    return out;
}

TEST(Picture, SameSettingsAndSeedGiveTheSamePicture) {
    Settings s;
    s.seed = 1234;
    // FX 7 has mutations on, so random draws go on through the whole picture and not just at its
    // start.
    s.fx = 7;
    s.colours = 5;
    s.resolution = 0;
    Automaton a;
    uint32_t state = 77;
    prepare_picture(a, s, 16, state);
    std::vector<uint8_t> first = render(a, state);
    Automaton b;
    // The two generator states differ on purpose; equal pictures must come from the seed alone.
    uint32_t other = 5;
    prepare_picture(b, s, 16, other);
    EXPECT_EQ(render(b, other), first);
    // Equal end states show that both runs made the same draws.
    EXPECT_EQ(state, other);
    s.seed = 1235;
    prepare_picture(b, s, 16, other);
    EXPECT_NE(render(b, other), first);
}

TEST(Picture, WithTwoColoursOnlyTheFirstRulesMatter) {
    Settings s;
    s.colours = 2;
    s.resolution = 0;
    s.seed = 42;
    Automaton a;
    uint32_t state = 0;
    prepare_picture(a, s, 16, state);
    std::vector<uint8_t> plain = render(a, state);
    // Starts again from the same seed. The rules have to be overwritten after this call, which
    // would otherwise replace them.
    prepare_picture(a, s, 16, state);
    // Cells of 0 and 1 add up to 3 at most, so these rules are out of reach. A 15 from any of them
    // would show in the picture.
    for (int k = 7; k < RULE_COUNT; ++k) a.rules[k] = 15;
    index_rules(a);
    EXPECT_EQ(render(a, state), plain);
    for (int16_t v : a.row) EXPECT_LE(v, 1);
}

TEST(Settings, OptionKeysCycleTheirRanges) {
    Settings s;
    s.colours = 9;
    s.start_colour = 15;
    s.resolution = 3;
    s.fx = 7;
    // Each setting stands at its last value, so one key press must wrap it round. Colours go back
    // to 2, the other three to 0.
    EXPECT_TRUE(apply_option_key(s, KEY_F1));
    EXPECT_TRUE(apply_option_key(s, KEY_F2));
    EXPECT_TRUE(apply_option_key(s, KEY_F3));
    EXPECT_TRUE(apply_option_key(s, KEY_F4));
    EXPECT_EQ(s.colours, 2);
    EXPECT_EQ(s.start_colour, 0);
    EXPECT_EQ(s.resolution, 0);
    EXPECT_EQ(s.fx, 0);
    // A step inside the range simply adds one.
    apply_option_key(s, KEY_F1);
    EXPECT_EQ(s.colours, 3);
    // An unknown key reports false, so the caller can treat it as something else.
    EXPECT_FALSE(apply_option_key(s, 'x'));
}

TEST(Settings, SeedKeysWrapAtSixteenBits) {
    Settings s;
    s.seed = 32767;
    apply_option_key(s, '+');
    EXPECT_EQ(s.seed, -32768);
    apply_option_key(s, '-');
    EXPECT_EQ(s.seed, 32767);
    s.seed = 32700;
    // '/' adds 100: 32700 + 100 = 32800, which as a signed 16-bit number is 32800 - 65536 =
    // -32736.
    apply_option_key(s, '/');
    EXPECT_EQ(s.seed, -32736);
    apply_option_key(s, '*');
    EXPECT_EQ(s.seed, 0);
}

TEST(Settings, AdapterLimitsTheResolution) {
    Settings s;
    for (int16_t index : {0, 1, 2, 3}) {
        s.resolution = index;
        // The limits are applied to the same value from the widest to the tightest: 2 allows all
        // four indexes, 1 stops at index 2, and 0 leaves index 0 alone. An index already within
        // the limit must not change.
        limit_resolution(s, 2);
        EXPECT_EQ(s.resolution, index);
        limit_resolution(s, 1);
        EXPECT_EQ(s.resolution, std::min<int16_t>(index, 2));
        limit_resolution(s, 0);
        EXPECT_EQ(s.resolution, 0);
    }
}

}  // namespace
}  // namespace genola

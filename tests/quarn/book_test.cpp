#include "games/quarn/book.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "fixtures.h"

using namespace quarn;
using quarn_test::set_position;
using quarn_test::sq;

namespace {

// A generator state whose next draws have the given parities (1 = odd).
uint32_t seed_with_parities(const std::vector<int>& parities) {
    // Bit 16 of the state repeats every 2^17 draws, so this range holds
    // every pattern the generator can give.
    for (uint32_t seed = 1; seed < (1u << 20); ++seed) {
        RandomGenerator r{seed};
        bool fits = true;
        for (const int p : parities) {
            if ((r.next() & 1) != p) {
                fits = false;
                break;
            }
        }
        if (fits) return seed;
    }
    ADD_FAILURE() << "no seed gives these draws";
    return 1;
}

// The start position after the given moves (square numbers), sides taking turns.
void play_opening(Board& b, std::initializer_list<std::pair<int, int>> game) {
    set_position(b, "");
    MoveList m;
    for (const auto& [from, to] : game) {
        ASSERT_EQ(play_game_move(b, m, sq(b, from), sq(b, to), nullptr), 0) << from << "-" << to;
        b.side_to_move = opponent_of(b.side_to_move);
    }
}

int book_reply(const Board& b, const std::vector<int>& parities) {
    RandomGenerator r{seed_with_parities(parities)};
    return book_move(b, r);
}

// Black's first move: one draw per line that matches; the first odd one
// takes its line. The generator gives at most 18 even draws in a row, after
// which the last line is the candidate whatever the 19th draw is.
TEST(QuarnBook, FirstMoveForBlack) {
    Board b;
    set_position(b, "");
    EXPECT_EQ(book_reply(b, {1}), 1115);
    EXPECT_EQ(book_reply(b, {0, 1}), 914);
    EXPECT_EQ(book_reply(b, {0, 0, 1}), 1116);
    EXPECT_EQ(book_reply(b, {0, 0, 0, 1}), 1115);
    EXPECT_EQ(book_reply(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 1014);
    EXPECT_EQ(book_reply(b, std::vector<int>(18, 0)), 1216);
}

TEST(QuarnBook, ReplyFollowsTheGameSoFar) {
    Board b;
    play_opening(b, {{11, 15}});
    MoveList m;
    // Lines 1, 4, 5, 6, 7, 8 ... open 11-15.
    EXPECT_EQ(book_reply(b, {1}), 2218);
    EXPECT_EQ(book_reply(b, {0, 1}), 2419);
    EXPECT_EQ(book_reply(b, {0, 0, 1}), 2319);
    EXPECT_EQ(book_reply(b, {0, 0, 0, 1}), 2217);
    const int reply = book_reply(b, {1});
    EXPECT_GT(find_move(b, m, sq(b, reply / 100), sq(b, reply % 100)), 0);
}

TEST(QuarnBook, AGameOffTheBookGetsNothing) {
    Board b;
    play_opening(b, {{12, 16}, {21, 17}});
    EXPECT_EQ(book_reply(b, {1}), 0);
    play_opening(b, {{12, 16}, {24, 20}, {8, 12}, {28, 24}, {9, 14}, {22, 17}});
    EXPECT_EQ(book_reply(b, {1}), 0);
}

TEST(QuarnBook, OnlyForTheStandardNormalGameFromTheStart) {
    struct Case {
        const char* name;
        int16_t mode;
        int parity, men;
        bool edited;
        bool applies;
    };
    const Case cases[] = {
        {"standard", MODE_NORMAL, 0, 12, false, true},      {"kamikazi", MODE_KAMIKAZI, 0, 12, false, false},
        {"king race", MODE_KING_RACE, 0, 12, false, false}, {"other corner", MODE_NORMAL, 1, 12, false, false},
        {"fewer men", MODE_NORMAL, 0, 11, false, false},    {"set-up position", MODE_NORMAL, 0, 12, true, false},
    };
    for (const Case& c : cases) {
        Board b;
        b.settings.game_mode = c.mode;
        b.settings.corner_parity = static_cast<int16_t>(c.parity);
        b.settings.men_per_side = static_cast<int16_t>(c.men);
        setup_board(b);
        if (c.edited) b.from_start = 0;
        EXPECT_EQ(book_applies(b), c.applies) << c.name;
        RandomGenerator r{1};
        EXPECT_EQ(book_move(b, r) != 0, c.applies) << c.name;
    }
}

}  // namespace

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "fixtures.h"

using namespace quarn;
using quarn_test::Engine;
using quarn_test::make_engine;
using quarn_test::set_position;

namespace {

struct Snapshot {
    DraughtsBoard squares;
    std::array<int16_t, 6> counts;
    int16_t side;
};

Snapshot take(Board& b) {
    count_pieces(b);
    return {b.squares, b.piece_count, b.side_to_move};
}

void expect_same(Board& b, const Snapshot& s) {
    const Snapshot now = take(b);
    EXPECT_EQ(now.squares, s.squares);
    EXPECT_EQ(now.counts, s.counts);
    EXPECT_EQ(now.side, s.side);
}

uint32_t state_after_draws(uint32_t seed, int draws) {
    RandomGenerator r{seed};
    for (int i = 0; i < draws; ++i) r.next();
    return r.state;
}

TEST(QuarnSearch, NodeCostIsMovesPlusThree) {
    const int cases[][2] = {{0, 0}, {1, 0}, {2, 5}, {7, 10}, {40, 43}};
    for (const auto& c : cases) EXPECT_EQ(node_cost(c[0]), c[1]) << c[0];
}

TEST(QuarnSearch, ASingleMoveIsTakenWithoutSearch) {
    auto e = make_engine();
    set_position(e->board, "B:W22:B18,9");
    e->untimed(40);
    search_root(e->ctx);
    EXPECT_EQ(e->best_move(), "18-25");
    EXPECT_EQ(e->search.best_score[1], 0);
    EXPECT_EQ(e->search.eval.positions, 0u);
    EXPECT_EQ(e->random.state, 1u);
}

TEST(QuarnSearch, NoMoveLeavesAnEmptyRoot) {
    auto e = make_engine();
    set_position(e->board, "B:W27,28,31:B24");
    e->untimed(40);
    search_root(e->ctx);
    EXPECT_EQ(e->moves.move_count, 0);
}

// One draw per root move; the root pre-searches only when the node cost
// (7 moves + 3) plus the margin 22 stays below the budget.
TEST(QuarnSearch, RootNoiseAndPreSearchMargin) {
    const int cases[][2] = {{0, 7}, {32, 7}, {33, 14}, {40, 14}};
    for (const auto& c : cases) {
        auto e = make_engine();
        set_position(e->board, "");
        e->untimed(c[0]);
        search_root(e->ctx);
        EXPECT_EQ(e->random.state, state_after_draws(1, c[1])) << "iq " << c[0];
    }
}

TEST(QuarnSearch, NodesWithoutAMoveAndKingRaceNodes) {
    struct Case {
        const char* fen;
        int16_t mode;
        int score;
        uint32_t positions;
    };
    const Case cases[] = {
        {"B:W27,28,31:B24", MODE_NORMAL, 31998, 1},    {"B:W27,28,31:B24", MODE_KAMIKAZI, -31998, 1},
        {"B:W27,28,31:B24", MODE_KING_RACE, 31998, 1}, {"W:W27,28,31:BK24", MODE_KING_RACE, -31998, 0},
        {"B:WK21:BK1", MODE_KING_RACE, 31998, 0},
    };
    for (const Case& c : cases) {
        auto e = make_engine();
        set_position(e->board, c.fen, c.mode);
        count_pieces(e->board);
        build_eval_tables(e->board, e->search.eval);
        e->search.ply = 2;
        e->search.iq = 100;
        e->moves.base = 0;
        EXPECT_EQ(search_node(e->ctx, false), c.score) << c.fen;
        EXPECT_EQ(e->search.eval.positions, c.positions) << c.fen;
        EXPECT_EQ(e->search.eval.max_ply, 0) << c.fen;
    }
}

TEST(QuarnSearch, KingRaceRunsForTheCrown) {
    auto e = make_engine();
    set_position(e->board, "B:W9,10:B25,20", MODE_KING_RACE);
    e->untimed(20);
    search_root(e->ctx);
    EXPECT_EQ(e->best_move(), "25-30");
    EXPECT_EQ(e->search.best_score[1], 2 - talven::WIN_SCORE);
}

// Untimed searches leave the board as they found it and choose a legal move
// (one of the listed ones where the position has a point).
TEST(QuarnSearch, UntimedSearchesRestoreTheBoardAndChooseALegalMove) {
    struct Case {
        const char* fen;
        int16_t mode;
        int iq;
        std::vector<std::string> good;  // empty: any legal move
    };
    const Case cases[] = {
        // Black's 15-19 walks into 23x16 and 15-18 into 23x14.
        {"B:W23,24,29:B15,7,3", MODE_NORMAL, 40, {"7-11", "7-10", "3-8"}},
        {"", MODE_NORMAL, 60, {}},
        {"", MODE_KAMIKAZI, 50, {}},
        {"W:W21,22,K18:B5,6,K14", MODE_NORMAL, 50, {}},
    };
    for (const Case& c : cases) {
        auto e = make_engine();
        set_position(e->board, c.fen, c.mode);
        const Snapshot before = take(e->board);
        e->untimed(c.iq);
        search_root(e->ctx);
        expect_same(e->board, before);
        EXPECT_EQ(e->search.stop, talven::STOP_NONE);
        const int from = e->search.best_from[1];
        EXPECT_GT(find_move(e->board, e->moves, from, from + e->search.best_offset[1]), 0) << c.fen;
        const std::string best = e->best_move();
        if (!c.good.empty()) {
            EXPECT_NE(std::find(c.good.begin(), c.good.end(), best), c.good.end()) << best;
        }
    }
}

TEST(QuarnSearch, TimedRootDeepensUntilTheBudgetIsUsed) {
    auto e = make_engine();
    set_position(e->board, "");
    e->timed(1, 1);
    search_root(e->ctx);
    EXPECT_GT(e->io.iterations, 1);
    EXPECT_NE(e->best_move(), "none");
    // Each completed iteration adds 7 and the raises of a quick one.
    EXPECT_GE(e->search.iq, QUARN_SEARCH_PARAMS.first_iq + IQ_STEP);
}

// With the clock standing still every iteration is quick: iq starts at 5 and
// grows by all the raises (20) and the step of 7. The keyboard is read after
// the first and the last root move; CTRL-F on the fifth read stops the third
// iteration after its first move, which is played.
TEST(QuarnSearch, TimedRootIqSteps) {
    auto e = make_engine();
    set_position(e->board, "");
    e->io.keys = {0, 0, 0, 0, talven::KEY_CTRL_F};
    e->timed(10, 0);
    search_root(e->ctx);
    EXPECT_EQ(e->io.iteration_iq, (std::vector<int>{5, 32, 59}));
    EXPECT_EQ(e->io.polls, 5);
    EXPECT_EQ(e->search.stop, talven::STOP_FORCE);
    EXPECT_NE(e->best_move(), "none");
}

// The keyboard is read after the first and the last root move: ESC aborts
// without a move; CTRL-F forces the best move so far, in a timed search only.
TEST(QuarnSearch, EscAtTheRootAbortsAndCtrlFForcesOnlyWhenTimed) {
    struct Case {
        const char* name;
        std::deque<int> keys;
        bool timed;
        int16_t stop;
        bool has_move;
    };
    const Case cases[] = {
        {"ESC untimed", {talven::KEY_ESC}, false, talven::STOP_ABORT, false},
        {"ESC timed", {0, talven::KEY_ESC}, true, talven::STOP_ABORT, false},
        {"CTRL-F untimed", {talven::KEY_CTRL_F}, false, talven::STOP_NONE, true},
        {"CTRL-F timed", {0, 0, 0, talven::KEY_CTRL_F}, true, talven::STOP_FORCE, true},
    };
    for (const Case& c : cases) {
        auto e = make_engine();
        set_position(e->board, "");
        e->io.keys = c.keys;
        if (c.timed) {
            e->timed(100, 0);
        } else {
            e->untimed(40);
        }
        search_root(e->ctx);
        EXPECT_EQ(e->search.stop, c.stop) << c.name;
        EXPECT_EQ(e->best_move() != "none", c.has_move) << c.name;
        if (!c.has_move) {
            EXPECT_EQ(e->search.best_from[1], -1) << c.name;
        }
    }
}

}  // namespace

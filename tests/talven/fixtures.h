// Small hand-made positions for the draughts engine tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "board.h"
#include "fen.h"
#include "movegen.h"
#include "search.h"

namespace talven_test {

// The build this test binary checks (TALVEN_TEST_BUILD from its CMake target).
constexpr talven::Build TEST_BUILD = talven::Build(TALVEN_TEST_BUILD);
constexpr bool SECOND_BUILD = TEST_BUILD == talven::Build::Second;

// A board of the build under test, on the stack or the heap.
inline talven::Board new_board() {
    talven::Board b;
    b.settings.build = TEST_BUILD;
    return b;
}
inline std::unique_ptr<talven::Board> new_heap_board() {
    auto b = std::make_unique<talven::Board>();
    b->settings.build = TEST_BUILD;
    return b;
}

struct Piece {
    int row, column;
    int16_t code;
};

// Sets up the rule set with its defaults, then only the given pieces.
inline void place_pieces(talven::Board& b, talven::RuleSet rules, int16_t side, std::initializer_list<Piece> pieces,
                         int width = 0, int height = 0) {
    b.settings = talven::Settings{};
    b.settings.build = TEST_BUILD;
    talven::apply_rule_defaults(b.settings, rules);
    if (width) b.settings.board_width = static_cast<int16_t>(width);
    if (height) b.settings.board_height = static_cast<int16_t>(height);
    if (width || height) {
        b.settings.men_per_side = talven::default_men(b.settings.board_width, b.settings.board_height);
    }
    talven::setup_board(b);
    for (int n = 1; n <= b.playable_count; ++n) b.squares[b.playable_squares[n]] = talven::SQ_EMPTY;
    for (const Piece& p : pieces) b.squares[talven::square_index(b, p.row, p.column)] = p.code;
    b.side_to_move = side;
    b.from_start = 0;
    talven::count_pieces(b);
}

inline int at(const talven::Board& b, int row, int column) { return talven::square_index(b, row, column); }

// Clock and keyboard of a test: the clock moves by tick_step on every read;
// keys are handed out from a script, then 0.
struct FakeIO : talven::SearchIO {
    uint32_t now = 1000;
    uint32_t tick_step = 0;
    const int* keys = nullptr;
    int key_count = 0;
    int next_key = 0;
    int polls = 0;
    int progress_calls = 0;
    uint32_t reads = 0;
    uint32_t read_ticks() override {
        // A search that would never end fails the test instead of hanging it.
        if (++reads > 50000000u) now += 100000;
        now += tick_step;
        return now;
    }
    int poll_key() override {
        ++polls;
        return next_key < key_count ? keys[next_key++] : 0;
    }
    void show_progress(const talven::RootProgress&) override { ++progress_calls; }
};

struct Engine {
    talven::Board board = new_board();
    talven::MoveList moves;
    talven::SearchState search;
    FakeIO io;
    talven::RandomGenerator random;
    talven::SearchContext ctx{board, moves, search, io, random};
    Engine() {
        talven::build_cost_table(search);
        talven::clear_killers(search);
    }
    void set_untimed(int iq) {
        search.timed = false;
        search.budget_ticks = search.second_unit = search.hard_limit_ticks = 0;
        search.iq = static_cast<int16_t>(iq);
    }
    void set_timed(int seconds) {
        search.timed = true;
        search.second_unit = seconds;
        search.budget_ticks = seconds * 182 / 10;
        search.hard_limit_ticks = 2 * search.budget_ticks;
        search.start_ticks = io.now;
    }
};

inline std::string rules_name(talven::RuleSet rules) {
    static const char* const NAMES[] = {"international", "spanish", "pool", "russian"};
    return NAMES[rules];
}

// Names parameterised cases after their rule set.
struct NameByRules {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return rules_name(info.param.rules);
    }
};

}  // namespace talven_test

// QUARN's computer player on TALVEN's search state: the IQ-budget alpha-beta
// with QUARN's node cost, margins, root rules and game modes.
#pragma once

#include <cstdint>

#include "board.h"
#include "evaluate.h"
#include "games/talven/iq_search.h"
#include "games/talven/search_state.h"
#include "movegen.h"

namespace quarn {

using talven::RandomGenerator;
using talven::SearchIO;
using talven::SearchState;

constexpr int ROOT_SHOW_AFTER_TICKS = 17;
constexpr int IQ_STEP = 7;
constexpr int START_IQ = 20;

// TALVEN's parameters with QUARN's values (no hard limit, no in-tree polls).
constexpr talven::SearchParams QUARN_SEARCH_PARAMS{
    22,     // presearch_margin
    10000,  // killer_score
    5,      // first_iq
    35,     // iq_presearch_on
    60,     // max_ply
    0,      // poll_every: the keyboard is read at the root only
    2,      // root noise: the random number AND 1
    55,     // root late-move reduction in full above this iq
};

using SearchContext = talven::BasicSearchContext<Board>;

// A fresh search state with QUARN's parameters; iq starts at 20.
void init_search(SearchState& search);
inline int node_cost(int n) { return n >= 2 ? n + 3 : 0; }

void search_root(SearchContext& ctx);
// One search from a fresh state at the given iq with no clock and no keys
// (the tools, the bench); the result is in the state as after search_root.
void search_untimed(Board& board, MoveList& moves, SearchState& search, int iq, RandomGenerator& random);
int search_node(SearchContext& ctx, bool list_ready);
int search_moves(SearchContext& ctx);
void order_next(SearchContext& ctx, int i);

}  // namespace quarn

// Alpha-beta search driven by an IQ budget, with iterative deepening at the root.
#pragma once

#include <cstdint>

#include "board.h"
#include "evaluate.h"
#include "movegen.h"
#include "search_state.h"

namespace talven {

void build_cost_table(SearchState& search);
inline int node_cost(const SearchState& search, int n) { return n < COST_SIZE ? search.COST[n] : n / 2; }

using SearchContext = BasicSearchContext<Board>;

void search_root(SearchContext& ctx);
int search_node(SearchContext& ctx, bool list_ready);
int search_moves(SearchContext& ctx);
void order_next(SearchContext& ctx, int i);

}  // namespace talven

// Static evaluation from White's side: material, per-square tables kept as an
// incremental positional sum, and back-row and edge patterns.
#pragma once

#include <array>
#include <cstdint>

#include "board.h"
#include "eval_tables.h"

namespace talven {

constexpr int PAIR_WEIGHT = 3;

void build_eval_tables(const Board& board, EvalTables& eval);
int free_path(const Board& board, int square, int d1, int d2, int enemy);
bool clear_ahead(const Board& board, int square, int d1, int d2, int enemy);
void update_on_move(const Board& board, EvalTables& eval, int16_t piece, int from, int to);
void update_on_capture(const Board& board, EvalTables& eval, int16_t piece, int square);
int16_t evaluate(const Board& board, EvalTables& eval, int ply);

}  // namespace talven

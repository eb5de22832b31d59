// QUARN's evaluation from White's side on TALVEN's tables: material, three
// per-square tables built at the root, double corners, back-row patterns.
#pragma once

#include <cstdint>

#include "board.h"
#include "games/talven/eval_tables.h"

namespace quarn {

using talven::EvalTables;

constexpr int MATERIAL_PIECES = 32;  // the tables' last index
constexpr int DOUBLE_CORNER_VALUE = 16;
constexpr int KAMIKAZI_LAST_PIECE = 300;

void build_eval_tables(const Board& board, EvalTables& eval);
// Positional change of a piece moving from one square to another.
int move_value(const EvalTables& eval, int16_t piece, int from, int to);
// What the sum loses when the piece on the square is taken.
int capture_value(const EvalTables& eval, int16_t piece, int square);
int double_corner_terms(const Board& board);
int back_row_terms(const Board& board);
int16_t evaluate(const Board& board, EvalTables& eval, int ply);

}  // namespace quarn

// Static evaluation from White's side: material, per-square tables kept as an
// incremental positional sum, and back-row and edge patterns.
#pragma once

#include <array>
#include <cstdint>

#include "board.h"

namespace talven {

constexpr int MATERIAL_SIZE = 40;
constexpr int PAIR_WEIGHT = 3;

struct EvalTables {
    std::array<int16_t, MATERIAL_SIZE> MATERIAL{};
    std::array<int16_t, MATERIAL_SIZE> KING_BONUS{};
    std::array<int16_t, BOARD_SIZE> WHITE_MAN_VALUE{};
    std::array<int16_t, BOARD_SIZE> BLACK_MAN_VALUE{};
    std::array<int16_t, BOARD_SIZE> KING_VALUE{};
    int16_t positional_sum = 0;
    uint32_t positions = 0;  // leaves evaluated and nodes without a move
    int16_t max_ply = 0;     // deepest ply evaluated
};

void build_eval_tables(const Board& board, EvalTables& eval);
int free_path(const Board& board, int square, int d1, int d2, int enemy);
bool clear_ahead(const Board& board, int square, int d1, int d2, int enemy);
void update_on_move(const Board& board, EvalTables& eval, int16_t piece, int from, int to);
void update_on_capture(const Board& board, EvalTables& eval, int16_t piece, int square);
int16_t evaluate(const Board& board, EvalTables& eval, int ply);

}  // namespace talven

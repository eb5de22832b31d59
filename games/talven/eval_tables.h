// The evaluation tables of the draughts design: material by piece count,
// values per square, the incremental positional sum and the counters.
#pragma once

#include <array>
#include <cstdint>

#include "draughts_layout.h"

namespace talven {

constexpr int MATERIAL_SIZE = 40;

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

}  // namespace talven

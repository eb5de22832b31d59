// Move-path enumeration used to check the generator.
#pragma once

#include <cstdint>

#include "board.h"
#include "movegen.h"

namespace talven {

// Counts the complete moves (a whole capture sequence is one move) of depth
// plies from the position, playing them on the board and restoring it.
uint64_t perft(Board& board, MoveList& moves, int depth);

}  // namespace talven

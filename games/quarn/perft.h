// Move-path enumeration used to check the generator.
#pragma once

#include <cstdint>

#include "board.h"
#include "movegen.h"

namespace quarn {

// Complete moves of depth plies from the position (a capture sequence played
// jump by jump to its end is one move); the board is restored.
uint64_t perft(Board& board, MoveList& moves, int depth);
// The same counted without the population count instruction, as on an
// x86-64 that lacks it (perft picks the instruction where it is there).
uint64_t perft_plain(Board& board, MoveList& moves, int depth);

}  // namespace quarn

// Leaf counts of the move tree, for checking the move rules.
#pragma once
#include <cstdint>

#include "board.h"

namespace tornix {

// From the position as it stands with g.side_to_move to move. A finished
// game is one leaf whatever depth remains; a forced pass is one ply.
uint64_t perft(ReversiGame& g, int depth);

}  // namespace tornix

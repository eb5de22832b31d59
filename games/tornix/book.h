// The opening book of the standard 8 x 8 start.
#pragma once
#include <cstdint>

#include "board.h"

namespace tornix {

// A book reply as column + 32 x row, or 0 when the book has none. Draws the
// generator once for every line that offers a reply until one is taken.
int book_move(const ReversiGame& g, uint32_t& random);

// The mapping of a move (column + 32 x row) for the game's first move; its
// own inverse.
int normalise_move(int first_move, int move);

}  // namespace tornix

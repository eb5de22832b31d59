// QUARN's opening book for the standard 8 x 8 board in the Normal mode.
#pragma once

#include <cstdint>

#include "board.h"
#include "games/talven/search_state.h"

namespace quarn {

// True when the book applies to this game: 8 x 8, corner 0, 12 men, Normal,
// begun from the set-up position.
bool book_applies(const Board& board);
// The book's move for the game so far (from x 100 + to in square numbers),
// or 0; each matching line draws a random number and an odd one takes it.
int book_move(const Board& board, talven::RandomGenerator& random);

}  // namespace quarn

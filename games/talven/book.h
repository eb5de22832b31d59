// The opening books and the choice of a book move.
#pragma once

#include <cstdint>

#include "board.h"
#include "console/callback.h"
#include "opening_book.h"

namespace talven {

const OpeningBook& international_book();
const OpeningBook& spanish_book();

// The book that covers the board's set-up, or nullptr.
const OpeningBook* book_for(const Board& board);

// The book's next move for the game's history (from x 100 + to), or 0.
// Each matching line with a further move draws a number: odd takes it, even
// goes on to the next line (a later match replaces the candidate).
int book_move(const Board& board, bool book_off, console::FunctionRef<int()> draw);

}  // namespace talven

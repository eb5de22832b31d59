// The opening books and the choice of a book move.
#pragma once

#include <cstdint>

#include "board.h"
#include "console/callback.h"

namespace talven {

// One table: a 0 word, then lines of moves (from x 100 + to in square
// numbers) each ended by 0, and an empty line at the end.
struct OpeningBook {
    const int16_t* words;
    int length;
};

const OpeningBook& international_book();
const OpeningBook& spanish_book();

// The book that covers the board's set-up, or nullptr.
const OpeningBook* book_for(const Board& board);

// The book's next move for the game's history (from x 100 + to), or 0.
// Each matching line with a further move draws a number: odd takes it, even
// goes on to the next line (a later match replaces the candidate).
int book_move(const Board& board, bool book_off, console::FunctionRef<int()> draw);

}  // namespace talven

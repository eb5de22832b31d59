// Positions in PDN FEN written in the board's square numbers: "W:W31,32,K45:B1,2,K7".
#pragma once

#include <string>

#include "board.h"

namespace talven {

// Sets up the board's geometry from its settings and then the position; false
// (board left set up but empty of pieces) when the text is not a position:
// a number off the board, a square given twice, a range that runs backwards,
// a man on its own crowning row or a section other than W and B (upper case);
// error then says which.
bool load_fen(Board& board, const std::string& fen, std::string& error);
bool load_fen(Board& board, const std::string& fen);

}  // namespace talven

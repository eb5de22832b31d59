// Positions in TALVEN's FEN form ("B:W21,22,K30:B1,2,K7"), in QUARN's numbering.
#pragma once

#include <string>

#include "board.h"

namespace quarn {

// Sets up the board from its settings and then the position; false (board
// left set up but without pieces) when the text is not a position: TALVEN's
// reader gives the reason in `error`, or a side has more pieces than the
// material tables count.
bool load_fen(Board& board, const std::string& fen, std::string& error);
bool load_fen(Board& board, const std::string& fen);

}  // namespace quarn

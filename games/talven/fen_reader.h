// The pieces of a position in PDN FEN, written in the board's square
// numbers: "W:W31,32,K45:B1,2,K7", on any board of the draughts design.
#pragma once

#include <cstdint>
#include <string>

#include "games/talven/draughts_layout.h"

namespace talven {

// Places the pieces on a laid-out, numbered board whose playable squares are
// empty, and sets the side to move. False when the text is not a position: a
// number off the board, a square given twice, a range that runs backwards, a
// man on its own crowning row, a section other than W and B (upper case) or no
// side to move; error then says which, and the board may hold some pieces.
bool read_fen_pieces(DraughtsLayout& layout, int16_t& side_to_move, const std::string& fen, std::string& error);

}  // namespace talven

#include "fen.h"

#include "evaluate.h"
#include "games/talven/fen_reader.h"

namespace quarn {

namespace {

void clear_pieces(Board& b) {
    for (int n = 1; n <= b.playable_count; ++n) b.squares[b.playable_squares[n]] = SQ_EMPTY;
    count_pieces(b);
}

}  // namespace

bool load_fen(Board& b, const std::string& fen, std::string& error) {
    setup_board(b);
    b.from_start = 0;
    clear_pieces(b);
    const int16_t side = b.side_to_move;
    if (!talven::read_fen_pieces(b, b.side_to_move, fen, error)) {
        b.side_to_move = side;
        clear_pieces(b);
        return false;
    }
    count_pieces(b);
    // The material tables end at 32 pieces a side.
    for (const int16_t side : {SIDE_WHITE, SIDE_BLACK}) {
        if (side_piece_count(b, side) > MATERIAL_PIECES) {
            error = std::string(side == SIDE_WHITE ? "white" : "black") + " has more than " +
                    std::to_string(MATERIAL_PIECES) + " pieces";
            clear_pieces(b);
            return false;
        }
    }
    return true;
}

bool load_fen(Board& b, const std::string& fen) {
    std::string error;
    return load_fen(b, fen, error);
}

}  // namespace quarn

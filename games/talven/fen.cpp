/*
 * Writes a position over a freshly set-up board: pieces off, text read in, and counts taken last
 * from the squares.
 */
#include "fen.h"

#include "games/talven/fen_reader.h"

namespace talven {

namespace {

void clear_pieces(Board& b) {
    for (int n = 1; n <= b.playable_count; ++n) b.squares[b.playable_squares[n]] = SQ_EMPTY;
}

}  // namespace

bool load_fen(Board& b, const std::string& fen, std::string& error) {
    setup_board(b);
    clear_pieces(b);
    b.from_start = 0;
    const bool ok = read_fen_pieces(b, b.side_to_move, fen, error);
    // A failed read may have placed some pieces already.
    if (!ok) clear_pieces(b);
    count_pieces(b);
    return ok;
}

bool load_fen(Board& b, const std::string& fen) {
    std::string error;
    return load_fen(b, fen, error);
}

}  // namespace talven

/*
 * Lets TALVEN's reader parse the text into a board of its own with the same geometry, then copies
 * the playable squares across index by index. The target board is set up first and loses its men
 * before the copy, and its counts are renewed after each change of the squares.
 */
#include "fen.h"

#include "evaluate.h"
#include "games/talven/fen.h"

namespace quarn {

namespace {

// TALVEN's board numbered from the highest index has QUARN's numbering.
void match_geometry(const Settings& s, talven::Board& t) {
    t.settings = talven::Settings{};
    t.settings.board_width = s.board_width;
    t.settings.board_height = s.board_height;
    t.settings.men_per_side = s.men_per_side;
    t.settings.corner_parity = s.corner_parity;
    t.settings.number_from_low = 0;
}

void clear_pieces(Board& b) {
    for (int n = 1; n <= b.playable_count; ++n) b.squares[b.playable_squares[n]] = SQ_EMPTY;
    count_pieces(b);
}

}  // namespace

bool load_fen(Board& b, const std::string& fen, std::string& error) {
    setup_board(b);
    // Keeps book_applies false, even when the text describes the set-up position.
    b.from_start = 0;
    talven::Board reader;
    match_geometry(b.settings, reader);
    const bool read = talven::load_fen(reader, fen, error);
    // Done before the result is looked at, so that a failed read leaves no men behind.
    clear_pieces(b);
    if (!read) return false;
    for (int n = 1; n <= b.playable_count; ++n) {
        const int i = b.playable_squares[n];
        b.squares[i] = reader.squares[i];
    }
    b.side_to_move = reader.side_to_move;
    count_pieces(b);
    // The material tables end at 32 pieces a side.
    for (const int16_t side : {SIDE_WHITE, SIDE_BLACK}) {
        // evaluate indexes its material tables by these counts, so a 33rd piece would read past
        // their last index.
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

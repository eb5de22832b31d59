// TALVEN's FEN reader, then a shallow perft and a bounded search of what it read.
// Input: rule set, width, height, parity and IQ bytes, then the FEN text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fen.h"
#include "perft.h"
#include "search.h"

namespace {

// The clock stands still; ESC comes after a fixed number of polls, so a
// position full of flying kings cannot search for seconds.
struct BoundedIO : talven::SearchIO {
    int polls = 0;
    uint32_t read_ticks() override { return 0; }
    int poll_key() override { return ++polls > MAX_POLLS ? talven::KEY_ESC : 0; }
    static constexpr int MAX_POLLS = 3000;
};

// A read position has only pieces on playable squares and no man on its
// crowning row.
bool position_sound(const talven::Board& b) {
    for (int n = 1; n <= b.playable_count; ++n) {
        const int square = b.playable_squares[n];
        const int16_t code = b.squares[square];
        if (code < talven::SQ_EMPTY || code == 1 || code > talven::WHITE_KING) return false;
        if (talven::is_piece(code) && !talven::is_king(code) && (b.crown_row[square] & code)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    static talven::Board board;
    static talven::MoveList moves;
    static talven::SearchState search;
    talven::apply_rule_defaults(board.settings, static_cast<talven::RuleSet>(data[0] % 4));
    board.settings.board_width = static_cast<int16_t>(talven::MIN_SIDE + data[1] % 7);
    board.settings.board_height = static_cast<int16_t>(talven::MIN_SIDE + data[2] % 7);
    board.settings.corner_parity = static_cast<int16_t>(data[3] & 1);
    const std::string fen(reinterpret_cast<const char*>(data + 5), size - 5);
    std::string error;
    if (!talven::load_fen(board, fen, error)) {
        if (error.empty() || board.piece_count[2] + board.piece_count[3] + board.piece_count[4] + board.piece_count[5])
            __builtin_trap();
        return 0;
    }
    if (!position_sound(board)) __builtin_trap();
    talven::perft(board, moves, 2);
    talven::build_cost_table(search);
    talven::clear_killers(search);
    search.iq = static_cast<int16_t>(data[4] % 21);
    search.hard_limit_ticks = INT32_MAX;  // polls the keys, never times out
    BoundedIO io;
    talven::RandomGenerator random{1};
    talven::SearchContext ctx{board, moves, search, io, random};
    talven::search_root(ctx);
    return 0;
}

// QUARN's board: TALVEN's array and square codes with English-draughts
// geometry, numbering from the highest index, game modes and scan orders.
#pragma once

#include <array>
#include <cstdint>

#include "games/talven/draughts_layout.h"

namespace quarn {

using talven::BLACK_KING;
using talven::BLACK_MAN;
using talven::DraughtsBoard;
using talven::is_king;
using talven::is_piece;
using talven::opponent_of;
using talven::SIDE_BLACK;
using talven::SIDE_WHITE;
using talven::SQ_DEAD;
using talven::SQ_EMPTY;
using talven::WHITE_KING;
using talven::WHITE_MAN;

using talven::BOARD_SIZE;
using talven::default_men;
using talven::MAX_PLAYABLE;
using talven::MAX_SIDE;
using talven::MIN_SIDE;
using talven::MOVE_HISTORY_SIZE;
using talven::PLAYABLE_SENTINELS;

constexpr int SCAN_BLOCK = 4;       // numbering-order scan: pieces counted after each four squares
constexpr int BIT_UNDO_SLOTS = 72;  // one saved set of piece bits per search ply

enum GameMode : int16_t {
    MODE_NORMAL = 0,
    MODE_KAMIKAZI = 1,
    MODE_KING_RACE = 2,
};

// The options screen's choices: W, H, men, "Corn:" and the mode.
struct Settings {
    int16_t board_width = 8, board_height = 8, men_per_side = 12, corner_parity = 0;
    int16_t game_mode = MODE_NORMAL;
};

// Squares read by the back-row patterns and the double corners.
struct Patterns {
    int16_t a1, b1, c1, d1, a2, b2, c2, d2;
    int16_t a1_pair[2], c1_pair[2];  // the White men beside a1 and c1
    int16_t a2_pair[2], c2_pair[2];  // the Black men beside a2 and c2
    int16_t near_corner[2], far_corner[2];
};

// Where the playable squares have their bits: square (r, c) is bit
// (r x K + c - first) / 2, K the odd number just above W, so that rows stay
// apart and each diagonal step is one shift, (K + 1) / 2 for NW and SE and
// (K - 1) / 2 for NE and SW. Bits rise with the square index.
struct BitLayout {
    std::array<int8_t, BOARD_SIZE> bit_of{};  // -1 off the playable squares
    std::array<int16_t, 64> square_of{};
    uint64_t playable = 0, crowning = 0;
    int16_t long_step = 5, short_step = 4;
};

// Men and kings of each side, [0] Black and [1] White.
struct PieceBits {
    std::array<uint64_t, 2> men{}, kings{};
};

// The shared layout (geometry, squares, numbers, counts) and QUARN's own.
// The piece bits follow the squares through every game, search and perft
// step; count_pieces reads them again after a direct write to the squares.
struct Board : talven::DraughtsLayout {
    Settings settings;
    BitLayout bits{};
    PieceBits pieces{};
    std::array<PieceBits, BIT_UNDO_SLOTS> saved_pieces{};  // by search ply
    std::array<talven::ScanOrder, 2> scan_order{};         // Black, White
    Patterns patterns{};

    int16_t side_to_move = SIDE_BLACK;
    int16_t from_start = 0;
    // A game capture that the same piece must continue from last_step_to.
    int16_t continuation = 0;
    int16_t last_step_to = -1;

    std::array<uint16_t, MOVE_HISTORY_SIZE + 1> move_history{};  // from x 256 + to, 1-based
    int16_t history_length = 0;
};

inline bool is_playable(const Board& board, int row, int column) {
    return (row + column) % 2 != board.settings.corner_parity;
}

using talven::side_piece_count;
using talven::square_index;

// Black 0, White 1, for a side or a piece code.
inline int side_slot(int16_t side_or_code) { return (side_or_code >> 2) & 1; }
inline uint64_t square_bit(const Board& b, int square) { return uint64_t{1} << b.bits.bit_of[square]; }
inline std::array<uint64_t, 2>& piece_bits(Board& b, int16_t code) {
    return is_king(code) ? b.pieces.kings : b.pieces.men;
}

// The bits' side of a step: the piece from one square to another, a piece
// taken off, a man crowned where it stands.
inline void move_piece_bits(Board& b, int16_t piece, int from, int to) {
    piece_bits(b, piece)[side_slot(piece)] ^= square_bit(b, from) | square_bit(b, to);
}
inline void remove_piece_bits(Board& b, int16_t piece, int square) {
    piece_bits(b, piece)[side_slot(piece)] ^= square_bit(b, square);
}
inline void crown_piece_bits(Board& b, int16_t man, int square) {
    const int s = side_slot(man);
    b.pieces.men[s] ^= square_bit(b, square);
    b.pieces.kings[s] |= square_bit(b, square);
}

void setup_board(Board& board);
// Counts the pieces and reads their bits from the squares.
void count_pieces(Board& board);
inline int king_count(const Board& board) { return board.piece_count[BLACK_KING] + board.piece_count[WHITE_KING]; }

}  // namespace quarn

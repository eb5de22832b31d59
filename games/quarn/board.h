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
using talven::MAX_PLAYABLE;
using talven::MAX_SIDE;
using talven::MIN_SIDE;
using talven::MOVE_HISTORY_SIZE;
using talven::PLAYABLE_SENTINELS;
using talven::default_men;

constexpr int SCAN_BLOCK = 4;  // numbering-order scan: pieces counted after each four squares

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

// The shared layout (geometry, squares, numbers, counts) and QUARN's own.
struct Board : talven::DraughtsLayout {
    Settings settings;
    std::array<talven::ScanOrder, 2> scan_order{};  // Black, White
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

using talven::count_pieces;
using talven::side_piece_count;
using talven::square_index;

void setup_board(Board& board);
inline int king_count(const Board& board) {
    return board.piece_count[BLACK_KING] + board.piece_count[WHITE_KING];
}

}  // namespace quarn

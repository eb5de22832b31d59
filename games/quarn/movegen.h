// English-draughts moves on TALVEN's stacked move list: one jump at a time,
// free choice among captures, crowning that ends a move.
#pragma once

#include <cstdint>

#include "board.h"
#include "games/talven/move_list.h"

namespace quarn {

using talven::MOVE_LIST_SIZE;
using talven::MoveList;

// Called by play_game_move for animated moves; the program draws and sounds.
struct MoveAnimator {
    virtual ~MoveAnimator() = default;
    // The board after the move; jumped is 0 for a simple move, piece the
    // moving piece's code before any crowning.
    virtual void animate_move(const Board& board, int from, int to, int jumped, int16_t piece) = 0;
};

// A game move's animation on the screen: three times the piece on from, a
// tone of from x 10 + 200 Hz, then on to, a tone of to x 10 + 500 Hz, each
// for 3 frames; after a capture the jumped square drawn empty.
struct AnimationDevice {
    virtual ~AnimationDevice() = default;
    virtual void draw_square(int square, int code) = 0;
    virtual void beep(int hz, int frames) = 0;
};
void show_game_move(AnimationDevice& device, const Board& board, int from, int to, int jumped, int16_t piece);

void add_piece_moves(const Board& board, MoveList& moves, int square);
// From the piece bits, in the order of the square scan below.
void generate_side_moves(const Board& board, MoveList& moves);
void generate_piece_moves(const Board& board, MoveList& moves, int square);
// Only the jumps of the piece on the square (capture_found stays 1).
void generate_piece_captures(const Board& board, MoveList& moves, int square);
// Whether the side to move has a jump, without writing a list.
bool side_has_capture(const Board& board);

// The scan over the squares, piece by piece: what the bits must list, and
// what they leave the work to when the list might run full.
void generate_side_moves_by_squares(const Board& board, MoveList& moves);
void generate_piece_captures_by_squares(const Board& board, MoveList& moves, int square);

// Complete moves of the side to move, each capture route played to its end
// counted once (perft at depth 1), from the bits without a list.
using MoveCounter = uint64_t (*)(const Board&);
uint64_t count_complete_moves(const Board& board);
// The fastest counter this processor runs, and the one every x86-64 runs.
MoveCounter fastest_move_counter();
uint64_t count_complete_moves_plain(const Board& board);
int find_move(const Board& board, MoveList& moves, int from, int to);
int play_game_move(Board& board, MoveList& moves, int from, int to, MoveAnimator* animator);
// The winner once the game is over, else 0.
int16_t game_over_test(Board& board, MoveList& moves);

inline bool is_jump(const Board& b, int offset) { return offset > b.SE || offset < b.NW; }
inline bool crowns_on(const Board& b, int16_t piece, int square) { return !is_king(piece) && b.crown_row[square] != 0; }

}  // namespace quarn

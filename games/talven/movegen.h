// Move generation, capture rules and game moves.
#pragma once

#include <cstdint>

#include "board.h"
#include "square_bits.h"

namespace talven {

constexpr int MOVE_LIST_SIZE = 1000;
constexpr int MAX_PLY = 67;
constexpr int PLY_SLOTS = MAX_PLY + 4;

// Stacked per-ply blocks of five parallel arrays. Entry i (1-based) of the
// current block lives at base + i; the next ply's block starts at base + move_count.
struct MoveList {
    int16_t from[MOVE_LIST_SIZE + 1];
    int16_t offset[MOVE_LIST_SIZE + 1];
    int16_t captured[MOVE_LIST_SIZE + 1];
    int16_t score[MOVE_LIST_SIZE + 1];
    int16_t capture_length[MOVE_LIST_SIZE + 1];
    int base = 0;
    int move_count = 0;
    int16_t capture_found = 0;
    int16_t pieces_to_find = -1;
    bool overflow = false;      // an append found the list full (it was dropped)
    bool ply_overflow = false;  // longest_captures went deeper than MAX_PLY
};

// Called by play_game_move for animated moves; the program draws and sounds.
struct MoveAnimator {
    virtual ~MoveAnimator() = default;
    virtual void animate_move(const Board& board, int from, int to, int jumped) = 0;
};

void add_piece_moves(Board& board, MoveList& moves, int square);
void slide_king(Board& board, MoveList& moves, int square, int direction);
void generate_side_moves(Board& board, MoveList& moves);

// The side to move's square bits and the pieces among them that can capture,
// read once for a capture test and the generation that may follow it.
struct SideScan {
    SideView view;
    ManJumps jumps;
    SquareBits capturing;  // the jumping men and the kings that can capture
};
SideScan read_side(const Board& board);
// As above, from bits read on the board as it stands.
void generate_side_moves(Board& board, MoveList& moves, const SideScan& scan);
int count_simple_moves(const Board& board, const SideScan& scan);
void generate_piece_moves(Board& board, MoveList& moves, int square);
// The number of moves generate_side_moves would list when the side has no
// capture, or -1 when it has one (no marked squares).
int count_simple_moves(const Board& board);
// True when the side to move has a capture (no marked squares).
bool side_has_capture(const Board& board);
void mark_sequence(Board& board, int16_t value);
int longest_captures(Board& board, MoveList& moves, int ply);
void filter_captures(Board& board, MoveList& moves, int ply);
void filter_captures_for(Board& board, MoveList& moves, int square);
int find_move(Board& board, MoveList& moves, int from, int to);
int play_game_move(Board& board, MoveList& moves, int from, int to, MoveAnimator* animator);

// Helpers shared by the search and perft.
inline int entry_index(const MoveList& moves, int i) { return moves.base + i; }
inline int jumped_square(const MoveList& m, int k, int16_t piece) {
    return is_king(piece) ? m.captured[k] : m.from[k] + m.offset[k] / 2;
}

inline bool reaches_crown(const Board& b, int16_t piece, int square) {
    return !is_king(piece) && (b.crown_row[square] & piece & 6) != 0;
}

inline void push_capture(Board& b, int square) {
    CaptureStack& cs = b.capture_stack;
    if (cs.top >= CAPTURE_STACK_SIZE) return;
    cs.entries[++cs.top] = static_cast<int16_t>(b.side_to_move == SIDE_BLACK ? -square : square);
}

// A step without a move for the side to move (a turn handed back): its last
// capture sequence is over, so its squares no longer block.
void end_sequence(Board& board);

// True when the last step on the capture stack was made by the side to move.
inline bool top_belongs_to_side(const Board& b) {
    const CaptureStack& cs = b.capture_stack;
    if (cs.top == 0) return false;
    const int16_t e = cs.entries[cs.top];
    return b.side_to_move == SIDE_BLACK ? e < 0 : e > 0;
}
void generate_continuation(Board& board, MoveList& moves, int square);

// The list of a node that is not a continuation: the side's pieces are
// counted and its own last sequence is marked dead while the list is made
// (scan, when given, holds the side's bits read on the unmarked board).
// Returns whether it was marked; end_node_list filters the captures and
// clears the marks.
bool begin_node_list(Board& board, MoveList& moves, const SideScan* scan);
void end_node_list(Board& board, MoveList& moves, int ply, bool marked);

}  // namespace talven

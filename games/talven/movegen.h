// Move generation, capture rules and game moves.
#pragma once

#include <cstdint>

#include "board.h"
#include "move_list.h"
#include "padded_bits.h"

namespace talven {

// Called by play_game_move for animated moves; the program draws and sounds.
struct MoveAnimator {
    virtual ~MoveAnimator() = default;
    virtual void animate_move(const Board& board, int from, int to, int jumped) = 0;
};

void add_piece_moves(Board& board, MoveList& moves, int square);

// The board as the side to move sees it, on the kept bits.
struct SideView {
    uint64_t empty, own, enemy, men, kings;
    int f1, f2;  // forward directions of the side's men (array offsets)
    bool black;
};

// The side to move's bits and the pieces among them that can capture, read
// once for a capture test and the generation that may follow it.
struct SideScan {
    SideView view;
    uint64_t steps[2];   // men with a free step along f1, f2
    uint64_t jumps[4];   // men that can jump along f1, -f1, f2, -f2
    uint64_t capturing;  // the jumping men and the kings that can capture
};
// From the kept bits; the squares of the side's own sequence, when it is in
// one, count as blocked.
SideScan read_side(const Board& board);
// The kept bits read again from the squares.
inline void sync_kept_bits(Board& b) { b.kept = read_kept_bits(b, b.padded); }
// On the board as it stands (the kept bits read again first).
void generate_side_moves(Board& board, MoveList& moves);
// With the side's bits read before.
void generate_side_moves(Board& board, MoveList& moves, const SideScan& scan);
// The list the square by square scan makes, in the same order: the
// reference for the generation from bits.
void walk_side_moves(Board& board, MoveList& moves);
int count_simple_moves(const Board& board, const SideScan& scan);
// The other side's moves at ply (a capture route each) after the side to
// move's simple step between two bits, from the bits alone: -1 when they
// need the board (a capture by a king or beside one).
int count_after_simple_step(const Board& board, bool black_moves, uint64_t from, uint64_t to, bool king, int ply);
// Calls visit(from, to, true) with the bits of each simple move of the
// side's kings (the order is not the list's).
template <class Visit>
void visit_king_steps(const Board& b, const SideView& v, Visit&& visit) {
    const PaddedLayout& p = b.padded;
    const int shifts[4] = {-p.long_shift, -p.short_shift, p.short_shift, p.long_shift};
    for (uint64_t kings = v.kings; kings; kings &= kings - 1) {
        const uint64_t king = kings & (~kings + 1);
        for (const int d : shifts) {
            for (uint64_t x = shift_by(king, d); x & v.empty; x = shift_by(x, d)) visit(king, x, true);
        }
    }
}
void generate_piece_moves(Board& board, MoveList& moves, int square);
// The number of moves generate_side_moves would list when the side has no
// capture, or -1 when it has one (no marked squares).
int count_simple_moves(const Board& board);
// True when the side to move has a capture (no marked squares).
bool side_has_capture(const Board& board);
void mark_sequence(Board& board, int16_t value);
int longest_captures(Board& board, MoveList& moves, int ply);
// The complete moves (each capture route one) that the block's captures
// give under the capture rule, from one pass over the routes: what perft
// counts at its last ply. Between mark_sequence (SQ_DEAD) and (SQ_EMPTY).
// With the side's scan (read_side on the kept bits), the men's routes are
// followed on the bits.
uint64_t count_capture_routes(Board& board, MoveList& moves, int ply, const SideScan* scan = nullptr);
// The same for a side without a king from its scan alone (a man crowned in
// the middle of a capture going on as a king); -1 when the list and the
// board are needed (a king, the ply limit).
int64_t count_men_capture_routes(const Board& board, const SideScan& scan, int ply);
// Perft two plies from the end for a side without a king that must capture:
// each capture route of its men that the rule keeps, and the other side's
// replies after it, counted on the bits; -1 when the board must count (a
// crowning in the middle of the capture, replies that need it).
int64_t count_capture_replies(const Board& board, const SideScan& scan, int ply);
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

// The kept bits through a step: the piece from one square to another, the
// jumped piece taken, a man crowned.
inline void move_kept(Board& b, int16_t piece, int from, int to) {
    const uint64_t change = padded_bit(b.padded, from) | padded_bit(b.padded, to);
    if (piece & 2) {
        b.kept.black ^= change;
    } else {
        b.kept.white ^= change;
    }
    if (piece & 1) b.kept.kings ^= change;
}

inline void take_kept(Board& b, int square) {
    const uint64_t keep = ~padded_bit(b.padded, square);
    b.kept.black &= keep;
    b.kept.white &= keep;
    b.kept.kings &= keep;
}

inline void crown_kept(Board& b, int square) { b.kept.kings |= padded_bit(b.padded, square); }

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

/*
 * Counts complete move paths by playing every listed move on a single board and taking it back.
 * walk_side lists a side's moves and walk_list plays them, keeping the depth while a capture goes
 * on and lowering it when the turn passes. All levels share one MoveList, stacked through base.
 */
#include "perft.h"

namespace quarn {

namespace {

// The list at m.base is ready (a whole side's, or a continuation's jumps).
uint64_t walk_list(Board& b, MoveList& m, int depth);

uint64_t walk_side(Board& b, MoveList& m, int depth) {
    m.pieces_to_find = static_cast<int16_t>(side_piece_count(b, b.side_to_move));
    generate_side_moves(b, m);
    // Without captures each entry is a complete move, so the count is enough. Jumps must be played
    // out because one may branch into several sequences.
    if (depth == 1 && !m.capture_found) return static_cast<uint64_t>(m.move_count);
    return walk_list(b, m, depth);
}

uint64_t walk_list(Board& b, MoveList& m, int depth) {
    // Kept in locals because deeper lists overwrite these fields.
    const int n = m.move_count, base = m.base;
    const int16_t side = b.side_to_move;
    const bool captures = m.capture_found != 0;
    int16_t* sq = b.squares.data();
    uint64_t total = 0;
    for (int k = base + 1; k <= base + n; ++k) {
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = sq[from];
        const int jumped = captures ? from + m.offset[k] / 2 : 0;
        const int16_t taken = sq[jumped];
        sq[from] = SQ_EMPTY;
        const bool crowned = crowns_on(b, piece, to);
        sq[to] = crowned ? static_cast<int16_t>(piece | 1) : piece;
        if (captures) {
            sq[jumped] = SQ_EMPTY;
            --b.piece_count[taken];
        }
        // Deeper lists start above this one, so the entries still to be played survive.
        m.base = base + n;
        bool more = false;
        if (captures && !crowned) {
            generate_piece_captures(b, m, to);
            more = m.move_count > 0;
        }
        if (more) {
            total += walk_list(b, m, depth);
        } else if (depth == 1) {
            ++total;
        } else {
            b.side_to_move = opponent_of(side);
            total += walk_side(b, m, depth - 1);
            b.side_to_move = side;
        }
        m.base = base;
        talven::take_back_step(b, from, to, piece, jumped, taken);
        if (captures) ++b.piece_count[taken];
    }
    m.move_count = n;
    m.capture_found = captures;
    return total;
}

}  // namespace

uint64_t perft(Board& b, MoveList& m, int depth) {
    if (depth < 1) return 1;
    m.base = 0;
    // From here on the walk only adjusts the counts at each capture and its undo, so they must
    // start out right.
    count_pieces(b);
    // A game capture in progress goes on with the same piece.
    if (b.continuation) {
        generate_piece_captures(b, m, b.last_step_to);
        return walk_list(b, m, depth);
    }
    return walk_side(b, m, depth);
}

}  // namespace quarn

#include "perft.h"

namespace quarn {

namespace {

struct Walk {
    Board& b;
    MoveList& m;
    MoveCounter count;  // the last ply's moves, without a list
};

// The list at m.base is ready (a whole side's, or a continuation's jumps).
uint64_t walk_list(Walk& w, int depth);

uint64_t walk_side(Walk& w, int depth) {
    Board& b = w.b;
    if (depth == 1) return w.count(b);
    w.m.pieces_to_find = static_cast<int16_t>(side_piece_count(b, b.side_to_move));
    generate_side_moves(b, w.m);
    return walk_list(w, depth);
}

uint64_t walk_list(Walk& w, int depth) {
    Board& b = w.b;
    MoveList& m = w.m;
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
        const PieceBits saved = b.pieces;
        sq[from] = SQ_EMPTY;
        move_piece_bits(b, piece, from, to);
        const bool crowned = crowns_on(b, piece, to);
        sq[to] = piece;
        if (crowned) {
            sq[to] = static_cast<int16_t>(piece | 1);
            crown_piece_bits(b, piece, to);
        }
        if (captures) {
            sq[jumped] = SQ_EMPTY;
            --b.piece_count[taken];
            remove_piece_bits(b, taken, jumped);
        }
        m.base = base + n;
        bool more = false;
        if (captures && !crowned) {
            generate_piece_captures(b, m, to);
            more = m.move_count > 0;
        }
        if (more) {
            total += walk_list(w, depth);
        } else if (depth == 1) {
            ++total;
        } else {
            b.side_to_move = opponent_of(side);
            total += walk_side(w, depth - 1);
            b.side_to_move = side;
        }
        m.base = base;
        b.pieces = saved;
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
    count_pieces(b);
    Walk w{b, m, fastest_move_counter()};
    // A game capture in progress goes on with the same piece.
    if (b.continuation) {
        generate_piece_captures(b, m, b.last_step_to);
        return walk_list(w, depth);
    }
    return walk_side(w, depth);
}

}  // namespace quarn

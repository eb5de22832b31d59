/*
 * Counts the complete moves down to a given depth by playing them on the one board and taking each
 * back. Move lists are stacked in a single MoveList, a child's entries right after its parent's.
 * walk_side lists a side's moves and walk_list plays them, calling itself at the same depth while
 * a capture goes on, as a whole route is one move. The last two plies are counted on the piece
 * bits from one list, so nothing is played on the board for them.
 */
#include "perft.h"

#include "move_bits.h"

namespace quarn {

namespace {

using namespace bits;

// The other side's moves at the end of a move, counted on the bits.
template <bool BLACK, class Bits>
struct Replies {
    uint64_t crowning;
    QUARN_INLINE uint64_t operator()(const SideBits& after) const {
        return count_moves<!BLACK, Bits>(other_side(after), crowning);
    }
};

// The replies to each move of the list at m.base, summed: the move and its
// capture routes made on the bits alone, the replies counted without a list.
template <bool BLACK, class Bits>
QUARN_INLINE uint64_t count_replies_as(const Board& b, const MoveList& m) {
    const SideBits v = side_bits<BLACK>(b);
    const uint64_t crowning = b.bits.crowning;
    const Replies<BLACK, Bits> replies{crowning};
    uint64_t total = 0;
    for (int k = m.base + 1; k <= m.base + m.move_count; ++k) {
        const int from = m.from[k], to = from + m.offset[k];
        // Each move starts from a fresh copy of the bits, so nothing has to be undone between
        // moves.
        SideBits after = v;
        const uint64_t from_bit = square_bit(b, from), to_bit = square_bit(b, to);
        if (m.capture_found) {
            // The jumped square lies halfway: from 30 with offset 18, the piece on 39 is taken and
            // the jump ends on 48.
            make_jump(after, from_bit, square_bit(b, from + m.offset[k] / 2), to_bit, crowning);
            // Whether the piece was a king is read from v, because after no longer has it on its
            // old square.
            total += routes_on<BLACK>(after, to_bit, (v.kings & from_bit) != 0, crowning, replies);
        } else {
            make_step(after, from_bit, to_bit, crowning);
            total += replies(after);
        }
    }
    return total;
}

template <class Bits>
QUARN_INLINE uint64_t count_replies_with(const Board& b, const MoveList& m) {
    return b.side_to_move == SIDE_BLACK ? count_replies_as<true, Bits>(b, m) : count_replies_as<false, Bits>(b, m);
}

using ReplyCounter = uint64_t (*)(const Board&, const MoveList&);

uint64_t count_replies_plain(const Board& b, const MoveList& m) { return count_replies_with<PlainBits>(b, m); }

#if QUARN_POPCNT_AT_RUN_TIME
// Compiled for the instruction, so it may run only where the processor has it;
// choose_reply_counter tests that first.
__attribute__((target("popcnt"))) uint64_t count_replies_popcnt(const Board& b, const MoveList& m) {
    return count_replies_with<ProcessorBits>(b, m);
}

ReplyCounter choose_reply_counter() { return processor_counts_bits() ? &count_replies_popcnt : &count_replies_plain; }
#else
ReplyCounter choose_reply_counter() { return &count_replies_plain; }
#endif

struct Walk {
    Board& b;
    MoveList& m;
    MoveCounter count;           // the last ply's moves, without a list
    ReplyCounter count_replies;  // the last two plies' moves, from a list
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
    // Kept in locals because the lists made further down overwrite the same fields of m.
    const int n = m.move_count, base = m.base;
    const int16_t side = b.side_to_move;
    if (depth == 2) return w.count_replies(b, m);
    const bool captures = m.capture_found != 0;
    int16_t* sq = b.squares.data();
    uint64_t total = 0;
    for (int k = base + 1; k <= base + n; ++k) {
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = sq[from];
        const int jumped = captures ? from + m.offset[k] / 2 : 0;
        // For a simple move this is just the code on square 0, and the piece count is left alone.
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
        // With base 0 and 7 moves the next list fills entries 8 onward, leaving this one intact.
        m.base = base + n;
        bool more = false;
        // A man crowned by its jump stops there, even if it could jump on as a king.
        if (captures && !crowned) {
            generate_piece_captures(b, m, to);
            more = m.move_count > 0;
        }
        if (more) {
            total += walk_list(w, depth);
        } else if (depth == 1) {
            // Reached only when perft starts at depth 1 inside a capture; otherwise walk_side has
            // already counted the last ply.
            ++total;
        } else {
            b.side_to_move = opponent_of(side);
            total += walk_side(w, depth - 1);
            b.side_to_move = side;
        }
        m.base = base;
        // One assignment undoes the move, the crowning and the removal in the bits.
        b.pieces = saved;
        talven::take_back_step(b, from, to, piece, jumped, taken);
        if (captures) ++b.piece_count[taken];
    }
    m.move_count = n;
    m.capture_found = captures;
    return total;
}

uint64_t perft_with(Board& b, MoveList& m, int depth, MoveCounter count, ReplyCounter count_replies) {
    if (depth < 1) return 1;
    m.base = 0;
    count_pieces(b);
    Walk w{b, m, count, count_replies};
    // A game capture in progress goes on with the same piece.
    if (b.continuation) {
        // If that piece has no further jump the list is empty and the result is 0.
        generate_piece_captures(b, m, b.last_step_to);
        return walk_list(w, depth);
    }
    return walk_side(w, depth);
}

}  // namespace

uint64_t perft(Board& b, MoveList& m, int depth) {
    // The processor is tested once, on the first call.
    static const ReplyCounter reply_counter = choose_reply_counter();
    return perft_with(b, m, depth, fastest_move_counter(), reply_counter);
}

uint64_t perft_plain(Board& b, MoveList& m, int depth) {
    return perft_with(b, m, depth, &count_complete_moves_plain, &count_replies_plain);
}

}  // namespace quarn

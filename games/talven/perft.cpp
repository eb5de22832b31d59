#include "perft.h"

namespace talven {

namespace {

// Fills the current block for the side to move; a continuation's list is
// already there and is only filtered.
void prepare_node_moves(Board& b, MoveList& m, int ply, bool continuation) {
    if (continuation) {
        mark_sequence(b, SQ_DEAD);
        filter_captures(b, m, ply);
        mark_sequence(b, SQ_EMPTY);
        return;
    }
    const bool marked = begin_node_list(b, m, nullptr);
    end_node_list(b, m, ply, marked);
}

// The last ply: simple moves counted on the bits, capture routes in one
// pass over them, without a list of the complete moves.
uint64_t count_last_ply(Board& b, MoveList& m, int ply, bool continuation) {
    if (!continuation && !top_belongs_to_side(b)) {
        const SideScan scan = read_side(b);
        if (!scan.capturing) return static_cast<uint64_t>(count_simple_moves(b, scan));
        const int64_t routes = count_men_capture_routes(b, scan, ply);
        if (routes >= 0) return static_cast<uint64_t>(routes);
        begin_node_list(b, m, &scan);
        return count_capture_routes(b, m, ply, &scan);
    }
    bool marked = true;
    if (continuation) {
        mark_sequence(b, SQ_DEAD);
    } else {
        marked = begin_node_list(b, m, nullptr);
    }
    const uint64_t total = m.capture_found ? count_capture_routes(b, m, ply) : static_cast<uint64_t>(m.move_count);
    if (marked) mark_sequence(b, SQ_EMPTY);
    return total;
}

uint64_t perft_node(Board& b, MoveList& m, int depth, int ply, bool continuation);

// One step played on the board from one square to another, jumping the
// piece on jumped (0 for a simple step), its continuation or the other side's
// reply counted, the board put back. The continuation's block starts at
// child_base.
uint64_t perft_step(Board& b, MoveList& m, int depth, int ply, int from, int to, int jumped, int child_base) {
    int16_t* sq = b.squares.data();
    const int16_t side = b.side_to_move, piece = sq[from];
    const int n = m.move_count, base = m.base;
    const int16_t capture_found = m.capture_found;
    const KeptBits kept = b.kept;
    sq[from] = SQ_EMPTY;
    sq[to] = piece;
    move_kept(b, piece, from, to);
    int16_t taken = 0;
    if (jumped) {
        taken = sq[jumped];
        --b.piece_count[taken];
        sq[jumped] = SQ_EMPTY;
        take_kept(b, jumped);
    }
    push_capture(b, jumped);
    m.base = child_base;
    const bool crown_mid = b.rules.rules_crown_mid_capture != 0;
    const bool crowns = reaches_crown(b, piece, to);
    if (crown_mid && crowns) sq[to] = piece | 1;
    bool more = false;
    if (jumped) {
        generate_continuation(b, m, to);
        more = m.move_count > 0;
    }
    if (!more && crowns) sq[to] = piece | 1;
    const bool crowned = sq[to] != piece;
    if (crowned) {
        crown_kept(b, to);
        --b.piece_count[piece];
        ++b.piece_count[piece | 1];
    }
    uint64_t total = 0;
    if (more) {
        total = perft_node(b, m, depth, ply + 1, true);
    } else {
        b.side_to_move = opponent_of(side);
        total = perft_node(b, m, depth - 1, ply + 1, false);
        b.side_to_move = side;
    }
    if (crowned) {
        ++b.piece_count[piece];
        --b.piece_count[piece | 1];
    }
    --b.capture_stack.top;
    m.base = base;
    m.move_count = n;
    m.capture_found = capture_found;
    b.kept = kept;
    sq[to] = SQ_EMPTY;
    sq[from] = piece;
    if (jumped) {
        sq[jumped] = taken;
        ++b.piece_count[taken];
    }
    return total;
}

// Two plies from the end, a side without a capture: its steps taken from
// the bits, their replies counted on the bits where they can be, no list.
uint64_t count_two_plies(Board& b, MoveList& m, int ply, const SideScan& scan) {
    const PaddedLayout& p = b.padded;
    const bool black = scan.view.black;
    uint64_t total = 0;
    auto count = [&](uint64_t from, uint64_t to, bool king) {
        const int replies = count_after_simple_step(b, black, from, to, king, ply + 1);
        if (replies >= 0) {
            total += static_cast<uint64_t>(replies);
        } else {
            total += perft_step(b, m, 2, ply, p.square[lowest_padded(from)], p.square[lowest_padded(to)], 0, m.base);
        }
    };
    const int shifts[2] = {black ? -p.long_shift : p.short_shift, black ? -p.short_shift : p.long_shift};
    for (int j = 0; j < 2; ++j) {
        for (uint64_t men = scan.steps[j]; men; men &= men - 1) {
            const uint64_t from = men & (~men + 1);
            count(from, shift_by(from, shifts[j]), false);
        }
    }
    visit_king_steps(b, scan.view, count);
    return total;
}

uint64_t perft_node(Board& b, MoveList& m, int depth, int ply, bool continuation) {
    if (depth == 1) return count_last_ply(b, m, ply, continuation);
    if (depth == 2 && !continuation && !top_belongs_to_side(b)) {
        const SideScan scan = read_side(b);
        if (!scan.capturing) return count_two_plies(b, m, ply, scan);
        const int64_t counted = count_capture_replies(b, scan, ply);
        if (counted >= 0) return static_cast<uint64_t>(counted);
    }
    prepare_node_moves(b, m, ply, continuation);
    const int n = m.move_count, base = m.base;
    const bool capture_found = m.capture_found != 0;
    uint64_t total = 0;
    for (int i = 1; i <= n; ++i) {
        const int k = base + i;
        const int from = m.from[k], to = from + m.offset[k];
        const int jumped = capture_found ? jumped_square(m, k, b.squares[from]) : 0;
        total += perft_step(b, m, depth, ply, from, to, jumped, base + n);
    }
    return total;
}

}  // namespace

uint64_t perft(Board& b, MoveList& m, int depth) {
    if (depth <= 0) return 1;
    count_pieces(b);
    sync_kept_bits(b);
    m.base = 0;
    const bool continuation = b.continuation != 0;
    if (!continuation) return perft_node(b, m, depth, 1, false);
    // The game's list holds the continuation of a sequence in progress.
    generate_piece_moves(b, m, b.last_step_to);
    return perft_node(b, m, depth, 1, true);
}

}  // namespace talven

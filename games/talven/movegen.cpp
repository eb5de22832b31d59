#include "movegen.h"

// The counts of the last plies take the processor's population count where
// it has one, chosen when the program starts; other processors run the
// portable version.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && !defined(__POPCNT__)
#define POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define POPCOUNT_CLONES
#endif

namespace talven {

namespace {

// Generation works on a local copy of the block state so that the stores into
// the 16-bit move arrays do not force reloads of the counters or the board.
struct Gen {
    const int16_t* sq;
    int16_t* __restrict from;
    int16_t* __restrict offset;
    int16_t* __restrict captured;
    int16_t* __restrict score;
    int n;
    int room;
    int capture_found;
    int pieces_to_find;
    bool overflow;
};

// The columns are shifted by base, so entry 1 of the block is index 1 here. At base 40 the room is
// 960, which puts the last possible entry on index 1000, the final element of each column.
inline Gen open_gen(const Board& b, MoveList& m) {
    return Gen{b.squares.data(), m.from + m.base,         m.offset + m.base, m.captured + m.base, m.score + m.base,
               m.move_count,     MOVE_LIST_SIZE - m.base, m.capture_found,   m.pieces_to_find,    false};
}

inline void close_gen(MoveList& m, const Gen& g) {
    m.move_count = g.n;
    m.capture_found = static_cast<int16_t>(g.capture_found);
    m.pieces_to_find = static_cast<int16_t>(g.pieces_to_find);
    if (g.overflow) m.overflow = true;
}

inline void append_move(Gen& g, int from, int offset, int captured) {
    if (g.n >= g.room) {
        g.overflow = true;
        return;
    }
    const int k = ++g.n;
    g.from[k] = static_cast<int16_t>(from);
    g.offset[k] = static_cast<int16_t>(offset);
    g.captured[k] = static_cast<int16_t>(captured);
    g.score[k] = 0;
}

inline void append_jump(Gen& g, int from, int offset, int captured) {
    if (!g.capture_found) {
        g.capture_found = 1;
        g.n = 0;
    }
    append_move(g, from, offset, captured);
}

inline void add_man_forward(Gen& g, int square, int d, int enemy) {
    const int t = square + d;
    const int16_t code = g.sq[t];
    if (code == SQ_EMPTY) {
        if (!g.capture_found) append_move(g, square, d, 0);
    } else if ((code & enemy) && g.sq[t + d] == SQ_EMPTY) {
        // With d = 7, a man on 30 jumping 37 gets offset 14 and captured 37; jumped_square later
        // finds 37 again from half the offset.
        append_jump(g, square, 2 * d, t);
    }
}

inline void add_man_backward(Gen& g, int square, int d, int enemy) {
    const int t = square + d;
    if ((g.sq[t] & enemy) && g.sq[t + d] == SQ_EMPTY) append_jump(g, square, 2 * d, t);
}

inline void add_man_moves(const Board& b, Gen& g, int square, int side) {
    // Side bits lie within mask 6, so 6 - side is the opponent: 2 gives 4 and 4 gives 2. The king
    // bit, 1, is outside the mask, so enemy men and kings both match.
    const int enemy = 6 - side;
    const int f1 = side == SIDE_BLACK ? b.NW : b.SW;
    const int f2 = side == SIDE_BLACK ? b.NE : b.SE;
    const int16_t* sq = g.sq;
    const int16_t a = sq[square + f1], c = sq[square + f2];
    if (!((a | c | sq[square - f1] | sq[square - f2]) & enemy)) {
        // No enemy next to the man: at most its simple moves.
        if (g.capture_found) return;
        if (a == SQ_EMPTY) append_move(g, square, f1, 0);
        if (c == SQ_EMPTY) append_move(g, square, f2, 0);
        return;
    }
    const bool back = b.rules.rules_men_back_capture != 0;
    add_man_forward(g, square, f1, enemy);
    if (back) add_man_backward(g, square, -f1, enemy);
    add_man_forward(g, square, f2, enemy);
    if (back) add_man_backward(g, square, -f2, enemy);
}

// A king's moves along one diagonal: its slides until a capture is found,
// then only its captures (every landing square beyond the taken piece).
void slide_king(Gen& g, int square, int d) {
    const int16_t* sq = g.sq;
    const int enemy = 6 - (sq[square] & 6);
    int t = square + d;
    if (!g.capture_found) {
        for (; sq[t] == SQ_EMPTY; t += d) append_move(g, square, t - square, 0);
        if (!((sq[t] & enemy) && sq[t + d] == SQ_EMPTY)) return;
        g.capture_found = 1;
        g.n = 0;
    } else {
        while (sq[t] == SQ_EMPTY) t += d;
        if (!((sq[t] & enemy) && sq[t + d] == SQ_EMPTY)) return;
    }
    for (int land = t + d; sq[land] == SQ_EMPTY; land += d) append_move(g, square, land - square, t);
}

inline void add_piece_gen(const Board& b, Gen& g, int square) {
    const int16_t code = g.sq[square];
    --g.pieces_to_find;
    const int side = code & 6;
    if (!is_king(code)) {
        add_man_moves(b, g, square, side);
    } else if (side == SIDE_BLACK) {
        slide_king(g, square, b.SW);
        slide_king(g, square, b.SE);
        slide_king(g, square, b.NW);
        slide_king(g, square, b.NE);
    } else {
        slide_king(g, square, b.NW);
        slide_king(g, square, b.NE);
        slide_king(g, square, b.SW);
        slide_king(g, square, b.SE);
    }
}

// The side's scan order is a list of squares cut into blocks; the scan ends
// after a block once every piece of the side has been seen. The squares that
// hold the side's pieces are collected without a branch, in scan order.
int collect_side_squares(const Board& b, int16_t side, int pieces_to_find, int16_t* found) {
    const ScanOrder& order = b.scan_order[side == SIDE_BLACK ? 0 : 1];
    const int16_t* sq = b.squares.data();
    int n = 0, k = 0;
    for (int block = 0; block < order.block_count; ++block) {
        for (const int end = order.block_end[block]; k < end; ++k) {
            const int16_t s = order.squares[k];
            // Each scanned square is stored, but n advances only for the side's own, so the next
            // store overwrites a rejected one. The array therefore needs a slot beyond the last
            // piece.
            found[n] = s;
            n += (sq[s] & side) != 0;
        }
        // The count is compared only between blocks, and -1 never matches, so it scans the whole
        // list.
        if (n == pieces_to_find) break;
    }
    return n;
}

// A king's first piece along the diagonal of shift d and the square behind
// it; the piece is an enemy that it can jump when both are set.
inline bool king_jumps_along(uint64_t king, int d, uint64_t enemy, uint64_t empty) {
    uint64_t x = shift_by(king, d);
    while (x & empty) x = shift_by(x, d);
    return (x & enemy) && (shift_by(x, d) & empty);
}

// The side's kings that have a capture.
uint64_t capturing_kings(const PaddedLayout& p, uint64_t kings, uint64_t enemy, uint64_t empty) {
    const int shifts[4] = {-p.long_shift, -p.short_shift, p.short_shift, p.long_shift};
    uint64_t found = 0;
    for (; kings; kings &= kings - 1) {
        const uint64_t king = kings & (~kings + 1);
        for (const int d : shifts) {
            if (king_jumps_along(king, d, enemy, empty)) {
                found |= king;
                break;
            }
        }
    }
    return found;
}

inline bool has_bit(uint64_t bits, int k) { return static_cast<bool>((bits >> k) & 1); }

// Calls visit(bit) for every set bit, in the side's scan order.
template <class Visit>
inline void visit_in_scan_order(const Board& b, const ScanOrder& order, uint64_t bits, Visit&& visit) {
    if (order.kind == SCAN_UP) {
        for (; bits; bits &= bits - 1) visit(lowest_padded(bits));
    } else if (order.kind == SCAN_DOWN) {
        while (bits) {
            const int k = highest_padded(bits);
            bits ^= uint64_t{1} << k;
            visit(k);
        }
    } else {
        // Rows from the highest down, each from its lowest column.
        for (int r = b.height; r >= 1; --r) {
            for (uint64_t row = bits & b.padded.row_bits[r]; row; row &= row - 1) visit(lowest_padded(row));
        }
    }
}

// Writes a simple move behind the list and keeps it when free is set; the
// caller has made sure there is room.
inline void append_step_if(int16_t* const* columns, int& n, int from, int offset, bool free) {
    const int k = n + 1;
    columns[0][k] = static_cast<int16_t>(from);
    columns[1][k] = static_cast<int16_t>(offset);
    columns[2][k] = 0;
    columns[3][k] = 0;
    // A blocked step stays behind n, where the next write replaces it.
    n += free;
}

// No capture anywhere: the men with a free step and every king, in scan order.
void add_simple_moves(const Board& b, Gen& g, const SideScan& scan, const ScanOrder& order) {
    const SideView& v = scan.view;
    const uint64_t step1 = scan.steps[0], step2 = scan.steps[1];
    int16_t* const columns[4] = {g.from, g.offset, g.captured, g.score};
    int n = g.n;
    visit_in_scan_order(b, order, step1 | step2 | v.kings, [&](int k) {
        const int square = b.padded.square[k];
        if (has_bit(v.kings, k)) {
            g.n = n;
            add_piece_gen(b, g, square);
            n = g.n;
            return;
        }
        append_step_if(columns, n, square, v.f1, has_bit(step1, k));
        append_step_if(columns, n, square, v.f2, has_bit(step2, k));
    });
    g.n = n;
}

// A capture somewhere: the jumps of the capturing pieces in scan order, a
// man's from its direction bits.
void add_captures(const Board& b, Gen& g, const SideScan& scan, const ScanOrder& order) {
    const SideView& v = scan.view;
    const int directions[4] = {v.f1, -v.f1, v.f2, -v.f2};
    visit_in_scan_order(b, order, scan.capturing, [&](int k) {
        const int square = b.padded.square[k];
        if (has_bit(v.kings, k)) {
            add_piece_gen(b, g, square);
            return;
        }
        for (int j = 0; j < 4; ++j) {
            const int d = directions[j];
            if (has_bit(scan.jumps[j], k)) append_move(g, square, 2 * d, square + d);
        }
    });
}

// The playable squares that hold the dead code (a sequence marked on the board).
uint64_t marked_bits(const Board& b) {
    uint64_t marked = 0;
    for (uint64_t bits = b.padded.playable; bits; bits &= bits - 1) {
        const int k = lowest_padded(bits);
        if (b.squares[b.padded.square[k]] == SQ_DEAD) marked |= uint64_t{1} << k;
    }
    return marked;
}

// The squares taken so far in the side to move's own sequence.
uint64_t sequence_bits(const Board& b) {
    const CaptureStack& cs = b.capture_stack;
    uint64_t bits = 0;
    const int sign = b.side_to_move == SIDE_BLACK ? -1 : 1;
    for (int k = cs.top; k > 0 && cs.entries[k] * sign > 0; --k) bits |= padded_bit(b.padded, cs.entries[k] * sign);
    return bits;
}

// The men's free steps along f1 and f2 and their jumps along f1, -f1, f2,
// -f2 (backward ones only when back is set). f1 is NW for Black and SW for
// White: n1 and n2 are the shifts of f1 and f2.
template <bool BLACK>
inline void find_men_moves(uint64_t men, uint64_t enemy, uint64_t empty, const PaddedLayout& p, bool back,
                           uint64_t* steps, uint64_t* jumps) {
    const int n1 = BLACK ? p.long_shift : p.short_shift, n2 = BLACK ? p.short_shift : p.long_shift;
    steps[0] = men & behind<BLACK>(empty, n1);
    steps[1] = men & behind<BLACK>(empty, n2);
    jumps[0] = men & behind<BLACK>(enemy, n1) & behind<BLACK>(empty, 2 * n1);
    jumps[1] = back ? men & ahead<BLACK>(enemy, n1) & ahead<BLACK>(empty, 2 * n1) : 0;
    jumps[2] = men & behind<BLACK>(enemy, n2) & behind<BLACK>(empty, 2 * n2);
    jumps[3] = back ? men & ahead<BLACK>(enemy, n2) & ahead<BLACK>(empty, 2 * n2) : 0;
}

// The side's view and its capturing pieces, blocked squares counted as
// neither empty nor an enemy.
template <bool BLACK>
SideScan scan_side_bits(const Board& b, const KeptBits& kept, uint64_t blocked) {
    SideScan scan;
    SideView& v = scan.view;
    v.black = BLACK;
    v.empty = b.padded.playable & ~(kept.black | kept.white | blocked);
    v.own = BLACK ? kept.black : kept.white;
    v.enemy = (BLACK ? kept.white : kept.black) & ~blocked;
    v.men = v.own & ~kept.kings;
    v.kings = v.own & kept.kings;
    v.f1 = BLACK ? b.NW : b.SW;
    v.f2 = BLACK ? b.NE : b.SE;
    find_men_moves<BLACK>(v.men, v.enemy, v.empty, b.padded, b.rules.rules_men_back_capture != 0, scan.steps,
                          scan.jumps);
    const uint64_t kings = v.kings ? capturing_kings(b.padded, v.kings, v.enemy, v.empty) : 0;
    scan.capturing = scan.jumps[0] | scan.jumps[1] | scan.jumps[2] | scan.jumps[3] | kings;
    return scan;
}

SideScan scan_of(const Board& b, const KeptBits& kept, uint64_t blocked) {
    return b.side_to_move == SIDE_BLACK ? scan_side_bits<true>(b, kept, blocked)
                                        : scan_side_bits<false>(b, kept, blocked);
}

// The side's view on the squares as they stand.
SideScan scan_of_squares(const Board& b) { return scan_of(b, read_kept_bits(b, b.padded), marked_bits(b)); }

// Room the list must have for a scan that writes without checking: more
// than a side can have moves.
constexpr int UNCHECKED_ROOM = 512;

void walk_scan_list(const Board& b, Gen& g, int16_t side) {
    int16_t found[MAX_PLAYABLE + PLAYABLE_SENTINELS];
    const int n = collect_side_squares(b, side, g.pieces_to_find, found);
    for (int k = 0; k < n; ++k) add_piece_gen(b, g, found[k]);
}

// Every piece is visited unless the early stop count is below the side's
// pieces; then the square list is walked as it is. Otherwise the list is
// built from the side's bits: only the capturing pieces when there is a
// capture, else the simple moves of every piece, in scan order.
POPCOUNT_CLONES void scan_side(const Board& b, Gen& g, int16_t side, const SideScan& scan) {
    const SideView& v = scan.view;
    const int total = __builtin_popcountll(v.own);
    if ((g.pieces_to_find >= 0 && g.pieces_to_find < total) || g.room - g.n < UNCHECKED_ROOM || g.capture_found) {
        walk_scan_list(b, g, side);
        return;
    }
    const int pieces_to_find = g.pieces_to_find;
    const ScanOrder& order = b.scan_order[side == SIDE_BLACK ? 0 : 1];
    if (scan.capturing) {
        g.capture_found = 1;
        g.n = 0;
        add_captures(b, g, scan, order);
    } else {
        add_simple_moves(b, g, scan, order);
    }
    g.pieces_to_find = pieces_to_find - total;
}

// Simple moves of a king; false when it has a capture.
inline bool count_king_simple_moves(const Board& b, int square, int& count) {
    const int16_t* sq = b.squares.data();
    const int enemy = 6 - (sq[square] & 6);
    for (const int d : {b.NW, b.NE, b.SW, b.SE}) {
        int t = square + d;
        while (sq[t] == SQ_EMPTY) t += d;
        if ((sq[t] & enemy) && sq[t + d] == SQ_EMPTY) return false;
        // The slide stops on the first square that is not empty. If that is square + 3d, the
        // division gives 3 and one less is the 2 free squares; dividing by d also cancels its
        // sign.
        count += (t - square) / d - 1;
    }
    return true;
}

// Keeps the entries for which keep[i] is set, in their order.
void compact_moves(MoveList& m, const bool* keep) {
    int kept = 0;
    for (int i = 1; i <= m.move_count; ++i) {
        if (!keep[i]) continue;
        // dst never runs ahead of src, so copying in place cannot overwrite an entry still to be
        // read.
        const int src = m.base + i, dst = m.base + ++kept;
        m.from[dst] = m.from[src];
        m.offset[dst] = m.offset[src];
        m.captured[dst] = m.captured[src];
        m.score[dst] = m.score[src];
        m.capture_length[dst] = m.capture_length[src];
    }
    m.move_count = kept;
}

void keep_longest(MoveList& m, int longest) {
    bool keep[MOVE_LIST_SIZE + 1];
    for (int i = 1; i <= m.move_count; ++i) keep[i] = m.capture_length[m.base + i] == longest;
    compact_moves(m, keep);
}

// Free choice: a move that stops is dropped when another move from the same
// square in the same direction goes on capturing.
inline bool stop_is_dropped(const Board& b, const MoveList& m, int ply, int i) {
    const int ki = m.base + i;
    if (m.capture_length[ki] > ply) return false;
    const int16_t di = b.direction_code[m.offset[ki] & (DIRECTION_CODE_SIZE - 1)];
    for (int j = 1; j <= m.move_count; ++j) {
        const int kj = m.base + j;
        if (m.from[kj] == m.from[ki] && m.capture_length[kj] > ply &&
            b.direction_code[m.offset[kj] & (DIRECTION_CODE_SIZE - 1)] == di) {
            return true;
        }
    }
    return false;
}

void keep_continuing_landings(const Board& b, MoveList& m, int ply) {
    bool keep[MOVE_LIST_SIZE + 1];
    for (int i = 1; i <= m.move_count; ++i) keep[i] = !stop_is_dropped(b, m, ply, i);
    compact_moves(m, keep);
}

void keep_from_square(MoveList& m, int square) {
    bool keep[MOVE_LIST_SIZE + 1];
    for (int i = 1; i <= m.move_count; ++i) keep[i] = m.from[m.base + i] == square;
    compact_moves(m, keep);
}

// Runs before a push, since push_capture drops the entry when the stack is full. The newest
// entries move to the bottom in their order, and index 0 stays unused.
void compact_capture_stack(CaptureStack& cs) {
    if (cs.top < CAPTURE_STACK_COMPACT_AT) return;
    const int drop = cs.top - CAPTURE_STACK_KEEP;
    for (int k = 1; k <= CAPTURE_STACK_KEEP; ++k) cs.entries[k] = cs.entries[k + drop];
    cs.top = CAPTURE_STACK_KEEP;
}

// Returns a 1-based index, or 0 for no match. A negative target accepts the first move from the
// square.
int first_matching_entry(const MoveList& m, int from, int to) {
    for (int i = 1; i <= m.move_count; ++i) {
        const int k = m.base + i;
        if (m.from[k] == from && (to < 0 || m.offset[k] == to - from)) return i;
    }
    return 0;
}

}  // namespace

void add_piece_moves(Board& b, MoveList& m, int square) {
    Gen g = open_gen(b, m);
    add_piece_gen(b, g, square);
    close_gen(m, g);
}

SideScan read_side(const Board& b) { return scan_of(b, b.kept, top_belongs_to_side(b) ? sequence_bits(b) : 0); }

void generate_side_moves(Board& b, MoveList& m) {
    sync_kept_bits(b);
    generate_side_moves(b, m, scan_of(b, b.kept, marked_bits(b)));
}

POPCOUNT_CLONES void generate_side_moves(Board& b, MoveList& m, const SideScan& scan) {
    m.capture_found = 0;
    m.move_count = 0;
    Gen g = open_gen(b, m);
    scan_side(b, g, b.side_to_move, scan);
    close_gen(m, g);
}

void walk_side_moves(Board& b, MoveList& m) {
    m.capture_found = 0;
    m.move_count = 0;
    Gen g = open_gen(b, m);
    walk_scan_list(b, g, b.side_to_move);
    close_gen(m, g);
}

int count_simple_moves(const Board& b) { return count_simple_moves(b, scan_of_squares(b)); }

POPCOUNT_CLONES int count_simple_moves(const Board& b, const SideScan& scan) {
    if (scan.capturing) return -1;
    const SideView& v = scan.view;
    int count = __builtin_popcountll(scan.steps[0]) + __builtin_popcountll(scan.steps[1]);
    for (uint64_t kings = v.kings; kings; kings &= kings - 1) {
        count_king_simple_moves(b, b.padded.square[lowest_padded(kings)], count);
    }
    return count;
}

bool side_has_capture(const Board& b) { return scan_of_squares(b).capturing != 0; }

// A square without a piece of the side to move yields an empty list. The marks make pieces taken
// earlier in the sequence block the way, although the board already holds those squares as empty.
void generate_piece_moves(Board& b, MoveList& m, int square) {
    m.capture_found = 0;
    m.move_count = 0;
    mark_sequence(b, SQ_DEAD);
    if (b.squares[square] & b.side_to_move) add_piece_moves(b, m, square);
    mark_sequence(b, SQ_EMPTY);
}

// Starting with capture_found at 1 keeps simple moves out, so an empty list means the sequence is
// over.
void generate_continuation(Board& b, MoveList& m, int square) {
    m.capture_found = 1;
    m.move_count = 0;
    mark_sequence(b, SQ_DEAD);
    add_piece_moves(b, m, square);
    mark_sequence(b, SQ_EMPTY);
}

// Black's captures are stacked as negative squares, the other side's as positive ones and simple
// moves as 0, so the walk from the top covers only the current side's latest run. With 0, -31, -24
// stacked and Black to move, it writes squares 24 and 31. Clearing the marks needs the same stack
// and side as setting them.
void mark_sequence(Board& b, int16_t value) {
    const CaptureStack& cs = b.capture_stack;
    if (b.side_to_move == SIDE_BLACK) {
        for (int k = cs.top; k > 0 && cs.entries[k] < 0; --k) b.squares[-cs.entries[k]] = value;
    } else {
        for (int k = cs.top; k > 0 && cs.entries[k] > 0; --k) b.squares[cs.entries[k]] = value;
    }
}

namespace {

// The jumps of a block played on the board one by one (the jumped piece dead,
// a man crowned at once under that rule) and their continuations measured:
// capture_length of every entry, the deepest ply reached and, with COUNT,
// the complete moves perft counts below the block under the capture rule.
struct Routes {
    int depth;
    uint64_t count;
};

// Of the block's measured entries, the moves the filter keeps, each
// counted with its routes.
uint64_t kept_routes(const Board& b, const MoveList& m, int ply, const Routes& longest, uint64_t all,
                     uint64_t continuing) {
    if (m.move_count < 2 || b.rules.rules_no_capture_filter) return all;
    if (!b.rules.rules_majority_off) return longest.count;
    uint64_t kept = continuing;
    for (int i = 1; i <= m.move_count; ++i) {
        kept += m.capture_length[m.base + i] <= ply && !stop_is_dropped(b, m, ply, i);
    }
    return kept;
}

// A side's men's captures on the bits: the shifts of f1 and f2, backward
// jumps, the squares where a man is crowned in the middle of a capture (none
// without that rule) and whether the majority rule applies.
struct MenCaptureRules {
    int n1, n2;
    bool back;
    uint64_t crown;
    bool filtered;
    bool landing_rule;  // free choice: a king's landing that stops gives way to one that goes on
};

MenCaptureRules men_capture_rules(const Board& b, bool black) {
    const PaddedLayout& p = b.padded;
    MenCaptureRules r{black ? p.long_shift : p.short_shift,
                      black ? p.short_shift : p.long_shift,
                      b.rules.rules_men_back_capture != 0,
                      0,
                      !b.rules.rules_majority_off && !b.rules.rules_no_capture_filter,
                      b.rules.rules_majority_off && !b.rules.rules_no_capture_filter};
    if (b.rules.rules_crown_mid_capture) r.crown = p.row_bits[black ? 1 : b.height];
    return r;
}

// One step of a man along diagonal J: f1, -f1, f2, -f2.
template <bool BLACK, int J>
inline uint64_t man_step(const MenCaptureRules& r, uint64_t bits) {
    const int n = J < 2 ? r.n1 : r.n2;
    return J % 2 == 0 ? ahead<BLACK>(bits, n) : behind<BLACK>(bits, n);
}

// A level of captures: the routes below each, tallied under the rule.
struct RouteTally {
    Routes longest;
    uint64_t all = 0;
    int n = 0;
    void add(const Routes& below, uint64_t times = 1) {
        if (below.depth > longest.depth) longest = {below.depth, 0};
        if (below.depth == longest.depth) longest.count += below.count * times;
        all += below.count * times;
        n += static_cast<int>(times);
    }
    Routes result(const MenCaptureRules& r) const {
        return {longest.depth, n >= 2 && r.filtered ? longest.count : all};
    }
};

// A capture made at ply whose man has no further jump is one route.
inline Routes continued(const Routes& below, int ply) { return below.count == 0 ? Routes{ply, 1} : below; }

// CROWN: men are crowned in the middle of a capture (r.crown is set).
template <bool BLACK, bool CROWN>
Routes man_routes(const MenCaptureRules& r, uint64_t at, uint64_t enemy, uint64_t empty, int ply, bool& board_needed);

// The captures of a king (a man crowned in the middle of a capture) on `at`
// as the level made at ply: each landing beyond each enemy piece it can
// jump; under free choice a landing that stops is dropped when another in
// its direction goes on.
Routes king_routes(const MenCaptureRules& r, uint64_t at, uint64_t enemy, uint64_t empty, int ply, bool& board_needed) {
    if (ply > MAX_PLY) board_needed = true;
    RouteTally t{{ply, 0}};
    const int long_shift = r.n1 > r.n2 ? r.n1 : r.n2, short_shift = long_shift - 1;
    const int shifts[4] = {-long_shift, -short_shift, short_shift, long_shift};
    for (const int d : shifts) {
        if (board_needed || !king_jumps_along(at, d, enemy, empty)) continue;
        uint64_t over = shift_by(at, d);
        while (over & empty) over = shift_by(over, d);
        const uint64_t rest = enemy & ~over, left = empty | at;
        Routes below[MAX_SIDE];
        int landings = 0;
        bool goes_on = false;
        for (uint64_t land = shift_by(over, d); land & empty; land = shift_by(land, d)) {
            below[landings] = king_routes(r, land, rest, left & ~land, ply + 1, board_needed);
            goes_on = goes_on || below[landings].count != 0;
            ++landings;
        }
        for (int j = 0; j < landings; ++j) {
            if (below[j].count == 0 && r.landing_rule && goes_on) continue;
            t.add(continued(below[j], ply));
        }
    }
    return t.n == 0 ? Routes{ply, 0} : t.result(r);
}

// The man's jump from `at` along J, if it has one, added to the tally.
template <bool BLACK, int J, bool CROWN>
inline void man_jump(const MenCaptureRules& r, uint64_t at, uint64_t enemy, uint64_t empty, int ply, bool& board_needed,
                     RouteTally& t) {
    if ((J % 2 == 1 && !r.back) || board_needed) return;
    const uint64_t over = man_step<BLACK, J>(r, at) & enemy;
    const uint64_t land = man_step<BLACK, J>(r, over) & empty;
    if (!land) return;
    const uint64_t rest = enemy & ~over, left = (empty | at) & ~land;
    if (CROWN && (land & r.crown)) {
        t.add(continued(king_routes(r, land, rest, left, ply + 1, board_needed), ply));
    } else {
        t.add(continued(man_routes<BLACK, CROWN>(r, land, rest, left, ply + 1, board_needed), ply));
    }
}

// The captures of a man standing on `at` as the level made at ply, on the
// enemy pieces still to be taken and the squares free to land on (count 0:
// no capture). Under free choice every man's capture is kept: its
// directions differ. board_needed: the ply limit, which the board must
// measure.
template <bool BLACK, bool CROWN>
Routes man_routes(const MenCaptureRules& r, uint64_t at, uint64_t enemy, uint64_t empty, int ply, bool& board_needed) {
    if (ply > MAX_PLY) board_needed = true;
    RouteTally t{{ply, 0}};
    man_jump<BLACK, 0, CROWN>(r, at, enemy, empty, ply, board_needed, t);
    man_jump<BLACK, 1, CROWN>(r, at, enemy, empty, ply, board_needed, t);
    man_jump<BLACK, 2, CROWN>(r, at, enemy, empty, ply, board_needed, t);
    man_jump<BLACK, 3, CROWN>(r, at, enemy, empty, ply, board_needed, t);
    return t.n == 0 ? Routes{ply, 0} : t.result(r);
}

// The routes below a man's first jump from the bits; false when the board
// must measure them.
bool man_routes_from(const Board& b, const MenCaptureRules& r, const SideView& v, int from, int to, int jumped, int ply,
                     Routes& below) {
    const PaddedLayout& p = b.padded;
    const uint64_t at = padded_bit(p, to);
    bool board_needed = false;
    const uint64_t enemy = v.enemy & ~padded_bit(p, jumped), empty = (v.empty | padded_bit(p, from)) & ~at;
    if (at & r.crown) {
        below = king_routes(r, at, enemy, empty, ply + 1, board_needed);
    } else if (v.black) {
        below = man_routes<true, true>(r, at, enemy, empty, ply + 1, board_needed);
    } else {
        below = man_routes<false, true>(r, at, enemy, empty, ply + 1, board_needed);
    }
    below = continued(below, ply);
    return !board_needed;
}

// The first jumps along J of the men in `jumpers` (those of find_men_moves):
// the landings from which no man could jump again, even with every jumper's
// square free, are one route each; the others are followed.
template <bool BLACK, int J, bool CROWN>
[[gnu::always_inline]] inline void first_jumps(const MenCaptureRules& r, uint64_t jumpers, uint64_t enemy,
                                               uint64_t empty, uint64_t again, int ply, bool& board_needed,
                                               RouteTally& t) {
    if ((J % 2 == 1 && !r.back) || !jumpers) return;
    uint64_t lands = man_step<BLACK, J>(r, man_step<BLACK, J>(r, jumpers));
    if constexpr (CROWN) {
        for (uint64_t crowned = lands & r.crown; crowned && !board_needed; crowned &= crowned - 1) {
            const uint64_t land = crowned & (~crowned + 1);
            const uint64_t over = man_step<BLACK, J ^ 1>(r, land), from = man_step<BLACK, J ^ 1>(r, over);
            t.add(continued(king_routes(r, land, enemy & ~over, (empty | from) & ~land, ply + 1, board_needed), ply));
        }
        lands &= ~r.crown;
    }
    const uint64_t single = lands & ~again;
    if (single) t.add({ply, 1}, static_cast<uint64_t>(__builtin_popcountll(single)));
    for (uint64_t rest = lands & again; rest && !board_needed; rest &= rest - 1) {
        const uint64_t land = rest & (~rest + 1);
        const uint64_t over = man_step<BLACK, J ^ 1>(r, land), from = man_step<BLACK, J ^ 1>(r, over);
        t.add(continued(man_routes<BLACK, CROWN>(r, land, enemy & ~over, (empty | from) & ~land, ply + 1, board_needed),
                        ply));
    }
}

// Where a man could jump along J again: an enemy one step on and a square
// two steps on that is free or left by a first jumper.
template <bool BLACK, int J>
inline uint64_t jump_sources(const MenCaptureRules& r, uint64_t enemy, uint64_t open) {
    if (J % 2 == 1 && !r.back) return 0;
    return man_step<BLACK, J ^ 1>(r, enemy) & man_step<BLACK, J ^ 1>(r, man_step<BLACK, J ^ 1>(r, open));
}

// Perft's count of a side's men's capture routes on the bits: their first
// jumps along f1, -f1, f2, -f2 (the jumps of find_men_moves) and the routes
// below them under the capture rule; -1 when the board must count them (a
// crowning in the middle of a capture, the ply limit).
// Inlined where it is called so that it counts with the caller's population count.
template <bool BLACK, bool CROWN>
[[gnu::always_inline]] inline int64_t count_men_captures(const Board& b, const uint64_t* jumps, uint64_t enemy,
                                                         uint64_t empty, int ply) {
    const MenCaptureRules r = men_capture_rules(b, BLACK);
    const uint64_t open = empty | jumps[0] | jumps[1] | jumps[2] | jumps[3];
    const uint64_t again = jump_sources<BLACK, 0>(r, enemy, open) | jump_sources<BLACK, 1>(r, enemy, open) |
                           jump_sources<BLACK, 2>(r, enemy, open) | jump_sources<BLACK, 3>(r, enemy, open);
    RouteTally t{{ply, 0}};
    bool board_needed = false;
    first_jumps<BLACK, 0, CROWN>(r, jumps[0], enemy, empty, again, ply, board_needed, t);
    first_jumps<BLACK, 1, CROWN>(r, jumps[1], enemy, empty, again, ply, board_needed, t);
    first_jumps<BLACK, 2, CROWN>(r, jumps[2], enemy, empty, again, ply, board_needed, t);
    first_jumps<BLACK, 3, CROWN>(r, jumps[3], enemy, empty, again, ply, board_needed, t);
    if (board_needed) return -1;
    return static_cast<int64_t>(t.result(r).count);
}

// A king's free squares along the four diagonals, one count each; false when
// it can capture.
inline bool add_king_steps(const PaddedLayout& p, uint64_t king, uint64_t enemy, uint64_t empty, int& count) {
    const int shifts[4] = {-p.long_shift, -p.short_shift, p.short_shift, p.long_shift};
    for (const int d : shifts) {
        uint64_t x = shift_by(king, d);
        for (; x & empty; x = shift_by(x, d)) ++count;
        if ((x & enemy) && (shift_by(x, d) & empty)) return false;
    }
    return true;
}

// The replies of the side that moves next (Black when BLACK) from the bits
// after the other side's step, or -1 (a king with a capture, men's captures
// beside a king, a crowning in the middle of a capture).
template <bool BLACK>
[[gnu::always_inline]] inline int count_replies(const Board& b, uint64_t black, uint64_t white, uint64_t kings,
                                                int ply) {
    const uint64_t own = BLACK ? black : white, enemy = BLACK ? white : black;
    const uint64_t empty = b.padded.playable & ~(black | white), men = own & ~kings;
    uint64_t steps[2], jumps[4];
    find_men_moves<BLACK>(men, enemy, empty, b.padded, b.rules.rules_men_back_capture != 0, steps, jumps);
    if (jumps[0] | jumps[1] | jumps[2] | jumps[3]) {
        if (own & kings) return -1;
        const int64_t routes = b.rules.rules_crown_mid_capture
                                   ? count_men_captures<BLACK, true>(b, jumps, enemy, empty, ply)
                                   : count_men_captures<BLACK, false>(b, jumps, enemy, empty, ply);
        return routes > INT32_MAX ? -1 : static_cast<int>(routes);
    }
    int count = __builtin_popcountll(steps[0]) + __builtin_popcountll(steps[1]);
    for (uint64_t k = own & kings; k; k &= k - 1) {
        if (!add_king_steps(b.padded, k & (~k + 1), enemy, empty, count)) return -1;
    }
    return count;
}

// The routes of a capture by the men of the side that moves (Black when
// BLACK) followed on the bits, and at the end of each the other side's
// replies counted; failed when the board must count (a crowning in the
// middle of a capture, the ply limit, replies that need the board).
template <bool BLACK>
struct CaptureReplies {
    const Board& b;
    MenCaptureRules r;
    uint64_t others;  // the side's pieces besides the capturing man
    Routes longest;
    uint64_t all = 0;
    bool failed = false;

    void end_route(uint64_t at, uint64_t enemy, int ply) {
        const uint64_t own = others | at;
        const int replies =
            count_replies<!BLACK>(b, BLACK ? own : enemy, BLACK ? enemy : own, b.kept.kings & enemy, ply + 1);
        if (replies < 0) {
            failed = true;
            return;
        }
        if (ply > longest.depth) longest = {ply, 0};
        if (ply == longest.depth) longest.count += static_cast<uint64_t>(replies);
        all += static_cast<uint64_t>(replies);
    }

    template <int J>
    bool jump(uint64_t at, uint64_t enemy, uint64_t empty, int ply) {
        if ((J % 2 == 1 && !r.back) || failed) return false;
        const uint64_t over = man_step<BLACK, J>(r, at) & enemy;
        const uint64_t land = man_step<BLACK, J>(r, over) & empty;
        if (!land) return false;
        if ((land & r.crown) || ply >= MAX_PLY) {
            failed = true;
            return true;
        }
        follow(land, enemy & ~over, (empty | at) & ~land, ply + 1);
        return true;
    }

    // The man on `at` after the jump made at ply - 1.
    void follow(uint64_t at, uint64_t enemy, uint64_t empty, int ply) {
        // Every direction is followed.
        const bool j0 = jump<0>(at, enemy, empty, ply), j1 = jump<1>(at, enemy, empty, ply);
        const bool j2 = jump<2>(at, enemy, empty, ply), j3 = jump<3>(at, enemy, empty, ply);
        if (!(j0 || j1 || j2 || j3)) end_route(at, enemy, ply - 1);
    }

    template <int J>
    void first(uint64_t jumpers, uint64_t enemy, uint64_t empty, int ply) {
        for (; jumpers && !failed; jumpers &= jumpers - 1) {
            const uint64_t from = jumpers & (~jumpers + 1);
            const uint64_t own = BLACK ? b.kept.black : b.kept.white;
            others = own & ~from;
            jump<J>(from, enemy, empty, ply);
        }
    }
};

template <bool BLACK>
[[gnu::always_inline]] inline int64_t count_capture_replies_for(const Board& b, const SideScan& scan, int ply) {
    CaptureReplies<BLACK> c{b, men_capture_rules(b, BLACK), 0, {0, 0}};
    const SideView& v = scan.view;
    c.template first<0>(scan.jumps[0], v.enemy, v.empty, ply);
    c.template first<1>(scan.jumps[1], v.enemy, v.empty, ply);
    c.template first<2>(scan.jumps[2], v.enemy, v.empty, ply);
    c.template first<3>(scan.jumps[3], v.enemy, v.empty, ply);
    if (c.failed) return -1;
    return static_cast<int64_t>(c.r.filtered ? c.longest.count : c.all);
}

}  // namespace

POPCOUNT_CLONES int64_t count_capture_replies(const Board& b, const SideScan& scan, int ply) {
    if (scan.view.kings) return -1;
    return scan.view.black ? count_capture_replies_for<true>(b, scan, ply)
                           : count_capture_replies_for<false>(b, scan, ply);
}

// A man crowned by the step makes no difference to the replies: they take a
// king like a man.
POPCOUNT_CLONES int count_after_simple_step(const Board& b, bool black_moves, uint64_t from, uint64_t to, bool king,
                                            int ply) {
    const uint64_t change = from | to;
    const uint64_t kings = king ? b.kept.kings ^ change : b.kept.kings;
    if (black_moves) return count_replies<false>(b, b.kept.black ^ change, b.kept.white, kings, ply);
    return count_replies<true>(b, b.kept.black, b.kept.white ^ change, kings, ply);
}

namespace {

template <bool COUNT>
Routes measure_captures(Board& b, MoveList& m, int ply, const SideView* men);

// Entry k of the block played on the board, its continuation listed behind
// the block and measured, the board and the block put back.
template <bool COUNT>
Routes measure_step(Board& b, MoveList& m, int ply, int k, int16_t piece, int jumped) {
    int16_t* sq = b.squares.data();
    const int n = m.move_count, base = m.base;
    const int from = m.from[k], to = from + m.offset[k];
    const int16_t taken = sq[jumped];
    sq[from] = SQ_EMPTY;
    sq[jumped] = SQ_DEAD;
    sq[to] = piece;
    if (b.rules.rules_crown_mid_capture && reaches_crown(b, piece, to)) sq[to] = piece | 1;
    m.base = base + n;
    m.move_count = 0;
    m.capture_found = 1;
    add_piece_moves(b, m, to);
    const Routes below = m.move_count > 0 ? measure_captures<COUNT>(b, m, ply + 1, nullptr) : Routes{ply, 1};
    m.base = base;
    m.move_count = n;
    sq[to] = SQ_EMPTY;
    sq[jumped] = taken;
    sq[from] = piece;
    return below;
}

// men: the side's view on the bits, whose men's routes are measured there
// (a count's first level), or nullptr.
template <bool COUNT>
Routes measure_captures(Board& b, MoveList& m, int ply, const SideView* men) {
    if (ply > MAX_PLY) {
        m.ply_overflow = true;
        return {ply, 1};
    }
    int16_t* sq = b.squares.data();
    const int n = m.move_count, base = m.base;
    const int16_t pieces_to_find = m.pieces_to_find;
    Routes longest{0, 0};
    uint64_t all = 0, continuing = 0;
    const MenCaptureRules man_bits = men ? men_capture_rules(b, men->black) : MenCaptureRules{};
    for (int i = 1; i <= n; ++i) {
        const int k = base + i;
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = sq[from];
        const int jumped = jumped_square(m, k, piece);
        Routes below;
        if (!men || is_king(piece) || !man_routes_from(b, man_bits, *men, from, to, jumped, ply, below)) {
            below = measure_step<COUNT>(b, m, ply, k, piece, jumped);
        }
        m.capture_length[k] = static_cast<int16_t>(below.depth);
        if (below.depth > longest.depth) longest = {below.depth, 0};
        if constexpr (COUNT) {
            if (below.depth == longest.depth) longest.count += below.count;
            all += below.count;
            if (below.depth > ply) continuing += below.count;
        }
    }
    m.pieces_to_find = pieces_to_find;
    if constexpr (COUNT) longest.count = kept_routes(b, m, ply, longest, all, continuing);
    return longest;
}

}  // namespace

int longest_captures(Board& b, MoveList& m, int ply) { return measure_captures<false>(b, m, ply, nullptr).depth; }

POPCOUNT_CLONES int64_t count_men_capture_routes(const Board& b, const SideScan& scan, int ply) {
    if (scan.view.kings) return -1;
    const SideView& v = scan.view;
    const bool crown = b.rules.rules_crown_mid_capture != 0;
    if (v.black) {
        return crown ? count_men_captures<true, true>(b, scan.jumps, v.enemy, v.empty, ply)
                     : count_men_captures<true, false>(b, scan.jumps, v.enemy, v.empty, ply);
    }
    return crown ? count_men_captures<false, true>(b, scan.jumps, v.enemy, v.empty, ply)
                 : count_men_captures<false, false>(b, scan.jumps, v.enemy, v.empty, ply);
}

uint64_t count_capture_routes(Board& b, MoveList& m, int ply, const SideScan* scan) {
    return measure_captures<true>(b, m, ply, scan ? &scan->view : nullptr).count;
}

void filter_captures(Board& b, MoveList& m, int ply) {
    if (m.move_count < 2) return;
    m.capture_found = 1;
    if (b.rules.rules_no_capture_filter) return;
    // Both filters below read the capture_length values that this call fills in.
    const int longest = longest_captures(b, m, ply);
    if (b.rules.rules_majority_off) {
        keep_continuing_landings(b, m, ply);
    } else {
        keep_longest(m, longest);
    }
}

// The whole side is filtered first, since a longer capture elsewhere can rule out those from this
// square. Under the majority rule, a best of 2 here against 3 elsewhere leaves an empty list.
void filter_captures_for(Board& b, MoveList& m, int square) {
    filter_captures(b, m, 1);
    keep_from_square(m, square);
}

int find_move(Board& b, MoveList& m, int from, int to) {
    m.base = 0;
    m.pieces_to_find = -1;
    // For the square reached by the last step only that piece is examined. For another square the
    // whole side is scanned, because a capture elsewhere forbids simple moves from here.
    if (from == b.last_step_to) {
        generate_piece_moves(b, m, from);
    } else {
        mark_sequence(b, SQ_DEAD);
        generate_side_moves(b, m);
        mark_sequence(b, SQ_EMPTY);
    }
    if (!m.capture_found) {
        generate_piece_moves(b, m, from);
    } else if (!b.rules.rules_no_capture_filter) {
        mark_sequence(b, SQ_DEAD);
        filter_captures_for(b, m, from);
        mark_sequence(b, SQ_EMPTY);
    }
    return first_matching_entry(m, from, to);
}

// Returns 0 when the move was played and 1 when no legal move matches. side_to_move is not
// switched here; continuation tells whether the moved piece has further captures, which are then
// left in the list.
int play_game_move(Board& b, MoveList& m, int from, int to, MoveAnimator* animator) {
    const int i = find_move(b, m, from, to);
    if (i == 0) return 1;
    int16_t* sq = b.squares.data();
    const int k = m.base + i;
    // A negative target matched any move, so the real one is taken from the entry found.
    to = from + m.offset[k];
    const int16_t piece = sq[from];
    const bool capture = m.capture_found != 0;
    const int jumped = capture ? jumped_square(m, k, piece) : 0;
    sq[from] = SQ_EMPTY;
    sq[to] = piece;
    if (capture) sq[jumped] = SQ_EMPTY;
    compact_capture_stack(b.capture_stack);
    // A simple move pushes 0, which ends the run that mark_sequence walks. The push precedes the
    // search for a continuation so that the piece just taken is marked dead too.
    push_capture(b, jumped);
    const bool crown_mid = b.rules.rules_crown_mid_capture != 0;
    if (crown_mid && reaches_crown(b, piece, to)) sq[to] = piece | 1;
    b.continuation = 0;
    if (capture) {
        generate_piece_moves(b, m, to);
        if (m.capture_found) {
            if (!b.rules.rules_no_capture_filter) {
                mark_sequence(b, SQ_DEAD);
                filter_captures(b, m, 1);
                mark_sequence(b, SQ_EMPTY);
            }
            b.continuation = 1;
        }
    }
    // When passing over the crown row does not crown, a man is promoted only if its sequence ends
    // there.
    if (!crown_mid && !b.continuation && reaches_crown(b, piece, to)) sq[to] = piece | 1;
    // The animator gets the board after the move, with jumped at 0 for a simple move.
    if (animator) animator->animate_move(b, from, to, jumped);
    if (b.history_length < MOVE_HISTORY_SIZE) {
        // The start goes in the high byte: 12 to 17 gives 12 * 256 + 17 = 3089. Once the history
        // is full, moves are still played but no longer recorded.
        b.move_history[++b.history_length] = static_cast<uint16_t>(from * 256 + to);
    }
    b.last_step_to = static_cast<int16_t>(to);
    return 0;
}

void end_sequence(Board& b) {
    compact_capture_stack(b.capture_stack);
    push_capture(b, 0);
}

bool begin_node_list(Board& b, MoveList& m, const SideScan* scan) {
    m.pieces_to_find = static_cast<int16_t>(side_piece_count(b, b.side_to_move));
    const bool marked = top_belongs_to_side(b);
    if (marked) mark_sequence(b, SQ_DEAD);
    generate_side_moves(b, m, scan ? *scan : read_side(b));
    return marked;
}

// Filtering comes before the marks are cleared because longest_captures still has to see the dead
// squares. marked must be the value begin_node_list returned.
void end_node_list(Board& b, MoveList& m, int ply, bool marked) {
    if (m.capture_found) filter_captures(b, m, ply);
    if (marked) mark_sequence(b, SQ_EMPTY);
}

}  // namespace talven

#include "movegen.h"

#include "square_bits.h"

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
        append_jump(g, square, 2 * d, t);
    }
}

inline void add_man_backward(Gen& g, int square, int d, int enemy) {
    const int t = square + d;
    if ((g.sq[t] & enemy) && g.sq[t + d] == SQ_EMPTY) append_jump(g, square, 2 * d, t);
}

inline void add_man_moves(const Board& b, Gen& g, int square, int side) {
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

void slide_king_gen(Gen& g, int square, int d) {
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
        slide_king_gen(g, square, b.SW);
        slide_king_gen(g, square, b.SE);
        slide_king_gen(g, square, b.NW);
        slide_king_gen(g, square, b.NE);
    } else {
        slide_king_gen(g, square, b.NW);
        slide_king_gen(g, square, b.NE);
        slide_king_gen(g, square, b.SW);
        slide_king_gen(g, square, b.SE);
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
            found[n] = s;
            n += (sq[s] & side) != 0;
        }
        if (n == pieces_to_find) break;
    }
    return n;
}

// True when the king on the square can jump in some direction.
inline bool king_can_capture(const int16_t* sq, const Board& b, int square) {
    const int enemy = 6 - (sq[square] & 6);
    for (const int d : {b.NW, b.NE, b.SW, b.SE}) {
        int t = square + d;
        while (sq[t] == SQ_EMPTY) t += d;
        if ((sq[t] & enemy) && sq[t + d] == SQ_EMPTY) return true;
    }
    return false;
}

// The side's kings that have a capture.
// Kept out of line: inlined, it made the compiler spill the side's bits and
// reload them whole, which stalls on the split stores.
[[gnu::noinline]] SquareBits capturing_kings(const Board& b, const SideView& v) {
    SquareBits found = 0;
    for (SquareBits kings = v.kings; kings; kings &= kings - 1) {
        const int k = lowest_bit(kings);
        if (king_can_capture(b.squares.data(), b, v.origin + k)) found |= bit_of(k);
    }
    return found;
}

// Writes a simple move behind the list and keeps it when free is set; the
// caller has made sure there is room.
inline void append_step_if(int16_t* const* columns, int& n, int from, int offset, bool free) {
    const int k = n + 1;
    columns[0][k] = static_cast<int16_t>(from);
    columns[1][k] = static_cast<int16_t>(offset);
    columns[2][k] = 0;
    columns[3][k] = 0;
    n += free;
}

inline bool has_bit(SquareBits bits, int k) { return static_cast<bool>((bits >> k) & 1); }

// No capture anywhere: the men with a free step and every king, in scan order.
void add_simple_moves(const Board& b, Gen& g, const SideView& v, const ScanOrder& order) {
    const SquareBits step1 = stepping_men(v, v.f1), step2 = stepping_men(v, v.f2);
    const int origin = v.origin;
    int16_t* const columns[4] = {g.from, g.offset, g.captured, g.score};
    int n = g.n;
    visit_in_scan_order(b, order, step1 | step2 | v.kings, origin, [&](int square) {
        const int k = square - origin;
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
    const int origin = v.origin;
    const int directions[4] = {v.f1, -v.f1, v.f2, -v.f2};
    visit_in_scan_order(b, order, scan.capturing, origin, [&](int square) {
        const int k = square - origin;
        if (has_bit(v.kings, k)) {
            add_piece_gen(b, g, square);
            return;
        }
        for (int j = 0; j < 4; ++j) {
            const int d = directions[j];
            if (has_bit(scan.jumps.by_direction[j], k)) append_move(g, square, 2 * d, square + d);
        }
    });
}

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
void scan_side(const Board& b, Gen& g, int16_t side, const SideScan& scan) {
    const SideView& v = scan.view;
    const int total = count_bits(v.own);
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
        add_simple_moves(b, g, v, order);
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
        count += (t - square) / d - 1;
    }
    return true;
}

// Keeps the entries for which keep[i] is set, in their order.
void compact_moves(MoveList& m, const bool* keep) {
    int kept = 0;
    for (int i = 1; i <= m.move_count; ++i) {
        if (!keep[i]) continue;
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
void keep_continuing_landings(const Board& b, MoveList& m, int ply) {
    bool keep[MOVE_LIST_SIZE + 1];
    const int n = m.move_count;
    for (int i = 1; i <= n; ++i) {
        const int ki = m.base + i;
        keep[i] = true;
        if (m.capture_length[ki] > ply) continue;
        const int16_t di = b.direction_code[m.offset[ki] & (DIRECTION_CODE_SIZE - 1)];
        for (int j = 1; j <= n; ++j) {
            const int kj = m.base + j;
            if (m.from[kj] == m.from[ki] && m.capture_length[kj] > ply &&
                b.direction_code[m.offset[kj] & (DIRECTION_CODE_SIZE - 1)] == di) {
                keep[i] = false;
                break;
            }
        }
    }
    compact_moves(m, keep);
}

void keep_from_square(MoveList& m, int square) {
    bool keep[MOVE_LIST_SIZE + 1];
    for (int i = 1; i <= m.move_count; ++i) keep[i] = m.from[m.base + i] == square;
    compact_moves(m, keep);
}

void compact_capture_stack(CaptureStack& cs) {
    if (cs.top < CAPTURE_STACK_COMPACT_AT) return;
    const int drop = cs.top - CAPTURE_STACK_KEEP;
    for (int k = 1; k <= CAPTURE_STACK_KEEP; ++k) cs.entries[k] = cs.entries[k + drop];
    cs.top = CAPTURE_STACK_KEEP;
}

int first_matching_entry(const MoveList& m, int from, int to) {
    for (int i = 1; i <= m.move_count; ++i) {
        const int k = m.base + i;
        if (m.from[k] == from && (to < 0 || m.offset[k] == to - from)) return i;
    }
    return 0;
}

}  // namespace

void slide_king(Board& b, MoveList& m, int square, int d) {
    Gen g = open_gen(b, m);
    slide_king_gen(g, square, d);
    close_gen(m, g);
}

void add_piece_moves(Board& b, MoveList& m, int square) {
    Gen g = open_gen(b, m);
    add_piece_gen(b, g, square);
    close_gen(m, g);
}

SideScan read_side(const Board& b) {
    SideScan scan;
    scan.view = view_side(b, b.side_to_move);
    scan.jumps = man_jumps(scan.view, b.rules.rules_men_back_capture != 0);
    const SquareBits kings = scan.view.kings ? capturing_kings(b, scan.view) : 0;
    scan.capturing = scan.jumps.any() | kings;
    return scan;
}

void generate_side_moves(Board& b, MoveList& m) { generate_side_moves(b, m, read_side(b)); }

void generate_side_moves(Board& b, MoveList& m, const SideScan& scan) {
    m.capture_found = 0;
    m.move_count = 0;
    Gen g = open_gen(b, m);
    scan_side(b, g, b.side_to_move, scan);
    close_gen(m, g);
}

int count_simple_moves(const Board& b) { return count_simple_moves(b, read_side(b)); }

int count_simple_moves(const Board& b, const SideScan& scan) {
    if (scan.capturing) return -1;
    const SideView& v = scan.view;
    int count = count_bits(stepping_men(v, v.f1)) + count_bits(stepping_men(v, v.f2));
    for (SquareBits kings = v.kings; kings; kings &= kings - 1) {
        count_king_simple_moves(b, v.origin + lowest_bit(kings), count);
    }
    return count;
}

bool side_has_capture(const Board& b) { return read_side(b).capturing != 0; }

void generate_piece_moves(Board& b, MoveList& m, int square) {
    m.capture_found = 0;
    m.move_count = 0;
    mark_sequence(b, SQ_DEAD);
    if (b.squares[square] & b.side_to_move) add_piece_moves(b, m, square);
    mark_sequence(b, SQ_EMPTY);
}

void generate_continuation(Board& b, MoveList& m, int square) {
    m.capture_found = 1;
    m.move_count = 0;
    mark_sequence(b, SQ_DEAD);
    add_piece_moves(b, m, square);
    mark_sequence(b, SQ_EMPTY);
}

void mark_sequence(Board& b, int16_t value) {
    const CaptureStack& cs = b.capture_stack;
    if (b.side_to_move == SIDE_BLACK) {
        for (int k = cs.top; k > 0 && cs.entries[k] < 0; --k) b.squares[-cs.entries[k]] = value;
    } else {
        for (int k = cs.top; k > 0 && cs.entries[k] > 0; --k) b.squares[cs.entries[k]] = value;
    }
}

int longest_captures(Board& b, MoveList& m, int ply) {
    if (ply > MAX_PLY) {
        m.ply_overflow = true;
        return ply;
    }
    int16_t* sq = b.squares.data();
    const int n = m.move_count, base = m.base;
    const int16_t pieces_to_find = m.pieces_to_find;
    int longest = 0;
    for (int i = 1; i <= n; ++i) {
        const int k = base + i;
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = sq[from];
        const int jumped = jumped_square(m, k, piece);
        const int16_t taken = sq[jumped];
        sq[from] = SQ_EMPTY;
        sq[jumped] = SQ_DEAD;
        sq[to] = piece;
        if (b.rules.rules_crown_mid_capture && reaches_crown(b, piece, to)) sq[to] = piece | 1;
        m.base = base + n;
        m.move_count = 0;
        m.capture_found = 1;
        add_piece_moves(b, m, to);
        const int depth = m.move_count > 0 ? longest_captures(b, m, ply + 1) : ply;
        m.base = base;
        m.move_count = n;
        sq[to] = SQ_EMPTY;
        sq[jumped] = taken;
        sq[from] = piece;
        m.capture_length[k] = static_cast<int16_t>(depth);
        if (depth > longest) longest = depth;
    }
    m.pieces_to_find = pieces_to_find;
    return longest;
}

void filter_captures(Board& b, MoveList& m, int ply) {
    if (m.move_count < 2) return;
    m.capture_found = 1;
    if (b.rules.rules_no_capture_filter) return;
    const int longest = longest_captures(b, m, ply);
    if (b.rules.rules_majority_off) {
        keep_continuing_landings(b, m, ply);
    } else {
        keep_longest(m, longest);
    }
}

void filter_captures_for(Board& b, MoveList& m, int square) {
    filter_captures(b, m, 1);
    keep_from_square(m, square);
}

int find_move(Board& b, MoveList& m, int from, int to) {
    m.base = 0;
    m.pieces_to_find = -1;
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

int play_game_move(Board& b, MoveList& m, int from, int to, MoveAnimator* animator) {
    const int i = find_move(b, m, from, to);
    if (i == 0) return 1;
    int16_t* sq = b.squares.data();
    const int k = m.base + i;
    to = from + m.offset[k];
    const int16_t piece = sq[from];
    const bool capture = m.capture_found != 0;
    const int jumped = capture ? jumped_square(m, k, piece) : 0;
    sq[from] = SQ_EMPTY;
    sq[to] = piece;
    if (capture) sq[jumped] = SQ_EMPTY;
    compact_capture_stack(b.capture_stack);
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
    if (!crown_mid && !b.continuation && reaches_crown(b, piece, to)) sq[to] = piece | 1;
    if (animator) animator->animate_move(b, from, to, jumped);
    if (b.history_length < MOVE_HISTORY_SIZE) {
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
    if (scan) {
        generate_side_moves(b, m, *scan);
    } else {
        generate_side_moves(b, m);
    }
    return marked;
}

void end_node_list(Board& b, MoveList& m, int ply, bool marked) {
    if (m.capture_found) filter_captures(b, m, ply);
    if (marked) mark_sequence(b, SQ_EMPTY);
}

}  // namespace talven

#include "board.h"

namespace quarn {

namespace {

int16_t clamp_side(int16_t v) { return v < MIN_SIDE ? MIN_SIDE : (v > MAX_SIDE ? MAX_SIDE : v); }

void build_geometry(Board& b) {
    Settings& s = b.settings;
    s.board_width = clamp_side(s.board_width);
    s.board_height = clamp_side(s.board_height);
    s.corner_parity = static_cast<int16_t>(s.corner_parity & 1);
    talven::lay_out_geometry(b, s.board_width, s.board_height);
    b.standard_board = (b.width == 8 && b.height == 8 && s.corner_parity == 0) ? 1 : 0;
}

void close_block(talven::ScanOrder& order, int end) {
    order.block_end[order.block_count++] = static_cast<int16_t>(end);
}

// 8 x 8: fixed rows from the side's back row (Black from the highest column,
// White from the lowest), counted after rows 5, 6 and 7. Elsewhere both
// sides scan in numbering order, counted after every four squares.
void build_scan_orders(Board& b) {
    for (int s = 0; s < 2; ++s) {
        talven::ScanOrder& order = b.scan_order[s];
        order.block_count = 0;
        order.kind = b.standard_board && s == 1 ? talven::SCAN_UP : talven::SCAN_DOWN;
        int k = 0;
        if (!b.standard_board) {
            for (int n = 1; n <= b.playable_count; n += SCAN_BLOCK) {
                for (int j = 0; j < SCAN_BLOCK; ++j) order.squares[k++] = b.playable_squares[n + j];
                close_block(order, k);
            }
            continue;
        }
        for (int row = 1; row <= 8; ++row) {
            const int r = s == 0 ? 9 - row : row;
            for (int step = 1; step <= 8; ++step) {
                const int c = s == 0 ? 9 - step : step;
                if (is_playable(b, r, c)) order.squares[k++] = static_cast<int16_t>(square_index(b, r, c));
            }
            if (row >= 5) close_block(order, k);
        }
    }
}

// K is W + 1 or W + 2, whichever is odd: every playable square's r x K + c
// then has the parity of r + c, and halving leaves no gaps within a row.
void build_bit_layout(Board& b) {
    BitLayout& l = b.bits;
    const int K = b.width % 2 == 0 ? b.width + 1 : b.width + 2;
    const int first = K + (is_playable(b, 1, 1) ? 1 : 2);
    l.bit_of.fill(-1);
    l.square_of.fill(0);
    l.playable = l.crowning = 0;
    l.long_step = static_cast<int16_t>((K + 1) / 2);
    l.short_step = static_cast<int16_t>((K - 1) / 2);
    for (int r = 1; r <= b.height; ++r) {
        for (int c = 1; c <= b.width; ++c) {
            if (!is_playable(b, r, c)) continue;
            const int k = (r * K + c - first) / 2, i = square_index(b, r, c);
            l.bit_of[i] = static_cast<int8_t>(k);
            l.square_of[k] = static_cast<int16_t>(i);
            l.playable |= uint64_t{1} << k;
            if (b.crown_row[i] != 0) l.crowning |= uint64_t{1} << k;
        }
    }
}

int16_t at(const Board& b, int r, int c) { return static_cast<int16_t>(square_index(b, r, c)); }

// The back-row squares of White's home row 1 and their mirror images on
// Black's row H, the men beside them, and the two double corners.
void build_patterns(Board& b) {
    Patterns& p = b.patterns;
    const int W = b.width, H = b.height;
    const bool a1_near = is_playable(b, 1, 2), c1_near = is_playable(b, 1, W - 1);
    const int ac = a1_near ? 2 : 3, cc = c1_near ? W - 1 : W - 2;
    const int br = a1_near ? 2 : 3, dr = c1_near ? 2 : 3;
    p.a1 = at(b, 1, ac);
    p.b1 = at(b, br, 1);
    p.c1 = at(b, 1, cc);
    p.d1 = at(b, dr, W);
    p.a2 = at(b, H, W + 1 - ac);
    p.b2 = at(b, H + 1 - br, W);
    p.c2 = at(b, H, W + 1 - cc);
    p.d2 = at(b, H + 1 - dr, 1);
    p.a1_pair[0] = static_cast<int16_t>(p.a1 + 2);
    p.a1_pair[1] = static_cast<int16_t>(p.a1 + b.SE);
    p.c1_pair[0] = static_cast<int16_t>(p.c1 - 2);
    p.c1_pair[1] = static_cast<int16_t>(p.c1 + b.SW);
    p.a2_pair[0] = static_cast<int16_t>(p.a2 - 2);
    p.a2_pair[1] = static_cast<int16_t>(p.a2 + b.NW);
    p.c2_pair[0] = static_cast<int16_t>(p.c2 + 2);
    p.c2_pair[1] = static_cast<int16_t>(p.c2 + b.NE);
    const bool near_high = is_playable(b, 1, W - 1), far_high = is_playable(b, H, W - 1);
    p.near_corner[0] = near_high ? at(b, 1, W - 1) : at(b, 1, 2);
    p.near_corner[1] = near_high ? at(b, 2, W) : at(b, 2, 1);
    p.far_corner[0] = far_high ? at(b, H, W - 1) : at(b, H, 2);
    p.far_corner[1] = far_high ? at(b, H - 1, W) : at(b, H - 1, 1);
}

}  // namespace

void count_pieces(Board& b) {
    talven::count_pieces(b);
    b.pieces = PieceBits{};
    for (int n = 1; n <= b.playable_count; ++n) {
        const int i = b.playable_squares[n];
        const int16_t code = b.squares[i];
        if (code >= BLACK_MAN && code <= WHITE_KING) piece_bits(b, code)[side_slot(code)] |= square_bit(b, i);
    }
}

void setup_board(Board& b) {
    build_geometry(b);
    b.history_length = 0;
    b.continuation = 0;
    b.last_step_to = -1;
    talven::lay_out_squares(b, b.settings.corner_parity, 1, 1);  // both far rows crown
    talven::number_squares(b, false);                            // square 1 at the highest index
    build_scan_orders(b);
    build_bit_layout(b);
    b.side_to_move = SIDE_BLACK;
    b.from_start = 1;
    talven::place_men(b, b.settings.men_per_side);
    build_patterns(b);
    count_pieces(b);
}

}  // namespace quarn

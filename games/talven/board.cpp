/*
 * Prepares a draughts board for a new game from its settings. setup_board runs the steps in order
 * on one shared Board: geometry first, then the squares and their numbering, then the tables that
 * depend on them, and last the men and their counts. apply_rule_defaults works earlier and only on
 * Settings, filling in the usual values for a rule set. The scan orders, direction codes and
 * patterns are worked out once here from the board's size and corner parity.
 */
#include "board.h"

namespace talven {

namespace {

int16_t clamp_side(int16_t v) { return v < MIN_SIDE ? MIN_SIDE : (v > MAX_SIDE ? MAX_SIDE : v); }

void build_geometry(Board& b) {
    // A reference, so the clamped sides and the parity cut to 0 or 1 are written back and later
    // steps read the corrected values.
    Settings& s = b.settings;
    s.board_width = clamp_side(s.board_width);
    s.board_height = clamp_side(s.board_height);
    s.corner_parity = static_cast<int16_t>(s.corner_parity & 1);
    lay_out_geometry(b, s.board_width, s.board_height);
    b.standard_board = (b.width == 10 && b.height == 10 && s.corner_parity == 0) ? 1 : 0;
}

void build_direction_codes(Board& b) {
    b.direction_code.fill(0);
    const int16_t dirs[4] = {b.NW, b.NE, b.SW, b.SE};
    for (int k = 1; k <= 12; ++k) {
        for (int d = 0; d < 4; ++d) {
            // Maps the difference between two squares on a diagonal to its direction, 1 to 4 for
            // NW, NE, SW and SE; 0 means none. The mask brings negative differences into the
            // table, so a lookup must apply it too. In a table of 256, -11 would land at 245.
            b.direction_code[(k * dirs[d]) & (DIRECTION_CODE_SIZE - 1)] = static_cast<int16_t>(d + 1);
        }
    }
}

void reset_game_state(Board& b) {
    b.capture_stack.top = 0;
    b.history_length = 0;
    b.last_step_to = -1;
    b.continuation = 0;
    b.from_start = 0;
}

void set_rule_flags(Board& b) {
    const int16_t rs = b.settings.rule_set;
    b.rules.rules_majority_off = (rs == RULES_POOL || rs == RULES_RUSSIAN) ? 1 : 0;
    b.rules.rules_crown_mid_capture = (rs == RULES_RUSSIAN) ? 1 : 0;
    b.rules.rules_men_back_capture = (rs == RULES_SPANISH) ? 0 : 1;
    b.side_to_move = (rs == RULES_POOL || rs == RULES_RUSSIAN) ? SIDE_BLACK : SIDE_WHITE;
}

// Turns the board by half: on 10 x 10, row 1 column 2 becomes row 10 column 9.
int16_t mirror_square(const Board& b, int16_t square) {
    const int r = square / b.stride, c = square % b.stride;
    return static_cast<int16_t>(square_index(b, b.height + 1 - r, b.width + 1 - c));
}

// With parity 0 the playable squares have an odd r + c, so (1, 2) is playable and (1, 1) is not;
// parity 1 reverses this.
bool is_playable(const Board& b, int r, int c) { return (r + c) % 2 != b.settings.corner_parity; }

void build_patterns(Board& b) {
    Patterns& p = b.patterns;
    const int W = b.width;
    const bool a1_near = is_playable(b, 1, 2);
    p.a1 = static_cast<int16_t>(square_index(b, 1, a1_near ? 2 : 3));
    p.b1 = static_cast<int16_t>(square_index(b, a1_near ? 2 : 3, 1));
    const bool c1_near = is_playable(b, 1, W - 1);
    p.c1 = static_cast<int16_t>(square_index(b, 1, c1_near ? W - 1 : W - 2));
    p.d1 = static_cast<int16_t>(square_index(b, c1_near ? 2 : 3, W));
    p.a2 = mirror_square(b, p.a1);
    p.b2 = mirror_square(b, p.b1);
    p.c2 = mirror_square(b, p.c1);
    p.d2 = mirror_square(b, p.d1);
    // On the standard board the triangles move two columns inward: t1 becomes row 1 columns 4 and
    // 6 with row 2 column 5, and t2 is its half-turn image.
    const int shift = b.standard_board ? 2 : 0;
    const int e1 = p.a1 + shift, e2 = p.a2 - shift;
    p.t1 = {static_cast<int16_t>(e1), static_cast<int16_t>(e1 + 2), static_cast<int16_t>(e1 + b.stride + 1)};
    p.t2 = {static_cast<int16_t>(e2), static_cast<int16_t>(e2 - 2), static_cast<int16_t>(e2 - b.stride - 1)};
    p.w20_black[0] = static_cast<int16_t>(p.c2 + 2);
    p.w20_black[1] = static_cast<int16_t>(p.c2 - b.stride + 1);
    p.w20_white[0] = static_cast<int16_t>(p.c1 - 2);
    p.w20_white[1] = static_cast<int16_t>(p.c1 + b.stride - 1);
    if (b.settings.build == Build::Second || b.height > 8) {
        p.w20 = p.w21 = p.w22 = 6;
    } else {
        p.w20 = 12;
        p.w21 = 12;
        p.w22 = 14;
    }
    auto at = [&](int r, int c) { return static_cast<int16_t>(square_index(b, r, c)); };
    // The last four entries are the first four turned by half on 10 x 10, with colours and signs
    // swapped: (8, 1) and (7, 2) at -8 become (3, 10) and (4, 9) at 8.
    p.edge_pairs = {{
        {BLACK_MAN, at(8, 1), WHITE_MAN, at(7, 2), -8},
        {BLACK_MAN, at(7, 10), WHITE_MAN, at(6, 9), -6},
        {BLACK_MAN, at(6, 1), WHITE_MAN, at(5, 2), -5},
        {BLACK_MAN, at(5, 10), WHITE_MAN, at(4, 9), -5},
        {WHITE_MAN, at(3, 10), BLACK_MAN, at(4, 9), 8},
        {WHITE_MAN, at(4, 1), BLACK_MAN, at(5, 2), 6},
        {WHITE_MAN, at(5, 10), BLACK_MAN, at(6, 9), 5},
        {WHITE_MAN, at(6, 1), BLACK_MAN, at(7, 2), 5},
    }};
}

void add_scan_block(ScanOrder& order, int end) { order.block_end[order.block_count++] = static_cast<int16_t>(end); }

// Standard board: rows from the side's own back row, each from the lowest
// column, checked after rows 5, 7 and 9. Elsewhere: numbering order in fives.
void build_scan_orders(Board& b) {
    lay_out_padded(b, b.padded);
    for (int s = 0; s < 2; ++s) {
        ScanOrder& order = b.scan_order[s];
        order.block_count = 0;
        if (b.standard_board) {
            order.kind = s == 0 ? SCAN_ROWS_DOWN : SCAN_UP;
        } else {
            order.kind = b.settings.number_from_low ? SCAN_UP : SCAN_DOWN;
        }
        int k = 0;
        if (b.standard_board) {
            for (int row = 1; row <= 10; ++row) {
                const int r = s == 0 ? 11 - row : row;
                for (int c = 1; c <= 10; ++c) {
                    if (b.squares[square_index(b, r, c)] != SQ_DEAD) {
                        order.squares[k++] = static_cast<int16_t>(square_index(b, r, c));
                    }
                }
                // With five playable squares to a row the blocks end at 25, 35, 45 and 50; row 10
                // closes the last one.
                if (row == 5 || row == 7 || row == 9 || row == 10) add_scan_block(order, k);
            }
        } else {
            for (int n = 1; n <= b.playable_count; n += 5) {
                for (int j = 0; j < 5; ++j) order.squares[k++] = b.playable_squares[n + j];
                add_scan_block(order, k);
            }
        }
    }
}

}  // namespace

void apply_rule_defaults(Settings& s, RuleSet rule_set) {
    s.rule_set = rule_set;
    const bool big = rule_set == RULES_INTERNATIONAL;
    s.board_width = s.board_height = big ? 10 : 8;
    s.corner_parity = rule_set == RULES_SPANISH ? 1 : 0;
    s.board_flipped = (rule_set == RULES_INTERNATIONAL || rule_set == RULES_SPANISH) ? 1 : 0;
    // The second build numbers the Spanish board from the highest index too.
    s.number_from_low = rule_set == RULES_SPANISH && s.build == Build::First ? 1 : 0;
    // Worked out from the sides set above, so it has to follow them.
    s.men_per_side = default_men(s.board_width, s.board_height);
}

void setup_board(Board& b) {
    build_geometry(b);
    build_direction_codes(b);
    reset_game_state(b);
    lay_out_squares(b, b.settings.corner_parity, SIDE_BLACK, SIDE_WHITE);
    number_squares(b, b.settings.number_from_low != 0);
    build_scan_orders(b);
    set_rule_flags(b);
    // Must come after reset_game_state, which clears this flag.
    b.from_start = 1;
    place_men(b, b.settings.men_per_side);
    build_patterns(b);
    count_pieces(b);
    b.kept = read_kept_bits(b, b.padded);
}

}  // namespace talven

/*
 * Scores a position from White's side as material plus positional terms. build_eval_tables fills
 * the material and per-square tables from one board and has to run before the look-ups. evaluate
 * then combines them with positional_sum, a running total for which move_value and capture_value
 * supply signed changes: White's values count plus, Black's minus. Double corners and back-row
 * patterns are read afresh from the squares at each evaluation.
 */
#include "evaluate.h"

#include <cstdlib>

namespace quarn {

namespace {

// Each further piece adds less, so an even exchange widens the lead of the side ahead: 12 against
// 11 is 1152 - 1078 = 74, but 2 against 1 is 232 - 118 = 114. A single king gets 40 where the
// formula would give 42.
void build_material(EvalTables& e) {
    e.MATERIAL.fill(0);
    e.KING_BONUS.fill(0);
    for (int n = 1; n <= MATERIAL_PIECES; ++n) {
        e.MATERIAL[n] = static_cast<int16_t>(n == 1 ? 118 : n * (120 - 2 * n));
        e.KING_BONUS[n] = static_cast<int16_t>(n == 1 ? 40 : n * (33 - n) + 10);
    }
}

struct SquareValue {
    int w, b, k;
};

// Steps 2 to 6 for a playable square.
SquareValue value_square(const Board& bd, int r, int c, int phase) {
    const int H = bd.height, W = bd.width;
    // Distances from the centre: on 8 rows, rows 4 and 5 give 0, rows 1 and 8 give 3. A king's
    // value thus runs 17, 15, 10, 5 from the centre outwards.
    const int dr = std::abs(2 * r - H - 1) / 2, dc = std::abs(2 * c - W - 1) / 2;
    const int dm = dr > dc ? dr : dc;
    SquareValue v{2 * (H + 1 - r), 2 * r, 20 - 5 * dm - (dm == 0 ? 3 : 0)};
    // With 12 men a side, 16 pieces left give phase 66 and swap the values. On 8 rows a white man
    // on row 1 then falls from 16 to 2: men gain by holding back early and by advancing late.
    if (phase < 67) {
        const int t = v.w;
        v.w = v.b;
        v.b = t;
    } else if (2 * r > H) {
        v.w -= 1;
    } else {
        v.b -= 1;
    }
    const bool edge = c == 1 || c == W;
    // Occupancy at the time of building decides; later moves do not change the value.
    if (edge && bd.squares[square_index(bd, r, c)] == SQ_EMPTY) {
        const int lose = (r == 1 || r == H) ? 2 : 1;
        v.w -= lose;
        v.b -= lose;
    }
    if (dr + dc == 0) v.w += 1, v.b += 1;
    if (r <= 2) v.b += 10;
    if (r >= H - 1) v.w += 10;
    return v;
}

// Works on finished values, so it has to follow the loop that fills the tables: on 8 x 8 a corner
// king drops from 5 to 2. The inner square lies on the corner's diagonal, so one playable test
// covers both.
void lower_corner(const Board& bd, EvalTables& e, int r, int c, int inner_r, int inner_c) {
    if (!is_playable(bd, r, c)) return;
    const int corner = square_index(bd, r, c), inner = square_index(bd, inner_r, inner_c);
    for (auto* table : {&e.WHITE_MAN_VALUE, &e.BLACK_MAN_VALUE, &e.KING_VALUE}) {
        (*table)[corner] = static_cast<int16_t>((*table)[corner] - 3);
        (*table)[inner] = static_cast<int16_t>((*table)[inner] - 1);
    }
}

inline bool holds(const int16_t* sq, int square, int16_t code) { return sq[square] == code; }

// One double corner: a king of the given colour on one square, the other empty.
bool king_in_corner(const int16_t* sq, const int16_t* corner, int16_t king) {
    return (sq[corner[0]] == king && sq[corner[1]] == SQ_EMPTY) || (sq[corner[1]] == king && sq[corner[0]] == SQ_EMPTY);
}

}  // namespace

void build_eval_tables(const Board& bd, EvalTables& e) {
    build_material(e);
    e.WHITE_MAN_VALUE.fill(0);
    e.BLACK_MAN_VALUE.fill(0);
    e.KING_VALUE.fill(0);
    const int pieces = side_piece_count(bd, SIDE_BLACK) + side_piece_count(bd, SIDE_WHITE);
    // All men present make 100. Settings without men would divide by zero; they get phase 0 and so
    // the late values.
    const int phase = bd.settings.men_per_side > 0 ? pieces * 50 / bd.settings.men_per_side : 0;
    for (int r = 1; r <= bd.height; ++r) {
        for (int c = 1; c <= bd.width; ++c) {
            if (!is_playable(bd, r, c)) continue;
            const int i = square_index(bd, r, c);
            const SquareValue v = value_square(bd, r, c, phase);
            e.WHITE_MAN_VALUE[i] = static_cast<int16_t>(v.w);
            e.BLACK_MAN_VALUE[i] = static_cast<int16_t>(v.b);
            e.KING_VALUE[i] = static_cast<int16_t>(v.k);
        }
    }
    lower_corner(bd, e, 1, bd.width, 2, bd.width - 1);
    lower_corner(bd, e, bd.height, 1, bd.height - 1, 2);
}

// Black's difference is reversed because its values count against White: a black man going from a
// square worth 12 to one worth 10 gives +2. Both squares are read from the same table, so a
// crowning's change of table is not included.
int move_value(const EvalTables& e, int16_t piece, int from, int to) {
    switch (piece) {
        case BLACK_MAN: return e.BLACK_MAN_VALUE[from] - e.BLACK_MAN_VALUE[to];
        case BLACK_KING: return e.KING_VALUE[from] - e.KING_VALUE[to];
        case WHITE_MAN: return e.WHITE_MAN_VALUE[to] - e.WHITE_MAN_VALUE[from];
        default: return e.KING_VALUE[to] - e.KING_VALUE[from];
    }
}

// Taking a black piece removes a minus from the sum, hence the positive result.
int capture_value(const EvalTables& e, int16_t piece, int square) {
    switch (piece) {
        case BLACK_MAN: return e.BLACK_MAN_VALUE[square];
        case BLACK_KING: return e.KING_VALUE[square];
        case WHITE_MAN: return -e.WHITE_MAN_VALUE[square];
        default: return -e.KING_VALUE[square];
    }
}

int double_corner_terms(const Board& bd) {
    if (king_count(bd) == 0) return 0;
    const int white = side_piece_count(bd, SIDE_WHITE), black = side_piece_count(bd, SIDE_BLACK);
    if (white == black) return 0;
    const int16_t* sq = bd.squares.data();
    const Patterns& p = bd.patterns;
    // Only the side with fewer pieces earns this term. With 3 white pieces against 2 black kings,
    // one in each double corner, the result is -32.
    const int16_t king = white > black ? BLACK_KING : WHITE_KING;
    const int count = king_in_corner(sq, p.near_corner, king) + king_in_corner(sq, p.far_corner, king);
    return (white > black ? -DOUBLE_CORNER_VALUE : DOUBLE_CORNER_VALUE) * count;
}

// The tests add up rather than exclude each other: black men on a2, c2 and both a2_pair squares
// give -16 - 12 = -28 before c2's own tests.
int back_row_terms(const Board& bd) {
    const int16_t* sq = bd.squares.data();
    const Patterns& p = bd.patterns;
    int score = 0;
    if (holds(sq, p.a2, BLACK_MAN)) {
        if (holds(sq, p.b2, WHITE_MAN)) score -= 20;
        if (holds(sq, p.c2, BLACK_MAN)) score -= 16;
        if (holds(sq, p.a2_pair[0], BLACK_MAN) && holds(sq, p.a2_pair[1], BLACK_MAN)) score -= 12;
    }
    if (holds(sq, p.c2, BLACK_MAN)) {
        if (holds(sq, p.c2_pair[0], BLACK_MAN) && holds(sq, p.c2_pair[1], BLACK_MAN)) score -= 12;
        if (holds(sq, p.d2, WHITE_MAN)) score -= 12;
    }
    if (holds(sq, p.a1, WHITE_MAN)) {
        if (holds(sq, p.b1, BLACK_MAN)) score += 20;
        if (holds(sq, p.c1, WHITE_MAN)) score += 16;
        if (holds(sq, p.a1_pair[0], WHITE_MAN) && holds(sq, p.a1_pair[1], WHITE_MAN)) score += 12;
    }
    if (holds(sq, p.c1, WHITE_MAN)) {
        if (holds(sq, p.c1_pair[0], WHITE_MAN) && holds(sq, p.c1_pair[1], WHITE_MAN)) score += 12;
        if (holds(sq, p.d1, BLACK_MAN)) score += 12;
    }
    return score;
}

int16_t evaluate(const Board& bd, EvalTables& e, int ply) {
    const std::array<int16_t, 6>& pc = bd.piece_count;
    const int white = pc[WHITE_MAN] + pc[WHITE_KING], black = pc[BLACK_MAN] + pc[BLACK_KING];
    // The counts index the tables directly, so none may exceed MATERIAL_PIECES; load_fen refuses
    // such positions.
    int score = e.MATERIAL[white] + e.KING_BONUS[pc[WHITE_KING]] + e.positional_sum - e.MATERIAL[black] -
                e.KING_BONUS[pc[BLACK_KING]];
    score += double_corner_terms(bd) + back_row_terms(bd);
    if (bd.settings.game_mode == MODE_KAMIKAZI) {
        // Turns the whole score round, positional terms included, before the last-piece terms are
        // applied.
        score = -score;
        if (white == 1) score -= KAMIKAZI_LAST_PIECE;
        if (black == 1) score += KAMIKAZI_LAST_PIECE;
    }
    ++e.positions;
    if (ply > e.max_ply) e.max_ply = static_cast<int16_t>(ply);
    return static_cast<int16_t>(score);
}

}  // namespace quarn

/*
 * Scores a draughts position from White's side by adding material, a running positional sum and a
 * few fixed patterns. build_eval_tables turns the board as it stands into per-square values, so
 * the phase and path bonuses stay as they were until it is called again. The update functions then
 * shift positional_sum by table differences, and evaluate reads that sum without walking the
 * board. The tables must be built before an update, and building them does not reset
 * positional_sum.
 */
#include "evaluate.h"

#include <cstdlib>

namespace talven {

namespace {

// Squares outside the array read as dead (a man on its crowning row looks
// two rows beyond the border).
inline int16_t code_at(const Board& b, int square) {
    return (square < 0 || square > b.last_index) ? SQ_DEAD : b.squares[square];
}

inline bool holds_enemy(const Board& b, int square, int enemy) { return (code_at(b, square) & enemy) != 0; }

// A dead square counts as blocked here, whereas holds_enemy asks only for the enemy's bits;
// free_path needs both kinds of test.
inline bool enemy_or_dead(const Board& b, int square, int enemy) {
    const int16_t code = code_at(b, square);
    return code == SQ_DEAD || (code & enemy) != 0;
}

// Each further man adds less, so a one-man lead weighs more with few men left: 12 against 11 is
// 1152 - 1078 = 74, but 3 against 2 is 342 - 232 = 110. The first king gets 280 where the formula
// would give 209, and a second adds 126.
void build_material(EvalTables& e) {
    for (int n = 0; n < MATERIAL_SIZE; ++n) {
        e.MATERIAL[n] = static_cast<int16_t>(n == 0 ? 0 : n == 1 ? 118 : n * (120 - 2 * n));
        e.KING_BONUS[n] = static_cast<int16_t>(n == 0 ? 0 : n == 1 ? 280 : n * (200 - n) + 10);
    }
}

struct SquareValues {
    int w, b, k;
};

// Steps 1 to 4: home rows in the opening, drawn forward later, doubled late.
void add_phase_values(const Board& bd, int r, int dm, int phase, SquareValues& v) {
    // White advances towards row height and Black towards row 1, so these starting values are
    // highest on each side's own home row.
    v.w = bd.height + 1 - r;
    v.b = r;
    // Kings get 12 in the centre and on the ring around it, then 4 less per ring: 12, 12, 8, 4 on
    // an 8x8 board.
    v.k = 16 - 4 * dm - (dm == 0 ? 4 : 0);
    // Phase is 100 with all men on the board. With 12 a side the swap begins at 22 pieces (phase
    // 91) and the doubling at 17 (phase 70).
    if (phase < 94) {
        const int t = v.w;
        v.w = v.b;
        v.b = t;
        // On height 8, row 6 starts with w 3 and b 6, swaps to 6 and 3, gains 1 for White, and
        // doubles to 14 and 6 once the phase is below 72.
        if (2 * r > bd.height) {
            v.w += 1;
        } else {
            v.b += 1;
        }
    }
    if (phase < 72) {
        v.w *= 2;
        v.b *= 2;
    }
}

// Steps 5 to 12: crowning rows, edges, centre and free runs to the crown.
void add_path_values(const Board& bd, int square, int r, int c, int dr, int dc, SquareValues& v) {
    const int H = bd.height, W = bd.width;
    int ew = free_path(bd, square, bd.SW, bd.SE, SIDE_BLACK);
    int eb = free_path(bd, square, bd.NW, bd.NE, SIDE_WHITE);
    if (r == 1) {
        eb = 0;
        v.w += 3;
        v.b += 60;
    }
    if (r == H) {
        ew = 0;
        v.b += 3;
        v.w += 60;
    }
    if (c == 1 || c == 2 || c == W - 1 || c == W) {
        v.w -= 2;
        v.b -= 2;
    }
    if (dr + dc == 0) v.w += 1, v.b += 1;
    if ((dr | dc) < 2) v.w += 1, v.b += 1;
    // One step from crowning is worth 40, or 62 when neither forward square holds an enemy.
    if (r == 2) v.b += 40 + (clear_ahead(bd, square, bd.NW, bd.NE, SIDE_WHITE) ? 22 : 0);
    if (r == H - 1) v.w += 40 + (clear_ahead(bd, square, bd.SW, bd.SE, SIDE_BLACK) ? 22 : 0);
    v.w += ew;
    v.b += eb;
    // This comes on top of eb itself, added above, so a man two rows from its crown with a full
    // free path gains 32 in all.
    if (r == 3 && eb > 0) v.b += eb == 2 ? 30 : 15;
    if (r == 4) {
        // Three rows away, the path is tried from both squares the man can step to. t is at most
        // 4, which is worth 15.
        const int t = free_path(bd, square + bd.NW, bd.NW, bd.NE, SIDE_WHITE) +
                      free_path(bd, square + bd.NE, bd.NW, bd.NE, SIDE_WHITE);
        if (t > 0) v.b += 3 * t + 3;
    }
    if (r == H - 2 && ew > 0) v.w += ew == 2 ? 30 : 15;
    if (r == H - 3) {
        const int t = free_path(bd, square + bd.SW, bd.SW, bd.SE, SIDE_BLACK) +
                      free_path(bd, square + bd.SE, bd.SW, bd.SE, SIDE_BLACK);
        if (t > 0) v.w += 3 * t + 3;
    }
    if (c + r == W + 1) v.k += 2;
}

// Must run after the tables are filled, because it edits finished values. A corner that is not
// playable leaves both squares untouched.
void lower_corner(const Board& b, EvalTables& e, int r, int c, int nr, int nc) {
    const int corner = square_index(b, r, c);
    if (b.squares[corner] == SQ_DEAD) return;
    e.WHITE_MAN_VALUE[corner] = static_cast<int16_t>(e.WHITE_MAN_VALUE[corner] - 4);
    e.BLACK_MAN_VALUE[corner] = static_cast<int16_t>(e.BLACK_MAN_VALUE[corner] - 4);
    const int next = square_index(b, nr, nc);
    e.WHITE_MAN_VALUE[next] = static_cast<int16_t>(e.WHITE_MAN_VALUE[next] - 1);
    e.BLACK_MAN_VALUE[next] = static_cast<int16_t>(e.BLACK_MAN_VALUE[next] - 1);
}

// Counts the diagonals on which square lies between two men of the given code: 0, 1 or 2.
// Neighbours are read without a range check, so square must be on the board.
inline int pairs_through(const int16_t* sq, const Board& b, int square, int16_t man) {
    return (sq[square + b.NW] == man && sq[square + b.SE] == man) +
           (sq[square + b.NE] == man && sq[square + b.SW] == man);
}

// An exact match, so a king does not satisfy a man's pattern, unlike the side-bit tests above.
inline bool holds(const Board& b, int square, int16_t code) { return b.squares[square] == code; }

// Black's patterns subtract and White's mirrored ones add, with shared weights, so a change to one
// half belongs in the other too. The terms are independent tests and can stack.
int back_row_terms(const Board& b, const Patterns& p) {
    int score = 0;
    if (holds(b, p.a2, BLACK_MAN)) {
        if (holds(b, p.b2, WHITE_MAN)) score -= 70;
        if (holds(b, p.c2, BLACK_MAN)) score -= p.w22;
    }
    if (holds(b, p.t2[0], BLACK_MAN) && holds(b, p.t2[1], BLACK_MAN) && holds(b, p.t2[2], BLACK_MAN)) {
        score -= p.w21;
    }
    if (holds(b, p.c2, BLACK_MAN)) {
        if (holds(b, p.d2, WHITE_MAN)) score -= 18;
        if (b.height < 10 && holds(b, p.w20_black[0], BLACK_MAN) && holds(b, p.w20_black[1], BLACK_MAN)) {
            score -= p.w20;
        }
    }
    if (holds(b, p.a1, WHITE_MAN)) {
        if (holds(b, p.b1, BLACK_MAN)) score += 70;
        if (holds(b, p.c1, WHITE_MAN)) score += p.w22;
    }
    if (holds(b, p.t1[0], WHITE_MAN) && holds(b, p.t1[1], WHITE_MAN) && holds(b, p.t1[2], WHITE_MAN)) {
        score += p.w21;
    }
    if (holds(b, p.c1, WHITE_MAN)) {
        if (holds(b, p.d1, BLACK_MAN)) score += 18;
        if (b.height < 10 && holds(b, p.w20_white[0], WHITE_MAN) && holds(b, p.w20_white[1], WHITE_MAN)) {
            score += p.w20;
        }
    }
    return score;
}

int edge_terms(const Board& b, const Patterns& p) {
    int score = 0;
    for (const Patterns::EdgePair& e : p.edge_pairs) {
        if (holds(b, e.first, e.first_code) && holds(b, e.second, e.second_code)) score += e.value;
    }
    return score;
}

}  // namespace

// Rates a man's run over the next two rows. The result is 0 if an enemy stands on either forward
// square or the square straight ahead two rows on is enemy or dead; otherwise it is 2, less 1 for
// each outer square that is enemy or dead. Friendly pieces do not block.
int free_path(const Board& b, int a, int d1, int d2, int enemy) {
    if (code_at(b, a) == SQ_DEAD) return 0;
    if (holds_enemy(b, a + d1, enemy) || holds_enemy(b, a + d2, enemy)) return 0;
    if (enemy_or_dead(b, a + d1 + d2, enemy)) return 0;
    int result = 2;
    if (enemy_or_dead(b, a + 2 * d2, enemy)) --result;
    if (enemy_or_dead(b, a + 2 * d1, enemy)) --result;
    return result;
}

bool clear_ahead(const Board& b, int a, int d1, int d2, int enemy) {
    return code_at(b, a) != SQ_DEAD && !holds_enemy(b, a + d1, enemy) && !holds_enemy(b, a + d2, enemy);
}

void build_eval_tables(const Board& b, EvalTables& e) {
    build_material(e);
    e.WHITE_MAN_VALUE.fill(0);
    e.BLACK_MAN_VALUE.fill(0);
    e.KING_VALUE.fill(0);
    int pieces = 0;
    for (int code = BLACK_MAN; code <= WHITE_KING; ++code) pieces += b.piece_count[code];
    // Keeps the division below valid when the settings give no men per side.
    const int men = b.settings.men_per_side > 0 ? b.settings.men_per_side : 1;
    const int phase = pieces * 50 / men;
    for (int r = 1; r <= b.height; ++r) {
        for (int c = 1; c <= b.width; ++c) {
            const int square = square_index(b, r, c);
            if (b.squares[square] == SQ_DEAD) continue;
            // Halved distances from the centre: with 8 rows, rows 4 and 5 give 0, row 3 gives 1
            // and row 1 gives 3.
            const int dr = std::abs(2 * r - b.height - 1) / 2, dc = std::abs(2 * c - b.width - 1) / 2;
            SquareValues v{};
            add_phase_values(b, r, dr > dc ? dr : dc, phase, v);
            add_path_values(b, square, r, c, dr, dc, v);
            e.WHITE_MAN_VALUE[square] = static_cast<int16_t>(v.w);
            e.BLACK_MAN_VALUE[square] = static_cast<int16_t>(v.b);
            e.KING_VALUE[square] = static_cast<int16_t>(v.k);
        }
    }
    lower_corner(b, e, 1, b.width, 2, b.width - 1);
    lower_corner(b, e, b.height, 1, b.height - 1, 2);
}

// The sum is White's view, so Black's differences are taken the other way round. Only pairs with
// the moved man in the middle are counted, and kings have no pair term. There is no matching undo:
// restore_node puts the saved sum back.
void update_on_move(const Board& b, EvalTables& e, int16_t piece, int from, int to) {
    const int16_t* sq = b.squares.data();
    int delta = 0;
    switch (piece) {
        case WHITE_MAN:
            delta = e.WHITE_MAN_VALUE[to] - e.WHITE_MAN_VALUE[from] +
                    PAIR_WEIGHT * (pairs_through(sq, b, to, WHITE_MAN) - pairs_through(sq, b, from, WHITE_MAN));
            break;
        case BLACK_MAN:
            delta = e.BLACK_MAN_VALUE[from] - e.BLACK_MAN_VALUE[to] +
                    PAIR_WEIGHT * (pairs_through(sq, b, from, BLACK_MAN) - pairs_through(sq, b, to, BLACK_MAN));
            break;
        case WHITE_KING: delta = e.KING_VALUE[to] - e.KING_VALUE[from]; break;
        case BLACK_KING: delta = e.KING_VALUE[from] - e.KING_VALUE[to]; break;
        default: break;
    }
    e.positional_sum = static_cast<int16_t>(e.positional_sum + delta);
}

// Takes the piece's own value and pairs out of the sum, so losing a white man lowers it and losing
// a black one raises it. Other codes leave it unchanged.
void update_on_capture(const Board& b, EvalTables& e, int16_t piece, int square) {
    const int16_t* sq = b.squares.data();
    int delta = 0;
    switch (piece) {
        case WHITE_MAN:
            delta = -e.WHITE_MAN_VALUE[square] - PAIR_WEIGHT * pairs_through(sq, b, square, WHITE_MAN);
            break;
        case BLACK_MAN:
            delta = e.BLACK_MAN_VALUE[square] + PAIR_WEIGHT * pairs_through(sq, b, square, BLACK_MAN);
            break;
        case WHITE_KING: delta = -e.KING_VALUE[square]; break;
        case BLACK_KING: delta = e.KING_VALUE[square]; break;
        default: break;
    }
    e.positional_sum = static_cast<int16_t>(e.positional_sum + delta);
}

// Counts beyond the tables (only a hand-made position can have them) use the last entry.
inline int table_index(int n) { return n < MATERIAL_SIZE ? n : MATERIAL_SIZE - 1; }

int16_t evaluate(const Board& b, EvalTables& e, int ply) {
    const auto& n = b.piece_count;
    int score = e.MATERIAL[table_index(n[WHITE_MAN] + n[WHITE_KING])] + e.KING_BONUS[table_index(n[WHITE_KING])] +
                e.positional_sum - e.MATERIAL[table_index(n[BLACK_MAN] + n[BLACK_KING])] -
                e.KING_BONUS[table_index(n[BLACK_KING])];
    score += back_row_terms(b, b.patterns);
    if (b.standard_board) score += edge_terms(b, b.patterns);
    ++e.positions;
    if (ply > e.max_ply) e.max_ply = static_cast<int16_t>(ply);
    // The sum is narrowed to 16 bits, and deepen_root ends the search at scores beyond 30000
    // either way, so added terms must keep ordinary positions well inside that.
    return static_cast<int16_t>(score);
}

}  // namespace talven

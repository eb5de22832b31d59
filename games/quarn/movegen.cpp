/*
 * Lists the moves of a side or of one piece, plays a chosen move on the game board and decides
 * when the game is over. The generators share try_direction and differ in the pieces they pass to
 * it and in how capture_found starts. Entries stand at base + 1 to base + move_count, so base must
 * be set before generating. A whole-side scan also needs pieces_to_find: the exact count lets it
 * stop early, while -1 never comes down to zero and makes it run through.
 */
#include "movegen.h"

namespace quarn {

namespace {

// A move that finds the list full is dropped and only overflow records it; the search reads and
// clears that flag.
inline void append_entry(MoveList& m, int from, int offset) {
    if (m.base + m.move_count >= MOVE_LIST_SIZE) {
        m.overflow = true;
        return;
    }
    const int k = m.base + ++m.move_count;
    m.from[k] = static_cast<int16_t>(from);
    m.offset[k] = static_cast<int16_t>(offset);
    m.captured[k] = 0;
    m.score[k] = 0;
}

// A step into a free square, or a jump over an adjacent enemy; the first
// jump of a generation drops the steps listed before it.
inline void try_direction(const int16_t* sq, MoveList& m, int square, int d, int enemy) {
    const int16_t next = sq[square + d];
    if (next == SQ_EMPTY) {
        if (!m.capture_found) append_entry(m, square, d);
        return;
    }
    // The square beyond is read only after the neighbour has proved to be an enemy piece.
    if (!(next & enemy) || sq[square + 2 * d] != SQ_EMPTY) return;
    if (!m.capture_found) {
        m.capture_found = 1;
        m.move_count = 0;
    }
    append_entry(m, square, 2 * d);
}

// Leaves base alone, so a list can be built above the one it branches from.
inline void start_list(MoveList& m) {
    m.capture_found = 0;
    m.move_count = 0;
}

inline bool can_jump(const int16_t* sq, int square, int d, int enemy) {
    return (sq[square + d] & enemy) && sq[square + 2 * d] == SQ_EMPTY;
}

// Calls visit(square, code, ahead1, ahead2) for each piece of the side to
// move in scan order until it returns true or every piece has been seen.
template <class Visit>
bool any_side_piece(const Board& b, Visit&& visit) {
    const int16_t side = b.side_to_move;
    const talven::ScanOrder& order = b.scan_order[side == SIDE_BLACK ? 0 : 1];
    const int16_t* sq = b.squares.data();
    const int ahead1 = side == SIDE_BLACK ? b.NW : b.SW, ahead2 = side == SIDE_BLACK ? b.NE : b.SE;
    // The count must match the board: one too low would end the scan before the last piece.
    int left = side_piece_count(b, side);
    const int end = order.block_end[order.block_count - 1];
    for (int k = 0; k < end && left > 0; ++k) {
        const int s = order.squares[k];
        if (!(sq[s] & side)) continue;
        --left;
        if (visit(s, sq[s], ahead1, ahead2)) return true;
    }
    return false;
}

}  // namespace

// Stops at the first jump found. Its tests must agree with try_direction, or the search would
// evaluate positions where a capture is due.
bool side_has_capture(const Board& b) {
    const int16_t* sq = b.squares.data();
    const int enemy = 6 - b.side_to_move;
    return any_side_piece(b, [&](int s, int16_t code, int d1, int d2) {
        if (can_jump(sq, s, d1, enemy) || can_jump(sq, s, d2, enemy)) return true;
        return is_king(code) && (can_jump(sq, s, -d1, enemy) || can_jump(sq, s, -d2, enemy));
    });
}

void add_piece_moves(const Board& b, MoveList& m, int square) {
    const int16_t* sq = b.squares.data();
    const int16_t code = sq[square];
    --m.pieces_to_find;
    // The two side bits add up to 6, so taking one side away leaves the other.
    const int side = code & 6, enemy = 6 - side;
    const bool black = side == SIDE_BLACK;
    const int ahead1 = black ? b.NW : b.SW, ahead2 = black ? b.NE : b.SE;
    try_direction(sq, m, square, ahead1, enemy);
    try_direction(sq, m, square, ahead2, enemy);
    if (!is_king(code)) return;
    try_direction(sq, m, square, -ahead2, enemy);
    try_direction(sq, m, square, -ahead1, enemy);
}

// capture_found carries over from piece to piece, so a jump found late still wipes the steps of
// all earlier pieces. The early stop is tested only between blocks.
void generate_side_moves(const Board& b, MoveList& m) {
    start_list(m);
    const int16_t side = b.side_to_move;
    const talven::ScanOrder& order = b.scan_order[side == SIDE_BLACK ? 0 : 1];
    const int16_t* sq = b.squares.data();
    int k = 0;
    for (int block = 0; block < order.block_count; ++block) {
        for (const int end = order.block_end[block]; k < end; ++k) {
            const int s = order.squares[k];
            if (sq[s] & side) add_piece_moves(b, m, s);
        }
        if (m.pieces_to_find == 0) return;
    }
}

// A square without a piece of the side to move gives an empty list. Jumps open to other pieces are
// not considered.
void generate_piece_moves(const Board& b, MoveList& m, int square) {
    start_list(m);
    if (b.squares[square] & b.side_to_move) add_piece_moves(b, m, square);
}

// Starting with capture_found at 1 makes try_direction refuse steps, so an empty list means that
// the capture sequence is over.
void generate_piece_captures(const Board& b, MoveList& m, int square) {
    m.capture_found = 1;
    m.move_count = 0;
    add_piece_moves(b, m, square);
}

// Returns the one-based entry, or 0 if there is none; a negative to accepts any move of the piece.
// Generating for the whole side is what enforces compulsory capture.
int find_move(const Board& b, MoveList& m, int from, int to) {
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    for (int i = 1; i <= m.move_count; ++i) {
        if (m.from[i] == from && (to < 0 || m.offset[i] == to - from)) return i;
    }
    return 0;
}

// An unlisted move returns 1 with the board untouched. The side to move is not changed here:
// continuation tells the caller whether the same piece must jump again.
int play_game_move(Board& b, MoveList& m, int from, int to, MoveAnimator* animator) {
    if (find_move(b, m, from, to) == 0) return 1;
    const int16_t piece = b.squares[from];
    const bool capture = is_jump(b, to - from);
    // Half the offset leads to the piece between: from 34 to 56 is 22, so 45 is jumped.
    const int jumped = capture ? from + (to - from) / 2 : 0;
    b.squares[from] = SQ_EMPTY;
    b.squares[to] = piece;
    if (capture) b.squares[jumped] = SQ_EMPTY;
    const bool crowned = crowns_on(b, piece, to);
    if (crowned) b.squares[to] = static_cast<int16_t>(piece | 1);
    count_pieces(b);
    b.continuation = 0;
    if (capture && !crowned) {
        generate_piece_captures(b, m, to);
        b.continuation = m.move_count > 0 ? 1 : 0;
    }
    b.last_step_to = static_cast<int16_t>(to);
    if (animator) animator->animate_move(b, from, to, jumped, piece);
    if (b.history_length < MOVE_HISTORY_SIZE) {
        // Packs both squares into one number, 34 to 56 as 8760. Once the history is full, moves
        // are still played but not recorded.
        b.move_history[++b.history_length] = static_cast<uint16_t>(from * 256 + to);
    }
    return 0;
}

void show_game_move(AnimationDevice& d, const Board& b, int from, int to, int jumped, int16_t piece) {
    constexpr int TONE_FRAMES = 3;
    for (int k = 0; k < 3; ++k) {
        d.draw_square(from, piece);
        d.draw_square(to, SQ_EMPTY);
        d.beep(from * 10 + 200, TONE_FRAMES);
        d.draw_square(from, SQ_EMPTY);
        // The board already holds the result, so a man crowned by this move appears here as a
        // king.
        d.draw_square(to, b.squares[to]);
        d.beep(to * 10 + 500, TONE_FRAMES);
    }
    if (jumped != 0) d.draw_square(jumped, SQ_EMPTY);
}

int16_t game_over_test(Board& b, MoveList& m) {
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    count_pieces(b);
    // Kings are looked at before mobility, so a crowning decides King Race even if the other side
    // still has moves.
    if (b.settings.game_mode == MODE_KING_RACE && king_count(b) > 0) {
        return b.piece_count[WHITE_KING] > 0 ? SIDE_WHITE : SIDE_BLACK;
    }
    if (m.move_count > 0) return 0;
    const int16_t side = b.side_to_move;
    return b.settings.game_mode == MODE_KAMIKAZI ? side : opponent_of(side);
}

}  // namespace quarn

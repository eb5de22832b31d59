/*
 * Generates moves, plays them and decides when the game is over. Lists are built either from bit
 * sets, without a test for a full list, or square by square through append_entry, which tests each
 * time; the bit sets are used when there is room for the largest possible result. Entries run from
 * base + 1 to base + move_count. Callers set base and pieces_to_find before generating, as
 * find_move and game_over_test do. play_game_move makes one step or jump and sets continuation
 * when the same piece can jump again.
 */
#include "movegen.h"

#include "move_bits.h"

namespace quarn {

namespace {

using namespace bits;

inline void append_entry(MoveList& m, int from, int offset) {
    // A full list drops the move and raises a flag that start_list does not lower.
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
    // The square beyond is read only once the neighbour is known to hold an enemy, so the look-up
    // reaches at most one square outside the board.
    if (!(next & enemy) || sq[square + 2 * d] != SQ_EMPTY) return;
    if (!m.capture_found) {
        m.capture_found = 1;
        m.move_count = 0;
    }
    append_entry(m, square, 2 * d);
}

// Leaves base and pieces_to_find alone; they belong to the caller.
inline void start_list(MoveList& m) {
    m.capture_found = 0;
    m.move_count = 0;
}

// No side lists more than four moves a piece; with this room the bits need
// no test for a full list (one entry more for the one written behind it).
constexpr int SIDE_ENTRIES_AT_MOST = 4 * MAX_PLAYABLE + 1;
constexpr int PIECE_ENTRIES_AT_MOST = 4 + 1;

inline bool room_for(const MoveList& m, int entries) { return m.base + entries <= MOVE_LIST_SIZE; }

// The order must match that of DirectionBits, since list_moves_of pairs offset[j] with mask j.
template <bool BLACK>
QUARN_INLINE void direction_offsets(const Board& b, int times, int (&offset)[4]) {
    const int f1 = (BLACK ? b.NW : b.SW) * times, f2 = (BLACK ? b.NE : b.SE) * times;
    offset[0] = f1;
    offset[1] = f2;
    offset[2] = -f2;
    offset[3] = -f1;
}

// Writes the entry behind the list and keeps it when the move is there:
// the caller made sure of the room, one entry more than the list can take.
QUARN_INLINE void put_entry_if(MoveList& m, int from, int offset, uint64_t there) {
    // Writing first and then adding 0 or 1 saves a branch: an entry that does not count is
    // overwritten by the next one or stays behind the end.
    const int k = m.base + m.move_count + 1;
    m.from[k] = static_cast<int16_t>(from);
    m.offset[k] = static_cast<int16_t>(offset);
    m.captured[k] = 0;
    m.score[k] = 0;
    m.move_count += static_cast<int>(there);
}

// The moves of the marked pieces, piece by piece in scan order (the highest
// square first, or the lowest when UP), each piece in direction order.
template <bool UP, int DIRECTIONS>
QUARN_INLINE void list_moves_of(const Board& b, MoveList& m, const DirectionBits& dirs, const int (&offset)[4]) {
    for (uint64_t left = dirs.any(); left != 0;) {
        // With bits 5 and 9 set, 9 comes before 5, or 5 before 9 when UP.
        const int k = UP ? __builtin_ctzll(left) : 63 - __builtin_clzll(left);
        left ^= uint64_t{1} << k;
        const int from = b.bits.square_of[k];
        for (int j = 0; j < DIRECTIONS; ++j) put_entry_if(m, from, offset[j], (dirs.d[j] >> k) & 1);
    }
}

QUARN_INLINE void list_moves(const Board& b, MoveList& m, const DirectionBits& dirs, const int (&offset)[4], bool up) {
    // Only kings set the two backward masks, so when both are empty two directions are enough.
    const bool kings = (dirs.d[2] | dirs.d[3]) != 0;
    if (up) {
        kings ? list_moves_of<true, 4>(b, m, dirs, offset) : list_moves_of<true, 2>(b, m, dirs, offset);
    } else {
        kings ? list_moves_of<false, 4>(b, m, dirs, offset) : list_moves_of<false, 2>(b, m, dirs, offset);
    }
}

template <bool BLACK>
void list_side_moves(const Board& b, MoveList& m) {
    start_list(m);
    const SideBits v = side_bits<BLACK>(b);
    const bool up = b.scan_order[BLACK ? 0 : 1].kind == talven::SCAN_UP;
    int offset[4];
    const DirectionBits jumps = jumpers<BLACK>(v);
    if (jumps.any()) {
        m.capture_found = 1;
        direction_offsets<BLACK>(b, 2, offset);
        list_moves(b, m, jumps, offset, up);
    } else {
        direction_offsets<BLACK>(b, 1, offset);
        list_moves(b, m, steppers<BLACK>(v), offset, up);
    }
    // As many pieces as the scan would have found.
    m.pieces_to_find = static_cast<int16_t>(m.pieces_to_find - side_piece_count(b, BLACK ? SIDE_BLACK : SIDE_WHITE));
}

template <bool BLACK>
void list_piece_captures(const Board& b, MoveList& m, int square) {
    // Narrowing own and kings to one piece makes jumpers answer for it alone, while enemy and
    // empty stay whole. The scan direction makes no difference for a single piece, hence the fixed
    // false below.
    SideBits v = side_bits<BLACK>(b);
    v.own = square_bit(b, square);
    v.kings &= v.own;
    int offset[4];
    direction_offsets<BLACK>(b, 2, offset);
    list_moves(b, m, jumpers<BLACK>(v), offset, false);
}

template <class Bits>
QUARN_INLINE uint64_t count_with(const Board& b) {
    const uint64_t crowning = b.bits.crowning;
    return b.side_to_move == SIDE_BLACK ? count_moves<true, Bits>(side_bits<true>(b), crowning)
                                        : count_moves<false, Bits>(side_bits<false>(b), crowning);
}

#if QUARN_POPCNT_AT_RUN_TIME
// Compiled for the population count instruction, so it may run only where choose_move_counter has
// found that the processor has it.
__attribute__((target("popcnt"))) uint64_t count_complete_moves_popcnt(const Board& b) {
    return count_with<ProcessorBits>(b);
}

MoveCounter choose_move_counter() {
    return processor_counts_bits() ? &count_complete_moves_popcnt : &count_complete_moves_plain;
}
#else
MoveCounter choose_move_counter() { return &count_complete_moves_plain; }
#endif

}  // namespace

uint64_t count_complete_moves_plain(const Board& b) { return count_with<PlainBits>(b); }

MoveCounter fastest_move_counter() {
    // The processor is asked once, at the first call; later calls return the stored pointer.
    static const MoveCounter chosen = choose_move_counter();
    return chosen;
}

uint64_t count_complete_moves(const Board& b) { return fastest_move_counter()(b); }

bool side_has_capture(const Board& b) {
    return b.side_to_move == SIDE_BLACK ? jumpers<true>(side_bits<true>(b)).any()
                                        : jumpers<false>(side_bits<false>(b)).any();
}

void add_piece_moves(const Board& b, MoveList& m, int square) {
    const int16_t* sq = b.squares.data();
    const int16_t code = sq[square];
    --m.pieces_to_find;
    // The sides are the bits 2 and 4, so 6 - side gives the other one, and the lowest bit marks a
    // king.
    const int side = code & 6, enemy = 6 - side;
    const bool black = side == SIDE_BLACK;
    const int ahead1 = black ? b.NW : b.SW, ahead2 = black ? b.NE : b.SE;
    try_direction(sq, m, square, ahead1, enemy);
    try_direction(sq, m, square, ahead2, enemy);
    if (!is_king(code)) return;
    try_direction(sq, m, square, -ahead2, enemy);
    try_direction(sq, m, square, -ahead1, enemy);
}

// pieces_to_find goes down by one for each piece found, and the scan stops at the end of a block
// when it reaches 0. Started at -1 it only moves away from 0, so every block is scanned.
void generate_side_moves_by_squares(const Board& b, MoveList& m) {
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

void generate_side_moves(const Board& b, MoveList& m) {
    // list_side_moves writes without testing, so near the end of the list the checked way takes
    // over.
    if (!room_for(m, SIDE_ENTRIES_AT_MOST)) return generate_side_moves_by_squares(b, m);
    if (b.side_to_move == SIDE_BLACK) {
        list_side_moves<true>(b, m);
    } else {
        list_side_moves<false>(b, m);
    }
}

// capture_found speaks for this piece alone: its steps may be listed while another piece has to
// jump. play_game_move still refuses such a step, because it looks in the whole side's list.
void generate_piece_moves(const Board& b, MoveList& m, int square) {
    start_list(m);
    if (b.squares[square] & b.side_to_move) add_piece_moves(b, m, square);
}

void generate_piece_captures_by_squares(const Board& b, MoveList& m, int square) {
    // Set beforehand, this makes try_direction pass over the steps.
    m.capture_found = 1;
    m.move_count = 0;
    add_piece_moves(b, m, square);
}

void generate_piece_captures(const Board& b, MoveList& m, int square) {
    const int16_t code = b.squares[square];
    if (!is_piece(code) || !room_for(m, PIECE_ENTRIES_AT_MOST)) return generate_piece_captures_by_squares(b, m, square);
    // Stays 1 even when the piece has no jump, so callers must look at move_count.
    m.capture_found = 1;
    m.move_count = 0;
    --m.pieces_to_find;
    // The colour comes from the piece, not from side_to_move.
    if (code & SIDE_BLACK) {
        list_piece_captures<true>(b, m, square);
    } else {
        list_piece_captures<false>(b, m, square);
    }
}

// Returns the entry's index, counted from 1, or 0. A negative to accepts any move of the piece.
// The whole side's list stays in m, so a caller can still read capture_found to explain a refusal.
int find_move(const Board& b, MoveList& m, int from, int to) {
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    for (int i = 1; i <= m.move_count; ++i) {
        if (m.from[i] == from && (to < 0 || m.offset[i] == to - from)) return i;
    }
    return 0;
}

// Returns 0 when the move was played and 1 when it was refused, with the board then unchanged.
// side_to_move is not switched here. Afterwards m holds the piece's further jumps, or after a step
// or a crowning still the list from before the move.
int play_game_move(Board& b, MoveList& m, int from, int to, MoveAnimator* animator) {
    if (find_move(b, m, from, to) == 0) return 1;
    const int16_t piece = b.squares[from];
    const bool capture = is_jump(b, to - from);
    // The piece taken stands half way: a jump from 40 to 60 takes the one on 50.
    const int jumped = capture ? from + (to - from) / 2 : 0;
    b.squares[from] = SQ_EMPTY;
    b.squares[to] = piece;
    if (capture) b.squares[jumped] = SQ_EMPTY;
    const bool crowned = crowns_on(b, piece, to);
    if (crowned) b.squares[to] = static_cast<int16_t>(piece | 1);
    // Has to come before the search for further jumps, which must see the board after the move.
    count_pieces(b);
    b.continuation = 0;
    // A man crowned by a jump ends its move there, even if it could jump on as a king.
    if (capture && !crowned) {
        generate_piece_captures(b, m, to);
        b.continuation = m.move_count > 0 ? 1 : 0;
    }
    b.last_step_to = static_cast<int16_t>(to);
    // The board has already changed, so the piece is passed as it was before any crowning.
    if (animator) animator->animate_move(b, from, to, jumped, piece);
    if (b.history_length < MOVE_HISTORY_SIZE) {
        // Each jump of a sequence gets its own entry: 40 to 60 is stored as 40 * 256 + 60 = 10300.
        // Once the history is full, moves are still played but no longer recorded.
        b.move_history[++b.history_length] = static_cast<uint16_t>(from * 256 + to);
    }
    return 0;
}

// Expects the board after the move: the start square flashes the piece as it left, the target
// square shows it as it arrived, crowned or not. A jumped of 0 means nothing was taken.
void show_game_move(AnimationDevice& d, const Board& b, int from, int to, int jumped, int16_t piece) {
    constexpr int TONE_FRAMES = 3;
    for (int k = 0; k < 3; ++k) {
        d.draw_square(from, piece);
        d.draw_square(to, SQ_EMPTY);
        d.beep(from * 10 + 200, TONE_FRAMES);
        d.draw_square(from, SQ_EMPTY);
        d.draw_square(to, b.squares[to]);
        d.beep(to * 10 + 500, TONE_FRAMES);
    }
    if (jumped != 0) d.draw_square(jumped, SQ_EMPTY);
}

// Returns the winning side, or 0 while the game goes on; m then holds the moves of the side to
// move.
int16_t game_over_test(Board& b, MoveList& m) {
    m.base = 0;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    count_pieces(b);
    // Tested before the move count, so a king decides the race even when the side to move could
    // still play.
    if (b.settings.game_mode == MODE_KING_RACE && king_count(b) > 0) {
        return b.piece_count[WHITE_KING] > 0 ? SIDE_WHITE : SIDE_BLACK;
    }
    if (m.move_count > 0) return 0;
    const int16_t side = b.side_to_move;
    // A side that cannot move loses, except in Kamikazi, where it wins.
    return b.settings.game_mode == MODE_KAMIKAZI ? side : opponent_of(side);
}

}  // namespace quarn

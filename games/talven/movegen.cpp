#include "movegen.h"

namespace talven {

namespace {

inline void append_move(MoveList& m, int from, int offset, int captured) {
  const int k = m.base + m.move_count + 1;
  if (k > MOVE_LIST_SIZE) {
    m.overflow = true;
    return;
  }
  m.move_count = k - m.base;
  m.from[k] = static_cast<int16_t>(from);
  m.offset[k] = static_cast<int16_t>(offset);
  m.captured[k] = static_cast<int16_t>(captured);
  m.score[k] = 0;
}

inline void append_jump(MoveList& m, int from, int offset, int captured) {
  if (!m.capture_found) {
    m.capture_found = 1;
    m.move_count = 0;
  }
  append_move(m, from, offset, captured);
}

inline void add_man_forward(const int16_t* sq, MoveList& m, int square, int d, int enemy) {
  const int t = square + d;
  if (sq[t] == SQ_EMPTY) {
    if (!m.capture_found) append_move(m, square, d, 0);
  } else if ((sq[t] & enemy) && sq[t + d] == SQ_EMPTY) {
    append_jump(m, square, 2 * d, t);
  }
}

inline void add_man_backward(const int16_t* sq, MoveList& m, int square, int d, int enemy) {
  const int t = square + d;
  if ((sq[t] & enemy) && sq[t + d] == SQ_EMPTY) append_jump(m, square, 2 * d, t);
}

void add_man_moves(Board& b, MoveList& m, int square, int side) {
  const int16_t* sq = b.squares.data();
  const int enemy = 6 - side;
  const int f1 = side == SIDE_BLACK ? b.NW : b.SW;
  const int f2 = side == SIDE_BLACK ? b.NE : b.SE;
  const bool back = b.rules.rules_men_back_capture != 0;
  add_man_forward(sq, m, square, f1, enemy);
  if (back) add_man_backward(sq, m, square, -f1, enemy);
  add_man_forward(sq, m, square, f2, enemy);
  if (back) add_man_backward(sq, m, square, -f2, enemy);
}

inline bool scan_stop(const MoveList& m) { return m.pieces_to_find == 0; }

void scan_standard_board(Board& b, MoveList& m, int16_t side) {
  const int16_t* sq = b.squares.data();
  for (int k = 1; k <= 10; ++k) {
    const int r = side == SIDE_BLACK ? 11 - k : k;
    const int row = r * b.stride;
    for (int c = 1; c <= 10; ++c) {
      if (sq[row + c] & side) add_piece_moves(b, m, row + c);
    }
    if ((k == 5 || k == 7 || k == 9) && scan_stop(m)) return;
  }
}

void scan_numbered(Board& b, MoveList& m, int16_t side) {
  const int16_t* sq = b.squares.data();
  for (int k = 1; k <= b.playable_count; k += 5) {
    for (int j = 0; j < 5; ++j) {
      const int s = b.playable_squares[k + j];
      if (sq[s] & side) add_piece_moves(b, m, s);
    }
    if (scan_stop(m)) return;
  }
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
  const int16_t* sq = b.squares.data();
  const int enemy = 6 - (sq[square] & 6);
  int t = square + d;
  if (!m.capture_found) {
    for (; sq[t] == SQ_EMPTY; t += d) append_move(m, square, t - square, 0);
    if (!((sq[t] & enemy) && sq[t + d] == SQ_EMPTY)) return;
    m.capture_found = 1;
    m.move_count = 0;
  } else {
    while (sq[t] == SQ_EMPTY) t += d;
    if (!((sq[t] & enemy) && sq[t + d] == SQ_EMPTY)) return;
  }
  for (int land = t + d; sq[land] == SQ_EMPTY; land += d) append_move(m, square, land - square, t);
}

void add_piece_moves(Board& b, MoveList& m, int square) {
  const int16_t code = b.squares[square];
  --m.pieces_to_find;
  const int side = code & 6;
  if (!is_king(code)) {
    add_man_moves(b, m, square, side);
  } else if (side == SIDE_BLACK) {
    slide_king(b, m, square, b.SW);
    slide_king(b, m, square, b.SE);
    slide_king(b, m, square, b.NW);
    slide_king(b, m, square, b.NE);
  } else {
    slide_king(b, m, square, b.NW);
    slide_king(b, m, square, b.NE);
    slide_king(b, m, square, b.SW);
    slide_king(b, m, square, b.SE);
  }
}

void generate_side_moves(Board& b, MoveList& m) {
  m.capture_found = 0;
  m.move_count = 0;
  if (b.standard_board) {
    scan_standard_board(b, m, b.side_to_move);
  } else {
    scan_numbered(b, m, b.side_to_move);
  }
}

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

void push_capture(Board& b, int square) {
  CaptureStack& cs = b.capture_stack;
  if (cs.top >= CAPTURE_STACK_SIZE) return;
  cs.entries[++cs.top] = static_cast<int16_t>(b.side_to_move == SIDE_BLACK ? -square : square);
}

bool top_belongs_to_side(const Board& b) {
  const CaptureStack& cs = b.capture_stack;
  if (cs.top == 0) return false;
  const int16_t e = cs.entries[cs.top];
  return b.side_to_move == SIDE_BLACK ? e < 0 : e > 0;
}

void mark_sequence(Board& b, int16_t value) {
  const CaptureStack& cs = b.capture_stack;
  if (b.side_to_move == SIDE_BLACK) {
    for (int k = cs.top; k > 0 && cs.entries[k] < 0; --k) b.squares[-cs.entries[k]] = value;
  } else {
    for (int k = cs.top; k > 0 && cs.entries[k] > 0; --k) b.squares[cs.entries[k]] = value;
  }
}

int jumped_square(const MoveList& m, int k, int16_t piece) {
  return is_king(piece) ? m.captured[k] : m.from[k] + m.offset[k] / 2;
}

bool reaches_crown(const Board& b, int16_t piece, int square) {
  return !is_king(piece) && (b.crown_row[square] & piece & 6) != 0;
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

}  // namespace talven

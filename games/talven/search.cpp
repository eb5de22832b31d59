#include "search.h"

namespace talven {

namespace {

inline int32_t elapsed_ticks(SearchContext& ctx) {
    return static_cast<int32_t>(ctx.io.read_ticks() - ctx.search.start_ticks);
}

inline int lost_score(int16_t side, int ply) { return side == SIDE_BLACK ? WIN_SCORE - ply : ply - WIN_SCORE; }

// Ends the search in an orderly way when a table bound would be passed.
bool check_overflow(SearchContext& ctx) {
    MoveList& m = ctx.moves;
    if (!m.overflow && !m.ply_overflow) return false;
    const OverflowKind kind = m.ply_overflow ? OverflowKind::RECUR : OverflowKind::MOVE_LIST;
    ctx.io.report_overflow(kind, ctx.search.line_from.data() + 1, OVERFLOW_LINE_LENGTH);
    m.overflow = m.ply_overflow = false;
    ctx.search.stop = STOP_OVERFLOW;
    return true;
}

template <Build B>
int search_node_as(SearchContext& ctx, bool list_ready);
template <Build B>
int search_moves_as(SearchContext& ctx);

// The first build's clock and keyboard check at every node of a timed search.
void poll_clock_and_keys(SearchContext& ctx) {
    SearchState& s = ctx.search;
    if (elapsed_ticks(ctx) > s.hard_limit_ticks) {
        s.iq = 0;
        s.timed_out = 1;
    }
    if (++s.poll_counter < s.params.poll_every) return;
    s.poll_counter = 0;
    const int key = ctx.io.poll_key();
    if (key == KEY_SPACE) {
        s.show_line = !s.show_line;
    } else if (key == KEY_ESC || key == KEY_CTRL_F) {
        s.iq = 0;
        s.timed_out = 1;
        s.stop = STOP_FORCE;
        if (key == KEY_ESC) {
            s.best_from[1] = -1;
            s.stop = STOP_ABORT;
        }
    }
}

// Generates and filters the list of a node that is not a continuation; scan
// holds the side's bits when they were read on the unmarked board.
void generate_node_moves(SearchContext& ctx, const SideScan* scan) {
    const bool marked = begin_node_list(ctx.board, ctx.moves, scan);
    end_node_list(ctx.board, ctx.moves, ctx.search.ply, marked);
}

void spend_budget(SearchState& s, int n) {
    if (n >= 2) {
        s.iq_used = static_cast<int16_t>(s.iq_used + node_cost(s, n));
    } else if (s.ply > 2 && s.saved[s.ply - 2].move_count < 2) {
        s.iq_used = static_cast<int16_t>(s.iq_used - 3);
    }
}

void give_killer_key(SearchContext& ctx, int n) {
    SearchState& s = ctx.search;
    MoveList& m = ctx.moves;
    const int ply = s.ply;
    if (n <= 2 || s.best_from[ply] == 0) return;
    for (int i = 1; i <= n; ++i) {
        const int k = m.base + i;
        if (m.from[k] == s.best_from[ply] && m.offset[k] == s.best_offset[ply]) {
            m.score[k] = static_cast<int16_t>(ctx.board.side_to_move == SIDE_WHITE ? s.params.killer_score
                                                                                   : -s.params.killer_score);
            return;
        }
    }
}

void save_node(SearchContext& ctx) {
    SearchState& s = ctx.search;
    PlyState& p = s.saved[s.ply];
    p.side = ctx.board.side_to_move;
    p.move_count = static_cast<int16_t>(ctx.moves.move_count);
    p.iq_used = s.iq_used;
    p.positional_sum = s.eval.positional_sum;
    p.capture_found = ctx.moves.capture_found;
    p.piece_count = ctx.board.piece_count;
    p.base = ctx.moves.base;
}

void raise_iq(SearchState& s, int32_t pct) {
    static const int32_t LIMITS[] = {50, 40, 30, 25, 20, 15, 10, 5};
    static const int16_t STEPS[] = {3, 2, 3, 3, 3, 2, 2, 3};
    for (int j = 0; j < 8; ++j) {
        if (pct < LIMITS[j]) s.iq = static_cast<int16_t>(s.iq + STEPS[j]);
    }
}

template <Build B>
int deepen_root(SearchContext& ctx, int n) {
    SearchState& s = ctx.search;
    s.iq = s.params.first_iq;
    for (;;) {
        ctx.io.show_iteration(s.iq, elapsed_ticks(ctx));
        s.alpha = -INFINITE_SCORE;
        s.beta = INFINITE_SCORE;
        const bool deep = s.iq > s.params.iq_presearch_on;
        s.in_presearch = deep ? 0 : 1;
        s.extend_first = deep ? 1 : 0;
        s.cutoff_floor = 1;
        search_moves_as<B>(ctx);
        if (s.stop == STOP_ABORT || s.stop == STOP_OVERFLOW) return s.best_score[1];
        if (B == Build::First && s.timed_out) {
            if (s.best_from[1] < 1) {
                s.best_from[1] = s.previous_from;
                s.best_offset[1] = s.previous_offset;
                s.best_score[1] = s.previous_score;
            }
            return s.best_score[1];
        }
        s.previous_score = s.best_score[1];
        s.previous_from = s.best_from[1];
        s.previous_offset = s.best_offset[1];
        const int32_t elapsed = elapsed_ticks(ctx);
        const int32_t pct = s.budget_ticks > 0 ? elapsed * 100 / s.budget_ticks : 100;
        if (pct > 74 || s.stop == STOP_FORCE || s.best_score[1] > 30000 || s.best_score[1] < -30000) {
            return s.best_score[1];
        }
        raise_iq(s, pct);
        if (elapsed < 0) return s.best_score[1];
        s.iq = static_cast<int16_t>(s.iq + 8 + (n > 10) + (n > 15) + (n > 20) + (n > 30));
    }
}

template <Build B>
int presearch_then_search(SearchContext& ctx) {
    SearchState& s = ctx.search;
    const int16_t alpha = s.alpha, beta = s.beta, iq = s.iq;
    s.alpha = -INFINITE_SCORE;
    s.beta = INFINITE_SCORE;
    s.in_presearch = 1;
    s.iq = s.ply > 2 ? s.iq_used : static_cast<int16_t>(s.iq / 2);
    s.cutoff_floor = s.ply;
    s.extend_first = 0;
    search_moves_as<B>(ctx);
    s.iq = iq;
    if (s.stop) return s.best_score[s.ply];
    s.alpha = alpha;
    s.beta = beta;
    s.in_presearch = 0;
    s.cutoff_floor = 1;
    s.extend_first = 1;
    return search_moves_as<B>(ctx);
}

template <Build B>
void store_best_line(SearchState& s, int ply, int from, int to) {
    if constexpr (B == Build::Second) return;  // this build keeps no best line
    if (ply >= BEST_LINE_LENGTH) return;
    uint16_t* row = s.BestLine[ply];
    row[ply] = static_cast<uint16_t>(to * 256 + from);
    int j = ply + 1;
    for (; j < BEST_LINE_LENGTH && s.BestLine[ply + 1][j] != 0; ++j) row[j] = s.BestLine[ply + 1][j];
    row[j] = 0;
}

// After each root move: the display, then the clock rule. True when the
// search must end.
template <Build B>
bool report_root_move(SearchContext& ctx, int i, int n, int from, int to) {
    SearchState& s = ctx.search;
    const int32_t elapsed = elapsed_ticks(ctx);
    const bool shown = elapsed > 20 || i == 1 || i == n;
    if (shown) {
        const int16_t bf = s.best_from[1];
        const RootProgress p{elapsed,
                             s.eval.positions,
                             bf,
                             static_cast<int16_t>(bf > 0 ? bf + s.best_offset[1] : 0),
                             s.best_score[1],
                             static_cast<int16_t>(i),
                             static_cast<int16_t>(from),
                             static_cast<int16_t>(to),
                             s.eval.max_ply};
        ctx.io.show_progress(p);
        if (B == Build::First && s.show_line) ctx.io.show_best_line(&s.BestLine[1][1], BEST_LINE_LENGTH - 1);
    }
    bool force = false;
    // The second build reads the keyboard after each shown root move.
    if (B == Build::Second && shown) {
        const int key = ctx.io.poll_key();
        if (key == KEY_ESC) {
            s.best_from[1] = -1;
            s.stop = STOP_ABORT;
            return true;
        }
        force = key == KEY_CTRL_F && s.timed;
    }
    if (s.timed && s.budget_ticks != 0 && elapsed > s.budget_ticks) {
        int d = (s.previous_score - s.best_score[1]) / 2;
        if (ctx.board.side_to_move == SIDE_BLACK) d = -d;
        if (d < 0) d = 0;
        if (d > 2) d += 1;
        if (d > 25) d = 25;
        if (elapsed > s.second_unit * (d + 18)) force = true;
    }
    if (force) s.stop = STOP_FORCE;
    return force;
}

struct MadeMove {
    int k, from, to, jumped;
    int16_t piece, captured;
};

// Plays entry k on the board and prepares the child; returns true when the
// same side moves again (a capture continues).
bool make_search_move(SearchContext& ctx, MadeMove& mv) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    int16_t* sq = b.squares.data();
    const PlyState& node = s.saved[s.ply];
    if (mv.jumped != 0) {
        mv.captured = sq[mv.jumped];
        --b.piece_count[mv.captured];
        sq[mv.jumped] = SQ_EMPTY;
        update_on_capture(b, s.eval, mv.captured, mv.jumped);
    }
    push_capture(b, mv.jumped);
    m.base = node.base + node.move_count;
    const bool crown_mid = b.rules.rules_crown_mid_capture != 0;
    const bool crowns = reaches_crown(b, mv.piece, mv.to);
    auto crown = [&] {
        sq[mv.to] = mv.piece | 1;
        --b.piece_count[mv.piece];
        ++b.piece_count[mv.piece | 1];
    };
    if (crown_mid && crowns) crown();
    bool more = false;
    if (mv.jumped != 0) {
        generate_continuation(b, m, mv.to);
        more = m.move_count > 0;
        if (more) {
            mark_sequence(b, SQ_DEAD);
            filter_captures(b, m, s.ply + 1);
            mark_sequence(b, SQ_EMPTY);
        }
    }
    if (!more) {
        if (!crown_mid && crowns) crown();
        b.side_to_move = opponent_of(b.side_to_move);
    }
    return more;
}

void unmake_search_move(SearchContext& ctx, const MadeMove& mv) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const PlyState& node = s.saved[s.ply];
    --b.capture_stack.top;
    b.side_to_move = node.side;
    m.base = node.base;
    m.move_count = node.move_count;
    m.capture_found = node.capture_found;
    s.iq_used = node.iq_used;
    s.eval.positional_sum = node.positional_sum;
    b.piece_count = node.piece_count;
    s.alpha = node.alpha;
    s.beta = node.beta;
    int16_t* sq = b.squares.data();
    sq[mv.to] = SQ_EMPTY;
    sq[mv.from] = mv.piece;
    if (mv.jumped != 0) sq[mv.jumped] = mv.captured;
}

// Cut-off rules after an improving score v at the current ply.
bool cuts_off(const SearchState& s, int16_t side, int v) {
    const int ply = s.ply;
    if (ply <= s.cutoff_floor) return false;
    if (side == SIDE_BLACK ? v <= s.alpha : v >= s.beta) return true;
    if (s.saved[ply - 1].side == side) return false;
    const int parent = s.best_score[ply - 1];
    return side == SIDE_BLACK ? parent >= v : parent <= v;
}

// Root noise and late-move reduction of root move i.
void adjust_root_move(SearchContext& ctx, int i) {
    SearchState& s = ctx.search;
    s.eval.positional_sum =
        static_cast<int16_t>(s.eval.positional_sum + ctx.random.next() % s.params.root_noise_modulus);
    if (s.in_presearch || s.iq <= s.params.presearch_margin) return;
    const int u = i > 4 ? i / 2 + 3 : i;
    s.iq_used = static_cast<int16_t>(s.iq_used + (s.iq > s.params.full_reduction_above ? u : u / 2));
}

}  // namespace

void build_cost_table(SearchState& s) {
    for (int n = 0; n < COST_SIZE; ++n) {
        s.COST[n] = static_cast<int16_t>(n <= 40 ? n + 6 - (n * n / 80) : n + 6 - n / 2);
    }
}

void clear_killers(SearchState& s) {
    for (int p = 1; p <= KILLER_PLIES; ++p) s.best_from[p] = s.best_offset[p] = 0;
}

// The first entry of first..last with the best score for the side (the
// lowest for Black).
template <bool BLACK>
int best_scored_entry(const int16_t* score, int first, int last) {
    int chosen = first;
    int16_t best = score[first];
    for (int k = first + 1; k <= last; ++k) {
        if (BLACK ? score[k] < best : score[k] > best) {
            best = score[k];
            chosen = k;
        }
    }
    return chosen;
}

void order_next(SearchContext& ctx, int i) {
    MoveList& m = ctx.moves;
    const int k = m.base + i, last = m.base + m.move_count;
    const int chosen = ctx.board.side_to_move == SIDE_BLACK ? best_scored_entry<true>(m.score, k, last)
                                                            : best_scored_entry<false>(m.score, k, last);
    if (chosen == k) return;
    std::swap(m.from[k], m.from[chosen]);
    std::swap(m.offset[k], m.offset[chosen]);
    std::swap(m.captured[k], m.captured[chosen]);
    std::swap(m.score[k], m.score[chosen]);
}

namespace {

template <Build B>
int search_moves_as(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const int ply = s.ply;
    const int16_t side = b.side_to_move;
    const int n = m.move_count, base = m.base;
    const bool captures = m.capture_found != 0;
    s.best_from[ply] = s.best_offset[ply] = 0;
    s.best_score[ply] = static_cast<int16_t>(side == SIDE_BLACK ? INFINITE_SCORE : -INFINITE_SCORE);
    for (int i = 1; i <= n; ++i) {
        order_next(ctx, i);
        MadeMove mv{};
        mv.k = base + i;
        mv.from = m.from[mv.k];
        mv.to = mv.from + m.offset[mv.k];
        mv.piece = b.squares[mv.from];
        b.squares[mv.from] = SQ_EMPTY;
        b.squares[mv.to] = mv.piece;
        s.line_from[ply] = static_cast<int16_t>(mv.from);
        if (s.extend_first) {
            --s.iq_used;
            s.extend_first = 0;
        }
        if (ply == 1) adjust_root_move(ctx, i);
        update_on_move(b, s.eval, mv.piece, mv.from, mv.to);
        mv.jumped = captures ? jumped_square(m, mv.k, mv.piece) : 0;
        PlyState& node = s.saved[ply];
        node.moved_piece = mv.piece;
        node.move_number = static_cast<int16_t>(i);
        node.alpha = s.alpha;
        node.beta = s.beta;
        const bool more = make_search_move(ctx, mv);
        node.captured_piece = mv.captured;
        int v = 0;
        s.ply = static_cast<int16_t>(ply + 1);
        if (s.ply > s.params.max_ply || s.ply >= PLY_SLOTS - 1) {
            ctx.io.report_overflow(OverflowKind::SEARCH, s.line_from.data() + 1, OVERFLOW_LINE_LENGTH);
            s.stop = STOP_OVERFLOW;
        } else {
            v = search_node_as<B>(ctx, more);
        }
        s.ply = static_cast<int16_t>(ply);
        unmake_search_move(ctx, mv);
        if (s.stop) return s.best_score[ply];
        m.score[mv.k] = static_cast<int16_t>(v);
        if (side == SIDE_WHITE) {
            if (v > s.alpha) s.alpha = static_cast<int16_t>(v);
        } else if (v < s.beta) {
            s.beta = static_cast<int16_t>(v);
        }
        if (side == SIDE_BLACK ? v < s.best_score[ply] : v > s.best_score[ply]) {
            if (!s.timed_out) {
                s.best_score[ply] = static_cast<int16_t>(v);
                s.best_from[ply] = static_cast<int16_t>(mv.from);
                s.best_offset[ply] = static_cast<int16_t>(mv.to - mv.from);
                store_best_line<B>(s, ply, mv.from, mv.to);
            }
            if (cuts_off(s, side, v)) return s.best_score[ply];
        }
        if (ply == 1 && report_root_move<B>(ctx, i, n, mv.from, mv.to)) return s.best_score[ply];
    }
    return s.best_score[ply];
}

template <Build B>
int search_node_as(SearchContext& ctx, bool list_ready) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const int ply = s.ply;
    if (ply <= BEST_LINE_LENGTH) s.BestLine[ply][ply] = 0;
    if (B == Build::First && s.hard_limit_ticks != 0) poll_clock_and_keys(ctx);
    // A leaf needs its list only to know that it has no capture.
    if (!list_ready && s.iq_used > s.iq && ply > 1 && !top_belongs_to_side(b)) {
        const SideScan scan = read_side(b);
        if (!scan.capturing) return evaluate(b, s.eval, ply);
        generate_node_moves(ctx, &scan);
    } else if (!list_ready) {
        generate_node_moves(ctx, nullptr);
    }
    if (check_overflow(ctx)) return 0;
    const int n = m.move_count;
    if (!m.capture_found && s.iq_used > s.iq && ply > 1) return evaluate(b, s.eval, ply);
    if (n == 0) {
        ++s.eval.positions;
        return lost_score(b.side_to_move, ply);
    }
    spend_budget(s, n);
    give_killer_key(ctx, n);
    save_node(ctx);
    if (ply == 1) s.cutoff_floor = 1;
    if (ply == 1 && s.timed && n > 1) return deepen_root<B>(ctx, n);
    if (s.iq_used + s.params.presearch_margin < s.iq && !s.in_presearch && n > 1) return presearch_then_search<B>(ctx);
    s.extend_first = 0;
    return search_moves_as<B>(ctx);
}

}  // namespace

int search_moves(SearchContext& ctx) {
    return ctx.board.settings.build == Build::Second ? search_moves_as<Build::Second>(ctx)
                                                     : search_moves_as<Build::First>(ctx);
}

int search_node(SearchContext& ctx, bool list_ready) {
    return ctx.board.settings.build == Build::Second ? search_node_as<Build::Second>(ctx, list_ready)
                                                     : search_node_as<Build::First>(ctx, list_ready);
}

void search_root(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    s.stop = STOP_NONE;
    s.timed_out = 0;
    s.alpha = -INFINITE_SCORE;
    s.beta = INFINITE_SCORE;
    s.in_presearch = 0;
    s.eval.positions = 0;
    s.eval.max_ply = 0;
    m.base = 0;
    m.overflow = m.ply_overflow = false;
    s.ply = 1;
    s.iq_used = 0;
    count_pieces(b);
    build_eval_tables(b, s.eval);
    s.eval.positional_sum = 0;
    if (b.continuation) {
        generate_piece_moves(b, m, b.last_step_to);
        mark_sequence(b, SQ_DEAD);
        filter_captures(b, m, 1);
        mark_sequence(b, SQ_EMPTY);
    } else {
        m.pieces_to_find = -1;
        const bool marked = top_belongs_to_side(b);
        if (marked) mark_sequence(b, SQ_DEAD);
        generate_side_moves(b, m);
        if (m.capture_found) filter_captures(b, m, 1);
        if (marked) mark_sequence(b, SQ_EMPTY);
    }
    if (check_overflow(ctx) || m.move_count == 0) return;
    if (m.move_count == 1) {
        s.best_from[1] = m.from[1];
        s.best_offset[1] = m.offset[1];
        s.best_score[1] = 0;
        return;
    }
    // Fallback should the first iteration be cut short before any root move.
    s.previous_from = m.from[1];
    s.previous_offset = m.offset[1];
    s.previous_score = 0;
    search_node(ctx, true);
}

}  // namespace talven

// The IQ-budget search of the draughts design, for any game built on it:
// alpha-beta over the real board, a budget spent per node instead of a ply
// count, captures never cut off, the killer move, the pre-search, root noise
// and late-move reduction, iterative deepening against the clock.
//
// A game G supplies its board and rules through static members:
//   using Board;                          the board (squares, piece_count, side_to_move)
//   KEEPS_BEST_LINE, KEYS_AT_ROOT          what the search does besides searching
//   ROOT                                   the RootRules of the timed root
//   enter_node(ctx)                        work at every node before its list
//   fill_node(ctx, list_ready, score)      the node's list; true: the node is
//                                          already scored (a leaf or a stop)
//   decided(ctx, score)                    true: the game is decided here
//   no_move_score(ctx), evaluate(ctx)
//   spend_budget(search, n), root_reduction(i)
//   move_piece(ctx, step)                  the positional update of the moved piece
//   jumped_square(ctx, k, piece)
//   make_step(ctx, step) -> more           takes the jumped piece, crowns, lists
//                                          a continuation; changes the side unless more
//   unmake_step_extra(ctx)                 what make_step added besides the board
#pragma once

#include <cstdint>
#include <utility>

#include "draughts_layout.h"
#include "search_state.h"

namespace talven {

constexpr int IQ_RAISE_STEPS = 8;

// The game's values for the root: when the progress is shown, how the budget
// grows from one iteration to the next, and when the keyboard is read.
struct RootRules {
    int16_t show_after_ticks;
    int16_t iq_raises[IQ_RAISE_STEPS];  // for pct below 50, 40, 30, 25, 20, 15, 10, 5
    int16_t iq_step;                    // added after the raises
    bool iq_step_grows;                 // and 1 more for each of n > 10, 15, 20, 30
    bool keys_before_display;           // with KEYS_AT_ROOT: read before the display
};

// One step of the search: the entry, its squares, the moved and the taken piece.
struct SearchStep {
    int k, from, to, jumped;
    int16_t piece, captured;
};

template <class Ctx>
inline int32_t ticks_since_start(Ctx& ctx) {
    return static_cast<int32_t>(ctx.io.read_ticks() - ctx.search.start_ticks);
}

inline void set_full_window(SearchState& s) {
    s.alpha = -INFINITE_SCORE;
    s.beta = INFINITE_SCORE;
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

// Brings the best-scored of entries i..n to entry i.
inline void order_entry(MoveList& m, int i, int16_t side) {
    const int k = m.base + i, last = m.base + m.move_count;
    const int chosen =
        side == SIDE_BLACK ? best_scored_entry<true>(m.score, k, last) : best_scored_entry<false>(m.score, k, last);
    if (chosen == k) return;
    std::swap(m.from[k], m.from[chosen]);
    std::swap(m.offset[k], m.offset[chosen]);
    std::swap(m.captured[k], m.captured[chosen]);
    std::swap(m.score[k], m.score[chosen]);
}

// The last best move at this ply is tried first.
inline void give_killer_key(const SearchState& s, MoveList& m, int16_t side, int n) {
    const int ply = s.ply;
    if (n <= 2 || s.best_from[ply] == 0) return;
    for (int i = 1; i <= n; ++i) {
        const int k = m.base + i;
        if (m.from[k] == s.best_from[ply] && m.offset[k] == s.best_offset[ply]) {
            m.score[k] = static_cast<int16_t>(side == SIDE_WHITE ? s.params.killer_score : -s.params.killer_score);
            return;
        }
    }
}

template <class Ctx>
void save_node(Ctx& ctx) {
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

// Puts the node back as it was before the step.
template <class Ctx>
void restore_node(Ctx& ctx, const SearchStep& st) {
    SearchState& s = ctx.search;
    MoveList& m = ctx.moves;
    const PlyState& node = s.saved[s.ply];
    ctx.board.side_to_move = node.side;
    m.base = node.base;
    m.move_count = node.move_count;
    m.capture_found = node.capture_found;
    s.iq_used = node.iq_used;
    s.eval.positional_sum = node.positional_sum;
    ctx.board.piece_count = node.piece_count;
    s.alpha = node.alpha;
    s.beta = node.beta;
    take_back_step(ctx.board, st.from, st.to, st.piece, st.jumped, st.captured);
}

// Cut-off rules after an improving score v at the current ply.
inline bool cuts_off(const SearchState& s, int16_t side, int v) {
    const int ply = s.ply;
    if (ply <= s.cutoff_floor) return false;
    if (side == SIDE_BLACK ? v <= s.alpha : v >= s.beta) return true;
    if (s.saved[ply - 1].side == side) return false;
    const int parent = s.best_score[ply - 1];
    return side == SIDE_BLACK ? parent >= v : parent <= v;
}

inline void store_best_line(SearchState& s, int ply, int from, int to) {
    if (ply >= BEST_LINE_LENGTH) return;
    uint16_t* row = s.BestLine[ply];
    row[ply] = static_cast<uint16_t>(to * 256 + from);
    int j = ply + 1;
    for (; j < BEST_LINE_LENGTH && s.BestLine[ply + 1][j] != 0; ++j) row[j] = s.BestLine[ply + 1][j];
    row[j] = 0;
}

// The clock rule after a root move: past the budget, a falling score buys
// up to 43/18 of it.
inline bool clock_says_stop(const SearchState& s, int16_t side, int32_t elapsed) {
    if (!s.timed || s.budget_ticks == 0 || elapsed <= s.budget_ticks) return false;
    int d = (s.previous_score - s.best_score[1]) / 2;
    if (side == SIDE_BLACK) d = -d;
    if (d < 0) d = 0;
    if (d > 2) d += 1;
    if (d > 25) d = 25;
    return elapsed > s.second_unit * (d + 18);
}

inline void raise_iq(SearchState& s, const RootRules& rules, int32_t pct) {
    static const int32_t LIMITS[IQ_RAISE_STEPS] = {50, 40, 30, 25, 20, 15, 10, 5};
    for (int j = 0; j < IQ_RAISE_STEPS; ++j) {
        if (pct < LIMITS[j]) s.iq = static_cast<int16_t>(s.iq + rules.iq_raises[j]);
    }
}

template <class G>
struct IqSearch {
    using Ctx = BasicSearchContext<typename G::Board>;

    static int search_node(Ctx& ctx, bool list_ready) {
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
        const int ply = s.ply;
        G::enter_node(ctx);
        int score = 0;
        if (G::decided(ctx, score)) return score;
        if (G::fill_node(ctx, list_ready, score)) return score;
        const int n = m.move_count;
        if (!m.capture_found && s.iq_used > s.iq && ply > 1) return G::evaluate(ctx);
        if (n == 0) {
            ++s.eval.positions;
            return G::no_move_score(ctx);
        }
        G::spend_budget(s, n);
        give_killer_key(s, m, ctx.board.side_to_move, n);
        save_node(ctx);
        if (ply == 1) s.cutoff_floor = 1;
        if (ply == 1 && s.timed && n > 1) return deepen_root(ctx, n);
        if (s.iq_used + s.params.presearch_margin < s.iq && !s.in_presearch && n > 1) return presearch_first(ctx);
        s.extend_first = 0;
        return search_moves(ctx);
    }

    static int search_moves(Ctx& ctx) {
        auto& b = ctx.board;
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
        const int ply = s.ply;
        const int16_t side = b.side_to_move;
        const int n = m.move_count, base = m.base;
        const bool captures = m.capture_found != 0;
        s.best_from[ply] = s.best_offset[ply] = 0;
        s.best_score[ply] = static_cast<int16_t>(side == SIDE_BLACK ? INFINITE_SCORE : -INFINITE_SCORE);
        for (int i = 1; i <= n; ++i) {
            order_entry(m, i, side);
            SearchStep st{};
            st.k = base + i;
            st.from = m.from[st.k];
            st.to = st.from + m.offset[st.k];
            st.piece = b.squares[st.from];
            b.squares[st.from] = SQ_EMPTY;
            b.squares[st.to] = st.piece;
            s.line_from[ply] = static_cast<int16_t>(st.from);
            if (s.extend_first) {
                --s.iq_used;
                s.extend_first = 0;
            }
            if (ply == 1) shade_root_move(ctx, i);
            G::move_piece(ctx, st);
            st.jumped = captures ? G::jumped_square(ctx, st.k, st.piece) : 0;
            PlyState& node = s.saved[ply];
            node.moved_piece = st.piece;
            node.move_number = static_cast<int16_t>(i);
            node.alpha = s.alpha;
            node.beta = s.beta;
            const bool more = G::make_step(ctx, st);
            node.captured_piece = st.captured;
            s.ply = static_cast<int16_t>(ply + 1);
            const int v = search_child(ctx, more);
            s.ply = static_cast<int16_t>(ply);
            G::unmake_step_extra(ctx);
            restore_node(ctx, st);
            if (s.stop) return s.best_score[ply];
            m.score[st.k] = static_cast<int16_t>(v);
            if (side == SIDE_WHITE) {
                if (v > s.alpha) s.alpha = static_cast<int16_t>(v);
            } else if (v < s.beta) {
                s.beta = static_cast<int16_t>(v);
            }
            if (side == SIDE_BLACK ? v < s.best_score[ply] : v > s.best_score[ply]) {
                if (!s.timed_out) {
                    s.best_score[ply] = static_cast<int16_t>(v);
                    s.best_from[ply] = static_cast<int16_t>(st.from);
                    s.best_offset[ply] = static_cast<int16_t>(st.to - st.from);
                    if constexpr (G::KEEPS_BEST_LINE) store_best_line(s, ply, st.from, st.to);
                }
                if (cuts_off(s, side, v)) return s.best_score[ply];
            }
            if (ply == 1 && after_root_move(ctx, i, n, st.from, st.to)) return s.best_score[ply];
        }
        return s.best_score[ply];
    }

    // What a root search does before search_node: the counters, the window,
    // the list at the base block.
    static void reset_root(Ctx& ctx) {
        SearchState& s = ctx.search;
        s.stop = STOP_NONE;
        s.timed_out = 0;
        set_full_window(s);
        s.in_presearch = 0;
        s.eval.positions = 0;
        s.eval.max_ply = 0;
        ctx.moves.base = 0;
        ctx.moves.overflow = ctx.moves.ply_overflow = false;
        s.ply = 1;
        s.iq_used = 0;
    }

    // With the root list made: one move is the answer without search.
    static void search_root_list(Ctx& ctx) {
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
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

private:
    static int search_child(Ctx& ctx, bool more) {
        SearchState& s = ctx.search;
        if (s.ply > s.params.max_ply || s.ply >= PLY_SLOTS - 1) {
            ctx.io.report_overflow(OverflowKind::SEARCH, s.line_from.data() + 1, OVERFLOW_LINE_LENGTH);
            s.stop = STOP_OVERFLOW;
            return 0;
        }
        return search_node(ctx, more);
    }

    // Root noise and late-move reduction of root move i.
    static void shade_root_move(Ctx& ctx, int i) {
        SearchState& s = ctx.search;
        s.eval.positional_sum =
            static_cast<int16_t>(s.eval.positional_sum + ctx.random.next() % s.params.root_noise_modulus);
        if (s.in_presearch || s.iq <= s.params.presearch_margin) return;
        const int u = G::root_reduction(i);
        s.iq_used = static_cast<int16_t>(s.iq_used + (s.iq > s.params.full_reduction_above ? u : u / 2));
    }

    // After each root move: the display (late in the move, or for its first
    // and last move) with the keyboard where the game reads it there, then
    // the clock rule. True when the search must end.
    static bool after_root_move(Ctx& ctx, int i, int n, int from, int to) {
        SearchState& s = ctx.search;
        const int32_t elapsed = ticks_since_start(ctx);
        const bool shown = elapsed > G::ROOT.show_after_ticks || i == 1 || i == n;
        int key = 0;
        if (G::KEYS_AT_ROOT && shown && G::ROOT.keys_before_display) key = ctx.io.poll_key();
        if (key != KEY_ESC && shown) {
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
            if (G::KEEPS_BEST_LINE && s.show_line) ctx.io.show_best_line(&s.BestLine[1][1], BEST_LINE_LENGTH - 1);
        }
        if (G::KEYS_AT_ROOT && shown && !G::ROOT.keys_before_display) key = ctx.io.poll_key();
        if (key == KEY_ESC) {
            s.best_from[1] = -1;
            s.stop = STOP_ABORT;
            return true;
        }
        const bool force = (key == KEY_CTRL_F && s.timed) || clock_says_stop(s, ctx.board.side_to_move, elapsed);
        if (force) s.stop = STOP_FORCE;
        return force;
    }

    // Iterative deepening of a timed root until three quarters of the budget
    // are used, a key forces the move or the game is decided.
    static int deepen_root(Ctx& ctx, int n) {
        SearchState& s = ctx.search;
        s.iq = s.params.first_iq;
        for (;;) {
            ctx.io.show_iteration(s.iq, ticks_since_start(ctx));
            set_full_window(s);
            const bool deep = s.iq > s.params.iq_presearch_on;
            s.in_presearch = deep ? 0 : 1;
            s.extend_first = deep ? 1 : 0;
            s.cutoff_floor = 1;
            search_moves(ctx);
            if (s.stop == STOP_ABORT || s.stop == STOP_OVERFLOW) return s.best_score[1];
            if (s.timed_out) {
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
            const int32_t elapsed = ticks_since_start(ctx);
            const int32_t pct = s.budget_ticks > 0 ? elapsed * 100 / s.budget_ticks : 100;
            if (pct > 74 || s.stop == STOP_FORCE || s.best_score[1] > 30000 || s.best_score[1] < -30000) {
                return s.best_score[1];
            }
            raise_iq(s, G::ROOT, pct);
            if (elapsed < 0) return s.best_score[1];
            s.iq = static_cast<int16_t>(s.iq + G::ROOT.iq_step);
            if (G::ROOT.iq_step_grows) s.iq = static_cast<int16_t>(s.iq + (n > 10) + (n > 15) + (n > 20) + (n > 30));
        }
    }

    // A shallow search over the full window orders the moves for the real one.
    static int presearch_first(Ctx& ctx) {
        SearchState& s = ctx.search;
        const int16_t alpha = s.alpha, beta = s.beta, iq = s.iq;
        set_full_window(s);
        s.in_presearch = 1;
        s.iq = s.ply > 2 ? s.iq_used : static_cast<int16_t>(s.iq / 2);
        s.cutoff_floor = s.ply;
        s.extend_first = 0;
        search_moves(ctx);
        s.iq = iq;
        if (s.stop) return s.best_score[s.ply];
        s.alpha = alpha;
        s.beta = beta;
        s.in_presearch = 0;
        s.cutoff_floor = 1;
        s.extend_first = 1;
        return search_moves(ctx);
    }
};

}  // namespace talven

#include "search.h"

#include <utility>

namespace quarn {

namespace {

using talven::INFINITE_SCORE;
using talven::PlyState;
using talven::WIN_SCORE;

constexpr int32_t PCT_LIMITS[8] = {50, 40, 30, 25, 20, 15, 10, 5};
constexpr int16_t IQ_RAISES[8] = {3, 2, 3, 3, 3, 2, 2, 2};

inline int32_t ticks_since_start(SearchContext& ctx) {
    return static_cast<int32_t>(ctx.io.read_ticks() - ctx.search.start_ticks);
}

inline bool black_to_move(const SearchContext& ctx) { return ctx.board.side_to_move == SIDE_BLACK; }

// A side without a move has lost, or won in Kamikazi.
int no_move_score(const SearchContext& ctx) {
    const int ply = ctx.search.ply;
    const int lost = black_to_move(ctx) ? WIN_SCORE - ply : ply - WIN_SCORE;
    return ctx.board.settings.game_mode == MODE_KAMIKAZI ? -lost : lost;
}

// King Race: the first king on the board decides the game.
bool king_race_decided(const SearchContext& ctx, int& score) {
    const Board& b = ctx.board;
    if (b.settings.game_mode != MODE_KING_RACE || king_count(b) == 0) return false;
    const int ply = ctx.search.ply;
    score = b.piece_count[WHITE_KING] > 0 ? WIN_SCORE - ply : ply - WIN_SCORE;
    return true;
}

bool list_overflowed(SearchContext& ctx) {
    MoveList& m = ctx.moves;
    if (!m.overflow) return false;
    ctx.io.report_overflow(talven::OverflowKind::MOVE_LIST, ctx.search.line_from.data() + 1,
                           talven::OVERFLOW_LINE_LENGTH);
    m.overflow = false;
    ctx.search.stop = talven::STOP_OVERFLOW;
    return true;
}

void mark_killer(SearchContext& ctx, int n) {
    SearchState& s = ctx.search;
    MoveList& m = ctx.moves;
    const int16_t from = s.best_from[s.ply], offset = s.best_offset[s.ply];
    if (n <= 2 || from == 0) return;
    const int16_t key = static_cast<int16_t>(black_to_move(ctx) ? -s.params.killer_score : s.params.killer_score);
    for (int k = m.base + 1; k <= m.base + n; ++k) {
        if (m.from[k] != from || m.offset[k] != offset) continue;
        m.score[k] = key;
        return;
    }
}

void remember_node(SearchContext& ctx) {
    SearchState& s = ctx.search;
    const MoveList& m = ctx.moves;
    PlyState& node = s.saved[s.ply];
    node.side = ctx.board.side_to_move;
    node.move_count = static_cast<int16_t>(m.move_count);
    node.iq_used = s.iq_used;
    node.positional_sum = s.eval.positional_sum;
    node.capture_found = m.capture_found;
    node.piece_count = ctx.board.piece_count;
    node.base = m.base;
}

void full_window(SearchState& s) {
    s.alpha = static_cast<int16_t>(-INFINITE_SCORE);
    s.beta = static_cast<int16_t>(INFINITE_SCORE);
}

bool decided(int score) { return score > 30000 || score < -30000; }

// Iterative deepening of a timed root: five, then seven more plus the
// raises of a quick iteration, until three quarters of the budget are used.
int deepen_root(SearchContext& ctx) {
    SearchState& s = ctx.search;
    s.iq = s.params.first_iq;
    for (;;) {
        ctx.io.show_iteration(s.iq, ticks_since_start(ctx));
        full_window(s);
        const bool deep = s.iq > s.params.iq_presearch_on;
        s.in_presearch = deep ? 0 : 1;
        s.extend_first = deep ? 1 : 0;
        s.cutoff_floor = 1;
        search_moves(ctx);
        if (s.stop == talven::STOP_ABORT || s.stop == talven::STOP_OVERFLOW) return s.best_score[1];
        s.previous_score = s.best_score[1];
        s.previous_from = s.best_from[1];
        s.previous_offset = s.best_offset[1];
        const int32_t elapsed = ticks_since_start(ctx);
        const int32_t pct = s.budget_ticks > 0 ? elapsed * 100 / s.budget_ticks : 100;
        if (pct > 74 || s.stop == talven::STOP_FORCE || decided(s.best_score[1])) return s.best_score[1];
        for (int j = 0; j < 8; ++j) {
            if (pct < PCT_LIMITS[j]) s.iq = static_cast<int16_t>(s.iq + IQ_RAISES[j]);
        }
        if (elapsed < 0) return s.best_score[1];
        s.iq = static_cast<int16_t>(s.iq + IQ_STEP);
    }
}

// A shallow search over the full window orders the moves for the real one.
int presearch_first(SearchContext& ctx) {
    SearchState& s = ctx.search;
    const int16_t alpha = s.alpha, beta = s.beta, iq = s.iq;
    full_window(s);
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

// After root move i: the keyboard and the display (late in the move or for
// its first and last move), then the clock. True when the search must end.
bool after_root_move(SearchContext& ctx, int i, int n, int from, int to) {
    SearchState& s = ctx.search;
    const int32_t elapsed = ticks_since_start(ctx);
    int key = 0;
    if (elapsed > ROOT_SHOW_AFTER_TICKS || i == 1 || i == n) {
        key = ctx.io.poll_key();
        if (key == talven::KEY_ESC) {
            s.best_from[1] = -1;
            s.stop = talven::STOP_ABORT;
            return true;
        }
        const int16_t bf = s.best_from[1];
        const talven::RootProgress progress{elapsed, s.eval.positions, bf,
                                            static_cast<int16_t>(bf > 0 ? bf + s.best_offset[1] : 0),
                                            s.best_score[1], static_cast<int16_t>(i), static_cast<int16_t>(from),
                                            static_cast<int16_t>(to), s.eval.max_ply};
        ctx.io.show_progress(progress);
    }
    bool force = false;
    if (s.timed && s.budget_ticks != 0 && elapsed > s.budget_ticks) {
        int drop = (s.previous_score - s.best_score[1]) / 2;
        if (black_to_move(ctx)) drop = -drop;
        if (drop < 0) drop = 0;
        if (drop > 2) drop += 1;
        if (drop > 25) drop = 25;
        force = elapsed > s.second_unit * (drop + 18);
    }
    if (s.timed && key == talven::KEY_CTRL_F) force = true;
    if (force) s.stop = talven::STOP_FORCE;
    return force;
}

// Noise and late-move reduction of root move i.
void shade_root_move(SearchContext& ctx, int i) {
    SearchState& s = ctx.search;
    const int noise = ctx.random.next() % s.params.root_noise_modulus;
    s.eval.positional_sum = static_cast<int16_t>(s.eval.positional_sum + noise);
    if (s.in_presearch || s.iq <= s.params.presearch_margin) return;
    s.iq_used = static_cast<int16_t>(s.iq_used + (s.iq > s.params.full_reduction_above ? i : i / 2));
}

bool cut_here(const SearchState& s, bool black, int v) {
    const int ply = s.ply;
    if (ply <= s.cutoff_floor) return false;
    if (black ? v <= s.alpha : v >= s.beta) return true;
    if (s.saved[ply - 1].side == s.saved[ply].side) return false;
    const int parent = s.best_score[ply - 1];
    return black ? parent >= v : parent <= v;
}

struct Step {
    int k, from, to, jumped;
    int16_t piece, taken;
};

// Plays the step and readies the child: true when the same piece jumps on.
bool make_step(SearchContext& ctx, Step& st) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    int16_t* sq = b.squares.data();
    s.eval.positional_sum = static_cast<int16_t>(s.eval.positional_sum + move_value(s.eval, st.piece, st.from, st.to));
    if (st.jumped != 0) {
        st.taken = sq[st.jumped];
        --b.piece_count[st.taken];
        s.eval.positional_sum = static_cast<int16_t>(s.eval.positional_sum + capture_value(s.eval, st.taken, st.jumped));
        sq[st.jumped] = SQ_EMPTY;
    }
    const PlyState& node = s.saved[s.ply];
    m.base = node.base + node.move_count;
    bool more = false;
    if (crowns_on(b, st.piece, st.to)) {
        sq[st.to] = static_cast<int16_t>(st.piece | 1);
        --b.piece_count[st.piece];
        ++b.piece_count[st.piece | 1];
    } else if (st.jumped != 0) {
        generate_piece_captures(b, m, st.to);
        more = m.move_count > 0;
    }
    if (!more) b.side_to_move = opponent_of(b.side_to_move);
    return more;
}

void unmake_step(SearchContext& ctx, const Step& st) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const PlyState& node = s.saved[s.ply];
    b.side_to_move = node.side;
    b.piece_count = node.piece_count;
    m.base = node.base;
    m.move_count = node.move_count;
    m.capture_found = node.capture_found;
    s.iq_used = node.iq_used;
    s.eval.positional_sum = node.positional_sum;
    s.alpha = node.alpha;
    s.beta = node.beta;
    int16_t* sq = b.squares.data();
    sq[st.to] = SQ_EMPTY;
    sq[st.from] = st.piece;
    if (st.jumped != 0) sq[st.jumped] = st.taken;
}

int search_child(SearchContext& ctx, bool more) {
    SearchState& s = ctx.search;
    if (s.ply > s.params.max_ply || s.ply >= talven::PLY_SLOTS - 1) {
        ctx.io.report_overflow(talven::OverflowKind::SEARCH, s.line_from.data() + 1, talven::OVERFLOW_LINE_LENGTH);
        s.stop = talven::STOP_OVERFLOW;
        return 0;
    }
    return search_node(ctx, more);
}

}  // namespace

void init_search(SearchState& s) {
    s = SearchState{};
    s.params = QUARN_SEARCH_PARAMS;
    s.iq = START_IQ;
    talven::clear_killers(s);
}

void order_next(SearchContext& ctx, int i) {
    MoveList& m = ctx.moves;
    const int first = m.base + i, last = m.base + m.move_count;
    const bool black = black_to_move(ctx);
    int chosen = first;
    for (int k = first + 1; k <= last; ++k) {
        if (black ? m.score[k] < m.score[chosen] : m.score[k] > m.score[chosen]) chosen = k;
    }
    if (chosen == first) return;
    std::swap(m.from[first], m.from[chosen]);
    std::swap(m.offset[first], m.offset[chosen]);
    std::swap(m.score[first], m.score[chosen]);
}

int search_moves(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const int ply = s.ply, n = m.move_count, base = m.base;
    const bool black = black_to_move(ctx), captures = m.capture_found != 0;
    s.best_from[ply] = s.best_offset[ply] = 0;
    s.best_score[ply] = static_cast<int16_t>(black ? INFINITE_SCORE : -INFINITE_SCORE);
    for (int i = 1; i <= n; ++i) {
        order_next(ctx, i);
        Step st{};
        st.k = base + i;
        st.from = m.from[st.k];
        st.to = st.from + m.offset[st.k];
        st.jumped = captures ? st.from + m.offset[st.k] / 2 : 0;
        st.piece = b.squares[st.from];
        b.squares[st.from] = SQ_EMPTY;
        b.squares[st.to] = st.piece;
        s.line_from[ply] = static_cast<int16_t>(st.from);
        if (s.extend_first) {
            --s.iq_used;
            s.extend_first = 0;
        }
        if (ply == 1) shade_root_move(ctx, i);
        PlyState& node = s.saved[ply];
        node.moved_piece = st.piece;
        node.move_number = static_cast<int16_t>(i);
        node.alpha = s.alpha;
        node.beta = s.beta;
        const bool more = make_step(ctx, st);
        node.captured_piece = st.taken;
        s.ply = static_cast<int16_t>(ply + 1);
        const int v = search_child(ctx, more);
        s.ply = static_cast<int16_t>(ply);
        unmake_step(ctx, st);
        if (s.stop) return s.best_score[ply];
        m.score[st.k] = static_cast<int16_t>(v);
        if (!black && v > s.alpha) s.alpha = static_cast<int16_t>(v);
        if (black && v < s.beta) s.beta = static_cast<int16_t>(v);
        if (black ? v < s.best_score[ply] : v > s.best_score[ply]) {
            s.best_score[ply] = static_cast<int16_t>(v);
            s.best_from[ply] = static_cast<int16_t>(st.from);
            s.best_offset[ply] = static_cast<int16_t>(st.to - st.from);
            if (cut_here(s, black, v)) return s.best_score[ply];
        }
        if (ply == 1 && after_root_move(ctx, i, n, st.from, st.to)) return s.best_score[ply];
    }
    return s.best_score[ply];
}

int search_node(SearchContext& ctx, bool list_ready) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    const int ply = s.ply;
    int score = 0;
    if (king_race_decided(ctx, score)) return score;
    if (!list_ready) {
        m.pieces_to_find = static_cast<int16_t>(side_piece_count(b, b.side_to_move));
        generate_side_moves(b, m);
        if (list_overflowed(ctx)) return 0;
    }
    const int n = m.move_count;
    if (!m.capture_found && s.iq_used > s.iq && ply > 1) return evaluate(b, s.eval, ply);
    if (n == 0) {
        ++s.eval.positions;
        return no_move_score(ctx);
    }
    s.iq_used = static_cast<int16_t>(s.iq_used + node_cost(n));
    mark_killer(ctx, n);
    remember_node(ctx);
    if (ply == 1) s.cutoff_floor = 1;
    if (ply == 1 && s.timed && n > 1) return deepen_root(ctx);
    if (s.iq_used + s.params.presearch_margin < s.iq && !s.in_presearch && n > 1) return presearch_first(ctx);
    s.extend_first = 0;
    return search_moves(ctx);
}

void search_root(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    s.stop = talven::STOP_NONE;
    s.timed_out = 0;
    full_window(s);
    s.in_presearch = 0;
    s.eval.positions = 0;
    s.eval.max_ply = 0;
    m.base = 0;
    m.overflow = false;
    s.ply = 1;
    s.iq_used = 0;
    count_pieces(b);
    build_eval_tables(b, s.eval);
    s.eval.positional_sum = 0;
    if (b.continuation) {
        generate_piece_captures(b, m, b.last_step_to);
    } else {
        m.pieces_to_find = -1;
        generate_side_moves(b, m);
    }
    if (list_overflowed(ctx) || m.move_count == 0) return;
    if (m.move_count == 1) {
        s.best_from[1] = m.from[1];
        s.best_offset[1] = m.offset[1];
        s.best_score[1] = 0;
        return;
    }
    s.previous_from = m.from[1];
    s.previous_offset = m.offset[1];
    s.previous_score = 0;
    search_node(ctx, true);
}

}  // namespace quarn

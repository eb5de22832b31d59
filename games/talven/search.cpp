/*
 * Fits the draughts rules to the shared IqSearch template and prepares the root position for it.
 * TalvenGame supplies the steps that differ by game: filling a node, charging the budget, and
 * making and partly unmaking a step. The build is a template argument, so the entry functions
 * choose between two instances at run time. search_root recounts the board, builds the evaluation
 * tables and the first move list, and only then starts the search. Board, move list and search
 * state are shared through the context, so each step has to be undone in full before the next.
 */
#include "search.h"

#include "iq_search.h"

namespace talven {

namespace {

// Scores are absolute, with high values good for White, and a later loss is milder: at ply 3
// Black's loss is 31997 and White's -31997.
inline int lost_score(int16_t side, int ply) { return side == SIDE_BLACK ? WIN_SCORE - ply : ply - WIN_SCORE; }

// Ends the search in an orderly way when a table bound would be passed.
bool check_overflow(SearchContext& ctx) {
    MoveList& m = ctx.moves;
    if (!m.overflow && !m.ply_overflow) return false;
    // When both flags are set, the ply overflow is the one reported.
    const OverflowKind kind = m.ply_overflow ? OverflowKind::RECUR : OverflowKind::MOVE_LIST;
    ctx.io.report_overflow(kind, ctx.search.line_from.data() + 1, OVERFLOW_LINE_LENGTH);
    // Both flags are cleared, so from here on only the stop code carries the overflow.
    m.overflow = m.ply_overflow = false;
    ctx.search.stop = STOP_OVERFLOW;
    return true;
}

// The first build's clock and keyboard check at every node of a timed search.
void poll_clock_and_keys(SearchContext& ctx) {
    SearchState& s = ctx.search;
    if (ticks_since_start(ctx) > s.hard_limit_ticks) {
        // With iq at 0, fill_node's budget test holds as soon as anything has been spent, so the
        // search runs out quickly. The keys are still read after a timeout.
        s.iq = 0;
        s.timed_out = 1;
    }
    // The clock is read on each call, the keyboard only on every poll_every-th, 11 by default.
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
            // ESC withdraws the best move and replaces the force stop set just above, so no move
            // is played.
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

// TALVEN's rules and values for the shared search, for either build.
template <Build B>
struct TalvenGame {
    using Board = talven::Board;
    static constexpr bool KEEPS_BEST_LINE = B == Build::First;
    // The second build reads the keyboard after each shown root move.
    static constexpr bool KEYS_AT_ROOT = B == Build::Second;
    static constexpr RootRules ROOT{20, {3, 2, 3, 3, 3, 2, 2, 3}, 8, true, false};

    static void enter_node(SearchContext& ctx) {
        SearchState& s = ctx.search;
        if (s.ply <= BEST_LINE_LENGTH) s.BestLine[s.ply][s.ply] = 0;
        // A limit of 0 means an untimed search, which skips the keyboard here as well as the
        // clock.
        if (B == Build::First && s.hard_limit_ticks != 0) poll_clock_and_keys(ctx);
    }

    static bool decided(SearchContext&, int&) { return false; }

    static bool fill_node(SearchContext& ctx, bool list_ready, int& score) {
        Board& b = ctx.board;
        SearchState& s = ctx.search;
        // A leaf needs its list only to know that it has no capture.
        if (!list_ready && s.iq_used > s.iq && s.ply > 1 && !top_belongs_to_side(b)) {
            const SideScan scan = read_side(b);
            if (!scan.capturing) {
                score = talven::evaluate(b, s.eval, s.ply);
                return true;
            }
            generate_node_moves(ctx, &scan);
        } else if (!list_ready) {
            generate_node_moves(ctx, nullptr);
        }
        score = 0;
        // True means that the node is finished; after an overflow its score is the 0 set above.
        return check_overflow(ctx);
    }

    static int no_move_score(SearchContext& ctx) { return lost_score(ctx.board.side_to_move, ctx.search.ply); }
    static int evaluate(SearchContext& ctx) { return talven::evaluate(ctx.board, ctx.search.eval, ctx.search.ply); }

    static void spend_budget(SearchState& s, int n) {
        if (n >= 2) {
            // Two moves cost COST[2] = 8. A forced move costs nothing, and gives 3 back if the
            // same side's node two plies up was forced too, so forced lines run deeper.
            s.iq_used = static_cast<int16_t>(s.iq_used + node_cost(s, n));
        } else if (s.ply > 2 && s.saved[s.ply - 2].move_count < 2) {
            s.iq_used = static_cast<int16_t>(s.iq_used - 3);
        }
    }

    // Grows by one per move up to 6, then by half: move 10 gives 8, move 20 gives 13.
    static int root_reduction(int i) { return i > 4 ? i / 2 + 3 : i; }

    // The ply's bits are saved before the step; unmake_step_extra puts them back.
    static void move_piece(SearchContext& ctx, const SearchStep& st) {
        Board& b = ctx.board;
        b.kept_saved[ctx.search.ply] = b.kept;
        move_kept(b, st.piece, st.from, st.to);
        update_on_move(b, ctx.search.eval, st.piece, st.from, st.to);
    }

    static int jumped_square(SearchContext& ctx, int k, int16_t piece) {
        return talven::jumped_square(ctx.moves, k, piece);
    }

    // Takes the jumped piece and lists the continuation; a man is crowned
    // when the sequence ends on its crowning row (at once in Russian).
    static bool make_step(SearchContext& ctx, SearchStep& st) {
        Board& b = ctx.board;
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
        int16_t* sq = b.squares.data();
        const PlyState& node = s.saved[s.ply];
        if (st.jumped != 0) {
            st.captured = sq[st.jumped];
            --b.piece_count[st.captured];
            sq[st.jumped] = SQ_EMPTY;
            take_kept(b, st.jumped);
            update_on_capture(b, s.eval, st.captured, st.jumped);
        }
        // Pushed for a simple step too, as 0, so that unmake_step_extra can pop without asking.
        push_capture(b, st.jumped);
        // The continuation's list starts after the node's own: base 0 with 12 moves puts its first
        // entry in slot 13, leaving the moves still to be searched intact.
        m.base = node.base + node.move_count;
        const bool crown_mid = b.rules.rules_crown_mid_capture != 0;
        const bool crowns = reaches_crown(b, st.piece, st.to);
        auto crown = [&] {
            sq[st.to] = st.piece | 1;
            crown_kept(b, st.to);
            --b.piece_count[st.piece];
            ++b.piece_count[st.piece | 1];
        };
        // Crowned before the continuation is generated, so the sequence goes on with a king's
        // moves.
        if (crown_mid && crowns) crown();
        bool more = false;
        if (st.jumped != 0) {
            generate_continuation(b, m, st.to);
            more = m.move_count > 0;
            if (more) {
                // The sequence's squares are dead only while the filter runs, which gets ply + 1
                // because the list belongs to the next node.
                mark_sequence(b, SQ_DEAD);
                filter_captures(b, m, s.ply + 1);
                mark_sequence(b, SQ_EMPTY);
            }
        }
        if (!more) {
            if (!crown_mid && crowns) crown();
            // The side changes only when the sequence is over; a true result means the same side
            // moves on.
            b.side_to_move = opponent_of(b.side_to_move);
        }
        return more;
    }

    static void unmake_step_extra(SearchContext& ctx) {
        Board& b = ctx.board;
        // Restores only the capture stack and the kept bits; the squares, piece counts and side
        // changed by make_step are not put back here.
        --b.capture_stack.top;
        b.kept = b.kept_saved[ctx.search.ply];
    }
};

template <Build B>
using Search = IqSearch<TalvenGame<B>>;

}  // namespace

void build_cost_table(SearchState& s) {
    for (int n = 0; n < COST_SIZE; ++n) {
        // The cost flattens as lists grow: 10 moves cost 15, 40 cost 26 and 41 cost 27. Without
        // this table every entry is 0 and nodes of under 100 moves would use no budget.
        s.COST[n] = static_cast<int16_t>(n <= 40 ? n + 6 - (n * n / 80) : n + 6 - n / 2);
    }
}

void order_next(SearchContext& ctx, int i) { order_entry(ctx.moves, i, ctx.board.side_to_move); }

int search_moves(SearchContext& ctx) {
    return ctx.board.settings.build == Build::Second ? Search<Build::Second>::search_moves(ctx)
                                                     : Search<Build::First>::search_moves(ctx);
}

int search_node(SearchContext& ctx, bool list_ready) {
    return ctx.board.settings.build == Build::Second ? Search<Build::Second>::search_node(ctx, list_ready)
                                                     : Search<Build::First>::search_node(ctx, list_ready);
}

void search_root(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    Search<Build::First>::reset_root(ctx);
    // Counts and bits are read afresh from the squares, since the steps below only adjust them.
    count_pieces(b);
    sync_kept_bits(b);
    build_eval_tables(b, s.eval);
    s.eval.positional_sum = 0;
    if (b.continuation) {
        // In mid-sequence only the piece that made the last step may move.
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
    // With no moves nothing is searched, and the values left by reset_root stand.
    if (check_overflow(ctx) || m.move_count == 0) return;
    if (ctx.board.settings.build == Build::Second) {
        Search<Build::Second>::search_root_list(ctx);
    } else {
        Search<Build::First>::search_root_list(ctx);
    }
}

}  // namespace talven

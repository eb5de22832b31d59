/*
 * Gives TALVEN's shared search the rules and values of this game and starts it from a position.
 * QuarnGame holds the callbacks: they end or list a node, play and undo a step, and score a
 * finished game, with positive scores good for White. Squares, piece bits, piece counts and the
 * positional sum are updated step by step and must stay in agreement. search_root prepares all of
 * them before the first move is tried.
 */
#include "search.h"

namespace quarn {

namespace {

using talven::SearchStep;
using talven::WIN_SCORE;

inline bool black_to_move(const SearchContext& ctx) { return ctx.board.side_to_move == SIDE_BLACK; }

// QUARN's rules and values for the shared search.
struct QuarnGame {
    using Board = quarn::Board;
    static constexpr bool KEEPS_BEST_LINE = false;
    static constexpr bool KEYS_AT_ROOT = true;
    static constexpr talven::RootRules ROOT{ROOT_SHOW_AFTER_TICKS, {3, 2, 3, 3, 3, 2, 2, 2}, IQ_STEP, false, true};

    static void enter_node(SearchContext&) {}

    // King Race: the first king on the board decides the game.
    static bool decided(SearchContext& ctx, int& score) {
        const Board& b = ctx.board;
        if (b.settings.game_mode != MODE_KING_RACE || king_count(b) == 0) return false;
        const int ply = ctx.search.ply;
        // Taking off the ply makes a nearer win worth more: a white king at ply 3 gives WIN_SCORE
        // - 3, a black one 3 - WIN_SCORE.
        score = b.piece_count[WHITE_KING] > 0 ? WIN_SCORE - ply : ply - WIN_SCORE;
        return true;
    }

    // True means the node is finished and score holds its value; false means the list in ctx.moves
    // is to be searched. A list that is already there is kept as it is.
    static bool fill_node(SearchContext& ctx, bool list_ready, int& score) {
        if (list_ready) return false;
        Board& b = ctx.board;
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
        // A leaf needs its list only to know that it has no capture.
        if (s.iq_used > s.iq && s.ply > 1 && !side_has_capture(b)) {
            // The budget alone does not end a node: with a capture on the board the moves are
            // still listed, so an exchange is not valued halfway.
            score = quarn::evaluate(b, s.eval, s.ply);
            return true;
        }
        m.pieces_to_find = static_cast<int16_t>(side_piece_count(b, b.side_to_move));
        generate_side_moves(b, m);
        score = 0;
        return list_overflowed(ctx);
    }

    // A side without a move has lost, or won in Kamikazi.
    static int no_move_score(SearchContext& ctx) {
        // Black stuck at ply 5 gives WIN_SCORE - 5, a win for White; in Kamikazi the sign turns
        // and it is Black's win.
        const int ply = ctx.search.ply;
        const int lost = black_to_move(ctx) ? WIN_SCORE - ply : ply - WIN_SCORE;
        return ctx.board.settings.game_mode == MODE_KAMIKAZI ? -lost : lost;
    }

    static int evaluate(SearchContext& ctx) { return quarn::evaluate(ctx.board, ctx.search.eval, ctx.search.ply); }
    // Seven moves cost 10, but a single move costs nothing, so forced replies do not use up the
    // budget.
    static void spend_budget(SearchState& s, int n) { s.iq_used = static_cast<int16_t>(s.iq_used + node_cost(n)); }
    static int root_reduction(int i) { return i; }

    // The squares already show the move; the bits follow, kept for the undo.
    static void move_piece(SearchContext& ctx, const SearchStep& st) {
        talven::EvalTables& e = ctx.search.eval;
        e.positional_sum = static_cast<int16_t>(e.positional_sum + move_value(e, st.piece, st.from, st.to));
        Board& b = ctx.board;
        // Must be stored before the bits change, under the ply that unmake_step_extra will read.
        b.saved_pieces[ctx.search.ply] = b.pieces;
        move_piece_bits(b, st.piece, st.from, st.to);
    }

    static int jumped_square(SearchContext& ctx, int k, int16_t) { return ctx.moves.from[k] + ctx.moves.offset[k] / 2; }

    // Takes the jumped piece; a man on a crowning square is crowned and its
    // move ends; otherwise a capture goes on while the piece can jump.
    static bool make_step(SearchContext& ctx, SearchStep& st) {
        Board& b = ctx.board;
        MoveList& m = ctx.moves;
        SearchState& s = ctx.search;
        int16_t* sq = b.squares.data();
        if (st.jumped != 0) {
            // Kept in the step, since the square is emptied below and the code is then found
            // nowhere else.
            st.captured = sq[st.jumped];
            --b.piece_count[st.captured];
            s.eval.positional_sum =
                static_cast<int16_t>(s.eval.positional_sum + capture_value(s.eval, st.captured, st.jumped));
            sq[st.jumped] = SQ_EMPTY;
            remove_piece_bits(b, st.captured, st.jumped);
        }
        const talven::PlyState& node = s.saved[s.ply];
        // Taken from the saved node because m may still describe a deeper list. With base 12 and 6
        // moves, the next list starts at entry 19.
        m.base = node.base + node.move_count;
        bool more = false;
        if (crowns_on(b, st.piece, st.to)) {
            sq[st.to] = static_cast<int16_t>(st.piece | 1);
            // The piece changes from man to king in the counts too; decided() reads them to find
            // the first king in King Race.
            --b.piece_count[st.piece];
            ++b.piece_count[st.piece | 1];
            crown_piece_bits(b, st.piece, st.to);
        } else if (st.jumped != 0) {
            // Only a piece that was not just crowned gets here, so crowning ends a capture even if
            // more jumps were possible.
            generate_piece_captures(b, m, st.to);
            more = m.move_count > 0;
        }
        // During a capture the side stays the same, so the next jump is searched for the same
        // player.
        if (!more) b.side_to_move = opponent_of(b.side_to_move);
        return more;
    }

    static void unmake_step_extra(SearchContext& ctx) { ctx.board.pieces = ctx.board.saved_pieces[ctx.search.ply]; }

    static bool list_overflowed(SearchContext& ctx) {
        MoveList& m = ctx.moves;
        if (!m.overflow) return false;
        // The flag is cleared once reported, so the list can be used again, while the stop code
        // remains to end the search.
        ctx.io.report_overflow(talven::OverflowKind::MOVE_LIST, ctx.search.line_from.data() + 1,
                               talven::OVERFLOW_LINE_LENGTH);
        m.overflow = false;
        ctx.search.stop = talven::STOP_OVERFLOW;
        return true;
    }
};

using Search = talven::IqSearch<QuarnGame>;
static_assert(BIT_UNDO_SLOTS >= talven::PLY_SLOTS, "a saved set of piece bits for every ply");

// The clock stands still and no key is ever waiting.
struct NoClockIO : SearchIO {
    uint32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

}  // namespace

void init_search(SearchState& s) {
    // Wipes everything first, so the parameters, iq and killers have to be set after it.
    s = SearchState{};
    s.params = QUARN_SEARCH_PARAMS;
    s.iq = START_IQ;
    talven::clear_killers(s);
}

void order_next(SearchContext& ctx, int i) { talven::order_entry(ctx.moves, i, ctx.board.side_to_move); }

int search_moves(SearchContext& ctx) { return Search::search_moves(ctx); }

int search_node(SearchContext& ctx, bool list_ready) { return Search::search_node(ctx, list_ready); }

void search_root(SearchContext& ctx) {
    Board& b = ctx.board;
    MoveList& m = ctx.moves;
    SearchState& s = ctx.search;
    Search::reset_root(ctx);
    count_pieces(b);
    build_eval_tables(b, s.eval);
    // The sum holds only the change since the root, added up by move_piece and make_step.
    s.eval.positional_sum = 0;
    if (b.continuation) {
        // In the middle of a capture only the jumping piece may move, and only by a further jump.
        generate_piece_captures(b, m, b.last_step_to);
    } else {
        m.pieces_to_find = -1;
        generate_side_moves(b, m);
    }
    // With no move the search is not run and move_count stays 0, which tells the caller that there
    // is nothing to play.
    if (QuarnGame::list_overflowed(ctx) || m.move_count == 0) return;
    Search::search_root_list(ctx);
}

void search_untimed(Board& b, MoveList& m, SearchState& s, int iq, RandomGenerator& random) {
    init_search(s);
    // Set after init_search, which would put START_IQ back.
    s.iq = static_cast<int16_t>(iq);
    NoClockIO io;
    SearchContext ctx{b, m, s, io, random};
    search_root(ctx);
}

}  // namespace quarn

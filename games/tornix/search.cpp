/*
 * Chooses the computer's move with an alpha-beta search on bit sets. computer_move sets the time
 * budget, tries the book, and otherwise lets node and moves call each other down the tree, while
 * deepen_root repeats the root with a growing iq until the time is used. Values are kept from
 * White's side throughout: White maximises and Black minimises. Each path gathers cost from the
 * number of moves, and it ends in a leaf once the cost exceeds iq. The state is shared in
 * SearchState, so each ply saves what its children change and puts it back after each move.
 */
#include "search.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "book.h"
#include "vocab/keys.h"
#include "vocab/random.h"
#include "weights.h"

namespace tornix {

namespace {

bool beyond_decided(int v) { return v > DECIDED_VALUE || v < -DECIDED_VALUE; }

// Positive means good for White, whoever is to move. With 40 white and 24 black discs the value is
// 16 + WIN_VALUE; playing to lose reverses the sign.
int final_value(const SearchContext& c) {
    const int w = c.search.white, b = c.search.black;
    const int v = w == b ? 0 : w > b ? w - b + WIN_VALUE : w - b - WIN_VALUE;
    return c.game.settings.play_to_lose ? -v : v;
}

int leaf_value(const SearchContext& c) {
    const SearchState& s = c.search;
    const bool lose = c.game.settings.play_to_lose != 0;
    const int d = c.game.disc_threshold;
    int v = s.eval;
    // A side with fewer discs than the threshold loses 4 points for each one lacking: with a
    // threshold of 6 and 4 white discs the value falls by 8.
    if (s.white < d) v -= 4 * (d - s.white);
    if (s.black < d) v += 4 * (d - s.black);
    // Moves zero up to 1, so an estimate is never 0 and cannot be mistaken for the 0 that
    // final_value gives a draw.
    if (v >= 0) v += 1;
    // A side without discs has ended the game, so the estimate is replaced by a decided value. The
    // bigger the survivor, the bigger the value.
    if (s.white < 1) v = lose ? WIN_VALUE + s.black : -WIN_VALUE - s.black;
    if (s.black < 1) v = lose ? -(s.white + WIN_VALUE) : s.white + WIN_VALUE;
    return v;
}

// Taken once in each node, after cost and mobility are in the sums, so each move of the ply starts
// from the same figures. Alpha and beta are not saved here because they narrow from move to move;
// the move loop stores them before each child.
void save_ply(SearchState& s, int p) {
    PlyState& st = s.ply_state[p];
    st.side = int16_t(s.side);
    st.eval = int16_t(s.eval);
    st.white = int16_t(s.white);
    st.black = int16_t(s.black);
    st.cost = int16_t(s.cost);
    st.moves = s.moves[p].count;
    st.passed = 0;
}

void restore_ply(SearchState& s, int p) {
    const PlyState& st = s.ply_state[p];
    s.alpha = st.alpha;
    s.beta = st.beta;
    s.eval = st.eval;
    s.white = st.white;
    s.black = st.black;
    s.side = st.side;
    s.cost = st.cost;
}

// Few moves are punished beyond their count: 0, 1, 2 and 3 moves give -7, -4, -1 and 2, and from 4
// on the gain is the count itself. For Black the sign turns.
void add_mobility(SearchState& s, int m) {
    int gain = m;
    if (m < 4) gain -= 7 - 2 * m;
    s.eval += s.side == WHITE ? gain : -gain;
}

// Strict on both sides, so the first of equal moves stays the best.
bool better_for(int side, int r, int best) { return side == WHITE ? r > best : r < best; }

// The best remaining entry to place i, the first of equals: greatest order
// for White, smallest for Black.
TORNIX_INLINE void select_move(PlyMoves& m, int i, int side) {
    const int sign = side == WHITE ? 1 : -1;
    int best = i, best_key = sign * m.list[size_t(i)].order;
    // One selection step for each move tried instead of a full sort; after a cutoff the rest of
    // the list is left unsorted. The list counts from 1.
    for (int j = i + 1; j <= m.count; ++j) {
        const int key = sign * m.list[size_t(j)].order;
        if (key > best_key) best = j, best_key = key;
    }
    std::swap(m.list[size_t(i)], m.list[size_t(best)]);
}

// Root moves further down the list start with a higher cost and so are searched less deeply: the
// fifth adds 2. The random part varies the choice between close moves. Both are undone by
// restore_ply, since the ply was saved before.
void adjust_root(SearchContext& c, int i) {
    SearchState& s = c.search;
    s.cost += i / 2;
    if (i == 1 && s.iq > 40) s.cost -= 1;
    s.eval += vocab::next_random(c.random) % 3;
}

// The running sums after entry e is made for the side to move.
void count_move(SearchContext& c, const MoveEntry& e) {
    const ReversiGame& g = c.game;
    SearchState& s = c.search;
    // The value already carries White's sign, so it is added the same way for both sides.
    s.eval += g.settings.play_to_lose ? -e.value : e.value;
    const bool corner_x = e.x == 1 || e.x == g.settings.board_width;
    const bool corner_y = e.y == 1 || e.y == g.settings.board_height;
    // A corner move lowers the cost, which lets the search look further behind it.
    if (corner_x && corner_y) s.cost -= 1;
    int& mover = s.side == WHITE ? s.white : s.black;
    int& other = s.side == WHITE ? s.black : s.white;
    // The mover gains the placed disc and the turned ones: 20 against 18 with 3 turned becomes 24
    // against 15.
    mover += e.flips + 1;
    other -= e.flips;
}

// True when the rest of this ply cannot matter: the parent already has a move at least as good for
// itself, or the value has reached the window's bound. A passed parent has no best value to
// compare with. Needs p > 1, which the caller's test against cutoff_start_ply ensures.
bool parent_cuts(const SearchState& s, int p, int side, int r) {
    const PlyState& parent = s.ply_state[p - 1];
    const bool parent_has_better = side == WHITE ? parent.best_value <= r : parent.best_value >= r;
    const bool reaches_bound = side == WHITE ? r >= s.beta : r <= s.alpha;
    return (!parent.passed && parent_has_better) || reaches_bound;
}

// The clock and key checks after each root move; true ends the move loop.
bool check_root(SearchContext& c, int r, int side) {
    SearchState& s = c.search;
    PlyState& root = s.ply_state[1];
    s.elapsed = c.io.read_ticks() - s.start_tick;
    const int key = c.io.poll_key();
    if (key == vocab::KEY_ESC) {
        // No best square is left, so nothing can be played after an abort.
        root.best_x = root.best_y = 0;
        s.abort = ABORT_ESC;
        return true;
    }
    c.io.show_elapsed(s.elapsed);
    // The first decided value gives the search a little more iq and the longer target; the flag
    // keeps this from happening twice in one search.
    if (!s.decided && beyond_decided(r)) {
        s.decided = true;
        s.iq += 3;
        s.target = s.extended_target;
    }
    // Without a time level only ESC can stop the root loop.
    if (!s.timed) return false;
    if (s.elapsed > s.target) {
        // Past the target, a root whose value has fallen since the last iteration gets more time.
        // For White a drop of 30 gives t = 10, then 11, so the search may run to 29 units of ticks
        // instead of 18. The cap of 25 allows 43 units, which is below the hard limit of 46.
        int t = (s.previous_value - root.best_value) / 3;
        if (side == BLACK) t = -t;
        t = std::max(t, 0);
        if (t > 1) t += 1;
        t = std::min(t, 25);
        if ((18 + t) * s.unit < s.elapsed) {
            s.abort = ABORT_PLAY_BEST;
            return true;
        }
    }
    if (key == KEY_CTRL_F) {
        s.abort = ABORT_PLAY_BEST;
        return true;
    }
    return false;
}

// Adds up all the steps whose bound lies above pct, so a quick iteration raises iq more: 18
// percent passes the first four and gives 8, while 1 percent gives all 18.
int step_increase(int32_t pct) {
    static constexpr struct {
        int below, add;
    } STEPS[] = {{50, 2}, {34, 2}, {26, 2}, {20, 2}, {16, 2}, {10, 3}, {5, 3}, {2, 2}};
    int add = 0;
    for (const auto& step : STEPS) add += pct < step.below ? step.add : 0;
    return add;
}

// Eight moves give 6 + 3 = 9.
int move_count_increase(int n) { return 6 + (n > 2) + (n > 4) + (n > 7) + (n > 10) + (n > 20); }

// The first iteration has a previous value of 0 and uses the plain window of DECIDED_VALUE on both
// sides. A decided value lies outside that window, so the next iteration opens it to WIDE_BOUND on
// that side.
void set_window(SearchState& s) {
    s.alpha = -DECIDED_VALUE;
    s.beta = DECIDED_VALUE;
    if (s.previous_value < -DECIDED_VALUE) {
        s.alpha = -WIDE_BOUND;
        s.beta = -s.previous_value;
    } else if (s.previous_value > DECIDED_VALUE) {
        s.beta = WIDE_BOUND;
        s.alpha = s.previous_value;
    }
}

// Runs the root move loop again and again. It calls moves rather than node, so the root list is
// kept, and the results of one iteration order the moves of the next.
void deepen_root(SearchContext& c) {
    SearchState& s = c.search;
    PlyState& root = s.ply_state[1];
    s.decided_count = 0;
    s.previous_value = s.previous_x = s.previous_y = 0;
    s.iq = s.iq_floor = FIRST_TIMED_IQ;
    for (;;) {
        c.io.show_iteration(s.iq, s.elapsed);
        set_window(s);
        // Low iterations count as narrow, which turns off both the presearch and the root
        // adjustment.
        s.narrow = s.iq <= 20;
        s.cutoff_start_ply = 1;
        // The search may change iq on the way, by a decided value or the hard limit; the next step
        // builds on this copy instead.
        s.remembered_iq = s.iq;
        s.moves_fn(c);
        if (s.abort == ABORT_ESC) return;
        if (s.frozen) {
            // The hard limit came before this iteration kept a move, so the result of the previous
            // one stands.
            if (root.best_x == 0) {
                root.best_x = int16_t(s.previous_x);
                root.best_y = int16_t(s.previous_y);
                root.best_value = int16_t(s.previous_value);
            }
            return;
        }
        s.previous_value = root.best_value;
        s.previous_x = root.best_x;
        s.previous_y = root.best_y;
        const int32_t pct = s.elapsed * 100 / (s.target ? s.target : 1);
        // Above 75 percent of the target no new iteration is started. A single legal move also
        // ends here, because more depth could not change the choice.
        if (pct > 75 || s.abort == ABORT_PLAY_BEST || s.moves[1].count < 2) return;
        // A decided value gets one more iteration, in the window opened for it; the second time
        // the search ends.
        if (beyond_decided(s.previous_value)) {
            if (s.decided_count == 1) return;
            s.decided_count = 1;
        }
        if (s.previous_value == 0 && s.iq > 200) return;
        // From 30, with 18 percent used and 8 moves at the root, the next iq is 30 + 8 + 9 = 47.
        s.iq = s.remembered_iq + step_increase(pct);
        if (s.elapsed < 0) return;
        s.iq += move_count_increase(s.moves[1].count);
    }
}

void set_time_budget(SearchContext& c) {
    const ReversiGame& g = c.game;
    SearchState& s = c.search;
    const int32_t level = g.settings.level_seconds;
    int32_t u = level;
    s.target = u * 182 / 10;
    if (g.timed_moves > 0 && level > 0) {
        // Time saved or overspent on earlier moves shifts the budget, in tenths of a second. With
        // level 10, 4 timed moves and 30 seconds used, v = 2 * (40 - 30) + 90 = 110, so the target
        // is 200 ticks and the unit 11. The clamp keeps it between 0.7 and 1.7 times the level.
        int64_t v = 2 * (int64_t(g.timed_moves) * level - g.think_seconds) + 9 * int64_t(level);
        v = std::clamp(v, 7 * int64_t(level), 17 * int64_t(level));
        s.target = int32_t(v * 182 / 100);
        u = int32_t(v / 10);
    }
    c.io.show_target(s.target, u);
    s.unit = u;
    s.extended_target = u * 24;
    // At level 0 this is 0, which node reads as no limit.
    s.hard_limit = u * 46;
    s.iq_floor = 0;
    s.frozen = false;
    s.narrow = 0;
    s.timed = level > 0;
}

// The square weights must be computed before this call, because load_search_board copies them.
void start_search(SearchContext& c) {
    ReversiGame& g = c.game;
    SearchState& s = c.search;
    s.alpha = -BOUND;
    s.beta = BOUND;
    for (PlyState& st : s.ply_state) st.best_x = st.best_y = 0;
    // An earlier search's list must not remain: choose_root_move looks at it, and a root that ends
    // as a leaf generates no new one.
    s.moves[1].count = 0;
    s.max_ply = 0;
    // Comes before the sums and the bit sets, which are both filled from these counts and the list
    // of empty squares.
    count_discs(g, c.random);
    c.io.show_counts();
    s.ply = 1;
    s.cost = 0;
    s.eval = 0;
    s.white = g.counts.white;
    s.black = g.counts.black;
    s.side = g.side_to_move;
    load_search_board(c);
    s.start_tick = c.io.read_ticks();
    s.decided = false;
    // Callers restore iq from this copy after the search, also when no deepening took place.
    s.remembered_iq = s.iq;
}

// The book reply when it is legal here; "Bad Book!" otherwise.
bool take_book_move(SearchContext& c) {
    ReversiGame& g = c.game;
    PlyState& root = c.search.ply_state[1];
    const int move = c.search.book_enabled ? book_move(g, c.random) : 0;
    if (!move) return false;
    // The column is in the low five bits and the row above them: 131 = 4 * 32 + 3 is column 3, row
    // 4. The range test has to come before the board is indexed.
    const int x = move & 31, y = move >> 5;
    const bool on_board = x >= 1 && x <= g.settings.board_width && y >= 1 && y <= g.settings.board_height;
    if (on_board && g.board[square_index(g, x, y)] == EMPTY && try_move(g, x, y, g.side_to_move, TEST).legal) {
        root.best_x = int16_t(x);
        root.best_y = int16_t(y);
        root.best_value = 0;
        return true;
    }
    c.io.show_bad_book();
    return false;
}

// Adds this move to the totals from which set_time_budget works out the next budget. Book moves
// and aborted moves are counted as well.
void account_time(SearchContext& c, MoveChoice& choice) {
    ReversiGame& g = c.game;
    choice.seconds = c.search.elapsed * 10 / 182;
    choice.timed = g.settings.level_seconds != 0;
    if (choice.timed) {
        g.think_seconds += choice.seconds;
        g.timed_moves = int16_t(g.timed_moves + 1);
    }
    choice.total_seconds = g.think_seconds;
    choice.timed_moves = g.timed_moves;
}

// The root's choice; when the hard limit stopped the first iteration before
// any root move was kept, the first move of the ordered list.
void choose_root_move(const SearchState& s, MoveChoice& choice) {
    const PlyState& root = s.ply_state[1];
    choice.x = root.best_x;
    choice.y = root.best_y;
    choice.value = root.best_value;
    if (choice.x == 0 && s.frozen && s.moves[1].count > 0) {
        choice.x = s.moves[1].list[1].x;
        choice.y = s.moves[1].list[1].y;
        choice.value = s.moves[1].list[1].order;
    }
    // Squares count from 1, so x = 0 means that there is no move.
    choice.kind = choice.x ? MoveChoice::MOVED : MoveChoice::PASSED;
}

// The node and the move loop over the bit sets of layout L. Entry names the
// functions the search recurses through: they are built with the population
// count instruction or without it, and the bodies are inlined into them.
template <class L, class Count, class Entry>
struct Engine {
    using B = bits::Bits<L::N>;

    // White's words come first and Black's start MAX_WORDS later, whatever the layout, as
    // load_search_board stores them.
    static B discs_of(const SearchState& s, int side) { return B::load(&s.discs[(side - 1) * bits::MAX_WORDS]); }
    static void set_discs(SearchState& s, int side, const B& b) { b.store(&s.discs[(side - 1) * bits::MAX_WORDS]); }

    // The legal squares in the order of the empties list, each with its
    // value and the number of discs it turns.
    TORNIX_INLINE static void generate(SearchContext& c, PlyMoves& m) {
        const SearchState& s = c.search;
        const bits::Geometry& geo = s.geometry;
        const int side = s.side;
        const B p = discs_of(s, side), o = discs_of(s, opponent(side));
        m.count = 0;
        if constexpr (L::N == 1) {
            // At most 64 empty squares: the legal ones as a set of list places.
            const B legal = bits::legal_moves<L, Count>(geo, p, o);
            uint64_t places = 0;
            // Turns board bits into places in the empties list, so the loop below meets the moves
            // in list order. Places count from 0 and the list from 1, hence the + 1 there.
            for (uint64_t x = legal.w[0]; x; x &= x - 1) places |= uint64_t(1) << s.empty_place[std::countr_zero(x)];
            for (; places; places &= places - 1) add_move(c, m, std::countr_zero(places) + 1, p, o, 0);
        } else {
            B along[bits::DIRECTIONS];
            const B legal = bits::legal_moves_along(geo, p, o, along);
            // Lets the loop stop at the last legal square instead of walking the rest of the list.
            int left = legal.template count<Count>();
            for (int k = 1; k <= c.game.counts.empty_count && left > 0; ++k) {
                const int bit = s.empty_bits[size_t(k)];
                if (!legal.test(bit)) continue;
                --left;
                add_move(c, m, k, p, o, bits::directions_at(along, bit));
            }
        }
    }

    // Entry k of the empties list as the next move of the list (on several
    // words, capturing in the directions `dirs`).
    TORNIX_INLINE static void add_move(SearchContext& c, PlyMoves& m, int k, const B& p, const B& o, unsigned dirs) {
        SearchState& s = c.search;
        const bits::Geometry& geo = s.geometry;
        const int bit = s.empty_bits[size_t(k)];
        int v, flips;
        if constexpr (L::N == 1) {
            // Kept for make: one word, at most 64 moves.
            const B turned = bits::flips<L>(geo, bit, p, o);
            // The set is stored under the move's first position, and dirs keeps that index.
            // select_move may then swap entries freely and make still finds the right set,
            // provided s.ply is the same as here.
            s.turned[size_t(s.ply)][size_t(m.count)] = turned.w[0];
            dirs = unsigned(m.count);
            flips = turned.template count<Count>();
            v = bits::move_value<Count>(geo, bit, turned, flips);
        } else {
            const bits::LineSum lines = bits::scan_lines(geo, bit, dirs, o);
            // Turned squares count twice, as one side gains what the other loses: a square of
            // weight 5 turning weights 3 and 4 is worth 5 + 14 = 19.
            v = geo.weight[bit] + 2 * lines.weights;
            flips = lines.count;
        }
        const int16_t value = int16_t(s.side == BLACK ? -v : v);
        const EmptySquare& e = c.game.counts.empties[k];
        // The order starts as the plain value and is replaced by the search result once the move
        // has been tried.
        m.list[++m.count] = MoveEntry{e.x, e.y, value, int16_t(flips), value, uint8_t(dirs)};
    }

    // Plays an entry on the bit sets and the running sums. It must run before the side and the ply
    // change, since both select what is read here; undoing it is left to restore and restore_ply.
    TORNIX_INLINE static void make(SearchContext& c, const MoveEntry& e) {
        SearchState& s = c.search;
        const bits::Geometry& geo = s.geometry;
        const int side = s.side, other = opponent(side);
        const int bit = bits::bit_of(geo, e.x, e.y);
        B p = discs_of(s, side), o = discs_of(s, other);
        if constexpr (L::N == 1) {
            const uint64_t turned = s.turned[size_t(s.ply)][e.dirs];
            p.w[0] |= turned | uint64_t(1) << bit;
            o.w[0] ^= turned;
        } else {
            bits::turn_lines(geo, bit, e.dirs, p, o);
        }
        set_discs(s, side, p);
        set_discs(s, other, o);
        count_move(c, e);
    }

    TORNIX_INLINE static void save(SearchState& s, int p) {
        for (int side : {WHITE, BLACK}) {
            const int at = (side - 1) * bits::MAX_WORDS;
            for (int i = 0; i < L::N; ++i) s.saved_discs[p][at + i] = s.discs[at + i];
        }
    }

    TORNIX_INLINE static void restore(SearchState& s, int p) {
        for (int side : {WHITE, BLACK}) {
            const int at = (side - 1) * bits::MAX_WORDS;
            for (int i = 0; i < L::N; ++i) s.discs[at + i] = s.saved_discs[p][at + i];
        }
    }

    // Two passes in a row end the game. Otherwise the opponent moves on the same discs one ply
    // deeper. The side stays switched on return; the caller's restore_ply sets it back.
    static int pass_turn(SearchContext& c, int p) {
        SearchState& s = c.search;
        if (p > 1 && s.ply_state[p - 1].passed) return final_value(c);
        s.ply_state[p].passed = 1;
        s.side = opponent(s.side);
        s.ply = p + 1;
        const int v = Entry::node(c);
        s.ply = p;
        return v;
    }

    // Searches the ply twice: first with half the iq and a wide window, to give each move an
    // order, then in full with the better moves in front. narrow is set during the first pass so
    // that the nodes below do not start presearches of their own.
    static int presearch(SearchContext& c, int p) {
        SearchState& s = c.search;
        const int keep_alpha = s.alpha, keep_beta = s.beta, keep_iq = s.iq;
        s.alpha = -WIDE_BOUND;
        s.beta = WIDE_BOUND;
        s.narrow = 1;
        s.iq /= 2;
        s.cutoff_start_ply = p;
        const int v = Entry::moves(c);
        s.iq = keep_iq;
        // After ESC the result is not used, so the full pass is skipped.
        if (s.abort == ABORT_ESC) return v;
        s.alpha = keep_alpha;
        s.beta = keep_beta;
        s.narrow = 0;
        s.cutoff_start_ply = 1;
        return Entry::moves(c);
    }

    TORNIX_INLINE static int node(SearchContext& c) {
        ReversiGame& g = c.game;
        SearchState& s = c.search;
        ++s.nodes;
        // Comes from the running counts, so the bit sets need not be scanned.
        const int empties = g.playable_squares - s.white - s.black;
        if (empties <= 0) return final_value(c);
        const int p = s.ply;
        // The root is expanded at any cost, and with one or two empty squares left the game is
        // played out. The ply limit keeps the arrays for each ply within bounds.
        if ((s.cost > s.iq && p > 1 && empties > 2) || p > MAX_PLY) return leaf_value(c);
        if (s.hard_limit && s.elapsed > s.hard_limit) {
            // Past the hard limit the low iq turns most remaining nodes into leaves, and frozen
            // keeps their hasty values from replacing the best move.
            s.iq = s.iq_floor;
            s.frozen = true;
        }
        PlyMoves& m = s.moves[p];
        generate(c, m);
        // Wide positions use up the depth faster: 8 moves cost 11. A single move costs nothing,
        // and a side that also had fewer than two moves at its previous turn gets 3 back, so
        // forced lines are followed further.
        if (m.count > 1) s.cost += m.count + 3;
        else if (p > 2 && s.ply_state[p - 2].moves < 2) s.cost -= 3;
        s.max_ply = std::max(s.max_ply, p);
        if (p == 1 && m.count == 0) return 0;
        // Comes before save_ply, so the mobility is part of the figures restored after each move.
        add_mobility(s, m.count);
        save_ply(s, p);
        save(s, p);
        if (p == 1 && s.timed) {
            deepen_root(c);
            return s.ply_state[1].best_value;
        }
        // With iq 60 the presearch runs while the cost is below 30; nearer the leaves it is left
        // out.
        if (s.iq / 2 > s.cost && s.narrow == 0 && m.count >= 2) return presearch(c, p);
        s.cutoff_start_ply = 1;
        return Entry::moves(c);
    }

    // Tries the moves of the ply, best order first, and returns the best value. The list must
    // already be generated and the ply saved, as node does.
    TORNIX_INLINE static int moves(SearchContext& c) {
        SearchState& s = c.search;
        const int p = s.ply;
        PlyState& st = s.ply_state[p];
        PlyMoves& m = s.moves[p];
        const int side = st.side;
        // The worst value for the side, so any real result replaces it.
        st.best_value = int16_t(side == WHITE ? -BOUND : BOUND);
        st.best_x = st.best_y = 0;
        if (m.count == 0) return pass_turn(c, p);
        for (int i = 1; i <= m.count; ++i) {
            select_move(m, i, side);
            st.index = int16_t(i);
            MoveEntry& e = m.list[i];
            if (p == 1 && s.narrow == 0 && !s.decided) adjust_root(c, i);
            make(c, e);
            // Stored before the child runs, because it changes the shared window; restore_ply
            // brings these values back.
            st.alpha = int16_t(s.alpha);
            st.beta = int16_t(s.beta);
            s.side = opponent(side);
            s.ply = p + 1;
            const int r = Entry::node(c);
            s.ply = p;
            restore(s, p);
            restore_ply(s, p);
            // Orders the next pass over this list, after a presearch or in the next iteration.
            e.order = int16_t(r);
            if (side == BLACK && r < s.beta) s.beta = r;
            if (side == WHITE && r > s.alpha) s.alpha = r;
            if (p == 1) c.io.show_root_move(RootReport{i, e.x, e.y, r, s.max_ply});
            if (better_for(side, r, st.best_value)) {
                if (!s.frozen) {
                    st.best_value = int16_t(r);
                    st.best_x = e.x;
                    st.best_y = e.y;
                }
                if (p > s.cutoff_start_ply && parent_cuts(s, p, side, r)) return st.best_value;
                // The window has closed, so no further move here can change the result.
                if (s.alpha >= s.beta) return st.best_value;
                if (p == 1 && !s.frozen) c.io.show_best(e.x, e.y, r);
            }
            if (p == 1 && check_root(c, r, side)) return st.best_value;
        }
        return st.best_value;
    }
};

// Besides the search, each path's generation and move alone (for tests).
template <class L>
struct PortableEntry {
    using E = Engine<L, bits::SoftwareCount, PortableEntry>;
    static int node(SearchContext& c) { return E::node(c); }
    static int moves(SearchContext& c) { return E::moves(c); }
    static void generate(SearchContext& c, PlyMoves& m) { E::generate(c, m); }
    static void make(SearchContext& c, const MoveEntry& e) { E::make(c, e); }
};

template <class L>
struct PopcntEntry {
    using E = Engine<L, bits::HardwareCount, PopcntEntry>;
    TORNIX_TARGET_POPCNT static int node(SearchContext& c) { return E::node(c); }
    TORNIX_TARGET_POPCNT static int moves(SearchContext& c) { return E::moves(c); }
    TORNIX_TARGET_POPCNT static void generate(SearchContext& c, PlyMoves& m) { E::generate(c, m); }
    TORNIX_TARGET_POPCNT static void make(SearchContext& c, const MoveEntry& e) { E::make(c, e); }
};

template <class L>
struct VectorEntry {
    using E = Engine<L, bits::VectorCount, VectorEntry>;
    TORNIX_TARGET_VECTOR static int node(SearchContext& c) { return E::node(c); }
    TORNIX_TARGET_VECTOR static int moves(SearchContext& c) { return E::moves(c); }
    TORNIX_TARGET_VECTOR static void generate(SearchContext& c, PlyMoves& m) { E::generate(c, m); }
    TORNIX_TARGET_VECTOR static void make(SearchContext& c, const MoveEntry& e) { E::make(c, e); }
};

// f(Entry{}) with the entry of layout L on the chosen path.
template <class L, class F>
void with_entry(F&& f) {
    switch (bits::path()) {
        case bits::Path::VECTOR: return f(VectorEntry<L>{});
        case bits::Path::POPCNT: return f(PopcntEntry<L>{});
        default: return f(PortableEntry<L>{});
    }
}

template <class Entry>
void use_entry(SearchState& s) {
    // The choice of layout and path is made once here; the search then goes through these two
    // pointers.
    s.node_fn = &Entry::node;
    s.moves_fn = &Entry::moves;
}

template <class L>
void pick_engine(SearchState& s) {
    with_entry<L>([&](auto entry) { use_entry<decltype(entry)>(s); });
}

}  // namespace

// Needs count_discs to have filled the list of empty squares and compute_weights the weights.
void load_search_board(SearchContext& c) {
    SearchState& s = c.search;
    bits::load_geometry(s.geometry, c.game);
    bits::load_weights(s.geometry, c.game);
    bits::load_discs(c.game, WHITE, &s.discs[0]);
    bits::load_discs(c.game, BLACK, &s.discs[bits::MAX_WORDS]);
    const DiscCount& counts = c.game.counts;
    for (int k = 1; k <= counts.empty_count; ++k) {
        const int bit = bits::bit_of(s.geometry, counts.empties[k].x, counts.empties[k].y);
        s.empty_bits[size_t(k)] = int16_t(bit);
        // Only the one-word layout reads this table, and its bits all lie below 64.
        if (bit < 64) s.empty_place[size_t(bit)] = int8_t(k - 1);
    }
    bits::with_layout(s.geometry.words, s.geometry.doubling, s.geometry.width,
                      [&](auto layout) { pick_engine<decltype(layout)>(s); });
}

void generate_moves(SearchContext& c, PlyMoves& m) {
    const bits::Geometry& geo = c.search.geometry;
    bits::with_layout(geo.words, geo.doubling, geo.width, [&](auto layout) {
        with_entry<decltype(layout)>([&](auto entry) { decltype(entry)::generate(c, m); });
    });
}

void make_move(SearchContext& c, const MoveEntry& e) {
    const bits::Geometry& geo = c.search.geometry;
    bits::with_layout(geo.words, geo.doubling, geo.width, [&](auto layout) {
        with_entry<decltype(layout)>([&](auto entry) { decltype(entry)::make(c, e); });
    });
}

int search_node(SearchContext& c) {
    // Loads only when no engine has been chosen yet. A board changed after an earlier load is not
    // noticed, so the caller must load it again.
    if (!c.search.node_fn) load_search_board(c);
    return c.search.node_fn(c);
}

int search_moves(SearchContext& c) {
    if (!c.search.moves_fn) load_search_board(c);
    return c.search.moves_fn(c);
}

// Searches at a fixed iq without clock limits or book, and plays nothing on the board. The zeroed
// limits matter because the state may still hold those of a timed move.
int search_position(SearchContext& c, int iq) {
    SearchState& s = c.search;
    s.abort = ABORT_NONE;
    s.timed = false;
    s.target = s.extended_target = s.hard_limit = s.unit = 0;
    s.iq_floor = 0;
    s.frozen = false;
    s.narrow = 0;
    compute_weights(c.game);
    s.iq = iq;
    start_search(c);
    search_node(c);
    s.iq = s.remembered_iq;
    return s.ply_state[1].best_value;
}

MoveChoice computer_move(SearchContext& c) {
    ReversiGame& g = c.game;
    SearchState& s = c.search;
    // The iq of level 0; at other levels deepen_root sets its own starting value.
    s.iq = EASY_IQ;
    s.abort = ABORT_NONE;
    set_time_budget(c);
    compute_weights(g);
    start_search(c);
    MoveChoice choice{};
    choice.from_book = take_book_move(c);
    if (!choice.from_book) {
        search_node(c);
        s.iq = s.remembered_iq;
    }
    account_time(c, choice);
    if (s.abort == ABORT_ESC) {
        choice.kind = MoveChoice::ABORTED;
        // The caller switches sides after the computer's turn, so this flip makes an aborted turn
        // come back to the same side.
        g.side_to_move = int16_t(opponent(g.side_to_move));
        g.auto_play = false;
        c.io.show_choice(choice);
        return choice;
    }
    choose_root_move(s, choice);
    c.io.show_choice(choice);
    if (choice.kind == MoveChoice::MOVED) {
        play_move(g, choice.x, choice.y, g.side_to_move, c.io.animator());
    } else {
        // No move was found, so the turn is recorded as a pass; the side to move is left for the
        // caller to change.
        g.pass_count = int16_t(g.pass_count + 1);
        record_pass(g);
    }
    c.io.finish_move();
    return choice;
}

}  // namespace tornix

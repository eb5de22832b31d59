/*
 * Drives computer_move through scripted input and output, covering the opening book, the untimed
 * level 0, timed deepening, key presses, passes and time budgets. MoveRun owns the game, the
 * search state and the random seed, and builds a fresh context from them for each move, so a test
 * can alter any of them beforehand. The search state outlives a move, and some tests rely on what
 * is left in it. The last test calls search_node directly and has to do the setup that
 * computer_move otherwise covers.
 */
#include "search.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vocab/keys.h"
#include "vocab/random.h"
#include "weights.h"

namespace {

using namespace tornix;
using tornix_test::from_picture;
using tornix_test::make_game;

// A clock that moves `step` ticks a read, keys from a list, and a log.
struct ScriptIO : SearchIO {
    // With `step` left at 0 the clock stands still, so time alone cannot end a search unless a
    // test presets `elapsed`.
    int32_t now = 0, step = 0;
    std::vector<int> keys;
    std::vector<int> iterations;
    std::vector<std::pair<int32_t, int32_t>> targets;
    int bad_books = 0;
    int32_t read_ticks() override { return now += step; }
    int poll_key() override {
        // Returns 0 once the list is used up, which stands for no key pressed; each scripted key
        // is delivered a single time.
        if (keys.empty()) return 0;
        const int k = keys.front();
        keys.erase(keys.begin());
        return k;
    }
    void show_target(int32_t target, int32_t unit) override { targets.emplace_back(target, unit); }
    void show_bad_book() override { ++bad_books; }
    void show_iteration(int iq, int32_t) override { iterations.push_back(iq); }
};

// Holds what a search needs for as long as the test runs. Level 0 is untimed play; a higher level
// is the seconds allowed per move.
struct MoveRun {
    std::unique_ptr<ReversiGame> game;
    std::unique_ptr<SearchState> search = std::make_unique<SearchState>();
    ScriptIO io;
    uint32_t random = 1;

    explicit MoveRun(std::unique_ptr<ReversiGame> g, int32_t level = 0) : game(std::move(g)) {
        game->settings.level_seconds = level;
        // The weights depend on the disc counts, so these are taken from the actual board before
        // the first move is asked for.
        const Tally t = count_board(*game);
        set_weight_counts(*game, t.white, t.black);
    }
    MoveChoice move() {
        // The context only refers to the members, so changes the search makes to the seed and
        // state carry over to the next call.
        SearchContext ctx{*game, *search, io, random};
        return computer_move(ctx);
    }
};

std::string name(int x, int y) {
    char n[4];
    format_square(x, y, n);
    return n;
}

// Black's four opening moves are equally acceptable here, because which of them is chosen depends
// on the random seed.
bool is_start_move(const MoveChoice& c) {
    const std::set<std::string> first{"C4", "D3", "E6", "F5"};
    return c.kind == MoveChoice::MOVED && first.count(name(c.x, c.y)) == 1;
}

TEST(ComputerMove, TheBookAnswersTheFirstMoveWithoutSearching) {
    MoveRun run(make_game(8));
    const MoveChoice c = run.move();
    EXPECT_TRUE(c.from_book);
    EXPECT_TRUE(is_start_move(c));
    EXPECT_EQ(run.search->nodes, 0u);
    EXPECT_EQ(run.game->record.length, 1);
    // computer_move plays the move but leaves the turn with Black; switching sides is up to the
    // caller.
    EXPECT_EQ(run.game->side_to_move, BLACK);
}

TEST(ComputerMove, LevelZeroDrawsOncePerEmptySquareAndOncePerRootMove) {
    MoveRun run(make_game(8));
    run.search->book_enabled = false;
    run.random = 777;
    const MoveChoice c = run.move();
    EXPECT_TRUE(is_start_move(c));
    EXPECT_FALSE(c.from_book);
    uint32_t expected = 777;
    // 60 squares are empty at the start and Black has 4 root moves, so the seed must advance by
    // exactly 64 draws. One draw more or less would change every later choice made from the same
    // seed.
    for (int i = 0; i < 60 + 4; ++i) vocab::next_random(expected);
    EXPECT_EQ(run.random, expected);
    EXPECT_EQ(run.search->iq, EASY_IQ);
    EXPECT_EQ(run.search->max_ply, 2);  // four moves: cost 7 leaves room for one reply ply
    EXPECT_TRUE(run.io.iterations.empty());
}

TEST(ComputerMove, WithEightRootMovesLevelZeroValuesEveryReplyStatically) {
    auto g = make_game(8);
    for (const char* m : {"C4", "E3", "F6", "E6", "F5", "C5", "C3", "B4", "C6"}) {
        int x = 0, y = 0;
        parse_square(*g, m, x, y);
        ASSERT_TRUE(play_move(*g, x, y, g->side_to_move).legal) << m;
        // play_move does not switch sides, so the loop does it. After nine moves it is White's
        // turn.
        g->side_to_move = int16_t(opponent(g->side_to_move));
    }
    MoveRun run(std::move(g));
    run.search->book_enabled = false;
    const MoveChoice c = run.move();
    ASSERT_EQ(c.kind, MoveChoice::MOVED);
    ASSERT_GE(run.search->moves[1].count, 8);
    EXPECT_EQ(run.search->max_ply, 1);  // cost = moves + 3 > 10 at every reply
    // One node for the root and one for each root move, as no reply is expanded further. With 8
    // moves the cost is 8 + 3 = 11, already over 10.
    EXPECT_EQ(run.search->nodes, 1u + run.search->moves[1].count);
}

TEST(ComputerMove, ABookMoveThatDoesNotFitIsBadBook) {
    // 8 wide, 4 high: the book's first replies lie off this board.
    auto g = make_game(8);
    g->settings.board_height = 4;
    // The new height only takes effect when the board is set up again.
    new_game(*g);
    MoveRun run(std::move(g));
    const MoveChoice c = run.move();
    EXPECT_FALSE(c.from_book);
    EXPECT_EQ(c.kind, MoveChoice::MOVED);
    EXPECT_EQ(run.io.bad_books, 1);
    EXPECT_LE(c.y, 4);
}

// Black's E6 turns both white discs; the other four moves turn one.
const std::vector<std::string> WIPE_OUT = {"........", "........", "....x...", "...xO...",
                                           "...xO...", "........", "........", "........"};

TEST(ComputerMove, TakesTheMoveThatWipesOutTheOpponent) {
    MoveRun run(from_picture(WIPE_OUT));
    const MoveChoice c = run.move();
    EXPECT_EQ(name(c.x, c.y), "E6");
    // Values are negative when Black is ahead, so a win for Black lies below -DECIDED_VALUE.
    EXPECT_LT(c.value, -DECIDED_VALUE);
    EXPECT_EQ(run.game->board[square_index(*run.game, 5, 6)], BLACK);
}

TEST(ComputerMove, PlayingToLoseAvoidsIt) {
    auto g = from_picture(WIPE_OUT);
    g->settings.play_to_lose = 1;
    MoveRun run(std::move(g));
    const MoveChoice c = run.move();
    ASSERT_EQ(c.kind, MoveChoice::MOVED);
    EXPECT_NE(name(c.x, c.y), "E6");
    // Wiping out White would now lose the game, so the search must settle for a move that leaves
    // the result open.
    EXPECT_GT(c.value, -DECIDED_VALUE);
}

TEST(ComputerMove, WithoutAMoveItPasses) {
    auto g = from_picture({"Ox..", "....", "....", "...."});
    g->pass_count = 0;
    MoveRun run(std::move(g), 5);
    const MoveChoice c = run.move();
    EXPECT_EQ(c.kind, MoveChoice::PASSED);
    EXPECT_EQ(run.game->pass_count, 1);
    ASSERT_EQ(run.game->record.length, 1);
    EXPECT_EQ(run.game->record.words[1], 1024 * BLACK);
    EXPECT_TRUE(run.io.iterations.empty());
}

TEST(ComputerMove, AFullBoardIsAPassEvenAfterAnEarlierSearch) {
    MoveRun run(make_game(8));
    run.search->book_enabled = false;
    ASSERT_EQ(run.move().kind, MoveChoice::MOVED);
    auto full = from_picture({"OOOO", "OOOO", "xxxx", "xxx."});
    full->board[tornix_test::sq(*full, "D4")] = BLACK;
    // The search state still holds the results of the move just made. On a full board none of that
    // may be played, so a pass is the only right answer.
    run.game = std::move(full);
    run.game->settings.level_seconds = 3;
    run.search->elapsed = 100000;  // past any hard limit
    EXPECT_EQ(run.move().kind, MoveChoice::PASSED);
}

TEST(ComputerMove, ASingleMoveIsSearchedOnceInTimedPlay) {
    // White's only move is C1.
    auto g = from_picture({"Ox..", "....", "....", "...."});
    g->side_to_move = WHITE;
    MoveRun run(std::move(g), 5);
    const MoveChoice c = run.move();
    EXPECT_EQ(name(c.x, c.y), "C1");
    // With one legal move deeper search cannot change the choice, so a single iteration runs
    // although time remains.
    EXPECT_EQ(run.io.iterations, (std::vector<int>{FIRST_TIMED_IQ}));
    EXPECT_EQ(run.search->iq, FIRST_TIMED_IQ);
}

TEST(ComputerMove, EscAbortsWithoutAMoveAndHandsTheTurnOver) {
    auto g = make_game(8);
    g->auto_play = true;
    MoveRun run(std::move(g));
    run.search->book_enabled = false;
    // The key is waiting before the search starts, so it is seen at the first poll.
    run.io.keys = {vocab::KEY_ESC};
    const MoveChoice c = run.move();
    EXPECT_EQ(c.kind, MoveChoice::ABORTED);
    EXPECT_EQ(run.game->record.length, 0);
    EXPECT_EQ(run.game->side_to_move, WHITE);
    EXPECT_FALSE(run.game->auto_play);
    // Moves tried before the abort must have been taken back, leaving the starting position.
    EXPECT_EQ(tornix_test::picture_of(*run.game), tornix_test::picture_of(*make_game(8)));
}

TEST(ComputerMove, TimedPlayDeepensUntilTheTargetIsUsed) {
    MoveRun run(make_game(8), 2);
    run.search->book_enabled = false;
    // Level 2 gives 2 * 18.2 = 36.4, cut to 36. Without a moving clock the deepening would not
    // reach its target.
    run.io.step = 1;  // a tick a clock read: the target is 36 ticks
    const MoveChoice c = run.move();
    EXPECT_TRUE(is_start_move(c));
    ASSERT_GE(run.io.iterations.size(), 2u);
    EXPECT_EQ(run.io.iterations[0], FIRST_TIMED_IQ);
    for (size_t i = 1; i < run.io.iterations.size(); ++i)
        EXPECT_GE(run.io.iterations[i], run.io.iterations[i - 1] + 7) << i;  // 6, +1 for more than 2 moves
    EXPECT_EQ(run.search->iq, run.io.iterations.back());
    EXPECT_EQ(run.game->timed_moves, 1);
}

TEST(ComputerMove, CtrlFPlaysTheBestSoFar) {
    MoveRun run(make_game(8), 100);
    run.search->book_enabled = false;
    // The clock stands still, so only this key can stop the deepening, after the first iteration.
    run.io.keys = {KEY_CTRL_F};
    const MoveChoice c = run.move();
    EXPECT_TRUE(is_start_move(c));
    EXPECT_EQ(run.search->abort, ABORT_PLAY_BEST);
    EXPECT_EQ(run.io.iterations.size(), 1u);
}

TEST(ComputerMove, TheHardLimitBeforeAnyRootMoveStillPlaysALegalMove) {
    MoveRun run(make_game(8), 1);
    run.search->book_enabled = false;
    run.search->elapsed = 100000;  // left over from a long search: past the hard limit at once
    // Being frozen from the outset leaves no searched root move to choose from, yet a legal move
    // must still be played and recorded.
    const MoveChoice c = run.move();
    EXPECT_TRUE(run.search->frozen);
    EXPECT_TRUE(is_start_move(c));
    EXPECT_EQ(run.game->record.length, 1);
}

struct BudgetCase {
    int32_t level;
    int16_t timed_moves;
    int32_t think_seconds;
    int32_t target, unit;
};

// v = 2 (n L - T) + 9 L tenths, held within 7 L and 17 L.
const BudgetCase BUDGET_CASES[] = {
    {10, 0, 0, 182, 10},                 // the first timed move: L x 18.2
    {10, 2, 0, 236, 13},                 // v = 130
    {10, 2, 1000, 127, 7},               // v held at 7 L
    {10, 10, 0, 309, 17},                // v held at 17 L
    {999999, 10, 0, 30939969, 1699998},  // v x 182 passes 2^31
};

TEST(ComputerMove, TheTimeTargetAveragesTheTimeUsed) {
    for (const BudgetCase& b : BUDGET_CASES) {
        // White has C1 as its only move, so each case ends after one search and reports one
        // target.
        auto g = from_picture({"Ox..", "....", "....", "...."});
        g->side_to_move = WHITE;
        MoveRun run(std::move(g), b.level);
        run.game->timed_moves = b.timed_moves;
        run.game->think_seconds = b.think_seconds;
        run.move();
        ASSERT_EQ(run.io.targets.size(), 1u);
        EXPECT_EQ(run.io.targets[0].first, b.target) << b.level << " " << b.timed_moves;
        EXPECT_EQ(run.io.targets[0].second, b.unit);
        EXPECT_EQ(run.search->hard_limit, b.unit * 46);
    }
}

TEST(SearchNode, BelowThePlyBoundANodeIsValuedStatically) {
    auto g = make_game(8);
    SearchState s;
    ScriptIO io;
    uint32_t random = 1;
    SearchContext ctx{*g, s, io, random};
    set_weight_counts(*g, 2, 2);
    compute_weights(*g);
    // Fills the shuffled list of empty squares, which computer_move would otherwise have prepared.
    count_discs(*g, random);
    s.white = s.black = 2;
    s.eval = 7;
    s.cost = 0;
    // A high limit and zero cost leave the ply bound as the only reason to stop here.
    s.iq = 1000;
    s.ply = MAX_PLY + 1;
    s.max_ply = 3;
    EXPECT_EQ(search_node(ctx), 8);  // E, plus 1 for a static value that is not negative
    EXPECT_EQ(s.max_ply, 3);
    s.ply = MAX_PLY;
    s.side = BLACK;
    // The node is entered without its parents having run, so the entries of the two plies above it
    // are filled in by hand.
    s.ply_state[MAX_PLY - 1].passed = 0;
    s.ply_state[MAX_PLY - 2].moves = 4;
    search_node(ctx);
    EXPECT_EQ(s.max_ply, MAX_PLY);
}

}  // namespace

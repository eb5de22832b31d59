/*
 * Runs the talven search on small boards and checks exact outcomes: the chosen move, its score,
 * the stop reason and the number of positions evaluated. A typical test builds an Engine, sets up
 * its board, picks an untimed level or a timed budget, calls search_root and reads the result from
 * entry 1 of the best arrays. The search works on the Engine's own board, so several tests take a
 * Snapshot first and compare it afterwards. Keys and clock ticks come from the Engine's io object,
 * which makes interruptions repeatable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "fixtures.h"

using namespace talven;
using talven_test::at;
using talven_test::Engine;
using talven_test::place_pieces;

namespace {

// Squares are given by their draughts numbers and turned into array indexes through
// playable_squares. The turn passes only when continuation is clear, so a capture of several jumps
// takes one call per jump for the same side. A failed ASSERT here leaves this helper but not the
// calling test.
void play_numbers(Board& b, MoveList& m, int from, int to) {
    ASSERT_EQ(play_game_move(b, m, b.playable_squares[from], b.playable_squares[to], nullptr), 0);
    if (!b.continuation) b.side_to_move = opponent_of(b.side_to_move);
}

struct Snapshot {
    DraughtsBoard squares;
    std::array<int16_t, 6> counts;
    int16_t side;
    int stack_top;
    int history;
};

// The board can't be const because count_pieces works on it before piece_count is copied. The
// braces fill Snapshot in declaration order; stack_top and history are both int, so swapping them
// would still compile.
Snapshot take_snapshot(Board& b) {
    count_pieces(b);
    return {b.squares, b.piece_count, b.side_to_move, b.capture_stack.top, b.history_length};
}

// EXPECT rather than ASSERT, so one run reports each part that was not put back. The stack top
// shows whether captures made during the search were also popped.
void expect_restored(Board& b, const Snapshot& s) {
    const Snapshot now = take_snapshot(b);
    EXPECT_EQ(now.squares, s.squares);
    EXPECT_EQ(now.counts, s.counts);
    EXPECT_EQ(now.side, s.side);
    EXPECT_EQ(now.stack_top, s.stack_top);
    EXPECT_EQ(now.history, s.history);
}

}  // namespace

TEST(Search, CostTable) {
    SearchState s;
    build_cost_table(s);
    // The pairs are input and expected cost. The cost does not simply rise: 99 gives 56 but 100
    // gives 50, and both cases from 100 up are half the input, so the neighbours 99 and 100 pin
    // the change of rule.
    const int cases[][2] = {{2, 8}, {10, 15}, {20, 21}, {40, 26}, {41, 27}, {99, 56}, {100, 50}, {150, 75}};
    for (const auto& c : cases) EXPECT_EQ(node_cost(s, c[0]), c[1]) << c[0];
}

TEST(Search, RandomGeneratorSequenceFromSeedOne) {
    RandomGenerator r;
    EXPECT_EQ(r.next(), 346);
    EXPECT_EQ(r.next(), 130);
    EXPECT_EQ(r.next(), 10982);
}

TEST(Search, OrderNextTakesTheFirstBestAndSwapsItWithEntryI) {
    auto e = std::make_unique<Engine>();
    MoveList& m = e->moves;
    m.base = 0;
    m.move_count = 4;
    // Entry 0 is a filler, because moves are counted from 1 when base is 0.
    const int16_t scores[] = {0, 5, 9, 3, 9};
    for (int i = 1; i <= 4; ++i) {
        m.from[i] = static_cast<int16_t>(10 * i);
        m.offset[i] = static_cast<int16_t>(i);
        m.score[i] = scores[i];
    }
    e->board.side_to_move = SIDE_WHITE;
    order_next(e->ctx, 1);
    EXPECT_EQ(m.from[1], 20);  // first of the two 9s
    EXPECT_EQ(m.from[2], 10);  // swapped, not shifted
    EXPECT_EQ(m.from[4], 40);
    // Black prefers the lowest score. After the first swap the scores are 9, 5, 3, 9, so from
    // entry 2 on the 3 in entry 3 wins and changes places with the 5.
    e->board.side_to_move = SIDE_BLACK;
    order_next(e->ctx, 2);
    EXPECT_EQ(m.from[2], 30);
    EXPECT_EQ(m.score[2], 3);
    EXPECT_EQ(m.from[3], 10);
}

TEST(Search, SingleLegalMoveIsPlayedWithoutSearch) {
    auto e = std::make_unique<Engine>();
    setup_board(e->board);
    // After 32-28 19-23 White must capture 28x19, which leaves one legal move. The zero position
    // count and the unchanged generator state below show that nothing was evaluated and no random
    // number was drawn.
    play_numbers(e->board, e->moves, 32, 28);
    play_numbers(e->board, e->moves, 19, 23);
    e->set_untimed(40);
    search_root(e->ctx);
    EXPECT_EQ(e->moves.move_count, 1);
    EXPECT_EQ(e->search.best_from[1], e->board.playable_squares[28]);
    EXPECT_EQ(e->search.best_from[1] + e->search.best_offset[1], e->board.playable_squares[19]);
    EXPECT_EQ(e->search.best_score[1], 0);
    EXPECT_EQ(e->search.eval.positions, 0u);
    EXPECT_EQ(e->random.state, 1u);
}

TEST(Search, SideWithoutMovesGetsNoMove) {
    auto e = std::make_unique<Engine>();
    // Black moves towards row 1. The man on 2,1 has the board edge on one side and White's man on
    // the other, and a jump over that man would land off the board.
    place_pieces(e->board, RULES_INTERNATIONAL, SIDE_BLACK, {{2, 1, BLACK_MAN}, {1, 2, WHITE_MAN}});
    e->set_untimed(20);
    search_root(e->ctx);
    EXPECT_EQ(e->moves.move_count, 0);
}

TEST(Search, AvoidsTheMoveThatLosesTheMan) {
    for (const int iq : {15, 20, 40}) {
        auto e = std::make_unique<Engine>();
        // 6,5 would let 7,6 jump to the square just left, 5,4. 6,3 is out of its reach, so it must
        // be chosen at all three levels.
        place_pieces(e->board, RULES_INTERNATIONAL, SIDE_WHITE, {{5, 4, WHITE_MAN}, {7, 6, BLACK_MAN}});
        const Snapshot before = take_snapshot(e->board);
        e->set_untimed(iq);
        search_root(e->ctx);
        EXPECT_EQ(e->search.best_from[1], at(e->board, 5, 4)) << iq;
        EXPECT_EQ(e->search.best_from[1] + e->search.best_offset[1], at(e->board, 6, 3)) << iq;
        EXPECT_GT(e->search.eval.positions, 0u);
        expect_restored(e->board, before);
    }
}

TEST(Search, FindsTheWinningShotAndRestoresTheBoard) {
    // The man on 3,6 matters: it fills the landing square behind 4,5, so Black's man can't go on
    // jumping from 5,4.
    auto e = std::make_unique<Engine>();
    // 5,4-6,5 forces 7,6x5,4; then 4,5 takes 5,4 and 7,2 and Black has nothing left.
    place_pieces(e->board, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{5, 4, WHITE_MAN}, {4, 5, WHITE_MAN}, {3, 6, WHITE_MAN}, {7, 6, BLACK_MAN}, {7, 2, BLACK_MAN}});
    const Snapshot before = take_snapshot(e->board);
    e->set_untimed(20);
    search_root(e->ctx);
    EXPECT_EQ(e->search.stop, STOP_NONE);
    EXPECT_EQ(e->search.best_from[1], at(e->board, 5, 4));
    EXPECT_EQ(e->search.best_from[1] + e->search.best_offset[1], at(e->board, 6, 5));
    // The distance to the win is taken off the score, with each jump counted as a ply: the offer,
    // Black's capture and White's two jumps make 4, and Black is found without moves at ply 5.
    EXPECT_EQ(e->search.best_score[1], WIN_SCORE - 5);
    expect_restored(e->board, before);
    EXPECT_EQ(e->moves.base, 0);
}

TEST(Search, UntimedSearchIgnoresKeysAndIsRepeatable) {
    static const int ESCAPES[] = {KEY_ESC, KEY_ESC, KEY_ESC, KEY_ESC};
    int16_t from[2] = {}, offset[2] = {}, score[2] = {};
    uint32_t positions[2] = {}, state[2] = {};
    for (int run = 0; run < 2; ++run) {
        // A fresh Engine for each run restarts the random generator, so positions and generator
        // state can be compared as well as the move.
        auto e = std::make_unique<Engine>();
        setup_board(e->board);
        e->set_untimed(40);
        if (run == 1) {
            e->io.keys = ESCAPES;
            e->io.key_count = 4;
        }
        search_root(e->ctx);
        // The second build reads the keyboard after each root move in any search.
        if (talven_test::SECOND_BUILD && run == 1) {
            // The aborted run has no move to compare, so the test ends here and the comparisons
            // below apply to two finished searches.
            EXPECT_EQ(e->search.stop, STOP_ABORT);
            EXPECT_EQ(e->search.best_from[1], -1);
            return;
        }
        EXPECT_EQ(e->search.stop, STOP_NONE);
        from[run] = e->search.best_from[1];
        offset[run] = e->search.best_offset[1];
        score[run] = e->search.best_score[1];
        positions[run] = e->search.eval.positions;
        state[run] = e->random.state;
        if (!talven_test::SECOND_BUILD) {
            EXPECT_EQ(e->io.polls, 0);
        }
    }
    EXPECT_EQ(from[0], from[1]);
    EXPECT_EQ(offset[0], offset[1]);
    EXPECT_EQ(score[0], score[1]);
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_EQ(state[0], state[1]);
    EXPECT_GT(from[0], 0);
}

TEST(Search, KeysDuringATimedSearch) {
    struct KeyCase {
        int key;
        int16_t stop;
        bool move_kept;  // CTRL-F plays the best so far, ESC leaves best_from[1] = -1
    };
    const KeyCase cases[] = {{KEY_ESC, STOP_ABORT, false}, {KEY_CTRL_F, STOP_FORCE, true}};
    for (const KeyCase& c : cases) {
        auto e = std::make_unique<Engine>();
        setup_board(e->board);
        const Snapshot before = take_snapshot(e->board);
        // The pointer refers into the cases array, which outlives the search.
        e->io.keys = &c.key;
        e->io.key_count = 1;
        e->set_timed(10);
        search_root(e->ctx);
        EXPECT_EQ(e->search.stop, c.stop) << c.key;
        // Checked for both keys, because a search broken off in mid-tree must still take back its
        // moves.
        expect_restored(e->board, before);
        const int from = e->search.best_from[1];
        if (!c.move_kept) {
            EXPECT_EQ(from, -1);
            continue;
        }
        ASSERT_GT(from, 0);
        // find_move gives 0 for a move that is not in the list, so this proves the kept move is
        // legal at the root.
        EXPECT_NE(find_move(e->board, e->moves, from, from + e->search.best_offset[1]), 0);
    }
}

TEST(Search, ClockEndsTheDeepeningWithALegalMove) {
    auto e = std::make_unique<Engine>();
    setup_board(e->board);
    e->io.tick_step = 1;  // every clock read is one tick later
    e->set_timed(5);
    search_root(e->ctx);
    const int from = e->search.best_from[1];
    ASSERT_GT(from, 0);
    // A level above FIRST_IQ shows that the deepening got past its first round before time ran
    // out.
    EXPECT_GT(e->search.iq, FIRST_IQ);
    EXPECT_NE(find_move(e->board, e->moves, from, from + e->search.best_offset[1]), 0);
    EXPECT_GT(e->io.progress_calls, 0);
}

TEST(Search, AWinFoundEndsTheDeepening) {
    auto e = std::make_unique<Engine>();
    // Black's man on (2,1) is blocked by (1,2); any move of the far man wins.
    place_pieces(e->board, RULES_INTERNATIONAL, SIDE_WHITE, {{2, 1, BLACK_MAN}, {1, 2, WHITE_MAN}, {5, 8, WHITE_MAN}});
    e->set_timed(10);  // the clock never moves: only the win can end it
    search_root(e->ctx);
    // One move by White and Black stuck at ply 2 give WIN_SCORE - 2. Moving the man on 1,2 instead
    // would free Black's man, so the far man must be the one chosen.
    EXPECT_EQ(e->search.best_score[1], WIN_SCORE - 2);
    EXPECT_EQ(e->search.best_from[1], at(e->board, 5, 8));
    EXPECT_EQ(e->search.iq, FIRST_IQ);
}

TEST(Search, RussianSequenceThroughTheCrowningRowIsSearched) {
    auto e = std::make_unique<Engine>();
    // 6,3 takes 7,4, is crowned on 8,5 and goes on as a king over 7,6 to 5,8 and then over 3,6.
    // Taking this back must also turn the king into a man again, which the restore check covers.
    place_pieces(e->board, RULES_RUSSIAN, SIDE_WHITE,
                 {{6, 3, WHITE_MAN}, {7, 4, BLACK_MAN}, {7, 6, BLACK_MAN}, {3, 6, BLACK_MAN}, {1, 2, WHITE_MAN}});
    const Snapshot before = take_snapshot(e->board);
    e->set_untimed(30);
    search_root(e->ctx);
    expect_restored(e->board, before);
    EXPECT_EQ(e->search.best_from[1], at(e->board, 6, 3));
}

/*
 * Tests the move generator, the capture filter and the playing of single steps, first on
 * hand-built positions and then by counting whole move trees. Many tests place a few pieces, read
 * the filtered list through legal_moves and look for given steps by their from and to squares.
 * Others go through play_game_move, which plays one step and leaves continuation set while the
 * same piece must jump on; passing the turn by changing side_to_move is left to the test. The
 * later tests compare two routes to one answer: perft against step-by-step play, and the counting
 * pass against the generated list.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "perft.h"

using namespace talven;
using talven_test::at;
using talven_test::place_pieces;

namespace {

struct Move {
    int from, to;
};

// The moves find_move would accept for the side to move, in list order.
std::vector<Move> legal_moves(Board& b, MoveList& m) {
    // With base 0 the entries run from index 1 to move_count, which is the range the loop below
    // copies.
    m.base = 0;
    m.pieces_to_find = -1;
    // SQ_DEAD has to be in place while both the generator and the filter run, and SQ_EMPTY is put
    // back afterwards. Anything that reads the board between the two calls works on the marks.
    mark_sequence(b, SQ_DEAD);
    generate_side_moves(b, m);
    // Only a capture list is filtered; simple moves stay as generated. capture_found remains in m,
    // so a caller can test it after this function returns.
    if (m.capture_found) filter_captures(b, m, 1);
    mark_sequence(b, SQ_EMPTY);
    std::vector<Move> moves;
    // offset is relative to the starting square, so the landing square is the sum. The result is a
    // copy and stays valid when m is used again for another position.
    for (int i = 1; i <= m.move_count; ++i) moves.push_back({m.from[i], m.from[i] + m.offset[i]});
    return moves;
}

bool has_move(const std::vector<Move>& moves, int from, int to) {
    for (const Move& mv : moves) {
        if (mv.from == from && mv.to == to) return true;
    }
    return false;
}

// Translates board numbers into square indexes and hands them back through from and to. The return
// value merely repeats from, so the two reference arguments are what a caller needs.
int number_move(const Board& b, int from_number, int to_number, int& from, int& to) {
    from = b.playable_squares[from_number];
    to = b.playable_squares[to_number];
    return from;
}

std::unique_ptr<MoveList> new_moves() { return std::make_unique<MoveList>(); }

}  // namespace

TEST(MoveGeneration, InternationalOpeningAndCompulsoryCapture) {
    Board b = talven_test::new_board();
    setup_board(b);
    auto m = new_moves();
    EXPECT_EQ(legal_moves(b, *m).size(), 9u);
    int from = 0, to = 0;
    number_move(b, 32, 28, from, to);
    ASSERT_EQ(play_game_move(b, *m, from, to, nullptr), 0);
    // play_game_move does not change side_to_move, so the turn is passed by hand here.
    b.side_to_move = SIDE_BLACK;
    number_move(b, 19, 23, from, to);
    ASSERT_EQ(play_game_move(b, *m, from, to, nullptr), 0);
    b.side_to_move = SIDE_WHITE;
    const std::vector<Move> moves = legal_moves(b, *m);
    // The man that came to 23 stands between 28 and the square 19 it left empty. That one jump
    // replaces the list of simple moves, so the expected size is 1.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(b.square_number[moves[0].from], 28);
    EXPECT_EQ(b.square_number[moves[0].to], 19);
    EXPECT_EQ(b.history_length, 2);
    // History entries count from 1 and pack a step as from * 256 + to, in square indexes and not
    // in board numbers.
    EXPECT_EQ(b.move_history[1], b.playable_squares[32] * 256 + b.playable_squares[28]);
}

// The order of the list is tested here, not just its content. The man on (5,4) is scanned before
// the king on (5,8), and a king's line is followed outward before the next direction is tried, so
// (4,7) and (3,6) come one after the other.
TEST(MoveGeneration, DirectionOrderOfMenAndKings) {
    Board b = talven_test::new_board();
    // White man: SW forward, (NE backward), SE forward; White king NW, NE, SW, SE.
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{5, 4, WHITE_MAN}, {5, 8, WHITE_KING}});
    auto m = new_moves();
    const std::vector<Move> moves = legal_moves(b, *m);
    // Ends the test before the four fixed indexes below if the list is too short for them.
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0].to, at(b, 6, 3));
    EXPECT_EQ(moves[1].to, at(b, 6, 5));
    EXPECT_EQ(moves[2].to, at(b, 4, 7));  // the king's first step north-west
    EXPECT_EQ(moves[3].to, at(b, 3, 6));
}

// What one rule set is expected to do: whether the forward jump to (7,2) and the backward jump to
// (3,6) remain in the filtered list.
struct CaptureRuleCase {
    RuleSet rules;
    bool forward_kept, backward_kept;
};

class ManCaptureBranches : public ::testing::TestWithParam<CaptureRuleCase> {};

// A White man on (5,4) can take one piece forward or two pieces backward.
TEST_P(ManCaptureBranches, RuleSetDecidesWhichBranchStays) {
    // The forward branch goes over (6,3) to (7,2) and ends there with one piece. The backward
    // branch goes over (4,5) to (3,6) and then over (2,5) to (1,4), two pieces. If the longest
    // capture is compulsory only the second survives; with free choice both do.
    const CaptureRuleCase& c = GetParam();
    Board b = talven_test::new_board();
    place_pieces(b, c.rules, SIDE_WHITE, {{5, 4, WHITE_MAN}, {6, 3, BLACK_MAN}, {4, 5, BLACK_MAN}, {2, 5, BLACK_MAN}},
                 10, 10);
    // Parity 0 makes the squares with r + c odd the playable ones, as with 5 + 4 = 9. It is set
    // outright because the same coordinates serve three rule sets.
    b.settings.corner_parity = 0;
    auto m = new_moves();
    const std::vector<Move> moves = legal_moves(b, *m);
    EXPECT_EQ(has_move(moves, at(b, 5, 4), at(b, 7, 2)), c.forward_kept);
    EXPECT_EQ(has_move(moves, at(b, 5, 4), at(b, 3, 6)), c.backward_kept);
    // The two flags add up to the wanted length, 0 + 1 = 1 or 1 + 1 = 2. This also shows that the
    // man's open step to (6,5) was dropped, since a capture excludes simple moves.
    EXPECT_EQ(moves.size(), static_cast<size_t>(c.forward_kept + c.backward_kept));
}

INSTANTIATE_TEST_SUITE_P(RuleSets, ManCaptureBranches,
                         ::testing::Values(CaptureRuleCase{RULES_INTERNATIONAL, false, true},
                                           CaptureRuleCase{RULES_POOL, true, true},
                                           CaptureRuleCase{RULES_RUSSIAN, true, true}),
                         talven_test::NameByRules());

TEST(MoveGeneration, SpanishMenDoNotCaptureBackwardButKingsDo) {
    Board b = talven_test::new_board();
    // Spanish board: parity 1, so (r + c) even is played on.
    place_pieces(b, RULES_SPANISH, SIDE_WHITE, {{4, 4, WHITE_MAN}, {3, 5, BLACK_MAN}});
    auto m = new_moves();
    std::vector<Move> moves = legal_moves(b, *m);
    // The Black man on (3,5) lies behind the White man and (2,6) is free, so only the ban on
    // backward jumps by men keeps this a list of simple moves.
    EXPECT_EQ(m->capture_found, 0);
    EXPECT_FALSE(has_move(moves, at(b, 4, 4), at(b, 2, 6)));
    // Changing just this piece keeps the rest of the position, so the capture that now appears is
    // due to the king's right to jump backward.
    b.squares[at(b, 4, 4)] = WHITE_KING;
    moves = legal_moves(b, *m);
    EXPECT_EQ(m->capture_found, 1);
    EXPECT_TRUE(has_move(moves, at(b, 4, 4), at(b, 2, 6)));
}

TEST(MoveGeneration, KingCaptureOfThreeBeatsManCaptureOfTwo) {
    Board b = talven_test::new_board();
    // The king takes (9,2), (7,2), (5,2); White men on (7,4) and (3,4) close
    // its lines so that each jump has one landing square.
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{10, 1, WHITE_KING},
                  {9, 2, BLACK_MAN},
                  {7, 2, BLACK_MAN},
                  {5, 2, BLACK_MAN},
                  {7, 4, WHITE_MAN},
                  {3, 4, WHITE_MAN},
                  {3, 10, WHITE_MAN},
                  {4, 9, BLACK_MAN},
                  {6, 9, BLACK_MAN}});
    auto m = new_moves();
    // The steps of legal_moves are spelled out so that longest_captures can be checked before
    // filter_captures shortens the list. No sequence is under way, so there are no taken pieces to
    // mark.
    m->base = 0;
    m->pieces_to_find = -1;
    generate_side_moves(b, *m);
    ASSERT_EQ(m->capture_found, 1);
    // The king goes over (9,2) to (8,3), over (7,2) to (6,1) and over (5,2) to (4,3), three
    // pieces. The man on (3,10) reaches two: over (4,9) to (5,8), then over (6,9) to (7,10).
    EXPECT_EQ(longest_captures(b, *m, 1), 3);
    filter_captures(b, *m, 1);
    // The list holds single steps, not whole sequences, so the one entry left ends on (8,3)
    // although the king will travel on to (4,3).
    ASSERT_EQ(m->move_count, 1);
    EXPECT_EQ(m->from[1], at(b, 10, 1));
    EXPECT_EQ(m->from[1] + m->offset[1], at(b, 8, 3));
    EXPECT_EQ(m->captured[1], at(b, 9, 2));
    // Selecting the man is refused while a capture exists elsewhere.
    EXPECT_EQ(find_move(b, *m, at(b, 3, 10), -1), 0);
    // The call above gives -1 for the target and so asks about the piece alone. Its refusal still
    // leaves capture_found set, which tells a piece that must yield to a capture from a piece that
    // simply cannot move.
    EXPECT_EQ(m->capture_found, 1);
    EXPECT_NE(find_move(b, *m, at(b, 10, 1), at(b, 8, 3)), 0);
}

TEST(MoveGeneration, KingNeverPassesOrRejumpsATakenPiece) {
    Board b = talven_test::new_board();
    // Taking (4,5) first must not open the way back over it to (2,3).
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE, {{3, 4, WHITE_KING}, {4, 5, BLACK_MAN}, {2, 3, BLACK_MAN}});
    auto m = new_moves();
    m->base = 0;
    m->pieces_to_find = -1;
    generate_side_moves(b, *m);
    // The three pieces share one diagonal. Whichever man is taken first, the other then lies
    // behind the taken piece, which blocks the line until the sequence ends, so the maximum is 1
    // and not 2.
    EXPECT_EQ(longest_captures(b, *m, 1), 1);
    EXPECT_EQ(play_game_move(b, *m, at(b, 3, 4), at(b, 6, 7), nullptr), 0);
    EXPECT_EQ(b.continuation, 0);
    EXPECT_EQ(b.squares[at(b, 4, 5)], SQ_EMPTY);
    EXPECT_EQ(b.squares[at(b, 2, 3)], BLACK_MAN);
}

// The same position runs under a rule set with free choice among captures and under one that
// demands the longest. What they have in common is checked first, the difference last.
TEST(MoveGeneration, FreeChoiceStillForcesAContinuingLanding) {
    const RuleSet rule_sets[] = {RULES_POOL, RULES_INTERNATIONAL};
    for (const RuleSet rules : rule_sets) {
        Board b = talven_test::new_board();
        place_pieces(b, rules, SIDE_WHITE,
                     {{1, 2, WHITE_KING}, {3, 4, BLACK_MAN}, {3, 8, BLACK_MAN}, {8, 5, WHITE_MAN}, {9, 4, BLACK_MAN}},
                     10, 10);
        auto m = new_moves();
        const std::vector<Move> moves = legal_moves(b, *m);
        // After taking (3,4) the king could stop on several squares, but only from (5,6) does it
        // see (3,8) with (2,9) free behind it. Landings that end the capture early, such as (4,5)
        // and (6,7), must be left out under both rule sets.
        EXPECT_TRUE(has_move(moves, at(b, 1, 2), at(b, 5, 6))) << rules;
        EXPECT_FALSE(has_move(moves, at(b, 1, 2), at(b, 4, 5))) << rules;
        EXPECT_FALSE(has_move(moves, at(b, 1, 2), at(b, 6, 7))) << rules;
        // The man's shorter capture may be chosen only under free choice.
        EXPECT_EQ(has_move(moves, at(b, 8, 5), at(b, 10, 3)), rules == RULES_POOL) << rules;
    }
}

TEST(MoveGeneration, HiddenSwitchTurnsTheFilterOff) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{5, 4, WHITE_MAN}, {6, 3, BLACK_MAN}, {4, 5, BLACK_MAN}, {2, 5, BLACK_MAN}});
    // The pieces stand as in ManCaptureBranches, where International keeps the two-piece branch
    // alone. With this flag set, the one-piece jump to (7,2) is offered too.
    b.rules.rules_no_capture_filter = 1;
    auto m = new_moves();
    const std::vector<Move> moves = legal_moves(b, *m);
    EXPECT_TRUE(has_move(moves, at(b, 5, 4), at(b, 7, 2)));
    EXPECT_TRUE(has_move(moves, at(b, 5, 4), at(b, 3, 6)));
}

// after_first_jump is the piece expected on the crowning row while the sequence is still open, and
// continuation_moves is the number of next steps then listed for it.
struct CrownCase {
    RuleSet rules;
    int16_t after_first_jump;
    int16_t continuation;
    int continuation_moves;
};

class CrowningInASequence : public ::testing::TestWithParam<CrownCase> {};

// A White man jumps onto its crowning row (10,5); a second Black man at (9,6)
// can be taken from there backward.
TEST_P(CrowningInASequence, ManCrownsAtTheEndOrAtOnce) {
    const CrownCase& c = GetParam();
    Board b = talven_test::new_board();
    place_pieces(b, c.rules, SIDE_WHITE, {{8, 3, WHITE_MAN}, {9, 4, BLACK_MAN}, {9, 6, BLACK_MAN}}, 10, 10);
    b.settings.corner_parity = 0;
    auto m = new_moves();
    ASSERT_EQ(play_game_move(b, *m, at(b, 8, 3), at(b, 10, 5), nullptr), 0);
    EXPECT_EQ(b.squares[at(b, 10, 5)], c.after_first_jump);
    EXPECT_EQ(b.continuation, c.continuation);
    if (!c.continuation) return;
    // play_game_move leaves the next steps of the capturing piece in m. A man on (10,5) has the
    // single landing (8,7) behind (9,6); a king may also stop on (7,8), (6,9) or (5,10), which
    // makes 4.
    EXPECT_EQ(m->move_count, c.continuation_moves);
    ASSERT_EQ(play_game_move(b, *m, at(b, 10, 5), at(b, 8, 7), nullptr), 0);
    EXPECT_EQ(b.continuation, 0);
    // The sequence ends on row 8, away from the crowning row. A man that merely passed through
    // (10,5) is still a man, while the Russian one was crowned there and stays a king.
    EXPECT_EQ(b.squares[at(b, 8, 7)], c.rules == RULES_RUSSIAN ? WHITE_KING : WHITE_MAN);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, CrowningInASequence,
                         ::testing::Values(CrownCase{RULES_INTERNATIONAL, WHITE_MAN, 1, 1},
                                           CrownCase{RULES_POOL, WHITE_MAN, 1, 1},
                                           CrownCase{RULES_RUSSIAN, WHITE_KING, 1, 4}),
                         talven_test::NameByRules());

TEST(MoveGeneration, SpanishManWithoutBackwardJumpCrownsWhereItStops) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_SPANISH, SIDE_WHITE, {{6, 2, WHITE_MAN}, {7, 3, BLACK_MAN}, {7, 5, BLACK_MAN}});
    auto m = new_moves();
    // The jump over (7,3) ends on row 8, the last row of this board. (7,5) could be taken from
    // there only backward, which a Spanish man may not do, so the sequence closes and the man is
    // crowned. The new king does not jump on either.
    ASSERT_EQ(play_game_move(b, *m, at(b, 6, 2), at(b, 8, 4), nullptr), 0);
    EXPECT_EQ(b.continuation, 0);
    EXPECT_EQ(b.squares[at(b, 8, 4)], WHITE_KING);
}

TEST(MoveGeneration, GameSequenceOffersOnlyTheCapturingPiece) {
    Board b = talven_test::new_board();
    place_pieces(b, RULES_INTERNATIONAL, SIDE_WHITE,
                 {{3, 2, WHITE_MAN}, {4, 3, BLACK_MAN}, {6, 5, BLACK_MAN}, {1, 8, WHITE_MAN}, {2, 7, BLACK_MAN}});
    auto m = new_moves();
    // (3,2) takes two pieces, (1,8) only one.
    ASSERT_EQ(play_game_move(b, *m, at(b, 1, 8), at(b, 3, 6), nullptr), 1);
    // A result of 0 means the step was played, 1 that it was refused. This is the first half of
    // the longer capture, so continuation must stay set after it.
    ASSERT_EQ(play_game_move(b, *m, at(b, 3, 2), at(b, 5, 4), nullptr), 0);
    ASSERT_EQ(b.continuation, 1);
    EXPECT_EQ(b.capture_stack.top, 1);
    // The stack is filled from index 1, so top is both the number of pieces taken so far and the
    // index of the last one.
    EXPECT_EQ(b.capture_stack.entries[1], at(b, 4, 3));
    // Mid-sequence the same piece continues; it cannot go back over (4,3).
    EXPECT_EQ(find_move(b, *m, at(b, 5, 4), at(b, 3, 2)), 0);
    EXPECT_NE(find_move(b, *m, at(b, 5, 4), at(b, 7, 6)), 0);
    ASSERT_EQ(play_game_move(b, *m, at(b, 5, 4), at(b, 7, 6), nullptr), 0);
    EXPECT_EQ(b.continuation, 0);
    EXPECT_EQ(b.squares[at(b, 4, 3)], SQ_EMPTY);
    EXPECT_EQ(b.squares[at(b, 6, 5)], SQ_EMPTY);
}

TEST(MoveGeneration, IllegalGameMoveChangesNothing) {
    Board b = talven_test::new_board();
    setup_board(b);
    auto m = new_moves();
    const DraughtsBoard before = b.squares;
    // 33 lies beside 32 on the same row and holds another White man. The second attempt names a
    // Black man while White is to move.
    EXPECT_EQ(play_game_move(b, *m, b.playable_squares[32], b.playable_squares[33], nullptr), 1);
    EXPECT_EQ(play_game_move(b, *m, b.playable_squares[19], b.playable_squares[23], nullptr), 1);
    // The history and the capture stack are checked along with the squares, because a refused step
    // that left an entry in either would falsify the moves after it.
    EXPECT_EQ(b.squares, before);
    EXPECT_EQ(b.history_length, 0);
    EXPECT_EQ(b.capture_stack.top, 0);
}

// leaves[d] is the expected count at depth d + 1, so the first entry is the number of opening
// moves.
struct PerftCase {
    RuleSet rules;
    std::vector<uint64_t> leaves;
};

class PublicPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PublicPerft, StartPositionLeaves) {
    const PerftCase& c = GetParam();
    auto b = talven_test::new_heap_board();
    apply_rule_defaults(b->settings, c.rules);
    auto m = new_moves();
    for (size_t d = 0; d < c.leaves.size(); ++d) {
        // Each depth starts from a fresh set-up, so a count does not depend on the state the
        // previous one left behind.
        setup_board(*b);
        EXPECT_EQ(perft(*b, *m, static_cast<int>(d + 1)), c.leaves[d]) << "depth " << d + 1;
    }
}

// The Russian and Pool rows are equal down to depth 6, so these numbers alone do not tell the two
// apart. The Spanish row first departs from them at depth 5, with 7361 against 7482.
INSTANTIATE_TEST_SUITE_P(RuleSets, PublicPerft,
                         ::testing::Values(PerftCase{RULES_INTERNATIONAL, {9, 81, 658, 4265, 27117, 167140}},
                                           PerftCase{RULES_RUSSIAN, {7, 49, 302, 1469, 7482, 37986}},
                                           PerftCase{RULES_POOL, {7, 49, 302, 1469, 7482, 37986}},
                                           PerftCase{RULES_SPANISH, {7, 49, 302, 1469, 7361, 36473}}),
                         talven_test::NameByRules());

namespace {

// The same count through the game path: find_move and play_game_move on a
// copy of the board, one step at a time.
uint64_t game_perft(const Board& b, int depth) {
    // depth counts whole moves. The calls below lower it only when a sequence is finished, so the
    // recursion stops between moves and not in the middle of a jump.
    if (depth == 0) return 1;
    // Looking for moves needs a board that may be written to, so a copy serves for that and b
    // stays the source for the children.
    Board probe = b;
    auto m = new_moves();
    // The steps are copied out of m before the loop, because each play_game_move call below is
    // given the same list and may overwrite it.
    std::vector<Move> moves;
    if (b.continuation) {
        // In an open sequence only the piece on last_step_to may move, and the target -1 lists its
        // possible next steps.
        find_move(probe, *m, b.last_step_to, -1);
        for (int i = 1; i <= m->move_count; ++i) moves.push_back({m->from[i], m->from[i] + m->offset[i]});
    } else {
        moves = legal_moves(probe, *m);
    }
    uint64_t total = 0;
    for (const Move& mv : moves) {
        auto child = std::make_unique<Board>(b);
        EXPECT_EQ(play_game_move(*child, *m, mv.from, mv.to, nullptr), 0);
        // An open sequence keeps both the side and the depth, so a double jump counts as one move.
        // Lowering the depth here would make the total differ from perft.
        if (child->continuation) {
            total += game_perft(*child, depth);
        } else {
            child->side_to_move = opponent_of(child->side_to_move);
            total += game_perft(*child, depth - 1);
        }
    }
    return total;
}

}  // namespace

struct BoardShape {
    RuleSet rules;
    int width, height, parity, men, depth;
};

class GamePathAgreesWithPerft : public ::testing::TestWithParam<BoardShape> {};

TEST_P(GamePathAgreesWithPerft, OnOtherBoards) {
    const BoardShape& s = GetParam();
    auto b = talven_test::new_heap_board();
    // The rule defaults come first because they would overwrite the size, parity and men chosen
    // below. setup_board comes last because it builds the board from these settings.
    apply_rule_defaults(b->settings, s.rules);
    b->settings.board_width = static_cast<int16_t>(s.width);
    b->settings.board_height = static_cast<int16_t>(s.height);
    b->settings.corner_parity = static_cast<int16_t>(s.parity);
    b->settings.men_per_side = static_cast<int16_t>(s.men);
    setup_board(*b);
    // game_perft takes the board as const and plays on copies, so perft below starts from the same
    // position.
    const uint64_t expected = game_perft(*b, s.depth);
    auto m = new_moves();
    EXPECT_EQ(perft(*b, *m, s.depth), expected);
    // Two counts of zero would agree as well, so this rules out a match on a board without moves.
    EXPECT_GT(expected, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, GamePathAgreesWithPerft,
    ::testing::Values(BoardShape{RULES_INTERNATIONAL, 6, 6, 0, 6, 7}, BoardShape{RULES_INTERNATIONAL, 5, 7, 1, 7, 6},
                      BoardShape{RULES_RUSSIAN, 6, 6, 1, 6, 7}, BoardShape{RULES_POOL, 7, 5, 0, 6, 7},
                      BoardShape{RULES_SPANISH, 4, 6, 0, 4, 8}, BoardShape{RULES_RUSSIAN, 10, 9, 1, 16, 4}),
    [](const ::testing::TestParamInfo<BoardShape>& info) {
        const BoardShape& s = info.param;
        // International and Russian occur twice in the list and test names must be unique, so the
        // size and parity are part of the name.
        return talven_test::rules_name(s.rules) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) +
               "_p" + std::to_string(s.parity);
    });

namespace {

// The side's unfiltered list generated at a block start: near the end of the
// move list the scan walks its square list instead of the square bits.
std::vector<std::array<int, 3>> side_moves_at(Board& b, MoveList& m, int base) {
    // The entries of a block stand at base + 1 to base + move_count, so one position can be
    // generated at two places in the list and compared.
    m.base = base;
    m.pieces_to_find = -1;
    generate_side_moves(b, m);
    std::vector<std::array<int, 3>> list;
    for (int i = 1; i <= m.move_count; ++i) {
        const int k = base + i;
        // captured is read only for a capture list. For simple moves a fixed 0 keeps old contents
        // of the list out of the comparison.
        list.push_back({m.from[k], m.offset[k], m.capture_found ? m.captured[k] : 0});
    }
    // The calls that follow use the same list with its entries counted from 1 again.
    m.base = 0;
    return list;
}

}  // namespace

TEST(MoveGeneration, CountingPassAgreesWithTheGenerator) {
    // Random games on several boards: the count equals the generated list when
    // the side has no capture, and is -1 when it has one; the capture test
    // agrees, and the list from the square bits is the walked list.
    const BoardShape shapes[] = {
        {RULES_INTERNATIONAL, 10, 10, 0, 20, 0}, {RULES_SPANISH, 8, 8, 1, 12, 0}, {RULES_RUSSIAN, 7, 9, 0, 12, 0}};
    RandomGenerator random;
    auto m = new_moves();
    int captures = 0, simple = 0;
    for (const BoardShape& s : shapes) {
        for (int game = 0; game < 30; ++game) {
            Board b = talven_test::new_board();
            apply_rule_defaults(b.settings, s.rules);
            b.settings.board_width = static_cast<int16_t>(s.width);
            b.settings.board_height = static_cast<int16_t>(s.height);
            b.settings.men_per_side = static_cast<int16_t>(s.men);
            setup_board(b);
            // The number of steps is capped, since a random game between kings need not come to an
            // end.
            for (int step = 0; step < 200; ++step) {
                count_pieces(b);
                // The count covers a whole side and is compared only between sequences, so the 0
                // is a filler that no check reads.
                const int count = b.continuation ? 0 : count_simple_moves(b);
                const std::vector<Move> moves = legal_moves(b, *m);
                if (!b.continuation) {
                    // capture_found is the value legal_moves has just left in m; side_has_capture
                    // must reach the same answer.
                    EXPECT_EQ(side_has_capture(b), m->capture_found != 0);
                    EXPECT_EQ(side_moves_at(b, *m, 0), side_moves_at(b, *m, MOVE_LIST_SIZE - 100));
                    if (m->capture_found) {
                        EXPECT_EQ(count, -1);
                        ++captures;
                    } else {
                        EXPECT_EQ(count, static_cast<int>(moves.size()));
                        ++simple;
                    }
                }
                // In the middle of a capture the side's full list does not apply, so m is refilled
                // with the steps of the jumping piece.
                if (b.continuation) find_move(b, *m, b.last_step_to, -1);
                const int n = b.continuation ? m->move_count : static_cast<int>(moves.size());
                if (n == 0) break;
                // pick runs from 1 to n. It indexes m directly, whose entries start at 1, and the
                // vector with pick - 1.
                const int pick = 1 + random.next() % n;
                const int from = b.continuation ? m->from[pick] : moves[pick - 1].from;
                const int to = b.continuation ? from + m->offset[pick] : moves[pick - 1].to;
                ASSERT_EQ(play_game_move(b, *m, from, to, nullptr), 0);
                if (!b.continuation) b.side_to_move = opponent_of(b.side_to_move);
            }
        }
    }
    // The totals show that both kinds of position were met often; without them the comparisons
    // above could pass by hardly running.
    EXPECT_GT(captures, 100);
    EXPECT_GT(simple, 100);
}

/*
 * Checks board setup, move legality and value, the turning of discs, the move record, the end of a
 * game, move-tree counts and square names against fixed expected results. Boards are drawn as rows
 * of text, with `x` for black, `O` for white, `#` for a cut square and `.` for an empty one, and
 * comparing pictures taken before and after a call shows what it changed. Trial moves go through
 * try_move and real ones through play_move. play_move leaves side_to_move alone, so a test that
 * needs the other side to move has to set it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board.h"
#include "fixtures.h"
#include "perft.h"

namespace {

using namespace tornix;
using tornix_test::from_picture;
using tornix_test::make_game;
using tornix_test::picture_of;
using tornix_test::sq;

struct ShapeCase {
    const char* name;
    int width, shape;
    std::string picture;
    int playable;
};

// `shape` is a set of four bits, each cutting one or two squares at every corner. For corner9,
// shape 9 is bits 0 and 3, which cut 1 + 2 squares a corner, so 81 - 4 * 3 = 69 stay playable.
const ShapeCase SHAPE_CASES[] = {
    {"plain8", 8, 0, "........\n........\n........\n...Ox...\n...xO...\n........\n........\n........\n", 64},
    {"block8", 8, 7, "##....##\n##....##\n........\n...Ox...\n...xO...\n........\n##....##\n##....##\n", 48},
    {"all8", 8, 15, "###..###\n##....##\n#......#\n...Ox...\n...xO...\n#......#\n##....##\n###..###\n", 40},
    {"edges8", 8, 2, ".#....#.\n#......#\n........\n...Ox...\n...xO...\n........\n#......#\n.#....#.\n", 56},
    // The start discs stand on the four cut centre squares and count as playable.
    {"centre4", 4, 4, "....\n.Ox.\n.xO.\n....\n", 16},
    {"odd5", 5, 0, ".....\n.Ox..\n.xO..\n.....\n.....\n", 25},
    {"corner9", 9, 9,
     "#.#...#.#\n.........\n#.......#\n...Ox....\n...xO....\n.........\n#.......#\n.........\n#.#...#.#\n", 69},
};

class StartPosition : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(StartPosition, CutsTheCornersThenPlacesTheDiscs) {
    const ShapeCase& c = GetParam();
    auto g = make_game(c.width, c.shape);
    EXPECT_EQ(picture_of(*g), c.picture);
    EXPECT_EQ(g->playable_squares, c.playable);
    EXPECT_EQ(g->side_to_move, BLACK);
    EXPECT_EQ(g->record.length, 0);
    EXPECT_EQ(g->standard_start, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartPosition, ::testing::ValuesIn(SHAPE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Every one of the sixteen shapes cuts exactly the mirror images of its bits' squares.
TEST(StartPosition, EveryShapeCutsItsBitsSquaresAndTheirMirrors) {
    // One entry per shape bit, as one-based (x, y) squares of the top left corner. Off-diagonal
    // squares come in pairs, which keeps the cut symmetric about the diagonal.
    const std::vector<std::vector<std::pair<int, int>>> bit_squares = {
        {{1, 1}}, {{2, 1}, {1, 2}}, {{2, 2}}, {{3, 1}, {1, 3}}};
    for (int shape = 0; shape < CORNER_SHAPES; ++shape) {
        auto g = make_game(10, shape);
        std::set<int> cut;
        for (int bit = 0; bit < 4; ++bit) {
            if (!(shape & (1 << bit))) continue;
            // On a board 10 wide the mirror of column a is 11 - a, so (3, 1) also cuts (8, 1), (3,
            // 10) and (8, 10).
            for (auto [a, b] : bit_squares[bit])
                for (auto [x, y] : {std::pair{a, b}, {11 - a, b}, {a, 11 - b}, {11 - a, 11 - b}})
                    cut.insert(square_index(*g, x, y));
        }
        for (int y = 1; y <= 10; ++y)
            for (int x = 1; x <= 10; ++x) {
                const int i = square_index(*g, x, y);
                // Comparing two truth values catches both a square that should have been cut and
                // one that was cut without its bit being set.
                EXPECT_EQ(g->board[i] == OFF_BOARD, cut.count(i) == 1) << "shape " << shape << " x " << x << " y " << y;
            }
        EXPECT_EQ(g->playable_squares, 100 - int(cut.size())) << shape;
    }
}

TEST(MoveTest, BlacksFirstMovesOnTheStandardBoard) {
    auto g = make_game(8);
    std::set<std::string> legal;
    for (int y = 1; y <= 8; ++y)
        for (int x = 1; x <= 8; ++x) {
            if (g->board[square_index(*g, x, y)] != EMPTY) continue;
            if (!try_move(*g, x, y, BLACK, TEST).legal) continue;
            char name[4];
            format_square(x, y, name);
            legal.insert(name);
        }
    EXPECT_EQ(legal, (std::set<std::string>{"C4", "D3", "E6", "F5"}));
}

// One move on a small board. `value` is the weight of the square played plus twice the weights of
// the discs turned, counted positive for white and negative for black.
struct ValueCase {
    const char* name;
    std::vector<std::string> board;
    const char* square;
    int side;
    // Squares left out add nothing to the expected value. The disc that closes a line is never
    // counted, which the 40 on B2 in the first case would expose.
    std::vector<std::pair<const char*, int>> weights;
    int legal, value, flips;
    std::string after;
};

// In one_line_black the turned discs weigh 1 + 2 + 3 = 6, so the value is -(5 + 12) = -17. An
// illegal move turns nothing but still reports the weight of its own square, hence the -3 in two
// of the cases.
const ValueCase VALUE_CASES[] = {
    {"one_line_black",
     {"......", ".xOOO.", "......", "......"},
     "F2",
     BLACK,
     {{"F2", 5}, {"E2", 1}, {"D2", 2}, {"C2", 3}, {"B2", 40}},
     1,
     -(5 + 2 * 6),
     3,
     "......\n.xxxxx\n......\n......\n"},
    {"one_line_white",
     {"......", ".Oxx..", "......", "......"},
     "E2",
     WHITE,
     {{"E2", -2}, {"D2", 4}, {"C2", 7}},
     1,
     -2 + 2 * 11,
     2,
     "......\n.OOOO.\n......\n......\n"},
    {"into_a_cut_square",
     {"#OOO..", "x.....", "......", "......"},
     "E1",
     BLACK,
     {{"E1", 3}},
     0,
     -3,
     0,
     "#OOO..\nx.....\n......\n......\n"},
    {"through_a_cut_square",
     {"x#OO..", "......", "......", "......"},
     "E1",
     BLACK,
     {},
     0,
     0,
     0,
     "x#OO..\n......\n......\n......\n"},
    {"into_the_border",
     {"OOO...", "......", "......", "......"},
     "D1",
     BLACK,
     {{"D1", 3}},
     0,
     -3,
     0,
     "OOO...\n......\n......\n......\n"},
    {"line_ends_empty",
     {".OO...", "......", "......", "......"},
     "D1",
     BLACK,
     {},
     0,
     0,
     0,
     ".OO...\n......\n......\n......\n"},
    {"two_directions",
     {"x.....", ".O....", "..O...", "xOO..."},
     "D4",
     BLACK,
     {{"D4", 1}, {"C4", 2}, {"B4", 3}, {"C3", 100}},
     1,
     -(1 + 2 * (2 + 3) + 2 * 100),
     4,
     "x.....\n.x....\n..x...\nxxxx..\n"},
    {"diagonal_and_column",
     {"x..x", ".O.O", "..OO", "...."},
     "D4",
     BLACK,
     {{"C3", 2}, {"B2", 1}, {"D3", 5}, {"D2", 5}},
     1,
     -(2 * 3 + 2 * 10),
     4,
     "x..x\n.x.x\n..xx\n...x\n"},
};

class MoveValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(MoveValue, AddsTheWeightsAndTurnsTheLines) {
    const ValueCase& c = GetParam();
    auto g = from_picture(c.board);
    for (auto [name, w] : c.weights) g->square_weight[sq(*g, name)] = int16_t(w);
    int x = 0, y = 0;
    ASSERT_TRUE(parse_square(*g, c.square, x, y));
    const std::string before = picture_of(*g);
    const MoveTest t = try_move(*g, x, y, c.side, TEST);
    // A trial must leave the board as it was, or the real move below would start from a different
    // position.
    EXPECT_EQ(picture_of(*g), before);
    EXPECT_EQ(t.legal, c.legal);
    EXPECT_EQ(t.value, c.value);
    EXPECT_EQ(t.flips, c.flips);
    const MoveTest f = play_move(*g, x, y, c.side);
    EXPECT_EQ(f.value, t.value);
    EXPECT_EQ(picture_of(*g), c.after);
    // `legal` is 1 or 0, so it doubles as the expected record length: only a legal move adds an
    // entry.
    EXPECT_EQ(g->record.length, c.legal);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MoveValue, ::testing::ValuesIn(VALUE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Logs the animation calls as text in the order they arrive, so one comparison covers squares,
// order and the final blink.
struct Recorder : MoveAnimator {
    std::vector<std::string> events;
    void draw_turned(int x, int y) override {
        char name[4];
        format_square(x, y, name);
        events.push_back(name);
    }
    void blink_placed(int x, int y, int colour) override {
        char name[4];
        format_square(x, y, name);
        events.push_back(std::string("blink ") + name + " " + std::to_string(colour));
    }
};

TEST(PlayMove, TurnsTheDirectionsInOrderThenBlinksThePlacedDisc) {
    // C3 is surrounded by eight white discs, each backed by a black one, so every direction turns
    // exactly one disc and the log shows the order in which directions are tried.
    auto g = from_picture({"x.x.x", ".OOO.", "xO.Ox", ".OOO.", "x.x.x"});
    g->pass_count = 1;
    Recorder r;
    const MoveTest t = play_move(*g, 3, 3, BLACK, &r);
    EXPECT_EQ(t.flips, 8);
    EXPECT_EQ(r.events, (std::vector<std::string>{"B3", "B4", "B2", "D3", "D2", "D4", "C4", "C2", "blink C3 2"}));
    EXPECT_EQ(g->pass_count, 0);
    ASSERT_EQ(g->record.length, 1);
    // A record word packs x + 32 * y + 1024 * side, here 3 + 96 + 2048 = 2147. Entries start at
    // words[1], not words[0].
    EXPECT_EQ(g->record.words[1], 3 + 32 * 3 + 1024 * BLACK);
    EXPECT_EQ(g->side_to_move, BLACK);  // callers switch
}

TEST(PlayMove, AnIllegalSquareChangesNothing) {
    auto g = make_game(8);
    // Starting from 1 rather than 0 shows that an illegal move does not reset the pass count as a
    // legal one does.
    g->pass_count = 1;
    const std::string before = picture_of(*g);
    Recorder r;
    EXPECT_EQ(play_move(*g, 1, 1, BLACK, &r).legal, 0);
    EXPECT_EQ(picture_of(*g), before);
    EXPECT_EQ(g->record.length, 0);
    EXPECT_EQ(g->pass_count, 1);
    EXPECT_TRUE(r.events.empty());
}

TEST(PlayMove, TheRecordWordNamesTheSideToMove) {
    auto g = make_game(8);
    ASSERT_TRUE(play_move(*g, 3, 4, BLACK).legal);
    g->side_to_move = WHITE;
    record_pass(*g);
    ASSERT_EQ(g->record.length, 2);
    EXPECT_EQ(g->record.words[1], 3 + 32 * 4 + 2048);
    // A pass has no square, so x and y are 0 and only white's side code, 1, is left in the word.
    EXPECT_EQ(g->record.words[2], 1024);
}

TEST(PlayMove, AFullRecordDropsFurtherEntries) {
    auto g = make_game(8);
    // Goes five past the limit: the extra passes must leave the length at MAX_RECORD instead of
    // growing it.
    for (int i = 0; i < MAX_RECORD + 5; ++i) record_pass(*g);
    EXPECT_EQ(g->record.length, MAX_RECORD);
}

TEST(GameOver, TwoPassesEndTheGameAndAMoveResetsTheCount) {
    auto g = make_game(8);
    g->pass_count = 1;
    EXPECT_FALSE(game_over(*g));
    ASSERT_TRUE(play_move(*g, 3, 4, BLACK).legal);
    EXPECT_EQ(g->pass_count, 0);
    g->pass_count = 2;
    EXPECT_TRUE(game_over(*g));
}

TEST(GameOver, DiscsReachingThePlayableSquaresEndTheGame) {
    auto g = from_picture({"OOOO", "xxx.", "xxxx", "####"});
    EXPECT_FALSE(game_over(*g));
    // The bottom row is cut, so 12 squares are playable and this disc is the twelfth. The count is
    // then 7 black to 5 white.
    g->board[sq(*g, "D2")] = WHITE;
    EXPECT_TRUE(game_over(*g));
    EXPECT_STREQ(result_text(*g), "Black wins!");
    // The same discs give the opposite winner, since in this mode the side with fewer discs wins.
    g->settings.play_to_lose = 1;
    EXPECT_STREQ(result_text(*g), "White wins!");
}

TEST(GameOver, AFullBoardWithEqualCountsIsADrawInBothModes) {
    auto g = from_picture({"OOOO", "OOOO", "xxxx", "xxxx"});
    EXPECT_TRUE(game_over(*g));
    EXPECT_STREQ(result_text(*g), "Its a draw!");
    g->settings.play_to_lose = 1;
    EXPECT_STREQ(result_text(*g), "Its a draw!");
}

TEST(GameOver, TheEndSoundPlaysOncePerGame) {
    auto g = make_game(8);
    EXPECT_TRUE(take_end_sound(*g));
    EXPECT_FALSE(take_end_sound(*g));
    // Starting a new game re-arms the sound; until then the first take_end_sound call uses it up.
    new_game(*g);
    EXPECT_TRUE(take_end_sound(*g));
}

TEST(Perft, TheStandardBoardMatchesThePublicCounts) {
    auto g = make_game(8);
    // Leaf counts for depths 1 to 6, so depth d is found at index d - 1. The picture check
    // afterwards shows that perft takes back the moves it tries.
    const uint64_t expected[] = {4, 12, 56, 244, 1396, 8200};
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(perft(*g, d), expected[d - 1]) << d;
    EXPECT_EQ(picture_of(*g), picture_of(*make_game(8)));
}

// Deep enough to finish every game: the 60060 games of 4 x 4 reversi.
TEST(Perft, EveryGameOnFourByFourIsOneLeaf) {
    auto g = make_game(4);
    // Twelve squares are empty and at most one pass can come before a move, since two in a row end
    // the game. Even the longest game therefore ends before 30 plies.
    EXPECT_EQ(perft(*g, 30), 60060u);
}

TEST(Perft, AForcedPassIsOnePlyAndAFinishedGameOneLeaf) {
    // Black's B1 has only white's A1 beside it, and beyond that lies the border, so Black has
    // nothing to enclose.
    auto g = from_picture({"Ox..", "....", "....", "...."});
    EXPECT_FALSE(has_legal_move(*g, BLACK));
    EXPECT_EQ(perft(*g, 1), 1u);  // the pass
    EXPECT_EQ(perft(*g, 2), 1u);  // then White's only move, C1
    EXPECT_EQ(perft(*g, 5), 1u);  // Black is wiped out: the game is over
    auto full = from_picture({"OOOO", "OOOO", "xxxx", "xxx."});
    full->board[sq(*full, "D4")] = BLACK;
    EXPECT_EQ(perft(*full, 3), 1u);
}

TEST(SquareNames, ParseAndFormatAgree) {
    auto g = make_game(19);
    char name[4];
    format_square(19, 19, name);
    EXPECT_STREQ(name, "S19");
    int x = 0, y = 0;
    EXPECT_TRUE(parse_square(*g, "s19", x, y));
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 19);
    // These cover a column past S, rows 0 and 20 on a board of 19, a missing row, swapped order, a
    // trailing letter and too many digits.
    for (const char* bad : {"T1", "A0", "A20", "A", "1A", "A1x", "A001"})
        EXPECT_FALSE(parse_square(*g, bad, x, y)) << bad;
}

}  // namespace

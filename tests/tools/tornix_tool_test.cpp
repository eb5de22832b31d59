/*
 * Runs the tornix analyse entry in process and checks how strictly it reads --counts and --moves,
 * by exit code, refusal text and printed output. The limits expected in the refusals come from the
 * game's own code: a board set up with the same width and shape gives the number of squares, and a
 * game played to its end gives the move list that the tool must accept whole but not with anything
 * added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "games/tornix/board.h"
#include "tool_runner.h"

namespace {

// No book and a fixed random state keep book moves and a varying seed out of the result. Only an
// empty option name is skipped; an empty value is still passed on as a word, which the --counts
// row with "" needs.
std::vector<std::string> analyse_words(int width, int shape, const std::string& extra_option = "",
                                       const std::string& value = "") {
    std::vector<std::string> words{"--width",   std::to_string(width), "--shape", std::to_string(shape),
                                   "--no-book", "--rand-state",        "1"};
    if (!extra_option.empty()) words.insert(words.end(), {extra_option, value});
    return words;
}

// The settings must be filled in before new_game, which works out playable_squares from them.
int playable_squares(int width, int shape) {
    auto g = std::make_unique<tornix::ReversiGame>();
    g->settings.board_width = g->settings.board_height = int16_t(width);
    g->settings.corner_shape = int16_t(shape);
    tornix::new_game(*g);
    return g->playable_squares;
}

// A whole game on the board: the first legal square in reading order, or a
// pass, until the game is over.
std::string played_out_game(int width, int shape) {
    auto g = std::make_unique<tornix::ReversiGame>();
    g->settings.board_width = g->settings.board_height = int16_t(width);
    g->settings.corner_shape = int16_t(shape);
    tornix::new_game(*g);
    std::string words;
    while (!tornix::game_over(*g)) {
        bool moved = false;
        for (int y = 1; y <= width && !moved; ++y)
            for (int x = 1; x <= width && !moved; ++x) {
                if (g->board[tornix::square_index(*g, x, y)] != tornix::EMPTY) continue;
                // play_move is test and move in one: once it reports a legal move the disc is
                // down, so moved has to stop both loops before the same side plays again.
                if (!tornix::play_move(*g, x, y, g->side_to_move).legal) continue;
                char name[4];
                tornix::format_square(x, y, name);
                words += std::string(words.empty() ? "" : " ") + name;
                moved = true;
            }
        if (!moved) {
            // A pass does not go through play_move, so it is counted here; the side still changes
            // below.
            g->pass_count = int16_t(g->pass_count + 1);
            words += words.empty() ? "pass" : " pass";
        }
        g->side_to_move = int16_t(tornix::opponent(g->side_to_move));
    }
    return words;
}

// Counts a word at its first character, so "C4 pass E3" gives 3. A pass counts as a move, as it
// does in the tool's "after move" number.
int word_count(const std::string& words) {
    int n = 0;
    bool in_word = false;
    for (char c : words) {
        if (c != ' ' && !in_word) ++n;
        in_word = c != ' ';
    }
    return n;
}

}  // namespace

// --counts takes two counts of discs, digits only, that fit on the board:
// everything else is refused with the board's bound.
TEST(TornixTool, CountsAreReadStrictlyAndBoundByTheBoardsSquares) {
    // The row 64,0 would fit a full 8 x 8 board. It tests the bound of the cut board only while
    // shape 7 leaves fewer than 64 squares.
    const int cut = playable_squares(8, 7);
    ASSERT_LT(cut, 64);  // the shape cuts squares off
    struct Case {
        int width, shape;
        const char* counts;
        bool taken;
    };
    // 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; 2147483647,1 would overflow a signed
    // 32-bit sum. In 18,19 each count fits but the total, 37, is one more than the 36 squares,
    // while 36,0 and 18,18 fill the board exactly.
    const Case cases[] = {
        {6, 0, "4294967297,0", false},
        {6, 0, "2147483647,1", false},
        {6, 0, "37,0", false},
        {6, 0, "0,37", false},
        {6, 0, "18,19", false},
        {6, 0, "-0,5", false},
        {6, 0, "+1,2", false},
        {6, 0, "1,2,3", false},
        {6, 0, "1", false},
        {6, 0, ",", false},
        {6, 0, "20, 2", false},
        {6, 0, " 1,2", false},
        {6, 0, "0x1,0", false},
        {6, 0, "", false},
        {8, 7, "64,0", false},
        {6, 0, "36,0", true},
        {6, 0, "18,18", true},
        {6, 0, "0,0", true},
        {8, 0, "20,20", true},
    };
    for (const Case& c : cases) {
        const ToolRun r = run_analyse("tornix", analyse_words(c.width, c.shape, "--counts", c.counts));
        if (c.taken) {
            EXPECT_EQ(r.code, tools::EXIT_OK) << c.counts << ": " << r.error;
            // rfind from position 0 can match only at the very start, so this asks whether the
            // output begins with "move ".
            EXPECT_EQ(r.out.rfind("move ", 0), 0u) << c.counts << ": " << r.out;
            continue;
        }
        const int squares = playable_squares(c.width, c.shape);
        EXPECT_EQ(r.code, tools::EXIT_BAD_INPUT) << c.counts;
        EXPECT_EQ(r.error, "--counts: expected WHITE,BLACK (two counts of discs, together at most " +
                               std::to_string(squares) + "), got " + c.counts);
        EXPECT_EQ(r.out, "") << c.counts;
    }
}

// The listed moves may lead up to the end of the game but not past it.
TEST(TornixTool, MovesAfterTheEndOfTheGameAreRefused) {
    for (int width : {4, 6}) {
        const std::string game = played_out_game(width, 0);
        const int n = word_count(game);
        // The whole game must pass first; otherwise the refusals below could come from a bad list
        // and not from what was added.
        const ToolRun whole = run_analyse("tornix", analyse_words(width, 0, "--moves", game));
        EXPECT_EQ(whole.code, tools::EXIT_OK) << game << ": " << whole.error;
        for (const char* after : {" pass", " pass pass", " A1"}) {
            const ToolRun r = run_analyse("tornix", analyse_words(width, 0, "--moves", game + after));
            EXPECT_EQ(r.code, tools::EXIT_BAD_INPUT) << game << after;
            // The number is that of the last move played, so it stays n even when two passes are
            // added.
            EXPECT_EQ(r.error, "--moves: the game is over after move " + std::to_string(n)) << game << after;
            EXPECT_EQ(r.out, "");
        }
    }
}

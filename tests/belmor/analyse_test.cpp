// The analyse entry end to end: replay, the printed line, the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "five.h"
#include "tool_runner.h"

namespace {

ToolRun analyse(const std::vector<std::string>& words) { return run_analyse("belmor", words); }

// Four characters hold the column letter, a row of up to two digits and the terminator, as in
// "S12".
std::string name_of(int x, int y) {
    char name[4];
    belmor::format_point(x, y, name);
    return name;
}

// The computer plays both sides from the start until a move ends the game.
struct SelfPlay {
    std::vector<std::string> points;  // every move, the last one ending the game
    std::string last_line;            // what analyse prints for the last move
};

// The seed is taken by value, so the caller's copy does not move. White starts, as five_new_game
// leaves it, and both sides choose with the same generator state running on from move to move.
SelfPlay self_play(int size, int grid, int lose, uint32_t seed) {
    belmor::FiveGame g;
    g.settings = {size, grid, lose};
    belmor::five_new_game(g);
    SelfPlay play;
    // One round per point bounds the loop. If no move ends the game, last_line stays empty, and
    // that is how a caller can tell.
    for (int k = 0; k < size * size; ++k) {
        const uint32_t before = seed;
        const belmor::PointChoice c = belmor::choose_point(g, seed);
        if (!c.found) break;
        play.points.push_back(name_of(c.x, c.y));
        if (belmor::play_point(g, c.x, c.y)) {
            // The state printed after "rand" is the one choose_point leaves behind, with any tie
            // draws already taken.
            play.last_line = "move " + play.points.back() + " score " + std::to_string(c.value) + " rand " +
                             std::to_string(seed) + " ends\n";
            seed = before;
            break;
        }
        // play_point leaves the side to move unchanged, so the caller must switch it before the
        // next choice.
        g.side = belmor::other_side(g.side);
    }
    return play;
}

// The count lets a caller leave off the final moves; a count of 0 gives an empty string.
std::string joined(const std::vector<std::string>& points, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += (i ? " " : "") + points[i];
    return s;
}

TEST(BelmorAnalyse, PrintsTheChoiceAndEndsForTheLastMoveOfAGame) {
    for (int lose : {0, 1}) {
        const SelfPlay play = self_play(9, 0, lose, 1);
        ASSERT_FALSE(play.last_line.empty()) << "no game end with lose " << lose;
        // A non-empty last_line means at least one point was stored, so the size minus one cannot
        // wrap round.
        const std::string before_last = joined(play.points, play.points.size() - 1);
        // The generator state before the last choice is replayed in C++ here.
        belmor::FiveGame g;
        g.settings = {9, 0, lose};
        belmor::five_new_game(g);
        uint32_t seed = 1;
        // Stops one move short: with 20 points it replays 19, which leaves seed at the state the
        // last choice starts from. That state goes to --rand-state, so analyse has to find the
        // same final move.
        for (size_t i = 0; i + 1 < play.points.size(); ++i) {
            const belmor::PointChoice c = belmor::choose_point(g, seed);
            belmor::play_point(g, c.x, c.y);
            g.side = belmor::other_side(g.side);
        }
        std::vector<std::string> words = {"--size",  "9",        "--grid", "0", "--rand-state", std::to_string(seed),
                                          "--moves", before_last};
        // --lose is a bare flag; BadInputIsExitTwo checks that a value after it is refused.
        if (lose) words.push_back("--lose");
        const ToolRun run = analyse(words);
        EXPECT_EQ(run.code, tools::EXIT_OK);
        EXPECT_EQ(run.out, play.last_line);
    }
}

TEST(BelmorAnalyse, FirstMoveOnEachGridMode) {
    for (int grid = 0; grid < belmor::GRID_MODES; ++grid) {
        belmor::FiveGame g;
        g.settings = {7, grid, 0};
        belmor::five_new_game(g);
        // choose_point advances this seed in place, so the expected line shows the later state
        // while the tool is given the starting 12345.
        uint32_t seed = 12345;
        const belmor::PointChoice c = belmor::choose_point(g, seed);
        const ToolRun run = analyse({"--size", "7", "--grid", std::to_string(grid), "--rand-state", "12345"});
        EXPECT_EQ(run.code, tools::EXIT_OK);
        EXPECT_EQ(run.out, "move " + name_of(c.x, c.y) + " score " + std::to_string(c.value) + " rand " +
                               std::to_string(seed) + "\n");
    }
}

TEST(BelmorAnalyse, BadInputIsExitTwo) {
    const SelfPlay play = self_play(9, 0, 0, 1);
    ASSERT_FALSE(play.points.empty());
    const std::string all = joined(play.points, play.points.size());
    // On a 9 x 9 board the columns end at I, so K5 is outside. The cases without --moves cover a
    // size and a grid mode out of range, then a missing --rand-state, a value after --lose and a
    // missing --size.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--moves", "A1"},         // not legal
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--moves", "E5 E5"},      // occupied
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--moves", "K5"},         // off the board
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--moves", all + " E5"},  // after the end
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--moves", all},          // the game has ended
        {"--size", "6", "--grid", "0", "--rand-state", "1"},
        {"--size", "9", "--grid", "4", "--rand-state", "1"},
        {"--size", "9", "--grid", "0"},
        {"--size", "9", "--grid", "0", "--rand-state", "1", "--lose", "1"},
        {"--grid", "0", "--rand-state", "1"},
    };
    for (const auto& words : cases) EXPECT_EQ(analyse(words).code, tools::EXIT_BAD_INPUT) << words.back();
}

}  // namespace

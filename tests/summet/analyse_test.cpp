// The analyse entry end to end: replay, the printed line, the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures.h"
#include "search.h"
#include "tool_runner.h"

namespace {

ToolRun analyse(const std::vector<std::string>& words) { return run_analyse("summet", words); }

// All five options are given on each call, so a test can spoil one value and keep the other four
// good. The moves travel as a single word, with captures such as A:B1 V:B3 parted by spaces.
std::vector<std::string> command(int size, int map, int negators, int iq, const std::string& moves) {
    return {"--size",     std::to_string(size),
            "--map",      std::to_string(map),
            "--negators", std::to_string(negators),
            "--iq",       std::to_string(iq),
            "--moves",    moves};
}

// Plays the computer's choices for both sides from the start; after each
// prefix of the game the tool must print the core's next choice.
void check_self_play(int size, int map, int negators, int iq) {
    summet::Game g = summet_test::map_game(size, map, negators);
    std::string moves;
    // Each round empties one cell, so a 4 x 4 grid allows at most 16 captures and the pass with n
    // = 16 must find no move.
    for (int n = 0; n <= size * size; ++n) {
        // The depth is worked out anew each round because it depends on how full the grid still
        // is, and the tool has to print the same number.
        const int depth = summet::search_depth(iq, summet::fill_percent(g));
        summet::SearchIO quiet;
        const summet::SearchResult r = summet::capture_search(g, depth, quiet);
        const ToolRun run = analyse(command(size, map, negators, iq, moves));
        ASSERT_EQ(run.code, tools::EXIT_OK) << moves;
        if (!r.found()) {
            EXPECT_EQ(run.out, "no move value " + std::to_string(r.value) + "\n");
            return;
        }
        char name[4];
        summet::cell_name(r.x, r.y, name);
        EXPECT_EQ(run.out, "move " + std::string(name) + " value " + std::to_string(r.value) + " depth " +
                               std::to_string(depth) + "\n")
            << moves;
        // The side letter comes from g.player, so the move is written down before the switch. The
        // capture also comes before it, so that the mover gets the score.
        moves += std::string(moves.empty() ? "" : " ") + (g.player == summet::ACROSS ? "A:" : "V:") + name;
        summet::capture_cell(g, r.x, r.y);
        summet::switch_player(g);
    }
    FAIL() << "the game did not end";
}

TEST(SummetAnalyse, ReplaysWholeGamesMoveByMove) {
    check_self_play(4, 1, 1, 7);
    check_self_play(4, 1, 0, 7);
    check_self_play(5, 9, 1, 3);
}

TEST(SummetAnalyse, FirstMoveOnMap1) {
    const ToolRun run = analyse({"--size", "8", "--map", "1", "--iq", "9"});
    EXPECT_EQ(run.code, tools::EXIT_OK);
    EXPECT_EQ(run.out.rfind("move ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(" depth 9\n"), std::string::npos) << run.out;
}

// Across took the last 5 in negate mode and leads nothing: Vertical has no
// move and keeps its 34 - 9 lead.
TEST(SummetAnalyse, NoMoveValueKeepsTheLead) {
    // On this grid Vertical takes 9, 25 and 2 for 36, and Across 5, 4 and 5 for 14. A:C3 is the
    // negator, so V:C1 costs 2 and A:D1 costs 5, leaving 34 and 9. Column D is then empty, and the
    // line must read 25 + 20000 = 20025.
    const ToolRun run = analyse(command(4, 3, 1, 7, "A:B1 V:B3 A:D3 V:D4 A:A4 V:A3 A:C3 V:C1 A:D1"));
    EXPECT_EQ(run.code, tools::EXIT_OK);
    EXPECT_EQ(run.out, "no move value " + std::to_string(34 - 9 + 20000) + "\n");
}

TEST(SummetAnalyse, BadInputIsRefusedWithItsName) {
    // A1 and B2 are both empty on this map. B1 holds 2 and is a good first capture, so the
    // two-move case fails on its second move only.
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {command(8, 1, 1, 9, "A:A1"), "illegal capture A:A1"},
        {command(8, 1, 1, 9, "A:B2"), "illegal capture A:B2"},
        {command(8, 1, 1, 9, "V:B1"), "V:B1 is out of turn"},
        {command(8, 1, 1, 9, "A:B1 A:B3"), "A:B3 is out of turn"},
        {command(4, 1, 1, 9, "A:E1"), "bad capture A:E1"},
        {command(8, 1, 1, 9, "B1"), "bad capture B1"},
        {command(8, 0, 1, 9, ""), "--map"},
        {command(9, 1, 1, 9, ""), "--size"},
        {command(8, 1, 2, 9, ""), "--negators"},
        {command(8, 1, 1, 10, ""), "--iq"},
        {{"--size", "8", "--map", "1"}, "--iq"},
        {{"--size", "8", "--map", "1", "--iq", "5", "--depth", "3"}, "--depth"},
    };
    for (const auto& c : cases) {
        tools::ToolArgs args("analyse", c.words);
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(tools::find_game("summet")->analyse(args, out), tools::EXIT_BAD_INPUT) << c.message;
        // Still being at position 0 shows that no part of a result was printed before the refusal.
        EXPECT_EQ(std::ftell(out), 0L) << c.message;
        std::fclose(out);
        EXPECT_NE(args.error().find(c.message), std::string::npos) << args.error();
    }
}

}  // namespace

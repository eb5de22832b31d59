/*
 * Calls the analyse and perft entries of the talven game as the command line would, and checks
 * exit code, error text and printed output together. run_entry finds the game, parses the words
 * into ToolArgs, lets the entry print to a temporary file and returns all three results in a
 * ToolRun. Refused options, successful runs and a search that fails after its options were
 * accepted have different exit codes.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "tool.h"

namespace {

struct ToolRun {
    int code;
    std::string error;
    std::string out;
};

// The words must include --game themselves; this function adds nothing to them. The error text is
// read after the call, so it also covers complaints raised while the entry reads its options.
ToolRun run_entry(bool analyse, const std::vector<std::string>& words) {
    const tools::GameTools* game = tools::find_game("talven");
    tools::ToolArgs args(analyse ? "analyse" : "perft", words);
    std::FILE* out = std::tmpfile();
    const int code = (analyse ? game->analyse : game->perft)(args, out);
    // The same stream was just written, and C requires a repositioning call before reading from
    // it. Without it the text would not be read from the start.
    std::rewind(out);
    char line[256] = "";
    std::string text;
    while (std::fgets(line, sizeof line, out)) text += line;
    std::fclose(out);
    return {code, args.error(), text};
}

}  // namespace

// Each loosely read option of the old tools is now refused, naming it.
TEST(TalvenTool, BadOptionsAreRefused) {
    struct Case {
        bool analyse;
        std::vector<std::string> words;
        const char* error;
    };
    // The upper limit of --men follows the board: 25 on 10 x 10, 16 on 8 x 8 and 7 on 6 x 5, a
    // quarter of the squares rounded down. Several values sit just past an integer width: 65536
    // would become 0 in 16 bits, 4294967296 would become 0 in 32 bits, and 2147483648 is one more
    // than a signed 32-bit int holds. --depth belongs to perft alone and --iq to analyse alone, so
    // each is refused by the other.
    const Case cases[] = {
        {true, {"--width", "-1"}, "--width wants a decimal number from 4 to 10, not '-1'"},
        {true, {"--width", "11"}, "--width wants a decimal number from 4 to 10, not '11'"},
        {true, {"--height", "-7"}, "--height wants a decimal number from 4 to 10, not '-7'"},
        {true, {"--iq", "100000"}, "--iq wants a decimal number from 0 to 32767, not '100000'"},
        {true, {"--iq", "65536"}, "--iq wants a decimal number from 0 to 32767, not '65536'"},
        {true, {"--iq", "-1"}, "--iq wants a decimal number from 0 to 32767, not '-1'"},
        {true, {"--men", "100000"}, "--men wants a decimal number from 1 to 25, not '100000'"},
        {true, {"--rules", "pool", "--men", "17"}, "--men wants a decimal number from 1 to 16, not '17'"},
        {true, {"--width", "6", "--height", "5", "--men", "8"}, "--men wants a decimal number from 1 to 7, not '8'"},
        {true, {"--men", "0"}, "--men wants a decimal number from 1 to 25, not '0'"},
        {true, {"--parity", "-3"}, "--parity wants a decimal number from 0 to 1, not '-3'"},
        {true, {"--parity", "7"}, "--parity wants a decimal number from 0 to 1, not '7'"},
        {true, {"--rules", "chess"}, "--rules wants one of international, spanish, pool, russian, not 'chess'"},
        {true,
         {"--rand-state", "4294967296"},
         "--rand-state wants a decimal number from 0 to 4294967295, not '4294967296'"},
        {true,
         {"--depth", "3"},
         "--depth is not an option here (it takes --game --rules --width --height --parity --men --iq --rand-state "
         "--fen)"},
        {true,
         {"--fen", "W:W4294967327:B1"},
         "bad position W:W4294967327:B1: square 4294967327 is not on the board (1-50)"},
        {true, {"--fen", "W:W31,31"}, "bad position W:W31,31: square 31 is given twice"},
        {true, {"--fen", "W:W50-1"}, "bad position W:W50-1: range 50-1 runs backwards"},
        {true, {"--fen", "W:W3:B20"}, "bad position W:W3:B20: a white man on square 3 stands on its crowning row"},
        {false, {"--depth", "2147483648"}, "--depth wants a decimal number from 1 to 67, not '2147483648'"},
        {false, {"--depth", "0"}, "--depth wants a decimal number from 1 to 67, not '0'"},
        {false,
         {"--iq", "20"},
         "--iq is not an option here (it takes --game --rules --width --height --parity --men --depth)"},
        {false, {"--depth", "2", "--depth", "3"}, "--depth is given twice"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"--game", "talven"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const ToolRun r = run_entry(c.analyse, words);
        EXPECT_EQ(r.code, tools::EXIT_BAD_INPUT) << testing::PrintToString(c.words);
        EXPECT_EQ(r.error, c.error);
        // A refusal must come before anything is printed, so a caller never sees half a result.
        EXPECT_EQ(r.out, "");
    }
}

TEST(TalvenTool, GoodCommandLinesPrintTheirLines) {
    ToolRun r = run_entry(false, {"--game", "talven", "--rules", "russian", "--width", "8", "--height", "8", "--parity",
                                  "0", "--men", "12", "--depth", "3"});
    EXPECT_EQ(r.code, tools::EXIT_OK) << r.error;
    // White has 7 first moves and Black 7 replies to each, giving 49. The third count stays below
    // 7 x 49 = 343 because compulsory captures cut the choice in some lines.
    EXPECT_EQ(r.out, "depth 1: 7\ndepth 2: 49\ndepth 3: 302\n");

    r = run_entry(true, {"--game", "talven", "--rules", "international", "--iq", "15", "--rand-state", "5", "--fen",
                         "W:W31,32:B19"});
    EXPECT_EQ(r.code, tools::EXIT_OK) << r.error;
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // chosen move open.
    EXPECT_EQ(r.out.rfind("move ", 0), 0u) << r.out;

    // White is to move but has no pieces. That is a valid position with a normal exit code,
    // reported as having no move.
    r = run_entry(true, {"--game", "talven", "--fen", "W:B19"});
    EXPECT_EQ(r.code, tools::EXIT_OK) << r.error;
    EXPECT_EQ(r.out.rfind("no move positions ", 0), 0u) << r.out;
}

// A search that runs into its ply limit has no result: a failed run.
TEST(TalvenTool, PlyLimitStopIsAFailedRun) {
    // 1010 lies within the 0 to 32767 that --iq accepts, so the options pass and the failure comes
    // from the search itself. That is why the code is EXIT_FAILED and not EXIT_BAD_INPUT, and the
    // empty output shows that no partial move is printed.
    const ToolRun r = run_entry(true, {"--game", "talven", "--rules", "pool", "--iq", "1010"});
    EXPECT_EQ(r.code, tools::EXIT_FAILED);
    EXPECT_EQ(r.out, "");
}

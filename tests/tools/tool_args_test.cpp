/*
 * Checks how command-line words become typed option values and how the first error is kept.
 * read_all declares one set of options and reads them, and the first two tests feed it good and
 * bad words and compare values or exact messages. The later tests call the required reader
 * directly, look up games by name, and run registered entries with one bad word added. Errors are
 * held in the ToolArgs object, so a test reads everything first and then asks ok() and error().
 */
#include <gtest/gtest.h>

#include "tool.h"

using tools::ToolArgs;

namespace {

struct Read {
    long n;
    uint32_t s;
    int mode;
    bool flag;
    std::string name;
};

// The bool in each pair says whether the option takes a value. --game is not declared here, yet it
// is accepted and listed first in the refusal message, so ToolArgs knows it by itself.
Read read_all(ToolArgs& args) {
    args.accept({{"--n", true}, {"--s", true}, {"--flag", false}, {"--mode", true}, {"--name", true}});
    Read r;
    // The arguments are lowest, highest and fallback: -5 to 10, and 3 when the option is absent.
    r.n = args.integer("--n", -5, 10, 3);
    r.s = args.unsigned32("--s", 7);
    // choice gives the index of the word in the list, so "b" reads as 1; the fallback 0 is an
    // index too.
    r.mode = args.choice("--mode", {"a", "b"}, 0);
    r.flag = args.flag("--flag");
    r.name = args.text("--name", "none");
    return r;
}

}  // namespace

TEST(ToolArgs, ReadsDeclaredOptionsAndFallsBack) {
    ToolArgs none("t", {});
    Read r = read_all(none);
    EXPECT_TRUE(none.ok()) << none.error();
    EXPECT_EQ(r.n, 3);
    EXPECT_EQ(r.s, 7u);
    EXPECT_EQ(r.mode, 0);
    EXPECT_FALSE(r.flag);
    EXPECT_EQ(r.name, "none");

    // -5 is the lower bound itself, and 4294967295 is 2^32 - 1, the largest 32-bit value.
    ToolArgs all("t", {"--game", "g", "--n", "-5", "--s", "4294967295", "--mode", "b", "--flag", "--name", "x"});
    r = read_all(all);
    EXPECT_TRUE(all.ok()) << all.error();
    EXPECT_EQ(r.n, -5);
    EXPECT_EQ(r.s, 4294967295u);
    EXPECT_EQ(r.mode, 1);
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.name, "x");
}

// Every malformed, out-of-range, repeated, undeclared or valueless option is
// refused with a message that names it; only the first error is kept.
TEST(ToolArgs, BadOptionsAreNamed) {
    struct Case {
        std::vector<std::string> words;
        const char* error;
    };
    // A word starting with two dashes is not taken as a value, so --n followed by --s "needs a
    // value", while "-" and "-6" are taken and then fail as numbers. The last row holds two errors
    // and expects the first.
    const Case cases[] = {
        {{"--n", "11"}, "--n wants a decimal number from -5 to 10, not '11'"},
        {{"--n", "-6"}, "--n wants a decimal number from -5 to 10, not '-6'"},
        {{"--n", "0x5"}, "--n wants a decimal number from -5 to 10, not '0x5'"},
        {{"--n", "+5"}, "--n wants a decimal number from -5 to 10, not '+5'"},
        {{"--n", " 5"}, "--n wants a decimal number from -5 to 10, not ' 5'"},
        {{"--n", "5 "}, "--n wants a decimal number from -5 to 10, not '5 '"},
        {{"--n", ""}, "--n wants a decimal number from -5 to 10, not ''"},
        {{"--n", "-"}, "--n wants a decimal number from -5 to 10, not '-'"},
        {{"--n", "1e1"}, "--n wants a decimal number from -5 to 10, not '1e1'"},
        {{"--n", "99999999999999999999"}, "--n wants a decimal number from -5 to 10, not '99999999999999999999'"},
        {{"--s", "4294967296"}, "--s wants a decimal number from 0 to 4294967295, not '4294967296'"},
        {{"--s", "-1"}, "--s wants a decimal number from 0 to 4294967295, not '-1'"},
        {{"--s", "0x10"}, "--s wants a decimal number from 0 to 4294967295, not '0x10'"},
        {{"--mode", "c"}, "--mode wants one of a, b, not 'c'"},
        {{"--n"}, "--n needs a value"},
        {{"--n", "--s", "1"}, "--n needs a value"},
        {{"--game"}, "--game needs a value"},
        {{"--n", "1", "--n", "1"}, "--n is given twice"},
        {{"--flag", "--flag"}, "--flag is given twice"},
        {{"--game", "a", "--game", "b"}, "--game is given twice"},
        {{"--x", "1"}, "--x is not an option here (it takes --game --n --s --flag --mode --name)"},
        {{"word"}, "unexpected argument 'word'"},
        {{"--n", "99", "--mode", "c"}, "--n wants a decimal number from -5 to 10, not '99'"},
    };
    for (const Case& c : cases) {
        ToolArgs args("t", c.words);
        // The values are dropped, but the calls matter: ranges and choice lists are passed only to
        // the reads, so 11 for --n cannot be refused before integer() runs.
        read_all(args);
        EXPECT_FALSE(args.ok());
        EXPECT_EQ(args.error(), c.error) << testing::PrintToString(c.words);
    }
}

TEST(ToolArgs, RequiredIntegerAndFirstErrorOnly) {
    ToolArgs args("t", {});
    args.accept({{"--depth", true}});
    // A missing required option gives the lower bound, so the caller still gets a number in range.
    EXPECT_EQ(args.required_integer("--depth", 1, 9), 1);
    EXPECT_EQ(args.error(), "missing --depth (from 1 to 9)");
    args.fail("later");
    EXPECT_EQ(args.error(), "missing --depth (from 1 to 9)");
}

TEST(ToolArgs, GamesRegisterThemselves) {
    const tools::GameTools* talven = tools::find_game("talven");
    ASSERT_NE(talven, nullptr);
    EXPECT_NE(talven->perft, nullptr);
    EXPECT_NE(talven->analyse, nullptr);
    EXPECT_EQ(tools::find_game("chess"), nullptr);
    EXPECT_EQ(tools::find_game(""), nullptr);
}

// Every game's every entry follows the same rules: an undeclared option or a
// stray word is bad input, named, before any work is done.
TEST(ToolArgs, EveryRegisteredEntryRefusesWhatItDoesNotTake) {
    // With no games registered, the loops below would pass without checking anything.
    ASSERT_FALSE(tools::registered_games().empty());
    for (const tools::GameTools& game : tools::registered_games()) {
        for (tools::ToolEntry entry : {game.perft, game.analyse}) {
            if (!entry) continue;
            struct Case {
                std::vector<std::string> extra;
                std::string error;
            };
            const Case cases[] = {
                {{"--no-such-option", "1"}, "--no-such-option is not an option here"},
                {{"stray"}, "unexpected argument 'stray'"},
                {{"--game", game.game}, "--game is given twice"},
            };
            for (const Case& c : cases) {
                std::vector<std::string> words = {"--game", game.game};
                words.insert(words.end(), c.extra.begin(), c.extra.end());
                ToolArgs args("tool", words);
                std::FILE* out = std::tmpfile();
                EXPECT_EQ(entry(args, out), tools::EXIT_BAD_INPUT) << game.game << " " << c.error;
                // Searching backwards from position 0 can only match at the start, so this is a
                // prefix test; the option list after the prefix differs between entries.
                EXPECT_EQ(args.error().rfind(c.error, 0), 0u) << game.game << ": " << args.error();
                EXPECT_EQ(std::ftell(out), 0L) << game.game;
                std::fclose(out);
            }
        }
    }
}

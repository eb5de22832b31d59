#pragma once
// The developer tools (perft, analyse) read `--game NAME` and hand the rest
// of the command line to that game's entry. Options are read strictly: a
// game first declares every option it takes, then reads each one with its
// range; anything malformed, out of range, repeated or not declared is bad
// input (exit 2) with a message naming the option.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace tools {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;     // the run itself failed (a search that stopped short, ...)
constexpr int EXIT_BAD_INPUT = 2;  // an option, a number, a position or a move is wrong

// Strict decimal: an optional '-', then digits only, the whole text, no
// overflow. The reader of every number the tools take.
bool parse_decimal(const std::string& text, long& value);

struct OptionRule {
    const char* name;  // "--width"
    bool takes_value;  // false for flags such as "--lose"
};

class ToolArgs {
public:
    ToolArgs(std::string tool, std::vector<std::string> words);

    // Every option this game's tool takes (--game is always taken). Call once,
    // before reading; sets the error for an undeclared or repeated option or
    // a missing value.
    void accept(std::initializer_list<OptionRule> rules);

    bool has(const char* name) const;
    // A decimal integer in [min, max]; `fallback` when absent and not required.
    long integer(const char* name, long min, long max, long fallback);
    long required_integer(const char* name, long min, long max);
    // A 32-bit unsigned decimal (the generator's state).
    uint32_t unsigned32(const char* name, uint32_t fallback);
    std::string text(const char* name, const std::string& fallback = "");
    // One of the given words; returns its index, or sets the error.
    int choice(const char* name, std::initializer_list<const char*> words, int fallback);
    bool flag(const char* name) const;

    // Records the first error only.
    void fail(const std::string& message);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& tool() const { return tool_; }

    // Prints "TOOL: ERROR" to stderr (or where report_to sent it) and
    // returns EXIT_BAD_INPUT.
    int report_bad_input() const;
    void report_to(std::FILE* errors) { errors_ = errors; }

private:
    struct Given {
        std::string name;
        std::string value;
        bool has_value = false;
    };
    const Given* find(const char* name) const;

    std::string tool_;
    std::vector<std::string> words_;
    std::vector<Given> given_;
    std::string error_;
    std::FILE* errors_ = stderr;
};

// One game's tool entries; either may be null when the game has none. Each
// entry's usage is its options after the tool's name, for --help.
using ToolEntry = int (*)(ToolArgs& args, std::FILE* out);
struct GameTools {
    const char* game;
    ToolEntry perft;
    ToolEntry analyse;
    const char* perft_usage = nullptr;
    const char* analyse_usage = nullptr;
};

// A game registers itself from its own tool file:
//   static const tools::Registration reg{{"tornix", &perft_tornix, &analyse_tornix,
//                                         "--game tornix ...", "--game tornix ..."}};
struct Registration {
    explicit Registration(GameTools tools);
};

const GameTools* find_game(const std::string& name);
// Every registered game, in the order of registration.
const std::vector<GameTools>& registered_games();

// The main of a tool: finds the game named by --game and runs its `entry`
// (&GameTools::perft, ...) with the command line; returns the exit code.
// --help (or -h) prints every game's form of the tool instead.
int run_tool(const char* tool, ToolEntry GameTools::*entry, const char* GameTools::*usage, int argc, char** argv);

}  // namespace tools

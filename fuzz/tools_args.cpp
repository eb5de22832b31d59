// The tools' argument readers on any text: every game's analyse entry with its
// --moves or --fen taken from the input on a board the input picks, and the
// option reader itself on whole command lines (words one a line).
// Input: byte 0 picks the game and the form, byte 1 the board, the rest is
// the value (or the lines).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tool.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Small budgets only, so that every run searches for a moment.
std::vector<std::string> game_words(const std::string& game, uint8_t board, const std::string& value) {
    const std::string b = std::to_string(board);
    if (game == "talven") {
        static const char* const RULES[] = {"international", "spanish", "pool", "russian"};
        return {"--rules", RULES[board % 4], "--iq", "3", "--rand-state", b, "--fen", value};
    }
    if (game == "quarn") {
        static const char* const MODES[] = {"normal", "kamikazi", "kingrace"};
        return {"--mode",   MODES[board % 3],
                "--width",  std::to_string(4 + board / 3 % 7),
                "--height", std::to_string(4 + board / 21 % 7),
                "--iq",     "3",
                "--fen",    value};
    }
    if (game == "tornix")
        return {"--width",      std::to_string(4 + board % 16),
                "--shape",      std::to_string(board / 16),
                "--rand-state", b,
                "--moves",      value};
    if (game == "belmor")
        return {"--size",       std::to_string(7 + board % 13),
                "--grid",       std::to_string(board / 13 % 4),
                "--rand-state", b,
                "--moves",      value};
    if (game == "summet")
        return {"--size",  std::to_string(4 + board % 5),
                "--map",   std::to_string(1 + board / 5 % 19),
                "--iq",    "2",
                "--moves", value};
    return {};
}

void run_game(const tools::GameTools& game, uint8_t board, const std::string& value, std::FILE* sink) {
    std::vector<std::string> words = game_words(game.game, board, value);
    if (words.empty()) return;
    tools::ToolArgs args("analyse", words);
    args.report_to(sink);
    const int code = game.analyse(args, sink);
    check(code == tools::EXIT_OK || code == tools::EXIT_FAILED || code == tools::EXIT_BAD_INPUT);
    check((code == tools::EXIT_BAD_INPUT) == !args.ok());
    check(args.ok() || !args.error().empty());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        words.push_back(text.substr(start, end - start));
    words.push_back(text.substr(start));
    return words;
}

// Whatever the words, a value read is in its range and a refusal says why.
void run_reader(const std::string& text) {
    tools::ToolArgs args("analyse", lines_of(text));
    args.accept({{"--n", true}, {"--u", true}, {"--mode", true}, {"--flag", false}, {"--name", true}});
    const long n = args.integer("--n", -19, 19, 0);
    const long r = args.has("--n") ? 0 : args.required_integer("--m", 4, 8);
    args.unsigned32("--u", 1);
    const int mode = args.choice("--mode", {"a", "b", "c"}, 2);
    args.text("--name");
    args.flag("--flag");
    check(n >= -19 && n <= 19);
    check(r == 0 || (r >= 4 && r <= 8));
    check(mode >= 0 && mode <= 2);
    check(args.ok() || !args.error().empty());
}

std::vector<const tools::GameTools*> analysers() {
    std::vector<const tools::GameTools*> games;
    for (const tools::GameTools& g : tools::registered_games())
        if (g.analyse) games.push_back(&g);
    return games;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::FILE* sink = std::fopen("/dev/null", "w");
    static const std::vector<const tools::GameTools*> games = analysers();
    if (size < 2 || !sink || games.empty()) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const size_t pick = data[0] % (games.size() + 1);
    if (pick == games.size()) run_reader(rest);
    else run_game(*games[pick], data[1], rest, sink);
    return 0;
}

#pragma once
// Runs a game's analyse entry in process and collects what it prints.
#include <cstdio>
#include <string>
#include <vector>

#include "tool.h"

struct ToolRun {
    int code;
    std::string out;
    std::string error;  // the refusal, when code is EXIT_BAD_INPUT
};

// code -1 when the game has no analyse entry.
inline ToolRun run_analyse(const char* game_name, const std::vector<std::string>& words) {
    tools::ToolArgs args("analyse", words);
    const tools::GameTools* game = tools::find_game(game_name);
    if (!game || !game->analyse) return {-1, "", ""};
    std::FILE* out = std::tmpfile();
    if (!out) return {-1, "", ""};
    ToolRun run{game->analyse(args, out), "", ""};
    std::rewind(out);
    char line[256];
    while (std::fgets(line, sizeof line, out)) run.out += line;
    std::fclose(out);
    run.error = args.error();
    return run;
}

// analyse --game NAME [the game's options]: one untimed search; prints the
// chosen move, its score and the counters.
#include "tool.h"

int main(int argc, char** argv) {
    return tools::run_tool("analyse", &tools::GameTools::analyse, &tools::GameTools::analyse_usage, argc, argv);
}

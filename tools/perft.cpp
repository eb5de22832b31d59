// perft --game NAME [the game's options]: move-path counts by depth.
#include "tool.h"

int main(int argc, char** argv) {
    return tools::run_tool("perft", &tools::GameTools::perft, &tools::GameTools::perft_usage, argc, argv);
}

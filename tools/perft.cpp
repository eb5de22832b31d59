// perft --game talven --rules R [--width W --height H --parity P --men N] --depth D
#include <cstdio>

#include "movegen.h"
#include "perft.h"
#include "talven_options.h"

int main(int argc, char** argv) {
  const talven::ToolOptions options = talven::parse_tool_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "perft: %s\n", options.error.c_str());
    return 2;
  }
  static talven::Board board;
  static talven::MoveList moves;
  for (int depth = 1; depth <= options.depth; ++depth) {
    board.settings = options.settings;
    talven::setup_board(board);
    const unsigned long long leaves = talven::perft(board, moves, depth);
    std::printf("depth %d: %llu\n", depth, leaves);
    std::fflush(stdout);
  }
  return 0;
}

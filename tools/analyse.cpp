// analyse --game talven --rules R [--width W --height H --parity P --men N]
//         --iq IQ --rand-state S [--fen FEN]
// One untimed search; prints the chosen step, its score and the counters.
#include <cstdio>

#include "fen.h"
#include "search.h"
#include "talven_options.h"

namespace {

// Untimed: the clock never moves and no key is waiting.
struct QuietIO : talven::SearchIO {
  uint32_t read_ticks() override { return 0; }
  int poll_key() override { return 0; }
};

}  // namespace

int main(int argc, char** argv) {
  const talven::ToolOptions options = talven::parse_tool_options(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "analyse: %s\n", options.error.c_str());
    return 2;
  }
  static talven::Board board;
  static talven::MoveList moves;
  static talven::SearchState search;
  board.settings = options.settings;
  if (options.fen.empty()) {
    talven::setup_board(board);
  } else if (!talven::load_fen(board, options.fen)) {
    std::fprintf(stderr, "analyse: bad position %s\n", options.fen.c_str());
    return 2;
  }
  talven::build_cost_table(search);
  talven::clear_killers(search);
  search.iq = static_cast<int16_t>(options.iq);
  QuietIO io;
  talven::RandomGenerator random{options.rand_state};
  talven::SearchContext ctx{board, moves, search, io, random};
  talven::search_root(ctx);
  if (moves.move_count == 0) {
    std::printf("no move positions %u maxply %d rand %u\n", search.eval.positions, search.eval.max_ply,
                random.state);
    return 0;
  }
  const int from = search.best_from[1], to = from + search.best_offset[1];
  std::printf("move %d-%d score %d positions %u maxply %d rand %u\n", board.square_number[from],
              board.square_number[to], search.best_score[1], search.eval.positions, search.eval.max_ply,
              random.state);
  return 0;
}

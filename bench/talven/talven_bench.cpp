// Speed of the draughts engine: perft leaves per second.
#include <benchmark/benchmark.h>

#include "board.h"
#include "movegen.h"
#include "perft.h"

namespace {

talven::Board board;
talven::MoveList moves;

void setup_rules(talven::RuleSet rules) {
  board.settings = talven::Settings{};
  talven::apply_rule_defaults(board.settings, rules);
  talven::setup_board(board);
}

void run_perft(benchmark::State& state, talven::RuleSet rules) {
  setup_rules(rules);
  const int depth = static_cast<int>(state.range(0));
  uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = talven::perft(board, moves, depth);
    benchmark::DoNotOptimize(leaves);
  }
  state.counters["leaves"] = static_cast<double>(leaves);
  state.counters["leaves_per_second"] =
      benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PerftInternational(benchmark::State& state) { run_perft(state, talven::RULES_INTERNATIONAL); }
void BM_PerftRussian(benchmark::State& state) { run_perft(state, talven::RULES_RUSSIAN); }
void BM_PerftSpanish(benchmark::State& state) { run_perft(state, talven::RULES_SPANISH); }

void BM_GenerateStart(benchmark::State& state) {
  setup_rules(talven::RULES_INTERNATIONAL);
  talven::count_pieces(board);
  for (auto _ : state) {
    moves.base = 0;
    moves.pieces_to_find = static_cast<int16_t>(talven::side_piece_count(board, board.side_to_move));
    talven::generate_side_moves(board, moves);
    benchmark::DoNotOptimize(moves.move_count);
  }
}

void BM_CountStart(benchmark::State& state) {
  setup_rules(talven::RULES_INTERNATIONAL);
  talven::count_pieces(board);
  for (auto _ : state) benchmark::DoNotOptimize(talven::count_simple_moves(board));
}

}  // namespace

BENCHMARK(BM_GenerateStart);
BENCHMARK(BM_CountStart);
BENCHMARK(BM_PerftInternational)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftRussian)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftSpanish)->Arg(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

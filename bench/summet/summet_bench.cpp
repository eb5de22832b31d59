// The computer's first move on the 8 x 8 grid at IQ 9.
#include <benchmark/benchmark.h>

#include "rules.h"
#include "search.h"

namespace {

summet::Game new_game(int map) {
    summet::Settings s;
    s.map = static_cast<int16_t>(map);
    summet::Game g;
    uint32_t state = 0;
    summet::capture_new_game(g, s, state, 0);
    return g;
}

void run_search(benchmark::State& state, const summet::Game& g) {
    const int depth = summet::search_depth(summet::MAX_IQ, summet::fill_percent(g));
    summet::SearchIO quiet;
    for (auto _ : state) benchmark::DoNotOptimize(summet::capture_search(g, depth, quiet));
    state.counters["depth"] = depth;
}

// F2 at the start: the computer takes Across's first go in row 1.
void BM_FirstMoveAcross(benchmark::State& state) { run_search(state, new_game(int(state.range(0)))); }

// Vertical's reply after Across took the first number of row 1.
void BM_FirstReplyVertical(benchmark::State& state) {
    summet::Game g = new_game(int(state.range(0)));
    for (int x = 1; x <= g.size; ++x) {
        if (g.cell(x, 1) == summet::EMPTY) continue;
        summet::capture_cell(g, x, 1);
        summet::switch_player(g);
        break;
    }
    run_search(state, g);
}

}  // namespace

BENCHMARK(BM_FirstMoveAcross)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstReplyVertical)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The computer's choice on a 19 x 19 board in mid-game.
#include <benchmark/benchmark.h>

#include "five.h"

namespace {

// Forty computer moves from the start, both sides, with no run of five.
belmor::FiveGame mid_game() {
    belmor::FiveGame g;
    g.settings.size = 19;
    belmor::five_new_game(g);
    uint32_t seed = 1;
    for (int k = 0; k < 40; ++k) {
        const belmor::PointChoice c = belmor::choose_point(g, seed);
        if (!c.found) break;
        belmor::FiveGame next = g;
        if (belmor::play_point(next, c.x, c.y)) break;
        g = next;
        g.side = belmor::other_side(g.side);
    }
    return g;
}

void choose_point_19x19(benchmark::State& state) {
    belmor::FiveGame g = mid_game();
    uint32_t seed = 1;
    for (auto _ : state) {
        const belmor::PointChoice c = belmor::choose_point(g, seed);
        benchmark::DoNotOptimize(c);
    }
    int legal = 0;
    for (int y = 1; y <= 19; ++y)
        for (int x = 1; x <= 19; ++x) legal += belmor::is_legal_point(g, x, y);
    state.counters["legal_points"] = legal;
    state.counters["moves_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(choose_point_19x19);

}  // namespace

BENCHMARK_MAIN();

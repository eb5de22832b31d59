// Time to build each level from its script, without drawing.
#include <benchmark/benchmark.h>

#include "world.h"

namespace {

struct Clock : zorb::Effects {
    uint32_t ticks = 0;
    int frames = 0;
    uint32_t read_ticks() override { return ++ticks; }
    void wait_retrace() override { ++frames; }
};

void BM_load_level(benchmark::State& state) {
    Clock fx;
    uint32_t seed = 1;
    zorb::World w;
    w.fx = &fx;
    w.rng = &seed;
    const int n = int(state.range(0));
    for (auto _ : state) {
        w.field.fill(zorb::TILE_EMPTY);
        zorb::draw_border(w);
        w.hx = 20;
        w.hy = 10;
        benchmark::DoNotOptimize(zorb::load_level(w, n));
        benchmark::DoNotOptimize(w.field.data());
    }
    // The frames the maze walks wait on screen, a build.
    state.counters["frames"] = double(fx.frames) / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_load_level)->DenseRange(1, zorb::LAST_LEVEL);
BENCHMARK_MAIN();

// Computing a whole picture, and computing and drawing it on the emulated
// screen, at 640/480 and 320/200.
#include <benchmark/benchmark.h>

#include "automaton.h"

#ifdef GENOLA_BENCH_SCREEN
#include "console/console.h"
#include "genola.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#endif

namespace {

genola::Settings settings_for(int resolution, int fx) {
    genola::Settings s;
    s.resolution = static_cast<int16_t>(resolution);
    s.fx = static_cast<int16_t>(fx);
    s.colours = 6;
    s.seed = 1991;
    return s;
}

void BM_compute_picture(benchmark::State& st) {
    genola::Automaton a;
    const genola::Settings s = settings_for(int(st.range(0)), int(st.range(1)));
    std::array<uint8_t, genola::MAX_WIDTH> pixels{};
    for (auto _ : st) {
        uint32_t state = 0;
        genola::configure_automaton(a, s, 16);
        genola::begin_picture(a, state, s.seed);
        genola::first_generation(a, state);
        genola::row_colours(a, pixels.data());
        for (int y = 2; y < a.height; ++y) {
            genola::next_generation(a);
            genola::row_colours(a, pixels.data());
            genola::mutate_row(a, state);
        }
        benchmark::DoNotOptimize(pixels);
    }
    st.SetItemsProcessed(st.iterations() * int64_t(a.width) * (a.height - 1));
}
BENCHMARK(BM_compute_picture)->ArgNames({"res", "fx"})->Args({3, 0})->Args({3, 7})->Args({0, 0})->Args({0, 7});

#ifdef GENOLA_BENCH_SCREEN
// The program's own picture loop on a virtual machine: mode set, rules,
// every row computed, plotted pixel by pixel and the keyboard polled; SPACE
// arrives once the picture is complete and the loop waits.
void BM_draw_picture(benchmark::State& st) {
    platform::VirtualHost host;
    platform::Machine machine{host};
    console::attach(machine, console::Program::Genola);
    console::display.adapter = console::ADAPTER_VGA;
    uint64_t last = 0;
    host.on_pump = [&] {
        if (host.now - last > 200 && !machine.key_waiting()) machine.push_key(' ', 0x39);
        last = host.now;
    };
    static genola::Genola g;
    g.settings = settings_for(int(st.range(0)), int(st.range(1)));
    for (auto _ : st) {
        genola::run_pictures(g, false);
        benchmark::ClobberMemory();
    }
    const auto& r = genola::RESOLUTIONS[g.settings.resolution];
    st.SetItemsProcessed(st.iterations() * int64_t(r.width) * (r.height - 1));
}
BENCHMARK(BM_draw_picture)
    ->ArgNames({"res", "fx"})
    ->Args({3, 0})
    ->Args({3, 7})
    ->Args({0, 0})
    ->Args({0, 7})
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();

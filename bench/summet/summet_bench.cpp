// The computer's first move on the 8 x 8 grid at IQ 9, and a signature:
// whole games of the computer against itself on fixed maps, folded into one
// number that any change to the computer's choices alters.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/signature_main.h"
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

// One game at `iq` to its end: every choice folded into `sum`.
uint64_t play_self(int map, int iq, uint64_t sum) {
    summet::Game g = new_game(map);
    summet::SearchIO quiet;
    while (summet::has_move(g)) {
        const int depth = summet::search_depth(iq, summet::fill_percent(g));
        const summet::SearchResult r = summet::capture_search(g, depth, quiet);
        if (!r.found()) break;
        sum = sum * 1000003u + uint64_t(r.x * 16 + r.y) * 65599u + uint64_t(int64_t(r.value));
        summet::capture_cell(g, r.x, r.y);
        summet::switch_player(g);
    }
    return sum * 31u + uint64_t(summet::score_lead(g) + 1000);
}

uint64_t signature() {
    uint64_t sum = 0;
    for (int map : {1, 4, 7, 12, 19}) sum = play_self(map, 7, sum);
    return sum;
}

void BM_SelfPlaySignature(benchmark::State& state) {
    uint64_t sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum = signature());
    state.counters["signature"] = double(sum % 1000000007u);
}

}  // namespace

BENCHMARK(BM_FirstMoveAcross)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstReplyVertical)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfPlaySignature)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return run_bench_with_signature(argc, argv, signature(), ""); }

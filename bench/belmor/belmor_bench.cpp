// The computer's choice on a 19 x 19 board in mid-game, and a signature:
// whole games of the computer against itself on several boards, folded into
// one number that any change to the computer's choices alters.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/signature_main.h"
#include "five.h"
#include "vocab/random.h"

namespace {

// Sixty moves from the start, each a random legal point that ends nothing.
belmor::FiveGame mid_game() {
    belmor::FiveGame g;
    g.settings.size = 19;
    belmor::five_new_game(g);
    uint32_t seed = 1;
    for (int k = 0; k < 60; ++k) {
        // The legal points are gathered afresh for each move. When there are none, count stays 0
        // and the loop below never runs, so the remainder by count cannot divide by zero.
        int points[belmor::MAX_CELLS];
        int count = 0;
        for (int y = 1; y <= 19; ++y)
            for (int x = 1; x <= 19; ++x)
                if (belmor::is_legal_point(g, x, y)) points[count++] = belmor::point_index(g, x, y);
        for (int tries = 0; tries < count; ++tries) {
            const int i = points[vocab::next_random(seed) % count];
            // The move is tried on a copy, so one that play_point answers with true is dropped and
            // g stays as it was. Draws may repeat a point, and after count failed tries no stone
            // is placed, yet the turn still passes.
            belmor::FiveGame next = g;
            if (belmor::play_point(next, i % g.stride, i / g.stride)) continue;
            g = next;
            break;
        }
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
    // Tallied once, outside the timed loop, to show how crowded the measured position is.
    int legal = 0, stones = 0;
    for (int y = 1; y <= 19; ++y) {
        for (int x = 1; x <= 19; ++x) {
            legal += belmor::is_legal_point(g, x, y);
            stones += belmor::point_at(g, x, y) > 0;
        }
    }
    state.counters["legal_points"] = legal;
    state.counters["stones"] = stones;
    state.counters["moves_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(choose_point_19x19);

struct SignatureCase {
    int size;
    int lose;
    uint32_t seed;
};
constexpr SignatureCase SIGNATURE_CASES[] = {{7, 0, 1}, {11, 0, 7}, {13, 1, 3}, {19, 0, 5}, {19, 1, 11}};

// One game to its end (or 120 stones): every choice folded into `sum`.
uint64_t play_self(const SignatureCase& c, uint64_t sum) {
    belmor::FiveGame g;
    g.settings.size = c.size;
    g.settings.lose = c.lose;
    belmor::five_new_game(g);
    uint32_t seed = c.seed;
    for (int stones = 0; stones < 120 && belmor::has_legal_point(g); ++stones) {
        const belmor::PointChoice choice = belmor::choose_point(g, seed);
        if (!choice.found) break;
        sum = sum * 1000003u + uint64_t(choice.x * 32 + choice.y) * 65599u + uint64_t(int64_t(choice.value));
        if (belmor::play_point(g, choice.x, choice.y)) break;
        g.side = belmor::other_side(g.side);
    }
    return sum;
}

uint64_t signature() {
    uint64_t sum = 0;
    for (const SignatureCase& c : SIGNATURE_CASES) sum = play_self(c, sum);
    return sum;
}

void BM_SelfPlaySignature(benchmark::State& state) {
    uint64_t sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum = signature());
    state.counters["signature"] = double(sum % 1000000007u);
}
BENCHMARK(BM_SelfPlaySignature)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return run_bench_with_signature(argc, argv, signature(), ""); }

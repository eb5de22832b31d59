// Speed of QUARN's engine: perft leaves per second on 8 x 8, search positions
// per second from the start, and a fixed set of searches whose position
// total is a signature.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/signature_main.h"
#include "games/quarn/fen.h"
#include "games/quarn/perft.h"
#include "games/quarn/search.h"

namespace {

// Measures move generation by perft and the search by positions visited, all on one shared board,
// move list and search state. Each run first calls set_up to rebuild the board, then walks or
// searches it; the search leaves its count in search_state. As these objects are shared, the cases
// must not run on several threads. The signature is the summed count over a fixed list of
// positions, and main works it out before the benchmarks start.
quarn::Board board;
quarn::MoveList moves;
quarn::SearchState search_state;

void set_up(int16_t mode, int width, int height, int parity) {
    // Starting from default settings keeps the previous case's values out of this one. The size,
    // parity and men must be in place before setup_board lays out the position.
    board.settings = quarn::Settings{};
    board.settings.game_mode = mode;
    board.settings.board_width = static_cast<int16_t>(width);
    board.settings.board_height = static_cast<int16_t>(height);
    board.settings.corner_parity = static_cast<int16_t>(parity);
    board.settings.men_per_side = quarn::default_men(width, height);
    quarn::setup_board(board);
}

// Perft at the benchmark's depth on a board of the given size.
void run_perft(benchmark::State& state, int width, int height, int parity = 0, bool plain = false) {
    set_up(quarn::MODE_NORMAL, width, height, parity);
    uint64_t leaves = 0;
    const auto walk = plain ? &quarn::perft_plain : &quarn::perft;
    for (auto _ : state) benchmark::DoNotOptimize(leaves = walk(board, moves, int(state.range(0))));
    const double total = double(leaves);
    state.counters["leaves"] = total;
    // leaves holds the count of one iteration, so this counter kind multiplies it by the number of
    // iterations before dividing by time.
    state.counters["leaves_per_second"] = benchmark::Counter(total, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PerftEnglish(benchmark::State& state) { run_perft(state, 8, 8); }
// Without the population count instruction (an x86-64 that lacks it).
void BM_PerftEnglishPlain(benchmark::State& state) { run_perft(state, 8, 8, 0, true); }
void BM_PerftWide(benchmark::State& state) { run_perft(state, 10, 10); }
void BM_PerftOdd(benchmark::State& state) { run_perft(state, 7, 9, 1); }

// Searches the shared board as it stands, so set_up has to come first. The generator is seeded
// with 1 on each call, so its state never carries over from one search to the next. Callers add up
// the results, so the count has to cover this search alone.
uint32_t run_search(int iq) {
    quarn::RandomGenerator random{1};
    quarn::search_untimed(board, moves, search_state, iq, random);
    return search_state.eval.positions;
}

void BM_SearchStartIq(benchmark::State& state) {
    const int iq = static_cast<int>(state.range(0));
    uint64_t positions = 0;
    for (auto _ : state) {
        // Each iteration starts again from the initial position; the cost of set_up is part of the
        // measured time.
        set_up(quarn::MODE_NORMAL, 8, 8, 0);
        positions += run_search(iq);
    }
    // A plain rate fits here because positions is already summed over all iterations, unlike
    // leaves in run_perft.
    state.counters["positions_per_second"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

struct SignatureCase {
    int16_t mode;
    int width, height, parity;
    const char* fen;  // nullptr: the start position
};

// Changing a row, or SIGNATURE_IQ, changes what is counted and so makes the total incomparable
// with earlier ones.
const SignatureCase SIGNATURE_CASES[] = {
    {quarn::MODE_NORMAL, 8, 8, 0, nullptr},
    {quarn::MODE_KAMIKAZI, 8, 8, 0, nullptr},
    {quarn::MODE_KING_RACE, 8, 8, 0, nullptr},
    {quarn::MODE_NORMAL, 10, 10, 1, nullptr},
    {quarn::MODE_NORMAL, 8, 8, 0, "W:W18,21,22,23,25,26,27,29,30,31,32:B1,2,3,4,5,6,8,9,10,11,14"},
    {quarn::MODE_NORMAL, 8, 8, 0, "B:WK9,19,28:BK26,K14"},
    {quarn::MODE_KAMIKAZI, 6, 8, 0, nullptr},
};
constexpr int SIGNATURE_IQ = 70;

uint64_t signature_positions() {
    uint64_t total = 0;
    for (const SignatureCase& c : SIGNATURE_CASES) {
        set_up(c.mode, c.width, c.height, c.parity);
        // The position is loaded after set_up, which fixes the mode and board size and lays out
        // the start position that it replaces.
        if (c.fen) quarn::load_fen(board, c.fen);
        total += run_search(SIGNATURE_IQ);
    }
    return total;
}

void BM_SearchSignature(benchmark::State& state) {
    uint64_t total = 0;
    // The total is assigned, not added up, so the signature does not depend on how many iterations
    // are run.
    for (auto _ : state) total = signature_positions();
    state.counters["signature"] = static_cast<double>(total);
    state.counters["positions_per_second"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_PerftEnglish)->Arg(8)->Arg(10)->Unit(benchmark::kMillisecond);
// Depth 10 is also run by BM_PerftEnglish, which makes the two directly comparable.
BENCHMARK(BM_PerftEnglishPlain)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftWide)->Arg(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftOdd)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchStartIq)->Arg(40)->Arg(80);
BENCHMARK(BM_SearchSignature)->Unit(benchmark::kMillisecond);

// The argument is evaluated before the call, so the whole signature set is searched even when a
// filter selects no benchmark.
int main(int argc, char** argv) { return run_bench_with_signature(argc, argv, signature_positions(), " positions"); }

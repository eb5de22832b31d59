// Speed of the draughts engine: perft leaves per second, search positions
// per second, and a fixed set of searches whose position total is a signature.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "board.h"
#include "fen.h"
#include "movegen.h"
#include "perft.h"
#include "search.h"

namespace {

// Measures move generation, perft and search on one shared board, move list and search state.
// setup_rules puts the board at the start position of a rule set, and run_search then searches
// whatever stands there, so a benchmark may load another position between the two. Fixed seeds, an
// untimed search and a silent SearchIO keep the position totals repeatable. The signature is the
// sum of those totals over a fixed list of cases, and a change in it means the search visits
// different positions.
talven::Board board;
talven::MoveList moves;

// Fresh settings come first, then the rule set's defaults on top, and the board last, since its
// layout follows from them.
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
    // Each pass overwrites leaves, so it holds the count of one pass; the library scales it by the
    // iterations before dividing by the time.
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
        // Both fields are set again in every pass, so each generation starts at the bottom of the
        // list with the full number of pieces of the side to move.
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

// A clock fixed at 0 and a keyboard that is never pressed: the search gets no time or key from
// outside that could cut it short.
struct QuietIO : talven::SearchIO {
    uint32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

talven::SearchState search_state;

// One untimed search from the board as it stands; returns its positions.
uint32_t run_search(int iq, uint32_t seed) {
    QuietIO io;
    talven::RandomGenerator random{seed};
    // search_state outlives each search. The table is rebuilt and the killer moves are cleared so
    // that an earlier case does not steer the next one.
    talven::build_cost_table(search_state);
    talven::clear_killers(search_state);
    search_state.timed = false;
    // All three limits become 0, in keeping with timed = false; the strength comes from iq alone.
    search_state.budget_ticks = search_state.second_unit = search_state.hard_limit_ticks = 0;
    search_state.iq = static_cast<int16_t>(iq);
    talven::SearchContext ctx{board, moves, search_state, io, random};
    talven::search_root(ctx);
    // This counter is not cleared here, so callers that add up results rely on search_root
    // starting it afresh.
    return search_state.eval.positions;
}

void BM_SearchStartIq(benchmark::State& state) {
    const int iq = static_cast<int>(state.range(0));
    uint64_t positions = 0;
    for (auto _ : state) {
        // Back to the start before every search, so each pass does the same work.
        setup_rules(talven::RULES_INTERNATIONAL);
        positions += run_search(iq, 1);
    }
    // Here positions is the sum over all passes, so it is divided by time without any scaling,
    // unlike the signature's rate.
    state.counters["positions_per_second"] =
        benchmark::Counter(static_cast<double>(positions), benchmark::Counter::kIsRate);
}

struct SignatureCase {
    talven::RuleSet rules;
    const char* fen;  // nullptr: the start position
};

// The strings name the side to move, then each side's squares, with K before a king. The last one
// has White to move, with a white king on 25 and a black king on 14.
const SignatureCase SIGNATURE_CASES[] = {
    {talven::RULES_INTERNATIONAL, nullptr},
    {talven::RULES_SPANISH, nullptr},
    {talven::RULES_POOL, nullptr},
    {talven::RULES_RUSSIAN, nullptr},
    {talven::RULES_INTERNATIONAL,
     "W:W27,28,31,32,33,34,36,37,38,39,40,41,42,43,44,45,47,48,49,50:"
     "B1,2,3,4,6,7,8,9,11,12,13,14,16,17,18,19,20,21,23,24"},
    {talven::RULES_INTERNATIONAL, "B:W26,29,31,33,35,38,39,K44,46:B3,8,12,13,15,16,19,23,K5"},
    {talven::RULES_RUSSIAN, "W:W21,22,K25,27,30,31:B1,3,5,6,10,K14"},
};
constexpr int SIGNATURE_IQ = 60;

void BM_SearchSignature(benchmark::State& state) {
    uint64_t total = 0;
    for (auto _ : state) {
        // Cleared in every pass, so the signature is the total of one round however many
        // iterations run.
        total = 0;
        for (const SignatureCase& c : SIGNATURE_CASES) {
            setup_rules(c.rules);
            if (c.fen) talven::load_fen(board, c.fen);
            total += run_search(SIGNATURE_IQ, 1);
        }
    }
    state.counters["signature"] = static_cast<double>(total);
    state.counters["positions_per_second"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsIterationInvariantRate);
    // The library may call this function several times while it looks for a suitable iteration
    // count; the static flag keeps the signature to one line.
    static bool printed = false;
    if (!printed) {
        std::printf("bench signature: %llu positions\n", static_cast<unsigned long long>(total));
        printed = true;
    }
}

}  // namespace

BENCHMARK(BM_SearchStartIq)->Arg(40)->Arg(80);
BENCHMARK(BM_SearchSignature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateStart);
BENCHMARK(BM_CountStart);
BENCHMARK(BM_PerftInternational)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftRussian)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftSpanish)->Arg(9)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

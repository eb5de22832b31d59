// Speed of the reversi core: perft leaves per second, and search nodes per
// second at a fixed budget over a fixed set of positions, whose node total
// is printed as a signature.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "games/tornix/bitboard.h"
#include "games/tornix/board.h"
#include "games/tornix/perft.h"
#include "games/tornix/search.h"
#include "games/tornix/weights.h"

namespace {

// Measures the reversi core by counting perft leaves and the nodes of searches at a fixed IQ. Test
// positions are made by letting the level-0 computer play against itself from a seeded generator,
// and each is kept together with the generator state it ended in. The timed loops copy a kept game
// into a work game, so every pass starts from the same position. The node total serves as a
// signature that changes when the search does.
struct QuietIO : tornix::SearchIO {
    int32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

std::unique_ptr<tornix::ReversiGame> start_game(int width, int shape) {
    auto g = std::make_unique<tornix::ReversiGame>();
    g->settings.board_width = g->settings.board_height = int16_t(width);
    g->settings.corner_shape = int16_t(shape);
    tornix::new_game(*g);
    return g;
}

void run_perft(benchmark::State& state, int width, int shape, int depth) {
    auto g = start_game(width, shape);
    uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = tornix::perft(*g, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = double(leaves);
    state.counters["leaves_per_second"] =
        benchmark::Counter(double(leaves), benchmark::Counter::kIsIterationInvariantRate);
}

// The three code paths on one processor (0 portable, 1 POPCNT, 2 AVX2; a
// path the processor lacks runs as the next slower one): path, depth.
void BM_Perft8x8Path(benchmark::State& state) {
    tornix::bits::limit_path(tornix::bits::Path(state.range(0)));
    run_perft(state, 8, 0, int(state.range(1)));
    tornix::bits::limit_path(tornix::bits::Path::VECTOR);
}

void BM_Perft8x8(benchmark::State& state) { run_perft(state, 8, 0, int(state.range(0))); }

// Other board sizes with a corner shape: width, shape and depth.
void BM_PerftShaped(benchmark::State& state) {
    run_perft(state, int(state.range(0)), int(state.range(1)), int(state.range(2)));
}

struct Position {
    int width, shape, moves;  // the level-0 computer plays `moves` moves from the start
};

// Each row is width, corner shape and opening moves: {10, 7, 20} is a 10 x 10 board with shape 7
// after up to 20 moves.
const Position POSITIONS[] = {{8, 0, 0}, {8, 0, 12}, {8, 0, 30}, {8, 0, 46}, {10, 7, 20}, {19, 15, 40}};
constexpr int SIGNATURE_IQ = 60;
constexpr uint32_t SEED = 12345;

// The position after the opening moves, and the generator state then.
std::unique_ptr<tornix::ReversiGame> build_position(const Position& p, tornix::SearchState& s, uint32_t& random) {
    auto g = start_game(p.width, p.shape);
    g->settings.level_seconds = 0;
    QuietIO io;
    // The book stays off in the shared state, so the later timed searches run without it too.
    s.book_enabled = false;
    // The opening stops early if the game ends, so moves is an upper limit.
    for (int i = 0; i < p.moves && !tornix::game_over(*g); ++i) {
        tornix::count_discs(*g, random);
        tornix::SearchContext ctx{*g, s, io, random};
        tornix::computer_move(ctx);
        // The turn is handed over here, after every computer_move, so the two sides alternate.
        g->side_to_move = int16_t(tornix::opponent(g->side_to_move));
    }
    // Counts once more after the last move, so the stored game matches its final discs. With moves
    // at 0 this is the only count.
    tornix::count_discs(*g, random);
    return g;
}

// Every position searched at `iq` on a copy, each from its own generator
// state: the nodes of them all.
template <size_t N>
uint64_t search_each(const std::unique_ptr<tornix::ReversiGame> (&games)[N], const uint32_t (&randoms)[N],
                     tornix::SearchState& s, tornix::ReversiGame& work, int iq) {
    uint64_t total = 0;
    for (size_t i = 0; i < N; ++i) {
        work = *games[i];
        uint32_t random = randoms[i];
        QuietIO io;
        tornix::SearchContext ctx{work, s, io, random};
        s.nodes = 0;
        benchmark::DoNotOptimize(tornix::search_position(ctx, iq));
        total += s.nodes;
    }
    return total;
}

void BM_SearchSignature(benchmark::State& state) {
    auto s = std::make_unique<tornix::SearchState>();
    std::unique_ptr<tornix::ReversiGame> games[std::size(POSITIONS)];
    uint32_t randoms[std::size(POSITIONS)];
    for (size_t i = 0; i < std::size(POSITIONS); ++i) {
        randoms[i] = SEED;
        games[i] = build_position(POSITIONS[i], *s, randoms[i]);
    }
    auto work = std::make_unique<tornix::ReversiGame>();
    uint64_t total = 0;
    for (auto _ : state) total = search_each(games, randoms, *s, *work, SIGNATURE_IQ);
    state.counters["signature"] = double(total);
    state.counters["nodes_per_second"] =
        benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate);
    static bool printed = false;
    if (!printed) {
        std::printf("bench signature: %llu nodes at iq %d\n", static_cast<unsigned long long>(total), SIGNATURE_IQ);
        printed = true;
    }
}

// Midgame positions (28 to 40 empty squares) from one level-0 game on the
// standard board, searched at a fixed budget (iq) on one path (as in
// BM_Perft8x8Path); the moves are printed so that
// other programs can be run on the same positions.
constexpr int MIDGAME_MOVES[] = {20, 24, 28, 32};

std::string record_moves(const tornix::ReversiGame& g) {
    std::string out;
    for (int i = 1; i <= g.record.length; ++i) {
        const int word = g.record.words[size_t(i)];
        char name[4] = "--";
        if (word & 1023) tornix::format_square(word & 31, (word >> 5) & 31, name);
        out += name;
    }
    return out;
}

void BM_SearchMidgame(benchmark::State& state) {
    tornix::bits::limit_path(tornix::bits::Path(state.range(1)));
    auto s = std::make_unique<tornix::SearchState>();
    std::unique_ptr<tornix::ReversiGame> games[std::size(MIDGAME_MOVES)];
    uint32_t randoms[std::size(MIDGAME_MOVES)];
    static bool printed = false;
    for (size_t i = 0; i < std::size(MIDGAME_MOVES); ++i) {
        randoms[i] = SEED;
        games[i] = build_position(Position{8, 0, MIDGAME_MOVES[i]}, *s, randoms[i]);
        if (!printed)
            std::printf("midgame position %zu (%d empty): %s\n", i, games[i]->counts.empty_count,
                        record_moves(*games[i]).c_str());
    }
    auto work = std::make_unique<tornix::ReversiGame>();
    uint64_t total = 0;
    for (auto _ : state) total = search_each(games, randoms, *s, *work, int(state.range(0)));
    state.counters["nodes"] = double(total);
    state.counters["nodes_per_second"] =
        benchmark::Counter(double(total), benchmark::Counter::kIsIterationInvariantRate);
    printed = true;
    tornix::bits::limit_path(tornix::bits::Path::VECTOR);
}

// Searches on other board sizes with a corner shape: width, shape, opening
// moves of the level-0 game, budget.
void BM_SearchShaped(benchmark::State& state) {
    auto s = std::make_unique<tornix::SearchState>();
    uint32_t start_random = SEED;
    const Position p{int(state.range(0)), int(state.range(1)), int(state.range(2))};
    auto g = build_position(p, *s, start_random);
    auto work = std::make_unique<tornix::ReversiGame>();
    uint64_t nodes = 0;
    for (auto _ : state) {
        *work = *g;
        uint32_t random = start_random;
        QuietIO io;
        tornix::SearchContext ctx{*work, *s, io, random};
        s->nodes = 0;
        benchmark::DoNotOptimize(tornix::search_position(ctx, int(state.range(3))));
        nodes = s->nodes;
    }
    state.counters["nodes"] = double(nodes);
    state.counters["nodes_per_second"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ComputerMoveLevelZero(benchmark::State& state) {
    auto s = std::make_unique<tornix::SearchState>();
    s->book_enabled = false;
    auto g = start_game(8, 0);
    g->settings.level_seconds = 0;
    auto work = std::make_unique<tornix::ReversiGame>();
    for (auto _ : state) {
        *work = *g;
        // Game copy and seed are renewed in each pass, so the computer always chooses its first
        // move under the same conditions.
        uint32_t random = SEED;
        QuietIO io;
        tornix::SearchContext ctx{*work, *s, io, random};
        benchmark::DoNotOptimize(tornix::computer_move(ctx).x);
    }
}

}  // namespace

BENCHMARK(BM_Perft8x8)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Perft8x8Path)->Args({1, 9})->Args({0, 9})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PerftShaped)->Args({6, 7, 12})->Args({12, 7, 8})->Args({19, 15, 7})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSignature)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMidgame)->Args({100, 2})->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShaped)
    ->Args({6, 7, 6, 150})
    ->Args({12, 7, 30, 100})
    ->Args({19, 15, 40, 60})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputerMoveLevelZero);

BENCHMARK_MAIN();

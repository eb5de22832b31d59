// TALVEN's computer move as the program runs it, on a headless machine:
// positions per second through the panel's SearchIO (untimed, and timed with
// the clock read at every node), and the virtual time of level-10 moves
// against their budgets over a game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "program.h"

namespace {

struct Headless {
    platform::VirtualHost host;
    platform::Machine machine{host};
    std::unique_ptr<talven::Talven> t = std::make_unique<talven::Talven>();
    Headless() {
        console::attach(machine, console::Program::Talven);
        console::display.adapter = console::ADAPTER_EGA;
        machine.adapter = platform::Adapter::EGA;
        talven::init_talven(*t, false);
        t->book_off = 1;
    }
    void new_game() {
        talven::setup_board(t->board);
        boardshell::set_board_size(t->shell, t->board.width, t->board.height);
        boardshell::load_board_bitmaps(t->shell);
        t->shell.play.side = t->board.side_to_move;
        t->shell.level.time_used = t->shell.level.moves_counted = 0;
        console::init_graphics();
        boardshell::draw_board(t->shell);
    }
};

// Level 0 with IQ 80 from the start: the same search as the engine's
// BM_SearchStartIq/80, with the panel's rows drawn.
void BM_ProgramSearchStartIq80(benchmark::State& state) {
    Headless h;
    h.t->shell.level.level_seconds = 0;
    uint64_t positions = 0;
    for (auto _ : state) {
        h.new_game();
        h.t->search.iq = 80;
        boardshell::computer_turn(h.t->shell);
        positions += h.t->search.eval.positions;
    }
    state.counters["positions_per_second"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}

// A timed move at level 2: the clock is read at every node.
void BM_ProgramTimedMove(benchmark::State& state) {
    Headless h;
    h.t->shell.level.level_seconds = 2;
    uint64_t positions = 0;
    for (auto _ : state) {
        h.new_game();
        boardshell::computer_turn(h.t->shell);
        positions += h.t->search.eval.positions;
    }
    state.counters["positions_per_second"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}

// Auto-play at level 10 without the book: each move's virtual ticks (the
// search's steps and the animation) against its budget.
void BM_Level10GameTimes(benchmark::State& state) {
    const int moves = int(state.range(0));
    double worst = 0, total = 0;
    int over_budget = 0, over_hard = 0, played = 0;
    for (auto _ : state) {
        Headless h;
        h.new_game();
        worst = total = 0;
        over_budget = over_hard = played = 0;
        for (int i = 0; i < moves; ++i) {
            const uint32_t before = console::read_ticks();
            const int history = h.t->board.history_length;
            boardshell::computer_turn(h.t->shell);
            if (h.t->board.history_length == history) break;
            const double ticks = double(console::read_ticks() - before);
            const double ratio = ticks / double(h.t->search.budget_ticks);
            std::printf("move %2d  budget %3d ticks  used %5.0f ticks  (%.2f)\n", i + 1, h.t->search.budget_ticks,
                        ticks, ratio);
            worst = std::max(worst, ratio);
            total += ratio;
            over_budget += ticks > h.t->search.budget_ticks;
            over_hard += ticks > h.t->search.hard_limit_ticks;
            ++played;
        }
    }
    state.counters["moves"] = played;
    state.counters["mean_used_per_budget"] = played ? total / played : 0;
    state.counters["worst_used_per_budget"] = worst;
    state.counters["over_budget"] = over_budget;
    state.counters["over_hard_limit"] = over_hard;
}

}  // namespace

BENCHMARK(BM_ProgramSearchStartIq80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramTimedMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level10GameTimes)->Arg(40)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();

// Drawing speed of the shell: whole boards, the cursor blink, the title ring.
#include <benchmark/benchmark.h>

#include "boardshell/shell.h"
#include "console/console.h"
#include "games/talven/shell_description.h"
#include "games/tornix/shell_description.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace {

// Times the shell's drawing calls with Google Benchmark, on a machine whose host is virtual. Each
// case builds a Bench, which attaches the console, picks an adapter and board size and loads the
// bitmaps, and then repeats one drawing or loading call in the timed loop, so that set-up stays
// out of the figures. EmptyGame stands in for the rules: its squares cycle through the values 0, 1
// and 2, so a drawn board shows a mix.
struct EmptyGame : boardshell::GameHooks {
    int board_value(boardshell::Shell&, int index) override { return index % 3; }
    void show_status_panel(boardshell::Shell&) override {}
    bool human_move(boardshell::Shell&) override { return false; }
    void computer_move(boardshell::Shell&) override {}
};

// The order of the members matters: machine is built from host, and game is declared before shell
// so that it is destroyed after it.
struct Bench {
    platform::VirtualHost host;
    platform::Machine machine{host};
    EmptyGame game;
    boardshell::Shell shell;

    Bench(console::Program p, int adapter, int w) {
        console::attach(machine, p);
        // The adapter is set before init_graphics and the board size before load_board_bitmaps, so
        // that both calls find the values of this case.
        console::display.adapter = adapter;
        const bool tornix = p == console::Program::Tornix;
        boardshell::init_shell(shell, tornix ? tornix::shell_description() : talven::shell_description(false), game);
        boardshell::set_board_size(shell, w, w);
        console::init_graphics();
        boardshell::load_board_bitmaps(shell);
    }
};

void draw_whole_board(benchmark::State& state, console::Program p, int adapter, int w) {
    Bench b(p, adapter, w);
    for (auto _ : state) boardshell::draw_board(b.shell);
    // An item is one square: a 19 x 19 board counts 361 per pass, which lets boards of different
    // sizes be compared.
    state.SetItemsProcessed(state.iterations() * w * w);
}

void BM_DrawBoardTalven10Ega(benchmark::State& s) { draw_whole_board(s, console::Program::Talven, 1, 10); }
void BM_DrawBoardTalven8Cga(benchmark::State& s) { draw_whole_board(s, console::Program::Talven, 0, 8); }
void BM_DrawBoardTornix8Ega(benchmark::State& s) { draw_whole_board(s, console::Program::Tornix, 1, 8); }
void BM_DrawBoardTornix19Ega(benchmark::State& s) { draw_whole_board(s, console::Program::Tornix, 1, 19); }

void BM_CursorBlink(benchmark::State& state) {
    Bench b(console::Program::Talven, 1, 8);
    bool on = false;
    // The flag flips before each call, so the cursor is drawn and removed in turn, starting with
    // drawn.
    for (auto _ : state) boardshell::draw_cursor(b.shell, on = !on);
}

void BM_TitleRing(benchmark::State& state) {
    Bench b(console::Program::Talven, 1, 8);
    boardshell::load_title_bitmaps(b.shell);
    for (auto _ : state) boardshell::draw_title_border(b.shell);
    state.SetItemsProcessed(state.iterations() * 90);
}

void BM_LoadBoardBitmapsHalved(benchmark::State& state) {
    // The constructor already loads these bitmaps once, so the loop times repeated loads only.
    Bench b(console::Program::Tornix, 1, 12);
    for (auto _ : state) boardshell::load_board_bitmaps(b.shell);
}

}  // namespace

BENCHMARK(BM_DrawBoardTalven10Ega);
BENCHMARK(BM_DrawBoardTalven8Cga);
BENCHMARK(BM_DrawBoardTornix8Ega);
BENCHMARK(BM_DrawBoardTornix19Ega);
BENCHMARK(BM_CursorBlink);
BENCHMARK(BM_TitleRing);
BENCHMARK(BM_LoadBoardBitmapsHalved);
BENCHMARK_MAIN();

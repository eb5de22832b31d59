// Processor time TALVEN takes while it waits for the player's move: a game
// on the EGA screen in the SDL window, no key pressed, for the given seconds
// (default 10); a timer closes the window at the end.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "platform/host.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"
#include "program.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

Uint32 close_window(Uint32, void*) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto host = platform::make_sdl_host("TALVEN idle", error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    platform::Machine machine{*host};
    console::attach(machine, console::Program::Talven);
    console::display.adapter = console::ADAPTER_EGA;
    machine.adapter = platform::Adapter::EGA;
    auto t = std::make_unique<talven::Talven>();
    talven::init_talven(*t, false);
    boardshell::load_board_bitmaps(t->shell);
    const double seconds = argc > 1 ? std::stod(argv[1]) : 10.0;
    SDL_AddTimer(Uint32(seconds * 1000), close_window, nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpu_seconds();
    try {
        talven::play_game(*t);
    } catch (const platform::QuitProgram&) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpu_seconds() - c0;
    std::printf("waiting for a move: %.1f s, cpu %.3f s (%.1f %%)\n", wall, cpu, 100.0 * cpu / wall);
    return 0;
}

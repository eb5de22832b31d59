// Processor time the program takes while it waits for Zorb's command: level
// 1 on the EGA screen in the SDL window, no key pressed, so the turn
// time-out moves the aliens now and then.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "game.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto host = platform::make_sdl_host("CAPTAIN ZORB idle", error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    platform::Machine machine{*host};
    console::attach(machine, console::Program::Zorb);
    console::display.adapter = console::ADAPTER_EGA;
    static zorb::Session s;
    zorb::connect_session(s, false);
    zorb::reset_game(s);
    zorb::start_level(s);
    const double seconds = argc > 1 ? std::stod(argv[1]) : 10.0;
    // A second argument "still": one time-out as long as the run, so only
    // the wait itself is measured.
    const bool still = argc > 2 && std::string(argv[2]) == "still";
    if (still) s.world.turn_timeout = int16_t(seconds * 182 / 10);
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpu_seconds();
    int turns = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() < seconds) {
        zorb::Command c = zorb::read_command(s.world);
        if (c.index < 0 || still) break;
        if (zorb::take_turn(s.world, c.index, c.key) != zorb::TurnResult::Done) break;
        ++turns;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpu_seconds() - c0;
    std::printf("waiting for a command: %.1f s, %d time-out turns, cpu %.3f s (%.1f %%)\n", wall, turns, cpu,
                100.0 * cpu / wall);
    return 0;
}

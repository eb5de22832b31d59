// Times one whole picture drawn in the SDL window (the same loop as the
// program: mode set, rules, rows plotted pixel by pixel, keyboard polled).
#include <chrono>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "genola.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"

// Opens a window, draws the same picture several times at each of two resolutions and prints the
// shortest time for each. The window comes first, since the machine is built on it; a failure
// there prints the error and returns 1. Each timed run covers both begin_picture_screen and
// draw_generations, in that order.
int main(int argc, char** argv) {
    std::string error;
    auto host = platform::make_sdl_host("GENOLA timing", error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    platform::Machine machine{*host};
    console::attach(machine, console::Program::Genola);
    console::display.adapter = console::ADAPTER_VGA;
    const int repeats = argc > 1 ? std::stoi(argv[1]) : 5;
    static genola::Genola g;
    for (int resolution : {3, 0}) {
        g.settings.resolution = static_cast<int16_t>(resolution);
        g.settings.colours = 6;
        g.settings.seed = 1991;
        double best = 1e9;
        for (int i = 0; i < repeats; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            genola::begin_picture_screen(g);
            genola::draw_generations(g);
            auto t1 = std::chrono::steady_clock::now();
            // The minimum is kept rather than the mean, because other work on the computer can
            // only lengthen a run.
            best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::printf("%s: %.2f ms (best of %d)\n", genola::RESOLUTIONS[resolution].label, best, repeats);
    }
    return 0;
}

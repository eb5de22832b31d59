// The program on a headless machine: a level start in both builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "console/console.h"
#include "console/fixture.h"
#include "game.h"

namespace {

// Divisors of the sweeps from 50 Hz in the given steps, while below 1500 Hz.
std::vector<int> sweep_divisors(std::initializer_list<int> steps) {
    std::vector<int> d;
    for (int step : steps)
        for (int hz = 50; hz < 1500; hz += step) d.push_back(int(uint16_t(1331000 / hz)));
    return d;
}

}  // namespace

// The intro's sweeps and the lives icons are what the second build changes at a level start.
TEST(ZorbProgram, ALevelStartInEachBuild) {
    struct Case {
        bool second;
        std::vector<int> divisors;
    };
    for (const Case& c : {Case{false, sweep_divisors({50, 70, 120})}, Case{true, sweep_divisors({40, 60, 100})}}) {
        ConsoleFixture f(console::Program::Zorb);
        console::attach(f.machine, console::Program::Zorb, c.second);
        console::display.adapter = console::ADAPTER_EGA;
        zorb::Session s;
        zorb::connect_session(s, c.second);
        zorb::start_level(s);
        // The tones while the speaker sounds, each change once.
        std::vector<int> heard;
        for (const platform::SpeakerEvent& e : f.speaker)
            if (e.on && (heard.empty() || heard.back() != e.divisor)) heard.push_back(e.divisor);
        std::size_t from = 0;
        while (from < heard.size() && heard[from] != c.divisors.front()) ++from;
        ASSERT_LE(from + c.divisors.size(), heard.size()) << c.second;
        EXPECT_EQ(std::vector<int>(heard.begin() + long(from), heard.begin() + long(from + c.divisors.size())),
                  c.divisors)
            << c.second;
        EXPECT_EQ(s.world.level, 1);
        for (int x = 37; x <= 39; ++x)
            EXPECT_EQ(zorb::cell_at(s.world, x, 0), c.second ? zorb::TILE_EMPTY : zorb::TILE_HERO) << x;
    }
}

/*
 * Checks the random numbers and the speaker sounds on a machine with a virtual clock. The fixture
 * collects the speaker events with their time, divisor and on state, so a test can play a sound
 * and then read tones and lengths back from the list. A fresh fixture starts the generator from
 * seed 1 and has the sound on, which the expected values rely on.
 */
#include <gtest/gtest.h>

#include "fixture.h"

using namespace console;

TEST(Random, SequenceFromSeedOneAndReseeding) {
    ConsoleFixture f;
    EXPECT_EQ(random_number(), 346);
    EXPECT_EQ(random_number(), 130);
    EXPECT_EQ(random_number(), 10982);
    seed_random(1);
    EXPECT_EQ(random_number(), 346);
    // The seed after one step; shifted right by 16 bits it is 346, the number just returned.
    EXPECT_EQ(input.seed, 22695478u);
}

TEST(Speaker, ToneDivisors) {
    ConsoleFixture f;
    struct Case {
        int hz;
        uint16_t divisor;
    };
    // The divisor is 1331000 / hz rounded down and cut to 16 bits: 20 Hz gives 66550, which
    // becomes 1014.
    for (Case c :
         {Case{500, 2662}, Case{1000, 1331}, Case{750, 1774}, Case{100, 13310}, Case{20, 1331000 / 20 & 0xFFFF}}) {
        EXPECT_EQ(set_tone(c.hz), c.divisor) << c.hz;
        EXPECT_EQ(f.machine.speaker.divisor, c.divisor) << c.hz;
    }
}

// Tone lengths of the chime per generation: frames for the earlier library,
// ticks for the later one.
TEST(Speaker, ChimeTonesAndLengths) {
    struct Case {
        Program program;
        std::vector<uint16_t> divisors;
        uint64_t tone_us;  // every tone after the first, which starts mid-period
    };
    const uint64_t frame = 1000000 / 70, tick = 54925;
    for (const Case& c :
         {Case{Program::Talven, {2662, 1331, 1774}, 2 * frame}, Case{Program::Genola, {2662, 1331, 1774}, tick},
          Case{Program::Pelton, {2662, 1331, 2662, 1774}, tick}}) {
        ConsoleFixture f(c.program);
        sound_chime();
        std::vector<uint16_t> divisors;
        for (size_t i = 0; i < f.speaker.size(); ++i) {
            if (!f.speaker[i].on) continue;
            divisors.push_back(f.speaker[i].divisor);
            // A tone lasts until the next event, so the last event must not be an on event.
            ASSERT_LT(i + 1, f.speaker.size());
            uint64_t length = f.speaker[i + 1].time_us - f.speaker[i].time_us;
            if (divisors.size() > 1) {
                EXPECT_NEAR(double(length), double(c.tone_us), 30.0);
            }
        }
        EXPECT_EQ(divisors, c.divisors);
        EXPECT_FALSE(f.speaker.back().on);
    }
}

TEST(Speaker, SoundOffIsSilentButTakesTheSameTime) {
    ConsoleFixture loud(Program::Talven), quiet(Program::Talven);
    input.sound_on = 0;  // the last attached fixture is the library's
    uint64_t start = quiet.host.now;
    sound_chime();
    sound_sweep();
    uint64_t quiet_time = quiet.host.now - start;
    EXPECT_TRUE(quiet.speaker.empty());

    // Attaching again makes loud the library's machine and must turn the sound back on, since
    // nothing here sets sound_on to 1.
    console::attach(loud.machine, Program::Talven);
    start = loud.host.now;
    sound_chime();
    sound_sweep();
    EXPECT_FALSE(loud.speaker.empty());
    // The allowance is far below one 70 Hz frame of 14285 us, so a skipped wait would show.
    EXPECT_NEAR(double(loud.host.now - start), double(quiet_time), 1000.0);
}

TEST(Speaker, SweepSteps) {
    struct Case {
        Program program;
        int first, last, count;
    };
    // With even spacing these are steps of 50, 90, 100 and 200 Hz, for example (1150 - 100) / 21 =
    // 50; only the ends and the count are checked.
    for (Case c : {Case{Program::Talven, 100, 1150, 22}, Case{Program::Tornix, 50, 1490, 17},
                   Case{Program::Genola, 50, 1450, 15}, Case{Program::Pelton, 500, 1900, 8}}) {
        ConsoleFixture f(c.program);
        sound_sweep();
        // The speaker goes on once before the first tone is set: skip that
        // instant.
        std::vector<uint16_t> tones;
        for (size_t i = 0; i + 1 < f.speaker.size(); ++i)
            if (f.speaker[i].on && f.speaker[i + 1].time_us > f.speaker[i].time_us)
                tones.push_back(f.speaker[i].divisor);
        ASSERT_EQ(int(tones.size()), c.count) << int(c.program);
        EXPECT_EQ(tones.front(), 1331000 / c.first);
        EXPECT_EQ(tones.back(), 1331000 / c.last);
        EXPECT_FALSE(f.speaker.back().on);
    }
}

TEST(Speaker, SweepWithoutRetraceFallsBack) {
    ConsoleFixture f(Program::Genola);
    input.retrace_ok = 0;
    sound_sweep();
    std::vector<uint16_t> tones;
    for (const auto& e : f.speaker)
        if (e.on) tones.push_back(e.divisor);
    // These are 500, 1000 and 750 Hz, the tones of this program's chime.
    EXPECT_EQ(tones, (std::vector<uint16_t>{2662, 1331, 1774}));
}

TEST(Speaker, NoiseBurstClickCounts) {
    for (auto [program, clicks] : {std::pair{Program::Zorb, 9}, std::pair{Program::Summet, 10}}) {
        ConsoleFixture f(program);
        noise_burst();
        int on = 0;
        for (const auto& e : f.speaker) on += e.on;
        EXPECT_EQ(on, clicks);
        // The first click's tone comes from the generator's first number, 346.
        int first_hz = program == Program::Zorb ? 346 % 2000 + 100 : (346 & 0x3FF) + 100;
        // 346 is below both limits, so each program gives 446 Hz and the divisor 2984.
        EXPECT_EQ(f.speaker.front().divisor, 1331000 / first_hz);
    }
}

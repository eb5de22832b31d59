// The cost model charges the video work in emulated time; the bell lasts
// its time whatever wakes the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/headless/virtual_host.h"
#include "platform/hostkit/realtime_host.h"
#include "platform/machine.h"

namespace {

// A host whose sleeps end halfway, as a window's do on every host event.
class EarlyWakingHost : public platform::VirtualHost {
public:
    // Covers half of the remaining time, rounded up, so a caller that loops does arrive: with 5 us
    // left the steps are 3, 1 and 1. Without the + 1 the last microsecond would round to 0 and the
    // loop would hang. A caller that sleeps once without checking the clock comes back too soon.
    void sleep_until(uint64_t t_us) override {
        if (t_us > now) now += (t_us - now + 1) / 2;
        pump();
    }
};

TEST(Bell, SoundsItsWholeTimeWhenSleepsEndEarly) {
    EarlyWakingHost host;
    std::vector<platform::SpeakerEvent> events;
    host.on_speaker = [&](const platform::SpeakerEvent& e) { events.push_back(e); };
    platform::Machine m{host};
    // Character 7 is BEL; the second 7 is the colour.
    m.teletype(7, 7);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].on);
    EXPECT_FALSE(events[1].on);
    // One sleep on this host would end after 125,000 us, so the full quarter second shows that the
    // bell goes back to sleep until its deadline.
    EXPECT_EQ(events[1].time_us - events[0].time_us, 250'000u);
}

struct Work {
    int mode;
    int pixels;
    const char* text;
};

// Microseconds the given work adds to the clock at a speed.
uint64_t charged_us(platform::Speed speed, const Work& w, bool frame_paced = false) {
    platform::VirtualHost host;
    // With free polling, the work itself is the one thing left that moves the clock.
    host.poll_cost_us = 0;
    platform::Machine m{host};
    m.speed = speed;
    m.frame_paced = frame_paced;
    m.video.set_mode(w.mode);
    // Read after set_mode, so that the cost of the mode change stays out of the result.
    const uint64_t start = m.now_us();
    // Pixels fill rows of 320, the width of mode 4. 1000 of them cover three full rows and 40
    // pixels of a fourth.
    for (int i = 0; i < w.pixels; ++i) m.video.put_pixel(i % 320, i / 320, 15);
    for (const char* c = w.text; *c; ++c) m.teletype(uint8_t(*c), 15);
    return m.now_us() - start;
}

// Ordered from slowest to fastest, which the comparison of neighbouring steps relies on. Max is
// left out because it charges nothing.
constexpr platform::Speed STEPS[] = {platform::Speed::PC_8088, platform::Speed::AT_286, platform::Speed::PC_386,
                                     platform::Speed::PC_486};

TEST(SpeedModel, ChargesEachKindOfWorkAsTheModelPricesIt) {
    const Work cases[] = {{0x12, 1000, ""}, {4, 1000, ""}, {3, 0, "Hello\r\n"}, {0x10, 0, "Hello"}};
    for (const Work& w : cases)
        for (platform::Speed s : STEPS) {
            platform::VideoWork expected;
            // Modes from 0x0D up are the planar EGA and VGA ones; mode 4 has CGA memory, which is
            // priced separately.
            const bool planar = w.mode >= 0x0D;
            (planar ? expected.planar_pixels : expected.cga_pixels) = uint64_t(w.pixels);
            // "Hello\r\n" in mode 3 counts as 5 text characters and 2 controls. "Hello" in mode
            // 0x10 counts as 5 glyphs of 14 rows, 70 rows in all.
            for (const char* c = w.text; *c; ++c) {
                if (*c == '\r' || *c == '\n') ++expected.controls;
                else if (w.mode == 3) ++expected.text_chars;
                else ++expected.glyph_chars, expected.glyph_rows += 14;
            }
            // The expected cost is summed in nanoseconds and divided once. The machine must
            // therefore carry fractions of a microsecond from one call to the next; rounding each
            // pixel would drift away from this figure.
            EXPECT_EQ(charged_us(s, w), platform::work_cost_ns(expected, s) / 1000)
                << "mode " << w.mode << " at " << platform::speed_name(s);
        }
}

TEST(SpeedModel, SlowerStepsTakeLongerAndMaxTakesNothing) {
    const Work w{0x10, 5000, "Seed = 123"};
    // The largest value lets the first and slowest step pass, as it has no predecessor.
    uint64_t previous = UINT64_MAX;
    for (platform::Speed s : STEPS) {
        const uint64_t t = charged_us(s, w);
        EXPECT_LT(t, previous) << platform::speed_name(s);
        EXPECT_GT(t, 0u);
        previous = t;
    }
    EXPECT_EQ(charged_us(platform::Speed::Max, w), 0u);
}

TEST(SpeedModel, AFramePacedProgramIsNotCharged) {
    // Frame pacing wins over the speed setting, even at the slowest step.
    EXPECT_EQ(charged_us(platform::Speed::PC_8088, {0x0E, 5000, "Score:0"}, true), 0u);
}

// The window's and the browser's pacing on a clock the test moves.
class PacedHost : public platform::RealTimeHost {
public:
    uint64_t now_us() override { return now; }
    void sleep_until(uint64_t t_us) override { now = std::max(now, t_us); }
    void pump() override {}
    uint64_t now = 0;
};

// A title typed in a graphics mode at 8088 with no clock read in between:
// a real-clock host pays each character as it is drawn, so the text types
// out; a virtual clock takes the whole charge at the next reading, at the
// same total.
TEST(SpeedModel, RealClockHostsPayTheWorkAsItIsDone) {
    using platform::RealTimeHost;
    constexpr int CHARS = 100;
    platform::VideoWork glyph;
    glyph.glyph_chars = 1;
    glyph.glyph_rows = 14;
    const uint64_t one_us = platform::work_cost_ns(glyph, platform::Speed::PC_8088) / 1000;
    PacedHost paced;
    platform::VirtualHost still;
    still.poll_cost_us = 0;
    platform::Machine window{paced}, headless{still};
    for (platform::Machine* m : {&window, &headless}) {
        m->speed = platform::Speed::PC_8088;
        m->video.set_mode(0x10);
    }
    for (int i = 1; i <= CHARS; ++i) {
        window.teletype('A', 15);
        headless.teletype('A', 15);
        EXPECT_GE(paced.now + RealTimeHost::WORK_SLACK_US, i * one_us) << i;
        EXPECT_LE(paced.now, i * one_us) << i;
    }
    EXPECT_EQ(still.now, 0u);
    EXPECT_EQ(headless.now_us(), CHARS * one_us);
}

// A board drawn plane by plane: each register write pays what came before.
TEST(SpeedModel, RegisterWritesPayTheBytesBeforeThem) {
    PacedHost paced;
    platform::Machine m{paced};
    m.speed = platform::Speed::AT_286;
    m.video.set_mode(0x10);
    platform::VideoWork square;
    square.bytes = 4000;
    const uint64_t square_us = platform::work_cost_ns(square, platform::Speed::AT_286) / 1000;
    ASSERT_GT(square_us, 2 * platform::RealTimeHost::WORK_SLACK_US);
    for (int n = 1; n <= 4; ++n) {
        for (uint32_t i = 0; i < 4000; ++i) m.video.write_a000(i, 0xFF);
        m.out_word(platform::PORT_SEQUENCER_INDEX, uint16_t(1 << (n % 4) << 8 | platform::SEQUENCER_MAP_MASK));
        EXPECT_GE(paced.now + platform::RealTimeHost::WORK_SLACK_US, n * square_us) << n;
    }
}

TEST(SpeedModel, NamesParseBackAndOthersAreRefused) {
    for (platform::Speed s : {platform::Speed::PC_8088, platform::Speed::AT_286, platform::Speed::PC_386,
                              platform::Speed::PC_486, platform::Speed::Max}) {
        platform::Speed back = platform::Speed::Max;
        ASSERT_TRUE(platform::parse_speed(platform::speed_name(s), back));
        EXPECT_EQ(back, s);
    }
    // A refused name must leave the output variable alone, so a caller can keep its default there.
    platform::Speed unchanged = platform::Speed::PC_386;
    for (const char* bad : {"", "386SX", "fast", "88"}) EXPECT_FALSE(platform::parse_speed(bad, unchanged)) << bad;
    EXPECT_EQ(unchanged, platform::Speed::PC_386);
}

}  // namespace

// The first tone of a session sounds whole however late the audio device
// starts rendering: its changes wait with their program times.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/hostkit/speaker.h"

namespace platform {
namespace {

constexpr uint64_t BELL_ON_US = 10'000;
constexpr uint64_t BELL_US = 250'000;
constexpr uint16_t BELL_DIVISOR = 1331;

struct Opening {
    uint64_t first_fill_us;  // program time of the device's first block
    int burst;               // blocks the device asks for at once at the start
};

// Milliseconds the loud part of the rendered output lasts.
double rendered_tone_ms(const Opening& o) {
    SpeakerFeed feed(AUDIO_RATE, AUDIO_LATENCY_US);
    feed.push({BELL_ON_US, true, BELL_DIVISOR});
    bool off_queued = false;
    std::vector<float> out;
    double now = double(o.first_fill_us);
    for (int block = 0; block < 120; ++block) {
        if (!off_queued && now >= double(BELL_ON_US + BELL_US)) {
            feed.push({BELL_ON_US + BELL_US, false, BELL_DIVISOR});
            off_queued = true;
        }
        std::vector<float> samples(AUDIO_BUFFER_SAMPLES);
        feed.fill(samples.data(), AUDIO_BUFFER_SAMPLES, uint64_t(now));
        out.insert(out.end(), samples.begin(), samples.end());
        now += block < o.burst ? 100.0 : AUDIO_BUFFER_SAMPLES * 1e6 / AUDIO_RATE;
    }
    int first = -1, last = -1;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > SpeakerSynth::AMPLITUDE / 2) {
            if (first < 0) first = int(i);
            last = int(i);
        }
    return first < 0 ? 0 : (last - first) * 1000.0 / AUDIO_RATE;
}

TEST(FirstTone, LastsItsTimeWhenTheDeviceStartsLate) {
    const Opening openings[] = {{0, 0}, {100'000, 0}, {100'000, 4}, {240'000, 0}, {300'000, 0}, {300'000, 8}};
    for (const Opening& o : openings)
        EXPECT_NEAR(rendered_tone_ms(o), 250.0, 1.0) << "first block at " << o.first_fill_us << " us";
}

}  // namespace
}  // namespace platform

/*
 * Checks the two halves of the speaker sound: a synth that turns on, off and pitch changes at
 * fractional sample positions into samples, and a timeline that turns event times in microseconds
 * into such positions. The synth tests queue the changes first, render, then measure loud length,
 * zero crossings or steps between samples. The timeline tests give observe_clock a first reading
 * before they call place.
 */
#include "platform/hostkit/speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/machine.h"

namespace platform {
namespace {

constexpr double FRAME_SAMPLES = AUDIO_RATE / 60.0;  // 800

struct Tone {
    double start;
    double length;
    uint16_t divisor;
};

std::vector<float> render_tone(const Tone& t, int total) {
    SpeakerSynth synth;
    // Both changes are queued before rendering, and their positions count from the first sample
    // and not from the start of a buffer, so a tone may span several render calls.
    synth.change(t.start, true, t.divisor);
    synth.change(t.start + t.length, false, t.divisor);
    std::vector<float> out(static_cast<size_t>(total));
    for (int done = 0; done < total; done += AUDIO_BUFFER_SAMPLES)
        synth.render(out.data() + done, std::min(AUDIO_BUFFER_SAMPLES, total - done));
    return out;
}

// First and one past the last sample louder than half the amplitude.
std::pair<int, int> loud_span(const std::vector<float>& s) {
    float half = SpeakerSynth::AMPLITUDE / 2;
    auto loud = [half](float v) { return std::fabs(v) > half; };
    int first = int(std::find_if(s.begin(), s.end(), loud) - s.begin());
    // rend() minus a reverse iterator is the index plus one: in 10 samples with the last loud one
    // at 6, this is 7. With no loud sample the span is {size, 0}, a negative length that fails the
    // length check.
    int last = int(s.rend() - std::find_if(s.rbegin(), s.rend(), loud));
    return {first, last};
}

int zero_crossings(const std::vector<float>& s, int from, int to) {
    int n = 0;
    // Zero counts as positive here, so exact silence adds no crossings.
    for (int i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

float largest_step(const std::vector<float>& s, int from, int to) {
    float m = 0;
    for (int i = std::max(from, 1); i < to; ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
}

const Tone TONES[] = {
    {1000.3, FRAME_SAMPLES, 1193},       // 1000 Hz for one frame
    {2400.75, 2 * FRAME_SAMPLES, 2662},  // 448 Hz for two frames
    {517.5, 5 * FRAME_SAMPLES, 596},     // 2002 Hz for five frames
    {1200.1, 0.25 * AUDIO_RATE, 1331},   // the bell, 896 Hz for 250 ms
};

TEST(SpeakerSynth, ToneLastsExactlyAsLongAsTheSpeakerWasOn) {
    for (const auto& t : TONES) {
        SCOPED_TRACE(testing::Message() << "divisor " << t.divisor << " length " << t.length);
        auto s = render_tone(t, int(t.start + t.length) + AUDIO_RATE / 10);
        auto [first, last] = loud_span(s);
        EXPECT_NEAR(last - first, t.length, 1.0);
        EXPECT_NEAR(first, t.start, 3.0);  // the filters delay it by about two samples
    }
}

TEST(SpeakerSynth, ToneHasThePitFrequency) {
    for (const auto& t : TONES) {
        SCOPED_TRACE(testing::Message() << "divisor " << t.divisor);
        auto s = render_tone(t, int(t.start + t.length) + AUDIO_RATE / 10);
        auto [first, last] = loud_span(s);
        double hz = double(PIT_HZ) / t.divisor;
        double seconds = double(last - first) / AUDIO_RATE;
        // A cycle crosses zero twice. The tolerance amounts to four crossings: one frame at 1000
        // Hz holds about 33, and 2 / seconds is then 120 Hz.
        EXPECT_NEAR(zero_crossings(s, first, last) / (2 * seconds), hz, 2 / seconds);
    }
}

TEST(SpeakerSynth, TurningOnAndOffIsNoHarderThanTheWaveItself) {
    for (const auto& t : TONES) {
        SCOPED_TRACE(testing::Message() << "divisor " << t.divisor);
        auto s = render_tone(t, int(t.start + t.length) + AUDIO_RATE / 10);
        int on = int(t.start), off = int(t.start + t.length);
        // Leaves out ten samples at both ends, so the reference is the wave's own edges and not
        // the switching being judged.
        float inside = largest_step(s, on + 10, off - 10);
        EXPECT_GT(inside, SpeakerSynth::AMPLITUDE / 2);  // the wave's edges are there
        EXPECT_LT(largest_step(s, on - 10, on + 4), 0.6f * inside);
        EXPECT_LT(largest_step(s, off - 1, off + 10), 0.6f * inside);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.3f);
    }
}

TEST(SpeakerSynth, FadesToExactSilenceAfterTheSpeakerTurnsOff) {
    const Tone& t = TONES[0];
    int off = int(t.start + t.length);
    auto s = render_tone(t, off + AUDIO_RATE / 5);
    EXPECT_NE(s[off + 20], 0.0f);  // the cone still settles just after
    // off is 1800 here, so the tail starts at 6600, 100 ms later, and must be exactly zero rather
    // than merely small.
    int tail = off + AUDIO_RATE / 10;
    EXPECT_TRUE(std::all_of(s.begin() + tail, s.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(s.begin(), s.begin() + int(t.start) - 1, [](float v) { return v == 0.0f; }));
}

TEST(SpeakerSynth, NewDivisorTakesOverWithoutAGap) {
    SpeakerSynth synth;
    // 500 Hz, then 1000 Hz, then 750 Hz, two frames each, then off.
    const uint16_t divisors[] = {2386, 1193, 1591};
    double at = 100;
    for (uint16_t d : divisors) {
        synth.change(at, true, d);
        at += 2 * FRAME_SAMPLES;
    }
    synth.change(at, false, 0);
    std::vector<float> s(size_t(at) + 2000);
    synth.render(s.data(), int(s.size()));
    auto [first, last] = loud_span(s);
    EXPECT_NEAR(last - first, 6 * FRAME_SAMPLES, 1.0);
    for (int i = 0; i < 3; ++i) {
        // Skips a fifth of a frame on either side of a pitch change, so a window holds one pitch;
        // the first is samples 260 to 1540.
        int from = 100 + int((2 * i + 0.2) * FRAME_SAMPLES), to = 100 + int((2 * i + 1.8) * FRAME_SAMPLES);
        double seconds = double(to - from) / AUDIO_RATE;
        EXPECT_NEAR(zero_crossings(s, from, to) / (2 * seconds), double(PIT_HZ) / divisors[i], 2 / seconds);
    }
}

TEST(SpeakerSynth, UltrasonicDivisorStaysQuiet) {
    SpeakerSynth synth;
    synth.change(10, true, 2);  // 597 kHz
    synth.change(4000, false, 2);
    std::vector<float> s(8000);
    synth.render(s.data(), int(s.size()));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
}

TEST(SpeakerTimeline, EventsPlayOneLatencyLater) {
    SpeakerTimeline tl(AUDIO_RATE, AUDIO_LATENCY_US);
    tl.observe_clock(0, 0);
    EXPECT_NEAR(tl.place(0, 0), 960.0, 1e-6);
    // The latency comes to 960 samples, 20 ms at 48 samples per millisecond, and 16667 us adds
    // 800.016.
    EXPECT_NEAR(tl.place(16667, 0), 960.0 + 16667 * 0.048, 1e-6);
}

TEST(SpeakerTimeline, LateEventsMoveLaterEventsAlongSoLengthsStay) {
    SpeakerTimeline tl(AUDIO_RATE, AUDIO_LATENCY_US);
    tl.observe_clock(0, 0);
    // The audio clock ran ahead: these would land before the render position.
    double on = tl.place(100000, 10000);
    // Unshifted, the two events would land at 5760 and 6560, both before 10000. The first is moved
    // to 10000, and the same shift of 4240 puts the second at 10800; clamping them separately
    // would squeeze the tone to nothing.
    double off = tl.place(116667, 10000);
    EXPECT_NEAR(on, 10000.0, 1e-6);
    EXPECT_NEAR(off - on, 16667 * 0.048, 1e-6);
    EXPECT_NEAR(tl.place(200000, 10000) - on, 100000 * 0.048, 1e-6);
}

TEST(SpeakerTimeline, FollowsTheAudioClockOnlyWhenSettled) {
    SpeakerTimeline tl(AUDIO_RATE, AUDIO_LATENCY_US);
    tl.observe_clock(0, 0);
    tl.observe_clock(48000, 900000);  // the device ran 100 ms ahead in a second
    // The second reading is 4800 samples ahead of the 43200 due at 900 ms, but place ignores it
    // until settle is called.
    EXPECT_NEAR(tl.place(1000000, 48000), 48000 + 960.0, 1e-6);
    tl.settle();
    EXPECT_NEAR(tl.place(1000000, 48000), 48000 + 960.0 + 4800, 1e-6);
    // A late callback lowers the estimate only slowly.
    tl.observe_clock(48512, 1000000 + 200000);
    tl.settle();
    double placed = tl.place(1000000, 48512);
    // The last reading is far behind: 48512 samples where 57600 are due at 1.2 s. Following it at
    // once would lower the estimate by 13888 samples; less than 300 is accepted.
    EXPECT_GT(placed, 48000 + 960.0 + 4800 - 300);
    EXPECT_LT(placed, 48000 + 960.0 + 4800);
}

}  // namespace
}  // namespace platform

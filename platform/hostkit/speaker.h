#pragma once
#include <array>
#include <cstdint>

#include "platform/host.h"

namespace platform {

constexpr int AUDIO_RATE = 48000;
constexpr int AUDIO_BUFFER_SAMPLES = 512;
constexpr uint64_t AUDIO_LATENCY_US = 20000;

// The PC speaker as a band-limited square wave at PIT_HZ / divisor: every
// step (the wave's own edges and the speaker turning on and off) is smoothed
// with a polynomial band-limited step, then a low-pass and a DC-blocking
// high-pass shape it like a small cone. After a while off it is exactly
// silent.
class SpeakerSynth {
public:
    static constexpr float AMPLITUDE = 0.22f;
    static constexpr int MAX_PENDING = 4096;

    explicit SpeakerSynth(int rate = AUDIO_RATE);
    // A speaker change at sample position `at` (fractional). Changes come in
    // time order; one before the render position is taken as at it.
    void change(double at, bool on, uint16_t divisor);
    // The next `count` samples.
    void render(float* out, int count);
    int64_t position() const { return pos_; }
    // Off, with no change waiting and the output at exact silence.
    bool idle() const;

private:
    struct Change {
        double at;
        bool on;
        uint16_t divisor;
    };
    void apply_change(const Change& c);
    void step(double at, double height);
    void apply_steps_until(int64_t k);
    float filter(float x);
    double half_period(uint16_t divisor) const;

    int rate_;
    int64_t pos_ = 0;
    std::array<Change, MAX_PENDING> pending_{};
    int pending_head_ = 0;
    int pending_count_ = 0;
    double last_at_ = 0;
    bool oscillating_ = false;
    double level_ = 0;
    double half_ = 0;
    double next_edge_ = 0;
    double prev_ = 0;        // the sample before `pos_`, still open to corrections
    double correction_ = 0;  // correction for sample `pos_`
    int64_t quiet_samples_ = 0;
    bool silent_ = true;
    // Low-pass biquad and DC blocker state.
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
    double dc_r_ = 0, dc_x1_ = 0, dc_y1_ = 0;
};

// Program time (microseconds) to audio sample positions: an event at t plays
// `latency` later. The offset follows the audio clock only while the speaker
// is quiet, and moves forward when an event would land in the past, so the
// distance between edges never changes.
class SpeakerTimeline {
public:
    SpeakerTimeline(int rate, uint64_t latency_us);
    // The audio callback is about to render from render_pos at time now_us.
    void observe_clock(int64_t render_pos, uint64_t now_us);
    // Take the latest clock estimate (only while nothing sounds).
    void settle();
    // The sample position of an event at program time t_us, never before render_pos.
    double place(uint64_t t_us, int64_t render_pos);

private:
    double samples_per_us_;
    double latency_samples_;
    double estimate_ = 0;
    double offset_ = 0;
    bool has_estimate_ = false;
};

// Speaker changes on their way from the program to the renderer: queued as
// they happen, placed on the audio clock as each block is rendered. The
// caller keeps the two sides apart (one thread, or a lock).
class SpeakerFeed {
public:
    static constexpr int MAX_QUEUED = 4096;

    SpeakerFeed(int rate, uint64_t latency_us);
    void push(const SpeakerEvent& e);
    // Renders `count` samples starting at program time now_us; the changes
    // taken into this block are copied to `taken` (up to max_taken) and
    // their number returned.
    int fill(float* out, int count, uint64_t now_us, SpeakerEvent* taken = nullptr, int max_taken = 0);

private:
    int take_queued(int64_t render_pos, SpeakerEvent* taken, int max_taken);

    std::array<SpeakerEvent, MAX_QUEUED> queue_{};
    int queue_head_ = 0;
    int queue_count_ = 0;
    SpeakerSynth synth_;
    SpeakerTimeline timeline_;
};

}  // namespace platform

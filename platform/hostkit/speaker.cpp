/*
 * Renders the PC speaker's square wave from timed on/off and divisor events. SpeakerFeed queues
 * the events; each fill() has SpeakerTimeline turn their times into sample positions, hands them
 * to SpeakerSynth as pending changes and renders. The synth merges those changes with the tone's
 * own edges, softens each step to limit aliasing, and filters the result. Sample positions count
 * on from one fill to the next, so both the wave and the timing carry over between buffers.
 */
#include "platform/hostkit/speaker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/machine.h"

namespace platform {

namespace {

constexpr double LOW_PASS_HZ = 12000;
constexpr double LOW_PASS_Q = 0.7071;
constexpr double DC_BLOCK_HZ = 30;
constexpr double HIGHEST_TONE_HZ = 15000;  // higher tones are inaudible: the cone rests
constexpr double QUIET_SECONDS = 0.05;     // off this long, the output goes to exact silence
constexpr double TWO_PI = 6.283185307179586;
// Clock estimates that fall move the estimate this much of the way.
constexpr double ESTIMATE_FOLLOW = 0.02;

}  // namespace

SpeakerSynth::SpeakerSynth(int rate) : rate_(rate) {
    // A second-order low-pass, its coefficients divided by a0 here so that filter() needn't
    // divide. The cut-off must lie below half the rate, so rate has to exceed 24000.
    double w0 = TWO_PI * LOW_PASS_HZ / rate;
    double alpha = std::sin(w0) / (2 * LOW_PASS_Q), c = std::cos(w0), a0 = 1 + alpha;
    b0_ = (1 - c) / 2 / a0;
    b1_ = (1 - c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
    dc_r_ = std::exp(-TWO_PI * DC_BLOCK_HZ / rate);
}

double SpeakerSynth::half_period(uint16_t divisor) const {
    // A 16-bit count of 0 stands for 65536. The result is in samples, halved because the level
    // flips twice a cycle.
    double counts = divisor ? divisor : 65536;
    return counts * rate_ / PIT_HZ / 2;
}

void SpeakerSynth::change(double at, bool on, uint16_t divisor) {
    // step() needs a time after pos_ - 1, and apply_steps_until needs the queue in time order, so
    // a late or misordered change is moved forward to fit.
    at = std::max({at, double(pos_) - 1 + 1e-9, last_at_});
    last_at_ = at;
    if (pending_count_ == MAX_PENDING) {
        // Full: the newest change replaces the one before it.
        pending_[(pending_head_ + pending_count_ - 1) % MAX_PENDING] = {at, on, divisor};
        return;
    }
    pending_[(pending_head_ + pending_count_) % MAX_PENDING] = {at, on, divisor};
    ++pending_count_;
}

// A step of the given height at time `at`, in (pos_ - 1, pos_]: the two
// samples around it get the band-limited step's residual.
void SpeakerSynth::step(double at, double height) {
    // For a step from 0 to 1 with d = 0.5, the sample before gains 0.125 and the one at pos_
    // becomes 1 - 0.125 = 0.875.
    double d = double(pos_) - at;
    prev_ += height * d * d / 2;
    correction_ -= height * (1 - d) * (1 - d) / 2;
    level_ += height;
}

void SpeakerSynth::apply_change(const Change& c) {
    double half = half_period(c.divisor);
    bool audible = c.on && half * 2 * HIGHEST_TONE_HZ >= rate_;
    if (!audible) {
        if (level_ != 0) step(c.at, -level_);
        oscillating_ = false;
        return;
    }
    silent_ = false;
    half_ = half;
    if (oscillating_) return;  // the new count takes over at the next edge
    step(c.at, AMPLITUDE - level_);
    oscillating_ = true;
    next_edge_ = c.at + half;
}

void SpeakerSynth::apply_steps_until(int64_t k) {
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    for (;;) {
        double edge = oscillating_ ? next_edge_ : NEVER;
        double change_at = pending_count_ ? pending_[pending_head_].at : NEVER;
        if (std::min(edge, change_at) > double(k)) return;
        // On a tie the change goes first, so a tone switched off right at an edge doesn't flip
        // beforehand.
        if (change_at <= edge) {
            Change c = pending_[pending_head_];
            pending_head_ = (pending_head_ + 1) % MAX_PENDING;
            --pending_count_;
            apply_change(c);
        } else {
            step(edge, -2 * level_);
            next_edge_ += half_;
        }
    }
}

float SpeakerSynth::filter(float x) {
    if (silent_) return 0;
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    double out = y - dc_x1_ + dc_r_ * dc_y1_;
    dc_x1_ = y;
    dc_y1_ = out;
    bool resting = !oscillating_ && level_ == 0 && prev_ == 0 && correction_ == 0 && pending_count_ == 0;
    quiet_samples_ = resting ? quiet_samples_ + 1 : 0;
    // At rate 48000 this is 2400 samples. Clearing the state cuts off the filters' long decay, and
    // silent_ lets idle() turn true.
    if (quiet_samples_ > int64_t(QUIET_SECONDS * rate_)) {
        x1_ = x2_ = y1_ = y2_ = dc_x1_ = dc_y1_ = 0;
        silent_ = true;
    }
    return float(out);
}

void SpeakerSynth::render(float* out, int count) {
    for (int i = 0; i < count; ++i) {
        // Steps up to pos_ can still alter prev_, so they come before it is taken; the output
        // therefore runs one sample behind.
        apply_steps_until(pos_);
        double finished = prev_;
        prev_ = level_ + correction_;
        correction_ = 0;
        out[i] = filter(float(finished));
        ++pos_;
    }
}

bool SpeakerSynth::idle() const { return silent_ && pending_count_ == 0; }

SpeakerTimeline::SpeakerTimeline(int rate, uint64_t latency_us)
    : samples_per_us_(rate / 1e6), latency_samples_(double(latency_us) * rate / 1e6) {}

void SpeakerTimeline::observe_clock(int64_t render_pos, uint64_t now_us) {
    // A late callback makes the estimate fall, so it rises at once and falls slowly.
    double ideal = double(render_pos) + latency_samples_ - double(now_us) * samples_per_us_;
    if (!has_estimate_) offset_ = estimate_ = ideal;
    else if (ideal > estimate_) estimate_ = ideal;
    else estimate_ += (ideal - estimate_) * ESTIMATE_FOLLOW;
    has_estimate_ = true;
}

// Adopts the drifting estimate in one jump, which during a tone would alter the spacing of its
// events; fill() calls it only when the synth is idle.
void SpeakerTimeline::settle() { offset_ = estimate_; }

double SpeakerTimeline::place(uint64_t t_us, int64_t render_pos) {
    double at = double(t_us) * samples_per_us_ + offset_;
    // A late event moves the offset too, so later ones keep their distance: placed at 990 with
    // render_pos 1000, it shifts itself and its followers by 10.
    if (at < double(render_pos)) {
        offset_ += double(render_pos) - at;
        at = double(render_pos);
    }
    return at;
}

SpeakerFeed::SpeakerFeed(int rate, uint64_t latency_us) : synth_(rate), timeline_(rate, latency_us) {}

void SpeakerFeed::push(const SpeakerEvent& e) {
    // A full queue gives up its newest entry, so the last state pushed still arrives.
    if (queue_count_ == MAX_QUEUED) {
        queue_[(queue_head_ + queue_count_ - 1) % MAX_QUEUED] = e;
        return;
    }
    queue_[(queue_head_ + queue_count_) % MAX_QUEUED] = e;
    ++queue_count_;
}

int SpeakerFeed::take_queued(int64_t render_pos, SpeakerEvent* taken, int max_taken) {
    int n = 0;
    for (; queue_count_ > 0; --queue_count_, ++n) {
        const SpeakerEvent& e = queue_[queue_head_];
        synth_.change(timeline_.place(e.time_us, render_pos), e.on, e.divisor);
        // Events beyond max_taken are still played, just not reported, so the returned count can
        // exceed max_taken.
        if (n < max_taken) taken[n] = e;
        queue_head_ = (queue_head_ + 1) % MAX_QUEUED;
    }
    return n;
}

int SpeakerFeed::fill(float* out, int count, uint64_t now_us, SpeakerEvent* taken, int max_taken) {
    int64_t pos = synth_.position();
    timeline_.observe_clock(pos, now_us);
    // Has to precede take_queued, whose pending changes end the idle state and which places events
    // by the offset set here.
    if (synth_.idle()) timeline_.settle();
    int n = take_queued(pos, taken, max_taken);
    synth_.render(out, count);
    return n;
}

}  // namespace platform

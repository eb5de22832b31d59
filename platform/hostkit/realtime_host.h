#pragma once
// What the hosts that run on the real clock (window, browser) share: the pace
// of the charged video work and the text cursor's blink.
#include <algorithm>
#include <cstdint>

#include "platform/host.h"
#include "platform/video.h"

namespace platform {

class RealTimeHost : public Host {
public:
    static constexpr uint64_t FRAME_US = 1000000 / 60;
    static constexpr uint64_t WORK_SLACK_US = 2000;      // charged work may run this far ahead of the clock
    static constexpr uint64_t BLINK_US = 16 * FRAME_US;  // the text cursor's half period

    // Short charges add up; the program sleeps once they are a little ahead
    // of the clock, so the picture grows at the charged pace.
    void charge_work(uint64_t us) override {
        work_until_us_ = std::max(work_until_us_, now_us()) + us;
        while (now_us() + WORK_SLACK_US < work_until_us_) sleep_until(work_until_us_);
    }
    // Text types out and boards draw square by square, not all at once
    // before the next wait.
    bool charges_work_as_done() const override { return true; }

protected:
    // When the blinking text cursor next changes; never outside text mode.
    uint64_t next_blink_us(uint64_t now) const {
        if (!machine_ || !machine_->video.text_mode()) return UINT64_MAX;
        return (now / BLINK_US + 1) * BLINK_US;
    }

    // Input reached the program at `now` (on the clock the host's sleeps
    // read): until its answer is drawn, for a frame at most, a sleep shows
    // the screen at once instead of at the frame's time.
    void input_came(uint64_t now) { answer_due_until_us_ = now + FRAME_US; }
    bool answer_due(uint64_t now) const { return now < answer_due_until_us_; }
    void answer_drawn() { answer_due_until_us_ = 0; }

private:
    uint64_t work_until_us_ = 0;  // the program's charged work ends then
    uint64_t answer_due_until_us_ = 0;
};

}  // namespace platform

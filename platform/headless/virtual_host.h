#pragma once
#include <functional>

#include "platform/host.h"

namespace platform {

// A virtual clock and nothing else: for unit tests and benchmarks. on_pump
// runs at every pump (a test can queue keys there).
class VirtualHost : public Host {
public:
    uint64_t now_us() override { return now; }
    void charge_poll() override { now += poll_cost_us; }
    void sleep_until(uint64_t t_us) override {
        if (t_us > now) now = t_us;
        pump();
    }
    void pump() override {
        if (on_pump) on_pump();
    }
    void speaker_changed(const SpeakerEvent& e) override {
        if (on_speaker) on_speaker(e);
    }

    uint64_t now = 0;
    uint64_t poll_cost_us = 2;
    std::function<void()> on_pump;
    std::function<void(const SpeakerEvent&)> on_speaker;
};

}  // namespace platform

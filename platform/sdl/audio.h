#pragma once
#include <SDL_audio.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/host.h"
#include "platform/hostkit/speaker.h"

namespace platform {

// The speaker's audio device: events from the program thread reach the
// audio callback through a locked SpeakerFeed.
class SpeakerAudio {
public:
    using Clock = std::chrono::steady_clock;

    explicit SpeakerAudio(Clock::time_point epoch);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    bool open_device(std::string& error);
    bool is_open() const { return device_ != 0; }
    void push_event(const SpeakerEvent& e);

private:
    static void fill_callback(void* self, Uint8* stream, int bytes);
    uint64_t now_us() const;

    Clock::time_point epoch_;
    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    SpeakerFeed feed_;
};

}  // namespace platform

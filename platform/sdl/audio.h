#pragma once
#include <SDL_audio.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/host.h"
#include "platform/hostkit/speaker.h"

namespace platform {

// The speaker's audio device: events from the program thread go through a
// locked queue to the audio callback.
class SpeakerAudio {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int MAX_QUEUED = 4096;

    explicit SpeakerAudio(Clock::time_point epoch);
    ~SpeakerAudio();
    SpeakerAudio(const SpeakerAudio&) = delete;
    SpeakerAudio& operator=(const SpeakerAudio&) = delete;

    bool open_device(std::string& error);
    bool is_open() const { return device_ != 0; }
    void push_event(const SpeakerEvent& e);

private:
    static void fill_callback(void* self, Uint8* stream, int bytes);
    void fill(float* out, int count);
    void take_queued_events(int64_t render_pos);
    uint64_t now_us() const;

    Clock::time_point epoch_;
    SDL_AudioDeviceID device_ = 0;
    std::mutex mutex_;
    std::array<SpeakerEvent, MAX_QUEUED> queue_{};
    int queue_head_ = 0;
    int queue_count_ = 0;
    SpeakerSynth synth_;
    SpeakerTimeline timeline_;
};

}  // namespace platform

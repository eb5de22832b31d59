/*
 * Passes speaker events to an SDL device: push_event adds them to feed_ and SDL's audio thread
 * drains it through fill_callback, both under mutex_, with time counted from epoch_.
 */
#include "platform/sdl/audio.h"

#include <SDL.h>

namespace platform {

SpeakerAudio::SpeakerAudio(Clock::time_point epoch) : epoch_(epoch), feed_(AUDIO_RATE, AUDIO_LATENCY_US) {}

// Closing the device stops the callback before feed_ and mutex_ are destroyed.
SpeakerAudio::~SpeakerAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SpeakerAudio::open_device(std::string& error) {
    SDL_AudioSpec want{}, have{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = AUDIO_BUFFER_SAMPLES;
    want.callback = &SpeakerAudio::fill_callback;
    want.userdata = this;
    // The final 0 allows no format changes, so SDL converts if needed and the callback can rely on
    // mono floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    // SDL opens devices paused; 0 starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SpeakerAudio::push_event(const SpeakerEvent& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    feed_.push(e);
}

uint64_t SpeakerAudio::now_us() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count());
}

void SpeakerAudio::fill_callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SpeakerAudio*>(self);
    std::lock_guard<std::mutex> lock(audio->mutex_);
    // The length comes in bytes: 2048 bytes are 512 samples.
    audio->feed_.fill(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)), audio->now_us());
}

}  // namespace platform

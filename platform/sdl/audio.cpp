#include "platform/sdl/audio.h"

#include <SDL.h>

namespace platform {

SpeakerAudio::SpeakerAudio(Clock::time_point epoch)
    : epoch_(epoch), synth_(AUDIO_RATE), timeline_(AUDIO_RATE, AUDIO_LATENCY_US) {}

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
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SpeakerAudio::push_event(const SpeakerEvent& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_count_ == MAX_QUEUED) {
        queue_[(queue_head_ + queue_count_ - 1) % MAX_QUEUED] = e;
        return;
    }
    queue_[(queue_head_ + queue_count_) % MAX_QUEUED] = e;
    ++queue_count_;
}

uint64_t SpeakerAudio::now_us() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count());
}

void SpeakerAudio::fill_callback(void* self, Uint8* stream, int bytes) {
    static_cast<SpeakerAudio*>(self)->fill(reinterpret_cast<float*>(stream), bytes / int(sizeof(float)));
}

void SpeakerAudio::take_queued_events(int64_t render_pos) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (; queue_count_ > 0; --queue_count_) {
        const SpeakerEvent& e = queue_[queue_head_];
        synth_.change(timeline_.place(e.time_us, render_pos), e.on, e.divisor);
        queue_head_ = (queue_head_ + 1) % MAX_QUEUED;
    }
}

void SpeakerAudio::fill(float* out, int count) {
    int64_t pos = synth_.position();
    timeline_.observe_clock(pos, now_us());
    if (synth_.idle()) timeline_.settle();
    take_queued_events(pos);
    synth_.render(out, count);
}

}  // namespace platform

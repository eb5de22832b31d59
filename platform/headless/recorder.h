#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace platform {

// Writes what the player did as a headless script: keys, mouse moves and
// the waits between them on the program's clock, in ticks. A key waits in
// the script until the program reads it, so the wait before the next event
// counts from that read, as the headless host replays it.
class SessionRecorder {
public:
    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder() {
        if (file_) std::fclose(file_);
    }

    bool open(const std::string& path, const char* title) {
        file_ = std::fopen(path.c_str(), "w");
        if (file_) std::fprintf(file_, "# %s, recorded in the window\n", title);
        return file_ != nullptr;
    }
    bool recording() const { return file_ != nullptr; }

    void key(uint64_t t_us, uint8_t ascii, uint8_t scan) {
        if (!file_) return;
        const std::string name = key_name(ascii, scan);
        wait_until(t_us);
        if (name.empty()) std::fprintf(file_, "# a key the script cannot name: %u %u\n", ascii, scan);
        else std::fprintf(file_, "key %s\n", name.c_str());
        key_unread_ = !name.empty();
    }

    void mouse(uint64_t t_us, int x, int y, int buttons) {
        if (!file_ || (x == x_ && y == y_ && buttons == buttons_)) return;
        x_ = x, y_ = y, buttons_ = buttons;
        wait_until(t_us);
        std::fprintf(file_, "mouse %d %d %s\n", x, y, buttons & 1 ? "left" : buttons & 2 ? "right" : "none");
        since_us_ = t_us;
    }

    // The host pumped with the keyboard buffer in this state.
    void pumped(uint64_t t_us, bool key_waiting) {
        if (key_unread_ && !key_waiting) {
            key_unread_ = false;
            since_us_ = t_us;
        }
    }

    // The session ends (the window closed or the program ended) at t.
    void end(uint64_t t_us) {
        if (!file_) return;
        wait_until(t_us);
        std::fclose(file_);
        file_ = nullptr;
    }

private:
    void wait_until(uint64_t t_us) {
        if (key_unread_ || t_us <= since_us_) return;
        std::fprintf(file_, "wait %.6fticks\n", double(t_us - since_us_) * PIT_HZ / 65536e6);
        since_us_ = t_us;
    }

    std::FILE* file_ = nullptr;
    uint64_t since_us_ = 0;
    bool key_unread_ = false;
    int x_ = -1, y_ = -1, buttons_ = -1;
};

}  // namespace platform

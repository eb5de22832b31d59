#pragma once
#include <cstdint>

namespace platform {

class Machine;

// One change of the speaker: `on` when the PIT output reaches the cone
// (port 61h bits 0 and 1 both set), at 1193182 / divisor Hz.
struct SpeakerEvent {
    uint64_t time_us = 0;
    bool on = false;
    uint16_t divisor = 0;
};

// Thrown out of any host call to end the program at once (window closed,
// script finished). The program runner catches it.
struct QuitProgram {};

// Thrown by a program that returns to DOS from deep inside its loops.
struct ProgramExit {};

// What a host gives the emulated PC: a clock, sleeping, input and output.
class Host {
public:
    virtual ~Host() = default;
    // Microseconds since the machine started (virtual time when headless).
    virtual uint64_t now_us() = 0;
    // A program read the clock or polled: headless charges a tiny fixed cost
    // so busy loops still progress.
    virtual void charge_poll() {}
    // Sleep until t (or until a host event arrives, whichever is first),
    // delivering events to the machine.
    virtual void sleep_until(uint64_t t_us) = 0;
    // Deliver pending host events and present the screen when a frame's time
    // has passed. Never sleeps.
    virtual void pump() = 0;
    // The longest Machine::idle() sleeps. A host whose sleep_until wakes at
    // once on every host event lets the program sleep to its next tick or
    // retrace.
    virtual uint64_t idle_limit_us() const { return 1000; }
    virtual void speaker_changed(const SpeakerEvent&) {}
    // The program has ended (returned to DOS).
    virtual void program_ended() {}
    void attach(Machine& m) { machine_ = &m; }

protected:
    Machine* machine_ = nullptr;
};

}  // namespace platform

#pragma once
#include <cstdint>

namespace platform {

class Machine;
class Video;
struct MouseDriver;

// The emulated PC as a host sees it: the video state and the mouse driver
// to read, keys and mouse moves to deliver, and the tile map for snapshots.
class HostPort {
public:
    explicit HostPort(Machine& machine);
    HostPort(const HostPort&) = delete;
    HostPort& operator=(const HostPort&) = delete;

    const Video& video;
    const MouseDriver& mouse;

    void push_key(uint8_t ascii, uint8_t scan);
    bool key_waiting() const;
    void set_mouse(int x, int y, int buttons);  // in the mode's driver coordinates
    int mouse_x_limit() const;
    int mouse_y_limit() const;
    int retrace_hz() const;
    // The code of a tile map cell; 0 when the program registered no probe.
    int tile_at(int column, int row) const;

private:
    Machine& machine_;
};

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
    // The emulated PC spent `us` on video work (the speed's cost model): the
    // program's time moves on by that much, the host running as it passes.
    virtual void charge_work(uint64_t us) {
        const uint64_t end = now_us() + us;
        while (now_us() < end) sleep_until(end);
    }
    // Whether the emulated PC charges its video work as it is done, so a
    // picture grows on a real clock at the charged pace. Otherwise the work
    // is charged at the program's next reading of the clock or wait, which
    // gives a virtual clock the same times.
    virtual bool charges_work_as_done() const { return false; }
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
    // The keys the program reads from now on, as its key string: characters,
    // and extended keys as their scan codes (";".."D" F1..F10, the cursor map
    // "12346789OPQKMGHI"); "" when it reads other keys. A touch screen shows
    // them as buttons.
    virtual void keys_taken(const char* /*keys*/) {}
    // A replay's recorded clock reads a count that begins at t (machine
    // time): a virtual clock moves on to it, a real-time one waits for it.
    virtual void replay_reached(uint64_t /*t_us*/) {}
    // The program has ended (returned to DOS).
    virtual void program_ended() {}
    void attach(HostPort& port) { machine_ = &port; }

protected:
    HostPort* machine_ = nullptr;
};

}  // namespace platform

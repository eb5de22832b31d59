#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/disk_file.h"
#include "platform/host.h"
#include "platform/speed.h"
#include "platform/video.h"

namespace platform {

// BIOS time-of-day counter: 1193182 / 65536 ticks a second, wrapping at midnight.
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
constexpr uint32_t PIT_HZ = 1193182;

// I/O ports the programs use.
enum Port : uint16_t {
    PORT_PIT_CHANNEL_2 = 0x42,
    PORT_PIT_CONTROL = 0x43,
    PORT_SPEAKER = 0x61,           // bits 0 and 1 gate the PIT to the cone
    PORT_SEQUENCER_INDEX = 0x3C4,  // EGA sequencer, index then data
    PORT_GRAPHICS_INDEX = 0x3CE,   // EGA graphics controller, index then data
    PORT_INPUT_STATUS = 0x3DA,     // bit 3: vertical retrace
};
enum PortValue : uint8_t {
    PIT_CHANNEL_2_SQUARE_WAVE = 0xB6,  // control word: channel 2, both bytes, mode 3
};

struct MouseDriver {
    bool installed = true;
    int show_count = -1;  // the pointer shows while this is 0
    int x = 0;
    int y = 0;
    int buttons = 0;
    bool visible() const { return installed && show_count >= 0; }
};

// Speaker hardware: PIT channel 2 and the gate bits of port 61h.
struct SpeakerPorts {
    uint8_t port61 = 0;
    uint16_t divisor = 0;
    uint16_t latch = 0;
    bool low_byte_next = true;
    bool audible() const { return (port61 & 3) == 3; }
};

// The program's polls of the world outside: the clock (read_ticks), DOS
// console input, the status port and the mouse driver's state.
enum class Poll : uint8_t { Clock, Keyboard, Status, Mouse };

// A DOS open or create the session does not serve: the disk has it.
constexpr int SESSION_USES_DISK = -2;

// A replay: answers the program's polls and file opens from a recording.
class SessionSource {
public:
    virtual ~SessionSource() = default;
    // Before a poll is answered: queues the keys and sets the mouse that are
    // due. It may detach itself (the recording has ended).
    virtual void poll(Poll kind) = 0;
    virtual uint32_t ticks() = 0;  // the clock's answer to this poll
    virtual uint8_t status() = 0;  // the status port's answer
    // A descriptor to read from, -1 for a file that was absent, or
    // SESSION_USES_DISK.
    virtual int open_file(const std::string& name) = 0;
    // A descriptor to write to, or SESSION_USES_DISK.
    virtual int create_file(const std::string& name) = 0;
};

// A recording: notes what the program was told, poll by poll.
class SessionSink {
public:
    virtual ~SessionSink() = default;
    virtual void poll(Poll kind) = 0;  // after the source has given what is due
    virtual void ticks(uint32_t ticks) = 0;
    virtual void status(uint8_t value) = 0;
    virtual void key_queued(uint8_t ascii, uint8_t scan) = 0;
    virtual void mouse_set() = 0;                                   // from outside the program
    virtual void mouse_reset() = 0;                                 // by the program (driver function 0)
    virtual void file_opened(const std::string& name, int fd) = 0;  // fd -1: it failed
    virtual void file_created(const std::string& name) = 0;
};

// The emulated PC: video, keyboard buffer, mouse driver, tick clock and
// retrace, speaker ports and DOS file handles. Time comes from the host.
class Machine {
public:
    explicit Machine(Host& host, uint32_t start_second_of_day = 12 * 3600);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Video video;
    Adapter adapter = Adapter::VGA;  // decides the retrace rate
    bool retrace_present = true;     // false: the status bit never changes
    MouseDriver mouse;
    SpeakerPorts speaker;
    Speed speed = Speed::Max;                 // the pace the video work is charged at
    bool frame_paced = false;                 // the program keeps its own pace by the retrace: no charge
    SessionSource* session_source = nullptr;  // a replay answers the polls
    SessionSink* session_sink = nullptr;      // a recording notes them

    Host& host() { return host_; }

    // Time.
    uint64_t now_us() {
        charge_work();
        return host_.now_us();
    }
    uint32_t read_ticks();  // charges one poll, pumps the host
    uint32_t ticks_at(uint64_t t_us) const;
    // The first moment the count changes after t; exact for any t.
    uint64_t tick_start_after(uint64_t t_us) const;
    int retrace_hz() const;
    bool retrace_at(uint64_t t_us) const;
    uint64_t next_retrace_start(uint64_t t_us) const;
    // The next moment the status port's retrace bit changes after t.
    uint64_t next_retrace_change(uint64_t t_us) const;
    // The first moment from now on that the count reads `ticks`; now when it
    // reads that already or a later count (within half a day).
    uint64_t time_of_ticks(uint32_t ticks);
    void sleep_until(uint64_t t_us) {
        charge_work();
        host_.sleep_until(t_us);
    }
    // Charges the video work done so far to the host's clock at `speed`.
    void charge_work();
    // Charges it now if the host pays the work as it is done: called after
    // each piece of drawing (a character, a register write, a bitmap).
    void pace_work() {
        if (host_.charges_work_as_done()) charge_work();
    }
    // Sleep until the next host event or tick, at most the host's idle limit.
    // Frame waits sleep to the retrace themselves.
    void idle();

    // Ports.
    void out(uint16_t port, uint8_t value);
    void out_word(uint16_t port, uint16_t value);
    uint8_t in(uint16_t port);

    // Keyboard: the BIOS type-ahead buffer (15 keys) and DOS direct input.
    void push_key(uint8_t ascii, uint8_t scan);
    bool key_waiting() const { return key_head_ != key_tail_ || pending_scan_ != 0; }
    int dos_direct_input();  // the next character, 0 when none is waiting

    // BIOS teletype, including the bell.
    void teletype(uint8_t ch, uint8_t colour);

    // Mouse driver interrupt 33h, functions 0..3.
    void mouse_call(int function, int& ax, int& bx, int& cx, int& dx);
    void set_mouse(int x, int y, int buttons);  // in the mode's driver coordinates
    int mouse_x_limit() const;
    int mouse_y_limit() const;

    // DOS handle file services on the current directory, on regular files
    // only (nothing else is opened, so nothing blocks). Create makes a
    // missing file or replaces an existing one, at the close and only when
    // every write went whole (DiskFile): a failed save keeps the old file.
    // -1 on failure.
    int dos_create(const std::string& name);
    int dos_open(const std::string& name);
    int dos_read(int handle, uint8_t* buffer, int length);
    // The bytes that reached the file: fewer than length when the disk
    // filled, -1 when none could be written.
    int dos_write(int handle, const uint8_t* buffer, int length);
    int dos_close(int handle);  // 0, or -1 when the close (or the save) failed

    // The tile map's code at (column, row), registered by the library of a
    // tile game, for snapshots.
    std::function<int(int column, int row)> tile_probe;

    HostPort& host_port() { return port_; }
    const HostPort& host_port() const { return port_; }

private:
    void poll_host();  // charges the work and a poll, pumps the host
    void session_poll(Poll kind);
    uint64_t ticks_since_start_day(uint64_t t_us) const;
    void speaker_update();
    void beep_bell();

    Host& host_;
    HostPort port_{*this};
    uint64_t start_us_of_day_;
    std::array<uint16_t, 16> keys_{};
    int key_head_ = 0;
    int key_tail_ = 0;
    uint8_t pending_scan_ = 0;
    bool last_audible_ = false;
    uint16_t last_divisor_ = 0;
    uint64_t work_ns_ = 0;  // charged work below a microsecond
    bool charging_ = false;
    int free_handle() const;  // -1 when all are open
    DiskFile* file_of(int handle);
    std::array<DiskFile, 8> files_;
};

}  // namespace platform

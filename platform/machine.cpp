#include "platform/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {
constexpr uint64_t US_PER_TICK_NUMERATOR = 65536ull * 1000000ull;  // a tick is this / PIT_HZ us
using Wide = unsigned __int128;
constexpr uint64_t RETRACE_US = 600;  // length of the vertical retrace pulse
constexpr uint64_t BELL_US = 250000;
constexpr uint16_t BELL_DIVISOR = 1331;
}  // namespace

Machine::Machine(Host& host, uint32_t start_second_of_day)
    : host_(host), start_us_of_day_(uint64_t(start_second_of_day % 86400) * 1000000) {
    files_.fill(-1);
    host_.attach(*this);
}

Machine::~Machine() {
    for (int fd : files_)
        if (fd >= 0) ::close(fd);
}

// Ticks since the midnight before the start, in 128 bits so that no
// reachable time overflows.
uint64_t Machine::ticks_since_start_day(uint64_t t_us) const {
    const Wide total = Wide(start_us_of_day_) + t_us;
    return uint64_t(total * PIT_HZ / US_PER_TICK_NUMERATOR);
}

// The count wraps to 0 after TICKS_PER_DAY ticks, so each tick, the last of
// the day too, lasts one tick length.
uint32_t Machine::ticks_at(uint64_t t_us) const { return uint32_t(ticks_since_start_day(t_us) % TICKS_PER_DAY); }

uint64_t Machine::tick_start_after(uint64_t t_us) const {
    const Wide n = Wide(ticks_since_start_day(t_us)) + 1;
    const Wide at = (n * US_PER_TICK_NUMERATOR + PIT_HZ - 1) / PIT_HZ - start_us_of_day_;
    return at > UINT64_MAX ? UINT64_MAX : uint64_t(at);
}

uint32_t Machine::read_ticks() {
    host_.charge_poll();
    host_.pump();
    return ticks_at(now_us());
}

int Machine::retrace_hz() const {
    if (adapter != Adapter::VGA) return 60;
    return video.mode() == 0x12 ? 60 : 70;
}

bool Machine::retrace_at(uint64_t t_us) const {
    uint64_t hz = retrace_hz();
    uint64_t frame = t_us * hz / 1000000;
    uint64_t frame_start = (frame * 1000000 + hz - 1) / hz;
    return t_us - frame_start < RETRACE_US;
}

uint64_t Machine::next_retrace_start(uint64_t t_us) const {
    uint64_t hz = retrace_hz();
    uint64_t frame = t_us * hz / 1000000 + 1;
    return (frame * 1000000 + hz - 1) / hz;
}

uint64_t Machine::next_retrace_change(uint64_t t_us) const {
    uint64_t start = next_retrace_start(t_us);
    if (!retrace_at(t_us)) return start;
    uint64_t hz = retrace_hz();
    uint64_t frame_start = (t_us * hz / 1000000 * 1000000 + hz - 1) / hz;
    return frame_start + RETRACE_US;
}

void Machine::idle() {
    uint64_t now = now_us();
    uint64_t target = std::min(now + host_.idle_limit_us(), tick_start_after(now));
    host_.sleep_until(std::max(target, now + 1));
}

void Machine::out(uint16_t port, uint8_t value) {
    switch (port) {
        case 0x43:
            if ((value & 0xC0) == 0x80) speaker.low_byte_next = true;
            break;
        case 0x42:
            if (speaker.low_byte_next) {
                speaker.latch = value;
            } else {
                speaker.divisor = uint16_t(speaker.latch | value << 8);
                speaker_update();
            }
            speaker.low_byte_next = !speaker.low_byte_next;
            break;
        case 0x61:
            speaker.port61 = value;
            speaker_update();
            break;
        default: break;
    }
}

void Machine::out_word(uint16_t port, uint16_t value) {
    uint8_t index = value & 0xFF, data = value >> 8;
    if (port == 0x3C4) video.write_sequencer(index, data);
    else if (port == 0x3CE) video.write_graphics(index, data);
    else {
        out(port, index);
        out(port + 1, data);
    }
}

uint8_t Machine::in(uint16_t port) {
    switch (port) {
        case 0x61: return speaker.port61;
        case 0x3DA:
            host_.charge_poll();
            host_.pump();
            return retrace_present && retrace_at(now_us()) ? 0x09 : 0x00;
        default: return 0xFF;
    }
}

void Machine::speaker_update() {
    bool audible = speaker.audible();
    if (audible == last_audible_ && (!audible || speaker.divisor == last_divisor_)) return;
    last_audible_ = audible;
    last_divisor_ = speaker.divisor;
    host_.speaker_changed({now_us(), audible, speaker.divisor});
}

void Machine::push_key(uint8_t ascii, uint8_t scan) {
    int next = (key_tail_ + 1) % int(keys_.size());
    if (next == key_head_) return;  // buffer full: the BIOS drops the key
    keys_[key_tail_] = uint16_t(scan << 8 | ascii);
    key_tail_ = next;
}

int Machine::dos_direct_input() {
    host_.charge_poll();
    host_.pump();
    if (pending_scan_) {
        int scan = pending_scan_;
        pending_scan_ = 0;
        return scan;
    }
    if (key_head_ == key_tail_) return 0;
    uint16_t k = keys_[key_head_];
    key_head_ = (key_head_ + 1) % int(keys_.size());
    uint8_t ascii = k & 0xFF;
    if (ascii == 0 || ascii == 0xE0) {
        pending_scan_ = k >> 8;
        return 0;
    }
    return ascii;
}

void Machine::teletype(uint8_t ch, uint8_t colour) {
    if (video.teletype(ch, colour)) beep_bell();
}

void Machine::beep_bell() {
    SpeakerPorts saved = speaker;
    out(0x43, 0xB6);
    out(0x42, BELL_DIVISOR & 0xFF);
    out(0x42, BELL_DIVISOR >> 8);
    out(0x61, saved.port61 | 3);
    sleep_until(now_us() + BELL_US);
    out(0x61, saved.port61 & ~3);
    speaker.divisor = saved.divisor;
}

int Machine::mouse_x_limit() const { return video.text_mode() ? 640 : video.width(); }
int Machine::mouse_y_limit() const { return video.text_mode() ? 200 : video.height(); }

void Machine::set_mouse(int x, int y, int buttons) {
    mouse.x = std::clamp(x, 0, mouse_x_limit() - 1);
    mouse.y = std::clamp(y, 0, mouse_y_limit() - 1);
    mouse.buttons = buttons & 3;
}

void Machine::mouse_call(int function, int& ax, int& bx, int& cx, int& dx) {
    if (!mouse.installed) {
        ax = bx = cx = dx = 0;
        return;
    }
    switch (function) {
        case 0:
            mouse.show_count = -1;
            mouse.x = mouse_x_limit() / 2;
            mouse.y = mouse_y_limit() / 2;
            ax = 0xFFFF;
            bx = 2;
            break;
        case 1:
            if (mouse.show_count < 0) ++mouse.show_count;
            break;
        case 2: --mouse.show_count; break;
        case 3:
            host_.pump();
            bx = mouse.buttons;
            cx = mouse.x;
            dx = mouse.y;
            break;
        default: break;
    }
}

namespace {

// Opens a regular file only: O_NONBLOCK keeps a FIFO (or a device) from
// blocking the open, and anything that is not a regular file is closed
// again. -1 on failure.
int open_regular(const std::string& name, int flags) {
    if (name.find('\0') != std::string::npos) return -1;
    int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int Machine::store_handle(int fd) {
    if (fd < 0) return -1;
    auto slot = std::find(files_.begin(), files_.end(), -1);
    if (slot == files_.end()) {
        ::close(fd);
        return -1;
    }
    *slot = fd;
    return int(slot - files_.begin());
}

bool Machine::free_slot() const { return std::find(files_.begin(), files_.end(), -1) != files_.end(); }

int Machine::file_of(int handle) const { return handle < 0 || handle >= int(files_.size()) ? -1 : files_[handle]; }

int Machine::dos_create(const std::string& name) {
    if (!free_slot()) return -1;
    int fd = open_regular(name, O_WRONLY | O_CREAT);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        fd = -1;
    }
    return store_handle(fd);
}

int Machine::dos_open(const std::string& name) {
    if (!free_slot()) return -1;
    return store_handle(open_regular(name, O_RDONLY));
}

int Machine::dos_read(int handle, uint8_t* buffer, int length) {
    const int fd = file_of(handle);
    if (fd < 0 || length <= 0) return 0;
    int done = 0;
    while (done < length) {
        ssize_t n = ::read(fd, buffer + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += int(n);
    }
    return done;
}

int Machine::dos_write(int handle, const uint8_t* buffer, int length) {
    const int fd = file_of(handle);
    if (fd < 0) return -1;
    int done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, buffer + done, size_t(length - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? done : -1;
        done += int(n);
    }
    return done;
}

int Machine::dos_close(int handle) {
    const int fd = file_of(handle);
    if (fd < 0) return -1;
    files_[handle] = -1;
    return ::close(fd) == 0 ? 0 : -1;
}

}  // namespace platform

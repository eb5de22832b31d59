/*
 * Turns the host's microsecond clock into what a DOS program sees of the PC: BIOS ticks, the
 * vertical retrace, port reads and writes, and the speaker. Reads of the tick count and the
 * retrace status go through poll_host first, so drawing work is charged before the clock is read.
 * A session source, when present, replaces those two clock values, and a session sink records
 * whichever value the program got. Writes to the timer and speaker ports gather in `speaker`, and
 * speaker_update tells the host only when the sound changes.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {
constexpr uint64_t US_PER_TICK_NUMERATOR = 65536ull * 1000000ull;  // a tick is this / PIT_HZ us
using Wide = unsigned __int128;
constexpr uint64_t RETRACE_US = 600;  // length of the vertical retrace pulse
constexpr uint64_t BELL_US = 250000;
constexpr uint16_t BELL_DIVISOR = 1331;
}  // namespace

// A start second past the end of the day wraps (86400 becomes midnight), which keeps the start
// offset below one day.
Machine::Machine(Host& host, uint32_t start_second_of_day)
    : host_(host), start_us_of_day_(uint64_t(start_second_of_day % 86400) * 1000000) {
    host_.attach(port_);
}

// An open file goes with the machine; a save not closed leaves the old file.
Machine::~Machine() = default;

// Ticks since the midnight before the start, in 128 bits so that no
// reachable time overflows.
uint64_t Machine::ticks_since_start_day(uint64_t t_us) const {
    const Wide total = Wide(start_us_of_day_) + t_us;
    return uint64_t(total * PIT_HZ / US_PER_TICK_NUMERATOR);
}

// The count wraps to 0 after TICKS_PER_DAY ticks, so each tick, the last of
// the day too, lasts one tick length.
uint32_t Machine::ticks_at(uint64_t t_us) const { return uint32_t(ticks_since_start_day(t_us) % TICKS_PER_DAY); }

// Rounded up to the first whole microsecond inside the next tick; rounded down, the result could
// still count as the old tick and a sleeper would wake just short of it.
uint64_t Machine::tick_start_after(uint64_t t_us) const {
    const Wide n = Wide(ticks_since_start_day(t_us)) + 1;
    const Wide at = (n * US_PER_TICK_NUMERATOR + PIT_HZ - 1) / PIT_HZ - start_us_of_day_;
    return at > UINT64_MAX ? UINT64_MAX : uint64_t(at);
}

// Costs add up in nanoseconds and only whole microseconds are charged: 2700 ns charges 2 us and
// carries 700 to the next call, so small pieces of work are not lost.
void Machine::charge_work() {
    // The host may call back into the machine while it handles a charge; such a nested call must
    // not charge again.
    if (charging_) return;
    const VideoWork work = video.take_work();
    if (frame_paced) return;
    work_ns_ += work_cost_ns(work, speed);
    if (work_ns_ < 1000) return;
    const uint64_t us = work_ns_ / 1000;
    work_ns_ %= 1000;
    charging_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{charging_};
    host_.charge_work(us);
}

void Machine::poll_host() {
    charge_work();
    host_.charge_poll();
    host_.pump();
}

// The replay gives what is due before the recording notes the poll, so that
// the recording of a replay is the recording replayed.
void Machine::session_poll(Poll kind) {
    if (session_source) session_source->poll(kind);
    if (session_sink) session_sink->poll(kind);
}

uint32_t Machine::read_ticks() {
    poll_host();
    session_poll(Poll::Clock);
    const uint32_t ticks = session_source ? session_source->ticks() : ticks_at(now_us());
    if (session_sink) session_sink->ticks(ticks);
    return ticks;
}

// The distance to `ticks` is taken around the day, so midnight needs no special case. From count
// 100, tick 103 is 3 ahead and gets its start time; tick 98 is almost a day ahead, more than half,
// so it counts as past and gives the present time.
uint64_t Machine::time_of_ticks(uint32_t ticks) {
    const uint64_t now = host_.now_us();
    const uint64_t count = ticks_since_start_day(now);
    const uint64_t ahead = (ticks + TICKS_PER_DAY - count % TICKS_PER_DAY) % TICKS_PER_DAY;
    if (ahead == 0 || ahead > TICKS_PER_DAY / 2) return now;
    const Wide at = (Wide(count + ahead) * US_PER_TICK_NUMERATOR + PIT_HZ - 1) / PIT_HZ - start_us_of_day_;
    return at > UINT64_MAX ? UINT64_MAX : uint64_t(at);
}

int Machine::retrace_hz() const {
    if (adapter != Adapter::VGA) return 60;
    return video.mode() == MODE_VGA_640_480 ? 60 : 70;
}

// Frames are counted from time 0. At 60 Hz, t = 16700 lies in frame 1, which starts at 16667
// (rounded up); 33 us in, the pulse is on. The start never exceeds t_us, so the unsigned
// difference cannot wrap.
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

// Inside a pulse the next change is its end: at 60 Hz, 16700 gives 16667 + 600 = 17267.
uint64_t Machine::next_retrace_change(uint64_t t_us) const {
    uint64_t start = next_retrace_start(t_us);
    if (!retrace_at(t_us)) return start;
    uint64_t hz = retrace_hz();
    uint64_t frame_start = (t_us * hz / 1000000 * 1000000 + hz - 1) / hz;
    return frame_start + RETRACE_US;
}

// A replay's clock moves on with its recorded readings, not by sleeping.
void Machine::idle() {
    if (session_source) return host_.pump();
    uint64_t now = now_us();
    uint64_t target = std::min(now + host_.idle_limit_us(), tick_start_after(now));
    // At least 1 us ahead, so that an idle limit of 0 still asks for a sleep.
    host_.sleep_until(std::max(target, now + 1));
}

void Machine::out(uint16_t port, uint8_t value) {
    switch (port) {
        case PORT_PIT_CONTROL:
            if ((value & 0xC0) == 0x80) speaker.low_byte_next = true;
            break;
        case PORT_PIT_CHANNEL_2:
            if (speaker.low_byte_next) {
                speaker.latch = value;
            } else {
                // The divisor changes only with its high byte: 0x33 then 0x05 make 0x0533, or
                // 1331, and no half-written pitch reaches the host.
                speaker.divisor = uint16_t(speaker.latch | value << 8);
                speaker_update();
            }
            speaker.low_byte_next = !speaker.low_byte_next;
            break;
        case PORT_SPEAKER:
            speaker.port61 = value;
            speaker_update();
            break;
        default: break;
    }
}

void Machine::out_word(uint16_t port, uint16_t value) {
    pace_work();
    uint8_t index = value & 0xFF, data = value >> 8;
    if (port == PORT_SEQUENCER_INDEX) video.write_sequencer(index, data);
    else if (port == PORT_GRAPHICS_INDEX) video.write_graphics(index, data);
    else {
        out(port, index);
        out(port + 1, data);
    }
}

uint8_t Machine::in(uint16_t port) {
    switch (port) {
        case PORT_SPEAKER: return speaker.port61;
        case PORT_INPUT_STATUS: {
            poll_host();
            session_poll(Poll::Status);
            const uint8_t value = session_source                            ? session_source->status()
                                  : retrace_present && retrace_at(now_us()) ? 0x09
                                                                            : 0x00;
            if (session_sink) session_sink->status(value);
            return value;
        }
        default: return 0xFF;
    }
}

void Machine::speaker_update() {
    bool audible = speaker.audible();
    // A new divisor while silent is not reported; turning the speaker on later sends the divisor
    // of that moment.
    if (audible == last_audible_ && (!audible || speaker.divisor == last_divisor_)) return;
    last_audible_ = audible;
    last_divisor_ = speaker.divisor;
    host_.speaker_changed({now_us(), audible, speaker.divisor});
}

void Machine::teletype(uint8_t ch, uint8_t colour) {
    if (video.teletype(ch, colour)) beep_bell();
    pace_work();
}

void Machine::beep_bell() {
    SpeakerPorts saved = speaker;
    out(PORT_PIT_CONTROL, PIT_CHANNEL_2_SQUARE_WAVE);
    out(PORT_PIT_CHANNEL_2, BELL_DIVISOR & 0xFF);
    out(PORT_PIT_CHANNEL_2, BELL_DIVISOR >> 8);
    out(PORT_SPEAKER, saved.port61 | 3);
    // A host event ends a sleep early; the bell still lasts its time.
    const uint64_t end = now_us() + BELL_US;
    while (now_us() < end) sleep_until(end);
    out(PORT_SPEAKER, saved.port61 & ~3);
    // Put back directly, after the speaker is off, so the old pitch is kept without another host
    // event.
    speaker.divisor = saved.divisor;
}

}  // namespace platform

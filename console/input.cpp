/*
 * Reads the keyboard and mouse, measures time in clock ticks and screen retraces, and sounds the
 * PC speaker through its ports. A sound is a tone set in the timer, the speaker switched on, a
 * wait, and the speaker switched off. The waits sleep until the next tick or retrace instead of
 * spinning. The shared input state steers them: once detect_retrace clears retrace_ok, frame
 * delays turn into tick delays and a sweep may give way to another sound.
 */
#include "console/input.h"

#include <algorithm>

#include "console/frame.h"
#include "console/text.h"
#include "platform/machine.h"
#include "vocab/random.h"

namespace console {

InputState input;

// Read with DIRECTION_DY: direction 0 is (-1, 1) and direction 7 is (1, -1). Directions i and 7 -
// i are opposites, which a reordering would break.
const int DIRECTION_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
const int DIRECTION_DY[8] = {1, 1, 1, 0, 0, -1, -1, -1};

namespace {

// Adding a day before subtracting keeps the unsigned result right across midnight: from two ticks
// before the wrap to tick 3 is 5 ticks.
uint32_t ticks_since(uint32_t start, uint32_t now) {
    return (now + platform::TICKS_PER_DAY - start) % platform::TICKS_PER_DAY;
}

// Sleeps until the given machine time, pumping the host on the way.
void sleep_until(uint64_t t_us) {
    // The clock is checked again after each sleep, so one that returns early does not shorten the
    // wait.
    platform::Machine& m = machine();
    while (m.now_us() < t_us) m.sleep_until(t_us);
}

const Sounds& sounds() { return profile().sounds; }

// Bit 3 of the input status port: the vertical retrace.
int retrace_bit(platform::Machine& m) {
    const uint8_t status = m.in(platform::PORT_INPUT_STATUS);
    return status & 8;
}

// The upper limit is exclusive: 50 to 1500 by 100 plays 15 tones, the last at 1450. The step must
// be positive or the loop would not reach its end.
void sweep(int from, int below, int step, bool by_ticks) {
    speaker_on();
    for (int hz = from; hz < below; hz += step) {
        set_tone(hz);
        if (by_ticks) wait_ticks(1);
        else wait_retrace();
    }
    speaker_off();
}

void sound_fallback(Fallback f) {
    if (f == Fallback::Chime) sound_chime();
    else if (f == Fallback::Noise) noise_burst();
}

}  // namespace

int key_direction(int key) {
    int i = find_char(vocab::CURSOR_KEYS, key);
    return (key == 0 || i < 0) ? -1 : i % 8;
}

int poll_key() { return machine().dos_direct_input(); }

void keys_taken(const char* keys) { machine().host().keys_taken(keys); }

void idle() { machine().idle(); }

uint32_t read_ticks() { return machine().read_ticks(); }

void charge_search_work(uint32_t count, uint32_t& charged, uint32_t polls_per_unit) {
    // With charged at 100, a count of 130 charges 30 units; a count of 20 means a fresh start and
    // charges 20.
    const uint32_t fresh = count >= charged ? count - charged : count;
    charged = count;
    platform::Host& host = machine().host();
    for (uint64_t i = 0, polls = uint64_t(fresh) * polls_per_unit; i < polls; ++i) host.charge_poll();
}

// Ends on the nth tick boundary, so the wait lasts between n - 1 and n full ticks, depending on
// where in a tick it began.
void wait_ticks(int16_t n) {
    if (n <= 0) return;
    platform::Machine& m = machine();
    uint32_t start = read_ticks();
    while (ticks_since(start, m.ticks_at(m.now_us())) < uint32_t(n)) sleep_until(m.tick_start_after(m.now_us()));
}

// Any change of the retrace bit proves the signal works and ends the test; three ticks without one
// clear retrace_ok. Nothing here sets it back to 1.
void detect_retrace() {
    platform::Machine& m = machine();
    uint32_t start = read_ticks();
    const int s = retrace_bit(m);
    for (;;) {
        if (ticks_since(start, read_ticks()) >= 3) {
            input.retrace_ok = 0;
            return;
        }
        if (retrace_bit(m) != s) return;
        uint64_t now = m.now_us();
        // Waking at the earlier of the two events means neither a change of the bit nor the
        // timeout is slept through.
        m.sleep_until(std::min(m.next_retrace_change(now), m.tick_start_after(now)));
    }
}

void wait_retrace() {
    if (!input.retrace_ok && !sounds().frame_wait_always) return;
    platform::Machine& m = machine();
    sleep_until(m.next_retrace_start(m.now_us()));
}

void delay_frames(int n) {
    if (input.retrace_ok) {
        for (int i = 0; i < n; ++i) wait_retrace();
    } else if (n == 1 && sounds().single_frame_tick) {
        wait_ticks(1);
    } else {
        // Counts two frames to a tick, rounding down: 5 frames wait 2 ticks, and a single frame
        // does not wait at all.
        wait_ticks(int16_t(n / 2));
    }
}

// Uses 18.2 ticks a second in whole numbers, multiplying first to keep the fraction: 5 seconds
// give 91 ticks. Both directions round down, so 1 second becomes 18 ticks, which convert back to
// 0.
int32_t seconds_to_ticks(int32_t seconds) { return seconds * 182 / 10; }
int32_t ticks_to_seconds(int32_t ticks) { return ticks * 10 / 182; }

// The timer takes the control byte first, then the divisor's low and high bytes: 500 gives 2662,
// sent as 0x66 and 0x0A.
uint16_t set_tone(int32_t hz) {
    // A zero frequency would divide by zero; the counter's longest period stands in.
    uint16_t divisor = hz == 0 ? 0 : uint16_t((1331000 / hz) & 0xFFFF);
    platform::Machine& m = machine();
    m.out(platform::PORT_PIT_CONTROL, platform::PIT_CHANNEL_2_SQUARE_WAVE);
    m.out(platform::PORT_PIT_CHANNEL_2, divisor & 0xFF);
    m.out(platform::PORT_PIT_CHANNEL_2, divisor >> 8);
    return divisor;
}

void save_speaker_state() { input.speaker_save = machine().in(platform::PORT_SPEAKER); }

// Bits 0 and 1 connect the timer to the speaker. With sound switched off the port is left alone,
// but callers still wait, so the timing of a game does not change.
void speaker_on() {
    if (!sounds().speaker_saved_once) save_speaker_state();
    if (!sounds().sound_switch || input.sound_on)
        machine().out(platform::PORT_SPEAKER, uint8_t(input.speaker_save | 3));
}

// The saved state is written back with the speaker bits clear, so a save
// taken while a tone was sounding cannot leave the speaker on.
void speaker_off() { machine().out(platform::PORT_SPEAKER, uint8_t(input.speaker_save & ~3)); }

void beep(int hz, int frames) {
    set_tone(hz);
    speaker_on();
    delay_frames(frames);
    speaker_off();
}

void beep_ticks(int hz, int ticks) {
    set_tone(hz);
    speaker_on();
    wait_ticks(int16_t(ticks));
    speaker_off();
}

void click(int hz) {
    set_tone(hz);
    speaker_on();
    wait_retrace();
    speaker_off();
}

void sound_chime() {
    const bool in_frames = profile().generation.chime_in_frames;
    for (int hz : sounds().chime) {
        if (hz == 0) break;
        if (in_frames) beep(hz, 2);
        else beep_ticks(hz, 1);
    }
}

void sound_sweep(int step) {
    const Sweep& s = sounds().sweep;
    if (!input.retrace_ok && s.no_retrace != Fallback::None) return sound_fallback(s.no_retrace);
    // A caller's step counts only where the profile allows it and it is positive; otherwise the
    // profile's own step is used.
    sweep(s.from, s.below, s.step_from_caller && step > 0 ? step : s.step, s.by_ticks);
}

void noise_burst() {
    const Sounds& s = sounds();
    for (int i = 0; i < s.noise_clicks; ++i) {
        const int r = random_number();
        // With modulus 2000 a random 5300 becomes 1300 + 100 = 1400; the added 100 keeps the tone
        // away from zero.
        click((s.noise_mask ? (r & s.noise_mask) : r % s.noise_modulus) + 100);
    }
}

void prompt_sound() { sound_fallback(sounds().noise_prompts ? Fallback::Noise : Fallback::Chime); }

void call_mouse_driver(int function) {
    int ax = 0, bx = 0, cx = 0, dx = 0;
    machine().mouse_call(function, ax, bx, cx, dx);
}

MouseReply query_mouse_driver(int function) {
    int ax = 0, bx = 0, cx = 0, dx = 0;
    machine().mouse_call(function, ax, bx, cx, dx);
    return {bx, cx, dx};
}

void show_pointer() {
    if (input.use_mouse) call_mouse_driver(1);
}

void hide_pointer() {
    if (input.use_mouse) call_mouse_driver(2);
}

// Without a mouse it reports no buttons and leaves the last stored position as it was.
int read_mouse() {
    if (!input.use_mouse) return 0;
    MouseReply r = query_mouse_driver(3);
    input.mouse_buttons = r.buttons;
    input.mouse_x = r.x;
    input.mouse_y = r.y;
    return r.buttons;
}

void seed_random(uint32_t seed) { input.seed = seed; }

int random_number() { return vocab::next_random(input.seed); }

}  // namespace console

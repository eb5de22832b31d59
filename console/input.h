#pragma once
#include <cstdint>

#include "vocab/keys.h"

namespace console {

using vocab::CURSOR_KEYS;  // position i (mod 8) of a key selects direction i
extern const int DIRECTION_DX[8];
extern const int DIRECTION_DY[8];
// Direction of a key, or -1.
int key_direction(int key);

struct InputState {
    int retrace_ok = 1;
    int sound_on = 1;
    int use_mouse = 1;
    int speaker_save = 0;
    int mouse_buttons = 0;
    int mouse_x = 0;
    int mouse_y = 0;
    uint32_t seed = 1;
};

extern InputState input;

// Keyboard.
int poll_key();
// Tells the host the keys the program reads from now on (its key string).
void keys_taken(const char* keys);
// Sleeps until something may have changed; every loop that waits for the
// user calls this once a pass.
void idle();

// Time.
uint32_t read_ticks();
// A search's work between two readings of the clock: a headless clock moves
// only by polls, so each unit `count` has grown by since `charged` (the count
// at the last reading; a count smaller than it started again from 0) is
// charged as `polls_per_unit` polls. No cost in a window. `charged` becomes
// `count`.
void charge_search_work(uint32_t count, uint32_t& charged, uint32_t polls_per_unit);
void wait_ticks(int16_t n);
void detect_retrace();
void wait_retrace();
void delay_frames(int n);
int32_t seconds_to_ticks(int32_t seconds);
int32_t ticks_to_seconds(int32_t ticks);

// Speaker.
uint16_t set_tone(int32_t hz);
void speaker_on();
void speaker_off();
// PELTON reads port 61h once at start and reuses it.
void save_speaker_state();
void beep(int hz, int frames);
void beep_ticks(int hz, int ticks);
void click(int hz);
void sound_chime();
void sound_sweep(int step = 100);
void noise_burst();
// The sound before a prompt: the noise burst or the chime, by program.
void prompt_sound();

// Mouse.
void call_mouse_driver(int function);
struct MouseReply {
    int buttons = 0;
    int x = 0;
    int y = 0;
};
MouseReply query_mouse_driver(int function);
void show_pointer();
void hide_pointer();
int read_mouse();

// The run-time library's generator.
void seed_random(uint32_t seed);
int random_number();

}  // namespace console

// What a draughts move input reads and shows besides the board: keys, the
// mouse, the status rows, the cursor and the speaker.
#pragma once

#include "vocab/keys.h"

namespace talven {

constexpr int STATUS_PROMPT_ROW = 20;
constexpr int STATUS_MESSAGE_ROW = 21;
constexpr int COLOUR_WARNING = 12;
constexpr int COLOUR_CURRENT = -1;  // the colour already in use
using vocab::CURSOR_KEYS;
using vocab::KEY_ENTER;

struct InputDevices {
    virtual ~InputDevices() = default;
    virtual int poll_key() = 0;
    virtual int read_click() { return -1; }  // square of a left click, -1 when none
    virtual void print_status(int row, int colour, const char* text) = 0;
    virtual void clear_status(int row) = 0;
    virtual void move_cursor(int square) = 0;
    virtual void beep(int hz, int frames) = 0;
    virtual void delay_frames(int frames) = 0;
};

// Direction (dx, dy) in screen columns right and rows down of a cursor key,
// or false for another key.
bool cursor_key_direction(int key, int& dx, int& dy);

}  // namespace talven

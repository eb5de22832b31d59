// What a draughts move input reads and shows besides the board: keys, the
// mouse, the status rows, the cursor and the speaker.
#pragma once

namespace talven {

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

}  // namespace talven

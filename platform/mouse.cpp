// The mouse driver, interrupt 33h.
#include <algorithm>

#include "platform/machine.h"

namespace platform {

// Text mode reports positions in a 640 x 200 space whatever the video's own size; other modes use
// its pixels.
int Machine::mouse_x_limit() const { return video.text_mode() ? 640 : video.width(); }
int Machine::mouse_y_limit() const { return video.text_mode() ? 200 : video.height(); }

void Machine::set_mouse(int x, int y, int buttons) {
    // The limits are exclusive: with 640 the largest x kept is 639.
    mouse.x = std::clamp(x, 0, mouse_x_limit() - 1);
    mouse.y = std::clamp(y, 0, mouse_y_limit() - 1);
    mouse.buttons = buttons & 3;
    if (session_sink) session_sink->mouse_set();
}

void Machine::mouse_call(int function, int& ax, int& bx, int& cx, int& dx) {
    if (!mouse.installed) {
        ax = bx = cx = dx = 0;
        return;
    }
    switch (function) {
        case 0:
            if (session_sink) session_sink->mouse_reset();
            // From -1 a single show reaches 0; two hides after that give -2, so two shows are then
            // needed.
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
            // The host is pumped and the session polled first, so input that is due lands in mouse
            // before it is read.
            host_.pump();
            session_poll(Poll::Mouse);
            bx = mouse.buttons;
            cx = mouse.x;
            dx = mouse.y;
            break;
        default: break;
    }
}

}  // namespace platform

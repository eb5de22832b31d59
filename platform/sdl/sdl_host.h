#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/hostkit/crt.h"

namespace platform {

// What the window does with sessions: it replays one (--play at the
// recorded pace, or a resume as fast as it goes without drawing or sound),
// and F12 saves the session so far.
struct WindowSession {
    enum class Replay { None, Play, Resume };
    Replay replay = Replay::None;
    int play_rate = 1;                // times the recorded pace; 0: as fast as it goes
    std::function<void()> take_over;  // a key during --play: the replay lets go
    std::function<void()> save;       // F12: saves the session so far
    // Set by the host: the replay has ended; a notice to show.
    std::function<void()> go_live;
    std::function<void(const std::string&)> notify;
};

// The window host: SDL2 video, audio and input. Returns null and sets error
// when SDL cannot start.
std::unique_ptr<Host> make_sdl_host(const std::string& title, std::string& error, WindowSession* session = nullptr);
// The picture's look in a window made by make_sdl_host (plain by default).
void set_window_look(Host& window, Look look);

}  // namespace platform

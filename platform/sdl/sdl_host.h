#pragma once
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/hostkit/crt.h"

namespace platform {

// The window host: SDL2 video, audio and input. Returns null and sets error
// when SDL cannot start. With a record path, the session is written there
// as a headless script.
std::unique_ptr<Host> make_sdl_host(const std::string& title, std::string& error, const std::string& record_path = "");
// The picture's look in a window made by make_sdl_host (plain by default).
void set_window_look(Host& window, Look look);

}  // namespace platform

#pragma once
#include <memory>
#include <string>

#include "platform/host.h"

namespace platform {

// The window host: SDL2 video, audio and input. Returns null and sets error
// when SDL cannot start.
std::unique_ptr<Host> make_sdl_host(const std::string& title, std::string& error);

}  // namespace platform

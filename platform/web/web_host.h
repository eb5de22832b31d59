#pragma once
#include <memory>

#include "platform/host.h"

namespace platform {

// The browser tab's host (Emscripten): the canvas, Web Audio, the keyboard
// and the pointer through the page's script, which queues the page's events
// for the host to take. Waiting yields to the browser (Asyncify).
std::unique_ptr<Host> make_web_host(const char* title);
// A resumed session replays on a virtual clock as fast as it goes, drawing
// nothing and taking no input; then the tab goes on live from its time.
void set_web_resuming(Host& web, bool resuming);
bool web_resuming(Host& web);
// Puts the screen as it is now on the canvas (a session taken at a poll
// ends on it).
void show_web_frame(Host& web);

}  // namespace platform

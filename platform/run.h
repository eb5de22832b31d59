#pragma once
#include <functional>

#include "platform/machine.h"

namespace platform {

// Host options of every program:
//   (none)                      play in a window
//   --headless --script FILE    run FILE against a virtual clock, then stop
//   --time HH:MM:SS             time of day the clock starts at
//   --speaker-log FILE          every speaker change with its time
// Makes the host and the machine and runs the program on it. Returns the
// process exit code: 0, 1 when a scripted expectation failed, 2 for a bad
// option or script.
int run_program(int argc, char** argv, const char* title, const std::function<void(Machine&)>& program);

}  // namespace platform

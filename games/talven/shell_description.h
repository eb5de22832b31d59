#pragma once
// TALVEN as the board shell sees it.
#include "boardshell/shell.h"

namespace talven {

// second_build: no "h", no CTRL-B, CTRL-C does not end the game.
const boardshell::GameDescription& shell_description(bool second_build);

}  // namespace talven

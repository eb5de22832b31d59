#pragma once
// TORNIX as the board shell sees it.
#include "boardshell/shell.h"

namespace tornix {

const boardshell::GameDescription& shell_description();

}  // namespace tornix

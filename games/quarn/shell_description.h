#pragma once
// QUARN as the board shell sees it.
#include "boardshell/shell.h"

namespace quarn {

const boardshell::GameDescription& shell_description();

}  // namespace quarn

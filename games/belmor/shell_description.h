#pragma once
// BELMOR as the board shell sees it.
#include "boardshell/shell.h"

namespace belmor {

const boardshell::GameDescription& shell_description();

}  // namespace belmor

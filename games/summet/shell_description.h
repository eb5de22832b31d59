#pragma once
// SUMMET as the board shell sees it.
#include "boardshell/shell.h"

namespace summet {

const boardshell::GameDescription& shell_description();

}  // namespace summet

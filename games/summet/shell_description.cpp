// SUMMET's commands and cells for the board shell: no menu and no mouse; the
// game draws its cells and its whole panel itself.
#include "shell_description.h"

namespace summet {

namespace {

using namespace boardshell;

// The cursor starts at the top left; the cells are the shell's plain fills
// until the game hands over its own pictures.
constexpr GameDescription DESCRIPTION = {
    .command_keys = "12346789OPQKMGHIgai;<=>?D\r",
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_HELP,
    .ctrl_c_leaves = false,
    .side_sum = 1,
    .x0 = 0,
    .y0 = 0,
    .pictures = PLAIN_FILLS,
    .centre_cursor = false,
    .cursor_waits_retrace = true,
    .cursor_hidden_in_auto = true,
    .panel = {.cursor = 10, .hint = 20},
};

}  // namespace

const GameDescription& shell_description() { return DESCRIPTION; }

}  // namespace summet

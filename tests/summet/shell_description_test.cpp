/*
 * Pins what summet::shell_description() hands the board shell, from its key string and menu to its
 * codes and command masks, so a deliberate change to one of these values has to be repeated in the
 * expectations here.
 */
#include "games/summet/shell_description.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/boardshell/description_checks.h"

using namespace boardshell;

// No menu and no mouse; no board value is a marker.
TEST(ShellDescription, CommandKeysCodesAndSharedCommands) {
    description_checks::expect_pinned(summet::shell_description(),
                                      {.keys = "12346789OPQKMGHIgai;<=>?D\r",
                                       .menu = {nullptr, "", 0},
                                       .codes = {1, 4, INT16_MIN, 0, false},
                                       .commands = {CMD_ENTER | CMD_GO | CMD_AUTO | CMD_HELP,
                                                    CMD_ABOUT | CMD_TWO_PLAYER | CMD_LEVEL | CMD_PALETTE, 0, false}});
}

/*
 * Hands belmor's shell description to the shared expect_pinned check with its literal key string,
 * menu text, codes and command flags, so a change to either side has to be matched here.
 */
#include "games/belmor/shell_description.h"

#include <gtest/gtest.h>

#include "tests/boardshell/description_checks.h"

using namespace boardshell;

TEST(ShellDescription, CommandKeysMenuCodesAndSharedCommands) {
    description_checks::expect_pinned(
        belmor::shell_description(),
        {.keys = "12346789OPQKMGHIdgaip;<=>?CD\r",
         .menu = {"D;g=*q", " About..       (*)", 6},
         .codes = {3, 4, -4, 3, false},
         .commands = {CMD_TWO_PLAYER | CMD_ABOUT, CMD_LEVEL | CMD_FLIP | CMD_SOUND | CMD_MOUSE | CMD_PALETTE, 0,
                      true}});
}

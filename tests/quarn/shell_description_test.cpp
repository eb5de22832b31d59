/*
 * Pins the description QUARN gives the board shell to literal values, so a deliberate change to
 * its keys, menu or commands must be made here too.
 */
#include "games/quarn/shell_description.h"

#include <gtest/gtest.h>

#include "tests/boardshell/description_checks.h"

using namespace boardshell;

// No flip: F6 toggles the palette set; CTRL-C is no command.
TEST(ShellDescription, CommandKeysMenuCodesAndSharedCommands) {
    // C++ requires these designated initializers to keep the order in which the struct declares
    // its members.
    description_checks::expect_pinned(
        quarn::shell_description(),
        {.keys = "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&corusl;<=>?@ACD\r",
         .menu = {"D;g=?*q", " 2 Player Mode(F5)", 7},
         .codes = {6, 7, -8, 6, true},
         .commands = {CMD_TWO_PLAYER | CMD_PALETTE | CMD_SOUND | CMD_MOUSE | CMD_LEVEL | CMD_ABOUT,
                      CMD_FLIP | CMD_BEST_LINE, vocab::KEY_F6, false}});
}

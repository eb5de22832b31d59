/*
 * Pins the shell description of both talven builds. The command keys, the menu, its codes and the
 * commands are spelled out in full and handed to one shared helper, so a change to a description
 * has to be made here as well.
 */
#include "games/talven/shell_description.h"

#include <gtest/gtest.h>

#include "tests/boardshell/description_checks.h"

using namespace boardshell;

TEST(ShellDescription, CommandKeysMenuCodesAndSharedCommandsOfBothBuilds) {
    // CMD_BEST_LINE is left out because the builds differ in it: the first adds it to this mask,
    // the second gives it in the field after the mask instead.
    constexpr uint32_t BOTH = CMD_TWO_PLAYER | CMD_FLIP | CMD_SOUND | CMD_MOUSE | CMD_LEVEL | CMD_PALETTE | CMD_ABOUT;
    constexpr description_checks::Menu MENU{"D;g=?*q", " 1/2 Player.. (F5)", 7};
    constexpr description_checks::Codes CODES{6, 7, -8, 6, true};
    description_checks::expect_pinned(talven::shell_description(false),
                                      {.keys = "12346789OPQKMGHI!$^%/hdgaip+-wbWBekx&coruslm;<=>?@ACD\r",
                                       .menu = MENU,
                                       .codes = CODES,
                                       .commands = {BOTH | CMD_BEST_LINE, 0, 'm', true}});
    // The second build: no "h", no CTRL-B, CTRL-C does not end the game.
    description_checks::expect_pinned(talven::shell_description(true),
                                      {.keys = "12346789OPQKMGHI!$^%/dgaip+-wbWBekx&coruslm;<=>?@ACD\r",
                                       .menu = MENU,
                                       .codes = CODES,
                                       .commands = {BOTH, CMD_BEST_LINE, 'm', false}});
}

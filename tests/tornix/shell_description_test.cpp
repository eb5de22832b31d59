/*
 * Pins the game's key string, menu and command flags to literal values, so a deliberate change to
 * the description must be made here as well.
 */
#include "games/tornix/shell_description.h"

#include <gtest/gtest.h>

#include "tests/boardshell/description_checks.h"

using namespace boardshell;

TEST(ShellDescription, CommandKeysMenuCodesAndSharedCommands) {
    const GameDescription& d = tornix::shell_description();
    description_checks::expect_pinned(
        d, {.keys = "12346789OPQKMGHI+-curoxgipwbekslfv/;<=>?@CD\r",
            .menu = {"D;g=*q", " About..       (*)", 6},
            .codes = {3, 4, -4, 3, false},
            .commands = {CMD_LEVEL | CMD_ABOUT,
                         CMD_TWO_PLAYER | CMD_FLIP | CMD_SOUND | CMD_MOUSE | CMD_BEST_LINE | CMD_PALETTE, 0, true}});
    // Labels count from 0, so this is the second menu entry.
    EXPECT_EQ(description_checks::labels_of(d.menu_items)[1], " Pass/Show..  (F1)");
}

#pragma once
// What the draughts programs tell the board shell alike: men and kings drawn
// by code on a framed board with its palette, sides 2 and 4, the shared
// commands and the panel rows beside the board.
#include "boardshell/shell.h"

namespace talven {

constexpr uint32_t DRAUGHTS_SHARED = boardshell::CMD_ENTER | boardshell::CMD_SHOW | boardshell::CMD_GO |
                                     boardshell::CMD_AUTO | boardshell::CMD_TWO_PLAYER | boardshell::CMD_SOUND |
                                     boardshell::CMD_MOUSE | boardshell::CMD_HELP | boardshell::CMD_LEVEL |
                                     boardshell::CMD_ABOUT;

constexpr boardshell::GameDescription DRAUGHTS_DESCRIPTION = {
    .menu_count = 7,
    .every_poll = true,
    .side_sum = 6,
    .pictures = boardshell::MEN_AND_KINGS,
    .marker_value = -8,
    .panel = {.two_player = 14,
              .iq = 15,
              .level = 16,
              .side = 18,
              .cursor = 20,
              .after_iq = "    ",
              .cursor_row_cleared = false},
    .title_x = 25,
    .title_sweep_first = false,
    .title_ctrl_c = true,
};

}  // namespace talven

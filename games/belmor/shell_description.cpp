// BELMOR's commands, menu, stones and panel for the board shell.
#include "shell_description.h"

namespace belmor {

namespace {

using namespace boardshell;

constexpr PanelText PANEL_TEXTS[] = {
    {1, 11, "+  B E L M O R   +"},
    {3, 5, "Five by the board"},
    {22, 10, "F1  for SHOW."},
    {23, 10, "F10 for HELP."},
};

// The stones are the shell's discs on a 9 x 9 grid to start.
constexpr GameDescription DESCRIPTION = {
    .command_keys = "12346789OPQKMGHIdgaip;<=>?CD\r",
    .menu_items =
        " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
        " About..       (*)[*] Q U I T     (ESC)[q]",
    .menu_count = 6,
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_TWO_PLAYER | CMD_HELP | CMD_ABOUT,
    .start_width = 9,
    .start_height = 9,
    .y0 = 2,
    .pictures = DISCS,
    .marker_value = -4,
    .panel = {.two_player = 11,
              .side = 18,
              .cursor = 10,
              .two_player_colour = 12,
              .two_player_text = "Two Players!",
              .hint = 5},
    .panel_texts = PANEL_TEXTS,
};

}  // namespace

const GameDescription& shell_description() { return DESCRIPTION; }

}  // namespace belmor

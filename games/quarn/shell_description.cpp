// QUARN's commands, menu, panel and response time for the board shell.
#include "shell_description.h"

#include "games/talven/draughts_description.h"
#include "vocab/keys.h"

namespace quarn {

namespace {

using namespace boardshell;

constexpr PanelText PANEL_TEXTS[] = {
    {1, 11, "+   Q U A R N   +"},
    {3, 5, "Draughts, 3 ways"},  // 16 columns: the panel beside a 10 x 10 board
    {22, 10, "F1 for SHOW/PASS."},
    {23, 10, "F10 for HELP."},
};

// CTRL-C is no command; F6 toggles the palette set.
constexpr GameDescription describe() {
    GameDescription d = talven::DRAUGHTS_DESCRIPTION;
    d.command_keys = "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&corusl;<=>?@ACD\r";
    d.menu_items =
        " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
        " 2 Player Mode(F5)[?] About..       (*)[*] Q U I T     (ESC)[q]";
    d.shared = talven::DRAUGHTS_SHARED | CMD_PALETTE;
    d.palette_key = vocab::KEY_F6;
    d.esc = EscAction::LeaveUnlessAuto;
    d.ctrl_c_leaves = false;
    d.first_side = 2;
    d.level = {.start = 10};
    d.panel.two_player_colour = 12;
    d.panel.hint = 12;
    d.panel.hint_second = 13;
    d.panel_texts = PANEL_TEXTS;
    return d;
}

constexpr GameDescription DESCRIPTION = describe();

}  // namespace

const GameDescription& shell_description() { return DESCRIPTION; }

}  // namespace quarn

// TALVEN's commands, menu, panel and response time for the board shell.
#include "shell_description.h"

#include "draughts_description.h"

namespace talven {

namespace {

using namespace boardshell;

// The fixed rows; the credit fits the 16 columns of the panel beside a
// large board.
constexpr PanelText PANEL_TEXTS[] = {
    {1, 15, "+  T A L V E N  +"},
    {3, 5, "Octagon draughts"},
    {22, 10, "F1 for SHOW."},
    {23, 10, "F10 for HELP."},
};

// Starts from DRAUGHTS_DESCRIPTION and overrides the fields that differ here; whatever is not set
// below keeps the value from there. second_build() copies this result, so a change made here
// reaches both builds unless it is overridden again there.
constexpr GameDescription first_build() {
    GameDescription d = DRAUGHTS_DESCRIPTION;
    d.command_keys = "12346789OPQKMGHI!$^%/hdgaip+-wbWBekx&coruslm;<=>?@ACD\r";
    d.menu_items =
        " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
        " 1/2 Player.. (F5)[?] About..       (*)[*] Q U I T     (ESC)[q]";
    d.shared = DRAUGHTS_SHARED | CMD_FLIP | CMD_PALETTE | CMD_BEST_LINE;
    d.palette_key = 'm';
    d.esc = EscAction::BlinkingPrompt;
    d.first_side = 4;
    d.level = {.start = 10, .iq_easy = 15, .hard_limit = true};
    d.start_width = d.start_height = 10;
    d.panel.prompt = 20;
    d.panel.hint = 13;
    d.panel.hint_second = 14;
    d.panel_texts = PANEL_TEXTS;
    return d;
}

constexpr GameDescription second_build() {
    GameDescription d = first_build();
    d.command_keys = "12346789OPQKMGHI!$^%/dgaip+-wbWBekx&coruslm;<=>?@ACD\r";
    // Clears just this bit and leaves the other command flags set. The cast comes before the ~ so
    // that the complement is taken in 32 unsigned bits.
    d.shared &= ~uint32_t(CMD_BEST_LINE);
    d.ctrl_c_leaves = false;
    return d;
}

constexpr GameDescription FIRST = first_build();
constexpr GameDescription SECOND = second_build();

}  // namespace

// Both descriptions are constants built at compile time, so the reference stays valid for the
// whole run.
const GameDescription& shell_description(bool second) { return second ? SECOND : FIRST; }

}  // namespace talven

// TORNIX's commands, menu, discs, panel and response time for the board shell.
#include "shell_description.h"

namespace tornix {

namespace {

using namespace boardshell;

constexpr PanelText PANEL_TEXTS[] = {
    {1, 11, " T O R N I X"},
    {3, 5, "Reversi by the board"},
    {22, 10, "F1  for SHOW/PASS."},
    {23, 10, "F10 for HELP."},
};

// The border's two squares each draw their own image; the cursor waits for
// the retrace even in auto-play, where it is not drawn.
constexpr GameDescription DESCRIPTION = {
    .command_keys = "12346789OPQKMGHI+-curoxgipwbekslfv/;<=>?@CD\r",
    .menu_items =
        " Help Screen (F10)[D] Pass/Show..  (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
        " About..       (*)[*] Q U I T     (ESC)[q]",
    .menu_count = 6,
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_HELP | CMD_LEVEL | CMD_ABOUT,
    .esc = EscAction::BlinkingQuestionMark,
    .first_side = 2,
    .level = {.start = 5, .iq_easy = 10, .plus_two_from = 10, .plus_five_from = 30},
    .y0 = 2,
    .pictures = DISCS,
    .marker_value = -4,
    .cursor_waits_retrace = true,
    .cursor_hidden_in_auto = true,
    .retrace_in_auto = true,
    .panel = {.iq = 11, .level = 12, .side = 18, .cursor = 20, .prompt = 20, .hint = 5},
    .panel_texts = PANEL_TEXTS,
    .title_pairs_differ = true,
};

}  // namespace

const GameDescription& shell_description() { return DESCRIPTION; }

}  // namespace tornix

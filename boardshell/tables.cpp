// The per-program rows of the shell.
#include <climits>

#include "boardshell/shell.h"

namespace boardshell {

namespace {

// Holds the constant data that makes one shell behave as five programs: menu strings, fixed panel
// texts and a ProgramRow for each, plus a variant row derived from TALVEN's. Each row points to
// its menu and panel tables, and program_row hands out a reference to the chosen row. Everything
// is constexpr with static lifetime, so a Shell can keep that reference as a pointer for the whole
// run.
constexpr const char* TALVEN_MENU =
    " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
    " 1/2 Player.. (F5)[?] About..       (*)[*] Q U I T     (ESC)[q]";
// The bracketed character is the item's key. Function keys appear as the character whose code
// equals their PC scan code: F1 is 59, ';', and F10 is 68, 'D'. The number of bracketed items must
// agree with menu_count, here 7.
constexpr const char* QUARN_MENU =
    " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
    " 2 Player Mode(F5)[?] About..       (*)[*] Q U I T     (ESC)[q]";
constexpr const char* TORNIX_MENU =
    " Help Screen (F10)[D] Pass/Show..  (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
    " About..       (*)[*] Q U I T     (ESC)[q]";
// Two-player mode has no item here although BELMOR_ROW has CMD_TWO_PLAYER, so the menu counts 6
// items, not 7.
constexpr const char* BELMOR_MENU =
    " Help Screen (F10)[D] Show Moves   (F1)[;] Computer Go  (F2)[g] Auto Play    (F3)[=]"
    " About..       (*)[*] Q U I T     (ESC)[q]";

// These rows stay clear of the changing entries in TALVEN_ROW.panel, which use 13 to 20, so
// updating one does not overwrite a fixed text. The row 0 entry must stay last.
constexpr PanelText TALVEN_PANEL[] = {
    {1, 15, "+  T A L V E N  +"},
    {3, 5, "Draughts by the board"},
    {22, 10, "F1 for SHOW."},
    {23, 10, "F10 for HELP."},
    {0, 0, nullptr},
};
constexpr PanelText QUARN_PANEL[] = {
    {1, 11, "+   Q U A R N   +"},
    {3, 5, "Draughts, 3 ways"},  // 16 columns: the panel beside a 10 x 10 board
    {22, 10, "F1 for SHOW/PASS."},
    {23, 10, "F10 for HELP."},
    {0, 0, nullptr},
};
constexpr PanelText TORNIX_PANEL[] = {
    {1, 11, " T O R N I X"},
    {3, 5, "Reversi by the board"},
    {22, 10, "F1  for SHOW/PASS."},
    {23, 10, "F10 for HELP."},
    {0, 0, nullptr},
};
constexpr PanelText BELMOR_PANEL[] = {
    {1, 11, "+  B E L M O R   +"},
    {3, 5, "Five by the board"},
    {22, 10, "F1  for SHOW."},
    {23, 10, "F10 for HELP."},
    {0, 0, nullptr},
};
constexpr PanelText SUMMET_PANEL[] = {
    {1, 11, "   S U M M E T"},
    {3, 5, "Numbers by the board"},
    {23, 10, "F1  for SHOW."},
    {24, 10, "F10 for HELP."},
    {0, 0, nullptr},
};

// Common to both TALVEN rows and QUARN, so a change here reaches all three. F6 is left out because
// it flips the board in one program and switches the palette in the other.
constexpr uint32_t DRAUGHTS_SHARED = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_TWO_PLAYER | CMD_SOUND |
                                     CMD_MOUSE | CMD_HELP | CMD_LEVEL | CMD_ABOUT;

// Order in command_keys matters: the first 16 are the cursor map, and a later key's position is
// the index given to game_command. With side_sum 6, side 4 is followed by 6 - 4 = 2. Row 14 serves
// both the two-player label and the second hint line, so clearing the hints also clears the label
// until the panel is shown again. Row 20 is likewise shared by cursor and prompt.
constexpr ProgramRow TALVEN_ROW = {
    .program = Program::Talven,
    .command_keys = "12346789OPQKMGHI!$^%/hdgaip+-wbWBekx&coruslm;<=>?@ACD\r",
    .menu_items = TALVEN_MENU,
    .menu_count = 7,
    .cursor_code = 7,
    .marker_value = -8,
    .marker_code = 6,
    .piece_codes = true,
    .has_flip = true,
    .solid_extra = true,
    .ctrl_c_leaves = true,
    .cursor_waits_retrace = false,
    .cursor_hidden_in_auto = false,
    .esc = EscAction::Prompt,
    .side_sum = 6,
    .first_side = 4,
    .shared = DRAUGHTS_SHARED | CMD_FLIP | CMD_PALETTE | CMD_BEST_LINE,
    .level_start = 10,
    .iq_easy = 15,
    .tornix_steps = false,
    .hard_limit = true,
    .panel = {.two_player = 14, .iq = 15, .level = 16, .side = 18, .cursor = 20, .prompt = 20, .hint = 13,
              .hint_second = 14},
    .panel_texts = TALVEN_PANEL,
    .title_x = 25,
    .title_sweep_first = false,
    .title_new_images = false,
    .centre_cursor = true,
    .title_ctrl_c = true,
    .retrace_in_auto = false,
    .every_poll = true,
};

// The second build: no "h", no CTRL-B, CTRL-C does not end the game.
constexpr ProgramRow talven_second_row() {
    // Works on a copy, so any field not changed below follows TALVEN_ROW when that is edited.
    ProgramRow row = TALVEN_ROW;
    // Without 'h' every later key moves down one place: 'd' has index 22 in TALVEN_ROW but 21
    // here, which matters to code that tests the index.
    row.command_keys = "12346789OPQKMGHI!$^%/dgaip+-wbWBekx&coruslm;<=>?@ACD\r";
    row.shared &= ~uint32_t(CMD_BEST_LINE);
    // Affects the command loop only; title_ctrl_c stays true, so CTRL-C still returns from the
    // title screen.
    row.ctrl_c_leaves = false;
    return row;
}
// Gives the result a static object of its own, which program_row needs in order to return a
// reference.
constexpr ProgramRow TALVEN2_ROW = talven_second_row();

// The hint rows 12 and 13 keep off the two-player label in row 14. No prompt row is set, since ESC
// here either ends auto-play or leaves without asking.
constexpr ProgramRow QUARN_ROW = {
    .program = Program::Quarn,
    .command_keys = "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&corusl;<=>?@ACD\r",
    .menu_items = QUARN_MENU,
    .menu_count = 7,
    .cursor_code = 7,
    .marker_value = -8,
    .marker_code = 6,
    .piece_codes = true,
    .has_flip = false,
    .solid_extra = true,
    .ctrl_c_leaves = false,
    .cursor_waits_retrace = false,
    .cursor_hidden_in_auto = false,
    .esc = EscAction::LeaveUnlessAuto,
    .side_sum = 6,
    .first_side = 2,
    .shared = DRAUGHTS_SHARED | CMD_F6_PALETTE,
    .level_start = 10,
    .iq_easy = 0,
    .tornix_steps = false,
    .hard_limit = false,
    .panel = {.two_player = 14, .iq = 15, .level = 16, .side = 18, .cursor = 20, .prompt = 0,
              .two_player_colour = 12, .hint = 12, .hint_second = 13},
    .panel_texts = QUARN_PANEL,
    .title_x = 25,
    .title_sweep_first = false,
    .title_new_images = false,
    .centre_cursor = true,
    .title_ctrl_c = true,
    .retrace_in_auto = false,
    .every_poll = true,
};

// Leaving hint_second at 0 selects the one-row prompt in show_hints. Cursor code 4 is the index of
// the all-ones bitmap, so it depends on solid_extra being true. Sides are 1 and 2: 3 - 2 = 1.
constexpr ProgramRow TORNIX_ROW = {
    .program = Program::Tornix,
    .command_keys = "12346789OPQKMGHI+-curoxgipwbekslfv/;<=>?@CD\r",
    .menu_items = TORNIX_MENU,
    .menu_count = 6,
    .cursor_code = 4,
    .marker_value = -4,
    .marker_code = 3,
    .piece_codes = false,
    .has_flip = false,
    .solid_extra = true,
    .ctrl_c_leaves = true,
    .cursor_waits_retrace = true,
    .cursor_hidden_in_auto = true,
    .esc = EscAction::TornixPrompt,
    .side_sum = 3,
    .first_side = 2,
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_HELP | CMD_LEVEL | CMD_ABOUT,
    .level_start = 5,
    .iq_easy = 10,
    .tornix_steps = true,
    .hard_limit = false,
    .panel = {.two_player = 0, .iq = 11, .level = 12, .side = 18, .cursor = 20, .prompt = 20, .hint = 5},
    .panel_texts = TORNIX_PANEL,
    .title_x = 28,
    .title_sweep_first = true,
    .title_new_images = true,
    .centre_cursor = true,
    .title_ctrl_c = false,
    .retrace_in_auto = true,
    .every_poll = false,
};

// With iq and level both 0, show_panel_level writes no text, in step with the absent CMD_LEVEL.
constexpr ProgramRow BELMOR_ROW = {
    .program = Program::Belmor,
    .command_keys = "12346789OPQKMGHIdgaip;<=>?CD\r",
    .menu_items = BELMOR_MENU,
    .menu_count = 6,
    .cursor_code = 4,
    .marker_value = -4,
    .marker_code = 3,
    .piece_codes = false,
    .has_flip = false,
    .solid_extra = true,
    .ctrl_c_leaves = true,
    .cursor_waits_retrace = false,
    .cursor_hidden_in_auto = false,
    .esc = EscAction::Leave,
    .side_sum = 3,
    .first_side = 1,
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_TWO_PLAYER | CMD_HELP | CMD_ABOUT,
    .level_start = 0,
    .iq_easy = 0,
    .tornix_steps = false,
    .hard_limit = false,
    .panel = {.two_player = 11, .iq = 0, .level = 0, .side = 18, .cursor = 10, .prompt = 0,
              .two_player_colour = 12, .two_player_text = "Two Players!", .hint = 5},
    .panel_texts = BELMOR_PANEL,
    .title_x = 28,
    .title_sweep_first = true,
    .title_new_images = false,
    .centre_cursor = true,
    .title_ctrl_c = false,
    .retrace_in_auto = false,
    .every_poll = false,
};

// Sides alternate between 1 and 0, as 1 - 1 = 0 and 1 - 0 = 1, so 0 is a real side here. The panel
// has no side entry, and show_panel_side returns at once.
constexpr ProgramRow SUMMET_ROW = {
    .program = Program::Summet,
    .command_keys = "12346789OPQKMGHIgai;<=>?D\r",
    .menu_items = nullptr,
    .menu_count = 0,
    .cursor_code = 4,
    .marker_value = INT16_MIN,
    .marker_code = 0,
    .piece_codes = false,
    .has_flip = false,
    .solid_extra = true,
    .ctrl_c_leaves = false,
    .cursor_waits_retrace = true,
    .cursor_hidden_in_auto = true,
    .esc = EscAction::Leave,
    .side_sum = 1,
    .first_side = 1,
    .shared = CMD_ENTER | CMD_SHOW | CMD_GO | CMD_AUTO | CMD_HELP,
    .level_start = 0,
    .iq_easy = 0,
    .tornix_steps = false,
    .hard_limit = false,
    .panel = {.two_player = 0, .iq = 0, .level = 0, .side = 0, .cursor = 10, .prompt = 0, .hint = 20},
    .panel_texts = SUMMET_PANEL,
    .title_x = 28,
    .title_sweep_first = true,
    .title_new_images = false,
    .centre_cursor = false,
    .title_ctrl_c = false,
    .retrace_in_auto = false,
    .every_poll = false,
};

}  // namespace

const ProgramRow& program_row(Program p, bool second_build) {
    switch (p) {
        case Program::Quarn: return QUARN_ROW;
        case Program::Tornix: return TORNIX_ROW;
        case Program::Belmor: return BELMOR_ROW;
        case Program::Summet: return SUMMET_ROW;
        // TALVEN comes through the default, as would any Program value without a case, so a new
        // program needs its own case above. second_build has no effect on the other four.
        default: return second_build ? TALVEN2_ROW : TALVEN_ROW;
    }
}

}  // namespace boardshell

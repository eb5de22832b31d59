// The command loop, the shared commands, turns and the response time.
#include <cstring>

#include "boardshell/shell.h"
#include "console/console.h"
#include "vocab/keys.h"

namespace boardshell {

namespace {

constexpr int KEY_CTRL_B = vocab::key_ctrl('B');
constexpr int KEY_CTRL_C = vocab::key_ctrl('C');

const GameDescription& description(const Shell& shell) { return *shell.description; }

// A game without a menu has no mouse, whatever the F9 switch says.
bool has_mouse(const Shell& shell) { return description(shell).menu_items && console::input.use_mouse; }

// Depends on the menu alone, not on the F9 switch, so showing and hiding stay paired when the
// mouse is switched off in mid-game.
void pointer_show(const Shell& shell) {
    if (description(shell).menu_items) console::show_pointer();
}

void pointer_hide(const Shell& shell) {
    if (description(shell).menu_items) console::hide_pointer();
}

bool has(const Shell& shell, uint32_t command) { return (description(shell).shared & command) != 0; }

// Position in the command-key string; ESC follows the string, CTRL-B (the
// best line) follows ESC.
int command_index(const Shell& shell, int key) {
    // With 20 command keys, ESC is index 20 and CTRL-B 21, so neither has to stand in the string
    // itself. No key gives -1.
    if (key == 0) return -1;
    const char* keys = description(shell).command_keys;
    const int length = int(std::strlen(keys));
    if (key == vocab::KEY_ESC) return length;
    if (key == KEY_CTRL_B && has(shell, CMD_BEST_LINE)) return length + 1;
    return console::find_char(keys, key);
}

// The key stays in display.key, where it can still be read after the loop has ended.
void leave(Shell& shell, int key) {
    console::display.key = key;
    shell.play.leave_game = true;
}

// ESC before the lookup: true when it is dropped.
bool early_escape(Shell& shell) {
    // False keeps ESC as the key: for Leave the game is already marked as left, and for the two
    // prompts ESC goes on as a command. With BlinkingPrompt, an ESC during auto-play only stops
    // auto-play and is dropped.
    switch (description(shell).esc) {
        case EscAction::Leave: leave(shell, vocab::KEY_ESC); return false;
        case EscAction::LeaveUnlessAuto:
            if (!shell.play.auto_play) leave(shell, vocab::KEY_ESC);
            break;
        case EscAction::BlinkingPrompt:
            if (!shell.play.auto_play) return false;
            break;
        case EscAction::BlinkingQuestionMark: return false;
    }
    shell.play.auto_play = 0;
    return true;
}

// The cursor changes with bit 2 of the tick count, so every four ticks: ticks 0 to 3 show the
// contents, 4 to 7 the cursor. Passes within one phase return early and draw nothing. The tick is
// stored first because read_buttons needs it on those passes too.
void blink_cursor(Shell& shell) {
    shell.play.pass_tick = console::read_ticks();
    const int bit = int(shell.play.pass_tick >> 2 & 1);
    if (bit == shell.play.blink_bit) return;
    shell.play.blink_bit = int16_t(bit);
    console::wait_retrace();
    pointer_hide(shell);
    draw_cursor(shell, bit == 0);
    pointer_show(shell);
}

// A held left button is an ENTER every pass. On the PC a pass took its
// time; here one costs next to nothing, so the repeats come at most once a
// tick: a repeat in the tick of the last one waits for the next tick.
console::MouseReply read_buttons(Shell& shell) {
    console::MouseReply m = console::query_mouse_driver(3);
    PlayState& p = shell.play;
    // Waits only when the left button alone is down, was down on the last pass, and no tick has
    // gone by. After an ENTER in tick 100, a second pass in tick 100 waits for the next tick, then
    // asks again, so a button released meanwhile is not counted.
    if (m.buttons != 1 || !p.button_held || p.pass_tick != p.held_tick) return m;
    console::wait_ticks(1);
    p.pass_tick = console::read_ticks();
    return console::query_mouse_driver(3);
}

// Left button: cursor there and ENTER. Right button: the menu.
void poll_mouse(Shell& shell, int& key, int& index) {
    const console::MouseReply m = read_buttons(shell);
    // Cleared on each poll and set again only by a press on a board square, so a press elsewhere
    // does not start a repeat.
    shell.play.button_held = false;
    if (m.buttons == 1) {
        const int s = pointer_to_square(shell, m.x, m.y);
        if (s == 0) return;
        shell.play.button_held = true;
        shell.play.held_tick = shell.play.pass_tick;
        pointer_hide(shell);
        // The old square is restored before shell.cursor changes; afterwards its place would be
        // lost and the cursor picture would stay there.
        draw_cursor(shell, false);
        pointer_show(shell);
        // Undoes square_index: with stride 10, square 23 is column 3, row 2.
        shell.cursor = {int16_t(s % shell.geometry.stride), int16_t(s / shell.geometry.stride)};
        index = MOUSE_COMMAND;
        key = vocab::KEY_ENTER;
    } else if (m.buttons == 2) {
        const int item = menu_select(20, description(shell).menu_count, description(shell).menu_items);
        // Covers the area of the menu, so the squares beneath it come back whether or not an item
        // was picked.
        redraw_region(shell, 20, 12);
        if (item > 0) {
            index = MOUSE_COMMAND;
            key = console::display.key;
            // Quitting from the menu skips the ABORT question, since leave ends the loop before
            // any command is run.
            if (key == 'q') leave(shell, key);
        }
        pointer_show(shell);
    }
}

// Waits for a command; returns its key (0 with index -1 in auto-play).
int wait_command(Shell& shell, int& index) {
    for (;;) {
        int key = console::poll_key();
        console::display.key = key;
        index = -1;
        if (key == KEY_CTRL_C && description(shell).ctrl_c_leaves) {
            leave(shell, key);
            return key;
        }
        // A dropped ESC becomes "no key", so the rest of the pass treats it as an idle one.
        if (key == vocab::KEY_ESC && early_escape(shell)) key = 0;
        if (shell.play.leave_game) return key;
        // Keys the hook uses up are cleared before the next line, so they do not stop auto-play.
        // Any other key does, and is then still looked up as a command.
        if (key && shell.hooks->toggle_key(shell, key)) key = 0;
        if (key && shell.play.auto_play) shell.play.auto_play = 0;
        if (!key || description(shell).every_poll) blink_cursor(shell);
        index = command_index(shell, key);
        // Normally the mouse is read only when the keyboard gave no command; with every_poll it is
        // read on each pass and may replace the key's command.
        if (has_mouse(shell) && (index < 0 || description(shell).every_poll)) poll_mouse(shell, key, index);
        if (shell.play.leave_game) return key;
        // In auto-play this returns at once, with index -1 if no command came, and
        // run_command_loop turns that into a computer move.
        if (index >= 0 || shell.play.auto_play) return key;
        console::idle();
    }
}

void top_of_pass(Shell& shell) {
    shell.hooks->show_status_panel(shell);
    // Tested after the panel is drawn, so the final state is on screen, and before display.key is
    // cleared, so the last key survives the end of the game.
    if (shell.hooks->game_over(shell)) {
        shell.play.leave_game = true;
        return;
    }
    console::display.key = 0;
    const GameDescription& d = description(shell);
    const bool hidden = d.cursor_hidden_in_auto && shell.play.auto_play;
    // Waits for the retrace when the cursor is about to be drawn. With the cursor hidden in
    // auto-play, the wait is made only if the game asks for it.
    if (d.cursor_waits_retrace && (!hidden || d.retrace_in_auto)) console::wait_retrace();
    if (!hidden) draw_cursor(shell, true);
    pointer_show(shell);
}

void move_cursor(Shell& shell, int direction) {
    if (shell.play.auto_play) return;
    int dx = console::DIRECTION_DX[direction], dy = console::DIRECTION_DY[direction];
    // Both steps are reversed on a flipped board, so the keys keep their direction as seen on the
    // screen.
    if (shell.geometry.board_flipped) dx = -dx, dy = -dy;
    // The game may refuse the step; it is asked before the edge test, so the hook can be given a
    // step that leads off the board. A step over the edge is ignored, without wrapping.
    if (!shell.hooks->accept_step(shell, dx, dy)) return;
    const int c = shell.cursor.column + dx, r = shell.cursor.row + dy;
    if (c < 1 || c > shell.geometry.width || r < 1 || r > shell.geometry.height) return;
    shell.cursor = {int16_t(c), int16_t(r)};
}

// Clears the play switches, so auto-play and two-player mode do not carry over into a new game. A
// centred cursor on an 8 by 8 board starts at (4, 4).
void start_game(Shell& shell) {
    const Geometry& g = shell.geometry;
    shell.cursor =
        description(shell).centre_cursor ? Cursor{int16_t(g.width / 2), int16_t(g.height / 2)} : Cursor{1, 1};
    shell.play.auto_play = 0;
    shell.play.two_player = 0;
    shell.play.leave_game = false;
    console::init_graphics();
    // Function 0 resets the mouse driver; it follows init_graphics so that the driver starts from
    // the new screen mode.
    if (has_mouse(shell)) console::call_mouse_driver(0);
    shell.hooks->redraw_board(shell);
    console::set_text_colour(14);
}

void redraw_after_screens(Shell& shell) {
    console::init_graphics();
    shell.hooks->redraw_board(shell);
}

// "ABORT  (y,n) ?" blinking, six frames shown and six blank, until answered.
bool blinking_prompt(int row) {
    // The keyboard is read once in each round of 12 frames. The answering key stays in
    // display.key, and run_shared_command passes it to leave.
    console::sound_chime();
    for (;;) {
        console::status_line("ABORT  (y,n) ?", row);
        console::delay_frames(6);
        console::status_line("", row);
        console::delay_frames(6);
        const int k = console::poll_key();
        console::display.key = k;
        if (k == 'y' || k == 'Y') return true;
        if (k == 'n' || k == vocab::KEY_ESC) return false;
    }
}

// The prompt shown once, waiting keys read away, a chime, then its "?"
// erased and shown again every two ticks until answered.
bool question_mark_prompt(int row) {
    console::status_line("ABORT  (y,n) ?", row);
    // Keys typed ahead are thrown away, so an early "y" cannot answer the question.
    while (console::poll_key()) {
    }
    console::sound_chime();
    for (;;) {
        console::wait_ticks(2);
        // Backspace, blank, backspace leaves the cursor where the "?" stood, so the next put_char
        // lands in the same place.
        console::put_string("\b \b");
        console::wait_ticks(2);
        console::put_char('?');
        const int k = console::poll_key();
        console::display.key = k;
        if (k == 'y' || k == 'Y') return true;
        if (k == 'n' || k == vocab::KEY_ESC) return false;
    }
}

void toggle_palette() {
    // Swaps between two set numbers that add up to 16; a second press brings the first one back.
    console::display.palette_set = 16 - console::display.palette_set;
    console::load_palette();
}

// Only the view changes: the squares, their indices and the cursor's board position stay as they
// are.
void flip_board(Shell& shell) {
    shell.geometry.board_flipped = int16_t(1 - shell.geometry.board_flipped);
    shell.hooks->redraw_board(shell);
}

void toggle_sound() {
    console::input.sound_on = 1 - console::input.sound_on;
    if (console::input.sound_on) console::sound_chime();
}

}  // namespace

// Taking the cursor away goes through the game's hook, so whatever the game adds to a square is
// drawn again too.
void draw_cursor(Shell& shell, bool on) {
    if (on) draw_square(shell, shell.cursor.column, shell.cursor.row, description(shell).pictures.cursor_code);
    else shell.hooks->draw_contents(shell, shell.cursor.column, shell.cursor.row);
}

// With sides 1 and 2 the sum is 3, so 3 - 1 gives 2 and 3 - 2 gives 1.
int other_side(const Shell& shell, int side) { return description(shell).side_sum - side; }

// The budget must be set before computer_move, which may run against it. The side passes on only
// after the move, so the hook sees the computer's own side in play.side.
void computer_turn(Shell& shell) {
    shell.hooks->show_status_panel(shell);
    if (has(shell, CMD_LEVEL)) start_budget(shell.level, description(shell).level);
    shell.hooks->computer_move(shell);
    shell.play.side = int16_t(other_side(shell, shell.play.side));
}

// The side changes even when no reply follows. In two-player mode the other person moves next, and
// a game marked as left gets no computer move.
void after_human_move(Shell& shell) {
    shell.play.side = int16_t(other_side(shell, shell.play.side));
    if (shell.play.two_player || shell.play.leave_game) return;
    computer_turn(shell);
}

bool abort_prompt(Shell& shell) {
    const GameDescription& d = description(shell);
    switch (d.esc) {
        case EscAction::BlinkingPrompt: return blinking_prompt(d.panel.prompt);
        case EscAction::BlinkingQuestionMark: return question_mark_prompt(d.panel.prompt);
        // Games without a prompt leave without asking.
        default: return true;
    }
}

void wait_for_space() {
    while (console::poll_key() != vocab::KEY_SPACE) console::idle();
}

// Reached only for keys the game's own hook did not handle. Apart from ESC, each command needs its
// bit in the description's shared set; without it the key does nothing here.
void run_shared_command(Shell& shell, int key) {
    // F10 always counts as the help key, but "h" only if the game lists it among its command keys.
    const bool help_key =
        key == vocab::KEY_F10 || (key == 'h' && console::find_char(description(shell).command_keys, 'h') >= 0);
    if (key == vocab::KEY_ESC) {
        if (abort_prompt(shell)) leave(shell, console::display.key);
    } else if (key == vocab::KEY_ENTER && has(shell, CMD_ENTER)) {
        // A false result from human_move keeps the turn, so the side does not change and the
        // computer does not reply.
        if (shell.hooks->human_move(shell)) after_human_move(shell);
    } else if (key == vocab::KEY_F1 && has(shell, CMD_SHOW)) {
        shell.hooks->show_moves(shell);
    } else if ((key == vocab::KEY_F2 || key == 'g') && has(shell, CMD_GO)) {
        computer_turn(shell);
    } else if (key == vocab::KEY_F3 && has(shell, CMD_AUTO)) {
        // Only sets the switch; the moves come from the following passes, when wait_command
        // returns without a key.
        shell.play.auto_play = 1;
    } else if (key == vocab::KEY_F5 && has(shell, CMD_TWO_PLAYER)) {
        shell.play.two_player = int16_t(1 - shell.play.two_player);
    } else if (key == vocab::KEY_F6 && has(shell, CMD_FLIP)) {
        flip_board(shell);
    } else if (key == description(shell).palette_key && has(shell, CMD_PALETTE)) {
        toggle_palette();
    } else if (key == vocab::KEY_F7 && has(shell, CMD_SOUND)) {
        toggle_sound();
    } else if (key == vocab::KEY_F9 && has(shell, CMD_MOUSE)) {
        console::input.use_mouse = 1 - console::input.use_mouse;
    } else if (help_key && has(shell, CMD_HELP)) {
        shell.hooks->show_help(shell);
        redraw_after_screens(shell);
    } else if ((key == '+' || key == '-') && has(shell, CMD_LEVEL)) {
        change_level(shell, key);
    } else if (key == '*' && has(shell, CMD_ABOUT)) {
        console::about_sequence();
        redraw_after_screens(shell);
    } else if (key == KEY_CTRL_B && has(shell, CMD_BEST_LINE)) {
        shell.play.best_line = int16_t(1 - shell.play.best_line);
        show_best_line_state(shell);
    }
}

void run_command_loop(Shell& shell) {
    start_game(shell);
    // The game's keys are announced for the length of the loop and withdrawn after it, so exits
    // from the loop must be breaks, not returns.
    console::keys_taken(description(shell).command_keys);
    while (!shell.play.leave_game) {
        top_of_pass(shell);
        if (shell.play.leave_game) break;
        int index = -1;
        int key = wait_command(shell, index);
        shell.play.index = int16_t(index);
        if (shell.play.leave_game) break;
        pointer_hide(shell);
        // The cursor is taken off before the command runs, since the command may move it or redraw
        // the board.
        draw_cursor(shell, false);
        // The first sixteen command keys must be two groups of eight directions in the same order:
        // index 11 moves in direction 3, as index 3 does.
        if (index >= 0 && index < 16) {
            move_cursor(shell, index % 8);
            continue;
        }
        if (index < 0) {  // auto-play: the pass acts as F2
            key = vocab::KEY_F2;
            // The index is looked up again so that the game's hook sees the same key and index as
            // for a real F2.
            index = console::find_char(description(shell).command_keys, key);
        }
        if (!shell.hooks->game_command(shell, key, index)) run_shared_command(shell, key);
    }
    console::keys_taken("");
}

// Steps grow with the level. Down: 200 goes to 100, 199 to 189, 29 to 28. Up: 10000 goes to 10500,
// 1000 to 1050, 100 to 110, and below 100 the rule's two limits choose 5, 2 or 1.
int32_t level_step(const LevelRule& rule, int32_t level, int key) {
    if (key == '-') return level >= 200 ? -100 : level >= 30 ? -10 : -1;
    if (level >= 10000) return 500;
    if (level >= 1000) return 50;
    if (level >= 100) return 10;
    return level >= rule.plus_five_from ? 5 : level >= rule.plus_two_from ? 2 : 1;
}

void change_level(Shell& shell, int key) {
    LevelState& l = shell.level;
    l.level_seconds += level_step(description(shell).level, l.level_seconds, key);
    // Going past the top wraps to 0. This stands before the next test so that a wrapped level also
    // gets the easy iq.
    if (l.level_seconds > 999999) l.level_seconds = 0;
    if (l.level_seconds <= 0) {
        l.level_seconds = 0;
        l.iq = description(shell).level.iq_easy;
    }
    // Time and move count start again, so times from the old level are not mixed with the new one.
    l.time_used = 0;
    l.moves_counted = 0;
    show_panel_level(shell);
}

// The clock runs at about 18.2 ticks a second: 10 seconds give 182 ticks, 5 give 91. The product
// is formed first to keep the fraction, and at 999999 seconds it still fits in 32 bits. A hard
// limit is twice the budget; 0 stands for none.
void start_budget(LevelState& level, const LevelRule& rule) {
    level.budget_ticks = level.level_seconds * 182 / 10;
    level.hard_limit_ticks = rule.hard_limit ? 2 * level.budget_ticks : 0;
}

// Turns ticks back into whole seconds: 182 ticks add 10, 91 add 5. The remainder is dropped at
// each call, so 18 ticks add 0.
void add_time_used(LevelState& level, int32_t elapsed_ticks) { level.time_used += elapsed_ticks * 10 / 182; }

}  // namespace boardshell

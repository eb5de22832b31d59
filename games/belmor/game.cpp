// A game: the hooks the board shell calls, the computer's move and the win.
#include "belmor.h"
#include "console/console.h"
#include "vocab/keys.h"

namespace belmor {

namespace {

// Keys for which game_command returns true without doing anything; each of them also stands in the
// shell description's command_keys.
constexpr const char* NO_ACTION_KEYS = "dip>C";  // in the key string, no command

// The default code -1 makes draw_square show what the board holds at the point; any other code is
// drawn in its place without changing the board.
void draw_point(boardshell::Shell& shell, int x, int y, int code = -1) { boardshell::draw_square(shell, x, y, code); }

// "Hmm... E5 =  25" each time the best point so far changes.
void show_best_so_far(void* context, const PointChoice& best) {
    // The cast holds only because five_computer_move passes its shell as the watch's context.
    const auto& shell = *static_cast<const boardshell::Shell*>(context);
    console::status_line("Hmm... ", 5);
    boardshell::print_square_name(shell, best.x, best.y);
    console::put_string("=  ");
    console::put_int(int16_t(best.value));
}

// Draws the new stone three times in the other colour and then its own, so the screen ends up
// matching the board, which is never touched. Auto play swaps the beep for a silent wait of one
// tick.
void blink_computer_stone(boardshell::Shell& shell, int x, int y, int side) {
    for (int k = 0; k < 3; ++k) {
        if (shell.play.auto_play) console::wait_ticks(1);
        else console::beep_ticks(300, 1);
        console::wait_retrace();
        draw_point(shell, x, y, other_side(side));
        console::wait_ticks(1);
        console::wait_retrace();
        draw_point(shell, x, y, side);
    }
}

void show_winner(const FiveGame& five, int mover) {
    console::set_cursor(60, 7);
    console::set_text_colour(12);
    // The mover wins unless the game is played to lose: WHITE completing a run with lose = 1 gives
    // true != true, so "Black wins!".
    const bool white = (mover == WHITE) != (five.settings.lose == 1);
    console::put_string(white ? "White wins!" : "Black wins!");
    console::status_line("Hit SPACE..", 8);
    console::sound_chime();
}

// Blanks the first T points of the run, then shows them again.
void blink_run(boardshell::Shell& shell, const FiveGame& five, const WinRun& run) {
    const int target = line_target(five.settings);
    for (int code : {int(EMPTY), -1}) {
        // Walks board indices, which the stride turns back into a point: with stride 11, index 60
        // is x 5, y 5.
        for (int k = 0, i = run.start; k < target; ++k, i += run.step)
            draw_point(shell, i % five.stride, i / five.stride, code);
        console::wait_ticks(8);
    }
}

bool space_after_blink() {
    // Pending 'g' keys are dropped; the first other answer decides, and anything but SPACE makes
    // show_win blink again.
    int key = console::poll_key();
    while (key == 'g') key = console::poll_key();
    return key == vocab::KEY_SPACE;
}

}  // namespace

int BelmorGame::board_value(boardshell::Shell& /*shell*/, int index) {
    // An index outside the array reads as border instead of running past the board.
    return index >= 0 && index < MAX_CELLS ? five.board[size_t(index)] : OFF_BOARD;
}

void BelmorGame::show_status_panel(boardshell::Shell& shell) {
    boardshell::show_panel_frame(shell);
    boardshell::show_panel_two_player(shell);
    console::set_text_colour(10);
    console::status_line(five.settings.lose ? "4-line-loses!" : "5-line-wins!", 8);
    boardshell::show_panel_side(shell, "WHITE move.", "BLACK move.", WHITE);
    boardshell::show_panel_cursor(shell);
}

// True only for a legal move that leaves the game going: an illegal point changes nothing, and a
// winning move also returns false, after show_win.
bool BelmorGame::human_move(boardshell::Shell& shell) {
    const int x = shell.cursor.column, y = shell.cursor.row;
    if (!is_legal_point(five, x, y)) return false;
    // play_point places a stone for five.side and doesn't switch it, so the shell's side has to be
    // copied in before each move.
    five.side = shell.play.side;
    const bool won = play_point(five, x, y);
    console::wait_retrace();
    draw_point(shell, x, y);
    if (!won) return true;
    console::sound_chime();
    show_win(*this, shell, x, y);
    return false;
}

void BelmorGame::computer_move(boardshell::Shell& shell) { five_computer_move(*this, shell); }

bool five_computer_move(BelmorGame& game, boardshell::Shell& shell) {
    FiveGame& five = game.five;
    five.side = shell.play.side;
    // A reference, so that the draws made on ties advance the console's own seed.
    uint32_t& seed = console::input.seed;
    const PointChoice choice = choose_point(five, seed, {&show_best_so_far, &shell});
    if (!choice.found) {
        console::set_cursor(60, 7);
        console::put_string("Drawn ! Hit ESC..");
        // No legal point is left, so auto play is switched off; leave_game stays as it was, unlike
        // after a win.
        shell.play.auto_play = 0;
        return false;
    }
    const bool won = play_point(five, choice.x, choice.y);
    draw_point(shell, choice.x, choice.y);
    // five.side is still the colour just played, since play_point leaves it alone.
    blink_computer_stone(shell, choice.x, choice.y, five.side);
    console::status_text("I Move ", 5);
    shell.cursor = {int16_t(choice.x), int16_t(choice.y)};
    if (!won) return false;
    console::sound_chime();
    show_win(game, shell, choice.x, choice.y);
    return true;
}

void show_win(BelmorGame& game, boardshell::Shell& shell, int x, int y) {
    // Set before the search, so that the flag stands even when no run is found and nothing blinks.
    shell.play.leave_game = true;
    const WinRun run = find_win_run(game.five, x, y);
    if (!run.found) return;
    // The winner is worked out from the stone at (x, y), which must therefore already be on the
    // board.
    show_winner(game.five, point_at(game.five, x, y));
    do blink_run(shell, game.five, run);
    while (!space_after_blink());
}

void BelmorGame::show_moves(boardshell::Shell& shell) {
    hint_count = 0;
    // Points count from 1 to size; the rows and columns around them are the border.
    for (int y = 1; y <= five.settings.size; ++y) {
        for (int x = 1; x <= five.settings.size; ++x) {
            if (!is_legal_point(five, x, y)) continue;
            draw_point(shell, x, y, HINT_IMAGE);
            ++hint_count;
        }
    }
    if (hint_count == 0) return;
    boardshell::show_hint_prompt(shell, shell.description->panel.hint);
}

void BelmorGame::show_help(boardshell::Shell& shell) { help_page(shell); }

bool BelmorGame::game_command(boardshell::Shell& shell, int key, int index) {
    if (key == 'a') {
        shell.play.auto_play = 1;
        return true;
    }
    // The shell's F9 would switch the mouse: BELMOR's F9 does nothing.
    return index != boardshell::MOUSE_COMMAND && key != 0 && console::find_char(NO_ACTION_KEYS, key) >= 0;
}

void play_game(Belmor& b) {
    BelmorGame& game = b.game;
    boardshell::Shell& shell = b.shell;
    // Must come first: it clamps the settings, and the size read next also sets up the shell's
    // board.
    five_new_game(game.five);
    const int w = game.five.settings.size;
    boardshell::set_board_size(shell, w, w);
    shell.play.auto_play = 0;
    shell.play.side = WHITE;
    // Integer division: size 9 puts the cursor at column 4, row 4.
    shell.cursor = {int16_t(w / 2), int16_t(w / 2)};
    boardshell::run_command_loop(shell);
}

void init_belmor(Belmor& b) { boardshell::init_shell(b.shell, shell_description(), b.game); }

void run_program(Belmor& b) {
    init_belmor(b);
    console::start_sequence();
    // The size before any title screen; play_game sets the shell's board size again, as the title
    // screen may have changed it.
    const int w = b.game.five.settings.size;
    boardshell::set_board_size(b.shell, w, w);
    boardshell::load_board_bitmaps(b.shell);
    console::init_graphics();
    console::outer_loop([&b] { boardshell::run_title_screen(b.shell); }, [&b] { play_game(b); });
}

}  // namespace belmor

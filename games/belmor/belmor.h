#pragma once
// The BELMOR program on the board shell: the game's hooks, the computer's
// move on screen, the win display, the title screen and the help page.
#include "boardshell/shell.h"
#include "five.h"
#include "shell_description.h"

namespace belmor {

// The game as the shell sees it: the board, the panel, the moves and the
// title screen.
class BelmorGame final : public boardshell::GameHooks {
public:
    FiveGame five;
    int hint_count = 0;  // points the last F1 showed

    // Board and panel.
    int board_value(boardshell::Shell& shell, int index) override;
    void show_status_panel(boardshell::Shell& shell) override;
    // ENTER, F2 and the computer's answer, F1, and "a" and the keys without action.
    bool human_move(boardshell::Shell& shell) override;
    void computer_move(boardshell::Shell& shell) override;
    void show_moves(boardshell::Shell& shell) override;
    bool game_command(boardshell::Shell& shell, int key, int index) override;
    // The help page and the title screen's texts, options line and keys.
    void show_help(boardshell::Shell& shell) override;
    void title_text(boardshell::Shell& shell) override;
    void options_line(boardshell::Shell& shell) override;
    bool title_key(boardshell::Shell& shell, int key) override;
};

// The program's whole state, made once at start.
struct Belmor {
    boardshell::Shell shell;
    BelmorGame game;
};

// Binds the shell to the game (the shell's row, art and geometry).
void init_belmor(Belmor& b);
// A game with the board size, grid and mode the title screen left.
void play_game(Belmor& b);
// Start sequence, title screens and games until ESC, closing sequence.
void run_program(Belmor& b);

// The help page; the board images for W are loaded again afterwards.
void help_page(boardshell::Shell& shell);
// Walks the run through the point that ended the game and blinks it until
// SPACE.
void show_win(BelmorGame& game, boardshell::Shell& shell, int x, int y);
// The computer's move for the side to move; true when it ends the game.
bool five_computer_move(BelmorGame& game, boardshell::Shell& shell);

}  // namespace belmor

#pragma once
// The BELMOR program on the board shell: the game's hooks, the computer's
// move on screen, the win display, the title screen and the help page.
#include "boardshell/shell.h"
#include "five.h"

namespace belmor {

class BelmorGame final : public boardshell::GameHooks {
public:
    FiveGame five;
    int hint_count = 0;

    int board_value(boardshell::Shell& shell, int index) override;
    void show_status_panel(boardshell::Shell& shell) override;
    bool human_move(boardshell::Shell& shell) override;
    void computer_move(boardshell::Shell& shell) override;
    void show_moves(boardshell::Shell& shell) override;
    void show_help(boardshell::Shell& shell) override;
    bool game_command(boardshell::Shell& shell, int key, int index) override;

    void title_text(boardshell::Shell& shell) override;
    void options_line(boardshell::Shell& shell) override;
    bool title_key(boardshell::Shell& shell, int key) override;
};

// Everything the program keeps while it runs.
struct Belmor {
    BelmorGame game;
    boardshell::Shell shell;
};

void init_belmor(Belmor& b);
// One game from the title screen's settings.
void play_game(Belmor& b);
// The whole run: start, title screen and games, closing.
void run_program(Belmor& b);

// The help page; the board images for W are loaded again afterwards.
void help_page(boardshell::Shell& shell);
// Walks the run through the point that ended the game and blinks it until
// SPACE.
void show_win(BelmorGame& game, boardshell::Shell& shell, int x, int y);
// The computer's move for the side to move; true when it ends the game.
bool five_computer_move(BelmorGame& game, boardshell::Shell& shell);

}  // namespace belmor

#pragma once
// The TORNIX program on the board shell: the game's hooks, the computer's
// move on screen, the title screen, help, statistics, palette and the game
// file command with its replay.
#include "board.h"
#include "boardshell/shell.h"
#include "search.h"
#include "shell_description.h"

namespace tornix {

constexpr int NAME_LENGTH = 14;  // file name as typed

class TornixGame final : public boardshell::GameHooks {
public:
    ReversiGame game;
    SearchState search;
    int palette_set = 0;
    char file_name[NAME_LENGTH + 1] = {};

    int board_value(boardshell::Shell& shell, int index) override;
    void redraw_board(boardshell::Shell& shell) override;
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
struct Tornix {
    TornixGame game;
    boardshell::Shell shell;
};

void init_tornix(Tornix& t);
// One game from the title screen's settings.
void play_game(Tornix& t);
// The whole run: start, title screen and games, closing.
void run_program(Tornix& t);

// The status panel as count_discs leaves it (no generator draws).
void draw_status_panel(TornixGame& game, boardshell::Shell& shell);
// The computer's move for the side to move, on screen; the loop switches sides.
MoveChoice play_computer_move(TornixGame& game, boardshell::Shell& shell);
// The human's disc at the cursor, blinking; true when it was legal.
bool play_human_move(TornixGame& game, boardshell::Shell& shell);

// Screens.
void show_help_pages(TornixGame& game, boardshell::Shell& shell);
void show_statistics(TornixGame& game, boardshell::Shell& shell);
void next_palette(TornixGame& game);
// "v": the name prompt, the load and the replay on screen.
void load_command(TornixGame& game, boardshell::Shell& shell);
// The replay under SPACE / ESC (show = 1 of replay_game).
void replay_on_screen(TornixGame& game, boardshell::Shell& shell);

}  // namespace tornix

// SUMMET's screens and loops on the console library and the board shell.
#pragma once

#include "art.h"
#include "boardshell/shell.h"
#include "rules.h"
#include "search.h"
#include "shell_description.h"

namespace summet {

struct Summet;

// The shell reaches the game through these.
struct SummetHooks : boardshell::GameHooks {
    explicit SummetHooks(Summet& s) : summet(s) {}
    int board_value(boardshell::Shell& shell, int index) override;
    void draw_contents(boardshell::Shell& shell, int c, int r) override;
    void redraw_board(boardshell::Shell& shell) override;
    void show_status_panel(boardshell::Shell& shell) override;
    bool human_move(boardshell::Shell& shell) override;
    void computer_move(boardshell::Shell& shell) override;

    Summet& summet;
};

// The whole program's state, owned by run_program.
struct Summet {
    Settings settings;
    Game game;
    CellArt art;
    boardshell::Shell shell;
    SummetHooks hooks{*this};
};

// Cells and panel (play.cpp).
void draw_cell(Summet& s, int x, int y);
void draw_all_cells(Summet& s);
void show_status_panel(Summet& s);
void show_line(Summet& s);
bool capture_game_over(Summet& s);
// The computer's capture for the player to move; false when it found none.
bool capture_computer_move(Summet& s);
// One game, from the new grid to ESC or its end.
void play_game(Summet& s);

// Title, options and help (screens.cpp).
void load_large_cells(Summet& s);
void show_options_line(const Summet& s);
void show_help_page(Summet& s);
void title_screen(Summet& s);

// Prepares the state, then the start sequence, the outer loop and the closing.
void set_up(Summet& s);
void run_program();

}  // namespace summet

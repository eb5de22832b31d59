// QUARN on the board shell: the options screen, the game's hooks, the
// computer's turn (budget, book, search on the panel) and the move input
// and animation on the screen.
#pragma once

#include <cstdint>

#include "board.h"
#include "boardshell/shell.h"
#include "book.h"
#include "games/talven/draughts_panel.h"
#include "input.h"
#include "movegen.h"
#include "search.h"
#include "shell_description.h"

namespace quarn {

struct Quarn;

// The game (play.cpp, turn.cpp).
int board_value(const Quarn& q, int index);
void draw_status_panel(Quarn& q);
// game_over_test with its result on the panel ("White Wins!", "Hit ESC..")
// and auto-play off; the winner, or 0.
int16_t show_game_over(Quarn& q);
bool human_move(Quarn& q);
void computer_move(Quarn& q);
void show_moves(Quarn& q);
// CTRL-T; the level keys "+" and "-".
bool toggle_key(int key);
bool level_key(Quarn& q, int key);

// The options screen and the help pages (screens.cpp).
void title_text();
void options_line(Quarn& q);
void title_key(Quarn& q, int key);
void help_pages(Quarn& q);

// The shell's hooks, each handed on with the program's state; the result
// of a game stays on the panel and the game stays open until it is left.
class QuarnHooks final : public boardshell::GameHooks {
public:
    explicit QuarnHooks(Quarn& q) : quarn(q) {}
    int board_value(boardshell::Shell&, int index) override { return quarn::board_value(quarn, index); }
    void show_status_panel(boardshell::Shell&) override { draw_status_panel(quarn); }
    bool game_over(boardshell::Shell&) override {
        show_game_over(quarn);
        return false;
    }
    bool human_move(boardshell::Shell&) override { return quarn::human_move(quarn); }
    void computer_move(boardshell::Shell&) override { quarn::computer_move(quarn); }
    void show_moves(boardshell::Shell&) override { quarn::show_moves(quarn); }
    void show_help(boardshell::Shell&) override { help_pages(quarn); }
    bool toggle_key(boardshell::Shell&, int key) override { return quarn::toggle_key(key); }
    bool game_command(boardshell::Shell&, int key, int) override { return level_key(quarn, key); }
    void title_text(boardshell::Shell&) override { quarn::title_text(); }
    void options_line(boardshell::Shell&) override { quarn::options_line(quarn); }
    // The shell shows the options line again after every key.
    bool title_key(boardshell::Shell&, int key) override {
        quarn::title_key(quarn, key);
        return false;
    }

    Quarn& quarn;
};

// Everything the program keeps while it runs (owned by main).
struct Quarn {
    Board board;
    MoveList moves;
    SearchState search;
    boardshell::Shell shell;
    QuarnHooks hooks{*this};
    int16_t winner = 0;  // the result shown by the last game-over test, 0 while the game goes on
};

// play_game_move with its animation and tones; 0 when played.
int play_shown_move(Quarn& q, int from, int to);

void init_quarn(Quarn& q);
void run_program(Quarn& q);
void play_game(Quarn& q);

// The engine board takes the shell's side before it is used.
void sync_side(Quarn& q);
const char* mode_name(int16_t mode);

}  // namespace quarn

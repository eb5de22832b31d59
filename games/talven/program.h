// TALVEN on the board shell: the options screen, the game's hooks, the
// computer's turn (budget, book, search on the panel) and the move input on
// the screen.
#pragma once

#include <cstdint>

#include "board.h"
#include "boardshell/shell.h"
#include "book.h"
#include "draughts_panel.h"
#include "input.h"
#include "movegen.h"
#include "search.h"
#include "shell_description.h"

namespace talven {

struct Talven;

class TalvenHooks final : public boardshell::GameHooks {
public:
    explicit TalvenHooks(Talven& t) : talven(t) {}
    int board_value(boardshell::Shell& shell, int index) override;
    void redraw_board(boardshell::Shell& shell) override;
    void show_status_panel(boardshell::Shell& shell) override;
    bool human_move(boardshell::Shell& shell) override;
    void computer_move(boardshell::Shell& shell) override;
    void show_moves(boardshell::Shell& shell) override;
    void show_help(boardshell::Shell& shell) override;
    bool toggle_key(boardshell::Shell& shell, int key) override;
    bool game_command(boardshell::Shell& shell, int key, int index) override;
    void title_text(boardshell::Shell& shell) override;
    void options_line(boardshell::Shell& shell) override;
    bool title_key(boardshell::Shell& shell, int key) override;

    Talven& talven;
};

// Everything the program keeps while it runs (owned by main).
struct Talven {
    Board board;
    MoveList moves;
    SearchState search;
    boardshell::Shell shell;
    TalvenHooks hooks{*this};
    int16_t book_off = 0;
};

inline bool second_build(const Talven& t) { return t.board.settings.build == Build::Second; }

// The move input's screen, keys and mouse, and the animation of every game
// move. The engine hands the animator the board after crowning, so the
// piece before the move is kept here: show_move (the input) or
// play_on_screen (the computer) records it.
class ScreenMoves final : public MoveInputIO {
public:
    explicit ScreenMoves(Talven& t) : talven(t) {}
    int poll_key() override;
    int read_click() override;
    void print_status(int row, int colour, const char* text) override;
    void clear_status(int row) override;
    void show_move(const Board& board, int from, int to) override;
    void show_targets(const Board& board, const MoveList& moves, int from, int target) override;
    void hide_targets(const Board& board, const MoveList& moves, int from) override;
    void move_cursor(int square) override;
    void beep(int hz, int frames) override;
    void delay_frames(int frames) override;
    void animate_move(const Board& board, int from, int to, int jumped) override;

    Talven& talven;
    int16_t piece_before = 0;
    int pending_beep_hz = 0;  // the blink's beep, sounded with the targets
    int pending_beep_frames = 0;
    int shown_target = -1;
};

void init_talven(Talven& t, bool second);
void run_program(Talven& t);
void play_game(Talven& t);

// play.cpp
void draw_status_panel(Talven& t);
void show_moves(Talven& t);
// game_move by the computer: the piece recorded, animated; false when refused.
bool play_on_screen(Talven& t, int from, int to);

// turn.cpp
void computer_move(Talven& t);

// screens.cpp
const char* rule_set_name(int16_t rule_set);
void help_pages(Talven& t);

}  // namespace talven

/*
 * Plays one game of SUMMET: draws the grid and panel, reads keys, applies captures and runs the
 * computer's reply. play_game builds the grid and enters play_moves, whose passes go from
 * show_turn to wait_game_key and then to a cursor step or run_command. The state lives in Summet,
 * chiefly its Game: the mover's line runs through the cursor, and auto_play lets the key wait
 * return without a key. A capture leaves the mover unchanged, so the loop's commands call
 * switch_player after it. The hooks offer the same drawing and captures to the board shell.
 */
#include <cstdint>

#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace summet {

namespace {

// The keys the game loop reads: the cursor map, then its commands.
constexpr const char* GAME_KEYS = "12346789OPQKMGHIgai;<=>?D\r\x1b";
constexpr int DIRECTIONS = 8;
constexpr int DIGIT_COLOUR = 25;  // colour 9, embossed
constexpr int PANEL_COLOUR = 14;
constexpr const char* CREDIT = "Octagon Software";

int cell_image(int16_t v) {
    if (v > 0) return IMAGE_NUMBER;
    return v == NEGATOR ? IMAGE_NEGATOR : IMAGE_EMPTY;
}

bool ega() { return console::display.adapter != console::ADAPTER_CGA; }

// The digits go in the middle of the cell's three text rows. For x = 1 a single digit lands in
// byte column 3, while 12 puts its 1 in column 2 and its 2 in column 4, even about the same
// centre. For y = 2 the row is 4 character heights down, plus 2 lines on CGA.
void draw_digits(int x, int y, int v) {
    const int row = (3 * y - 2) * console::display.char_height + (ega() ? 0 : 2);
    // Text column n is byte column n - 1.
    if (v < 10) {
        console::draw_glyph(7 * x - 4, row, uint8_t('0' + v), DIGIT_COLOUR);
        return;
    }
    console::draw_glyph(7 * x - 5, row, uint8_t('0' + v / 10), DIGIT_COLOUR);
    console::draw_glyph(7 * x - 3, row, uint8_t('0' + v % 10), DIGIT_COLOUR);
}

void put_cell_name(int x, int y) {
    char name[4];
    cell_name(x, y, name);
    console::put_string(name);
    console::put_char(' ');
}

void draw_hint(Summet& s) { boardshell::draw_square_bitmap(s.shell, s.game.cursor_x, s.game.cursor_y, IMAGE_HINT); }

void draw_cursor_cell(Summet& s, bool contents) {
    if (contents) draw_cell(s, s.game.cursor_x, s.game.cursor_y);
    else draw_hint(s);
}

// Shows each better cell of ply 1 on panel row 5.
struct PanelSearchIO : SearchIO {
    void show_improvement(int x, int y, int value) override {
        console::status_line("Hmm... ", 5);
        put_cell_name(x, y);
        console::put_string("=  ");
        console::put_int(int16_t(value));
    }
};

void wait_for_space() {
    while (console::poll_key() != vocab::KEY_SPACE) console::idle();
}

// The key wait of the loop: a counted key, 0 when auto-play goes on, or
// -1 for ESC (and CTRL-C) that end the game.
int wait_game_key(Summet& s) {
    int16_t& blink = s.shell.play.blink_bit;
    for (;;) {
        const int key = console::poll_key();
        if (key == vocab::KEY_ESC || key == console::KEY_CTRL_C) {
            // Kept because run_program reads it after the game: ESC goes back to the title, CTRL-C
            // ends the program.
            console::display.key = key;
            return -1;
        }
        if (key != 0) {
            // A key outside GAME_KEYS is dropped, but it too stops auto-play first.
            s.game.auto_play = false;
            if (console::find_char(GAME_KEYS, key) >= 0) return key;
            continue;
        }
        // This bit flips every 4 ticks, and the cell is drawn only on a flip: contents for 1, hint
        // for 0.
        const int16_t bit = int16_t((console::read_ticks() >> 2) & 1);
        if (bit != blink) {
            blink = bit;
            draw_cursor_cell(s, bit != 0);
        }
        if (s.game.auto_play) return 0;
        console::idle();
    }
}

// A step along the mover's line; off the grid it is undone.
void step_cursor(Game& g, int direction) {
    const int dx = console::DIRECTION_DX[direction], dy = console::DIRECTION_DY[direction];
    // Keeps the cursor on the mover's line: VERTICAL needs dx = 0 and ACROSS dy = 0, so a step
    // with both non-zero is refused for either player.
    if (g.player == VERTICAL ? dx != 0 : dy != 0) return;
    const int x = g.cursor_x + dx, y = g.cursor_y + dy;
    if (x < 1 || y < 1 || x > g.size || y > g.size) return;
    g.cursor_x = int16_t(x);
    g.cursor_y = int16_t(y);
}

// F2, "g", auto-play and the reply to ENTER: true when the game ended.
bool computer_go(Summet& s) {
    // No capture and no cell left ends the game here. After a capture the turn passes on, and the
    // next show_turn tests whether the other player can still move.
    if (!capture_computer_move(s) && capture_game_over(s)) return true;
    switch_player(s.game);
    return false;
}

// ENTER (with the reply) or F5 (without): true when the game ended.
bool take_cursor_cell(Summet& s, bool reply) {
    if (!s.hooks.human_move(s.shell)) return false;
    switch_player(s.game);
    // Drawn before the search, so the new score and mover show while the computer thinks.
    show_status_panel(s);
    return reply && computer_go(s);
}

// One command of the loop: true when the game ended.
bool run_command(Summet& s, int key) {
    Game& g = s.game;
    if (key == vocab::KEY_ENTER || key == vocab::KEY_F5) return take_cursor_cell(s, key == vocab::KEY_ENTER);
    if (key == vocab::KEY_F1) {
        show_line(s);
    } else if (key == 'i' || key == vocab::KEY_F4) {
        // Steps through 1 to MAX_IQ and round again: 7 gives 8, 9 gives 1.
        s.settings.iq = int16_t(s.settings.iq % MAX_IQ + 1);
    } else if (key == 'a' || key == vocab::KEY_F3) {
        g.auto_play = true;
    } else if (g.auto_play || key == 'g' || key == vocab::KEY_F2) {
        // wait_game_key clears auto_play on a key press, so the flag being set here means key 0,
        // an auto-play pass.
        return computer_go(s);
    } else if (key == vocab::KEY_F10) {
        show_help_page(s);
        // The help page replaced the screen, so the grid is drawn afresh; the panel follows in the
        // next show_turn.
        console::init_graphics();
        draw_all_cells(s);
    }
    return false;
}

// Top of a pass: the cursor, the panel, the line prompt; true at the end.
bool show_turn(Summet& s) {
    if (!s.game.auto_play) {
        console::wait_retrace();
        draw_hint(s);
    }
    show_status_panel(s);
    console::status_text(s.game.player == VERTICAL ? "CRSR Up/Down   " : "CRSR Left/Right", 21);
    return capture_game_over(s);
}

}  // namespace

void draw_cell(Summet& s, int x, int y) {
    const int16_t v = s.game.cell(x, y);
    boardshell::draw_square_bitmap(s.shell, x, y, cell_image(v));
    if (v > 0) draw_digits(x, y, v);
}

void draw_all_cells(Summet& s) {
    for (int y = 1; y <= s.game.size; ++y)
        for (int x = 1; x <= s.game.size; ++x) draw_cell(s, x, y);
}

// Writes nothing on rows 5, 7 and 8, which carry the search and result messages, and ends in
// PANEL_COLOUR for the text that follows.
void show_status_panel(Summet& s) {
    const Game& g = s.game;
    console::set_text_colour(11);
    console::status_text("   S U M M E T", 1);
    console::set_text_colour(5);
    console::status_text(CREDIT, 3);
    console::set_text_colour(14);
    console::status_text("Cursor:", 10);
    put_cell_name(g.cursor_x, g.cursor_y);
    console::status_text("IQ:", 12);
    console::put_int(s.settings.iq);
    console::put_string(" (F4 key) ");
    console::set_text_colour(10);
    console::status_line("Vert.  score:", 14);
    console::put_int(g.vertical_score);
    console::status_line("Across score:", 16);
    console::put_int(g.across_score);
    console::status_text("F1  for SHOW.", 23);
    console::status_text("F10 for HELP.", 24);
    console::set_text_colour(15);
    console::status_line(g.negate ? "NEGATE MODE" : "", 18);
    console::status_text(g.player == ACROSS ? "Across move.  " : "Vertical move.", 20);
    console::set_text_colour(PANEL_COLOUR);
}

void show_line(Summet& s) {
    const Game& g = s.game;
    console::set_text_colour(12);
    console::status_line("Try THESE!", 20);
    // Odd passes blank the line and even passes redraw it, so the fourth leaves the contents
    // restored. The click argument climbs from 200 to 500.
    for (int k = 1; k <= 4; ++k) {
        for (int i = 1; i <= g.size; ++i) {
            const int x = g.player == ACROSS ? i : g.cursor_x, y = g.player == ACROSS ? g.cursor_y : i;
            console::click(100 * k + 100);
            if (k % 2) boardshell::draw_square_bitmap(s.shell, x, y, IMAGE_EMPTY);
            else draw_cell(s, x, y);
        }
        console::wait_ticks(1);
        console::wait_retrace();
    }
}

bool capture_game_over(Summet& s) {
    if (has_move(s.game)) return false;
    console::set_cursor(60, 7);
    console::set_text_colour(12);
    console::put_string(result_text(s.game));
    console::sound_sweep();
    console::status_text("Hit SPACE.", 8);
    wait_for_space();
    return true;
}

bool capture_computer_move(Summet& s) {
    Game& g = s.game;
    const int fill = fill_percent(g);
    console::set_text_colour(10);
    console::status_line("Hmm...", 5);
    // With IQ 7 and a grid 30% full the depth is 9: 30 is below the thresholds 52 and 38, but not
    // 28 or 20.
    const int depth = search_depth(s.settings.iq, fill);
    console::set_cursor(60, 7);
    console::put_string("(IQ+");
    console::put_int(int16_t(depth));
    console::put_string(",");
    console::put_int(int16_t(fill));
    console::put_string("%)");
    PanelSearchIO io;
    const SearchResult r = capture_search(g, depth, io);
    if (!r.found()) return false;
    console::status_text("I move", 5);
    capture_cell(g, r.x, r.y);
    draw_cell(s, r.x, r.y);
    console::noise_burst();
    return true;
}

namespace {

// The game's loop, to its end.
void play_moves(Summet& s) {
    Game& g = s.game;
    for (;;) {
        if (show_turn(s)) return;
        const int key = wait_game_key(s);
        if (key < 0) return;
        int index = key ? console::find_char(GAME_KEYS, key) : -1;
        // Folds the second run of cursor keys onto the first: H has index 14 and becomes 6, the
        // place of 8.
        if (index >= DIRECTIONS && index < 2 * DIRECTIONS) index -= DIRECTIONS;
        // Wipes the hint from the cell before the cursor can move off it.
        draw_cell(s, g.cursor_x, g.cursor_y);
        if (index >= 0 && index < DIRECTIONS) {
            if (!g.auto_play) step_cursor(g, index);
            continue;
        }
        if (run_command(s, key)) return;
    }
}

}  // namespace

void play_game(Summet& s) {
    capture_new_game(s.game, s.settings, console::input.seed, console::read_ticks());
    console::init_graphics();
    draw_all_cells(s);
    console::set_text_colour(PANEL_COLOUR);
    console::keys_taken(GAME_KEYS);
    play_moves(s);
    console::keys_taken("");
}

int SummetHooks::board_value(boardshell::Shell& /*shell*/, int index) { return summet.game.grid[size_t(index)]; }

void SummetHooks::draw_contents(boardshell::Shell& /*shell*/, int c, int r) { draw_cell(summet, c, r); }

void SummetHooks::redraw_board(boardshell::Shell& /*shell*/) { draw_all_cells(summet); }

void SummetHooks::show_status_panel(boardshell::Shell& /*shell*/) { summet::show_status_panel(summet); }

bool SummetHooks::human_move(boardshell::Shell& /*shell*/) {
    Game& g = summet.game;
    // Only EMPTY is refused, so a negator (-1) can be taken. The line is not checked here;
    // step_cursor keeps the cursor on it.
    if (g.cell(g.cursor_x, g.cursor_y) == EMPTY) return false;
    capture_cell(g, g.cursor_x, g.cursor_y);
    draw_cell(summet, g.cursor_x, g.cursor_y);
    return true;
}

void SummetHooks::computer_move(boardshell::Shell& /*shell*/) { capture_computer_move(summet); }

}  // namespace summet

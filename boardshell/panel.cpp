// The status panel frame and the title screen frame.
#include "boardshell/shell.h"
#include "console/console.h"
#include "vocab/adapter.h"
#include "vocab/keys.h"

namespace boardshell {

namespace {

const GameDescription& description(const Shell& shell) { return *shell.description; }

// The text-mode board has no border ring.
bool has_border() { return console::display.adapter != vocab::ADAPTER_TEXT; }

// The caller picks the image once, so both ends of the chosen row or column show the same bitmap.
void draw_pair(Shell& shell, int c1, int r1, int c2, int r2, int image) {
    draw_square_bitmap(shell, c1, r1, image);
    draw_square_bitmap(shell, c2, r2, image);
}

// Each of the two squares gets an image of its own.
void draw_pair_own_images(Shell& shell, int c1, int r1, int c2, int r2) {
    draw_square_bitmap(shell, c1, r1, console::random_number() % 3);
    draw_square_bitmap(shell, c2, r2, console::random_number() % 3);
}

// Builds the whole title from a fresh screen, so run_title_screen can call it again after help or
// an option that restarts the title. The small bitmaps are loaded before the border because
// draw_square_bitmap reads the working buffer.
void draw_title_screen(Shell& shell) {
    GameHooks& h = *shell.hooks;
    console::init_graphics();
    load_title_bitmaps(shell);
    console::set_cursor(description(shell).title_x, 3);
    h.title_text(shell);
    console::set_text_colour(11);
    // Both branches do the same three steps; only the place of the sweep differs, so the options
    // and border appear either after the sound or before it.
    if (description(shell).title_sweep_first) {
        console::sound_sweep();
        h.options_line(shell);
        if (has_border()) draw_title_border(shell);
    } else {
        h.options_line(shell);
        if (has_border()) draw_title_border(shell);
        console::sound_sweep();
    }
}

}  // namespace

void show_panel_frame(Shell& shell) {
    for (const PanelText& t : description(shell).panel_texts) {
        console::set_text_colour(t.colour);
        console::status_text(t.text, t.row);
    }
}

void show_panel_two_player(Shell& shell) {
    const PanelRows& p = description(shell).panel;
    if (!p.two_player) return;
    console::set_text_colour(p.two_player_colour);
    // With two-player mode off the row is still written, as an empty line, so the text of an
    // earlier pass does not stay.
    console::status_line(shell.play.two_player ? p.two_player_text : "", p.two_player);
}

void show_panel_level(Shell& shell) {
    const PanelRows& p = description(shell).panel;
    console::set_text_colour(10);
    // A row of 0 means the game has no such entry, so IQ and level are each shown or skipped on
    // their own.
    if (p.iq) {
        console::status_text("IQ:", p.iq);
        console::put_int(shell.level.iq);
        console::put_string(p.after_iq);
    }
    if (p.level) {
        console::status_text("Level:", p.level);
        console::put_long(shell.level.level_seconds);
        // The two trailing blanks cover the old text when the number gets shorter: going from 100
        // to 5 moves the closing bracket two columns left.
        console::put_string(" (+/-)  ");
    }
}

// Only white_side is compared, so a side with another value shows the black text.
void show_panel_side(Shell& shell, const char* white, const char* black, int white_side) {
    const int row = description(shell).panel.side;
    if (!row) return;
    console::set_text_colour(15);
    console::status_text(shell.play.side == white_side ? white : black, row);
}

void show_panel_cursor(Shell& shell) {
    const PanelRows& p = description(shell).panel;
    if (!p.cursor) return;
    console::set_text_colour(14);
    if (p.cursor_row_cleared) console::status_line("Cursor:", p.cursor);
    else console::status_text("Cursor:", p.cursor);
    print_square_name(shell, shell.cursor.column, shell.cursor.row);
}

void show_best_line_state(Shell& shell) {
    // Zeroed before the text so that the padding to column 79 is measured from the start of this
    // row.
    console::text.column_counter = 0;
    console::set_cursor(1, 25);
    console::set_text_colour(2);
    console::put_string(shell.play.best_line ? "Best-line ON. (CTRL-B disables)" : "Best-line OFF. (CTRL-B enables)");
    console::pad_to_column(79);
}

void show_hints(Shell& shell, const int16_t* squares, int count) {
    const PanelRows& p = description(shell).panel;
    const bool two_rows = p.hint_second != 0;
    // With one hint row and no squares there is nothing to show or wait for. A two-row game goes
    // on and prompts even for count 0.
    if (!two_rows && count == 0) return;
    // A square index is row * stride + column, so with stride 10 index 34 is column 4, row 3.
    for (int i = 0; i < count; ++i)
        draw_square(shell, squares[i] % shell.geometry.stride, squares[i] / shell.geometry.stride,
                    description(shell).pictures.cursor_code);
    if (!two_rows) {
        show_hint_prompt(shell, p.hint);
        return;
    }
    console::set_text_colour(12);
    console::status_line("Try THESE!", p.hint);
    console::status_line("Hit SPACE...", p.hint_second);
    console::sound_sweep();
    wait_for_space();
    // Drawing the board again removes the cursor codes put on the hinted squares.
    shell.hooks->redraw_board(shell);
    console::status_line("", p.hint);
    console::status_line("", p.hint_second);
}

// Blocks until SPACE. It draws no squares itself, so a game can mark its moves in its own way
// first and then call this.
void show_hint_prompt(Shell& shell, int row) {
    console::sound_sweep();
    console::set_text_colour(12);
    console::status_line("Try THESE! Hit SPACE.", row);
    wait_for_space();
    console::status_line("", row);
    shell.hooks->redraw_board(shell);
}

void show_help_pages(Shell& shell, const char* const* pages, int count) {
    console::HelpDecoration decoration;
    // These callbacks let the console's page code use the shell's bitmaps and border; the border
    // one draws nothing on the text-mode board.
    decoration.draw_title_bitmaps = [&shell] { load_title_bitmaps(shell); };
    decoration.draw_border_ring = [&shell] {
        if (has_border()) draw_title_border(shell);
    };
    decoration.reload_board_bitmaps = [&shell] { load_board_bitmaps(shell); };
    console::help_pages(pages, count, decoration);
}

void show_text_help_pages(Shell& shell, const char* const* pages, int count, int colour) {
    // Each page starts from init_graphics, so nothing of the page before remains, and the border
    // can be drawn only once the small bitmaps are loaded.
    for (int i = 0; i < count; ++i) {
        console::init_graphics();
        load_title_bitmaps(shell);
        console::set_cursor(1, 3);
        console::set_text_colour(colour);
        console::put_string(pages[i]);
        if (has_border()) draw_title_border(shell);
        console::set_text_colour(15);
        console::set_cursor(6, 22);
        console::pause_space();
    }
    // The pages left the small title set in the working buffer; without this the next board
    // drawing would use it.
    load_board_bitmaps(shell);
}

// The cursor is not moved between the texts, so each goes on where the last one ended.
void put_title_texts(const TitleTexts& t) {
    console::set_text_colour(15);
    console::put_string(t.title);
    console::set_text_colour(14);
    console::put_string(t.credit);
    console::set_text_colour(10);
    console::put_string(t.introduction);
    console::set_text_colour(15);
    console::put_string(t.closing);
}

void draw_title_border(Shell& shell) {
    for (int c = 1; c <= TITLE_COLUMNS; ++c) {
        draw_square_bitmap(shell, c, 1, console::random_number() % 3);
        draw_square_bitmap(shell, c, TITLE_ROWS, console::random_number() % 3);
    }
    // The corners belong to both loops and are drawn twice; the image picked here is the one that
    // stays.
    for (int r = 1; r <= TITLE_ROWS; ++r) {
        draw_square_bitmap(shell, 1, r, console::random_number() % 3);
        draw_square_bitmap(shell, TITLE_COLUMNS, r, console::random_number() % 3);
    }
}

// Changes one opposite pair of border squares. Both c (1 to 26) and r (1 to 19) are picked each
// time, though only one is used: an odd random number takes the top and bottom squares of column
// c, an even one the left and right squares of row r.
void title_border_step(Shell& shell) {
    const int c = console::random_number() % TITLE_COLUMNS + 1;
    const int r = console::random_number() % TITLE_ROWS + 1;
    if (description(shell).title_pairs_differ) {
        console::wait_retrace();
        if (console::random_number() & 1) draw_pair_own_images(shell, c, 1, c, TITLE_ROWS);
        else draw_pair_own_images(shell, 1, r, TITLE_COLUMNS, r);
        return;
    }
    // The shared image is picked before the retrace wait, leaving just the row-or-column choice
    // between the wait and the drawing.
    const int image = console::random_number() % 3;
    console::wait_retrace();
    if (console::random_number() & 1) draw_pair(shell, c, 1, c, TITLE_ROWS, image);
    else draw_pair(shell, 1, r, TITLE_COLUMNS, r, image);
}

int run_title_screen(Shell& shell) {
    GameHooks& h = *shell.hooks;
    draw_title_screen(shell);
    // Bit 1 of the tick count changes every two ticks: ticks 4 and 5 give 0, 6 and 7 give 1. The
    // loop moves the border on each change it sees, so its speed follows the clock and not the
    // machine.
    int bit = int(console::read_ticks() >> 1 & 1);
    for (;;) {
        const int now = int(console::read_ticks() >> 1 & 1);
        if (now != bit) {
            bit = now;
            if (has_border()) title_border_step(shell);
        }
        const int key = console::poll_key();
        console::display.key = key;
        // This exit leaves the small title bitmaps loaded, unlike SPACE and ESC, which load the
        // board set first.
        if (key == vocab::key_ctrl('C') && description(shell).title_ctrl_c) return key;
        if (key == vocab::KEY_SPACE || key == vocab::KEY_ESC) {
            load_board_bitmaps(shell);
            console::display.key = key;
            return key;
        }
        if (key == vocab::KEY_F10) {
            h.show_help(shell);
            draw_title_screen(shell);
            continue;
        }
        // SPACE, ESC and F10 are dealt with above and never reach the game's title_key.
        if (key && h.title_key(shell, key)) {
            draw_title_screen(shell);
            continue;
        }
        // A key that did not restart the title may still have changed an option, so the options
        // line is written again.
        if (key) h.options_line(shell);
        if (!key) console::idle();
    }
}

}  // namespace boardshell

/*
 * Runs the program around the games: the title screen with its options, the help page, the set-up
 * and the outer loop. run_program prepares the state, then alternates title_screen and play_game
 * until a key ends it. Key choices travel through console::display.key, which the title's key loop
 * and the game's key wait set and run_program tests. The options are changed in Settings and take
 * effect when the next game starts. Title and help load the title bitmaps, so the way out of
 * either goes through load_large_cells.
 */
#include <iterator>

#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace summet {

namespace {

constexpr const char* TITLE = "+      S U M M E T      +";
constexpr const char* CREDIT_LINE = "                        A number game from Octagon Software";
constexpr const char* AUTHOR_CREDIT = "SUMMET - written for the Octagon Collection";

constexpr const char* INTRODUCTION[] = {
    "        SUMMET is one of those neat strategy games with deceptively simple\n",
    "      rules! Each player takes turns to capture numbers from the grid.\n",
    "      You may only take numbers from the HORIZONTAL ROW of the last move,\n",
    "      whereas the computer takes numbers from the VERTICAL COLUMN of the\n",
    "      last move. The numbers captured are added to the scores, and when\n",
    "      one side runs out of moves, the game is over and the highest score\n",
    "      wins. Hit F10 for more details..\n",
    "        Play tends to center around attempts to capture the biggest numbers\n",
    "      - watch out for cunning tactical combinations! When playing, select \n",
    "      move with CURSOR keys, and hit RETURN to place your stone.\n",
    "        Other commands DURING game:-        ESC - Abort back to this menu.\n",
    "          F1 - Show legal moves.             F3 - Auto-Play, SPACE ends.\n",
    "          F2 - Make computer take your go.   F4 - Change IQ level.\n",
};

constexpr const char* HELP[] = {
    "        Each play takes turn to remove numbers from the grid - you choose\n",
    "      from the HORIZONTAL ROW of the last move, I from the VERTICAL COLUMN.\n",
    "      When there are no more moves left, the highest score wins. If a\n",
    "      NEGATOR is captured, all subsequent numbers captured DEDUCT from\n",
    "      the score! NEGATE mode is toggled off by capturing another NEGATOR.\n",
    "      Note that the board is symetrical along the A1-H8 diagonal - this\n",
    "      ensures that both Horizontal/Vertical players have the same choices\n",
    "      If you want, you can make the computer go first by hitting F2 - then\n",
    "      you will be the vertical player.\n",
    "      On the title screen, F1 switches the NEGATORS on or off and F2 picks\n",
    "      the map: Random for a new grid each game, or one of 19 fixed grids.\n",
    "        Commands DURING game:-              ESC - Abort back to menu.\n",
    "          F1 - Show legal moves.             F3 - Auto-Play, SPACE ends.\n",
    "          F2 - Make computer take your go.   F4 - Change IQ level.\n",
};

void put_lines(const char* const* lines, int count) {
    for (int i = 0; i < count; ++i) console::put_string(lines[i]);
}

// Title and credit at column 28, row 3, in colour 14.
void put_heading(const char* after_credit) {
    console::set_cursor(28, 3);
    console::set_text_colour(14);
    console::put_string(TITLE);
    console::put_string("\n\n");
    console::put_string(CREDIT_LINE);
    // The argument sets how far down the text starts. The title passes two newlines: heading on
    // row 3, credit on 5, the 13 introduction lines on 7 to 19 and the SPACE line on 20. Help
    // passes one, so its 14 lines fill rows 6 to 19.
    console::put_string(after_credit);
}

void show_title(Summet& s) {
    console::init_graphics();
    boardshell::load_title_bitmaps(s.shell);
    put_heading("\n\n");
    console::set_text_colour(10);
    put_lines(INTRODUCTION, int(std::size(INTRODUCTION)));
    console::set_text_colour(15);
    console::put_string("                       Hit SPACE to play, ESC to Exit.");
    console::set_text_colour(11);
    console::sound_sweep();
    show_options_line(s);
    boardshell::draw_title_border(s.shell);
}

// An option key of the title screen.
void change_option(Settings& settings, int key) {
    // Negators flip between 0 and 1, and the map wraps from 19 to 0 (random). The size stops at
    // MIN_SIZE and MAX_SIZE, and other keys change nothing.
    if (key == vocab::KEY_F1) settings.negators = int16_t(1 - settings.negators);
    else if (key == vocab::KEY_F2) settings.map = int16_t((settings.map + 1) % MAP_COUNT);
    else if (key == '-' && settings.size > MIN_SIZE) --settings.size;
    else if (key == '+' && settings.size < MAX_SIZE) ++settings.size;
}

// The title screen's loop: false when F10 asks for the screen again.
bool run_title_keys(Summet& s) {
    int16_t step_bit = int16_t((console::read_ticks() >> 1) & 1);
    for (;;) {
        // The bit flips every 2 ticks, which paces the border's movement whether or not keys
        // arrive.
        const int16_t bit = int16_t((console::read_ticks() >> 1) & 1);
        if (bit != step_bit) {
            step_bit = bit;
            boardshell::title_border_step(s.shell);
        }
        const int key = console::poll_key();
        if (key == 0) {
            console::idle();
            continue;
        }
        if (key == vocab::KEY_F10) {
            show_help_page(s);
            return false;
        }
        if (key == '!') {
            console::set_cursor(17, 4);
            console::put_string(AUTHOR_CREDIT);
        }
        change_option(s.settings, key);
        console::noise_burst();
        show_options_line(s);
        // SPACE and ESC leave the same way. The cells are loaded only now, when the size is final,
        // and the stored key tells run_program whether to play or quit.
        if (key == vocab::KEY_SPACE || key == vocab::KEY_ESC) {
            load_large_cells(s);
            console::display.key = key;
            return true;
        }
    }
}

}  // namespace

void load_large_cells(Summet& s) {
    // The size goes in first, so the shell has it by the time the bitmaps are loaded.
    boardshell::set_board_size(s.shell, s.settings.size, s.settings.size);
    boardshell::load_board_bitmaps(s.shell);
}

void show_options_line(const Summet& s) {
    const Settings& o = s.settings;
    console::set_cursor(12, 22);
    console::put_string("Board Size:");
    console::put_int(o.size);
    console::put_string(" (+/-)   Negators ");
    // Both texts are equally long, so the rest of the line stays in place when the option flips.
    console::put_string(o.negators ? "ON.  (F1)  Map:" : "OFF. (F1)  Map:");
    if (o.map == 0) {
        console::put_string("Random ");
    } else {
        console::put_int(o.map);
        console::put_string("      ");
    }
    console::put_string("(F2)  ");
}

void show_help_page(Summet& s) {
    console::init_graphics();
    boardshell::load_title_bitmaps(s.shell);
    put_heading("\n");
    console::set_text_colour(10);
    put_lines(HELP, int(std::size(HELP)));
    boardshell::draw_title_border(s.shell);
    console::set_text_colour(15);
    console::set_cursor(6, 22);
    console::pause_space();
    // Puts the cell bitmaps back but not the screen: run_command redraws the grid itself, and
    // run_title_keys returns false so that title_screen shows the title again.
    load_large_cells(s);
}

void title_screen(Summet& s) {
    do show_title(s);
    while (!run_title_keys(s));
}

void set_up(Summet& s) {
    pack_art(s.art);
    boardshell::init_shell(s.shell, shell_description(), s.hooks);
    // Comes after init_shell, whose description starts with plain fills. The pictures point into
    // s.art, so that member must live as long as the shell uses them.
    s.shell.art = piece_art(s.art);
}

void run_program() {
    // The hooks hold a reference to this object, so it has to stay in place until the program
    // ends.
    Summet s;
    set_up(s);
    console::start_sequence();
    load_large_cells(s);
    console::init_graphics();
    for (;;) {
        title_screen(s);
        // ESC quits only from the title; pressed during a game it leads back here. CTRL-C during a
        // game quits directly.
        if (console::display.key == vocab::KEY_ESC) break;
        play_game(s);
        if (console::display.key == vocab::KEY_CTRL_C) break;
    }
    console::closing_sequence();
}

}  // namespace summet

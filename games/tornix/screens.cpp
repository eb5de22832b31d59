// The title screen's texts, options and keys, the help pages, the
// statistics screen, the palettes and the game file command with its replay.
#include <array>
#include <cstdint>

#include "console/console.h"
#include "gamefile.h"
#include "program.h"
#include "vocab/keys.h"

namespace tornix {

namespace {

using boardshell::Shell;

constexpr const char* INTRODUCTION =
    "         TORNIX is based on the good old REVERSI game, but with hundreds\n"
    "       of variations! For MORE HELP and rules, hit the F10 key NOW, or\n"
    "       during play.\n"
    "         Hit the F1 key NOW to select various board & corner shapes, or\n"
    "       hit '+' and '-' to change board size, or try F2 for play to lose!\n"
    "         When playing, move your cursor by using the numbers around the\n"
    "       '5' on the numeric keypad and hit RETURN to place your piece. You\n"
    "       can also select moves with a MOUSE - hit left button to move, or\n"
    "       right button for menus. You can abort back to this menu with the\n"
    "       ESC key when finished.\n";

constexpr const char* HELP_PAGE_1 =
    "        REVERSI is played on a board of 8 by 8 squares, A1 at the top left\n"
    "      and H8 at the bottom right. Black moves first, then the players take\n"
    "      turns to place one piece of their own colour on an empty square.\n"
    "        A move must CAPTURE: the new piece and one of your pieces must\n"
    "      sandwich a line of your opponent's pieces, across, down or diagonally.\n"
    "      All the pieces sandwiched turn to your colour. With your piece on C5\n"
    "      and your opponent's on C4, a piece placed on C3 captures C4.\n"
    "        Hit F1 to see the moves you can make, or F3 for a demonstration.\n"
    "      If you have no move at all, you must PASS: hit F1 to pass.\n"
    "        The game ends when neither side can move, and the player with more\n"
    "      pieces wins - unless you are playing to lose, when fewer pieces win.\n"
    "        Hints: take the corners, they can never be captured back. Keep the\n"
    "      number of moves open to you high, and keep your score LOW early on:\n"
    "      a few pieces in the middle of the game leave your opponent few moves.\n";

constexpr const char* HELP_PAGE_2 =
    "        When playing, move your cursor by using the numbers around\n"
    "      '5' on the numeric keypad and hit RETURN to place your piece.\n"
    "      Other commands DURING PLAY:-\n"
    "       ESC - Abort back to main menu.\n"
    "       -,+ - Alter average response time in secs. (ZERO for EASY)\n"
    "       F1  - Show moves, or PASS if none.\n"
    "       F2  - Make me take your go.\n"
    "       F3  - Auto-play. (ESC ends)\n"
    "       v  -  Load a game-file off disk then replay.\n";

// Palette registers 4, 6, 7 and 9 of each set.
constexpr int PALETTE_REGISTERS[4] = {4, 6, 7, 9};
// One row for each palette set, its columns in the order of PALETTE_REGISTERS: set 1 puts 5, 21,
// 60 and 35 into registers 4, 6, 7 and 9.
constexpr int PALETTES[3][4] = {{4, 20, 7, 57}, {5, 21, 60, 35}, {25, 24, 7, 60}};

constexpr int SHOWN_TITLE = 79;  // characters of the title on row 25 (80 would scroll)

// Other keys are read and dropped. The idle call gives control to the console on each round
// instead of spinning on the poll alone.
int wait_replay_key() {
    for (;;) {
        const int key = console::poll_key();
        if (key == vocab::KEY_ESC || key == vocab::KEY_SPACE) return key;
        console::idle();
    }
}

// Boards 9 or 19 squares wide get no title. On the others the text ends at its zero byte or after
// SHOWN_TITLE characters, whichever comes first.
void show_game_title(const ReversiGame& g) {
    const int w = g.settings.board_width;
    if (w == 9 || w == 19) return;
    console::set_cursor(1, 25);
    for (int i = 0; i < SHOWN_TITLE && g.title[i]; ++i) console::put_char(uint8_t(g.title[i]));
}

// load_game on the named file: true when it became the current game.
bool load_named_file(TornixGame& t, Shell& shell) {
    std::array<uint8_t, GAME_FILE_BYTES> bytes{};
    // Cleared before the read, so that an error left by an earlier file is not taken for a failure
    // of this one.
    console::text.file_error = 0;
    const int size = console::load_file(t.file_name, bytes.data(), GAME_FILE_BYTES);
    if (console::text.file_error) return false;
    const LoadResult r = load_game(t.game, bytes.data(), size_t(size));
    if (r.status == LoadStatus::NOT_A_GAME) return false;
    if (r.status == LoadStatus::REJECTED) {
        console::status_line(r.message, 5);
        return false;
    }
    // The game still loads when its replay stopped early; the chime is the only sign of it.
    if (r.replay_stopped) console::sound_chime();
    const Settings& s = t.game.settings;
    // The loaded board may have another size, so the screen, the shell's size and the bitmaps are
    // renewed in this order before anything is drawn.
    console::init_graphics();
    boardshell::set_board_size(shell, s.board_width, s.board_height);
    boardshell::load_board_bitmaps(shell);
    // The old cursor could lie outside a smaller board; square 1, 1 is within every size.
    shell.cursor = {1, 1};
    t.redraw_board(shell);
    return true;
}

}  // namespace

// From the title column, row 3; the shell sets colour 11 afterwards.
void TornixGame::title_text(Shell& /*shell*/) {
    boardshell::put_title_texts({"+    T O R N I X    +\n\n",
                                 "          Reversi on boards of 4 to 19 squares, with cut corners\n\n", INTRODUCTION,
                                 "                        Hit SPACE to play, ESC to Exit."});
}

// More than a display: it makes the board square again by copying width to height, and sets the
// stride to width + 2, so a width of 8 gives 10. title_key changes only the width and relies on
// this call to follow.
void TornixGame::options_line(Shell& shell) {
    Settings& s = game.settings;
    s.board_height = s.board_width;
    s.stride = int16_t(s.board_width + 2);
    boardshell::set_board_side(shell.geometry, s.board_width);
    console::set_cursor(7, 22);
    console::put_string_int("Corner Shape: ", s.corner_shape);
    console::put_string_int("  (F1)   Board Size: ", s.board_width);
    console::put_string("  (+/-)   ");
    console::put_string(s.play_to_lose ? "Play to lose! (F2) " : "Play to win.  (F2) ");
}

// Changes the settings only; the new values appear when the shell draws the options line next.
bool TornixGame::title_key(Shell& /*shell*/, int key) {
    Settings& s = game.settings;
    switch (key) {
        case '!':
            console::set_cursor(22, 4);
            console::put_string("TORNIX - reversi by Octagon Software");
            break;
        // Flips between 0 and 1.
        case vocab::KEY_F2: s.play_to_lose = int16_t(1 - s.play_to_lose); break;
        // The last shape is followed by shape 0.
        case vocab::KEY_F1: s.corner_shape = int16_t((s.corner_shape + 1) % CORNER_SHAPES); break;
        case '-':
        case '+': s.board_width = int16_t(boardshell::step_board_side(s.board_width, key, MIN_WIDTH, MAX_WIDTH)); break;
    }
    return false;  // the shell shows the options line after every key
}

void show_help_pages(TornixGame& /*game*/, Shell& shell) {
    const char* const pages[] = {HELP_PAGE_1, HELP_PAGE_2};
    boardshell::show_text_help_pages(shell, pages, 2, 14);
}

// Prints the weight of each square and then tests a move at the cursor for the side to move. It
// takes over the whole screen, and the caller has to bring the board back.
void show_statistics(TornixGame& t, Shell& shell) {
    ReversiGame& g = t.game;
    console::init_graphics();
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            // Four text columns for each square: x = 3 starts at column 12, and y is the text row
            // itself.
            console::set_cursor(4 * x, y);
            console::put_int(g.square_weight[size_t(square_index(g, x, y))]);
        }
    const MoveTest m = try_move(g, shell.cursor.column, shell.cursor.row, g.side_to_move, TEST);
    console::put_string_int("\n\nLegal = ", int16_t(m.legal));
    console::put_string_int(", Val = ", int16_t(m.value));
    // Fixed text: these values are not read from the search or the settings.
    console::put_string(", Kil: 1, Trim: 1, Odd: 0, Iter: 1, Rnd: 1\n    Book: 1, Av/time: 1, Short: 1, Mob: 1\n\n");
    console::pause_space();
}

// Steps through sets 0, 1 and 2 and back to 0. The game starts at set 0, so the first call selects
// set 1.
void next_palette(TornixGame& t) {
    t.palette_set = (t.palette_set + 1) % 3;
    for (int i = 0; i < 4; ++i) console::set_palette_register(PALETTE_REGISTERS[i], PALETTES[t.palette_set][i]);
}

void load_command(TornixGame& t, Shell& shell) {
    console::status_line("Load:", 20);
    console::sound_chime();
    console::read_line(t.file_name, NAME_LENGTH);
    // An empty name cancels the command and leaves the current game as it is.
    if (!t.file_name[0]) return;
    console::status_line("", 5);
    if (!load_named_file(t, shell)) return;
    replay_on_screen(t, shell);
    console::status_line("", 18);
}

// Each entry is named before it is applied: the player sees the position and the coming move, and
// SPACE then plays it. ESC leaves the board at the position reached, with the named move not made
// and finish_replay not called.
void replay_on_screen(TornixGame& t, Shell& shell) {
    ReversiGame& g = t.game;
    const int m = begin_replay(g);
    // No entries, so there is nothing to replay and the screen stays as loaded.
    if (m == 0) return;
    console::init_graphics();
    show_game_title(g);
    // Declared outside the loop because finish_replay needs the last entry after it.
    ReplayStep step{};
    for (int k = 1; k <= m; ++k) {
        t.redraw_board(shell);
        console::status_line("Hit SPACE/ESC..    ", 18);
        step = decode_replay_entry(g, k);
        console::status_line(":", 20);
        if (step.pass) console::put_string("PASS");
        else boardshell::print_square_name(shell, step.x, step.y);
        if (wait_replay_key() == vocab::KEY_ESC) return;
        // An entry that cannot be applied ends the replay at the position before it.
        if (!apply_replay_entry(g, step)) {
            console::sound_chime();
            return;
        }
    }
    t.redraw_board(shell);
    finish_replay(g, step);
}

}  // namespace tornix

// The title screen's texts, options and keys, and the help page.
#include "belmor.h"
#include "console/console.h"
#include "vocab/keys.h"

namespace belmor {

namespace {

// The indents and line ends are part of the text. Of the keys named here, F1, F2, '+' and '-' are
// handled in title_key, so a change there has to be made here too.
constexpr const char* INTRODUCTION =
    "        BELMOR is a variant on GO, and is played on a 9 by 9 GO board.\n"
    "      Each player takes turns to place his stones on the board, and the\n"
    "      first player to get 5 in-a-row wins the game. In BELMOR you MAY\n"
    "      ONLY MOVE TO EMPTY SQUARES ADJACENT TO BOTH WHITE AND BLACK PIECES!\n"
    "      For more details and HELP, hit the F10 key now, or during play.\n"
    "        Hit the F1 key NOW to select various grid-patterns on board, or\n"
    "      hit '+' and '-' to change board size, or try F2 for play to lose!\n"
    "        When playing, move your cursor by using the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN to place your stone. If\n"
    "      you have a MOUSE, you can hit left button to select moves, or\n"
    "      right button for pull-down menus.\n";

// These are the keys during play, and they differ from the title screen's: F1 shows legal moves
// here but changes the grid there, and F2 hands over a move here but switches play-to-lose there.
constexpr const char* HELP_TEXT =
    "        BELMOR is played like five-in-a-row: the first player to get five\n"
    "      stones in an unbroken line, across, down or diagonally, wins.\n"
    "        The twist: you may only place a stone on an empty point that\n"
    "      touches at least one WHITE and at least one BLACK stone, even\n"
    "      diagonally. So every stone you place opens new points for your\n"
    "      opponent too - think twice before building a line!\n"
    "        In play-to-lose mode the first player to make four in a line\n"
    "      loses. Grid patterns punch holes in the board, where nobody plays.\n"
    "\n"
    "        When playing, move your cursor by using the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN to place your stone.\n"
    "      MOUSE users can hit left button to move, or right button for menus.\n"
    "        Command Summary:-\n"
    "          F1  - Show all Possible legal moves.\n"
    "          F2  - Make computer take your go.\n"
    "          F3  - Auto-play. (SPACE ends)\n"
    "          F5  - Toggle Two-player/Setup mode - disable computer reply.\n"
    "          ESC - Abort back to main menu.\n";

}  // namespace

// From the title column, row 3; the shell sets colour 11 afterwards.
void BelmorGame::title_text(boardshell::Shell& /*shell*/) {
    // The title, the one-line rule, the introduction and the prompt are passed as four separate
    // texts, in the order they are to appear.
    boardshell::put_title_texts({"+     B E L M O R     +\n\n",
                                 "      Five stones in a row - but every stone must touch both colours\n\n",
                                 INTRODUCTION, "                        Hit SPACE to play, ESC to Exit."});
}

void BelmorGame::options_line(boardshell::Shell& shell) {
    Settings& s = five.settings;
    // title_key changes the size in the settings and nothing else, so the shell's geometry is
    // brought into line here, when the options line is shown after the key.
    boardshell::set_board_side(shell.geometry, s.size);
    console::set_cursor(7, 22);
    console::put_string_int("Grid-Mode: ", int16_t(s.grid));
    console::put_string_int("  (F1)   Board Size: ", int16_t(s.size));
    console::put_string("  (+/-)   ");
    // Both wordings are 24 characters long, so switching modes leaves nothing of the previous one
    // on the line.
    console::put_string(s.lose ? "4 in a line loses! (F2) " : "5 in a line wins.  (F2) ");
}

// Changes the settings and draws no options line itself. The board is left alone too: a new size,
// grid or losing rule takes effect when play_game calls five_new_game.
bool BelmorGame::title_key(boardshell::Shell& /*shell*/, int key) {
    Settings& s = five.settings;
    switch (key) {
        case '!':
            console::set_cursor(22, 4);
            console::put_string("BELMOR - written for the Octagon Collection");
            return false;
        case vocab::KEY_F2:
            // Flips between 0 and 1. line_target subtracts the value from 5, so it must stay one
            // of these two: 1 gives a target of 4, 0 gives 5.
            s.lose = 1 - s.lose;
            console::sound_chime();
            break;
        case vocab::KEY_F1:
            console::sound_chime();
            // Steps through 0 to 3 and wraps: from 3, (3 + 1) % 4 is 0.
            s.grid = (s.grid + 1) % GRID_MODES;
            break;
        case '-':
        // The limits go along with the key. The upper one matters to the board array, which has
        // room for 19 points and a border on both sides, 21 cells a row.
        case '+': s.size = boardshell::step_board_side(s.size, key, MIN_SIZE, MAX_SIZE); break;
    }
    return false;  // the shell shows the options line after every key
}

void help_page(boardshell::Shell& shell) {
    // The count passed below must match this array; another page needs both changed.
    const char* const pages[] = {HELP_TEXT};
    boardshell::show_text_help_pages(shell, pages, 1, 10);
}

}  // namespace belmor

// The options screen's texts, line and keys, and the help pages.
#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace quarn {

namespace {

// The option keys named here are the ones title_key acts on, so the two must change together. The
// closing blank line sets the text apart from the SPACE prompt that title_text prints next.
constexpr const char* INTRODUCTION =
    "      QUARN plays English draughts against you on boards from 4 x 4 to\n"
    "      10 x 10. F1 chooses the corner shape (which squares are played),\n"
    "      F3/F4 the board's width and F5/F6 its height, +/- the men a side.\n"
    "      F2 chooses the game: Normal, KAMIKAZI (the side that cannot move\n"
    "      wins) or KING RACE (the first side to crown a king wins). Hit F10\n"
    "      now (or during play) to read the rules.\n"
    "        To move, put the cursor on your piece with the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN, then choose a direction\n"
    "      with 1, 3, 7 or 9. With a MOUSE, click the left button on a piece\n"
    "      and then on its square, the right button for the menu.\n\n";

// The credit line under the title and the author line of "!".
constexpr const char* CREDIT = "        Draughts on any board, written for the Octagon Collection\n\n";
constexpr const char* AUTHOR = "QUARN - draughts your way, by Octagon Software";

// Indexed by the game mode's number, so the order must follow the mode constants. All names are
// padded to eight characters: a shorter one then wipes out a longer one when the options line is
// printed over itself.
constexpr const char* MODE_NAMES[] = {"Normal  ", "Kamikazi", "KingRace"};

// These rules restate what the move generator does: men go forward only, any capture may be
// chosen, and crowning ends the move. The last rule, that the side without a move loses, holds for
// the normal game.
constexpr const char* PAGE_1 =
    "      THE BOARD AND THE MEN\n"
    "        QUARN plays English draughts on the dark squares. They are\n"
    "      numbered from 1 at the bottom right to 32 at the top left on the\n"
    "      8 x 8 board. BLACK starts on 1-12 at the bottom and moves first,\n"
    "      WHITE starts on 21-32 at the top.\n"
    "        A man steps one square diagonally forward onto an empty square\n"
    "      and never moves or takes backwards. It takes an enemy piece next\n"
    "      to it by jumping over it onto the empty square beyond. Taking is\n"
    "      compulsory, but you may choose any capture; after a jump the same\n"
    "      piece must go on jumping while it can.\n"
    "        A man that reaches the far row is crowned a king at once, and\n"
    "      its move ends there. A king steps and takes one square in all four\n"
    "      directions. The side that cannot move loses.\n"
    "\n"
    "      HINTS\n"
    "        Keep your back row as long as you can, keep your men together\n"
    "      and trade when you are ahead. A king in a double corner is hard to\n"
    "      catch.\n";

// The two variants described at the end must agree with game_over_test and with the scores of the
// search.
constexpr const char* PAGE_2 =
    "      ENTERING MOVES\n"
    "        Move the cursor with the keypad numbers and hit RETURN on your\n"
    "      piece. A piece with several moves blinks on its targets: hit 1, 3,\n"
    "      7 or 9 for the direction. A capture goes on one jump at a time.\n"
    "      ESC or RETURN gives up the choice. With a mouse, click the left\n"
    "      button on the piece and then on its target square.\n"
    "        While the computer thinks, ESC aborts the thinking and CTRL-F\n"
    "      forces it to move at once. The right mouse button pulls down the\n"
    "      menu of commands.\n"
    "\n"
    "      THE GAMES\n"
    "        KAMIKAZI: the side that cannot move wins; give your men away.\n"
    "        KING RACE: the first side to crown a king wins.\n";

// Keys during play. F1, F2, F3, F5 and F6 mean something else on the options screen, where
// title_key uses them for the corner, the mode and the board's size.
constexpr const char* PAGE_3 =
    "          ESC - Abort back to the options screen.\n"
    "          -/+ - Average response time in seconds (zero for the beginner).\n"
    "          F1  - Show all possible legal moves.\n"
    "          F2  - Computer takes your move (CTRL-F forces it, ESC aborts).\n"
    "          F3  - Auto-play (ESC ends it).\n"
    "          F5  - Two-player mode: no computer reply.\n"
    "          F6  - New colours for monochrome VGA.\n"
    "          F7  - Sound on/off.\n";

constexpr const char* const PAGES[] = {PAGE_1, PAGE_2, PAGE_3};

// A side of the board within 4..10; the men go back to their default.
void change_side(Settings& s, int16_t& side, int step) {
    const int v = side + step;
    // A step past the limit changes nothing, so the chosen number of men also survives it.
    if (v < MIN_SIDE || v > MAX_SIDE) return;
    // side refers to a field of s, so it has to be stored before default_men reads the width and
    // height.
    side = int16_t(v);
    s.men_per_side = default_men(s.board_width, s.board_height);
}

// Allows from one man up to a quarter of all squares, so both sides together fit on the half that
// is played. On 8 x 8 that is 16 a side; on 5 x 5 the division rounds 6.25 down to 6.
void change_men(Settings& s, int step) {
    const int men = s.men_per_side + step;
    if (men >= 1 && men <= s.board_width * s.board_height / 4) s.men_per_side = int16_t(men);
}

}  // namespace

// The remainder keeps any non-negative mode inside the table.
const char* mode_name(int16_t mode) { return MODE_NAMES[mode % 3]; }

// The page count is given by hand and must follow the length of PAGES.
void help_pages(Quarn& q) { boardshell::show_help_pages(q.shell, PAGES, 3); }

// From column 25, row 3: the texts in their colours.
void title_text() {
    // No cursor is set between the texts, so their order and trailing newlines make the layout.
    static constexpr struct {
        int colour;
        const char* text;
    } TEXTS[] = {
        {15, "     +    Q U A R N    +\n\n"},
        {14, CREDIT},
        {10, INTRODUCTION},
        {15, "                       Hit SPACE to play, ESC to Exit."},
    };
    for (const auto& t : TEXTS) {
        console::set_text_colour(t.colour);
        console::put_string(t.text);
    }
}

// The board's size goes to the shell with every change.
void options_line(Quarn& q) {
    const Settings& s = q.board.settings;
    boardshell::Shell& shell = q.shell;
    shell.geometry.width = s.board_width;
    shell.geometry.height = s.board_height;
    // Two columns more than the width. Drawing splits square numbers by this stride: at width 8 it
    // is 10, and square 34 is column 4, row 3.
    shell.geometry.stride = int16_t(s.board_width + 2);
    console::set_text_colour(11);
    console::set_cursor(6, 22);
    // The leading blank gives way when a side needs two digits, so the line keeps its length on a
    // 10 x 8 board.
    if (s.board_width < 10 && s.board_height < 10) console::put_char(' ');
    console::put_string_int("Corn:", s.corner_parity);
    console::put_string(" (F1) ");
    console::put_string(mode_name(s.game_mode));
    console::put_string_int(" (F2) Width:", s.board_width);
    console::put_string_int(" (F3/F4) Up:", s.board_height);
    console::put_string_int(" (F5/F6) Men:", s.men_per_side);
    // The trailing blanks cover what a longer line left behind, as when the men go from 10 to 9.
    console::put_string(" (+/-)  ");
}

// Changes only the settings; options_line, shown again after the key, prints them and passes the
// new size to the shell.
void title_key(Quarn& q, int key) {
    if (key == '!') {
        console::set_cursor(18, 4);
        return console::put_string(AUTHOR);
    }
    Settings& s = q.board.settings;
    switch (key) {
        case vocab::KEY_F1: s.corner_parity = int16_t(1 - s.corner_parity); break;
        // Steps through modes 0, 1 and 2 and back to 0.
        case vocab::KEY_F2: s.game_mode = int16_t((s.game_mode + 1) % 3); break;
        // The field itself is passed by reference. Each accepted change of size puts the men back
        // to their default, so a chosen number of men must be set after the size.
        case vocab::KEY_F3: change_side(s, s.board_width, -1); break;
        case vocab::KEY_F4: change_side(s, s.board_width, 1); break;
        case vocab::KEY_F5: change_side(s, s.board_height, -1); break;
        case vocab::KEY_F6: change_side(s, s.board_height, 1); break;
        case '-': change_men(s, -1); break;
        case '+': change_men(s, 1); break;
        default: break;
    }
}

}  // namespace quarn

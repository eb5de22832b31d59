// The options screen's texts, lines and keys, and the help pages.
#include "console/console.h"
#include "program.h"
#include "vocab/keys.h"

namespace talven {

namespace {

// Both limits serve the height as well as the width.
constexpr int MIN_WIDTH = 4;
constexpr int MAX_WIDTH = 10;

constexpr const char* CREDIT = "        Draughts by the board, written for the Octagon Collection\n\n";
constexpr const char* AUTHOR = "TALVEN - international draughts by Octagon Software";

// The adjoining literals join into one string, so each line carries its own margin and newline.
// The keys named here are those of title_key and have to change together with it.
constexpr const char* INTRODUCTION =
    "      TALVEN plays draughts against you on the dark squares of the board.\n"
    "      Men step diagonally forward and take by jumping; kings fly along the\n"
    "      diagonals, and taking is compulsory. Hit F10 now (or during play) to\n"
    "      read the rules, and F7 to choose the other games: the Spanish, Pool\n"
    "      and Russian games. F3/F4 and F5/F6 change the board's width and\n"
    "      height, +/- the number of men, F1 the corner and F2 the opening book.\n"
    "        To move, put the cursor on your piece with the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN, then choose a direction\n"
    "      with 1, 3, 7 or 9 (a king: its target square and RETURN). With a\n"
    "      MOUSE, click the left button on a piece, the right for the menu.\n\n";

// Indexed by the rule set's number, 0 to 3. Each entry is padded to 27 characters, because
// options_line prints it at a fixed place without clearing and the new name must cover the old
// one.
constexpr const char* RULE_LINES[] = {
    "International Draughts (F7)",
    "    Spanish Draughts (F7)  ",
    "      Pool Draughts (F7)   ",
    "    Russian Draughts (F7)  ",
};

// Must keep the same order as RULE_LINES, since both are indexed by the same number.
constexpr const char* RULE_NAMES[] = {" (International)", " (Spanish game)", "   (Pool game)", " (Russian game)"};

// The rules are described by game name, so a change to what a rule set allows has to be carried
// over to this page and the next.
constexpr const char* PAGE_1 =
    "      THE BOARD AND THE MEN\n"
    "        Draughts is played on the dark squares of the board. Each side\n"
    "      starts with its men on the rows nearest to it; WHITE moves first in\n"
    "      the International and Spanish games, BLACK in the Pool and Russian\n"
    "      games. The dark squares are numbered from 1, and moves are written\n"
    "      with these numbers, such as 32-28 (the Cursor: line shows them).\n"
    "        A man steps one square diagonally forward onto an empty square.\n"
    "      A man that ends its move on the far row is crowned a king. A king\n"
    "      flies: it moves any distance along a diagonal over empty squares.\n"
    "\n"
    "      TAKING\n"
    "        A man takes an enemy piece next to it by jumping over it onto the\n"
    "      empty square beyond, and goes on jumping while it can. Men take\n"
    "      backwards too, except in the Spanish game. A king takes a piece at\n"
    "      any distance along a diagonal and may land on any free square behind\n"
    "      it. Taken pieces leave the board at once, but a piece can not be\n"
    "      jumped twice, nor passed again, within one sequence.\n";

// The promotion rule told here is the one that make_step and perft_node follow: crowning waits for
// the end of the sequence unless rules_crown_mid_capture is set.
constexpr const char* PAGE_2 =
    "      WHICH CAPTURE?\n"
    "        Taking is compulsory. In the International and Spanish games you\n"
    "      must take the most pieces you can (kings count as one). In the Pool\n"
    "      and Russian games you may choose any capture, but a king must land\n"
    "      where it can take again. A man is crowned only when its sequence ends\n"
    "      on the far row; in the Russian game it is crowned at once and goes\n"
    "      on taking as a king.\n"
    "\n"
    "      ENTERING MOVES\n"
    "        Move the cursor with the keypad numbers and hit RETURN on your\n"
    "      piece. A man with several moves asks for a direction: hit 1, 3, 7\n"
    "      or 9. A king shows its targets: move the target with the keypad and\n"
    "      hit RETURN. ESC or SPACE gives up the choice. With a mouse, click\n"
    "      the left button on the piece and then on its target square.\n"
    "        While the computer thinks, ESC aborts the thinking and CTRL-F\n"
    "      forces it to move at once.\n";

// These are the keys during play. On the options screen title_key gives the same function keys
// other meanings: F7 changes the rule set there and the sound here.
constexpr const char* PAGE_3 =
    "          ESC - Abort back to the options screen.\n"
    "          -/+ - Average response time in seconds (zero for the easy mode).\n"
    "          F1  - Show all possible legal moves.\n"
    "          F2  - Computer takes your move (CTRL-F forces it, ESC aborts).\n"
    "          F3  - Auto-play (ESC ends it).\n"
    "          F5  - Two-player / set-up mode: no computer reply.\n"
    "          F6  - Invert the board.\n"
    "          F7  - Sound on/off.\n"
    "          m   - Mono VGA/EGA colours.\n";

// help_pages passes the number of pages as a literal, so a page added here also needs that count
// raised.
constexpr const char* const PAGES[] = {PAGE_1, PAGE_2, PAGE_3};

// A step beyond the limits changes nothing: from width 4 a step of -1 gives 3 and is dropped.
void change_width(Settings& s, int step) {
    const int w = s.board_width + step;
    if (w < MIN_WIDTH || w > MAX_WIDTH) return;
    s.board_width = int16_t(w);
    // A new size brings back the default number of men, so a count chosen with + or - is lost.
    // Keeping it could leave more men than the smaller board allows.
    s.men_per_side = default_men(s.board_width, s.board_height);
}

// Works as change_width does, including the return to the default number of men.
void change_height(Settings& s, int step) {
    const int h = s.board_height + step;
    if (h < MIN_WIDTH || h > MAX_WIDTH) return;
    s.board_height = int16_t(h);
    s.men_per_side = default_men(s.board_width, s.board_height);
}

}  // namespace

// The mask keeps the index within the four names whatever the value: 5 would give entry 1.
const char* rule_set_name(int16_t rule_set) { return RULE_NAMES[rule_set & 3]; }

void help_pages(Talven& t) { boardshell::show_help_pages(t.shell, PAGES, 3); }

// From column 25, row 3; the shell sets colour 11 for the options line.
void TalvenHooks::title_text(boardshell::Shell& /*shell*/) {
    // The blocks follow one another from the current cursor position, so their newlines alone
    // decide where the next one begins.
    console::set_text_colour(15);
    console::put_string("    +    T A L V E N    +\n\n");
    console::set_text_colour(14);
    console::put_string(CREDIT);
    console::set_text_colour(10);
    console::put_string(INTRODUCTION);
    console::set_text_colour(15);
    console::put_string("                       Hit SPACE to play, ESC to Exit.");
}

void TalvenHooks::options_line(boardshell::Shell& shell) {
    const Settings& s = talven.board.settings;
    // The shell gets the geometry on each redraw of this line, so a size changed by title_key
    // reaches it before a game starts.
    shell.geometry.width = s.board_width;
    shell.geometry.height = s.board_height;
    // The stride is two more than the width, which leaves room for a border column on either side:
    // width 10 gives 12.
    shell.geometry.stride = int16_t(s.board_width + 2);
    shell.geometry.board_flipped = s.board_flipped;
    console::set_text_colour(11);
    console::set_cursor(26, 20);
    console::put_string(RULE_LINES[s.rule_set & 3]);
    console::set_cursor(8, 22);
    console::put_string_int("Corner:", s.corner_parity);
    console::put_string_int(" (F1)  Width:", s.board_width);
    console::put_string_int(" (F3/F4)  Height:", s.board_height);
    console::put_string_int(" (F5/F6)  Men:", s.men_per_side);
    // The trailing blanks cover characters left over from the previous line if a number has become
    // shorter.
    console::put_string(" (+/-)  ");
}

// Changes the settings and draws nothing but the '!' text; the new values appear when the shell
// calls options_line again.
bool TalvenHooks::title_key(boardshell::Shell& /*shell*/, int key) {
    Settings& s = talven.board.settings;
    switch (key) {
        case '!':
            console::set_cursor(14, 4);
            console::put_string(AUTHOR);
            break;
        case vocab::KEY_F1: s.corner_parity = int16_t(1 - s.corner_parity); break;
        // The book switch is kept outside Settings, so choosing another rule set does not touch
        // it.
        case vocab::KEY_F2: talven.book_off = int16_t(1 - talven.book_off); break;
        case vocab::KEY_F3: change_width(s, -1); break;
        case vocab::KEY_F4: change_width(s, 1); break;
        case vocab::KEY_F5: change_height(s, -1); break;
        case vocab::KEY_F6: change_height(s, 1); break;
        case '-':
            // A side keeps at least one man.
            if (s.men_per_side > 1) --s.men_per_side;
            break;
        case '+':
            // A quarter of all squares is half of the dark ones, so the two sides together still
            // fit: 10 by 10 allows 25 men each on 50 dark squares.
            if (s.men_per_side < s.board_width * s.board_height / 4) ++s.men_per_side;
            break;
        // Steps through the four rule sets and wraps round, as (3 + 1) % 4 is 0. The defaults are
        // applied to the whole Settings object, so they may replace values chosen before.
        case vocab::KEY_F7: apply_rule_defaults(s, RuleSet((s.rule_set + 1) % 4)); break;
        default: break;
    }
    return false;  // the shell shows the options line after every key
}

}  // namespace talven

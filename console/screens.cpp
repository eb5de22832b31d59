/*
 * Shows the collection's text screens: the notice, the advertisement pages, the help pages and the
 * order form. Notice and advertisements are fixed strings printed from the top left corner, over
 * rows coloured beforehand by number, so a line added to a string also means new row numbers. Most
 * screens end in pause_space, which holds the page until SPACE is read. The order form instead
 * returns whether the caller should show the pages again, and the about and closing sequences loop
 * on that answer.
 */
#include "console/screens.h"

#include <initializer_list>

#include "console/frame.h"
#include "console/input.h"
#include "console/text.h"
#include "vocab/keys.h"

namespace console {

namespace {

// Takes up rows 1 to 3, so the sentence with the program's name starts on row 4.
const char* const NOTICE_TOP =
    "\n"
    "                 T H E   O C T A G O N   C O L L E C T I O N\n"
    "\n";

// Starts in mid-sentence with a space, because show_notice_text prints the program's name directly
// before it.
const char* const NOTICE_BODY =
    " belongs to the Octagon Collection of eight PC games.\n"
    "\n"
    "  It is distributed as shareware: you may use it, copy it and give it away\n"
    "  freely, as long as the program is passed on unchanged and nothing is charged\n"
    "  for it beyond the cost of the disk.\n"
    "\n"
    "  If you enjoy it, please register. Registered players receive the latest\n"
    "  versions of all eight games on one disk, with printed rules. An order form\n"
    "  is shown when the program ends: fill it in on the screen, print it with the\n"
    "  PrtSc key and post it to us.\n"
    "\n"
    "  The collection: TALVEN, QUARN, TORNIX, BELMOR, SUMMET, CAPTAIN ZORB, PELTON\n"
    "  and GENOLA - five board games with computer opponents, two arcade games and\n"
    "  a picture generator.\n"
    "\n"
    "  This software is provided as it is, without warranty of any kind.\n";

// Fills 21 rows. advert_page_1 colours rows 8 and 13 as section headings, row 21 as the closing
// line, and rows 9 and 14 as the lines under the headings; row 22 is left for PAGE_1_NEXT.
const char* const PAGE_1 =
    "                 T H E   O C T A G O N   C O L L E C T I O N\n"
    "        Eight games for the IBM PC and compatibles - CGA, EGA or VGA\n"
    "\n"
    "  Every program of the collection is complete and free to try. Each one runs\n"
    "  from a single file, needs no installation and plays on any PC with a colour\n"
    "  display. Copy them, pass them on, and register the ones you enjoy.\n"
    "\n"
    "  DRAUGHTS\n"
    "  Two draughts players that look far ahead and never tire of a long game.\n"
    "    TALVEN  International draughts on a 10x10 board, with Spanish, Pool and\n"
    "            Russian rules too, resizable boards and an opening book.\n"
    "    QUARN   Draughts on boards of any size, with Kamikazi and King Race.\n"
    "  REVERSI, FIVE IN A ROW AND NUMBERS\n"
    "  Three more board games, each with a computer opponent that plays to win.\n"
    "    TORNIX  Reversi on boards of 4 to 19 squares a side with sixteen corner\n"
    "            shapes, a play-to-lose mode, game files and replay.\n"
    "    BELMOR  Five in a row on a go grid, each stone touching both colours.\n"
    "    SUMMET  A grid of numbers: you take from the row, the computer from the\n"
    "            column of the last move, and the larger total wins.\n"
    "\n"
    "  Board games: numeric keypad, help on F10; mouse and menu in all but SUMMET.\n";
// Only where a second page follows: not on the last form, which ends the run.
const char* const PAGE_1_NEXT = "  On the next page: arcade action and a picture generator.\n";

// Fills 24 rows, and its last newline puts the cursor on row 25, where the prompt goes. One more
// line would run into the prompt.
const char* const PAGE_2 =
    "         T H E   O C T A G O N   C O L L E C T I O N   -   A R C A D E\n"
    "\n"
    "  Not every game needs a board. These three are for quick fingers, for a\n"
    "  steady eye, and for the moments when you would rather sit back and watch.\n"
    "  Each runs in CGA, EGA or VGA graphics and plays its sounds on the PC\n"
    "  speaker.\n"
    "\n"
    "  CAPTAIN ZORB\n"
    "  Twelve mazes, and every step you take gives the aliens one of theirs.\n"
    "    Guide the captain past aliens, zombies, traps and freezers, collect\n"
    "    ammunition and keys, and find the way out. Watch the demonstration first,\n"
    "    or try the easy mode.\n"
    "  PELTON\n"
    "  One button, one bomb at a time, one valley full of targets.\n"
    "    Your plane passes over a valley of numbered and special targets. Time each\n"
    "    drop: the longer a bomb falls, the deeper it drills. Clear the special\n"
    "    targets to reach the next level - but more than seven misses end the game.\n"
    "\n"
    "  Every program keeps its high score, sound and options while it runs, and\n"
    "  takes you back to its title screen after each game.\n"
    "\n"
    "  GENOLA\n"
    "    A picture generator: one seed number names one picture, grown row by row\n"
    "    by a cellular automaton. Leave it running as a continuous show.\n";

// The typewriter writes from row 10, column 1, and the form keeps to the
// nine rows above it.
const char* const ORDER_FORM =
    "                   O C T A G O N   -   O R D E R   F O R M\n"
    "\n"
    "  One game: 10.00        Any three games: 25.00        All eight games: 40.00\n"
    "  Each order comes on one disk with the latest versions and printed rules.\n"
    "  Post the printed form and your payment to: Octagon Software, 8 Harbour Lane,\n"
    "  Newtown.  Please make cheques payable to Octagon Software.\n"
    "  Type your name, address and order below. ENTER starts a new line, BACKSPACE\n"
    "  erases. PrtSc prints this form, ! shows the pages again and ESC leaves.\n"
    "------------------------ Thank you for supporting shareware! ------------------\n";

// Recolours single rows on top of a screen already coloured as a whole, so it has to come after
// the text_screen call with row 0.
void colour_rows(std::initializer_list<int> rows, int attribute) {
    for (int row : rows) text_screen(attribute, row);
}

// The last page of a run returns at once and stays on the screen; other pages wait for SPACE on
// row 25.
void finish_page(int last) {
    if (last) return;
    set_cursor(1, 25);
    pause_space();
}

}  // namespace

// Prints at the cursor, so the caller has to place it first. Keys other than SPACE are read and
// dropped while it waits.
void pause_space() {
    prompt_sound();
    // Holds the prompt back a moment after the sound: at 18.2 ticks a second, 20 ticks are about
    // 1.1 seconds and 10 about half of that.
    wait_ticks(int16_t(profile().generation.pause_ticks));
    put_string("                    Hit SPACE to Continue.");
    while (poll_key() != vocab::KEY_SPACE) idle();
}

void show_notice_text() {
    set_cursor(1, 1);
    put_string(NOTICE_TOP);
    put_string("  ");
    put_string(profile().name);
    put_string(NOTICE_BODY);
}

void advert_page_1(int last) {
    text_screen(0x0A, 0);
    colour_rows({1, 8, 13, 21}, 0x0E);
    colour_rows({2, 9, 14, 25}, 0x0F);
    set_cursor(1, 1);
    put_string(PAGE_1);
    // The line promises a next page, so it needs both a program with a second page and a showing
    // that is not the last.
    if (profile().pages.count > 1 && !last) put_string(PAGE_1_NEXT);
    finish_page(last);
}

void advert_page_2(int last) {
    text_screen(0x0A, 0);
    colour_rows({8, 13, 22}, 0x0E);
    colour_rows({1, 9, 14, 25}, 0x0F);
    set_cursor(1, 1);
    put_string(PAGE_2);
    finish_page(last);
}

// Draws each page on a freshly set up graphics screen, with the last one laid out as the command
// summary. The decoration's callbacks are optional and tested before each call. With a count of 0
// nothing is shown, but the board bitmaps are still reloaded.
void help_pages(const char* const* pages, int count, const HelpDecoration& decoration) {
    for (int i = 0; i < count; ++i) {
        // Run again for each page, since setting the mode clears the previous one; it also sets
        // the text colour, so the page's own colour has to be chosen after it.
        init_graphics();
        if (decoration.draw_title_bitmaps) decoration.draw_title_bitmaps();
        set_cursor(1, 3);
        // The last page gets a white heading and a body in colour 10; earlier pages have no
        // heading and use colour 14.
        if (i == count - 1) {
            set_text_colour(15);
            put_string("                    +     C O M M A N D   S U M M A R Y     +\n\n");
            set_text_colour(10);
        } else {
            set_text_colour(14);
        }
        put_string(pages[i]);
        if (decoration.draw_border_ring) decoration.draw_border_ring();
        set_cursor(6, 22);
        // Set after the page text and border, so the prompt is white whatever colour the page
        // used.
        set_text_colour(15);
        pause_space();
    }
    if (decoration.reload_board_bitmaps) decoration.reload_board_bitmaps();
}

// Returns 1 to show the pages again and 0 to leave. What the user types is only echoed to the
// screen, not stored, so the printed screen is the sole copy of the order.
int order_form() {
    text_screen(0x0E, 0);
    set_cursor(1, 1);
    put_string(ORDER_FORM);
    // Typing starts on row 10, directly under the nine rows of the form; a longer form would be
    // overwritten.
    set_cursor(1, 10);
    for (;;) {
        int k = poll_key();
        switch (k) {
            // 0 means no key is waiting; idle sleeps here so the loop does not spin.
            case 0: idle(); break;
            // Taken as a command before the default case, so an exclamation mark cannot be typed
            // into the order.
            case '!': return 1;
            case vocab::KEY_ESC: return 0;
            case vocab::KEY_ENTER: put_string("\n"); break;
            // Steps back, writes a blank over the character and steps back again, leaving the
            // cursor where the erased character stood.
            case vocab::KEY_BS: put_string("\b \b"); break;
            default: put_char(k); break;
        }
    }
}

}  // namespace console

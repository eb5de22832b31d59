/*
 * Draws the text and tiles around the game itself, from the title to the game over message.
 * title_screen loops until SPACE or ESC, repainting a flickering border on a tick timer while it
 * polls the keys. The level announcement and status line read the world without changing it, but
 * the title screen writes to the shared colour table. Layout depends on the adapter, as the tall
 * screen has room for more rows.
 */
#include "screens.h"

#include "console/console.h"

namespace pelton {

namespace {

constexpr int FRAME_TICKS = 17;
constexpr int FRAME_A = STAR;
constexpr int FRAME_B = SMALL_CROSS;
constexpr int FRAME_COLOUR = 12;

constexpr const char* CREDIT = "Bombs away! An Octagon Software game";

constexpr const char* INSTRUCTIONS[] = {
    "        In PELTON your objective is to bomb the numbers and 'special'\n",
    "      targets below. When you have eliminated all SPECIAL targets, you go\n",
    "      to the next level, with more targets to cope with. If a bomb hits\n",
    "      the rocks rather than a number/target this counts as a MISS, and if\n",
    "      you miss more than 7 times, the game is over. You MUST drop a bomb\n",
    "      on every run, otherwise you are penalised a miss. This means that\n",
    "      you MUST eliminate targets in an intelligent way to succeed - try\n",
    "      opening a 'hole' in the center, then bomb the columns side-on so\n",
    "      so that a 'crust' of lesser numbers is left behind. Since you have\n",
    "      no control on plane height/direction, leaving 'cushions' of numbers\n",
    "      behind will become essential. The depth to which a bomb penetrates\n",
    "      depends on the height from which it is dropped.\n",
    "        To drop a bomb, simply hit the SPACE bar, or hit ESC to abort. Hit\n",
    "      the F1 key to enable/disable sound effects during play.\n",
};

constexpr const char* LAST_LINE = "        The plane drifts as it flies: watch it, and time every drop.";

// Whatever is not CGA is treated as having the tall screen.
bool ega() { return console::display.adapter != console::ADAPTER_CGA; }

// The title frame reaches row 34 on the tall screen, below the 25 rows
// the tile map holds; those cells are only drawn.
void put_frame_tile(int column, int row, int code) {
    // draw_tile_at takes x in units of 8 pixels and y in pixel rows, so cell (39, 34) goes to (78,
    // 340) and ends at row 349.
    if (row < console::TILE_ROWS) console::set_tile(column, row, code);
    else console::draw_tile_at(column * 2, row * 10, code);
}

int frame_tile() { return (console::random_number() & 1) ? FRAME_B : FRAME_A; }

// Picks a tile at random for each step and draws it on both opposite sides. The corners belong to
// the first loop, so the second runs from 1 to 38.
void draw_title_frame(World& w) {
    const int top = ega() ? 2 : 1;
    const int bottom = ega() ? 34 : 19;
    for (int y = top; y <= bottom; ++y) {
        int s = frame_tile();
        // The colour belongs to the tile code, not to the cell, so it has to be set before the
        // tile is put. Row 5 gives 12 - 1 = 11; the range is 9 to 12.
        w.colours[s] = int16_t(FRAME_COLOUR - (y & 3));
        put_frame_tile(0, y, s);
        put_frame_tile(39, y, s);
    }
    for (int x = 1; x <= 38; ++x) {
        int s = frame_tile();
        w.colours[s] = int16_t(FRAME_COLOUR - (x & 3));
        put_frame_tile(x, top, s);
        put_frame_tile(x, bottom, s);
    }
}

void show_title_texts(int32_t high_score) {
    console::set_text_colour(12);
    // Before a first score there is nothing to show.
    if (high_score != 0) {
        console::set_cursor(30, 1);
        console::put_string_long("High Score : ", high_score);
    }
    console::set_text_colour(15);
    console::set_cursor(23, 4);
    console::put_string("+        P E L T O N        +\n\n");
    console::set_text_colour(11);
    console::put_string("                   ");
    console::put_string(CREDIT);
    console::put_string("\n");
    if (ega()) console::put_string("\n");
    console::set_text_colour(14);
    for (const char* line : INSTRUCTIONS) console::put_string(line);
    console::put_string(LAST_LINE);
    console::put_string("\n\n");
    console::set_text_colour(15);
    console::put_string("                       Hit SPACE to play, ESC to Exit.");
}

}  // namespace

void show_status(const World& w, int32_t high_score) {
    console::set_cursor(18, 25);
    console::set_text_colour(15);
    console::put_string_long("  Score:", w.score);
    console::set_text_colour(14);
    console::put_string_long("  Hi:", high_score);
    console::set_text_colour(15);
    console::put_string_int("  Level:", int16_t(w.level));
    console::set_text_colour(11);
    console::put_string_int("  Misses:", int16_t(w.misses));
    console::put_string("  ");
}

// Needs begin_level to have run, which fills row_target and points.
void announce_level(const World& w) {
    console::set_cursor(22, 1);
    console::put_string("W I P E   T H E S E   T A R G E T S !");
    for (int i = w.first_special; i <= ROWS_OF_TARGETS; ++i) {
        int tile = w.row_target[i];
        console::set_cursor(35, 18 - 2 * i);
        console::put_string_int("=  ", w.points[tile]);
        console::put_string("   P O I N T S !");
        console::draw_tile_at(30, 134 - 16 * i, tile);
    }
}

void rising_sound() {
    // The pitch is set before the speaker goes on, so it does not start with the previous tone.
    console::set_tone(10);
    console::speaker_on();
    // 149 steps of one retrace each, about two and a half seconds at 60 Hz.
    for (int hz = 10; hz <= 1490; hz += 10) {
        console::set_tone(hz);
        console::wait_retrace();
    }
    console::speaker_off();
}

void show_game_over() {
    console::set_cursor(30, 3);
    console::put_string("G  A  M  E       O  V  E  R");
    rising_sound();
    console::sound_sweep();
    console::wait_ticks(20);
}

int title_screen(World& w, int32_t high_score) {
    console::init_graphics();
    // Mode 0x10 is the 640 x 350 EGA mode the tall layout needs. It is set after init_graphics and
    // before the texts, which would otherwise go to another screen.
    if (ega()) console::set_video_mode(0x10);
    show_title_texts(high_score);
    console::sound_sweep();
    // Set back by a full interval so that the first pass draws the border at once. The unsigned
    // subtraction also works when the tick count wraps.
    uint32_t last = console::read_ticks() - FRAME_TICKS;
    int k = 0;
    while (k != KEY_SPACE && k != KEY_ESC) {
        if (console::read_ticks() - last > FRAME_TICKS - 1) {
            draw_title_frame(w);
            last = console::read_ticks();
        }
        k = console::poll_key();
        // Puts the credit on the blank line between the title and the usual credit, at the same
        // column.
        if (k == '!') {
            console::set_cursor(20, 5);
            console::put_string(CREDIT);
        }
        // draw_title_frame leaves the two tiles in whatever colour came last. begin_level gives
        // them their own colours again once they serve as targets.
        w.colours[FRAME_A] = w.colours[FRAME_B] = FRAME_COLOUR;
        console::idle();
    }
    return k;
}

}  // namespace pelton

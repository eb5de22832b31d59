/*
 * Shows the options screen inside a frame of tiles and runs its keys, and also holds the
 * information page and the tile file's writer. options_screen draws everything, then
 * run_options_keys polls, animating the frame between keys, until a key leaves. The information
 * page takes over the screen, so F10 comes back as a key that makes options_screen draw it anew.
 * Settings and modulus live in Genola, and draw_options_line brings both into line with the
 * adapter before they are used.
 */
#include "console/console.h"
#include "genola.h"
#include "platform/machine.h"

namespace genola {

namespace {

// Lines carry their own line ends, and the count passed to put_lines comes from std::size, so
// lines can be added without further changes.
constexpr const char* OPTIONS_TEXT[] = {
    "         If you are fed up with FRACTALS, try GENOLA - a new way of\n",
    "       generating graphical patterns based on 2D LIFE Automota.\n",
    "       Hit the F10 key now for more info on 2D LIFE, or F1 to select\n",
    "       No of colours to use, F2 to select palette-start, F3 to select\n",
    "       graphic resolution, F4 for special FX, and + or - to select a seed\n",
    "       value for the random number generators. Hit '/' to inc seed by 100,\n",
    "       or '*' to reset to zero.\n",
    "         For a continuous demo, hit the RETURN key NOW and sit back..\n",
};

constexpr const char* INFORMATION_TEXT[] = {
    "         2D LIFE patterns are a novel way of generating graphical\n",
    "       patterns. You don't really need to understand the maths to use\n",
    "       it - just experiment with seed-values - however, for the brave,\n",
    "       here is an example:-\n",
    "            0213011210230120...   Generation 1 (640 colour pixels..)\n",
    "             36442443355433....   & then apply RULES (ie. 012301230123)\n",
    "             32002003311033...    Generation 2\n",
    "         The numbers above are displayed as coloured pixels, using the\n",
    "       standard EGA/VGA palette (offset with the Start Colour). The\n",
    "       computer generates 640 numbers between 0 & 3 for the 1st\n",
    "       generation. To generate each pixel in the next row, add together\n",
    "       the three immediatly above, and use that value to look-up a RULES\n",
    "       table (also randomly generated).\n",
    "         The above example uses 4 colours (0 to 3) - this can be changed\n",
    "       by altering the # Colours parameter. The FX parameter also changes\n",
    "       the way the cells behave. If all this is confusing, just experiment\n",
    "       with different Random-Seed values. If you don't like a pattern, you\n",
    "       may hit ESC to abort it early, or RETURN to try another..\n",
};

constexpr const char* CREDIT_LINE = "                  Pictures from a seed - by Octagon Software\n";
constexpr const char* SECRET_CREDIT = "GENOLA - every seed names its own picture";

bool colour_screen() { return console::display.adapter != console::ADAPTER_CGA; }

// Gives 0 to 2, so the frame is made from the first three of the four tiles.
int random_tile() { return console::random_number() % 3; }

// The later library keeps no column counter: pad by the BIOS cursor.
void pad_to_text_column(int column) {
    while (console::machine().video.cursor_column() + 1 <= column) console::put_char(' ');
}

void put_lines(const char* const* lines, int count) {
    for (int i = 0; i < count; ++i) console::put_string(lines[i]);
}

// The options screen's keys until one leaves it; F10 returns to rebuild.
int run_options_keys(Genola& g) {
    for (;;) {
        animate_frame(g);
        int k = console::poll_key();
        if (k == KEY_F10) {
            information_page(g);
            return KEY_F10;
        }
        if (k == '!') {
            console::set_cursor(22, 4);
            console::put_string(SECRET_CREDIT);
        } else if (k == '&') {
            write_tile_file(g);
        } else {
            // The result is not needed: an unknown key changes nothing and merely has the line
            // drawn again.
            apply_option_key(g.settings, k);
        }
        // Must come before the leaving test below. Redrawing for the leaving key as well sets the
        // modulus to 4 on CGA, after draw_options_screen had put it at 16, so the pictures start
        // with the right value.
        if (k != 0) draw_options_line(g);
        if (k == KEY_SPACE || k == console::KEY_ESC || k == KEY_ENTER || k == console::KEY_CTRL_C) return k;
        console::idle();
    }
}

}  // namespace

void draw_frame_tile(const Genola& g, int a, int b, int tile) {
    // Tiles lie one after another in one block, TILE_BYTES apart. Cell (1, 1) goes to position (1,
    // 2), and the last cell (26, 19) to 3 * 25 + 1 = 76 and 18 * 18 + 2 = 326.
    console::blit_bitmap(3 * (a - 1) + 1, 18 * (b - 1) + 2, TILE_BYTES_WIDE, TILE_HEIGHT, &g.tiles[tile * TILE_BYTES]);
}

void draw_frame(const Genola& g) {
    for (int a = 1; a <= FRAME_COLUMNS; ++a) {
        draw_frame_tile(g, a, 1, random_tile());
        draw_frame_tile(g, a, FRAME_ROWS, random_tile());
    }
    // Starts at row 1 and ends at the last, so the corners are drawn a second time and show the
    // tile drawn here.
    for (int b = 1; b <= FRAME_ROWS; ++b) {
        draw_frame_tile(g, 1, b, random_tile());
        draw_frame_tile(g, FRAME_COLUMNS, b, random_tile());
    }
}

void animate_frame(Genola& g) {
    // This bit changes once in four ticks, which limits the frame to one renewal in that time
    // however fast the key loop runs.
    int bit = int(console::read_ticks() & 4);
    if (bit == g.frame_tick_bit) return;
    // Noted before the adapter test, so on CGA the following calls return early until the bit
    // changes again.
    g.frame_tick_bit = bit;
    if (!colour_screen()) return;
    int a = console::random_number() % FRAME_COLUMNS + 1;
    int b = console::random_number() % FRAME_ROWS + 1;
    // Waiting for the retrace keeps the tile change from flickering.
    console::wait_retrace();
    // Half the time a pair in the top and bottom rows is renewed at column a, otherwise a pair in
    // the side columns at row b.
    if (console::random_number() & 1) {
        draw_frame_tile(g, a, 1, random_tile());
        draw_frame_tile(g, a, FRAME_ROWS, random_tile());
    } else {
        draw_frame_tile(g, 1, b, random_tile());
        draw_frame_tile(g, FRAME_COLUMNS, b, random_tile());
    }
}

void draw_options_line(Genola& g) {
    console::set_text_colour(11);
    if (console::display.adapter == console::ADAPTER_CGA) g.modulus = 4;
    // Done before the label is looked up, so the line shows the resolution that will be used. On
    // EGA, index 3 is shown as 640/350.
    limit_resolution(g.settings, console::display.adapter);
    const Settings& s = g.settings;
    console::set_cursor(6, 22);
    console::put_string_int(" # Col:", s.colours);
    console::put_string_int(" (F1)  Seed:", s.seed);
    console::put_string_int(" (+/-)  Start:", s.start_colour);
    console::put_string(" (F2) ");
    console::put_string(RESOLUTIONS[s.resolution].label);
    console::put_string_int(" (F3)  FX:", s.fx);
    console::put_string(" (F4)");
    // Blanks up to a fixed column wipe what a longer line left behind, for instance when the seed
    // goes from 1000 to 0.
    pad_to_text_column(OPTIONS_LINE_END);
}

void draw_options_screen(Genola& g) {
    console::init_graphics();
    // The palette stays blank while the screen is built and is loaded at the very end, so the
    // finished page appears at once.
    if (colour_screen()) console::blank_palette();
    console::set_cursor(28, 3);
    console::set_text_colour(14);
    console::put_string("+   G E N O L A   +\n\n");
    console::set_text_colour(10);
    console::put_string(CREDIT_LINE);
    console::put_string("\n");
    put_lines(OPTIONS_TEXT, int(std::size(OPTIONS_TEXT)));
    console::put_string("\n\n");
    console::set_text_colour(15);
    console::put_string("                    Hit SPACE to Start, ESC to Exit.");
    console::sound_sweep();
    draw_options_line(g);
    if (colour_screen()) draw_frame(g);
    // Overwrites the 4 that draw_options_line set on CGA; the line is drawn again on the next key,
    // which puts it back.
    g.modulus = 16;
    if (colour_screen()) console::load_palette();
}

int options_screen(Genola& g) {
    for (;;) {
        draw_options_screen(g);
        int k = run_options_keys(g);
        // F10 is the one key that keeps the loop going; the others that end run_options_keys go to
        // the caller.
        if (k != KEY_F10) return k;
    }
}

void information_page(Genola& g) {
    console::init_graphics();
    console::set_cursor(1, 3);
    console::set_text_colour(14);
    put_lines(INFORMATION_TEXT, int(std::size(INFORMATION_TEXT)));
    draw_frame(g);
    console::set_text_colour(15);
    console::set_cursor(6, 22);
    // Holds the page until the pause ends; run_options_keys then returns F10 to have the options
    // screen rebuilt.
    console::pause_space();
}

bool write_tile_file(const Genola& g) {
    // A short write counts as failure too, since the number of bytes saved must equal the full
    // size.
    return console::save_file(TILE_FILE_NAME, g.tiles.data(), TILE_FILE_BYTES) == TILE_FILE_BYTES;
}

}  // namespace genola

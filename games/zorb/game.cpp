/*
 * Runs the program around the maze rules: a title loop whose key picks play, demo or exit, then a
 * high score check and, once the level number has passed the last level, the closing screen.
 * Screens, levels and status line share one Session, which connect_session must wire up before
 * anything is drawn. Playing and the demo both go through start_level, which raises the level
 * number itself, so callers prepare the number one below the level they want. Drawing, sound and
 * key calls made through World's effects pointer come back here and are passed on to the console.
 */
#include "game.h"

#include "console/console.h"
#include "platform/machine.h"

namespace zorb {

namespace {

constexpr int BORDER_TICKS = 17;
constexpr int DEMO_PAUSE_TICKS = 25;
constexpr int TITLE_COLOUR = 12;

constexpr const char* CREDIT = "A maze adventure from Octagon Software";
constexpr const char* CREDIT_INDENT = "                   ";

constexpr const char* HELP[] = {
    "       CAPTAIN ZORB has landed himself in a bit of a pickle at alien HQ,\n",
    "     and he must negotiate 12 perilous levels! To exit each level you must\n",
    "     collect ALL the keys - sometimes there's more than one. You can shoot\n",
    "     Zombies, or lure them into traps - however the more intelligent aliens\n",
    "     tend to avoid these on higher levels. Alternatively you may pick up\n",
    "     a Freezer, and then eat them (quickly) while they are frozen. Collect\n",
    "     Ammo on the way, and use bullets SPARINGLY.\n",
    "       Use the Cursor/Number keys around '5' on the keypad to move,\n",
    "     (NUM-LOCK OFF!), or hold SHIFT down and hit 2,4,6,8 to fire gun.\n",
    "     Hints - You may need to shoot traps to progress in mazes. Hide behind\n",
    "     traps and hit SPACE to lure aliens to thier doom, thus saving bullets!\n",
    "     Each level is built anew whenever you enter it, so no two are alike.\n",
};

constexpr const char* CLOSING[] = {
    "         Well done! CAPTAIN ZORB has fought his way through all twelve\n",
    "         levels of alien HQ, and is free at last. The aliens are still\n",
    "         wondering where he went.\n\n",
    "                            Hit SPACE to Continue.",
};

// Any adapter other than CGA takes the EGA images and row layout.
bool ega() { return console::display.adapter != console::ADAPTER_CGA; }

// The graphics screen, with an empty play field.
void init_screen(Session& s) {
    console::init_graphics();
    s.world.field.fill(TILE_EMPTY);
    s.world.half_height = console::tile_map.geometry.half_step;
    const uint8_t* bitmaps = ega() ? s.images.ega.data() : s.images.cga.data();
    // The tile set gets a pointer into the session's colour table, so the title code recolours
    // tiles by writing to that table without building a new set.
    console::tile_map.set = console::TileSet{bitmaps, s.world.tile_colour.data(), TILE_COUNT};
}

void screen_header(Session& s) {
    init_screen(s);
    s.legend_row = ega() ? 18 : 16;
    console::set_text_colour(12);
    if (s.hi_score != 0) {
        console::set_cursor(30, 1);
        console::put_string_int("High Score : ", s.hi_score);
    }
    console::set_text_colour(15);
    console::set_cursor(23, 4);
    console::put_string("+    C A P T A I N   Z O R B    +\n\n");
    console::set_text_colour(11);
    console::put_string(CREDIT_INDENT);
    console::put_string(CREDIT);
    console::put_string("\n");
}

void show_help(Session& s) {
    if (ega()) console::put_string("\n");
    console::set_text_colour(10);
    for (const char* line : HELP) console::put_string(line);
    console::set_text_colour(15);
    console::put_string("         Hit SPACE to play, F1 for Demo, F2 for Easy-mode, ESC to Exit.");
    console::set_cursor(12, 23);
    console::set_text_colour(11);
    console::put_string("Zorb    Traps    Zombies      Ammo      Freezers    Key");
    set_cell(s.world, 21, s.legend_row, TILE_AMMO);
    set_cell(s.world, 27, s.legend_row, TILE_FREEZER);
    set_cell(s.world, 32, s.legend_row, TILE_KEY);
}

int pick_pair_tile(Session& s) { return (random_draw(s.world) & 1) ? s.pair_second : s.pair_first; }

// Bit 6 of the tick count picks the pair, so it changes every 64 ticks: 0 to 63 show the zombies,
// 64 to 127 the smart aliens.
void set_pair(Session& s, uint32_t previous_ticks) {
    const bool smart = previous_ticks & 64;
    s.pair_first = smart ? TILE_SMART_A : TILE_ZOMBIE;
    s.pair_second = smart ? TILE_SMART_A + 1 : TILE_ZOMBIE_ALT;
}

void tick_border(Session& s) {
    const uint32_t now = console::read_ticks();
    // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. The border is
    // redrawn once 17 ticks have gone by; at 16 it still waits.
    if (now - s.border_clock <= BORDER_TICKS - 1) return;
    s.border_clock = now;
    alien_border(s);
}

void animate_legend(Session& s) {
    World& w = s.world;
    // alien_border leaves its last row and column shades in these two entries, so the colour is
    // put back before the legend alien is drawn.
    w.tile_colour[s.pair_first] = w.tile_colour[s.pair_second] = TITLE_COLOUR;
    // Bit 2 flips every 4 ticks, which sets the pace of all three animated legend cells.
    const bool first = console::read_ticks() & 4;
    set_cell(w, 15, s.legend_row, first ? s.pair_first : s.pair_second);
    set_cell(w, 6, s.legend_row, first ? TILE_HERO : TILE_HERO_ALT);
    set_cell(w, 10, s.legend_row, first ? TILE_TRAP : TILE_SPENT_TRAP);
}

void show_intro(Session& s) {
    World& w = s.world;
    level_name(w, w.level);
    console::set_cursor(27, 11);
    console::put_string_int("L E V E L   ", w.level);
    console::put_string("   ");
    console::put_string(w.level_name.data());
    for (int step : s.variant.intro_sweeps) console::sound_sweep(step);
}

void new_level_screen(Session& s) {
    init_screen(s);
    draw_border(s.world);
}

// Flickers the hero ten times between the dying and the normal tile, ending on the normal one. The
// clicks between the two drawings space them out.
void bring_zorb_in(Session& s) {
    World& w = s.world;
    for (int i = 0; i < 10; ++i) {
        set_cell(w, w.hx, w.hy, TILE_HERO_DYING);
        random_click(w);
        random_click(w);
        set_cell(w, w.hx, w.hy, TILE_HERO);
        random_click(w);
        random_click(w);
        // The key is read and dropped, so it does not reach the turn loop as a command.
        console::poll_key();
    }
}

}  // namespace

// A default Variant describes the first build; only what differs in the second is overwritten.
Variant variant_for(bool second_build) {
    Variant v;
    if (!second_build) return v;
    v.second_build = true;
    v.lives = false;
    v.ammo_label = "  Bullets:";
    v.intro_sweeps[0] = 40;
    v.intro_sweeps[1] = 60;
    v.intro_sweeps[2] = 100;
    return v;
}

void ConsoleEffects::draw_cell(int x, int y, int tile) {
    const console::TileGeometry& g = console::tile_map.geometry;
    console::draw_tile_at(x * g.width, y * g.row_pitch + g.row_offset, tile);
}
// The column arrives in units eight times finer than draw_tile_at takes; the division drops the
// remainder, so 16 and 20 both give 2.
void ConsoleEffects::draw_at(int column, int row, int tile) { console::draw_tile_at(column / 8, row, tile); }
void ConsoleEffects::wait_retrace() { console::wait_retrace(); }
void ConsoleEffects::set_tone(int hz) { console::set_tone(hz); }
void ConsoleEffects::speaker_on() { console::speaker_on(); }
void ConsoleEffects::speaker_off() { console::speaker_off(); }
void ConsoleEffects::click(int hz) { console::click(hz); }
void ConsoleEffects::sound_sweep(int step) { console::sound_sweep(step); }
int ConsoleEffects::poll_key() { return console::poll_key(); }
uint32_t ConsoleEffects::read_ticks() { return console::read_ticks(); }
void ConsoleEffects::idle() { console::idle(); }
// The zorb:: prefix is needed because the member of the same name hides the free function. The
// session pointer must have been set by connect_session.
void ConsoleEffects::show_status() { zorb::show_status(*session); }

// Leaves pointers and a reference to the session in its own members and in the console, so the
// session must stay at the same address for as long as they are used.
void connect_session(Session& s, bool second_build) {
    s.variant = variant_for(second_build);
    s.effects.session = &s;
    s.world.fx = &s.effects;
    s.world.rng = &console::input.seed;
    s.world.tile_colour = initial_tile_colours(second_build);
    s.images = make_tile_images(second_build);
    console::tile_map.set = console::TileSet{s.images.cga.data(), s.world.tile_colour.data(), TILE_COUNT};
    // The field is stored row by row. The probe does no range check, so column and row must lie
    // inside it.
    console::machine().tile_probe = [&s](int column, int row) {
        return int(s.world.field[row * FIELD_COLUMNS + column]);
    };
}

int title_screen(Session& s) {
    screen_header(s);
    show_help(s);
    console::sound_sweep(30);
    // Dating the clock a full interval back makes the first tick_border call draw the border at
    // once.
    s.border_clock = console::read_ticks() - BORDER_TICKS;
    // Cleared on every visit to the title, so easy mode lasts only for the game started with F2.
    s.world.easy_mode = 0;
    uint32_t previous = 0;
    for (;;) {
        // Must come before tick_border, which draws from the pair. The first pass uses tick value
        // 0 and therefore the zombies.
        set_pair(s, previous);
        previous = console::read_ticks();
        tick_border(s);
        const int k = console::poll_key();
        if (k == '!') {
            console::set_cursor(20, 5);
            console::put_string(CREDIT);
        }
        animate_legend(s);
        if (k == vocab::KEY_F2) {
            s.world.easy_mode = 1;
            return k;
        }
        if (k == vocab::KEY_F9) {
            console::input.sound_on = 1 - console::input.sound_on;
            console::noise_burst();
        }
        if (k == KEY_SPACE || k == KEY_ESC || k == vocab::KEY_F1) return k;
        console::idle();
    }
}

void alien_border(Session& s) {
    World& w = s.world;
    const int bottom = ega() ? 21 : 19;
    for (int y = 1; y <= bottom; ++y) {
        const int t = pick_pair_tile(s);
        // Colour belongs to the tile number, not the cell, so it is set just before drawing. Rows
        // 1, 2, 3 and 4 get 11, 10, 9 and 12.
        w.tile_colour[t] = int16_t(12 - (y & 3));
        set_cell(w, 0, y, t);
        set_cell(w, FIELD_COLUMNS - 1, y, t);
    }
    // The corner cells were already drawn by the column loop, so this one runs from the second
    // column to the last but one.
    for (int x = 1; x <= FIELD_COLUMNS - 2; ++x) {
        const int t = pick_pair_tile(s);
        w.tile_colour[t] = int16_t(12 - (x & 3));
        set_cell(w, x, 1, t);
        set_cell(w, x, bottom, t);
    }
}

void end_screen(Session& s) {
    screen_header(s);
    s.border_clock = console::read_ticks() - BORDER_TICKS;
    console::set_text_colour(14);
    console::set_cursor(1, 11);
    for (const char* line : CLOSING) console::put_string(line);
    console::noise_burst();
    // No set_pair call runs in this loop, so the pair is fixed here before the first border is
    // drawn.
    s.pair_first = TILE_ZOMBIE;
    s.pair_second = TILE_ZOMBIE_ALT;
    for (;;) {
        tick_border(s);
        if (console::poll_key() == KEY_SPACE) return;
        console::idle();
    }
}

void reset_game(Session& s) {
    s.world.score = 0;
    s.world.ammo = 10;
    s.lives = 3;
    s.world.level = 0;
}

void start_level(Session& s) {
    World& w = s.world;
    w.key_pending = 0;
    // Uses the level number before it is raised: going from 0 to level 1 gives SMART_A, from 1 to
    // level 2 SMART_B, and so on in turn.
    w.smart_tile = int16_t((w.level + 1) % 2 ? TILE_SMART_A : TILE_SMART_B);
    w.level += 1;
    new_level_screen(s);
    show_intro(s);
    // Wipes the introduction and empties the field again before the level is loaded.
    new_level_screen(s);
    if (!s.demo_mode) w.frozen = 3;
    w.hx = 20;
    w.hy = 10;
    // On failure the level number stays raised, which is what lets play_game's loop end after the
    // last level.
    if (!load_level(w, w.level)) return;
    redraw_aliens(w);
    show_status(s);
    // Lives fill the top row from the right edge inwards, one hero per life left.
    if (s.variant.lives)
        for (int i = 1; i <= s.lives; ++i) set_cell(w, FIELD_COLUMNS - i, 0, TILE_HERO);
    bring_zorb_in(s);
    reveal_near(w);
}

void show_status(Session& s) {
    const World& w = s.world;
    console::set_cursor(3, 1);
    console::set_text_colour(15);
    console::put_string_int("Score:", w.score);
    console::set_text_colour(14);
    console::put_string_int("  Frozen:", w.frozen);
    console::put_string_int(s.variant.ammo_label, w.ammo);
    console::put_string_int("  Hi:", s.hi_score);
    console::set_text_colour(15);
    console::put_string_int("  Level:", w.level);
    console::set_text_colour(11);
    console::put_string("  ");
    console::put_string(w.level_name.data());
}

void play_game(Session& s) {
    World& w = s.world;
    reset_game(s);
    start_level(s);
    console::keys_taken(COMMAND_KEYS);
    while (w.level <= LAST_LEVEL) {
        const Command c = read_command(w);
        if (c.index < 0) break;
        const TurnResult r = take_turn(w, c.index, c.key);
        if (r == TurnResult::Died) {
            hero_death(w);
            reveal_all(w);
            if (!s.variant.lives) break;
            s.lives -= 1;
            if (s.lives <= 0) break;
            // start_level adds this one back, so the same level is begun again. With 3 lives the
            // first two deaths restart it and the third ends the game.
            w.level -= 1;
            start_level(s);
        } else if (r == TurnResult::LevelComplete) {
            start_level(s);
        }
    }
    // The loop is left by break rather than return, so this call is reached after quitting, dying
    // and finishing alike.
    console::keys_taken("");
}

void run_demo(Session& s) {
    s.demo_mode = 1;
    reset_game(s);
    while (s.world.level <= LAST_LEVEL - 1) {
        start_level(s);
        console::wait_ticks(DEMO_PAUSE_TICKS);
    }
    // The loop stops with the level equal to LAST_LEVEL; one more makes run_program show the
    // closing screen after a demo.
    s.world.level += 1;
}

void run_program(Session& s, bool second_build) {
    connect_session(s, second_build);
    console::start_sequence();
    init_screen(s);
    s.hi_score = 0;
    for (;;) {
        const int k = title_screen(s);
        // run_demo leaves the flag set, and start_level would then skip the opening freeze in the
        // next game.
        s.demo_mode = 0;
        if (k == KEY_ESC) break;
        if (k == vocab::KEY_F1) run_demo(s);
        else play_game(s);
        // Done before end_screen, whose header prints the high score.
        if (s.world.score > s.hi_score) s.hi_score = s.world.score;
        if (s.world.level > LAST_LEVEL) end_screen(s);
    }
    console::closing_sequence();
}

}  // namespace zorb

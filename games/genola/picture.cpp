/*
 * Draws the automaton's rows on the screen and decides what follows a picture. run_pictures goes
 * on with a fresh seed as long as the outcome is NewSeed; Again is dealt with inside show_picture,
 * and other outcomes lead back to the options screen. Rules, cells and mutations draw from
 * console::input.seed, so the order of these calls shapes the picture.
 */
#include "console/console.h"
#include "genola.h"

namespace genola {

namespace {

void plot_row(Genola& g, int y) {
    const Automaton& a = g.automaton;
    row_colours(a, g.pixels.data());
    for (int x = 0; x < a.width; ++x) console::put_pixel(x, y, g.pixels[x]);
}

}  // namespace

void begin_picture_screen(Genola& g) {
    // make_rules needs the colours and modulus set here, and the generator must be seeded before
    // it draws.
    configure_automaton(g.automaton, g.settings, g.modulus);
    console::set_video_mode(console::picture_mode(g.settings.resolution));
    g.shown_seed = g.settings.seed;
    console::seed_random(generator_seed(g.shown_seed));
    console::set_cursor(1, 25);
    console::put_string_int("ESC to Abort, RETURN for new seed..     Seed = ", g.shown_seed);
    make_rules(g.automaton, console::input.seed);
}

Outcome draw_generations(Genola& g) {
    Automaton& a = g.automaton;
    first_generation(a, console::input.seed);
    plot_row(g, 1);
    for (int y = 2; y < a.height; ++y) {
        next_generation(a);
        plot_row(g, y);
        // Comes after the row is plotted, so a mutation shows only through the rows computed from
        // it.
        mutate_row(a, console::input.seed);
        int k = console::poll_key();
        if (k == console::KEY_ESC) return Outcome::Options;
        if (k == KEY_ENTER) return Outcome::NewSeed;
    }
    return Outcome::Complete;
}

namespace {

Outcome after_picture(Genola& g) {
    console::set_cursor(1, 1);
    if (g.continuous) {
        console::put_string_int("Seed=", g.shown_seed);
        console::wait_ticks(SHOW_PAUSE_TICKS);
        // One poll after the pause: ESC goes to the options, and anything else, no key included,
        // starts the next picture.
        return console::poll_key() == console::KEY_ESC ? Outcome::Options : Outcome::NewSeed;
    }
    for (;;) {
        int k = console::poll_key();
        if (k == KEY_ENTER) return Outcome::NewSeed;
        if (k == 'a') return Outcome::Again;
        if (k == '?') console::put_string_int("Seed=", g.shown_seed);
        if (k == console::KEY_ESC || k == KEY_SPACE) return Outcome::Options;
        console::idle();
    }
}

Outcome show_picture(Genola& g) {
    begin_picture_screen(g);
    // Again repeats from here without seeding or making rules, so the same rules run from a new
    // random first row.
    for (;;) {
        Outcome o = draw_generations(g);
        if (o == Outcome::Complete) o = after_picture(g);
        if (o != Outcome::Again) return o;
    }
}

}  // namespace

void run_pictures(Genola& g, bool continuous) {
    g.continuous = continuous;
    while (show_picture(g) == Outcome::NewSeed) {
        // Stored in the settings, so the options screen later shows the last seed drawn.
        g.settings.seed = draw_new_seed(console::input.seed, console::read_ticks());
    }
}

void run_program(Genola& g) {
    console::start_sequence();
    // The key that left the options screen is kept in display.key, where the second callback reads
    // it: RETURN starts the continuous show.
    console::outer_loop([&g] { console::display.key = options_screen(g); },
                        [&g] { run_pictures(g, console::display.key == KEY_ENTER); });
}

}  // namespace genola

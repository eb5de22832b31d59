/*
 * Joins the game rules to the console and runs title and game in turn. connect_world comes first,
 * since the title screen already draws tiles and changes colours through the world. play_game then
 * steps the world a frame at a time, rebuilding the level whenever a frame reports it done.
 */
#include "play.h"

#include "console/console.h"
#include "screens.h"
#include "tiles.h"

namespace pelton {

void ScreenOutput::show_cell(int column, int row, int code) { console::set_tile(column, row, code); }
void ScreenOutput::show_at(int x, int y, int code) { console::draw_tile_at(x, y, code); }
void ScreenOutput::tone(int hz) { console::set_tone(hz); }
void ScreenOutput::speaker_on() { console::speaker_on(); }
void ScreenOutput::speaker_off() { console::speaker_off(); }
// The qualifier is needed: inside the class the member of the same name hides the free function.
void ScreenOutput::show_status() { pelton::show_status(session.world, session.high_score); }

void connect_world(Session& s) {
    World& w = s.world;
    w.cells = &console::tile_map.cells;
    w.out = &s.output;
    w.colours = initial_colours();
    // The tile set gets a pointer to the world's own colour table, so the session must outlive its
    // use.
    console::tile_map.set = console::TileSet{tile_bitmaps().data(), w.colours.data(), TILE_COUNT};
}

void build_level(Session& s) {
    World& w = s.world;
    // This comes first: the announcement reads the points and rows it sets, and build_terrain adds
    // to the special count it clears.
    begin_level(w, console::input.seed);
    console::init_graphics();
    announce_level(w);
    rising_sound();
    console::init_graphics();
    place_plane(w);
    build_terrain(w, console::input.seed);
    show_status(w, s.high_score);
    console::seed_random(console::read_ticks() & 0xFFFF);
}

int play_game(Session& s) {
    World& w = s.world;
    start_game(w);
    build_level(s);
    int ended_by = 0;
    for (;;) {
        int k = console::poll_key();
        FrameReport r = play_frame(w, console::input.seed, k);
        if (r.result == FrameResult::Quit) {
            ended_by = k;
            break;
        }
        if (r.result == FrameResult::GameOver) {
            show_game_over();
            break;
        }
        if (r.result == FrameResult::NextLevel) {
            build_level(s);
            // The new level starts at once, without waiting for a retrace.
            continue;
        }
        console::wait_retrace();
    }
    // Reached after ESC as well as after game over, so an abandoned game can still set the high
    // score.
    if (w.score > s.high_score) s.high_score = w.score;
    return ended_by;
}

void run_program(Session& s) {
    connect_world(s);
    console::start_sequence();
    console::outer_loop([&s] { console::display.key = title_screen(s.world, s.high_score); },
                        [&s] { console::display.key = play_game(s); });
}

}  // namespace pelton

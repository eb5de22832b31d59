#include "play.h"

#include "console/console.h"
#include "screens.h"
#include "tiles.h"

namespace pelton {

namespace {

Session session;

void show_cell(int column, int row, int code) { console::set_tile(column, row, code); }
void show_at(int x, int y, int code) { console::draw_tile_at(x, y, code); }
void tone(int hz) { console::set_tone(hz); }

void title_step() { console::display.key = title_screen(session.world, session.high_score); }

void game_step() { console::display.key = play_game(session); }

}  // namespace

void connect_world(Session& s) {
    World& w = s.world;
    w.cells = &console::tile_map.cells;
    w.out = Output{show_cell, show_at, tone, console::speaker_on, console::speaker_off};
    w.colours = initial_colours();
    console::tile_map.set = console::TileSet{tile_bitmaps().data(), w.colours.data(), TILE_COUNT};
}

void build_level(Session& s) {
    World& w = s.world;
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
        if (r.pass_ended) show_status(w, s.high_score);
        if (r.result == FrameResult::GameOver) {
            show_game_over();
            break;
        }
        if (r.result == FrameResult::NextLevel) {
            build_level(s);
            continue;
        }
        console::wait_retrace();
    }
    if (w.score > s.high_score) s.high_score = w.score;
    return ended_by;
}

void run_program() {
    session = Session{};
    connect_world(session);
    console::start_sequence();
    console::outer_loop(title_step, game_step);
}

}  // namespace pelton

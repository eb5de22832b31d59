#pragma once
// The zorb program: title screen, game loop, demo, level intros and the end
// screen, on the console library.
#include <cstdint>

#include "tiles.h"
#include "world.h"

namespace zorb {

// What the second build changes.
struct Variant {
    bool second_build = false;
    bool lives = true;
    const char* ammo_label = "  Ammo:";
    int intro_sweeps[3] = {50, 70, 120};
};

Variant variant_for(bool second_build);

struct Session;

// The world's effects on the console: drawing, speaker, keyboard, clock.
struct ConsoleEffects : Effects {
    Session* session = nullptr;
    void draw_cell(int x, int y, int tile) override;
    void draw_at(int column, int row, int tile) override;
    void wait_retrace() override;
    void set_tone(int hz) override;
    void speaker_on() override;
    void speaker_off() override;
    void click(int hz) override;
    void sound_sweep(int step) override;
    int poll_key() override;
    uint32_t read_ticks() override;
    void idle() override;
    void show_status() override;
};

struct Session {
    Variant variant;
    World world;
    ConsoleEffects effects;
    TileImages images;
    int16_t hi_score = 0;
    int16_t lives = 3;
    int16_t demo_mode = 0;
    int legend_row = 18;
    int pair_first = TILE_ZOMBIE;
    int pair_second = TILE_ZOMBIE_ALT;
    uint32_t border_clock = 0;
};

// Binds the world to the console (after console::attach).
void connect_session(Session& s, bool second_build);
int title_screen(Session& s);
void play_game(Session& s);
void run_demo(Session& s);
void reset_game(Session& s);
void start_level(Session& s);
void show_status(Session& s);
void alien_border(Session& s);
void end_screen(Session& s);
// The whole program after the machine is attached.
void run_program(Session& s, bool second_build);

}  // namespace zorb

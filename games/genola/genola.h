#pragma once
// GENOLA's screens and picture loop on the console library.
#include <array>
#include <cstdint>

#include "automaton.h"
#include "tiles.h"

namespace genola {

using vocab::KEY_ENTER;
using vocab::KEY_SPACE;
constexpr int FRAME_COLUMNS = 26;
constexpr int FRAME_ROWS = 19;
constexpr int OPTIONS_LINE_END = 76;  // last text column the options line covers
constexpr int SHOW_PAUSE_TICKS = 40;

// Everything the program keeps while it runs.
struct Genola {
    Settings settings;
    int modulus = 16;        // M
    int16_t shown_seed = 0;  // the seed of the picture on screen
    bool continuous = false;
    int frame_tick_bit = 0;  // bit 2 of the tick count when the frame last moved
    TileBitmaps tiles = make_tiles();
    Automaton automaton;
    std::array<uint8_t, MAX_WIDTH> pixels{};
};

// Options screen: draws it, runs its keys and returns the key that left it
// (SPACE, ESC, RETURN or Ctrl-C).
int options_screen(Genola& g);
void draw_options_screen(Genola& g);
void draw_options_line(Genola& g);
void information_page(Genola& g);

// Decoration frame: grid cell (a, b), 1-based, 26 x 19 cells.
void draw_frame_tile(const Genola& g, int a, int b, int tile);
void draw_frame(const Genola& g);
// Renews one part of the frame when bit 2 of the tick count has changed.
void animate_frame(Genola& g);

// '&': the four tiles to "mini.tmp". False when it could not be created.
bool write_tile_file(const Genola& g);

enum class Outcome { Complete, Again, Options, NewSeed };

// One picture: the picture mode, the seed line and the rules; then the
// first generation and every row down to H - 1, polling the keyboard after
// each (Options on ESC, NewSeed on RETURN).
void begin_picture_screen(Genola& g);
Outcome draw_generations(Genola& g);

// The picture generator, from the options screen; returns to it.
void run_pictures(Genola& g, bool continuous);

// The whole program after the console is attached, on state the caller owns.
void run_program(Genola& g);

}  // namespace genola

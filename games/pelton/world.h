#pragma once
// PELTON's rules: the play field, level building, the plane, the bomb and
// the pass and level rules. No screen here: changes are shown through the
// Output hooks, random numbers come from the generator state passed in.
#include <array>
#include <cstdint>

#include "vocab/keys.h"

namespace pelton {

constexpr int FIELD_COLUMNS = 40;
constexpr int FIELD_ROWS = 25;
using Cells = std::array<uint8_t, FIELD_COLUMNS * FIELD_ROWS>;

constexpr int TILE_COUNT = 41;
constexpr int POINTS_SIZE = 50;

// Tile codes.
constexpr int SKY = 0;
constexpr int PLANE_RIGHT = 1;  // tail, body, nose; 4..6 shifted right
constexpr int PLANE_RIGHT_SHIFTED = 4;
constexpr int SLOPE_DOWN = 7;  // surface tile = LEVEL_GROUND + slope
constexpr int LEVEL_GROUND = 8;
constexpr int SLOPE_UP = 9;
constexpr int ROCK = 10;
constexpr int BOMB = 11;
constexpr int BOMB_SHIFTED = 12;
constexpr int STRIPES = 13;
constexpr int SINKING_BOMB_2 = 14;
constexpr int CRYSTAL = 15;
constexpr int RING = 16;
constexpr int STAR = 17;
constexpr int DIAMOND = 18;
constexpr int SINKING_BOMB = 19;
constexpr int CREATURE_1 = 20;
constexpr int CREATURE_2 = 21;
constexpr int BALL = 22;
constexpr int ARROW = 23;
constexpr int JEWEL = 24;
constexpr int SMALL_CROSS = 25;
constexpr int UP_ARROW = 26;
constexpr int HEART = 27;
constexpr int DIGIT_1 = 28;             // digits 1..7 are 28..34
constexpr int PLANE_LEFT_SHIFTED = 35;  // nose, body, tail; 38..40 flush left
constexpr int PLANE_LEFT = 38;

constexpr int ROWS_OF_TARGETS = 7;  // row index i lives in field row 10 + i
constexpr int MISSES_ALLOWED = 7;
constexpr int BOMB_RIGHT_LIMIT = 156;  // bomb x beyond this has left the screen

// The run-time library's generator on a state the caller owns.
void seed_random(uint32_t& state, uint16_t seed);

// How the world shows what it changes; each hook does nothing unless the
// program's output overrides it.
struct Output {
    virtual ~Output() = default;
    virtual void show_cell(int /*column*/, int /*row*/, int /*code*/) {}  // a stored cell changed
    virtual void show_at(int /*x*/, int /*y*/, int /*code*/) {}           // byte column, pixel row
    virtual void tone(int /*hz*/) {}
    virtual void speaker_on() {}
    virtual void speaker_off() {}
    virtual void show_status() {}  // the status line, at the end of a pass
};

struct Plane {
    int x = 0;  // units of 4 pixels
    int y = 30;
    int direction = 1;
    int dy = 0;
    int drawn_x = 0;  // where the image was last drawn
    int drawn_y = 30;
};

struct Bomb {
    int x = -1;  // units of 4 pixels; -1 = no bomb in the air
    int y = 0;
    int dx = 0;  // the plane's direction while flying, 0 while sinking
    int dy = 2;
    int steps = 0;
    int column = 0;  // the hole being made
    int top = 0;
    int bottom = 0;
    int floor = 0;  // pixel row where the sinking stops
};

struct Touch {
    int column = -1;  // -1: the bomb touches nothing
    int row = -1;
    int code = SKY;
};

struct World {
    Cells* cells = nullptr;
    Output* out = nullptr;  // none: nothing is shown

    std::array<int16_t, POINTS_SIZE> points{};
    std::array<int16_t, TILE_COUNT> colours{};
    std::array<int, ROWS_OF_TARGETS + 1> row_target{};  // index 1..7
    int first_special = 7;
    int specials_left = 0;

    int32_t score = 0;
    int level = 0;
    int misses = 0;
    int bombs_this_pass = 0;
    int hold = 0;
    int sound_on = 1;
    int cheat = 0;

    Plane plane;
    Bomb bomb;
};

// The colour entries the program starts with.
std::array<int16_t, TILE_COUNT> initial_colours();
// Score = 0, level = 0, misses = 0, ready for the first level.
void start_game(World& w);

// Cells.
int get_cell(const World& w, int column, int row);
void put_cell(World& w, int column, int row, int code);
bool is_target(const World& w, int code);
bool is_special(const World& w, int code);

// Level building: the seed, the level number and the target tables
// (before the announcement screen) ...
void begin_level(World& w, uint32_t& rng);
// ... the plane and the bomb at the start of the level ...
void place_plane(World& w);
// ... and the terrain, column by column.
void build_terrain(World& w, uint32_t& rng);

// One frame of play after the keyboard: the plane, then the bomb or a drop.
enum class FrameResult { Playing, Quit, GameOver, NextLevel };
struct FrameReport {
    FrameResult result = FrameResult::Playing;
    bool pass_ended = false;  // the status line was shown
};
// Keys: ESC (27) quits the game, F1 (59) toggles the sound, CHEAT_KEY
// toggles the cheat and 'n' under the cheat ends the level. CTRL-C (3) is
// no game key; the cheat key keeps clear of it.
using vocab::KEY_CTRL_C;
using vocab::KEY_ESC;
using vocab::KEY_F1;
using vocab::KEY_SPACE;
constexpr int CHEAT_KEY = 11;        // CTRL-K: no other command and no extended scan code
bool handle_key(World& w, int key);  // false when the game is to end
FrameReport play_frame(World& w, uint32_t& rng, int key);

// The parts of a frame.
void draw_plane(World& w);
bool move_plane(World& w, uint32_t& rng);  // true at the end of a pass
void start_pass(World& w, uint32_t& rng);
FrameResult judge_pass(const World& w);
void drop_bomb(World& w);
void move_bomb(World& w, uint32_t& rng);
Touch find_touch(const World& w);
void hit_target(World& w, const Touch& t);
void settle_column(World& w);

}  // namespace pelton

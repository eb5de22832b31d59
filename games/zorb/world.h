#pragma once
// CAPTAIN ZORB's world: the play field, the level scripts and the actors.
// No screen and no speaker here: drawing, sounds, keys and the clock go
// through the Effects the caller hands in.
#include <array>
#include <cstdint>

namespace zorb {

constexpr int FIELD_COLUMNS = 40;
constexpr int FIELD_ROWS = 25;
constexpr int TILE_COUNT = 40;
constexpr int ALIEN_SLOTS = 100;
constexpr int LEVEL_NAME_SIZE = 40;
constexpr int LAST_LEVEL = 12;

// Cell (x, y) is element x + 40 * y.
using PlayField = std::array<uint8_t, FIELD_COLUMNS * FIELD_ROWS>;
using TileColours = std::array<int16_t, TILE_COUNT>;

// Tile codes.
constexpr int TILE_EMPTY = 0;
constexpr int TILE_HERO = 1;
constexpr int TILE_HERO_ALT = 2;
constexpr int TILE_TRAP = 3;
constexpr int TILE_WALL = 4;
constexpr int TILE_ZOMBIE = 5;
constexpr int TILE_ZOMBIE_ALT = 6;
constexpr int TILE_HERO_DYING = 7;  // and 8, the fragments
constexpr int TILE_HERO_FRAGMENTS = 8;
constexpr int TILE_FREEZER = 9;
constexpr int TILE_AMMO = 10;
constexpr int TILE_KEY = 13;
constexpr int TILE_SPENT_TRAP = 14;
constexpr int TILE_SMART_A = 15;  // and 16
constexpr int TILE_BULLET_V = 19;
constexpr int TILE_BULLET_H = 21;
constexpr int TILE_BLAST = 23;  // 23, 24, 25
constexpr int TILE_GENERATOR = 26;
constexpr int TILE_SMART_B = 27;  // and 28
constexpr int TILE_HIDDEN_WALL = 39;

// What the world asks of its surroundings. Every hook does nothing by
// default, so a test overrides only what it watches.
struct Effects {
    virtual ~Effects() = default;
    virtual void draw_cell(int /*x*/, int /*y*/, int /*tile*/) {}
    // Pixel column (a multiple of 8) and pixel row of the tile's top left.
    virtual void draw_at(int /*column*/, int /*row*/, int /*tile*/) {}
    virtual void wait_retrace() {}
    virtual void set_tone(int /*hz*/) {}
    virtual void speaker_on() {}
    virtual void speaker_off() {}
    virtual void click(int /*hz*/) {}
    virtual void sound_sweep(int /*step*/) {}
    virtual int poll_key() { return 0; }
    virtual uint32_t read_ticks() { return 0; }
    virtual void idle() {}
    virtual void show_status() {}
};

struct Cell {
    int16_t x = 0;  // 0: none
    int16_t y = 0;
};

struct AlienTable {
    std::array<int16_t, ALIEN_SLOTS + 1> x{};  // slots 1..100; x = 0 is free
    std::array<int16_t, ALIEN_SLOTS + 1> y{};
};

struct World {
    Effects* fx = nullptr;
    uint32_t* rng = nullptr;  // the run-time generator's state
    int half_height = 8;      // cell metrics of the screen: 8 on EGA/VGA, 5 on CGA

    PlayField field{};
    TileColours tile_colour{};

    // Filled by load_level.
    std::array<int16_t, TILE_COUNT> kind_count{};
    int16_t alien_slots = 0;
    AlienTable aliens;
    int16_t live_aliens = 0;
    int16_t keys_left = 0;
    int16_t hx = 20;
    int16_t hy = 10;
    Cell generator_1;
    Cell generator_2;
    int16_t spawn_tile = 0;
    int16_t spawn_count = 0;
    int16_t smart_threshold = 0;
    int16_t turn_timeout = 0;
    std::array<char, LEVEL_NAME_SIZE> level_name{};

    // The turn's state and the game's counters it changes.
    int16_t frozen = 3;
    int16_t ammo = 10;
    int16_t key_pending = 0;
    int16_t smart_tile = TILE_SMART_A;
    int16_t score = 0;
    int16_t level = 0;
    int16_t easy_mode = 0;
    int16_t cheat_mode = 0;
    uint32_t last_tick = 0;  // the command reader's last clock reading
};

// The level script: twelve levels, each opened by 1000 + n, ended by 9999.
extern const int16_t LEVEL_SCRIPT[];
extern const int LEVEL_SCRIPT_SIZE;
extern const char LEVEL_NAMES[];

int random_draw(World& w);

// Cells.
bool in_field(int x, int y);
int cell_at(const World& w, int x, int y);  // outside the field: TILE_WALL
void set_cell(World& w, int x, int y, int t);
void redraw_cell(World& w, int x, int y);
void step_sprite(World& w, int x, int y, int dx, int dy, int t);
void draw_border(World& w);

// Level building.
void level_name(World& w, int n);
bool load_level(World& w, int n);
struct Placement {
    bool placed = false;
    int x = 0;
    int y = 0;
};
Placement place_random(World& w, int t);
bool blocks_passage(const World& w, int x, int y);
struct MazeRecord {
    int back = 0, path = 0, fill = 0, pace = 1, step = 0;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
void carve_maze(World& w, const MazeRecord& m);

// The turn.
constexpr int COMMAND_COUNT = 11;
extern const int COMMAND_DX[COMMAND_COUNT];
extern const int COMMAND_DY[COMMAND_COUNT];
// "123456789OPQK MGHI;$": position p gives command p (p < 9) or p - 9.
extern const char* const COMMAND_KEYS;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;
constexpr int CHEAT_KEY = 11;  // CTRL-K: no command uses it

enum class TurnResult { Refused, Done, Died, LevelComplete };
TurnResult take_turn(World& w, int index, int key);
void fire_bullet(World& w, int dx, int dy);
void kill_alien_at(World& w, int x, int y);
bool move_aliens(World& w);  // true when an alien caught Zorb
void run_generator(World& w);
void run_spawner(World& w);
int alien_kind(const World& w, int slot);
bool is_alien_tile(const World& w, int t);
void draw_alien(World& w, int slot);
void set_alien_colours(World& w, bool frozen_look);
void redraw_aliens(World& w);
void reveal_near(World& w);
void reveal_all(World& w);
void hero_death(World& w);
void random_click(World& w);

// The command reader: waits for a command key, or takes SPACE when the
// level's turn time-out runs out. index -1 means ESC.
struct Command {
    int index = -1;
    int key = 0;
};
Command read_command(World& w);

}  // namespace zorb

/*
 * Builds levels from the script and changes the playing field cell by cell. load_level finds a
 * level's tag, resets the tallies and passes each record to run_record, which puts, draws lines,
 * scatters or carves; the totals are taken at the end. Field writes go through set_cell, which
 * also draws through w.fx, and random choices draw from w.rng, so both must be connected first.
 * With a fixed seed, the order of records and draws decides the layout.
 */
#include "world.h"

#include <cstdlib>

#include "vocab/random.h"

namespace zorb {

namespace {

constexpr int SCRIPT_END = 9999;
constexpr int LEVEL_TAG = 1000;
constexpr int PLACE_TRIES = 200;
// A walk marks at least one cell or backs up one cell a pass; this bounds
// a walk a malformed record would never end.
constexpr int MAZE_PASSES = 16 * FIELD_COLUMNS * FIELD_ROWS;

struct ScriptReader {
    int at = 0;
    // Reading past the end yields SCRIPT_END, so a script cut short still stops the loops in
    // load_level.
    int next() { return at < LEVEL_SCRIPT_SIZE ? LEVEL_SCRIPT[at++] : SCRIPT_END; }
};

bool is_tile(int t) { return t >= 0 && t < TILE_COUNT; }

// The count rises before it serves as the slot, so alien slots start at 1. Zombies beyond
// ALIEN_SLOTS are counted but get no slot.
void count_tile(World& w, int t, int x, int y) {
    w.kind_count[t] += 1;
    if (t != TILE_ZOMBIE) return;
    int slot = w.kind_count[TILE_ZOMBIE];
    if (slot > ALIEN_SLOTS) return;
    w.aliens.x[slot] = int16_t(x);
    w.aliens.y[slot] = int16_t(y);
}

void put_tile(World& w, int t, int x, int y) {
    set_cell(w, x, y, t);
    count_tile(w, t, x, y);
    if (t == TILE_HERO) {
        w.hx = int16_t(x);
        w.hy = int16_t(y);
    }
    if (t == TILE_GENERATOR) {
        // An x of 0 marks a free entry, which load_level sets up. A third generator replaces the
        // second.
        Cell& g = w.generator_1.x == 0 ? w.generator_1 : w.generator_2;
        g = Cell{int16_t(x), int16_t(y)};
    }
}

void clear_and_put(World& w, int t, int x, int y) {
    for (int j = y - 1; j <= y + 1; ++j)
        for (int i = x - 1; i <= x + 1; ++i) set_cell(w, i, j, TILE_EMPTY);
    put_tile(w, t, x, y);
}

// All three extra words are read before drawing, so the reader stays in step even if the line
// leaves the field early. The words 5, 101, 3, 1, -1, 2 fill (1, 3) and (2, 2).
void put_line(World& w, ScriptReader& r, int t, int x, int y) {
    const int dx = r.next(), dy = r.next(), count = r.next();
    for (int i = 0; i < count && in_field(x, y); ++i) {
        set_cell(w, x, y, t);
        count_tile(w, t, x, y);
        x += dx;
        y += dy;
    }
}

void scatter(World& w, int t, int n, bool keep_passages) {
    // Easy mode turns 10 into 6 and 7 into 4.
    if (w.easy_mode && t == TILE_ZOMBIE) n = n / 2 + 1;
    for (int i = 0; i < n; ++i) {
        Placement p = place_random(w, t);
        if (!p.placed) continue;
        // A rejected tile is removed and not retried, so fewer than n may remain.
        if (keep_passages && blocks_passage(w, p.x, p.y)) {
            set_cell(w, p.x, p.y, TILE_EMPTY);
            continue;
        }
        count_tile(w, t, p.x, p.y);
    }
}

void read_maze(World& w, ScriptReader& r, int back, int path) {
    MazeRecord m;
    m.back = back;
    m.path = path;
    m.fill = r.next();
    m.pace = r.next();
    m.step = r.next();
    m.xmin = r.next();
    m.ymin = r.next();
    m.xmax = r.next();
    m.ymax = r.next();
    carve_maze(w, m);
}

void run_record(World& w, ScriptReader& r, int t) {
    const int op = r.next(), a = r.next();
    // A negative op is a put at column -op that first clears the cells around it.
    if (op >= 0 && op <= 49) put_tile(w, t, op, a);
    else if (op < 0) clear_and_put(w, t, -op, a);
    else if (op >= 100 && op <= 149) put_line(w, r, t, op - 100, a);
    else if (op == 200 || op == 201) {
        // The sign carries the keep-passages choice: 201 stores the tile negated.
        w.spawn_tile = int16_t(op == 200 ? t : -t);
        w.spawn_count = int16_t(a);
    } else if (op == 210 || op == 211) scatter(w, t, a, op == 211);
    else if (op == 300) read_maze(w, r, t, a);
}

// The carving walk's state.
struct Walk {
    const MazeRecord& m;
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;

    bool inside(int cx, int cy) const { return cx >= m.xmin && cx <= m.xmax && cy >= m.ymin && cy <= m.ymax; }
};

// Starting at 4 to 7 and counting down to 1 covers all four directions from a random first one. A
// draw of 2 tries up, right, left, down. Only the adjacent cell and the landing cell are tested.
bool try_direction(World& w, Walk& k, int v) {
    for (int n = 4 + (random_draw(w) & 3); n > 0; --n) {
        static constexpr int DX[4] = {-1, 1, 0, 0};
        static constexpr int DY[4] = {0, 0, -1, 1};
        const int dx = DX[n % 4], dy = DY[n % 4];
        const int tx = k.x + k.m.step * dx, ty = k.y + k.m.step * dy;
        if (k.inside(tx, ty) && cell_at(w, tx, ty) == v && cell_at(w, k.x + dx, k.y + dy) == v) {
            k.dx = dx;
            k.dy = dy;
            return true;
        }
    }
    return false;
}

// step cells of tile t from the walk's cell on, then the path tile at the end.
void walk_line(World& w, Walk& k, int t) {
    for (int i = 0; i < k.m.step; ++i) {
        set_cell(w, k.x, k.y, t);
        k.x += k.dx;
        k.y += k.dy;
    }
    set_cell(w, k.x, k.y, k.m.path);
}

void fill_rectangle(World& w, const MazeRecord& m) {
    for (int x = m.xmin; x <= m.xmax; ++x)
        for (int y = m.ymin; y <= m.ymax; ++y) set_cell(w, x, y, m.fill);
}

}  // namespace

int random_draw(World& w) { return vocab::next_random(*w.rng); }

bool in_field(int x, int y) { return x >= 0 && x < FIELD_COLUMNS && y >= 0 && y < FIELD_ROWS; }

// Outside the field counts as wall, so neighbour tests need no edge cases.
int cell_at(const World& w, int x, int y) { return in_field(x, y) ? w.field[x + FIELD_COLUMNS * y] : TILE_WALL; }

// Writes outside the field are ignored, which clear_and_put relies on at the edges.
void set_cell(World& w, int x, int y, int t) {
    if (!in_field(x, y)) return;
    w.field[x + FIELD_COLUMNS * y] = uint8_t(t);
    w.fx->draw_cell(x, y, t);
}

void redraw_cell(World& w, int x, int y) {
    if (in_field(x, y)) w.fx->draw_cell(x, y, cell_at(w, x, y));
}

void step_sprite(World& w, int x, int y, int dx, int dy, int t) {
    // Halfway between the cells: x = 5 and dx = 1 give column 88, between 80 and 96.
    const int column = 8 * (2 * x + dx), row = (2 * y + dy) * w.half_height - 2;
    if (w.key_pending == 0) w.fx->wait_retrace();
    set_cell(w, x, y, TILE_EMPTY);
    w.fx->draw_at(column, row, t);
    if (w.key_pending == 0) w.fx->wait_retrace();
    w.fx->draw_at(column, row, TILE_EMPTY);
    set_cell(w, x + dx, y + dy, t);
    // True for diagonal moves, where the halfway image overlaps the two side cells and erasing it
    // damages them.
    if (std::abs(dx + dy) != 1) {
        redraw_cell(w, x + dx, y);
        redraw_cell(w, x, y + dy);
    }
}

void draw_border(World& w) {
    for (int x = 0; x < FIELD_COLUMNS; ++x) {
        set_cell(w, x, 1, TILE_WALL);
        set_cell(w, x, 19, TILE_WALL);
    }
    for (int y = 1; y <= 19; ++y) {
        set_cell(w, 0, y, TILE_WALL);
        set_cell(w, FIELD_COLUMNS - 1, y, TILE_WALL);
    }
}

// Name n starts after the nth colon; too large a number gives an empty name.
void level_name(World& w, int n) {
    const char* s = LEVEL_NAMES;
    for (int colons = 0; *s && colons < n; ++s)
        if (*s == ':') ++colons;
    int i = 0;
    for (; *s && *s != ':' && i < LEVEL_NAME_SIZE - 1; ++s) w.level_name[i++] = *s;
    w.level_name[i] = 0;
}

// The field and the hero's position are not reset here, so a level's hero record must precede its
// scatters, which keep clear of w.hx and w.hy.
bool load_level(World& w, int n) {
    w.spawn_tile = 0;
    w.spawn_count = 0;
    w.generator_1.x = 0;
    w.generator_2.x = 0;
    ScriptReader r;
    for (int word = r.next(); word != LEVEL_TAG + n; word = r.next())
        if (word == SCRIPT_END) return false;
    level_name(w, n);
    w.kind_count.fill(0);
    w.aliens = AlienTable{};
    int seed = r.next();
    if (seed == 0) seed = int(w.fx->read_ticks() & 0xFFFF);
    *w.rng = uint32_t(seed);
    w.turn_timeout = int16_t(r.next() * (w.easy_mode ? 2 : 1));
    w.smart_threshold = int16_t(r.next());
    // The next level's tag or the end mark is no tile code and ends the loop.
    for (int t = r.next(); is_tile(t); t = r.next()) run_record(w, r, t);
    w.alien_slots = w.kind_count[TILE_ZOMBIE] > ALIEN_SLOTS ? int16_t(ALIEN_SLOTS) : w.kind_count[TILE_ZOMBIE];
    w.keys_left = w.kind_count[TILE_KEY];
    w.live_aliens = w.alien_slots;
    return true;
}

Placement place_random(World& w, int t) {
    for (int tries = 0;; ++tries) {
        const int x = random_draw(w) % 38 + 1;
        const int y = random_draw(w) % 17 + 2;
        // Tested after the two draws, so giving up also uses up a pair; moving it would shift
        // later random results.
        if (tries > PLACE_TRIES) return {};
        if (cell_at(w, x, y) != TILE_EMPTY) continue;
        if (std::abs(x - w.hx) < 2 && std::abs(y - w.hy) < 2) continue;
        set_cell(w, x, y, t);
        return {true, x, y};
    }
}

bool blocks_passage(const World& w, int x, int y) {
    const bool across = cell_at(w, x - 1, y) != TILE_EMPTY && cell_at(w, x + 1, y) != TILE_EMPTY;
    const bool down = cell_at(w, x, y - 1) != TILE_EMPTY && cell_at(w, x, y + 1) != TILE_EMPTY;
    return across || down;
}

void carve_maze(World& w, const MazeRecord& m) {
    if (m.fill >= 0) fill_rectangle(w, m);
    // A negative fill leaves the ground alone and names the tile to walk through: -1 means tile 0,
    // -3 means tile 3.
    const int v = m.fill >= 0 ? m.fill : (m.fill == -1 ? 0 : -m.fill);
    // A negative step only fills the rectangle.
    if (m.step < 0) return;
    const int pace = m.pace < 1 ? 1 : m.pace;
    Walk k{m, m.xmin, m.ymin};
    int frames = pace;
    for (int pass = 0; pass < MAZE_PASSES; ++pass) {
        if (--frames <= 0) {
            w.fx->wait_retrace();
            frames = pace;
        }
        // Fresh ground comes first; at a dead end the walk retraces its path, overwriting it with
        // back so it is not followed twice, and stops when neither is left.
        if (try_direction(w, k, v)) walk_line(w, k, m.path);
        else if (try_direction(w, k, m.path)) walk_line(w, k, m.back);
        else return;
    }
}

}  // namespace zorb

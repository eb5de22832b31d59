/*
 * Runs a bombing game's rules on a World and a generator state owned by the caller. Before a level
 * is played, begin_level sets the target tables and build_terrain fills the cells from them,
 * adding to the special count that begin_level zeroed. play_frame then handles the key, the plane
 * and the bomb in that order, and reports whether play goes on. The cells must be bound before
 * they are used, while a null output shows nothing.
 */
#include "world.h"

#include "vocab/random.h"

namespace pelton {

namespace {

constexpr int SPECIAL_TILES[ROWS_OF_TARGETS + 1] = {0, RING, CRYSTAL, JEWEL, STAR, SMALL_CROSS, DIAMOND, HEART};
constexpr int NUMBER_COLOUR = 14;
constexpr int PLANE_START_Y = 30;
constexpr int PLANE_RIGHT_END = 140;
constexpr int PLANE_LEFT_END = 2;
constexpr int PLANE_TOP = 2;
constexpr int PLANE_BOTTOM = 87;
constexpr int WHISTLE_HZ = 1000;

void show_at(const World& w, int x, int y, int code) {
    if (w.out) w.out->show_at(x, y, code);
}

void sound_tone(const World& w, int hz) {
    if (w.out) w.out->tone(hz);
}

void speaker_off(const World& w) {
    if (w.out) w.out->speaker_off();
}

bool inside(int column, int row) { return column >= 0 && column < FIELD_COLUMNS && row >= 0 && row < FIELD_ROWS; }

int sign(int v) { return (v > 0) - (v < 0); }

void miss_bomb(World& w) {
    w.misses += 1;
    w.bomb.x = -1;
    w.hold = 0;
}

// Field row 19 - j of column x for a surface at height h.
void put_terrain_cell(World& w, int x, int j, int h, int d) {
    int row = 19 - j;
    if (j == h) {
        put_cell(w, x, row, LEVEL_GROUND + d);
    } else if (h < j && j < 9) {
        // Here i is the field row less 10: j = 8 gives target row 1 in field row 11. Counting per
        // cell makes specials_left depend on the terrain.
        int i = 9 - j;
        put_cell(w, x, row, w.row_target[i]);
        if (i >= w.first_special) w.specials_left += 1;
    } else if (j < h) {
        put_cell(w, x, row, ROCK);
    }
}

}  // namespace

void seed_random(uint32_t& state, uint16_t seed) { state = seed; }

std::array<int16_t, TILE_COUNT> initial_colours() {
    std::array<int16_t, TILE_COUNT> c{};
    for (int t = PLANE_RIGHT; t <= 6; ++t) c[t] = 1;
    for (int t = SLOPE_DOWN; t <= ROCK; ++t) c[t] = 9;
    c[BOMB] = c[BOMB_SHIFTED] = 10;
    return c;
}

void start_game(World& w) {
    w.score = 0;
    w.level = 0;
    w.misses = 0;
    w.bombs_this_pass = 0;
}

int get_cell(const World& w, int column, int row) {
    if (!inside(column, row)) return SKY;
    return (*w.cells)[column + FIELD_COLUMNS * row];
}

void put_cell(World& w, int column, int row, int code) {
    if (!inside(column, row)) return;
    (*w.cells)[column + FIELD_COLUMNS * row] = static_cast<uint8_t>(code);
    if (w.out) w.out->show_cell(column, row, code);
}

bool is_target(const World& w, int code) { return w.points[code] != 0; }

// Works on points, not rows: on level 1 the threshold is 7, digit 6 scores 6 and the heart 10.
bool is_special(const World& w, int code) { return w.points[code] >= w.first_special; }

void begin_level(World& w, uint32_t& rng) {
    // Seeding before the increment gives level 1 seed 2.
    seed_random(rng, static_cast<uint16_t>(w.level + 2));
    w.level += 1;
    w.specials_left = 0;
    w.first_special = w.level < 7 ? 8 - w.level : 1;
    w.points.fill(0);
    for (int i = 1; i <= ROWS_OF_TARGETS; ++i) {
        int tile = DIGIT_1 - 1 + i;
        if (i >= w.first_special) {
            tile = SPECIAL_TILES[i];
            w.points[tile] = static_cast<int16_t>(17 - i);
            w.colours[tile] = static_cast<int16_t>((i & 3) + 2);
        } else {
            w.points[tile] = static_cast<int16_t>(i);
            w.colours[tile] = NUMBER_COLOUR;
        }
        w.row_target[i] = tile;
    }
}

void place_plane(World& w) {
    for (int t = PLANE_RIGHT; t <= 6; ++t) w.colours[t] = 1;
    for (int t = PLANE_LEFT_SHIFTED; t <= 40; ++t) w.colours[t] = 1;
    w.colours[SINKING_BOMB] = w.colours[CREATURE_1] = 3;
    w.plane = Plane{};
    w.plane.y = w.plane.drawn_y = PLANE_START_Y;
    w.bomb = Bomb{};
    w.hold = 0;
}

void build_terrain(World& w, uint32_t& rng) {
    int h = 8, d = -1, p = -1;
    for (int x = 0; x <= 38; ++x) {
        // The first tile of a climb stays at the old ground height, and a descent right after a
        // climb stays at the climb's last height, so both undo the step added at the end of the
        // previous turn.
        if (d > 0 && p < 1) h -= 1;
        if (d < 0 && p > 0) h += 1;
        for (int j = 0; j <= 9; ++j) put_terrain_cell(w, x, j, h, d);
        p = d;
        d = sign(vocab::next_random(rng) % 4 - 2);
        if (h < 2) d = vocab::next_random(rng) % 2;
        if (x < 9) d = -1;
        if (h > 4 && d > 0) d = 0;
        if (h < 2 && d < 0) d = 0;
        // Tested last to override the other limits: with h = 1 the climb is chosen at x = 30,
        // starts in column 31 and reaches height 8 in column 38.
        if (38 - x <= 9 - h) d = 1;
        h += d;
    }
}

bool handle_key(World& w, int key) {
    if (key == KEY_ESC) {
        speaker_off(w);
        return false;
    }
    if (key == KEY_F1) w.sound_on = 1 - w.sound_on;
    if (key == CHEAT_KEY) w.cheat = 1 - w.cheat;
    if (key == 'n' && w.cheat) w.specials_left = 0;
    return true;
}

void draw_plane(World& w) {
    Plane& p = w.plane;
    // x counts units of half a byte column, so odd positions need the shifted tiles. The sky tile
    // on the trailing side wipes the previous image's tail.
    int c = p.x / 2;
    bool even = p.x % 2 == 0;
    if (p.direction > 0) {
        int first = even ? PLANE_RIGHT : PLANE_RIGHT_SHIFTED;
        show_at(w, c, p.y, SKY);
        for (int k = 0; k < 3; ++k) show_at(w, c + 2 + 2 * k, p.y, first + k);
    } else {
        int first = even ? PLANE_LEFT : PLANE_LEFT_SHIFTED;
        for (int k = 0; k < 3; ++k) show_at(w, c + 2 * k, p.y, first + k);
        show_at(w, c + 6, p.y, SKY);
    }
    p.drawn_x = p.x;
    p.drawn_y = p.y;
}

void start_pass(World& w, uint32_t& rng) {
    Plane& p = w.plane;
    for (int k = 0; k < 4; ++k) show_at(w, p.drawn_x / 2 + 2 * k, p.drawn_y, SKY);
    if (vocab::next_random(rng) & 1) {
        p.x = 0;
        p.direction = 1;
    } else {
        p.x = PLANE_RIGHT_END;
        p.direction = -1;
    }
    p.y = vocab::next_random(rng) % 82 + 4;
    p.dy = vocab::next_random(rng) % 2 - 1;
    // A bomb still in play freezes the plane at its new start until the bomb misses or finishes
    // sinking.
    if (w.bomb.x >= 0) w.hold = 1;
    if (w.bombs_this_pass == 0) w.misses += 1;
    w.bombs_this_pass = 0;
}

bool move_plane(World& w, uint32_t& rng) {
    Plane& p = w.plane;
    draw_plane(w);
    p.x += p.direction;
    p.y += p.dy;
    if (p.y < PLANE_TOP || p.y > PLANE_BOTTOM) {
        p.dy = -p.dy;
    } else if (w.level >= 2 && vocab::next_random(rng) % 1000 < w.level) {
        p.dy = vocab::next_random(rng) % 3 - 1;
    }
    bool ended = (p.direction > 0 && p.x > PLANE_RIGHT_END) || (p.direction < 0 && p.x < PLANE_LEFT_END);
    if (ended) start_pass(w, rng);
    return ended;
}

// Misses are tested first: without the cheat, an eighth miss ends the game even if the last
// special is gone.
FrameResult judge_pass(const World& w) {
    if (w.misses > MISSES_ALLOWED && !w.cheat) return FrameResult::GameOver;
    if (w.specials_left < 1) return FrameResult::NextLevel;
    return FrameResult::Playing;
}

void drop_bomb(World& w) {
    if (w.sound_on && w.out) w.out->speaker_on();
    w.bombs_this_pass += 1;
    w.bomb.x = w.plane.x + 8;
    w.bomb.y = w.plane.y + 6;
    w.bomb.steps = 0;
    w.bomb.dx = w.plane.direction;
    w.bomb.dy = 2;
}

Touch find_touch(const World& w) {
    int a = w.bomb.x / 2;
    int b = w.bomb.y;
    // The bomb can straddle two columns: x = 50, y = 104 gives columns 12 and 13, rows 10 and 11.
    // The lower row is searched first, left before right.
    int cx1 = a / 2, cx2 = (a + 1) / 2;
    int cy1 = b / 10, cy2 = (b + 10) / 10;
    const int order[4][2] = {{cx1, cy2}, {cx2, cy2}, {cx1, cy1}, {cx2, cy1}};
    for (const auto& cell : order) {
        int code = get_cell(w, cell[0], cell[1]);
        if (code != SKY) return Touch{cell[0], cell[1], code};
    }
    return Touch{};
}

void hit_target(World& w, const Touch& t) {
    Bomb& b = w.bomb;
    put_cell(w, t.column, t.row, SKY);
    // A longer fall digs deeper: 12 steps give depth 2, so a hit in row 12 clears at most rows 12
    // to 14 and stops early at a cell that is no target.
    int depth = b.steps / 5;
    int row = t.row;
    for (int code = t.code; row <= t.row + depth && is_target(w, code); code = get_cell(w, t.column, ++row)) {
        if (row != t.row) (*w.cells)[t.column + FIELD_COLUMNS * row] = SKY;  // the sinking bomb wipes it
        w.score += w.points[code];
        if (is_special(w, code)) w.specials_left -= 1;
    }
    b.column = t.column;
    b.top = t.row;
    b.bottom = row - 1;
    // With rows 12 to 14 cleared, row is 15 and the floor 141: sinking from 120 by 2, the bomb is
    // last shown at 140, the top of row 14.
    b.floor = 10 * row - 9;
    b.dx = 0;
    b.x = 4 * t.column;
    b.y = 10 * t.row;
}

// Drops the targets above the hole by its height, one a turn: with rows 12 to 14 empty, row 11
// moves to 14 and the hole becomes 11 to 13.
void settle_column(World& w) {
    Bomb& b = w.bomb;
    while (b.top > 0) {
        int code = get_cell(w, b.column, b.top - 1);
        if (!is_target(w, code)) break;
        put_cell(w, b.column, b.bottom, code);
        put_cell(w, b.column, b.top - 1, SKY);
        b.top -= 1;
        b.bottom -= 1;
    }
}

void move_bomb(World& w, uint32_t& rng) {
    Bomb& b = w.bomb;
    b.steps += 1;
    show_at(w, b.x / 2, b.y, SKY);
    b.x += b.dx;
    b.y += b.dy;
    if (b.x < 0 || b.x > BOMB_RIGHT_LIMIT) return miss_bomb(w);
    if (b.dx == 0) {
        // The noise draws from the game's generator, so the sound toggle can also change later
        // plane moves.
        if (w.sound_on) sound_tone(w, vocab::next_random(rng) % 4000 + 10);
        if (b.y <= b.floor) return show_at(w, b.x / 2, b.y, SINKING_BOMB);
        b.x = -1;
        w.hold = 0;
        return settle_column(w);
    }
    Touch t = find_touch(w);
    if (t.column < 0) return show_at(w, b.x / 2, b.y, b.x % 2 == 0 ? BOMB : BOMB_SHIFTED);
    if (!is_target(w, t.code)) return miss_bomb(w);
    hit_target(w, t);
}

FrameReport play_frame(World& w, uint32_t& rng, int key) {
    FrameReport report;
    if (!handle_key(w, key)) {
        report.result = FrameResult::Quit;
        return report;
    }
    if (!w.hold && move_plane(w, rng)) {
        report.pass_ended = true;
        if (w.out) w.out->show_status();
        report.result = judge_pass(w);
        if (report.result != FrameResult::Playing) return report;
    }
    if (w.bomb.x >= 0) {
        if (w.sound_on) sound_tone(w, WHISTLE_HZ - 4 * w.bomb.steps);
        move_bomb(w, rng);
    } else {
        speaker_off(w);
        // Reached only with no bomb in play, so there is at most one; it first moves in the next
        // frame.
        if (key == KEY_SPACE) drop_bomb(w);
    }
    return report;
}

}  // namespace pelton

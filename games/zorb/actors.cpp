// One turn: Zorb's step or shot, what the cell he enters does, the aliens,
// the generator and the per-turn scatter.
#include <cstdlib>
#include <cstring>

#include "world.h"

namespace zorb {

// Steps for each command, laid out like a keypad with y growing downwards: index 0 goes down and
// left, index 4 stays put and index 7 goes up. The last two entries, reached by ';' and '$', also
// stay put.
const int COMMAND_DX[COMMAND_COUNT] = {-1, 0, 1, -1, 0, 1, -1, 0, 1, 0, 0};
const int COMMAND_DY[COMMAND_COUNT] = {1, 1, 1, 0, 0, 0, -1, -1, -1, 0, 0};
// Positions 0 to 8 are the shot keys and those from 9 on are not; read_command subtracts 9 from
// the latter, so '8' at position 7 and 'H' at 16 both give index 7, up.
const char* const COMMAND_KEYS = "123456789OPQK MGHI;$";

namespace {

constexpr int ZOMBIE_COLOUR = 12;
constexpr int SMART_COLOUR = 5;
constexpr int FROZEN_COLOUR = 8;

int sign(int v) { return (v > 0) - (v < 0); }

bool is_trap(int t) { return t == TILE_TRAP || t == TILE_SPENT_TRAP; }
bool is_hero(int t) { return t == TILE_HERO || t == TILE_HERO_ALT; }
bool is_shot_key(int key) { return key >= '1' && key <= '9'; }

void wait_frame(World& w) { w.fx->wait_retrace(); }

// Returns the slot of the live alien on this cell, or 0 for none, which works because slots count
// from 1. An x of 0 marks an unused slot.
int free_slot_at(const World& w, int x, int y) {
    for (int i = 1; i <= w.alien_slots; ++i)
        if (w.aliens.x[i] != 0 && w.aliens.x[i] == x && w.aliens.y[i] == y) return i;
    return 0;
}

void free_slot(World& w, int i) {
    w.aliens.x[i] = 0;
    w.live_aliens -= 1;
}

void eat_aliens(World& w) {
    for (int i = 1; i <= w.alien_slots; ++i)
        if (w.aliens.x[i] != 0 && w.aliens.x[i] == w.hx && w.aliens.y[i] == w.hy) free_slot(w, i);
}

void pick_up_ammo(World& w) {
    w.ammo += w.easy_mode ? 10 : 5;
    w.frozen += 2;
    w.score += w.level;
    w.fx->show_status();
    w.fx->sound_sweep(100);
    random_click(w);
}

// The key rule: true when the turn ends here.
bool take_key(World& w, TurnResult& result) {
    // With two keys, the first leaves 1 and adds 4 frozen turns; the second leaves 0 and completes
    // the level. Both paths return true, so take_turn skips end_turn and the aliens do not move.
    w.keys_left -= 1;
    if (w.keys_left > 0) {
        w.frozen += 4;
        w.fx->sound_sweep(100);
        result = TurnResult::Done;
        return true;
    }
    w.score += 10 * w.level;
    w.fx->show_status();
    reveal_all(w);
    result = TurnResult::LevelComplete;
    return true;
}

// Gives the aliens their turn. A freezer is credited before the frozen test, so it counts from
// this turn: 0 becomes 4, then drops to 3 without an alien moving or the generator running.
TurnResult end_turn(World& w, int t) {
    if (t == TILE_FREEZER) {
        w.frozen += 4;
        w.score += 10 * w.level;
        w.fx->show_status();
        w.fx->sound_sweep(300);
    }
    if (w.frozen < 1) {
        if (move_aliens(w)) return TurnResult::Died;
        run_generator(w);
        if (w.spawn_count != 0) run_spawner(w);
    } else {
        w.frozen -= 1;
        redraw_aliens(w);
    }
    if (w.live_aliens < 1 && w.keys_left == 0) {
        w.score += 10 * w.level;
        return TurnResult::LevelComplete;
    }
    w.fx->show_status();
    return TurnResult::Done;
}

// A random step to an empty cell, or a stay.
void random_step(World& w, int x, int y, int& dx, int& dy) {
    dx = random_draw(w) % 3 - 1;
    dy = random_draw(w) % 3 - 1;
    if (cell_at(w, x + dx, y + dy) != TILE_EMPTY) dx = dy = 0;
}

// Alternates alien and trap up to three times with rising clicks, for y = 5 at 660, 724 and 788. A
// pending key cuts this to one flash. A fresh trap is then left spent and a spent one empty, so a
// trap can take two aliens.
void flash_trap(World& w, int x, int y, int k, int t) {
    for (int j = 0; j < 3; ++j) {
        w.fx->click((y + 2 * j) * 32 + 500);
        set_cell(w, x, y, k);
        if (w.key_pending == 0) wait_frame(w);
        set_cell(w, x, y, t);
        if (w.key_pending != 0) break;
    }
    set_cell(w, x, y, t == TILE_TRAP ? TILE_SPENT_TRAP : TILE_EMPTY);
}

// One alien's step; true when it caught Zorb.
bool move_alien(World& w, int i) {
    const int x = w.aliens.x[i], y = w.aliens.y[i], k = alien_kind(w, i);
    int dx = sign(w.hx - x), dy = sign(w.hy - y);
    int t = cell_at(w, x + dx, y + dy);
    const int level = w.level < 1 ? 1 : w.level;
    // At level 4 a smart alien shies from a trap on three draws in four; at level 1 the remainder
    // is 0 and it walks in. The clamp above keeps the divisor from being 0.
    if (k == w.smart_tile && is_trap(t) && random_draw(w) % level > 0) {
        dx = random_draw(w) % 3 - 1;
        dy = random_draw(w) % 3 - 1;
        t = cell_at(w, x + dx, y + dy);
    }
    const bool chase = t == TILE_EMPTY || is_trap(t) || is_hero(t);
    // A blocked alien, and about one in eight of the others, wanders instead. random_step enters
    // only empty cells, so t is reset to keep the old target from counting as a trap or as Zorb.
    if (!chase || (random_draw(w) & 7) == 0) {
        random_step(w, x, y, dx, dy);
        t = TILE_EMPTY;
    }
    step_sprite(w, x, y, dx, dy, k);
    if (is_hero(t)) return true;
    w.aliens.x[i] = int16_t(x + dx);
    w.aliens.y[i] = int16_t(y + dy);
    if (is_trap(t)) {
        flash_trap(w, x + dx, y + dy, k, t);
        free_slot(w, i);
        w.score += w.level;
    }
    return false;
}

void reveal_in(World& w, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (cell_at(w, x, y) == TILE_HIDDEN_WALL) set_cell(w, x, y, TILE_WALL);
}

}  // namespace

void random_click(World& w) { w.fx->click(random_draw(w) % 2000 + 100); }

// The kind follows from the slot number alone: with a threshold of 6, slots 1 to 6 are zombies and
// later ones smart; with 0 all are smart.
int alien_kind(const World& w, int slot) { return slot <= w.smart_threshold ? TILE_ZOMBIE : w.smart_tile; }

bool is_alien_tile(const World& w, int t) {
    return t == TILE_ZOMBIE || t == TILE_ZOMBIE_ALT || t == w.smart_tile || t == w.smart_tile + 1;
}

TurnResult take_turn(World& w, int index, int key) {
    if (index < 0 || index >= COMMAND_COUNT) return TurnResult::Refused;
    int dx = COMMAND_DX[index], dy = COMMAND_DY[index];
    int t = cell_at(w, w.hx + dx, w.hy + dy);
    if (t == TILE_WALL) return TurnResult::Refused;
    if (is_shot_key(key)) {
        // Only a step along one axis has an odd sum: (0, -1) passes, while (1, 1), (-1, 1) and the
        // centre key give even sums and are refused before any ammo is spent.
        if (w.ammo == 0 || (dx + dy) % 2 == 0) return TurnResult::Refused;
        fire_bullet(w, dx, dy);
        // Zorb has not entered the target cell, so a tile with no rule attached keeps the checks
        // below from acting on it.
        t = TILE_HERO;
    } else {
        if (t == TILE_GENERATOR) return TurnResult::Refused;
        step_sprite(w, w.hx, w.hy, dx, dy, TILE_HERO);
        w.hx = int16_t(w.hx + dx);
        w.hy = int16_t(w.hy + dy);
    }
    if (is_trap(t)) return TurnResult::Died;
    // Needed after every step, because only TILE_WALL stops Zorb above: a hidden wall within two
    // cells has to become a real one before he can reach it.
    reveal_near(w);
    if (is_alien_tile(w, t)) {
        if (w.frozen == 0) return TurnResult::Died;
        eat_aliens(w);
    }
    if (t == TILE_AMMO) pick_up_ammo(w);
    TurnResult result = TurnResult::Done;
    if ((t == TILE_KEY || (key == '$' && w.cheat_mode)) && take_key(w, result)) return result;
    return end_turn(w, t);
}

void fire_bullet(World& w, int dx, int dy) {
    int bx = w.hx + dx, by = w.hy + dy;
    w.ammo -= 1;
    const int image = dy == 0 ? TILE_BULLET_H : TILE_BULLET_V;
    int f = 2000;
    w.fx->set_tone(f);
    w.fx->speaker_on();
    wait_frame(w);
    while (cell_at(w, bx, by) == TILE_EMPTY) {
        set_cell(w, bx, by, image);
        f -= f / 8;
        w.fx->set_tone(f);
        wait_frame(w);
        set_cell(w, bx, by, TILE_EMPTY);
        bx += dx;
        by += dy;
    }
    w.fx->speaker_off();
    const int u = cell_at(w, bx, by);
    if (u == TILE_WALL || u == TILE_HIDDEN_WALL) return;
    set_cell(w, bx, by, TILE_BLAST);
    kill_alien_at(w, bx, by);
    random_click(w);
    set_cell(w, bx, by, TILE_BLAST + 1);
    random_click(w);
    set_cell(w, bx, by, TILE_BLAST + 2);
    random_click(w);
    set_cell(w, bx, by, TILE_EMPTY);
}

void kill_alien_at(World& w, int x, int y) {
    const int i = free_slot_at(w, x, y);
    if (i == 0) return;
    free_slot(w, i);
    w.score += w.level;
}

bool move_aliens(World& w) {
    w.key_pending = 0;
    set_alien_colours(w, false);
    for (int i = 1; i <= w.alien_slots; ++i) {
        // The first key pressed while the aliens move is kept, and read_command takes it before
        // polling again. It also shortens flash_trap.
        if (w.key_pending == 0) w.key_pending = int16_t(w.fx->poll_key());
        if (w.aliens.x[i] == 0) continue;
        if (move_alien(w, i)) return true;
    }
    return false;
}

void run_generator(World& w) {
    Cell g = w.generator_1;
    if ((random_draw(w) & 1) == 1 && w.generator_2.x != 0) g = w.generator_2;
    // A generator that has been shot off the field no longer matches here, so it makes nothing.
    if (g.x == 0 || cell_at(w, g.x, g.y) != TILE_GENERATOR) return;
    const int x = g.x + random_draw(w) % 3 - 1;
    const int y = g.y + random_draw(w) % 3 - 1;
    if (cell_at(w, x, y) != TILE_EMPTY) return;
    for (int i = 1; i <= w.alien_slots; ++i) {
        if (w.aliens.x[i] != 0) continue;
        w.aliens.x[i] = int16_t(x);
        w.aliens.y[i] = int16_t(y);
        draw_alien(w, i);
        w.live_aliens += 1;
        return;
    }
}

// Easy mode halves the count and rounds down, so 1 becomes 0. A negative spawn_tile asks for open
// passages: a tile that would block one is taken away again.
void run_spawner(World& w) {
    const int n = w.easy_mode ? w.spawn_count / 2 : w.spawn_count;
    const int t = std::abs(w.spawn_tile);
    for (int i = 0; i < n; ++i) {
        Placement p = place_random(w, t);
        if (p.placed && w.spawn_tile < 0 && blocks_passage(w, p.x, p.y)) set_cell(w, p.x, p.y, TILE_EMPTY);
    }
}

void draw_alien(World& w, int slot) {
    if (slot < 1 || slot > ALIEN_SLOTS || w.aliens.x[slot] == 0) return;
    set_cell(w, w.aliens.x[slot], w.aliens.y[slot], alien_kind(w, slot) + (random_draw(w) & 1));
}

void set_alien_colours(World& w, bool frozen_look) {
    const int zombie = frozen_look ? FROZEN_COLOUR : ZOMBIE_COLOUR - (w.level & 2);
    const int smart = frozen_look ? FROZEN_COLOUR : SMART_COLOUR;
    w.tile_colour[TILE_ZOMBIE] = w.tile_colour[TILE_ZOMBIE_ALT] = int16_t(zombie);
    w.tile_colour[w.smart_tile] = w.tile_colour[w.smart_tile + 1] = int16_t(smart);
}

// end_turn lowers frozen before calling this, so the normal colours return as soon as the count
// reaches 0, when touching an alien is deadly again.
void redraw_aliens(World& w) {
    set_alien_colours(w, w.frozen != 0);
    for (int i = 1; i <= w.alien_slots; ++i) draw_alien(w, i);
}

void reveal_near(World& w) {
    const int y0 = w.hy - 2 < 1 ? 1 : w.hy - 2, y1 = w.hy + 2 > 18 ? 18 : w.hy + 2;
    reveal_in(w, w.hx - 2, y0, w.hx + 2, y1);
}

void reveal_all(World& w) {
    reveal_in(w, 1, 2, 38, 18);
    w.fx->sound_sweep(15);
}

void hero_death(World& w) {
    for (int j = 0; j < 10; ++j) {
        set_cell(w, w.hx, w.hy, TILE_HERO_DYING);
        w.fx->click(2000 - 180 * j);
        wait_frame(w);
        set_cell(w, w.hx, w.hy, TILE_HERO_FRAGMENTS);
        w.fx->click(1000 - 90 * j);
        wait_frame(w);
    }
}

Command read_command(World& w) {
    const uint32_t start = w.fx->read_ticks();
    for (;;) {
        int k = w.key_pending;
        if (k != 0) w.key_pending = 0;
        else k = w.fx->poll_key();
        if (k == KEY_ESC) return {};
        if (k == CHEAT_KEY) w.cheat_mode = int16_t(1 - w.cheat_mode);
        const uint32_t now = w.fx->read_ticks();
        set_cell(w, w.hx, w.hy, (now & 8) ? TILE_HERO : TILE_HERO_ALT);
        if (now != w.last_tick) {
            w.last_tick = now;
            // Running out of time acts as a space, which is a stay, so the aliens still get their
            // turn.
            if (now - start > uint32_t(w.turn_timeout)) k = KEY_SPACE;
            if (w.alien_slots > 0) draw_alien(w, random_draw(w) % w.alien_slots + 1);
        }
        // strchr also finds the terminating zero, so a k of 0, meaning no key, has to be kept out.
        const char* p = k > 0 && k < 256 ? std::strchr(COMMAND_KEYS, k) : nullptr;
        if (p) {
            const int at = int(p - COMMAND_KEYS);
            return {at < 9 ? at : at - 9, k};
        }
        w.fx->idle();
    }
}

}  // namespace zorb

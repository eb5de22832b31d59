/*
 * Gives the tests a playable world whose output and input are plain vectors and counters. What the
 * game does through w.fx lands in Recorder, random draws advance seed, and keys and clock readings
 * come from values set beforehand. open_field prepares a blank board, on which add_alien and count
 * place and tally tiles.
 */
#pragma once
// A world with recording effects and its own generator state.
#include <cstdint>
#include <vector>

#include "world.h"

namespace zorb_test {

struct DrawEvent {
    int x, y, tile;
};

struct Recorder : zorb::Effects {
    std::vector<DrawEvent> cells;
    std::vector<int> tones;
    std::vector<int> clicks;
    std::vector<int> sweeps;
    std::vector<int> keys;  // handed out by poll_key, front first
    uint32_t ticks = 0;
    uint32_t ticks_per_read = 0;
    int retraces = 0;
    int status_lines = 0;

    void draw_cell(int x, int y, int tile) override { cells.push_back({x, y, tile}); }
    void wait_retrace() override { ++retraces; }
    void set_tone(int hz) override { tones.push_back(hz); }
    void click(int hz) override { clicks.push_back(hz); }
    void sound_sweep(int step) override { sweeps.push_back(step); }
    int poll_key() override {
        if (keys.empty()) return 0;
        int k = keys.front();
        keys.erase(keys.begin());
        return k;
    }
    uint32_t read_ticks() override {
        // The step is added before the reading is returned: ticks 5 with ticks_per_read 2 reads 7,
        // then 9. At 0 the clock stands still.
        ticks += ticks_per_read;
        return ticks;
    }
    void show_status() override { ++status_lines; }
};

struct Fixture {
    Recorder fx;
    uint32_t seed = 1;
    zorb::World w;

    Fixture() {
        // Both pointers refer to members of this same object, so a copied Fixture would still act
        // on the one it was copied from.
        w.fx = &fx;
        w.rng = &seed;
    }
    // An empty field inside the border, Zorb at (x, y).
    void open_field(int x, int y) {
        w.field.fill(zorb::TILE_EMPTY);
        zorb::draw_border(w);
        w.hx = int16_t(x);
        w.hy = int16_t(y);
        zorb::set_cell(w, x, y, zorb::TILE_HERO);
        w.level = 1;
        w.frozen = 0;
        w.keys_left = 1;
        w.smart_threshold = 100;
        w.smart_tile = zorb::TILE_SMART_A;
        // Drops the draws made by the setup, leaving a test only its own.
        fx.cells.clear();
    }
    int add_alien(int x, int y) {
        // Slots are numbered from 1; index 0 is skipped.
        int i = ++w.alien_slots;
        w.aliens.x[i] = int16_t(x);
        w.aliens.y[i] = int16_t(y);
        w.live_aliens += 1;
        zorb::set_cell(w, x, y, zorb::alien_kind(w, i));
        return i;
    }
    int count(int tile, int x0 = 0, int y0 = 0, int x1 = 39, int y1 = 24) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += zorb::cell_at(w, x, y) == tile;
        return n;
    }
};

}  // namespace zorb_test

// The computer's depth-limited minimax over the captures of the two lines.
#pragma once

#include <array>
#include <cstdint>

#include "rules.h"

namespace summet {

constexpr int16_t NO_BEST = 32000;  // the starting best value
constexpr int16_t NO_MOVE_BONUS = 20000;
constexpr int MAX_DEPTH = MAX_IQ + 4;

// What the search reports while it runs.
struct SearchIO {
    virtual ~SearchIO() = default;
    // Ply 1 found a better cell (x, y) with this value.
    virtual void show_improvement(int /*x*/, int /*y*/, int /*value*/) {}
};

struct SearchResult {
    int16_t x = 0, y = 0;  // 0 when the player to move has no cell
    int16_t value = 0;
    bool found() const { return x != 0; }
};

// IQ plus one for each of the fill thresholds 52, 38, 28, 20 it is below.
int search_depth(int iq, int fill);

// The best cell for the player to move, searched to `depth` plies.
SearchResult capture_search(const Game& game, int depth, SearchIO& io);

}  // namespace summet

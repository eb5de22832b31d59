// Small hand-made grids for the rules and search tests.
#pragma once

#include <initializer_list>

#include "rules.h"

namespace summet_test {

// A W x W game whose rows are given top to bottom; the border is -4.
inline summet::Game make_game(int size, std::initializer_list<std::initializer_list<int>> rows) {
    summet::Game g;
    g.size = static_cast<int16_t>(size);
    g.stride = static_cast<int16_t>(size + 2);
    g.grid.fill(summet::BORDER);
    int y = 1;
    for (const auto& row : rows) {
        int x = 1;
        for (const int v : row) g.grid[g.index(x++, y)] = static_cast<int16_t>(v);
        ++y;
    }
    return g;
}

inline summet::Game map_game(int size, int map, int negators = 1) {
    summet::Settings s;
    s.size = static_cast<int16_t>(size);
    s.map = static_cast<int16_t>(map);
    s.negators = static_cast<int16_t>(negators);
    summet::Game g;
    uint32_t state = 0;
    summet::capture_new_game(g, s, state, 0);
    return g;
}

}  // namespace summet_test

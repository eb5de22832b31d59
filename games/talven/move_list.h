// The stacked move list of the draughts design: one block of entries per ply.
#pragma once

#include <cstdint>

namespace talven {

constexpr int MOVE_LIST_SIZE = 1000;
constexpr int MAX_PLY = 67;
constexpr int PLY_SLOTS = MAX_PLY + 4;

// Stacked per-ply blocks of five parallel arrays. Entry i (1-based) of the
// current block lives at base + i; the next ply's block starts at base + move_count.
struct MoveList {
    int16_t from[MOVE_LIST_SIZE + 1];
    int16_t offset[MOVE_LIST_SIZE + 1];
    int16_t captured[MOVE_LIST_SIZE + 1];
    int16_t score[MOVE_LIST_SIZE + 1];
    int16_t capture_length[MOVE_LIST_SIZE + 1];
    int base = 0;
    int move_count = 0;
    int16_t capture_found = 0;
    int16_t pieces_to_find = -1;
    bool overflow = false;      // an append found the list full (it was dropped)
    bool ply_overflow = false;  // longest_captures went deeper than MAX_PLY
};

}  // namespace talven

// What the draughts programs share on the screen and the clock: the move as
// square numbers, the turn given back after ESC, and the response-time budget.
#pragma once

#include <cstdint>

#include "boardshell/shell.h"
#include "draughts_layout.h"

namespace talven {

// A move as "from-to" in square numbers, padded to 5 columns.
void put_move(const DraughtsLayout& layout, int from, int to);

// ESC in the computer's turn: auto-play off, the side switched back (the
// caller's switch leaves the turn with this side), a chime, and the held
// ESC read away.
void give_turn_back(boardshell::Shell& shell);

// Response time: X in tenths of a second, averaged against the time used.
struct MoveBudget {
    int32_t budget_ticks;
    int32_t second_unit;
};
MoveBudget move_budget(int32_t level_seconds, int32_t computer_moves, int32_t seconds_used);

}  // namespace talven

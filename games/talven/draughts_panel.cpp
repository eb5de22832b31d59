/*
 * Helpers around a move for screen and clock: they print it, hand the turn back, and turn the time
 * used so far into a response budget.
 */
#include "draughts_panel.h"

#include <algorithm>

#include "console/console.h"
#include "vocab/keys.h"

namespace talven {

void put_move(const DraughtsLayout& b, int from, int to) {
    console::text.column_counter = 0;
    console::put_int(b.square_number[from]);
    console::put_char('-');
    console::put_int(b.square_number[to]);
    console::pad_to_column(5);
}

void give_turn_back(boardshell::Shell& sh) {
    sh.play.auto_play = 0;
    sh.play.side = int16_t(boardshell::other_side(sh, sh.play.side));
    console::sound_chime();
    while (console::poll_key() == vocab::KEY_ESC) {
    }
}

MoveBudget move_budget(int32_t level, int32_t moves, int32_t seconds_used) {
    MoveBudget b{int32_t(int64_t(level) * 182 / 10), level};
    if (moves <= 0 || level == 0) return b;
    // 64-bit steps: at the largest levels the 32-bit products would overflow.
    int64_t x = 2 * (int64_t(moves) * level - seconds_used) + 9 * int64_t(level);
    // On pace x is 9 * level, and each second saved adds 2. Level 10, 5 moves and 40 seconds used
    // give 20 + 90 = 110, so 200 ticks and a second_unit of 11.
    x = std::clamp<int64_t>(x, 7 * int64_t(level), 20 * int64_t(level));
    b.budget_ticks = int32_t(x * 182 / 100);
    b.second_unit = int32_t(x / 10);
    return b;
}

}  // namespace talven

#pragma once
// PELTON's screens: the status line, the level announcement, game over and
// the title screen.
#include <cstdint>

#include "world.h"

namespace pelton {

void show_status(const World& w, int32_t high_score);
// "W I P E   T H E S E   T A R G E T S !" and the special targets.
void announce_level(const World& w);
// 10 Hz up to 1490 Hz, a frame a step.
void rising_sound();
void show_game_over();
// Returns the key that ended it: SPACE or ESC.
int title_screen(World& w, int32_t high_score);

}  // namespace pelton

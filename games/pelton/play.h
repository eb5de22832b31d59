#pragma once
// PELTON's program: the game loop, level building on the screen and the
// top-level sequence.
#include <cstdint>

#include "world.h"

namespace pelton {

struct Session {
    World world;
    int32_t high_score = 0;
};

// Binds the world to the console's tile map, speaker and generator.
void connect_world(Session& s);
void build_level(Session& s);
// Plays one game; returns ESC when the player left it, 0 after game over.
int play_game(Session& s);
void run_program();

}  // namespace pelton

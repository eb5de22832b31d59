#pragma once
// PELTON's program: the game loop, level building on the screen and the
// top-level sequence.
#include <cstdint>

#include "world.h"

namespace pelton {

struct Session;

// The world's output on the console: tiles, speaker and the status line.
struct ScreenOutput : Output {
    explicit ScreenOutput(Session& s) : session(s) {}
    void show_cell(int column, int row, int code) override;
    void show_at(int x, int y, int code) override;
    void tone(int hz) override;
    void speaker_on() override;
    void speaker_off() override;
    void show_status() override;
    Session& session;
};

struct Session {
    World world;
    int32_t high_score = 0;
    ScreenOutput output{*this};
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

// Binds the world to the console's tile map, speaker and generator.
void connect_world(Session& s);
void build_level(Session& s);
// Plays one game; returns ESC when the player left it, 0 after game over.
int play_game(Session& s);
// The whole program after the console is attached, on state the caller owns.
void run_program(Session& s);

}  // namespace pelton

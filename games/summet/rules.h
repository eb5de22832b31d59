// The number grid, its two players, negate mode and the game end; no screen.
#pragma once

#include <array>
#include <cstdint>

namespace summet {

constexpr int MIN_SIZE = 4;
constexpr int MAX_SIZE = 8;
constexpr int MAX_STRIDE = MAX_SIZE + 2;
constexpr int GRID_CELLS = MAX_STRIDE * MAX_STRIDE;
constexpr int MAP_COUNT = 20;  // 0 random, 1..19 fixed
constexpr int MAX_IQ = 9;

constexpr int16_t EMPTY = 0;
constexpr int16_t NEGATOR = -1;
constexpr int16_t BORDER = -4;

// The player to move.
constexpr int16_t VERTICAL = 0;
constexpr int16_t ACROSS = 1;

struct Settings {
    int16_t size = 8;      // W; the grid is W x W
    int16_t negators = 1;  // 0/1
    int16_t map = 0;       // 0 random from the clock, 1..19 fixed
    int16_t iq = 7;        // search level 1..9
};

struct Game {
    int16_t size = 8;
    int16_t stride = 10;
    std::array<int16_t, GRID_CELLS> grid{};
    int16_t player = ACROSS;
    int16_t cursor_x = 1, cursor_y = 1;  // also the cell of the last move
    int16_t vertical_score = 0, across_score = 0;
    int16_t negate = 0;
    bool auto_play = false;

    int index(int x, int y) const { return x + y * stride; }
    int16_t cell(int x, int y) const { return grid[index(x, y)]; }
};

// Fills the grid of the settings' map; map 0 seeds from the tick count's low
// 16 bits. The generator state is the run-time's, shared with the program.
void capture_new_game(Game& game, const Settings& settings, uint32_t& random_state, uint32_t ticks);

// Whether (x, y) lies in the line of the player to move.
bool in_line(const Game& game, int x, int y);
// A legal capture for the player to move: a non-zero cell of their line.
bool is_legal(const Game& game, int x, int y);
// Whether the player to move has a non-zero cell in their line.
bool has_move(const Game& game);

// Takes (x, y) for the player to move (the player does not change); returns
// what it scored.
int16_t capture_cell(Game& game, int x, int y);
inline void switch_player(Game& game) { game.player = static_cast<int16_t>(1 - game.player); }

// Vertical score - Across score.
inline int score_lead(const Game& game) { return game.vertical_score - game.across_score; }
// "Vertical wins!", "Across wins!  " or "Its a draw!   ".
const char* result_text(const Game& game);

// Non-zero cells of the grid as a percentage of W x W.
int fill_percent(const Game& game);

// The cell's name: column letter and row number ("A1").
void cell_name(int x, int y, char out[4]);
// Reads a name such as "C4" for a W x W grid; false unless it names a cell.
bool parse_cell(const char* name, int size, int& x, int& y);

}  // namespace summet

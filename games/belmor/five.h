#pragma once
// BELMOR's rules and computer player, without a screen: a five-in-a-row
// board on which a stone may only go next to both a white and a black stone.
#include <array>
#include <cstdint>

namespace belmor {

constexpr int MIN_SIZE = 7;
constexpr int MAX_SIZE = 19;
constexpr int DEFAULT_SIZE = 9;
constexpr int MAX_STRIDE = MAX_SIZE + 2;
constexpr int MAX_CELLS = MAX_STRIDE * MAX_STRIDE;
constexpr int GRID_MODES = 4;

// Board codes.
constexpr int16_t OFF_BOARD = -4;  // border or hole
constexpr int16_t EMPTY = 0;
constexpr int16_t WHITE = 1;
constexpr int16_t BLACK = 2;

// Display codes beyond the board codes.
constexpr int HOLE_IMAGE = 3;
constexpr int HINT_IMAGE = 4;

constexpr int NO_VALUE = -32000;

// Chosen on the title screen; kept while the program runs.
struct Settings {
    int size = DEFAULT_SIZE;  // W = H, 7..19
    int grid = 0;             // 0..3
    int lose = 0;             // 1: four in a line loses
};

struct FiveGame {
    Settings settings;
    int stride = DEFAULT_SIZE + 2;
    std::array<int16_t, MAX_CELLS> board{};
    int side = WHITE;  // side to move
    int run = 0;       // R: T when the last scored point completes a run
};

// The line length that ends the game: 5, or 4 when playing to lose.
inline int line_target(const Settings& s) { return 5 - s.lose; }
inline int other_side(int side) { return 3 - side; }
inline int point_index(const FiveGame& g, int x, int y) { return x + y * g.stride; }
inline int16_t point_at(const FiveGame& g, int x, int y) { return g.board[point_index(g, x, y)]; }

// The settings are clamped into their ranges first.
void five_new_game(FiveGame& g);
bool is_legal_point(const FiveGame& g, int x, int y);
bool has_legal_point(const FiveGame& g);
// The value of the point as if `side` played there; sets g.run.
int pattern_score(FiveGame& g, int x, int y, int side);

// The computer's value of a legal point for the side to move: its own score,
// the opponent's shifted right (by 1, or by 3 when playing to lose), and 1
// near the centre of large boards.
int point_value(FiveGame& g, int x, int y);

struct PointChoice {
    bool found = false;
    int x = 0;
    int y = 0;
    int value = NO_VALUE;
};

// Called each time the best point so far changes (the "Hmm..." line).
struct ChoiceWatch {
    void (*best_changed)(void* context, const PointChoice& best) = nullptr;
    void* context = nullptr;
};

// The computer's point for the side to move; draws from `seed` on ties.
PointChoice choose_point(FiveGame& g, uint32_t& seed, const ChoiceWatch& watch = {});

// Scores the point for the side to move (setting g.run) and places the
// stone; true when it completes the run that ends the game. The side to
// move is left as it was.
bool play_point(FiveGame& g, int x, int y);

// The run through (x, y) that ends the game, as show_win finds it: its
// first point and the index step between its points.
struct WinRun {
    bool found = false;
    int start = 0;
    int step = 0;
    int length = 0;  // the whole run; only the first T points blink
};
WinRun find_win_run(const FiveGame& g, int x, int y);

// Point names as the panel prints them: "E5".
void format_point(int x, int y, char (&out)[4]);
// Parses a point name on a board of `size`; false when malformed or off it.
bool parse_point(const char* text, int size, int& x, int& y);

}  // namespace belmor

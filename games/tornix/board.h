// Reversi on square boards of 4 to 19 a side with cut corners: the board
// array, the start position, move testing and flipping, the game record.
#pragma once
#include <array>
#include <cstdint>

namespace tornix {

constexpr int MIN_WIDTH = 4;
constexpr int MAX_WIDTH = 19;
constexpr int MAX_STRIDE = MAX_WIDTH + 2;
constexpr int BOARD_SIZE = MAX_STRIDE * MAX_STRIDE + 1;
constexpr int MAX_SQUARES = MAX_WIDTH * MAX_WIDTH;
constexpr int CORNER_SHAPES = 16;

constexpr int16_t OFF_BOARD = -4;
constexpr int16_t EMPTY = 0;
constexpr int16_t WHITE = 1;
constexpr int16_t BLACK = 2;
constexpr int16_t OFF_BOARD_DISPLAY = 3;  // display code of OFF_BOARD
constexpr int16_t HINT_MARK = 4;

constexpr int RECORD_WORDS = 1999;  // word 0 is the game-file header
constexpr int MAX_RECORD = RECORD_WORDS - 1;
constexpr int TITLE_LENGTH = 170;

enum MoveMode : int { TEST = 0, FLIP = 1, FLIP_AND_DRAW = 2 };

inline int opponent(int side) { return 3 - side; }

struct Settings {
    int16_t board_width = 8;
    int16_t board_height = 8;
    int16_t stride = 10;
    int16_t corner_shape = 0;
    int16_t play_to_lose = 0;
    int32_t level_seconds = 5;
};

struct GameRecord {
    std::array<int16_t, RECORD_WORDS> words{};
    int16_t length = 0;
};

// One empty playable square of the shuffled list the search walks.
struct EmptySquare {
    int8_t x, y;
    int16_t index;
};

// What count_discs last saw; compute_weights and the panel read it.
struct DiscCount {
    int16_t white = 2, black = 2;
    int16_t fill_percent = 0;
    int16_t empty_count = 0;
    std::array<EmptySquare, MAX_SQUARES + 1> empties{};  // numbered from 1
};

struct ReversiGame {
    Settings settings;
    std::array<int16_t, BOARD_SIZE> board{};
    std::array<int16_t, BOARD_SIZE> square_weight{};
    int16_t disc_threshold = 2;  // D, set with the weights
    int16_t side_to_move = BLACK;
    int16_t playable_squares = 0;
    int16_t pass_count = 0;
    int16_t standard_start = 1;
    int16_t first_side = BLACK;
    std::array<int16_t, BOARD_SIZE> initial_board{};
    GameRecord record;
    char title[TITLE_LENGTH + 1] = {};
    DiscCount counts;
    int32_t think_seconds = 0;  // T: seconds the computer used this game
    int16_t timed_moves = 0;    // n: its timed moves
    bool auto_play = false;
    bool end_sound_armed = true;
};

struct MoveTest {
    int legal;
    int value;  // from White's side
    int flips;
};

// The screen's view of a move being played: each turned disc as it turns,
// then the blinking of the placed disc.
struct MoveAnimator {
    virtual ~MoveAnimator() = default;
    virtual void draw_turned(int x, int y) = 0;
    virtual void blink_placed(int x, int y, int colour) = 0;
};

// What a square is drawn as: its code, OFF_BOARD as 3.
inline int display_code(int16_t code) { return code == OFF_BOARD ? OFF_BOARD_DISPLAY : code; }

inline int square_index(const ReversiGame& g, int x, int y) { return x + y * g.settings.stride; }
inline int board_cells(const Settings& s) { return (s.board_height + 2) * s.stride; }

void new_game(ReversiGame& g);
void cut_corner(ReversiGame& g, int a, int b);
int count_playable(const ReversiGame& g);

// Requires board(x, y) = EMPTY. FLIP_AND_DRAW reports each turned square to
// the animator (when there is one).
MoveTest try_move(ReversiGame& g, int x, int y, int side, MoveMode mode, MoveAnimator* animator = nullptr);
MoveTest play_move(ReversiGame& g, int x, int y, int colour, MoveAnimator* animator = nullptr);
void record_pass(ReversiGame& g);
bool has_legal_move(ReversiGame& g, int side);

int move_word(int x, int y, int side);

// Square names: "C4" for column 3, row 4; `out` holds at least 4 characters.
void format_square(int x, int y, char* out);
// Parses a name on the current board; false when it names no square.
bool parse_square(const ReversiGame& g, const char* text, int& x, int& y);

struct Tally {
    int white, black;
};
Tally count_board(const ReversiGame& g);
bool game_over(const ReversiGame& g);
// d > 0 White wins, d < 0 Black wins, 0 a draw (already turned for play to lose).
int result_difference(const ReversiGame& g);
const char* result_text(const ReversiGame& g);
// True the first time it is asked after the game ended (the end sound).
bool take_end_sound(ReversiGame& g);

// A change of the response time starts the averaging afresh.
void set_level(ReversiGame& g, int32_t level_seconds);

}  // namespace tornix

// The board array of the draughts design and what every game derives from
// its size: geometry, square numbers, the playable squares with their
// sentinels, the piece counts, and the men of the set-up.
#pragma once

#include <array>
#include <cstdint>

namespace talven {

constexpr int16_t SQ_DEAD = -8;
constexpr int16_t SQ_EMPTY = 0;
constexpr int16_t BLACK_MAN = 2;
constexpr int16_t BLACK_KING = 3;
constexpr int16_t WHITE_MAN = 4;
constexpr int16_t WHITE_KING = 5;

constexpr int16_t SIDE_BLACK = 2;
constexpr int16_t SIDE_WHITE = 4;

constexpr int MIN_SIDE = 4;
constexpr int MAX_SIDE = 10;
constexpr int BOARD_SIZE = (MAX_SIDE + 2) * (MAX_SIDE + 2);
constexpr int MAX_PLAYABLE = MAX_SIDE * MAX_SIDE / 2;
constexpr int PLAYABLE_SENTINELS = 6;
constexpr int MOVE_HISTORY_SIZE = 1997;

using DraughtsBoard = std::array<int16_t, BOARD_SIZE>;

constexpr int16_t opponent_of(int16_t side) { return static_cast<int16_t>(6 - side); }

// The games' bit sets number the squares from row 1, Black's crowning row,
// at the low bits: bits moved n places toward the side's crowning row, or
// away from it.
template <bool BLACK>
[[gnu::always_inline]] inline uint64_t ahead(uint64_t bits, int n) {
    if constexpr (BLACK) {
        return bits >> n;
    } else {
        return bits << n;
    }
}

template <bool BLACK>
[[gnu::always_inline]] inline uint64_t behind(uint64_t bits, int n) {
    return ahead<!BLACK>(bits, n);
}
constexpr bool is_piece(int16_t code) { return code > 0; }
constexpr bool is_king(int16_t code) { return (code & 1) != 0; }

// How the scan order runs through the array indices.
enum ScanKind : int16_t {
    SCAN_UP = 0,         // ascending indices
    SCAN_DOWN = 1,       // descending indices
    SCAN_ROWS_DOWN = 2,  // rows from the highest, each from its lowest column
};

// Squares of one side's generation scan, in order, cut into blocks.
struct ScanOrder {
    std::array<int16_t, MAX_PLAYABLE + PLAYABLE_SENTINELS> squares;
    std::array<int16_t, MAX_PLAYABLE> block_end;
    int16_t block_count;
    ScanKind kind;
};

struct DraughtsLayout {
    int16_t width = 10, height = 10, stride = 12, last_index = 143;
    int16_t NW = -13, NE = -11, SW = 11, SE = 13;
    int16_t standard_board = 1;
    int16_t playable_count = 0;

    DraughtsBoard squares{};
    std::array<int16_t, BOARD_SIZE> crown_row{};
    std::array<int16_t, BOARD_SIZE> square_number{};
    std::array<int16_t, MAX_PLAYABLE + PLAYABLE_SENTINELS + 1> playable_squares{};
    std::array<int16_t, 6> piece_count{};  // indexed by piece code 2..5
};

inline int square_index(const DraughtsLayout& layout, int row, int column) { return row * layout.stride + column; }
inline int side_piece_count(const DraughtsLayout& layout, int16_t side) {
    return layout.piece_count[side] + layout.piece_count[side + 1];
}

// Stride, last index and the four direction offsets (row 1 is north).
void lay_out_geometry(DraughtsLayout& layout, int width, int height);
// Border and light squares dead, the others empty, without numbers; the
// crowning flags of rows 1 and H (row H's where the two meet).
void lay_out_squares(DraughtsLayout& layout, int corner_parity, int16_t row_1_crown, int16_t row_h_crown);
// Numbers the empty squares from the highest index down (or from index 1
// up) and writes the six border sentinels behind them.
void number_squares(DraughtsLayout& layout, bool from_low);
// White's men from index 1 up, Black's from row H down, each stopping at the
// middle index.
void place_men(DraughtsLayout& layout, int men_per_side);
void count_pieces(DraughtsLayout& layout);
// Men per side for a board: ((H - 2) / 2 x W) / 2.
int16_t default_men(int width, int height);

// Takes a step back on the board: the piece on from again, the jumped piece
// (when there was one) on its square.
inline void take_back_step(DraughtsLayout& g, int from, int to, int16_t piece, int jumped, int16_t taken) {
    g.squares[to] = SQ_EMPTY;
    g.squares[from] = piece;
    if (jumped != 0) g.squares[jumped] = taken;
}

}  // namespace talven

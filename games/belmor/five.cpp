/*
 * Keeps the rules of the game and picks the computer's move by scoring single points, without
 * looking ahead. five_new_game must run first: it sets the stride and a border of OFF_BOARD, which
 * lets the line and neighbour scans go without range checks. choose_point rates the legal points
 * through point_value and pattern_score, and play_point sets the stone and tells whether it
 * completed a line. pattern_score also leaves its finding in g.run, which each further call
 * overwrites.
 */
#include "five.h"

#include <algorithm>

#include "vocab/random.h"

namespace belmor {

namespace {

// Indexed by blocked ends x 8 + run length.
constexpr std::array<int16_t, 24> FIVE_WINS = {
    0, 1,  15, 60, 400, 1000, 0, 0,  //
    0, 0,  3,  6,  30,  1000, 0, 0,  //
    0, -1, 0,  0,  0,   1000, 0, 0,
};
// Same index, but high numbers are bad here, as pattern_score negates the sum. A run of three
// costs 400 with both ends open (index 3), 30 with one blocked (11) and 0 with two (19).
constexpr std::array<int16_t, 24> FOUR_LOSES = {
    0, 10, 60, 400, 1000, 1000, 0, 0,  //
    0, 0,  6,  30,  1000, 1000, 0, 0,  //
    0, -1, 0,  0,   1000, 1000, 0, 0,
};

// First direction of each axis: horizontal, down-left, vertical, down-right.
std::array<int, 4> axis_steps(int stride) { return {1, stride - 1, stride, stride + 1}; }

// Stones of one side in an unbroken row, and 1 in blocked when the row stops at anything but an
// empty point. Four stones in a row end the look with blocked still 0.
struct Look {
    int stones = 0;
    int blocked = 0;
};

// Up to four points from `from` along `step`.
Look look_along(const FiveGame& g, int from, int step, int side) {
    Look look;
    int i = from;
    for (int k = 0; k < 4; ++k) {
        i += step;
        const int16_t c = g.board[i];
        if (c != side) {
            look.blocked = c != EMPTY;
            break;
        }
        ++look.stones;
    }
    return look;
}

void punch_holes(FiveGame& g) {
    const int w = g.settings.size;
    // Grid 1 puts holes 5 points apart, at 2, 7, 12 and so on; grid 2 puts them 4 apart, at 2, 6,
    // 10.
    const int s = 6 - g.settings.grid;
    for (int y = 2; y <= w; y += s)
        for (int x = 2; x <= w; x += s) g.board[point_index(g, x, y)] = OFF_BOARD;
}

void place_start_stones(FiveGame& g) {
    const int w = g.settings.size;
    // Mirrored halves keep the figure centred for odd sizes too. Size 10 gives two crossing
    // diagonals, (4,4) to (7,7) and (4,7) to (7,4); size 11 leaves the middle row and column free.
    const int a = w / 2, a2 = w - a, b = w / 2, b2 = w - b;
    const int black[4][2] = {{a - 1, b - 1}, {a2 + 2, b2 + 2}, {a, b2 + 1}, {a2 + 1, b}};
    const int white[4][2] = {{a, b}, {a2 + 1, b2 + 1}, {a - 1, b2 + 2}, {a2 + 2, b - 1}};
    for (const auto& p : black) g.board[point_index(g, p[0], p[1])] = BLACK;
    for (const auto& p : white) g.board[point_index(g, p[0], p[1])] = WHITE;
}

// For a width of 15 the bonus goes to columns and rows 6 to 9.
int centre_bonus(int x, int y, int w) { return (5 < x && x < w - 5 && 5 < y && y < w - 5) ? 1 : 0; }

}  // namespace

void five_new_game(FiveGame& g) {
    Settings& s = g.settings;
    s.size = std::clamp(s.size, MIN_SIZE, MAX_SIZE);
    s.grid = std::clamp(s.grid, 0, GRID_MODES - 1);
    s.lose = s.lose ? 1 : 0;
    g.stride = s.size + 2;
    g.board.fill(OFF_BOARD);
    for (int y = 1; y <= s.size; ++y)
        for (int x = 1; x <= s.size; ++x) g.board[point_index(g, x, y)] = EMPTY;
    if (s.grid > 0) punch_holes(g);
    // Comes after the holes because a start stone may take a hole's place: size 10 with grid 1 has
    // both at (7,7).
    place_start_stones(g);
    g.side = WHITE;
    g.run = 0;
}

// A stone may go only on an empty point whose eight neighbours include both colours. Border points
// fail the first test, before their neighbours are read.
bool is_legal_point(const FiveGame& g, int x, int y) {
    const int i = point_index(g, x, y);
    if (g.board[i] != EMPTY) return false;
    const int s = g.stride;
    // Holes and the border (-4) have both low bits clear.
    const int seen = g.board[i - s - 1] | g.board[i - s] | g.board[i - s + 1] | g.board[i - 1] | g.board[i + 1] |
                     g.board[i + s - 1] | g.board[i + s] | g.board[i + s + 1];
    return (seen & 3) == 3;
}

bool has_legal_point(const FiveGame& g) {
    for (int y = 1; y <= g.settings.size; ++y)
        for (int x = 1; x <= g.settings.size; ++x)
            if (is_legal_point(g, x, y)) return true;
    return false;
}

// Scores the point as if side had a stone there; the point itself is not read, so it may still be
// empty. With FIVE_WINS, two stones ahead and one blocked end make n = 3 and index 11, worth 6.
int pattern_score(FiveGame& g, int x, int y, int side) {
    const int target = line_target(g.settings);
    const auto& table = g.settings.lose ? FOUR_LOSES : FIVE_WINS;
    const int i = point_index(g, x, y);
    int total = 0;
    g.run = 0;
    for (int step : axis_steps(g.stride)) {
        const Look ahead = look_along(g, i, step, side);
        const Look back = look_along(g, i, -step, side);
        int n = 1 + ahead.stones + back.stones;
        if (n >= target) {
            // Longer runs count as the target, which keeps the index inside its row of the table.
            n = target;
            g.run = target;
        }
        total += table[(ahead.blocked + back.blocked) * 8 + n];
    }
    return g.settings.lose ? -total : total;
}

// Adds what the point is worth to the opponent at a reduced rate: half normally, an eighth in the
// lose mode. An opponent's 60 adds 30; a -60 in the lose mode adds -8.
int point_value(FiveGame& g, int x, int y) {
    const int shift = g.settings.lose ? 3 : 1;
    // The shift rounds a negative score toward minus infinity.
    return pattern_score(g, x, y, g.side) + (pattern_score(g, x, y, other_side(g.side)) >> shift) +
           centre_bonus(x, y, g.settings.size);
}

PointChoice choose_point(FiveGame& g, uint32_t& seed, const ChoiceWatch& watch) {
    PointChoice best;
    const int w = g.settings.size;
    for (int y = 1; y <= w; ++y) {
        for (int x = 1; x <= w; ++x) {
            if (!is_legal_point(g, x, y)) continue;
            const int v = point_value(g, x, y);
            // An equal value replaces the best with a chance of one in four. The random number is
            // drawn only on a tie, so the seed advances with the ties met.
            if (v > best.value || (v == best.value && vocab::next_random(seed) % 4 == 0)) {
                best = {true, x, y, v};
                if (watch.best_changed) watch.best_changed(watch.context, best);
            }
        }
    }
    // With no legal point this is still the default PointChoice.
    return best;
}

bool play_point(FiveGame& g, int x, int y) {
    // Called for g.run alone, which the scoring of other points may have left at any value.
    // Legality is not tested and the side to move is not changed. True means a finished line,
    // which loses in the lose mode.
    pattern_score(g, x, y, g.side);
    g.board[point_index(g, x, y)] = int16_t(g.side);
    return g.run >= line_target(g.settings);
}

// Needs the stone already on the board. On each axis it walks back to the run's first stone and
// counts forward; the first axis long enough is returned, with its full length.
WinRun find_win_run(const FiveGame& g, int x, int y) {
    const int target = line_target(g.settings);
    const int i = point_index(g, x, y);
    const int16_t mover = g.board[i];
    if (mover != WHITE && mover != BLACK) return {};
    for (int step : axis_steps(g.stride)) {
        int start = i;
        while (g.board[start - step] == mover) start -= step;
        int length = 0;
        for (int j = start; g.board[j] == mover; j += step) ++length;
        if (length >= target) return {true, start, step, length};
    }
    return {};
}

// Column 3, row 12 becomes "C12", which with its end mark fills the four bytes, so y must stay
// below 100.
void format_point(int x, int y, char (&out)[4]) {
    out[0] = char('@' + x);
    if (y >= 10) {
        out[1] = char('0' + y / 10);
        out[2] = char('0' + y % 10);
        out[3] = 0;
    } else {
        out[1] = char('0' + y);
        out[2] = 0;
    }
}

// Accepts a capital letter and one or two digits without a leading zero, and nothing after them. x
// and y are written only on success.
bool parse_point(const char* text, int size, int& x, int& y) {
    if (text[0] < 'A' || text[0] > '@' + size) return false;
    int row = 0, digits = 0;
    for (const char* p = text + 1; *p; ++p, ++digits) {
        if (*p < '0' || *p > '9' || digits >= 2 || (digits == 0 && *p == '0')) return false;
        row = row * 10 + (*p - '0');
    }
    if (digits == 0 || row > size) return false;
    x = text[0] - '@';
    y = row;
    return true;
}

}  // namespace belmor

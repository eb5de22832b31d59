/*
 * Holds the rules of the number grid without any screen output: making a grid, finding legal
 * cells, scoring captures and naming cells. The player to move and the cursor together select the
 * line that in_line and has_move look at. capture_cell moves the cursor but not the turn, so
 * switch_player must follow it before the next player's line is tested.
 */
#include "rules.h"

#include "vocab/random.h"

namespace summet {

namespace {

// The remainder less 7 runs from -7 to 15. Values below -2 become empty, -2 and -1 a negator or a
// 1, and 10 to 15 are rescaled: 13 gives 30 inside the grid but 5 in the first row or column.
int16_t draw_cell_value(uint32_t& random_state, int x, int y, bool negators) {
    int v = vocab::next_random(random_state) % 23 - 7;
    if (v < -2) v = 0;
    if (v < 0) v = negators ? NEGATOR : 1;
    if (v > 9) v = (x > 1 && y > 1) ? v * 5 - 35 : v - 8;
    return static_cast<int16_t>(v);
}

void fill_border(Game& game) {
    const int edge = game.size + 1;
    for (int i = 0; i <= edge; ++i) {
        game.grid[game.index(i, 0)] = BORDER;
        game.grid[game.index(i, edge)] = BORDER;
        game.grid[game.index(0, i)] = BORDER;
        game.grid[game.index(edge, i)] = BORDER;
    }
}

}  // namespace

void capture_new_game(Game& game, const Settings& settings, uint32_t& random_state, uint32_t ticks) {
    // A fixed map number is itself the seed, so the same map, size and negator setting give the
    // same grid again.
    random_state = settings.map == 0 ? (ticks & 0xFFFFu) : uint32_t(uint16_t(settings.map));
    int16_t size = settings.size;
    if (size < MIN_SIZE) size = MIN_SIZE;
    if (size > MAX_SIZE) size = MAX_SIZE;
    game.size = size;
    // The stride includes a border cell on each side and must be set before index is used.
    game.stride = static_cast<int16_t>(size + 2);
    game.grid.fill(EMPTY);
    game.auto_play = false;
    game.vertical_score = game.across_score = 0;
    game.cursor_x = game.cursor_y = 1;
    game.player = ACROSS;
    game.negate = 0;
    // Each pair of mirrored cells is drawn twice and the later draw overwrites both, so the grid
    // is symmetric. Skipping the first draw would change every fixed map.
    for (int x = 1; x <= size; ++x) {
        for (int y = 1; y <= size; ++y) {
            const int16_t v = draw_cell_value(random_state, x, y, settings.negators != 0);
            game.grid[game.index(x, y)] = v;
            game.grid[game.index(y, x)] = v;
        }
    }
    fill_border(game);
}

bool in_line(const Game& game, int x, int y) {
    if (x < 1 || y < 1 || x > game.size || y > game.size) return false;
    return game.player == ACROSS ? y == game.cursor_y : x == game.cursor_x;
}

bool is_legal(const Game& game, int x, int y) { return in_line(game, x, y) && game.cell(x, y) != EMPTY; }

bool has_move(const Game& game) {
    for (int i = 1; i <= game.size; ++i) {
        const int16_t v = game.player == ACROSS ? game.cell(i, game.cursor_y) : game.cell(game.cursor_x, i);
        if (v != EMPTY) return true;
    }
    return false;
}

// Expects a legal cell and does not check it. A negator flips the mode and scores 0; while negate
// is on, a 15 scores -15.
int16_t capture_cell(Game& game, int x, int y) {
    int16_t& cell = game.grid[game.index(x, y)];
    int16_t v = cell;
    cell = EMPTY;
    if (v == NEGATOR) {
        game.negate = static_cast<int16_t>(1 - game.negate);
        v = 0;
    }
    if (game.negate) v = static_cast<int16_t>(-v);
    int16_t& score = game.player == ACROSS ? game.across_score : game.vertical_score;
    score = static_cast<int16_t>(score + v);
    game.cursor_x = static_cast<int16_t>(x);
    game.cursor_y = static_cast<int16_t>(y);
    return v;
}

const char* result_text(const Game& game) {
    const int d = score_lead(game);
    if (d > 0) return "Vertical wins!";
    if (d < 0) return "Across wins!  ";
    return "Its a draw!   ";
}

int fill_percent(const Game& game) {
    int filled = 0;
    for (int y = 1; y <= game.size; ++y)
        for (int x = 1; x <= game.size; ++x) filled += game.cell(x, y) != EMPTY;
    // Rounds down, and negators count as filled: 45 cells of 64 give 70.
    return filled * 100 / (game.size * game.size);
}

void cell_name(int x, int y, char out[4]) {
    int n = 0;
    out[n++] = static_cast<char>(0x40 + x);
    if (y >= 10) out[n++] = static_cast<char>('0' + y / 10);
    out[n++] = static_cast<char>('0' + y % 10);
    out[n] = '\0';
}

// Takes one capital letter and one digit, so "C4" gives x = 3, y = 4. A row beyond the grid
// returns false with x and y already written.
bool parse_cell(const char* name, int size, int& x, int& y) {
    const char letter = name[0];
    if (letter < 'A' || letter >= 'A' + size) return false;
    if (name[1] < '1' || name[1] > '9' || name[2] != '\0') return false;
    x = letter - 'A' + 1;
    y = name[1] - '0';
    return y <= size;
}

}  // namespace summet

/*
 * Counts discs and builds the square weights that scan_move sums into move values. compute_weights
 * lays a base, then edges, then corners, and last subtracts for empty neighbours; later steps
 * overwrite or test earlier ones, so their order matters. It depends on the disc counts and fill
 * percentage already being set.
 */
#include "weights.h"

#include <algorithm>
#include <utility>

#include "vocab/random.h"

namespace tornix {

namespace {

constexpr int NEIGHBOUR_PENALTY[9] = {0, 1, 1, 2, 2, 2, 3, 3, 3};

int fill_of(const ReversiGame& g, int white, int black) {
    if (g.playable_squares <= 0) return 0;
    return (white + black) * 100 / g.playable_squares;
}

bool holds_disc(int16_t code) { return code == WHITE || code == BLACK; }

void set_edges(ReversiGame& g, int e) {
    const int w = g.settings.board_width, h = g.settings.board_height;
    int16_t* wt = g.square_weight.data();
    for (int x = 1; x <= w; ++x) {
        wt[square_index(g, x, 1)] = int16_t(e);
        wt[square_index(g, x, h)] = int16_t(e);
    }
    for (int y = 0; y <= h + 1; ++y) {
        wt[square_index(g, 1, y)] = int16_t(e);
        wt[square_index(g, w, y)] = int16_t(e);
    }
}

struct Corner {
    int cv, xv;
};

// One walk away from a corner: along `step`, with `side` the other axis.
void walk_from_corner(ReversiGame& g, const Corner& k, int c0, int step, int side, int steps) {
    int16_t* wt = g.square_weight.data();
    const int16_t* b = g.board.data();
    int p = c0;
    // Skips cells cut off at the corner, so the walk begins at the first real square.
    for (int i = 0; i < steps && b[p] == OFF_BOARD; ++i) p += step;
    const int16_t c = b[p];
    wt[p] = int16_t(k.cv);
    if (wt[p + side] == 0 && c == 0) wt[p + side] = int16_t(k.xv);
    if (wt[p + step + side] == 0 && c == 0) wt[p + step + side] = int16_t(k.xv);
    p += step;
    // The square beside an empty corner takes the low weight, while beside an occupied one it gets
    // 6, extended one further if both hold the same code.
    if (wt[p] < k.cv) {
        wt[p] = int16_t(k.xv);
        if (c != 0) {
            wt[p] = 6;
            if (b[p] == c) wt[p + step] = 6;
        }
    }
}

void weigh_corner(ReversiGame& g, const Corner& k, int x, int y, int dx, int dy) {
    const int w = g.settings.board_width, h = g.settings.board_height;
    const int c0 = square_index(g, x, y);
    // Written before the walks, whose tests for 0 then leave it alone. On an empty board the
    // weight is -14 - 12 = -26.
    g.square_weight[c0 + dx + dy] = int16_t(holds_disc(g.board[c0]) ? 6 : k.xv - 12);
    walk_from_corner(g, k, c0, dx, dy, w - 3);
    // A column walk of W - 3 steps would leave a board shorter than wide.
    walk_from_corner(g, k, c0, dy, dx, std::min(w, h) - 3);
}

void subtract_neighbour_penalty(ReversiGame& g) {
    const int s = g.settings.stride;
    const int16_t* b = g.board.data();
    const int fill = g.counts.fill_percent;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int sq = square_index(g, x, y);
            int k = 0;
            for (int d : {-s - 1, -s, -s + 1, -1, 1, s - 1, s, s + 1}) k += b[sq + d] == EMPTY;
            // Early on, one empty neighbour is forgiven: three empty ones cost 1 instead of 2.
            if (fill < 30 && k > 0) --k;
            g.square_weight[sq] = int16_t(g.square_weight[sq] - NEIGHBOUR_PENALTY[k]);
        }
}

}  // namespace

void count_discs(ReversiGame& g, uint32_t& random) {
    DiscCount& c = g.counts;
    c.white = c.black = 0;
    int k = 0;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int sq = square_index(g, x, y);
            const int16_t code = g.board[sq];
            c.white = int16_t(c.white + (code == WHITE));
            c.black = int16_t(c.black + (code == BLACK));
            if (code != EMPTY) continue;
            ++k;
            c.empties[k] = EmptySquare{int8_t(x), int8_t(y), int16_t(sq)};
            // Swapping each new entry with a random earlier one, or itself, shuffles the list
            // during the scan, so equal moves are met in varying order.
            const int r = vocab::next_random(random) % k + 1;
            std::swap(c.empties[k], c.empties[r]);
        }
    c.empty_count = int16_t(k);
    c.fill_percent = int16_t(fill_of(g, c.white, c.black));
}

// Sets the counts without a scan; the list of empty squares stays as it was.
void set_weight_counts(ReversiGame& g, int white, int black) {
    g.counts.white = int16_t(white);
    g.counts.black = int16_t(black);
    g.counts.fill_percent = int16_t(fill_of(g, white, black));
}

void compute_weights(ReversiGame& g) {
    const int w = g.settings.board_width, h = g.settings.board_height, s = g.settings.stride;
    const int white = g.counts.white, black = g.counts.black, fill = g.counts.fill_percent;
    const int cells = board_cells(g.settings);
    int16_t* wt = g.square_weight.data();
    // leaf_value charges a side holding fewer discs than this; 30 on the board give 4.
    g.disc_threshold = int16_t((white + black) / 15 + 2);
    std::fill(wt, wt + cells, int16_t(g.playable_squares - white - black < 15 ? 1 : 0));
    set_edges(g, fill >= 50 ? 1 : fill >= 30 ? 0 : -1);
    // The weight beside an empty corner rises as the board fills, from -14 when empty to -4 at 60
    // percent.
    const Corner k{g.settings.corner_shape != 0 ? 40 : 80, fill / 6 - 14};
    weigh_corner(g, k, 1, 1, 1, s);
    weigh_corner(g, k, w, 1, -1, s);
    weigh_corner(g, k, 1, h, 1, -s);
    weigh_corner(g, k, w, h, -1, -s);
    if (w < 6)
        for (int i = 0; i < cells; ++i) wt[i] = int16_t(wt[i] / 6 + 1);
    // An occupied square must not make turning its disc look bad, though the neighbour penalty can
    // still lower it afterwards.
    for (int i = 0; i < cells; ++i)
        if (g.board[i] != EMPTY && wt[i] < 0) wt[i] = 0;
    subtract_neighbour_penalty(g);
}

}  // namespace tornix

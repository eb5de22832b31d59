/*
 * Picks a capture by playing ahead to a fixed depth, with the vertical player maximising the score
 * difference and the other minimising it. capture_search copies the game into one context,
 * search_ply walks a line of cells, and search_capture plays a cell and calls search_ply for the
 * reply. They all work on that one context, so a capture must be fully undone before the next is
 * tried.
 */
#include "search.h"

namespace summet {

namespace {

// The search's own copies of the game; every change is undone on the way back.
struct SearchContext {
    std::array<int16_t, GRID_CELLS> grid;
    int16_t size, stride;
    int16_t player;
    int16_t cursor;  // index of the last move's cell
    int16_t vertical_score, across_score;
    int16_t negate;
    int16_t r;  // bonus for early captures
    int16_t depth;
    std::array<int16_t, MAX_DEPTH + 2> best;  // each ply's best value so far
    std::array<int16_t, MAX_DEPTH + 2> best_cell;
    SearchIO& io;
};

// Pushes the result of a finished game far from zero: a lead of 7 gives 20007, a deficit of 7
// gives -20007, and a draw stays 0.
int16_t no_move_value(const SearchContext& c) {
    const int d = c.vertical_score - c.across_score;
    if (d == 0) return 0;
    return static_cast<int16_t>(d > 0 ? d + NO_MOVE_BONUS : d - NO_MOVE_BONUS);
}

int16_t search_ply(SearchContext& c, int p);

// Plays the cell at index i, searches the reply and undoes the capture.
int16_t search_capture(SearchContext& c, int p, int i) {
    const int16_t taken = c.grid[i];
    const int16_t saved_player = c.player, saved_cursor = c.cursor, saved_negate = c.negate, saved_r = c.r;
    const int16_t saved_vertical = c.vertical_score, saved_across = c.across_score;
    c.grid[i] = EMPTY;
    int16_t v = taken;
    // A negator scores nothing itself but flips the mode for the later captures of both players.
    if (v == NEGATOR) {
        c.negate = static_cast<int16_t>(1 - c.negate);
        v = 0;
    }
    if (c.negate) v = static_cast<int16_t>(-v);
    const bool vertical = c.player == VERTICAL;
    if (vertical) {
        c.vertical_score = static_cast<int16_t>(c.vertical_score + v);
    } else {
        c.across_score = static_cast<int16_t>(c.across_score + v);
    }
    // The share shrinks with the ply: a 12 is worth 3 at ply 1 (12 / 4) and 2 at ply 2 (12 / 6).
    // It counts up for Vertical and down for Across.
    if (p < 3) {
        const int16_t share = static_cast<int16_t>(v / (2 * p + 2));
        c.r = static_cast<int16_t>(vertical ? c.r + share : c.r - share);
    }
    c.player = static_cast<int16_t>(1 - c.player);
    c.cursor = static_cast<int16_t>(i);
    const int16_t value = search_ply(c, p + 1);
    c.grid[i] = taken;
    c.player = saved_player;
    c.cursor = saved_cursor;
    c.negate = saved_negate;
    c.r = saved_r;
    c.vertical_score = saved_vertical;
    c.across_score = saved_across;
    return value;
}

int16_t search_ply(SearchContext& c, int p) {
    if (p > c.depth) return static_cast<int16_t>(c.vertical_score - c.across_score + c.r);
    const bool vertical = c.player == VERTICAL;
    int16_t best = vertical ? -NO_BEST : NO_BEST;
    c.best[p] = best;
    c.best_cell[p] = 0;
    // Vertical scans the cursor's column top to bottom, Across its row left to right.
    const int step = vertical ? c.stride : 1;
    // With stride 10 and the cursor at 34, Vertical starts at 14 and steps by 10, while Across
    // starts at 31 and steps by 1.
    const int first = vertical ? c.cursor % c.stride + c.stride : (c.cursor / c.stride) * c.stride + 1;
    for (int n = 0, i = first; n < c.size; ++n, i += step) {
        if (c.grid[i] == EMPTY) continue;
        const int16_t value = search_capture(c, p, i);
        if (vertical ? value <= best : value >= best) continue;
        best = value;
        c.best[p] = best;
        c.best_cell[p] = static_cast<int16_t>(i);
        if (p > 1) {
            const int16_t parent = c.best[p - 1];
            // The ply above belongs to the other player, who already has a choice at least as good
            // for that side, so the cells left here cannot change the outcome.
            if (vertical ? parent <= value : parent >= value) return value;
        } else {
            c.io.show_improvement(i % c.stride, i / c.stride, value);
        }
    }
    // An untouched start value means that the line held no cell, which ends the game.
    if (best == -NO_BEST || best == NO_BEST) return no_move_value(c);
    return best;
}

}  // namespace

int search_depth(int iq, int fill) {
    int depth = iq;
    // With IQ 3 and a fill of 30, the thresholds 52 and 38 apply and the depth becomes 5.
    for (const int threshold : {52, 38, 28, 20}) depth += fill < threshold;
    return depth;
}

SearchResult capture_search(const Game& game, int depth, SearchIO& io) {
    if (depth < 1) depth = 1;
    if (depth > MAX_DEPTH) depth = MAX_DEPTH;
    SearchContext c{game.grid,
                    game.size,
                    game.stride,
                    game.player,
                    static_cast<int16_t>(game.index(game.cursor_x, game.cursor_y)),
                    game.vertical_score,
                    game.across_score,
                    game.negate,
                    0,
                    static_cast<int16_t>(depth),
                    {},
                    {},
                    io};
    SearchResult result;
    result.value = search_ply(c, 1);
    const int cell = c.best_cell[1];
    // The scans start at row 1 or column 1 and never reach index 0, so 0 marks that no cell was
    // found.
    if (cell != 0) {
        result.x = static_cast<int16_t>(cell % c.stride);
        result.y = static_cast<int16_t>(cell / c.stride);
    }
    return result;
}

}  // namespace summet

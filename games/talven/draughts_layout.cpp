/*
 * Builds the draughts board in steps that read each other's results: geometry first, then dead and
 * empty squares, then numbers, then men. Numbering must come before the men, since it takes only
 * squares that are still SQ_EMPTY. The piece counts are read back from the squares, so they are
 * right only when taken after the last change.
 */
#include "draughts_layout.h"

namespace talven {

void lay_out_geometry(DraughtsLayout& g, int width, int height) {
    g.width = static_cast<int16_t>(width);
    g.height = static_cast<int16_t>(height);
    // Two extra columns and rows make the border: width and height 10 give stride 12 and last
    // index 143.
    g.stride = static_cast<int16_t>(width + 2);
    g.last_index = static_cast<int16_t>((height + 2) * g.stride - 1);
    g.NW = static_cast<int16_t>(-g.stride - 1);
    g.NE = static_cast<int16_t>(-g.stride + 1);
    g.SW = static_cast<int16_t>(g.stride - 1);
    g.SE = static_cast<int16_t>(g.stride + 1);
}

void lay_out_squares(DraughtsLayout& g, int corner_parity, int16_t row_1_crown, int16_t row_h_crown) {
    g.squares.fill(SQ_DEAD);
    g.crown_row.fill(0);
    g.square_number.fill(0);
    for (int r = 1; r <= g.height; ++r) {
        const int16_t crown = r == g.height ? row_h_crown : (r == 1 ? row_1_crown : 0);
        for (int c = 1; c <= g.width; ++c) {
            const int i = r * g.stride + c;
            if ((r + c) % 2 != corner_parity) g.squares[i] = SQ_EMPTY;
            g.crown_row[i] = crown;
        }
    }
}

void number_squares(DraughtsLayout& g, bool from_low) {
    int n = 0;
    for (int k = 1; k <= g.last_index; ++k) {
        const int i = from_low ? k : g.last_index + 1 - k;
        if (g.squares[i] != SQ_EMPTY) continue;
        ++n;
        g.square_number[i] = static_cast<int16_t>(n);
        g.playable_squares[n] = static_cast<int16_t>(i);
    }
    g.playable_count = static_cast<int16_t>(n);
    // Index 1 is a dead border square, so a scan past the last number reads SQ_DEAD there.
    for (int k = 1; k <= PLAYABLE_SENTINELS; ++k) g.playable_squares[n + k] = 1;
}

void place_men(DraughtsLayout& g, int men_per_side) {
    // This is 71 on a 10 x 10 board, the border square ending row 5, so neither side's men pass
    // the middle.
    const int middle = g.last_index / 2;
    int placed = 0;
    for (int i = 1; i < middle && placed < men_per_side; ++i) {
        if (g.squares[i] != SQ_EMPTY) continue;
        g.squares[i] = WHITE_MAN;
        ++placed;
    }
    placed = 0;
    for (int i = g.height * g.stride + g.width; i > middle && placed < men_per_side; --i) {
        if (g.squares[i] != SQ_EMPTY) continue;
        g.squares[i] = BLACK_MAN;
        ++placed;
    }
}

void count_pieces(DraughtsLayout& g) {
    g.piece_count.fill(0);
    for (int r = 1; r <= g.height; ++r) {
        for (int c = 1; c <= g.width; ++c) {
            const int16_t code = g.squares[r * g.stride + c];
            if (code >= BLACK_MAN && code <= WHITE_KING) ++g.piece_count[code];
        }
    }
}

// 10 x 10 gives 8 / 2 x 10 / 2 = 20 men, 8 x 8 gives 12.
int16_t default_men(int width, int height) { return static_cast<int16_t>(((height - 2) / 2 * width) / 2); }

}  // namespace talven

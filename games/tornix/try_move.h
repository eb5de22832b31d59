// The move test and flip as one inline routine for the search and perft.
#pragma once
#include "board.h"

namespace tornix {

// The value is the square's own weight plus twice that of each turned disc, negated for Black; it
// is filled in even when the move is illegal. The new disc itself is left for the caller to place,
// and the caller checks that the square is empty.
template <int MODE>
inline MoveTest scan_move(ReversiGame& g, int x, int y, int side, MoveAnimator* animator) {
    int16_t* b = g.board.data();
    const int16_t* w = g.square_weight.data();
    const int s = g.settings.stride;
    const int sq = x + y * s;
    const int16_t opp = int16_t(3 - side);
    MoveTest r{0, w[sq], 0};
    auto line = [&](int d) {
        if (b[sq + d] != opp) return;
        int line_value = w[sq + d];
        int count = 1;
        int p = sq + 2 * d;
        while (b[p] == opp) {
            line_value += w[p];
            ++count;
            p += d;
        }
        // A line counts only if a disc of the mover closes it.
        if (b[p] != side) return;
        r.legal = 1;
        r.value += 2 * line_value;
        r.flips += count;
        if constexpr (MODE != TEST) {
            for (int q = sq + d; q != p; q += d) {
                b[q] = int16_t(side);
                if constexpr (MODE == FLIP_AND_DRAW) {
                    if (animator) animator->draw_turned(q % s, q / s);
                }
            }
        }
    };
    // Within two columns of a side edge, no line that way has room for a disc to turn and one to
    // close it.
    if (x > 2) {
        line(-1);
        line(s - 1);
        line(-s - 1);
    }
    if (x < g.settings.board_width - 1) {
        line(1);
        line(-s + 1);
        line(s + 1);
    }
    line(s);
    line(-s);
    if (side == BLACK) r.value = -r.value;
    return r;
}

}  // namespace tornix

#include "perft.h"

#include <array>

#include "try_move.h"

namespace tornix {

namespace {

struct PerftState {
    ReversiGame& g;
    std::array<int16_t, MAX_SQUARES> empties;
    int empty_count;
    int discs;
};

bool side_can_move(const PerftState& p, int side) {
    const int s = p.g.settings.stride;
    for (int k = 0; k < p.empty_count; ++k)
        if (p.g.board[p.empties[k]] == EMPTY && captures(p.g.board.data(), p.empties[k], side, s)) return true;
    return false;
}

// Flips for `side` at sq; returns the number of discs turned (0: illegal).
int flip_at(int16_t* b, int sq, int side, int s, int16_t* turned, int& count) {
    const int16_t opp = int16_t(3 - side);
    const int before = count;
    for (int d : {-1, s - 1, -s - 1, 1, -s + 1, s + 1, s, -s}) {
        if (b[sq + d] != opp) continue;
        int q = sq + 2 * d;
        while (b[q] == opp) q += d;
        if (b[q] != side) continue;
        for (int r = sq + d; r != q; r += d) {
            b[r] = int16_t(side);
            turned[count++] = int16_t(r);
        }
    }
    return count - before;
}

uint64_t count_leaves(PerftState& p, int side, int depth, bool passed);

uint64_t after_no_move(PerftState& p, int side, int depth, bool passed) {
    if (passed || !side_can_move(p, 3 - side)) return 1;  // neither side can move
    return count_leaves(p, 3 - side, depth - 1, true);
}

uint64_t count_leaves(PerftState& p, int side, int depth, bool passed) {
    if (depth == 0 || p.discs >= p.g.playable_squares) return 1;
    int16_t* b = p.g.board.data();
    const int s = p.g.settings.stride;
    uint64_t leaves = 0;
    bool moved = false;
    std::array<int16_t, 8 * MAX_WIDTH> turned;
    for (int k = 0; k < p.empty_count; ++k) {
        const int sq = p.empties[k];
        if (b[sq] != EMPTY) continue;
        if (depth == 1) {
            if (captures(b, sq, side, s)) ++leaves, moved = true;
            continue;
        }
        int count = 0;
        if (!flip_at(b, sq, side, s, turned.data(), count)) continue;
        moved = true;
        b[sq] = int16_t(side);
        ++p.discs;
        leaves += count_leaves(p, 3 - side, depth - 1, false);
        --p.discs;
        b[sq] = EMPTY;
        for (int i = 0; i < count; ++i) b[turned[i]] = int16_t(3 - side);
    }
    return moved ? leaves : after_no_move(p, side, depth, passed);
}

}  // namespace

uint64_t perft(ReversiGame& g, int depth) {
    PerftState p{g, {}, 0, 0};
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int sq = square_index(g, x, y);
            if (g.board[sq] == EMPTY) p.empties[p.empty_count++] = int16_t(sq);
            p.discs += g.board[sq] == WHITE || g.board[sq] == BLACK;
        }
    return count_leaves(p, g.side_to_move, depth, false);
}

}  // namespace tornix

/*
 * Counts leaves by walking the move tree on the game's own board: count_leaves tries the empty
 * squares for one side and calls itself for the other, while after_no_move handles a position
 * without a move. PerftState carries the squares that were empty at the root and the running disc
 * count; board and count are both put back after a move has been counted.
 */
#include "perft.h"

#include <array>
#include <cstring>

#include "try_move.h"

namespace tornix {

namespace {

// The move test and flip of the game itself; moves are undone by copying
// the rows back, as the search does.
struct PerftState {
    ReversiGame& g;
    std::array<int16_t, MAX_SQUARES> empties;
    int empty_count;
    int discs;
    int region_start, region_length;
};

bool legal_at(PerftState& p, int sq, int side) {
    const int s = p.g.settings.stride;
    return p.g.board[sq] == EMPTY && scan_move<TEST>(p.g, sq % s, sq / s, side, nullptr).legal;
}

bool side_can_move(PerftState& p, int side) {
    for (int k = 0; k < p.empty_count; ++k)
        if (legal_at(p, p.empties[k], side)) return true;
    return false;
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
    std::array<int16_t, BOARD_SIZE> saved;
    bool saved_yet = false;
    for (int k = 0; k < p.empty_count; ++k) {
        const int sq = p.empties[k];
        // The list dates from the root, so squares filled since then are skipped here.
        if (b[sq] != EMPTY) continue;
        if (depth == 1) {
            // At the last ply a legality test is enough, so nothing is flipped or copied.
            if (legal_at(p, sq, side)) ++leaves, moved = true;
            continue;
        }
        if (!saved_yet) {
            std::memcpy(&saved[p.region_start], &b[p.region_start], sizeof(int16_t) * p.region_length);
            saved_yet = true;
        }
        // An illegal try goes on without a restore, so scan_move must leave the board unchanged
        // then.
        if (!scan_move<FLIP>(p.g, sq % s, sq / s, side, nullptr).legal) continue;
        moved = true;
        b[sq] = int16_t(side);
        ++p.discs;
        leaves += count_leaves(p, 3 - side, depth - 1, false);
        --p.discs;
        std::memcpy(&b[p.region_start], &saved[p.region_start], sizeof(int16_t) * p.region_length);
    }
    return moved ? leaves : after_no_move(p, side, depth, passed);
}

}  // namespace

uint64_t perft(ReversiGame& g, int depth) {
    const Settings& s = g.settings;
    // On 8 x 8 the stride is 10: 79 squares from index 11 reach 89, just past the last playing
    // square 88.
    PerftState p{g, {}, 0, 0, s.stride + 1, s.board_height * s.stride + s.board_width + 1 - s.stride};
    for (int y = 1; y <= s.board_height; ++y)
        for (int x = 1; x <= s.board_width; ++x) {
            const int sq = square_index(g, x, y);
            if (g.board[sq] == EMPTY) p.empties[p.empty_count++] = int16_t(sq);
            p.discs += g.board[sq] == WHITE || g.board[sq] == BLACK;
        }
    return count_leaves(p, g.side_to_move, depth, false);
}

}  // namespace tornix

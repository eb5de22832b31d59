/*
 * Counts the leaves of the move tree on bit sets instead of the game's board. perft turns the game
 * into a geometry and two disc sets and picks a board layout; run then picks the build for the
 * current path. The three builds differ in how they count bits, and each passes itself to
 * count_leaves as Self, so the recursion stays inside one build. Mover and other side swap places
 * at each ply.
 */
#include "perft.h"

#include <memory>

#include "bitboard.h"

namespace tornix {

namespace {

using bits::Bits;
using bits::Geometry;

// The leaf count over the bit sets: `p` to move, `o` the other side. At the
// last ply the moves are counted, not made.
template <class L, class Count, uint64_t (*Self)(const Geometry&, Bits<L::N>, Bits<L::N>, int, bool)>
TORNIX_INLINE uint64_t count_leaves(const Geometry& geo, Bits<L::N> p, Bits<L::N> o, int depth, bool passed) {
    using B = Bits<L::N>;
    // Reached only when the caller asks for depth 0: the recursion below ends at depth 1 or 2.
    if (depth == 0) return 1;
    const B moves = bits::legal_moves<L, Count>(geo, p, o);
    if (!moves.any()) {
        // A finished game is one leaf; a forced pass is one ply.
        if (passed || depth == 1 || !bits::legal_moves<L, Count>(geo, o, p).any()) return 1;
        // The sides swap and no disc turns. The opponent was just found to have a move, so the
        // next ply does not pass again.
        return Self(geo, o, p, depth - 1, true);
    }
    if (depth == 1) return uint64_t(moves.template count<Count>());
    uint64_t leaves = 0;
    for (int i = 0; i < L::N; ++i)
        for (uint64_t x = moves.w[i]; x; x &= x - 1) {
            const int bit = i * 64 + std::countr_zero(x);
            const B turned = bits::flips<L>(geo, bit, p, o);
            B mine = p | turned;
            mine.set(bit);
            const B theirs = o ^ turned;
            // Two plies from the end the replies are counted here without a further call: three
            // moves with 5, 0 and 7 replies add 5 + 1 + 7 = 13 leaves.
            if (depth == 2) {
                const int n = bits::legal_moves<L, Count>(geo, theirs, mine).template count<Count>();
                leaves += n ? uint64_t(n) : 1;  // no reply: a pass or the end, one leaf either way
            } else {
                leaves += Self(geo, theirs, mine, depth - 1, false);
            }
        }
    return leaves;
}

template <class L>
uint64_t portable_leaves(const Geometry& geo, Bits<L::N> p, Bits<L::N> o, int depth, bool passed) {
    return count_leaves<L, bits::SoftwareCount, portable_leaves<L>>(geo, p, o, depth, passed);
}

template <class L>
TORNIX_TARGET_POPCNT uint64_t popcnt_leaves(const Geometry& geo, Bits<L::N> p, Bits<L::N> o, int depth, bool passed) {
    return count_leaves<L, bits::HardwareCount, popcnt_leaves<L>>(geo, p, o, depth, passed);
}

template <class L>
TORNIX_TARGET_VECTOR uint64_t vector_leaves(const Geometry& geo, Bits<L::N> p, Bits<L::N> o, int depth, bool passed) {
    return count_leaves<L, bits::VectorCount, vector_leaves<L>>(geo, p, o, depth, passed);
}

template <class L>
uint64_t run(const Geometry& geo, const uint64_t* mover, const uint64_t* other, int depth) {
    const auto p = Bits<L::N>::load(mover), o = Bits<L::N>::load(other);
    switch (bits::path()) {
        case bits::Path::VECTOR: return vector_leaves<L>(geo, p, o, depth, false);
        case bits::Path::POPCNT: return popcnt_leaves<L>(geo, p, o, depth, false);
        default: return portable_leaves<L>(geo, p, o, depth, false);
    }
}

}  // namespace

uint64_t perft(ReversiGame& g, int depth) {
    auto geo = std::make_unique<Geometry>();
    bits::load_geometry(*geo, g);
    uint64_t mover[bits::MAX_WORDS], other[bits::MAX_WORDS];
    bits::load_discs(g, g.side_to_move, mover);
    bits::load_discs(g, opponent(g.side_to_move), other);
    return bits::with_layout(geo->words, geo->doubling, geo->width,
                             [&](auto layout) { return run<decltype(layout)>(*geo, mover, other, depth); });
}

}  // namespace tornix

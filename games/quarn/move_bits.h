// The side to move's pieces as bit sets and its moves as masks by
// direction: what the generation lists, and what perft counts at the last
// ply without a list.
#pragma once

#include <cstdint>

#include "board.h"

#define QUARN_INLINE __attribute__((always_inline)) inline

// Builds for any x86-64 choose the population count instruction at run time.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__POPCNT__)
#define QUARN_POPCNT_AT_RUN_TIME 1
#else
#define QUARN_POPCNT_AT_RUN_TIME 0
#endif

namespace quarn::bits {

using talven::ahead;
using talven::behind;

// The board as one side sees it, with the sizes of its two forward shifts
// (Black's NW and NE, White's SW and SE).
struct SideBits {
    uint64_t own, kings, enemy, enemy_kings, empty;
    int n1, n2;
};

template <bool BLACK>
QUARN_INLINE SideBits side_bits(const Board& b) {
    const PieceBits& p = b.pieces;
    constexpr int s = BLACK ? 0 : 1;
    const uint64_t own = p.men[s] | p.kings[s], enemy = p.men[1 - s] | p.kings[1 - s];
    const int n1 = BLACK ? b.bits.long_step : b.bits.short_step;
    const int n2 = BLACK ? b.bits.short_step : b.bits.long_step;
    return {own, p.kings[s], enemy, p.kings[1 - s], b.bits.playable & ~(own | enemy), n1, n2};
}

// The same board as the other side sees it.
QUARN_INLINE SideBits other_side(const SideBits& v) {
    return {v.enemy, v.enemy_kings, v.own, v.kings, v.empty, v.n2, v.n1};
}

// Pieces by direction in the order a piece lists its moves: forward f1,
// forward f2, then for kings back along f2 and back along f1.
struct DirectionBits {
    uint64_t d[4];
    uint64_t any() const { return d[0] | d[1] | d[2] | d[3]; }
};

template <bool BLACK>
QUARN_INLINE DirectionBits jumpers(const SideBits& v) {
    const int n1 = v.n1, n2 = v.n2;
    return {{v.own & behind<BLACK>(v.enemy, n1) & behind<BLACK>(v.empty, 2 * n1),
             v.own & behind<BLACK>(v.enemy, n2) & behind<BLACK>(v.empty, 2 * n2),
             v.kings & ahead<BLACK>(v.enemy, n2) & ahead<BLACK>(v.empty, 2 * n2),
             v.kings & ahead<BLACK>(v.enemy, n1) & ahead<BLACK>(v.empty, 2 * n1)}};
}

template <bool BLACK>
QUARN_INLINE DirectionBits steppers(const SideBits& v) {
    return {{v.own & behind<BLACK>(v.empty, v.n1), v.own & behind<BLACK>(v.empty, v.n2),
             v.kings & ahead<BLACK>(v.empty, v.n2), v.kings & ahead<BLACK>(v.empty, v.n1)}};
}

// Bits times squares along direction j of the order above.
template <bool BLACK>
QUARN_INLINE uint64_t along(uint64_t bits, const SideBits& v, int j, int times) {
    const int n = (j == 0 || j == 3 ? v.n1 : v.n2) * times;
    return j < 2 ? ahead<BLACK>(bits, n) : behind<BLACK>(bits, n);
}

// The piece on from moves to to; a man that arrives on a crowning square
// is crowned.
QUARN_INLINE void make_step(SideBits& v, uint64_t from, uint64_t to, uint64_t crowning) {
    const uint64_t both = from | to;
    v.own ^= both;
    v.empty ^= both;
    if (v.kings & from) {
        v.kings ^= both;
    } else if (to & crowning) {
        v.kings |= to;
    }
}

// As a step, and the enemy piece on over is taken off.
QUARN_INLINE void make_jump(SideBits& v, uint64_t from, uint64_t over, uint64_t to, uint64_t crowning) {
    make_step(v, from, to, crowning);
    v.enemy ^= over;
    v.enemy_kings &= ~over;
    v.empty ^= over;
}

template <bool BLACK, class AtEnd>
uint64_t follow_routes(const SideBits& v, uint64_t from, int j, uint64_t crowning, const AtEnd& at_end);
template <bool BLACK, class AtEnd>
QUARN_INLINE uint64_t jump_routes(const SideBits& v, uint64_t from, int j, uint64_t crowning, const AtEnd& at_end);

// After the jump that landed on to: at_end at the end of each route (a man
// crowned, or no further jump of the piece), summed.
template <bool BLACK, class AtEnd>
QUARN_INLINE uint64_t routes_on(const SideBits& v, uint64_t to, bool was_king, uint64_t crowning, const AtEnd& at_end) {
    if (!was_king && (to & crowning)) return at_end(v);
    SideBits piece = v;
    piece.own = to;
    piece.kings = was_king ? to : 0;
    const DirectionBits next = jumpers<BLACK>(piece);
    if (!next.any()) return at_end(v);
    uint64_t total = 0;
    for (int j = 0; j < 4; ++j) {
        if (next.d[j]) total += follow_routes<BLACK>(v, to, j, crowning, at_end);
    }
    return total;
}

// The routes of the piece on from that jump along direction j: the first
// jump in line, the further ones (seldom) through follow_routes.
template <bool BLACK, class AtEnd>
QUARN_INLINE uint64_t jump_routes(const SideBits& v, uint64_t from, int j, uint64_t crowning, const AtEnd& at_end) {
    SideBits after = v;
    const uint64_t to = along<BLACK>(from, v, j, 2);
    make_jump(after, from, along<BLACK>(from, v, j, 1), to, crowning);
    return routes_on<BLACK>(after, to, (v.kings & from) != 0, crowning, at_end);
}

template <bool BLACK, class AtEnd>
uint64_t follow_routes(const SideBits& v, uint64_t from, int j, uint64_t crowning, const AtEnd& at_end) {
    return jump_routes<BLACK>(v, from, j, crowning, at_end);
}

// Counts the bits without the processor's instruction (which a baseline
// x86-64 lacks), or with it.
struct PlainBits {
    static QUARN_INLINE int count(uint64_t x) {
#if QUARN_POPCNT_AT_RUN_TIME
        x -= (x >> 1) & 0x5555555555555555ULL;
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
        return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#else
        return __builtin_popcountll(x);
#endif
    }
};

#if QUARN_POPCNT_AT_RUN_TIME
struct ProcessorBits {
    __attribute__((target("popcnt"))) static inline int count(uint64_t x) { return __builtin_popcountll(x); }
};

inline bool processor_counts_bits() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt");
}
#endif

struct OneRoute {
    QUARN_INLINE uint64_t operator()(const SideBits&) const { return 1; }
};

// Complete moves of the side: every capture route to its end once, or
// every step.
template <bool BLACK, class Bits>
QUARN_INLINE uint64_t count_moves(const SideBits& v, uint64_t crowning) {
    const DirectionBits jumps = jumpers<BLACK>(v);
    if (jumps.any()) {
        const OneRoute one;
        uint64_t routes = 0;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            for (uint64_t left = jumps.d[j]; left != 0; left &= left - 1) {
                routes += jump_routes<BLACK>(v, left & (~left + 1), j, crowning, one);
            }
        }
        return routes;
    }
    const DirectionBits steps = steppers<BLACK>(v);
    const int men_steps = Bits::count(steps.d[0]) + Bits::count(steps.d[1]);
    return static_cast<uint64_t>(v.kings ? men_steps + Bits::count(steps.d[2]) + Bits::count(steps.d[3]) : men_steps);
}

}  // namespace quarn::bits

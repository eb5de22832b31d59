// Bit sets over the board array, read from the square codes in one pass:
// bit k stands for the square origin + k, origin being row 1, column 1.
#pragma once

#include <cstdint>

#include "draughts_layout.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talven {

struct SquareMasks {
    SquareBits empty = 0, black = 0, white = 0, kings = 0;
    int origin = 0;
};

inline int bits_origin(const DraughtsLayout& b) { return b.stride + 1; }

inline int count_bits(SquareBits bits) {
    return __builtin_popcountll(static_cast<uint64_t>(bits)) + __builtin_popcountll(static_cast<uint64_t>(bits >> 64));
}

inline int lowest_bit(SquareBits bits) {
    const uint64_t low = static_cast<uint64_t>(bits);
    return low ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<uint64_t>(bits >> 64));
}

inline int highest_bit(SquareBits bits) {
    const uint64_t high = static_cast<uint64_t>(bits >> 64);
    return high ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<uint64_t>(bits));
}

inline SquareBits bit_of(int k) { return static_cast<SquareBits>(1) << k; }

#if defined(__SSE2__)
// The four classes of sixteen squares, one bit per square.
struct SixteenSquares {
    uint64_t empty, black, white, kings;
};

// The codes fit in bytes; bit b of each byte is moved to the top, where the
// byte mask reads it (the dead code has bits 0 to 2 clear).
inline SixteenSquares read_sixteen(const int16_t* sq) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sq));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sq + 8));
    const __m128i codes = _mm_packs_epi16(lo, hi);
    auto top_bits = [](__m128i v) { return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(v))); };
    return {top_bits(_mm_cmpeq_epi8(codes, _mm_setzero_si128())), top_bits(_mm_slli_epi16(codes, 6)),
            top_bits(_mm_slli_epi16(codes, 5)), top_bits(_mm_slli_epi16(codes, 7))};
}

// Blocks of sixteen squares from sq on, at most four.
inline SixteenSquares read_blocks(const int16_t* sq, int blocks) {
    SixteenSquares all{0, 0, 0, 0};
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        if (j == blocks) break;
        const SixteenSquares part = read_sixteen(sq + 16 * j);
        all.empty |= part.empty << (16 * j);
        all.black |= part.black << (16 * j);
        all.white |= part.white << (16 * j);
        all.kings |= part.kings << (16 * j);
    }
    return all;
}

inline SquareBits join_halves(uint64_t low, uint64_t high, SquareBits keep) {
    return ((static_cast<SquareBits>(high) << 64) | low) & keep;
}

// Only the blocks that hold playable squares are read.
inline SquareMasks read_masks(const DraughtsLayout& b) {
    SquareMasks m;
    m.origin = bits_origin(b);
    const int16_t* sq = b.squares.data() + m.origin;
    const int blocks = b.bit_blocks;
    const SixteenSquares low = read_blocks(sq, blocks < 4 ? blocks : 4);
    const SixteenSquares high = blocks > 4 ? read_blocks(sq + 64, blocks - 4) : SixteenSquares{0, 0, 0, 0};
    m.empty = join_halves(low.empty, high.empty, b.playable_bits);
    m.black = join_halves(low.black, high.black, b.playable_bits);
    m.white = join_halves(low.white, high.white, b.playable_bits);
    m.kings = join_halves(low.kings, high.kings, b.playable_bits);
    return m;
}
#else
inline SquareMasks read_masks(const DraughtsLayout& b) {
    SquareMasks m;
    m.origin = bits_origin(b);
    const int16_t* sq = b.squares.data() + m.origin;
    for (int k = 0; k < 128; ++k) {
        if (!(b.playable_bits & bit_of(k))) continue;
        const int16_t code = sq[k];
        if (code == SQ_EMPTY) m.empty |= bit_of(k);
        if (code & 2) m.black |= bit_of(k);
        if (code & 4) m.white |= bit_of(k);
        if (code & 1) m.kings |= bit_of(k);
    }
    return m;
}
#endif

inline SquareBits side_bits(const SquareMasks& m, int side) { return side == SIDE_BLACK ? m.black : m.white; }

// The board as one side sees it.
struct SideView {
    SquareBits empty, own, enemy, men, kings;
    int origin;
    int f1, f2;  // forward directions of the side's men
    bool black;
};

inline SideView view_side(const DraughtsLayout& b, const SquareMasks& masks, int16_t side) {
    SideView v;
    v.empty = masks.empty;
    v.origin = masks.origin;
    v.own = side_bits(masks, side);
    v.enemy = side_bits(masks, opponent_of(side));
    v.men = v.own & ~masks.kings;
    v.kings = v.own & masks.kings;
    v.black = side == SIDE_BLACK;
    v.f1 = v.black ? b.NW : b.SW;
    v.f2 = v.black ? b.NE : b.SE;
    return v;
}

inline SideView view_side(const DraughtsLayout& b, int16_t side) { return view_side(b, read_masks(b), side); }

// Bits moved n squares toward the side's crowning row (Black's lies at the
// low indices), or away from it.
template <bool BLACK>
inline SquareBits ahead(SquareBits bits, int n) {
    if constexpr (BLACK) {
        return bits >> n;
    } else {
        return bits << n;
    }
}

template <bool BLACK>
inline SquareBits behind(SquareBits bits, int n) {
    return ahead<!BLACK>(bits, n);
}

// The men with an enemy piece n squares ahead (or behind) and a free square beyond.
template <bool BLACK>
inline SquareBits jumps_ahead(const SideView& v, int n) {
    return v.men & behind<BLACK>(v.enemy, n) & behind<BLACK>(v.empty, 2 * n);
}

template <bool BLACK>
inline SquareBits jumps_behind(const SideView& v, int n) {
    return v.men & ahead<BLACK>(v.enemy, n) & ahead<BLACK>(v.empty, 2 * n);
}

// The side's men that can jump, by direction: f1, -f1, f2, -f2 (the order in
// which a man lists its jumps).
struct ManJumps {
    SquareBits by_direction[4];
    SquareBits any() const { return by_direction[0] | by_direction[1] | by_direction[2] | by_direction[3]; }
};

// Backward jumps only when back is set; n1 and n2 are the sizes of f1 and f2.
template <bool BLACK>
inline ManJumps man_jumps_by(const SideView& v, bool back, int n1, int n2) {
    const SquareBits none = 0;
    return {{jumps_ahead<BLACK>(v, n1), back ? jumps_behind<BLACK>(v, n1) : none, jumps_ahead<BLACK>(v, n2),
             back ? jumps_behind<BLACK>(v, n2) : none}};
}

// The 10 x 10 and 8 x 8 boards get shifts by constants.
inline ManJumps man_jumps(const SideView& v, bool back) {
    if (v.black) {
        if (v.f1 == -13) return man_jumps_by<true>(v, back, 13, 11);
        if (v.f1 == -11) return man_jumps_by<true>(v, back, 11, 9);
        return man_jumps_by<true>(v, back, -v.f1, -v.f2);
    }
    if (v.f1 == 11) return man_jumps_by<false>(v, back, 11, 13);
    if (v.f1 == 9) return man_jumps_by<false>(v, back, 9, 11);
    return man_jumps_by<false>(v, back, v.f1, v.f2);
}

// The men whose step in forward direction f is free.
inline SquareBits stepping_men(const SideView& v, int f) {
    return v.black ? v.men & behind<true>(v.empty, -f) : v.men & behind<false>(v.empty, f);
}

// Calls visit(square) for every set bit, in the side's scan order.
template <class Visit>
inline void visit_in_scan_order(const DraughtsLayout& b, const ScanOrder& order, SquareBits bits, int origin,
                                Visit&& visit) {
    if (order.kind == SCAN_UP) {
        for (; bits; bits &= bits - 1) visit(origin + lowest_bit(bits));
    } else if (order.kind == SCAN_DOWN) {
        while (bits) {
            const int k = highest_bit(bits);
            bits ^= bit_of(k);
            visit(origin + k);
        }
    } else {
        // Rows from the highest down, each from its lowest column.
        for (int r = b.height; r >= 1; --r) {
            const int shift = (r - 1) * b.stride;
            for (uint32_t row = static_cast<uint32_t>(bits >> shift) & ((1u << b.width) - 1); row; row &= row - 1) {
                visit(origin + shift + __builtin_ctz(row));
            }
        }
    }
}

}  // namespace talven

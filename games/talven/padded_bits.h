// Boards up to 10 x 10 on one 64-bit word: the playable squares of row r,
// column c sit at bit ((r - 1) x S + c) / 2, S being the odd row stride W + 1
// or W + 2. The unused squares between the rows make each diagonal one shift:
// NW and SE by (S + 1) / 2, NE and SW by (S - 1) / 2.
#pragma once

#include <array>
#include <cstdint>

#include "draughts_layout.h"

namespace talven {

constexpr int PADDED_BITS = 64;

struct PaddedLayout {
    uint64_t playable = 0;
    std::array<int8_t, BOARD_SIZE> bit{};           // -1 off the playable squares
    std::array<int16_t, PADDED_BITS> square{};      // the board index of a bit
    std::array<uint64_t, MAX_SIDE + 2> row_bits{};  // the bits of rows 1..H
    int16_t long_shift = 6;                         // NW, SE
    int16_t short_shift = 5;                        // NE, SW
};

// The men and kings of each side, kept up to date through make and unmake.
struct KeptBits {
    uint64_t black = 0, white = 0, kings = 0;
};

// Built from the layout's squares once they are laid out (dead squares off).
void lay_out_padded(const DraughtsLayout& layout, PaddedLayout& padded);
// The pieces as the squares hold them; a dead mark on a playable square
// reads as empty.
KeptBits read_kept_bits(const DraughtsLayout& layout, const PaddedLayout& padded);

inline uint64_t padded_bit(const PaddedLayout& p, int square) { return uint64_t{1} << p.bit[square]; }

// Bits moved one diagonal step: s > 0 toward the high indices (SW, SE), s < 0
// toward the low ones (NW, NE).
inline uint64_t shift_by(uint64_t bits, int s) { return s > 0 ? bits << s : bits >> -s; }

inline int lowest_padded(uint64_t bits) { return __builtin_ctzll(bits); }
inline int highest_padded(uint64_t bits) { return 63 - __builtin_clzll(bits); }

}  // namespace talven

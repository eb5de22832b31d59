/*
 * Numbers a board's playable squares as bits of one 64-bit word, then gathers the pieces into
 * black, white and king words under that numbering. The layout must be built first, since the
 * gathering walks its playable word and square table.
 */
#include "padded_bits.h"

namespace talven {

void lay_out_padded(const DraughtsLayout& g, PaddedLayout& p) {
    const int s = g.width % 2 == 0 ? g.width + 1 : g.width + 2;
    // The stride s is odd, so both halves are whole: width 10 gives 11, shifts 6 and 5, and row
    // 10, column 10 lands on bit 54.
    p.long_shift = static_cast<int16_t>((s + 1) / 2);
    p.short_shift = static_cast<int16_t>((s - 1) / 2);
    p.playable = 0;
    p.bit.fill(-1);
    p.square.fill(0);
    p.row_bits.fill(0);
    for (int r = 1; r <= g.height; ++r) {
        for (int c = 1; c <= g.width; ++c) {
            const int i = r * g.stride + c;
            if (g.squares[i] == SQ_DEAD) continue;
            const int k = ((r - 1) * s + c) / 2;
            p.bit[i] = static_cast<int8_t>(k);
            p.square[k] = static_cast<int16_t>(i);
            p.playable |= uint64_t{1} << k;
            p.row_bits[r] |= uint64_t{1} << k;
        }
    }
}

KeptBits read_kept_bits(const DraughtsLayout& g, const PaddedLayout& p) {
    KeptBits kept;
    for (uint64_t bits = p.playable; bits; bits &= bits - 1) {
        const int k = lowest_padded(bits);
        const int16_t code = g.squares[p.square[k]];
        if (code <= 0) continue;
        const uint64_t bit = uint64_t{1} << k;
        if (code & 2) kept.black |= bit;
        if (code & 4) kept.white |= bit;
        if (code & 1) kept.kings |= bit;
    }
    return kept;
}

}  // namespace talven

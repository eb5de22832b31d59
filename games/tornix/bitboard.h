// The board as bit sets for the search and perft: square (x, y) is bit
// (x - 1) + (y - 1) * W. Boards of up to 64 squares take one word a side,
// larger ones (up to 19 x 19) N words through the same code. All legal moves
// of a side come at once from shift-fills, the discs a move turns from a flip
// function; a move is undone by restoring the two sets.
#pragma once
#include <bit>
#include <cstdint>

#include "board.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace tornix::bits {

constexpr int MAX_WORDS = (MAX_SQUARES + 63) / 64;
constexpr int MAX_BITS = MAX_WORDS * 64;
constexpr int DIRECTIONS = 8;

#if defined(__GNUC__)
#define TORNIX_INLINE [[gnu::always_inline]] inline
#else
#define TORNIX_INLINE inline
#endif

// The population count, the BMI1/BMI2 bit instructions and AVX2 are used
// only where the processor has them: the hot loops are built once for each
// path below and the caller picks one at run time.
#if defined(__x86_64__) && defined(__GNUC__)
#define TORNIX_HAVE_FAST_PATHS 1
#define TORNIX_TARGET_POPCNT __attribute__((target("popcnt")))
#define TORNIX_TARGET_VECTOR __attribute__((target("popcnt,bmi,bmi2,avx2")))
#else
#define TORNIX_HAVE_FAST_PATHS 0
#define TORNIX_TARGET_POPCNT
#define TORNIX_TARGET_VECTOR
#endif

enum class Path { PORTABLE, POPCNT, VECTOR };

// The fastest path the processor runs, no faster than limit_path allows.
Path path();
// The benches and tests measure and compare the slower paths with this.
void limit_path(Path most);

struct SoftwareCount {
    static constexpr bool vector = false;
    static constexpr bool instruction = false;
    TORNIX_INLINE static int popcount(uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ULL);
        x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return int((x * 0x0101010101010101ULL) >> 56);
    }
};

// Compiles to the instruction only inside a function built for it.
struct HardwareCount {
    static constexpr bool vector = false;
    static constexpr bool instruction = true;
    TORNIX_INLINE static int popcount(uint64_t x) { return std::popcount(x); }
};

// As HardwareCount, and the one-word moves from AVX2 lanes.
struct VectorCount : HardwareCount {
    static constexpr bool vector = true;
};

template <int N>
struct Bits {
    uint64_t w[N];

    TORNIX_INLINE static Bits load(const uint64_t* p) {
        Bits b;
        for (int i = 0; i < N; ++i) b.w[i] = p[i];
        return b;
    }
    TORNIX_INLINE void store(uint64_t* p) const {
        for (int i = 0; i < N; ++i) p[i] = w[i];
    }
    TORNIX_INLINE static Bits none() {
        Bits b;
        for (int i = 0; i < N; ++i) b.w[i] = 0;
        return b;
    }
    TORNIX_INLINE friend Bits operator&(Bits a, const Bits& b) {
        for (int i = 0; i < N; ++i) a.w[i] &= b.w[i];
        return a;
    }
    TORNIX_INLINE friend Bits operator|(Bits a, const Bits& b) {
        for (int i = 0; i < N; ++i) a.w[i] |= b.w[i];
        return a;
    }
    TORNIX_INLINE friend Bits operator^(Bits a, const Bits& b) {
        for (int i = 0; i < N; ++i) a.w[i] ^= b.w[i];
        return a;
    }
    TORNIX_INLINE Bits operator~() const {
        Bits b;
        for (int i = 0; i < N; ++i) b.w[i] = ~w[i];
        return b;
    }
    TORNIX_INLINE Bits& operator|=(const Bits& b) { return *this = *this | b; }
    TORNIX_INLINE bool any() const {
        uint64_t a = 0;
        for (int i = 0; i < N; ++i) a |= w[i];
        return a != 0;
    }
    TORNIX_INLINE bool test(int bit) const { return (w[bit >> 6] >> (bit & 63)) & 1; }
    TORNIX_INLINE void set(int bit) { w[bit >> 6] |= uint64_t(1) << (bit & 63); }
    TORNIX_INLINE void clear(int bit) { w[bit >> 6] &= ~(uint64_t(1) << (bit & 63)); }
    // Towards higher squares by k, 0 < k < 64.
    TORNIX_INLINE Bits up(int k) const {
        Bits b;
        for (int i = N - 1; i > 0; --i) b.w[i] = (w[i] << k) | (w[i - 1] >> (64 - k));
        b.w[0] = w[0] << k;
        return b;
    }
    TORNIX_INLINE Bits down(int k) const {
        Bits b;
        for (int i = 0; i < N - 1; ++i) b.w[i] = (w[i] >> k) | (w[i + 1] << (64 - k));
        b.w[N - 1] = w[N - 1] >> k;
        return b;
    }
    template <class Count>
    TORNIX_INLINE int count() const {
        int n = 0;
        for (int i = 0; i < N; ++i) n += Count::popcount(w[i]);
        return n;
    }
};

// One word per side and lines of at most 8 opponents (W, H <= 10) fill in three
// doubling steps; larger boards fill one step at a time while a line goes on.
// WIDTH fixes the row length at compile time (0: the geometry's).
template <int WORDS, bool DOUBLING, int WIDTH = 0>
struct Layout {
    static constexpr int N = WORDS;
    static constexpr bool doubling = DOUBLING;
    static constexpr int width = WIDTH;
};

// Calls f(Layout<...>{}) with the layout of a board of `words` words.
template <class F>
decltype(auto) with_layout(int words, bool doubling, int width, F&& f) {
    switch (words) {
        case 1:
            if (doubling && width == 8) return f(Layout<1, true, 8>{});
            return doubling ? f(Layout<1, true>{}) : f(Layout<1, false>{});
        case 2: return f(Layout<2, false>{});
        case 3: return f(Layout<3, false>{});
        case 4: return f(Layout<4, false>{});
        case 5: return f(Layout<5, false>{});
        default: return f(Layout<6, false>{});
    }
}

// What the bit sets need to know of the board: its size, its squares, and
// per square how far each direction runs and (one word) the squares it crosses.
struct Geometry {
    int width = 0, height = 0;
    int words = 0;
    bool doubling = false;
    uint64_t playable[MAX_WORDS] = {};  // squares that are not cut away
    uint64_t inner[MAX_WORDS] = {};     // squares off the first and last column
    int16_t delta[DIRECTIONS] = {};     // bit step of each direction, positive ones first
    int8_t reach[MAX_SQUARES][DIRECTIONS] = {};
    uint64_t rays[64][DIRECTIONS] = {};  // one word only
    int16_t weight[MAX_BITS] = {};       // square_weight by bit
    // One word: weight + weight_offset bit by bit (weight_planes of them, 0
    // when the spread is too wide), so that a sum of weights is a few counts.
    static constexpr int MAX_PLANES = 10;
    uint64_t weight_plane[MAX_PLANES] = {};
    int weight_planes = 0;
    int weight_offset = 0;
    uint8_t weight_byte[64] = {};  // the same as bytes, when 8 planes hold them
};

// Sets the size and the squares from g's settings and board (OFF_BOARD
// squares are cut); the rays only when the size changed.
void load_geometry(Geometry& geo, const ReversiGame& g);
// The move values' weights, from g.square_weight.
void load_weights(Geometry& geo, const ReversiGame& g);
// Every square's disc of one colour.
void load_discs(const ReversiGame& g, int colour, uint64_t* out);

inline int bit_of(const Geometry& geo, int x, int y) { return (x - 1) + (y - 1) * geo.width; }

// One step at a time while a line goes on: the squares beyond runs of
// `mask` that start next to `p`, above (towards higher bits) and below.
template <int N>
TORNIX_INLINE void fill_apart(const Bits<N>& p, const Bits<N>& mask, int d, Bits<N>& above, Bits<N>& below) {
    Bits<N> fl = mask & p.up(d), fr = mask & p.down(d);
    Bits<N> al = fl, ar = fr;
    while ((fl | fr).any()) {
        fl = mask & fl.up(d);
        fr = mask & fr.down(d);
        al |= fl;
        ar |= fr;
    }
    above = al.up(d);
    below = ar.down(d);
}

template <class L>
TORNIX_INLINE Bits<L::N> fill(const Bits<L::N>& p, const Bits<L::N>& mask, int d) {
    using B = Bits<L::N>;
    if constexpr (L::doubling) {
        B fl = mask & p.up(d), fr = mask & p.down(d);
        fl |= mask & fl.up(d);
        fr |= mask & fr.down(d);
        const B ml = mask & mask.up(d), mr = mask & mask.down(d);
        fl |= ml & fl.up(2 * d);
        fr |= mr & fr.down(2 * d);
        const B ml2 = ml & ml.up(2 * d), mr2 = mr & mr.down(2 * d);
        fl |= ml2 & fl.up(4 * d);
        fr |= mr2 & fr.down(4 * d);
        return fl.up(d) | fr.down(d);
    } else {
        B above, below;
        fill_apart(p, mask, d, above, below);
        return above | below;
    }
}

#if TORNIX_HAVE_FAST_PATHS
// The sum of bytes[b] over the members b of `mask`, 32 bytes at a time.
__attribute__((target("popcnt,bmi,bmi2,avx2"))) inline int vector_byte_sum(uint64_t mask, const uint8_t* bytes) {
    const __m256i select = _mm256_set1_epi64x(int64_t(0x8040201008040201ULL));
    const __m256i low = _mm256_setr_epi64x(0, 0x0101010101010101LL, 0x0202020202020202LL, 0x0303030303030303LL);
    const __m256i high = _mm256_add_epi8(low, _mm256_set1_epi8(4));
    const __m256i m = _mm256_set1_epi64x(int64_t(mask));
    const __m256i zero = _mm256_setzero_si256();
    __m256i a = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(m, low), select), select);
    __m256i b = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(m, high), select), select);
    a = _mm256_and_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes)));
    b = _mm256_and_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32)));
    const __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(a, zero), _mm256_sad_epu8(b, zero));
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return int(_mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1));
}

// The four direction pairs of the doubling fill side by side.
__attribute__((target("popcnt,bmi,bmi2,avx2"))) inline uint64_t vector_fill(uint64_t p, uint64_t o, uint64_t inner,
                                                                            int w) {
    typedef uint64_t Lanes __attribute__((vector_size(32)));
    const Lanes k = {1, uint64_t(w), uint64_t(w + 1), uint64_t(w - 1)}, k2 = k + k, k4 = k2 + k2;
    const Lanes pp = {p, p, p, p};
    const Lanes m = {o & inner, o, o & inner, o & inner};
    Lanes fl = m & (pp << k), fr = m & (pp >> k);
    fl |= m & (fl << k);
    fr |= m & (fr >> k);
    const Lanes ml = m & (m << k), mr = m & (m >> k);
    fl |= ml & (fl << k2);
    fr |= mr & (fr >> k2);
    const Lanes ml2 = ml & (ml << k2), mr2 = mr & (mr >> k2);
    fl |= ml2 & (fl << k4);
    fr |= mr2 & (fr >> k4);
    const Lanes moves = (fl << k) | (fr >> k);
    return moves[0] | moves[1] | moves[2] | moves[3];
}
#endif

// The empty squares where `p` (the side to move) captures discs of `o`.
template <class L, class Cpu = SoftwareCount>
TORNIX_INLINE Bits<L::N> legal_moves(const Geometry& geo, const Bits<L::N>& p, const Bits<L::N>& o) {
    using B = Bits<L::N>;
    const int w = L::width ? L::width : geo.width;
#if TORNIX_HAVE_FAST_PATHS
    if constexpr (Cpu::vector && L::N == 1 && L::doubling) {
        const uint64_t moves = vector_fill(p.w[0], o.w[0], geo.inner[0], w);
        return B{{moves & geo.playable[0] & ~(p.w[0] | o.w[0])}};
    }
#endif
    const B inner = o & B::load(geo.inner);
    const B moves = fill<L>(p, inner, 1) | fill<L>(p, o, w) | fill<L>(p, inner, w + 1) | fill<L>(p, inner, w - 1);
    return moves & B::load(geo.playable) & ~(p | o);
}

// Several words: the legal squares, and in along[d] those that capture in
// direction d (the order of Geometry::delta).
template <int N>
TORNIX_INLINE Bits<N> legal_moves_along(const Geometry& geo, const Bits<N>& p, const Bits<N>& o, Bits<N>* along) {
    using B = Bits<N>;
    const B inner = o & B::load(geo.inner);
    const B empty = B::load(geo.playable) & ~(p | o);
    const int w = geo.width;
    // A square above its run captures downwards: shift k up pairs with direction -k.
    const struct {
        int shift, up_direction, down_direction;
        bool inner;
    } PAIRS[] = {{1, 4, 0, true}, {w, 5, 1, false}, {w + 1, 6, 2, true}, {w - 1, 7, 3, true}};
    B legal = B::none();
    for (const auto& pair : PAIRS) {
        B above, below;
        fill_apart(p, pair.inner ? inner : o, pair.shift, above, below);
        along[pair.up_direction] = above & empty;
        along[pair.down_direction] = below & empty;
        legal |= along[pair.up_direction] | along[pair.down_direction];
    }
    return legal;
}

// The directions in which the move on `bit` captures, one bit each.
template <int N>
TORNIX_INLINE unsigned directions_at(const Bits<N>* along, int bit) {
    unsigned dirs = 0;
    for (int d = 0; d < DIRECTIONS; ++d) dirs |= unsigned(along[d].test(bit)) << d;
    return dirs;
}

// The discs of `o` that `p` turns by playing on `bit`.
template <class L>
TORNIX_INLINE Bits<L::N> flips(const Geometry& geo, int bit, const Bits<L::N>& p, const Bits<L::N>& o) {
    using B = Bits<L::N>;
    if constexpr (L::N == 1) {
        const uint64_t* r = geo.rays[bit];
        const uint64_t pw = p.w[0], ow = o.w[0];
        uint64_t f = 0;
        // Towards higher bits the first square that is not the opponent's is
        // the lowest of the rest of the ray, towards lower bits the highest.
        for (int d = 0; d < DIRECTIONS / 2; ++d) {
            const uint64_t x = r[d] & ~ow;
            const uint64_t closing = x & (0 - x) & pw;
            f |= (closing - (closing != 0)) & r[d];
        }
        for (int d = DIRECTIONS / 2; d < DIRECTIONS; ++d) {
            const uint64_t x = r[d] & ~ow;
            const int top = 63 - std::countl_zero(x | 1);
            const uint64_t closes = (x & pw) >> top & 1;
            f |= r[d] & (~uint64_t(1) << top) & (0 - closes);
        }
        return B{{f}};
    } else {
        B f = B::none();
        for (int d = 0; d < DIRECTIONS; ++d) {
            const int n = geo.reach[bit][d], step = geo.delta[d];
            const int first = bit + step;
            if (n < 2 || !o.test(first)) continue;
            int k = 1, q = first + step;
            while (k < n && o.test(q)) ++k, q += step;
            if (k == n || !p.test(q)) continue;
            for (int s = first; s != q; s += step) f.set(s);
        }
        return f;
    }
}

// Several words: the weights and the number of the discs of `o` turned by
// the move on `bit`, walking only the lines it captures along (`dirs`).
struct LineSum {
    int weights, count;
};

template <int N>
TORNIX_INLINE LineSum scan_lines(const Geometry& geo, int bit, unsigned dirs, const Bits<N>& o) {
    LineSum r{0, 0};
    for (; dirs; dirs &= dirs - 1) {
        const int step = geo.delta[std::countr_zero(dirs)];
        for (int q = bit + step; o.test(q); q += step) r.weights += geo.weight[q], ++r.count;
    }
    return r;
}

// As scan_lines, turning the discs.
template <int N>
TORNIX_INLINE void turn_lines(const Geometry& geo, int bit, unsigned dirs, Bits<N>& p, Bits<N>& o) {
    for (; dirs; dirs &= dirs - 1) {
        const int step = geo.delta[std::countr_zero(dirs)];
        for (int q = bit + step; o.test(q); q += step) {
            p.set(q);
            o.clear(q);
        }
    }
    p.set(bit);
}

// The move's value as try_move gives it, before the sign for Black: the
// placed square's weight and twice each turned square's (`count` of them).
template <class Cpu, int N>
TORNIX_INLINE int move_value(const Geometry& geo, int bit, const Bits<N>& turned, int count) {
#if TORNIX_HAVE_FAST_PATHS
    if constexpr (N == 1 && Cpu::vector) {
        if (geo.weight_planes && geo.weight_planes <= 8)
            return geo.weight[bit] + 2 * (vector_byte_sum(turned.w[0], geo.weight_byte) - geo.weight_offset * count);
    }
#endif
    if constexpr (N == 1 && Cpu::instruction) {
        if (geo.weight_planes) {
            int v = -geo.weight_offset * count;
            for (int j = 0; j < geo.weight_planes; ++j) v += Cpu::popcount(turned.w[0] & geo.weight_plane[j]) << j;
            return geo.weight[bit] + 2 * v;
        }
    }
    int v = 0;
    for (int i = 0; i < N; ++i)
        for (uint64_t x = turned.w[i]; x; x &= x - 1) v += geo.weight[i * 64 + std::countr_zero(x)];
    return geo.weight[bit] + 2 * v;
}

}  // namespace tornix::bits

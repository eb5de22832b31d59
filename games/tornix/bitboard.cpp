/*
 * Turns a game's board, weights and discs into the bit sets and tables that the inline move
 * functions read, and picks the fastest code path the processor can run. load_geometry must come
 * before load_weights, which relies on the size and word count it sets; load_discs takes the size
 * from the game itself. The chosen path is one state for the whole program, detected at first use
 * and changed by limit_path.
 */
#include "bitboard.h"

#include <algorithm>

namespace tornix::bits {

namespace {

// Positive bit steps first: right, down, down-right, down-left; then their opposites.
constexpr int DX[DIRECTIONS] = {1, 0, 1, -1, -1, 0, -1, 1};
// Direction d + 4 is the opposite of d. On a board 8 wide the bit steps are 1, 8, 9, 7, -1, -8,
// -9, -7.
constexpr int DY[DIRECTIONS] = {0, 1, 1, 1, 0, -1, -1, -1};

Path detect_path() {
#if TORNIX_HAVE_FAST_PATHS
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt")) return Path::PORTABLE;
    const bool v3 = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
    return v3 ? Path::VECTOR : Path::POPCNT;
#else
    return Path::PORTABLE;
#endif
}

Path& chosen_path() {
    static Path chosen = detect_path();
    return chosen;
}

void set_bit(uint64_t* words, int bit) { words[bit >> 6] |= uint64_t(1) << (bit & 63); }

// Rays and reach run to the board's edge and cross cut squares too, so they depend on the size
// alone and stay valid until it changes.
void load_rays(Geometry& geo) {
    const int w = geo.width, h = geo.height;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            const int bit = bit_of(geo, x, y);
            for (int d = 0; d < DIRECTIONS; ++d) {
                int n = 0;
                uint64_t ray = 0;
                for (int cx = x + DX[d], cy = y + DY[d]; cx >= 1 && cx <= w && cy >= 1 && cy <= h;
                     cx += DX[d], cy += DY[d]) {
                    ++n;
                    if (geo.words == 1) ray |= uint64_t(1) << bit_of(geo, cx, cy);
                }
                geo.reach[bit][d] = int8_t(n);
                if (geo.words == 1) geo.rays[bit][d] = ray;
            }
        }
}

}  // namespace

Path path() { return chosen_path(); }

// The enumerators run from slowest to fastest, so min picks the slower. Detecting afresh lets a
// later call raise the limit again.
void limit_path(Path most) { chosen_path() = std::min(most, detect_path()); }

void load_geometry(Geometry& geo, const ReversiGame& g) {
    const int w = g.settings.board_width, h = g.settings.board_height;
    const bool resized = geo.width != w || geo.height != h;
    geo.width = w;
    geo.height = h;
    geo.words = (w * h + 63) / 64;
    geo.doubling = geo.words == 1 && w <= 10 && h <= 10;
    for (int i = 0; i < MAX_WORDS; ++i) geo.playable[i] = geo.inner[i] = 0;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            const int bit = bit_of(geo, x, y);
            if (g.board[square_index(g, x, y)] != OFF_BOARD) set_bit(geo.playable, bit);
            // Sideways and diagonal fills run through these squares only; a run through an outer
            // column would wrap into a neighbouring row.
            if (x > 1 && x < w) set_bit(geo.inner, bit);
        }
    for (int d = 0; d < DIRECTIONS; ++d) geo.delta[d] = int16_t(DX[d] + DY[d] * w);
    if (resized) load_rays(geo);
}

void load_weights(Geometry& geo, const ReversiGame& g) {
    int low = 0, high = 0;
    for (int y = 1; y <= geo.height; ++y)
        for (int x = 1; x <= geo.width; ++x) {
            const int w = g.square_weight[square_index(g, x, y)];
            geo.weight[bit_of(geo, x, y)] = int16_t(w);
            low = std::min(low, w);
            high = std::max(high, w);
        }
    // low and high start at 0, so the offset is never negative. Weights from -20 to 100 give a
    // spread of 120, hence 7 planes and an offset of 20.
    const int planes = std::bit_width(unsigned(high - low));
    geo.weight_planes = geo.words == 1 && planes <= Geometry::MAX_PLANES ? planes : 0;
    geo.weight_offset = -low;
    for (uint64_t& plane : geo.weight_plane) plane = 0;
    for (uint8_t& byte : geo.weight_byte) byte = 0;
    // With 9 or 10 planes the cast drops high bits; move_value reads these bytes only up to 8
    // planes.
    for (int bit = 0; bit < geo.width * geo.height && geo.weight_planes; ++bit)
        geo.weight_byte[bit] = uint8_t(geo.weight[bit] - low);
    for (int bit = 0; bit < geo.width * geo.height && geo.weight_planes; ++bit)
        for (int j = 0; j < geo.weight_planes; ++j)
            if ((geo.weight[bit] - low) >> j & 1) geo.weight_plane[j] |= uint64_t(1) << bit;
}

void load_discs(const ReversiGame& g, int colour, uint64_t* out) {
    const int w = g.settings.board_width;
    for (int i = 0; i < MAX_WORDS; ++i) out[i] = 0;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= w; ++x)
            if (g.board[square_index(g, x, y)] == colour) set_bit(out, (x - 1) + (y - 1) * w);
}

}  // namespace tornix::bits

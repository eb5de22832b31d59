/*
 * Turns pictures written as rows of characters into packed bitmaps, by constexpr code that can run
 * at compile time. Each group of eight characters becomes one byte, once per colour plane or once
 * for a single image, and the set templates lay the pictures end to end. Grid rows need at least 8
 * * bytes_wide characters, since no length is checked.
 */
#pragma once
// Packing of the text-grid pictures into the bitmap formats: four plane
// images (EGA/VGA) or one image (CGA), bit 7 of a byte the leftmost pixel.
#include <array>
#include <cstdint>

namespace boardshell::art {

// '.' and '0'..'9', 'a'..'f': EGA colour numbers.
constexpr int colour_of(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

constexpr bool white_of(char c) { return c != '.' && c != ' '; }

constexpr void pack_planes_into(const char* const* grid, int bytes_wide, int rows, uint8_t* out) {
    for (int p = 0; p < 4; ++p)
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < bytes_wide; ++k) {
                int byte = 0;
                // Bit p of the colour goes to plane p: 'a' is 10, binary 1010, so it sets its
                // pixel in planes 1 and 3.
                for (int b = 0; b < 8; ++b) byte = byte << 1 | (colour_of(grid[r][k * 8 + b]) >> p & 1);
                // Planes follow one another whole: at 7 bytes by 42 rows, plane 2 starts at byte
                // 588.
                out[(p * rows + r) * bytes_wide + k] = uint8_t(byte);
            }
}

constexpr void pack_mono_into(const char* const* grid, int bytes_wide, int rows, uint8_t* out) {
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < bytes_wide; ++k) {
            int byte = 0;
            for (int b = 0; b < 8; ++b) byte = byte << 1 | (white_of(grid[r][k * 8 + b]) ? 1 : 0);
            out[r * bytes_wide + k] = uint8_t(byte);
        }
}

template <int B, int N, int H>
constexpr std::array<uint8_t, N * B * H * 4> planes_set(const char* const (&grids)[N][H]) {
    std::array<uint8_t, N * B * H * 4> out{};
    for (int i = 0; i < N; ++i) pack_planes_into(grids[i], B, H, out.data() + i * B * H * 4);
    return out;
}

template <int B, int N, int H>
constexpr std::array<uint8_t, N * B * H> mono_set(const char* const (&grids)[N][H]) {
    std::array<uint8_t, N * B * H> out{};
    for (int i = 0; i < N; ++i) pack_mono_into(grids[i], B, H, out.data() + i * B * H);
    return out;
}

}  // namespace boardshell::art

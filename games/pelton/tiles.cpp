/*
 * Converts pictures typed as '#' and '.' into one-bit masks of 20 bytes, stored by tile code.
 * Grids are first copied into strings, which can be shifted, mirrored, cut in three or have a
 * digit punched out, and pack then writes the bits. The plane, the shifted bomb and the numbered
 * bricks are derived this way, while the other tiles go in as drawn. The whole set is built on the
 * first call of tile_bitmaps, after a compile-time check of the shapes.
 */
#include "tiles.h"

#include <cstddef>
#include <string>

namespace pelton {

namespace {

constexpr int W = 16;
constexpr int H = 10;
// With 4 of the 48 columns free, the plane can be shifted by half a byte and still fit in three
// tiles.
constexpr int PLANE_W = 44;  // three tiles less the 4-pixel step
constexpr int DIGIT_W = 10;

using Grid = std::array<const char*, H>;

// The plane flying right, tail to nose.
// The art keeps one row a line.
// clang-format off
constexpr std::array<const char*, H> PLANE = {
    "............................................",
    "###.........................................",
    ".###.......................#####........#...",
    ".#####....................##..###.......#...",
    ".#########################################..",
    "..##########################################",
    "...#######################################..",
    "........#############.........######....#...",
    "...........########.....................#...",
    "............................................",
};

// With no bit set, this is what the world draws over an old plane or bomb position to erase it.
constexpr Grid BLANK = {
    "................", "................", "................", "................", "................",
    "................", "................", "................", "................", "................",
};

// The surface falls from the top left corner to row 7 at the right edge. SLOPE_UP_ART is this grid
// mirrored, so a change to one belongs in the other too. The terrain code picks among the slopes
// and level ground by adding -1, 0 or 1 to LEVEL_GROUND, so their three codes must stay
// consecutive.
constexpr Grid SLOPE_DOWN_ART = {
    "##..............", "####............", "#####...........", "#.#####.........", "#########.......",
    "###.#######.....", "#############...", "##.#######.#####", "################", "####.#######.###",
};

// The top five rows are clear: the surface lies about halfway down the cell.
constexpr Grid LEVEL_GROUND_ART = {
    "................", "................", "................", "................", "................",
    "..#.....#....#..", "################", "#######.########", "###.#######.####", "################",
};

constexpr Grid SLOPE_UP_ART = {
    "..............##", "............####", "...........#####", ".........#####.#", ".......#########",
    ".....#######.###", "...#############", "#####.#######.##", "################", "###.#######.####",
};

// Filled to all four edges, so that stacked rocks join without a gap.
constexpr Grid ROCK_ART = {
    "####.#######.###", "################", "##.#######.#####", "########.#######", "#.#######.####.#",
    "################", "#####.#######.##", "##.#############", "########.####.##", "################",
};

// Falling, pointing down; drawn at both 4-pixel phases, so it keeps to
// the left 12 pixels.
constexpr Grid BOMB_ART = {
    "..#....#........", "..######........", "...####.........", "..######........", ".########.......",
    ".########.......", "..######........", "...####.........", "................", "................",
};

constexpr Grid STRIPES_ART = {
    "################", "................", "################", "................", "################",
    "................", "################", "................", "################", "................",
};

// Drawn while a bomb eats its way down through a column of targets.
constexpr Grid SINKING_ART = {
    "......#..#......", "......####......", ".......##.......", "..#...####...#..", ".....######.....",
    ".#...######...#.", ".....######.....", "..#...####...#..", ".......##.......", "................",
};

constexpr Grid SINKING_2_ART = {
    "......#..#......", ".#....####....#.", ".......##.......", "......####......", "...#.######.#...",
    ".....######.....", "...#.######.#...", "......####......", ".#.....##.....#.", "................",
};

// The targets are drawn for the tall pixels of 640 x 200: fourteen wide
// by six or seven high is about square on the screen, and a pixel
// column is left free each side so that neighbours stay apart.
constexpr Grid CRYSTAL_ART = {
    "................", "......####......", "....##.##.##....", "..##...##...##..", ".#.....##.....#.",
    "..##...##...##..", "....##.##.##....", "......####......", "................", "................",
};

constexpr Grid RING_ART = {
    "................", "....########....", "..###......###..", ".##..........##.", ".##..........##.",
    "..###......###..", "....########....", "................", "................", "................",
};

// Also one of the two tiles of the title border, together with SMALL_CROSS_ART.
constexpr Grid STAR_ART = {
    "................", ".......##.......", "......####......", ".##############.", "...##########...",
    ".....######.....", "....###..###....", "...##......##...", "................", "................",
};

constexpr Grid DIAMOND_ART = {
    "................", ".......##.......", ".....##..##.....", "...##......##...", ".##..........##.",
    "...##......##...", ".....##..##.....", ".......##.......", "................", "................",
};

constexpr Grid CREATURE_1_ART = {
    "...#........#...", "....#......#....", "...##########...", "..###.####.###..", ".##############.",
    ".#.##########.#.", ".#.#........#.#.", "....###..###....", "................", "................",
};

constexpr Grid CREATURE_2_ART = {
    "......####......", "...##########...", "..############..", "..###..##..###..", "..############..",
    "....###..###....", "...##.####.##...", ".##..........##.", "................", "................",
};

constexpr Grid BALL_ART = {
    "................", "....########....", "..###..#######..", ".###..#########.", ".##############.",
    "..############..", "....########....", "................", "................", "................",
};

constexpr Grid ARROW_ART = {
    "................", ".........##.....", ".........####...", "#############...", "###############.",
    "#############...", ".........####...", ".........##.....", "................", "................",
};

constexpr Grid JEWEL_ART = {
    "................", "...##########...", "..#..#....#..#..", ".##############.", "..###..##..###..",
    "....##.##.##....", "......####......", ".......##.......", "................", "................",
};

constexpr Grid SMALL_CROSS_ART = {
    "................", "......####......", "......####......", ".##############.", ".##############.",
    "......####......", "......####......", "................", "................", "................",
};

constexpr Grid UP_ARROW_ART = {
    ".......##.......", "......####......", ".....######.....", "....########....", "......####......",
    "......####......", "......####......", "......####......", "......####......", "................",
};

constexpr Grid HEART_ART = {
    "................", "..####....####..", ".######..######.", ".##############.", ".##############.",
    "..############..", "....########....", "......####......", "................", "................",
};

// Digits 1..7, cut out of a brick: ten pixels wide and seven rows high,
// two-pixel strokes, so that they read on the tall pixels of 640 x 200.
constexpr const char* DIGITS[7][7] = {
    {"....##....", "..####....", "....##....", "....##....", "....##....", "....##....", "..######.."},
    {".########.", "##......##", "........##", ".########.", "##........", "##........", "##########"},
    {".########.", "##......##", "........##", "...######.", "........##", "##......##", ".########."},
    {"##.....##.", "##.....##.", "##.....##.", "##########", ".......##.", ".......##.", ".......##."},
    {"##########", "##........", "##........", "#########.", "........##", "##......##", ".########."},
    {".########.", "##........", "##........", "#########.", "##......##", "##......##", ".########."},
    {"##########", "........##", ".......##.", "......##..", ".....##...", "....##....", "....##...."},
};

// The last row is blank, which keeps bricks stacked in a column apart.
constexpr Grid BRICK = {
    "..############..", ".##############.", ".##############.", ".##############.", ".##############.",
    ".##############.", ".##############.", ".##############.", "..############..", "................",
};

// clang-format on

using Rows = std::array<std::string, H>;

// The grids are constant; the steps below need strings they can edit.
Rows rows_of(const Grid& g) {
    Rows r;
    for (int y = 0; y < H; ++y) r[y] = g[y];
    return r;
}

// Pads on the left and cuts back to the old width, so whatever passes the right edge is lost.
// Shifting the bomb by 4 loses nothing, since its last four columns are blank. pixels must not be
// negative.
Rows shifted_right(const Rows& g, int pixels) {
    Rows r;
    for (int y = 0; y < H; ++y) r[y] = (std::string(pixels, '.') + g[y]).substr(0, g[y].size());
    return r;
}

// Takes the whole picture, not one tile: mirroring a 48-column plane before it is cut also puts
// the nose in tile 0.
Rows mirrored(const Rows& g) {
    Rows r;
    for (int y = 0; y < H; ++y) r[y] = std::string(g[y].rbegin(), g[y].rend());
    return r;
}

// Tile k (0..2) of a picture three tiles wide.
Rows third(const Rows& wide, int k) {
    // Tile 1 takes columns 16 to 31. A row must be 48 wide, or the last tile comes out short or
    // substr throws.
    Rows r;
    for (int y = 0; y < H; ++y) r[y] = wide[y].substr(size_t(W * k), W);
    return r;
}

// d must be 1..7. The digit covers rows 1 to 7 and columns 3 to 12, leaving a two-pixel rim of
// brick at the sides and one row above and below. The top pixel of the 1, at column 4 of its grid,
// clears column 7 of the tile.
Rows digit_tile(int d) {
    Rows r = rows_of(BRICK);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < DIGIT_W; ++x)
            if (DIGITS[d - 1][y][x] == '#') r[y + 1][size_t(x + 3)] = '.';
    return r;
}

// Packs one tile into its 20 bytes, two to a row, leftmost pixel in bit 7. The top row of BRICK,
// "..############..", becomes 0x3F 0xFC.
void pack(TileBitmaps& out, int code, const Rows& g) {
    for (int y = 0; y < H; ++y) {
        for (int half = 0; half < 2; ++half) {
            uint8_t byte = 0;
            for (int b = 0; b < 8; ++b) {
                size_t x = size_t(half * 8 + b);
                // A row shorter than 16 counts as clear on the right.
                if (x < g[y].size() && g[y][x] == '#') byte |= uint8_t(0x80 >> b);
            }
            // Row 4 of tile 3, right half, is byte 60 + 8 + 1 = 69.
            out[size_t(code * TILE_BYTES + y * 2 + half)] = byte;
        }
    }
}

// Makes twelve tiles from one picture: two directions, two 4-pixel phases and three tiles each.
// Tiles are placed at multiples of 8 pixels while the plane moves by 4, so odd positions need the
// shifted set.
void pack_plane(TileBitmaps& out) {
    Rows flush;
    // Padding on the right gives the plane at columns 0 to 43.
    for (int y = 0; y < H; ++y) flush[y] = std::string(PLANE[y]) + std::string(3 * W - PLANE_W, '.');
    // The same plane at columns 4 to 47, its blank margin now on the left.
    Rows step = shifted_right(flush, 3 * W - PLANE_W);
    for (int k = 0; k < 3; ++k) {
        pack(out, PLANE_RIGHT + k, third(flush, k));
        pack(out, PLANE_RIGHT_SHIFTED + k, third(step, k));
        // Mirroring swaps the margins: flush had its blanks on the right and now has them on the
        // left, so it serves as the shifted plane. For the same reason the unshifted left plane
        // below comes from step.
        pack(out, PLANE_LEFT_SHIFTED + k, third(mirrored(flush), k));
        pack(out, PLANE_LEFT + k, third(mirrored(step), k));
    }
}

// The codes whose picture is packed as it stands. These 21, the shifted bomb, seven digits and
// twelve plane tiles make up the 41. A new plain tile needs an entry here, which also brings it
// under the shape check.
constexpr std::pair<int, const Grid*> DRAWN[] = {
    {SKY, &BLANK},
    {SLOPE_DOWN, &SLOPE_DOWN_ART},
    {LEVEL_GROUND, &LEVEL_GROUND_ART},
    {SLOPE_UP, &SLOPE_UP_ART},
    {ROCK, &ROCK_ART},
    {BOMB, &BOMB_ART},
    {STRIPES, &STRIPES_ART},
    {SINKING_BOMB_2, &SINKING_2_ART},
    {CRYSTAL, &CRYSTAL_ART},
    {RING, &RING_ART},
    {STAR, &STAR_ART},
    {DIAMOND, &DIAMOND_ART},
    {SINKING_BOMB, &SINKING_ART},
    {CREATURE_1, &CREATURE_1_ART},
    {CREATURE_2, &CREATURE_2_ART},
    {BALL, &BALL_ART},
    {ARROW, &ARROW_ART},
    {JEWEL, &JEWEL_ART},
    {SMALL_CROSS, &SMALL_CROSS_ART},
    {UP_ARROW, &UP_ARROW_ART},
    {HEART, &HEART_ART},
};

// Accepts rows of exactly width characters, each '#' or '.'. It is constexpr so that the check
// costs nothing at run time.
constexpr bool well_formed(const char* const* rows, int count, int width) {
    for (int y = 0; y < count; ++y) {
        int n = 0;
        for (const char* c = rows[y]; *c; ++c, ++n)
            if (*c != '#' && *c != '.') return false;
        if (n != width) return false;
    }
    return true;
}

// Digits and plane have widths of their own, so they are checked apart from the 16-column grids.
constexpr bool all_well_formed() {
    for (const auto& d : DRAWN)
        if (!well_formed(d.second->data(), H, W)) return false;
    for (const auto& digit : DIGITS)
        if (!well_formed(digit, 7, DIGIT_W)) return false;
    return well_formed(PLANE.data(), H, PLANE_W) && well_formed(BRICK.data(), H, W);
}
// A slip in the art stops the build. digit_tile and third index by these widths without a check of
// their own.
static_assert(all_well_formed(), "every tile grid is 16 x 10 of '#' and '.'");

TileBitmaps build_tiles() {
    TileBitmaps out{};
    for (const auto& [code, grid] : DRAWN) pack(out, code, rows_of(*grid));
    // For odd bomb positions, which lie 4 pixels into a byte.
    pack(out, BOMB_SHIFTED, shifted_right(rows_of(BOMB_ART), 4));
    for (int d = 1; d <= 7; ++d) pack(out, DIGIT_1 + d - 1, digit_tile(d));
    pack_plane(out);
    return out;
}

}  // namespace

// Built once and kept to the end of the program, so the data pointer that connect_world hands to
// the console stays valid.
const TileBitmaps& tile_bitmaps() {
    static const TileBitmaps tiles = build_tiles();
    return tiles;
}

// Reads back with the layout pack writes: x = 13 is the second byte of the row, mask 0x04. The
// arguments are not checked; x must be 0..15 and y 0..9.
bool tile_pixel(int code, int x, int y) {
    return tile_bitmaps()[size_t(code * TILE_BYTES + y * 2 + x / 8)] & (0x80 >> (x % 8));
}

}  // namespace pelton

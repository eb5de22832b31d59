/*
 * Turns text drawings of the tiles into packed bit images for the two colour modes, and reads
 * single pixels back out of them. make_tile_images goes through the tile codes, fetches each
 * drawing from ART through tile_art and hands it to pack_ega and pack_cga, which use art_colour to
 * turn characters into bits. The packers only set bits, so they depend on TileImages starting
 * zeroed. ega_pixel and cga_pixel follow the same byte layout in reverse, so a packer and its
 * reader have to change together.
 */
#include "tiles.h"

namespace zorb {

namespace {

// Zorb, arms down and arms up.
constexpr TileArt HERO_ART = {
    "......EEEE......", ".....EEEEEE.....", ".....E9999E.....", ".....E9FF9E.....",
    ".....EEEEEE.....", "......EEEE......", "....BBBBBBBB....", "...BBBBBBBBBB...",
    "...BB.BBBB.BB...", "...BB.BBBB.BB...", "...EE.BBBB.EE...", "......BBBB......",
    "......B..B......", "......B..B......", ".....BB..BB.....", "....EEE..EEE....",
};
// The raised hands on row 2 and the feet on row 15 fall on rows the two-colour image leaves out,
// so there the arms end at the row 3 wrists.
constexpr TileArt HERO_ALT_ART = {
    "......EEEE......", ".....EEEEEE.....", "EE...E9999E...EE", ".BB..E9FF9E..BB.",
    "..BB.EEEEEE.BB..", "...BB.EEEE.BB...", "....BBBBBBBB....", ".....BBBBBB.....",
    "......BBBB......", "......BBBB......", "......BBBB......", "......BBBB......",
    ".....BB..BB.....", "....BB....BB....", "...BB......BB...", "..EEE......EEE..",
};
// C is 1100 in binary and 7 is 0111, so the diagonals go to planes 2 and 3 and the upright bars to
// planes 0 to 2.
constexpr TileArt TRAP_ART = {
    "C......77......C", ".C.....77.....C.", "..C....77....C..", "...C...77...C...",
    "....C..77..C....", ".....C.77.C.....", "......CCCC......", "7777777CC7777777",
    "7777777CC7777777", "......CCCC......", ".....C.77.C.....", "....C..77..C....",
    "...C...77...C...", "..C....77....C..", ".C.....77.....C.", "C......77......C",
};
// The brick pattern repeats every eight pixels both ways, so neighbouring wall tiles join without
// a seam. The joints are digit 8, not blank, so they count as lit pixels wherever only lit or
// unlit matters.
constexpr TileArt WALL_ART = {
    "6666666866666668", "6666666866666668", "6666666866666668", "8888888888888888",
    "6668666666686666", "6668666666686666", "6668666666686666", "8888888888888888",
    "6666666866666668", "6666666866666668", "6666666866666668", "8888888888888888",
    "6668666666686666", "6668666666686666", "6668666666686666", "8888888888888888",
};
// Drawn in F alone, which sets all four planes, so packing it as a mask or in its own colours
// gives the same bytes. The eyes are blank on rows 5 and 6; the two-colour image keeps only row 6,
// so eyes one row high on row 5 would vanish there.
constexpr TileArt ZOMBIE_ART = {
    "..F..........F..", "..FF........FF..", "...FF.FFFF.FF...", "....FFFFFFFF....",
    "...FFFFFFFFFF...", "...FF..FF..FF...", "...FF..FF..FF...", "...FFFFFFFFFF...",
    "....FF.FF.FF....", ".....FFFFFF.....", "...FFFFFFFFFF...", "..FF.FFFFFF.FF..",
    "..F..FFFFFF..F..", ".....FF..FF.....", "....FF....FF....", "...FFF....FFF...",
};
// Rows 0 to 7 are the same as in ZOMBIE_ART, so swapping the two images moves only the mouth, arms
// and legs. A change to the head belongs in both grids.
constexpr TileArt ZOMBIE_ALT_ART = {
    "..F..........F..", "..FF........FF..", "...FF.FFFF.FF...", "....FFFFFFFF....",
    "...FFFFFFFFFF...", "...FF..FF..FF...", "...FF..FF..FF...", "...FFFFFFFFFF...",
    "....FFFFFFFF....", ".....F.FF.F.....", "F..FFFFFFFFFF..F", ".FFF.FFFFFF.FFF.",
    ".....FFFFFF.....", "....FF....FF....", "...FF......FF...", "..FFF......FFF..",
};
constexpr TileArt DYING_ART = {
    "......E.EE......", ".....EE.EEE.....", "....E.99.9E.....", ".....E9F.9E.....",
    ".....EE.EEE.....", "......E.EE......", "....BB.BBB.BB...", "...BB.BB.BBB.B..",
    "..B...BB.B...BB.", "...BB.B.BB.BB...", "..EE..BB.B..EE..", "......B.BB......",
    "......B...B.....", ".....B...B......", "....BB...BB.....", "...EEE...EEE....",
};
constexpr TileArt FRAGMENTS_ART = {
    "E.......E.....E.", "..E..9.......E..", "......E..F......", ".9..........B...",
    "....B...E.......", "..........B...9.", "B.....B.........", "...E........E...",
    ".......B...B....", "..B.............", "..........E...B.", "....E..B........",
    "B...........E...", "......E...B.....", "..E.............", "E.......B.....E.",
};
// B is 1011 and F is 1111, so plane 2 alone tells the bright core from the rest.
constexpr TileArt FREEZER_ART = {
    ".......BB.......", "....B..BB..B....", ".....B.BB.B.....", "..B...BBBB...B..",
    "...B..BFFB..B...", "....BBBFFBBB....", ".....BFFFFB.....", "BBBBBFFFFFFBBBBB",
    "BBBBBFFFFFFBBBBB", ".....BFFFFB.....", "....BBBFFBBB....", "...B..BFFB..B...",
    "..B...BBBB...B..", ".....B.BB.B.....", "....B..BB..B....", ".......BB.......",
};
// From row 7 to row 14 every pixel has a colour, so the green panel is invisible in two colours:
// rows 5 to 9 of that image are solid.
constexpr TileArt AMMO_ART = {
    "................", "...E....E....E..", "..EEE..EEE..EEE.", "..EEE..EEE..EEE.",
    "..666..666..666.", "..666..666..666.", "..666..666..666.", "6666666666666666",
    "6EEEEEEEEEEEEEE6", "6E666666666666E6", "6E6AAAAAAAAAA6E6", "6E6AAAAAAAAAA6E6",
    "6E666666666666E6", "6EEEEEEEEEEEEEE6", "6666666666666666", "................",
};
constexpr TileArt ZOMBIE_VARIANT_ART = {
    "................", "..FF........FF..", "...FF.FFFF.FF...", "....FFFFFFFF....",
    "...FFFFFFFFFF...", "...F...FF...F...", "...FF.FFFF.FF...", "...FFFFFFFFFF...",
    "....F.F..F.F....", ".....FFFFFF.....", "....FFFFFFFF....", "...F.FFFFFF.F...",
    "...F.FFFFFF.F...", ".....FF..FF.....", ".....FF..FF.....", "....FFF..FFF....",
};
constexpr TileArt ARROW_ART = {
    "................", "................", "................", "................",
    "........E.......", "........EE......", "........EEE.....", "..EEEEEEEEEE....",
    "..EEEEEEEEEE....", "........EEE.....", "........EE......", "........E.......",
    "................", "................", "................", "................",
};
// The highlight is three F pixels among the C; in two colours both digits are simply lit, so it
// disappears.
constexpr TileArt KEY_ART = {
    "................", "..CCC.....CCC...", ".CCCCC...CCCCC..", "CCFFCCC.CCCCCCC.",
    "CCFCCCCCCCCCCCC.", "CCCCCCCCCCCCCCC.", "CCCCCCCCCCCCCCC.", ".CCCCCCCCCCCCC..",
    "..CCCCCCCCCCC...", "...CCCCCCCCC....", "....CCCCCCC.....", ".....CCCCC......",
    "......CCC.......", ".......C........", "................", "................",
};
// The same cross as TRAP_ART, shrunk to the middle ten rows and columns with a blank margin of
// three pixels on each side.
constexpr TileArt SPENT_TRAP_ART = {
    "................", "................", "................", "....C......C....",
    ".....C.77.C.....", "......C77C......", "......CCCC......", "...7777CC7777...",
    "...7777CC7777...", "......CCCC......", "......C77C......", ".....C.77.C.....",
    "....C......C....", "................", "................", "................",
};
constexpr TileArt SMART_A_ART = {
    ".....FFFFFF.....", "...FFFFFFFFFF...", "..FFF..FF..FFF..", "..FF.F.FF.F.FF..",
    "..FFF..FF..FFF..", "..FFFFFFFFFFFF..", "...FF.FFFF.FF...", "....FF....FF....",
    ".....FFFFFF.....", "......FFFF......", "....FFFFFFFF....", "...F.FFFFFF.F...",
    "..F..FFFFFF..F..", ".....FF..FF.....", "....FF....FF....", "....F......F....",
};
constexpr TileArt SMART_A_ALT_ART = {
    ".....FFFFFF.....", "...FFFFFFFFFF...", "..FFF..FF..FFF..", "..FF..FFFF..FF..",
    "..FFF..FF..FFF..", "..FFFFFFFFFFFF..", "...FFF....FFF...", "....FF.FF.FF....",
    ".F...FFFFFF...F.", "..F...FFFF...F..", "...FFFFFFFFFF...", ".....FFFFFF.....",
    ".....FFFFFF.....", "....FF....FF....", "...FF......FF...", "..FF........FF..",
};
constexpr TileArt CUP_ART = {
    "................", "................", "..FFFFFFFFFFFF..", "..F..........F..",
    "FFF..........FFF", "F.F..........F.F", "F.F..........F.F", ".FF..........FF.",
    "...F........F...", "....F......F....", ".....FFFFFF.....", ".......FF.......",
    ".......FF.......", ".....FFFFFF.....", "....FFFFFFFF....", "................",
};
constexpr TileArt CUP_ALT_ART = {
    "................", "..FFFFFFFFFFFF..", "..FFFFFFFFFFFF..", "..FF........FF..",
    "...FF......FF...", "...FF......FF...", "....FF....FF....", ".....FF..FF.....",
    "......FFFF......", ".......FF.......", ".......FF.......", ".......FF.......",
    "......FFFF......", ".....FFFFFF.....", "....FFFFFFFF....", "................",
};
// Lit on rows 2 to 13, of which the two-colour image keeps seven, on its rows 2 to 8.
constexpr TileArt BULLET_V_ART = {
    "................", "................", ".......EE.......", ".......EE.......",
    ".......EE.......", ".......EE.......", ".......EE.......", ".......EE.......",
    ".......EE.......", ".......EE.......", ".......EE.......", ".......EE.......",
    ".......EE.......", ".......EE.......", "................", "................",
};
// The dots lie on even rows 2 to 12. The two-colour image keeps rows 4, 6, 8 and 12 of them, as
// its rows 3, 4, 5 and 8.
constexpr TileArt DOTTED_V_ART = {
    "................", "................", ".......EE.......", "................",
    ".......EE.......", "................", ".......EE.......", "................",
    ".......EE.......", "................", ".......EE.......", "................",
    ".......EE.......", "................", "................", "................",
};
// The line is two rows thick for a reason that shows in two colours: row 7 is dropped there and
// row 8 is kept, so a line on row 7 alone would be invisible.
constexpr TileArt BULLET_H_ART = {
    "................", "................", "................", "................",
    "................", "................", "................", "..EEEEEEEEEEEE..",
    "..EEEEEEEEEEEE..", "................", "................", "................",
    "................", "................", "................", "................",
};
constexpr TileArt DOTTED_H_ART = {
    "................", "................", "................", "................",
    "................", "................", "................", "..EE.EE.EE.EE...",
    "..EE.EE.EE.EE...", "................", "................", "................",
    "................", "................", "................", "................",
};
// The widest row, 7, is left out of the two-colour image, so the solid body there is 14 pixels
// wide instead of 16.
constexpr TileArt BURST_ART = {
    "E......E......E.", ".E.....E.....E..", "..E...EEE...E...", "...E.ECCCE.E....",
    "....ECCFFCCE....", "...ECCFFFFCCE...", ".EECCFFFFFFCCEE.", "EECCFFFFFFFFCCEE",
    ".EECCFFFFFFCCEE.", "...ECCFFFFCCE...", "....ECCFFCCE....", "...E.ECCCE.E....",
    "..E...EEE...E...", ".E.....E.....E..", "E......E......E.", "................",
};
constexpr TileArt DEBRIS_ART = {
    "C.....E.....C...", "...E.....C....E.", ".C....CE....E...", "....EC..CE......",
    "E..C..E...C..E..", "......C.E.......", "..E.C...C...C.E.", ".C...E..E.C.....",
    "....C..E...E..C.", "E.....C..C......", "...E.C..E...E...", ".C.....C...C..E.",
    "....E...E.C.....", "..C...C.....E...", "E....E...C....C.", "................",
};
// Of its 15 lit pixels the two-colour image keeps 11, as those on rows 2, 5, 7 and 13 are dropped.
constexpr TileArt SPARSE_DEBRIS_ART = {
    "C...............", ".........C......", "...E............", "...............E",
    "......C.........", "............E...", ".E..............", "........C.......",
    "................", "...C.........C..", "................", "..........E.....",
    ".....E..........", "...............C", "C.......E.......", "................",
};
// The lower half, from row 8 on, has no blank pixel, so its blue panel shows only in sixteen
// colours; in two colours it is a solid block.
constexpr TileArt GENERATOR_ART = {
    "................", "......7777......", "....77FFFF77....", "...7FF7777FF7...",
    "..7F77777777F7..", "..7F77777777F7..", ".7777777777777..", ".77777777777777.",
    "8888888888888888", "8777777777777778", "87779999999977F8", "8777911111197778",
    "8777911111197778", "8777911111197778", "8777911111197778", "8888888888888888",
};
constexpr TileArt JELLYFISH_ART = {
    ".....FFFFFF.....", "...FFFFFFFFFF...", "..FFFFFFFFFFFF..", ".FFF..FFFF..FFF.",
    ".FFF..FFFF..FFF.", ".FFFFFFFFFFFFFF.", ".FFFFFFFFFFFFFF.", "..F.F.F..F.F.F..",
    "..F.F.F..F.F.F..", "..F..F.F..F..F..", "..F..F.F..F..F..", ".F..F...F..F..F.",
    ".F..F...F..F..F.", "F..F.....F..F..F", "................", "................",
};
// The bell starts one row lower than in JELLYFISH_ART, so replacing one image with the other
// shifts it vertically.
constexpr TileArt JELLYFISH_ALT_ART = {
    "................", ".....FFFFFF.....", "...FFFFFFFFFF...", "..FFF..FF..FFF..",
    "..FFF..FF..FFF..", "..FFFFFFFFFFFF..", "..FFFFFFFFFFFF..", "...F.F.FF.F.F...",
    "...F.F.FF.F.F...", "...F.F.FF.F.F...", "..F..F.FF.F..F..", "..F..F.FF.F..F..",
    "..F.F..FF..F.F..", "..F.F..FF..F.F..", ".F..F..FF..F..F.", "................",
};
// The pattern repeats every four pixels both ways, so sixteen-colour tiles side by side form one
// unbroken lattice.
constexpr TileArt LATTICE_ART = {
    "F...F...F...F...", ".F.F.F.F.F.F.F.F", "..F...F...F...F.", ".F.F.F.F.F.F.F.F",
    "F...F...F...F...", ".F.F.F.F.F.F.F.F", "..F...F...F...F.", ".F.F.F.F.F.F.F.F",
    "F...F...F...F...", ".F.F.F.F.F.F.F.F", "..F...F...F...F.", ".F.F.F.F.F.F.F.F",
    "F...F...F...F...", ".F.F.F.F.F.F.F.F", "..F...F...F...F.", ".F.F.F.F.F.F.F.F",
};

// Two-colour grids of their own, where dropping rows of the sixteen-colour
// art would lose the shape: the wall keeps its brick joints, so an item
// beside a wall does not merge with it.
constexpr CgaArt WALL_CGA_ART = {
    "FFFFFFFFFFFFFFF.", "FFFFFFFFFFFFFFF.", "FFFFFFFFFFFFFFF.", "FFFFFFFFFFFFFFF.", "................",
    "FFFFFFF.FFFFFFFF", "FFFFFFF.FFFFFFFF", "FFFFFFF.FFFFFFFF", "FFFFFFF.FFFFFFFF", "................",
};

// Indexed by tile code, so the order here has to follow the TILE_ constants, as do the colour
// tables below. A null entry means a blank tile; codes added to TILE_COUNT without an entry here
// become null too and pack as blank.
constexpr const TileArt* ART[TILE_COUNT] = {
    nullptr,         &HERO_ART,          &HERO_ALT_ART,   &TRAP_ART,      &WALL_ART,          &ZOMBIE_ART,
    &ZOMBIE_ALT_ART, &DYING_ART,         &FRAGMENTS_ART,  &FREEZER_ART,   &AMMO_ART,          &ZOMBIE_VARIANT_ART,
    &ARROW_ART,      &KEY_ART,           &SPENT_TRAP_ART, &SMART_A_ART,   &SMART_A_ALT_ART,   &CUP_ART,
    &CUP_ALT_ART,    &BULLET_V_ART,      &DOTTED_V_ART,   &BULLET_H_ART,  &DOTTED_H_ART,      &BURST_ART,
    &DEBRIS_ART,     &SPARSE_DEBRIS_ART, &GENERATOR_ART,  &JELLYFISH_ART, &JELLYFISH_ALT_ART, &LATTICE_ART,
};

// In make_tile_images a negative entry lets the tile keep the colours of its art, while zero or
// more has it packed as a one-colour mask.
constexpr TileColours FIRST_COLOURS = {0,  -1, -1, -1, -1, 12, 12, -1, -1, -1, -1, 12, -1, -1,
                                       -1, 5,  5,  5,  5,  -1, -1, -1, -1, -1, -1, -1, -1};
constexpr TileColours SECOND_COLOURS = {0, 0, 0, 13, 9, 12, 12, 9, 11, 9, 11, 12, 0, 3, 13, 5, 5, 5, 5};

// Without a grid of its own, the two-colour image keeps ten of the sixteen rows.
int cga_source_row(int r) { return r * ART_SIZE / CGA_TILE_ROWS; }

// Each plane takes 32 bytes, two per row, with the leftmost pixel in the high bit. For example,
// the 9 at x 6, y 3 of HERO_ART is 1001 in binary, so it sets bit 0x02 in byte 6 (plane 0) and
// byte 102 (plane 3). The output must be zeroed beforehand, because blank pixels write nothing.
void pack_ega(const TileArt& art, bool mask, uint8_t* out) {
    for (int y = 0; y < ART_SIZE; ++y)
        for (int x = 0; x < ART_SIZE; ++x) {
            const int c = art_colour(art[y][x]);
            // A mask puts each lit pixel in all four planes. ARROW_ART shows why: its digit E is
            // 1110, so packed in its own colours it would leave plane 0 empty.
            const int planes = mask ? (c != 0 ? 0xF : 0) : c;
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            for (int p = 0; p < 4; ++p)
                if (planes & (1 << p)) out[p * 32 + y * 2 + x / 8] |= bit;
        }
}

// One bit per pixel, set for any colour but 0. Without a grid of its own a tile keeps art rows 0,
// 1, 3, 4, 6, 8, 9, 11, 12 and 14; for example r = 7 gives 7 * 16 / 10 = 11. Detail that must
// survive in two colours has to lie on one of these rows.
void pack_cga(const TileArt& art, const CgaArt* own, uint8_t* out) {
    for (int r = 0; r < CGA_TILE_ROWS; ++r) {
        // A grid of its own already has ten rows, so it is indexed by r directly, without the row
        // mapping.
        const char* row = own ? (*own)[r] : art[cga_source_row(r)];
        for (int x = 0; x < ART_SIZE; ++x)
            if (art_colour(row[x]) != 0) out[r * 2 + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

}  // namespace

// Negative and too large codes give nullptr as well, so a caller needs only the null test.
const TileArt* tile_art(int code) { return code >= 0 && code < TILE_COUNT ? ART[code] : nullptr; }

// WALL_ART has no blank pixel, so packed from the art the wall would be one solid block.
const CgaArt* cga_art(int code) { return code == TILE_WALL ? &WALL_CGA_ART : nullptr; }

// Only capital letters count: 'C' gives 12, while 'c', like any other character, gives 0 and so a
// blank pixel.
int art_colour(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

TileImages make_tile_images(bool masks) {
    TileImages images;
    // This table is consulted whichever build is running; when masks is true the answer no longer
    // depends on it.
    const TileColours first = FIRST_COLOURS;
    for (int code = 0; code < TILE_COUNT; ++code) {
        const TileArt* art = tile_art(code);
        // A skipped tile keeps its zeroed bytes, which read back as colour 0 everywhere.
        if (!art) continue;
        // Tiles drawn as masks keep their shape in plane 0.
        pack_ega(*art, masks || first[code] >= 0, &images.ega[code * EGA_TILE_BYTES]);
        pack_cga(*art, cga_art(code), &images.cga[code * CGA_TILE_BYTES]);
    }
    return images;
}

TileColours initial_tile_colours(bool second_build) { return second_build ? SECOND_COLOURS : FIRST_COLOURS; }

// Collects one bit from each plane, plane 0 being the lowest. On a mask tile a lit pixel therefore
// reads as 15, not as the colour in the art. Nothing is range checked: code must be below
// TILE_COUNT, and x and y must be 0 to 15.
int ega_pixel(const TileImages& images, int code, int x, int y) {
    const uint8_t* tile = &images.ega[code * EGA_TILE_BYTES];
    const uint8_t bit = uint8_t(0x80 >> (x % 8));
    int c = 0;
    for (int p = 0; p < 4; ++p)
        if (tile[p * 32 + y * 2 + x / 8] & bit) c |= 1 << p;
    return c;
}

// Here y counts the ten packed rows, 0 to 9, not the rows of the art; a larger y would read into
// the next tile.
bool cga_pixel(const TileImages& images, int code, int x, int y) {
    return images.cga[code * CGA_TILE_BYTES + y * 2 + x / 8] & (0x80 >> (x % 8));
}

}  // namespace zorb

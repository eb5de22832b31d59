/*
 * Draws through the console library on an emulated EGA or CGA and reads the result back from video
 * memory. The EGA and CGA fixtures attach a fresh machine, set the adapter and only then enter
 * graphics mode, so the drawing calls act on that machine through the library's global state.
 * Expected pixels are worked out by hand or from the source bits, and several tests also check
 * next to the drawn area to catch overruns.
 */
#include <gtest/gtest.h>

#include <array>

#include "fixture.h"

using namespace console;

namespace {

struct EgaFixture : ConsoleFixture {
    EgaFixture() : ConsoleFixture(Program::Zorb) {
        display.adapter = ADAPTER_EGA;
        init_graphics();
    }
    int pixel(int x, int y) const { return machine.video.get_pixel(x, y); }
};

struct CgaFixture : ConsoleFixture {
    CgaFixture() : ConsoleFixture(Program::Zorb) {
        display.adapter = ADAPTER_CGA;
        init_graphics();
    }
};

}  // namespace

TEST(ColourWord, FillsGiveTheColoursOfTheWriteRegisters) {
    struct Case {
        // The low byte marks the planes that take a fixed bit from the high byte; the other planes
        // follow the pattern. For 0x0407, planes 0 to 2 are fixed to the bits of 4 and plane 3
        // follows the pattern, so a set bit gives 4 + 8 = 12 and a clear bit 4.
        uint16_t colour;
        uint8_t pattern;
        int set_colour, clear_colour;
    };
    for (Case c :
         {Case{0x000A, 0xFF, 5, 5}, Case{0x000A, 0x01, 5, 0}, Case{0x0000, 0xF0, 15, 0}, Case{0x0F0F, 0x0F, 15, 15},
          Case{0x0000, 0x00, 0, 0}, Case{0x0C0F, 0xAA, 12, 12}, Case{0x0407, 0x80, 12, 4}}) {
        EgaFixture f;
        // x and width count bytes of 8 pixels, y and height count rows: 10 and 2 cover x 80 to 95,
        // 20 and 3 cover y 20 to 22.
        fill_rect(10, 20, 2, 3, c.pattern, c.colour);
        for (int y = 20; y < 23; ++y)
            for (int x = 80; x < 96; ++x) {
                bool bit = c.pattern & (0x80 >> (x % 8));
                EXPECT_EQ(f.pixel(x, y), bit ? c.set_colour : c.clear_colour)
                    << std::hex << c.colour << " pattern " << int(c.pattern) << " at " << std::dec << x << "," << y;
            }
        EXPECT_EQ(f.pixel(79, 20), 0);
        EXPECT_EQ(f.pixel(80, 23), 0);
        // The fill leaves set/reset off for the plain writes after it.
        EXPECT_EQ(f.machine.video.enable_set_reset(), 0);
    }
}

TEST(Blit, FourPlaneImagesFollowEachOther) {
    EgaFixture f;
    // 1 byte x 2 rows; plane p's rows are at p*2: colour 1 left half, 8 right half in row 0.
    const uint8_t bitmap[8] = {0xF0, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x0F, 0xFF};
    blit_bitmap(3, 5, 1, 2, bitmap);
    EXPECT_EQ(f.pixel(24, 5), 1);
    EXPECT_EQ(f.pixel(31, 5), 8);
    // Byte 3 (plane 1, row 1) and byte 7 (plane 3, row 1) are both 0xFF, so the colour is 2 + 8.
    EXPECT_EQ(f.pixel(24, 6), 2 | 8);
    EXPECT_EQ(f.machine.video.map_mask(), 0x0F);
}

TEST(Blit, ColourWordDrawsOnePlaneInTwoColours) {
    EgaFixture f;
    const uint8_t mask[2] = {0xC0, 0x00};
    blit_bitmap(0, 0, 1, 2, mask, 0x000A);
    EXPECT_EQ(f.pixel(0, 0), 5);
    EXPECT_EQ(f.pixel(2, 0), 0);
    EXPECT_EQ(f.pixel(0, 1), 0);
    // A plain blit afterwards clears set/reset first.
    const uint8_t planes[4] = {0xFF, 0, 0, 0};
    blit_bitmap(1, 0, 1, 1, planes);
    EXPECT_EQ(f.pixel(8, 0), 1);
}

TEST(Blit, CgaUsesOnlyTheFirstImageOnInterleavedRows) {
    CgaFixture f;
    const uint8_t bitmap[12] = {0x81, 0x42, 0x24, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    blit_bitmap(2, 7, 1, 3, bitmap);
    const platform::Video& v = f.machine.video;
    EXPECT_EQ(v.read_b800(0x2000 + 3 * 80 + 2), 0x81);  // row 7: odd bank
    EXPECT_EQ(v.read_b800(4 * 80 + 2), 0x42);           // row 8: even bank
    EXPECT_EQ(v.read_b800(0x2000 + 4 * 80 + 2), 0x24);  // row 9
    EXPECT_EQ(v.read_b800(0x2000 + 5 * 80 + 2), 0x00);  // row 11 untouched
}

TEST(Fill, CgaHorizontalLineWithAAhIsDotted) {
    CgaFixture f;
    fill_rect(0, 11, 80, 1, 0xAA, 0x0F0F);
    const platform::Video& v = f.machine.video;
    // 0xAA has its high bit set, so even x are lit. On the EGA 0x0F0F fixes all four planes and
    // hides the pattern; here the pattern decides.
    for (int x = 0; x < 640; ++x) EXPECT_EQ(v.get_pixel(x, 11), x % 2 == 0 ? 1 : 0) << x;
    EXPECT_EQ(v.get_pixel(0, 10), 0);
    EXPECT_EQ(v.get_pixel(0, 12), 0);
}

TEST(Pixels, ClippedReadOfNegativeCoordinatesIsBlack) {
    EgaFixture f;
    // Pixel (0, 0) gets a colour so that a read clamped to the edge would return 9 instead of 0.
    put_pixel(0, 0, 9);
    EXPECT_EQ(get_pixel_clipped(0, 0), 9);
    EXPECT_EQ(get_pixel_clipped(-1, 0), 0);
    EXPECT_EQ(get_pixel_clipped(0, -1), 0);
}

TEST(Halve, EvenBitsPackIntoANibble) {
    struct Case {
        uint8_t in, out;
    };
    // Bits 0, 2, 4 and 6 move to bits 0 to 3 and the odd bits are dropped: 0x41 has bits 6 and 0,
    // giving 8 + 1 = 9.
    for (Case c : {Case{0x00, 0x0}, Case{0xFF, 0xF}, Case{0x55, 0xF}, Case{0xAA, 0x0}, Case{0x01, 0x1}, Case{0x04, 0x2},
                   Case{0x10, 0x4}, Case{0x40, 0x8}, Case{0x41, 0x9}})
        EXPECT_EQ(halve_byte(c.in), c.out) << int(c.in);
    EXPECT_EQ((halve_byte(0x40) << 4) + halve_byte(0x01), 0x81);
}

TEST(Crop, PieceBitmapLosesBorderRowsAndFourPixelsEachSide) {
    for (int adapter : {ADAPTER_EGA, ADAPTER_CGA}) {
        ConsoleFixture f;
        display.adapter = adapter;
        const int h = adapter == ADAPTER_EGA ? 40 : 22, planes = adapter == ADAPTER_EGA ? 4 : 1;
        std::vector<uint8_t> source(size_t(4 * 7 * h));
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
        // The filler 0xEE shows below whether anything is written past the last cropped row.
        std::vector<uint8_t> out(4 * 6 * 40, 0xEE);
        int rows = crop_piece(source.data(), h, out.data());
        const int first = adapter == ADAPTER_EGA ? 4 : 2;
        // The EGA loses 4 rows above and 3 below (40 to 33), the CGA 2 and 1 (22 to 19).
        ASSERT_EQ(rows, adapter == ADAPTER_EGA ? 33 : 19);
        for (int p = 0; p < planes; ++p)
            for (int r = 0; r < rows; ++r)
                for (int k = 0; k < 6; ++k) {
                    const uint8_t* in = &source[size_t(p * 7 * h + (first + r) * 7)];
                    // Each output byte joins the low half of one source byte to the high half of
                    // the next, so 7 bytes (56 pixels) become 6 (48). Planes are packed at the
                    // cropped height, not the source height.
                    EXPECT_EQ(out[size_t((p * rows + r) * 6 + k)], uint8_t(in[k] << 4 | in[k + 1] >> 4));
                }
        EXPECT_EQ(out[size_t(planes * rows * 6)], 0xEE);
    }
}

namespace {
bool no_key() { return false; }
}  // namespace

TEST(Tiles, DiagonalStepLeavesNoTraceOfTheHalfWayImage) {
    EgaFixture f;
    // Four-plane tiles of 2 bytes x 16 rows: code 0 empty, 1 solid colour 15, 2 solid colour 1.
    std::vector<uint8_t> bitmaps(3 * 128, 0);
    std::fill(bitmaps.begin() + 128, bitmaps.begin() + 256, 0xFF);
    // Only the first 32 bytes, plane 0, are filled, which gives colour 1.
    std::fill(bitmaps.begin() + 256, bitmaps.begin() + 256 + 32, 0xFF);
    const int16_t colours[3] = {-1, -1, -1};
    tile_map.set = {bitmaps.data(), colours, 3};
    set_tile(5, 5, 1);
    set_tile(6, 5, 2);  // the two cells the half-way image overlaps
    set_tile(5, 6, 2);
    int column = 5, row = 5;
    step_sprite(column, row, 1, 1, 1, no_key);
    EXPECT_EQ(column, 6);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(get_tile(5, 5), 0);
    EXPECT_EQ(get_tile(6, 6), 1);
    // Tile rows start 2 lines above a multiple of 16, so cell (5, 5) covers x 80 to 95 and y 78 to
    // 93.
    auto cell_colour = [&](int c, int r, int dx, int dy) { return f.pixel(c * 16 + dx, r * 16 - 2 + dy); };
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx) {
            EXPECT_EQ(cell_colour(6, 5, dx, dy), 1) << dx << "," << dy;
            EXPECT_EQ(cell_colour(5, 6, dx, dy), 1) << dx << "," << dy;
            EXPECT_EQ(cell_colour(6, 6, dx, dy), 15);
        }
    EXPECT_EQ(cell_colour(5, 5, 3, 3), 0);
}

TEST(Tiles, MapStoresCodesAndRowZeroDoesNotWriteAboveTheScreen) {
    EgaFixture f;
    std::vector<uint8_t> bitmaps(2 * 128, 0xFF);
    const int16_t colours[2] = {0, -1};
    tile_map.set = {bitmaps.data(), colours, 2};
    set_tile(0, 0, 1);
    set_tile(39, 21, 1);
    EXPECT_EQ(get_tile(0, 0), 1);
    EXPECT_EQ(get_tile(39, 21), 1);
    EXPECT_EQ(f.machine.host_port().tile_at(39, 21), 1);
    EXPECT_EQ(f.pixel(0, 0), 15);
    // The last cell ends at x 639 and y 21 * 16 - 2 + 15 = 349.
    EXPECT_EQ(f.pixel(639, 21 * 16 - 2 + 15), 15);
    set_tile(40, 0, 1);  // off the map: ignored
    EXPECT_EQ(get_tile(40, 0), 0);
}

TEST(Glyph, CellColourWithWhiteCharacterAndCgaDigits) {
    {
        ConsoleFixture f(Program::Summet);
        display.adapter = ADAPTER_EGA;
        init_graphics();
        draw_glyph(0, 0, ' ', 4);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(f.machine.video.get_pixel(x, y), 4);
        draw_glyph(1, 0, '1', 4);
        const uint8_t* glyph = platform::font_8x14('1');
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(f.machine.video.get_pixel(8 + x, y), (glyph[y] & (0x80 >> x)) ? 15 : 4);
    }
    {
        ConsoleFixture f(Program::Summet);
        display.adapter = ADAPTER_CGA;
        init_graphics();
        draw_glyph(0, 0, '7', 0);
        EXPECT_EQ(f.machine.video.read_b800(0), 0xFE);
        EXPECT_EQ(f.machine.video.read_b800(0x2000), 0xE6);
        draw_glyph(1, 0, 'A', 0);
        EXPECT_EQ(f.machine.video.read_b800(1), 0x00);
    }
}

// Each phase of a step waits for the retrace unless the callable says a key
// is waiting; without one, both phases wait.
TEST(Tiles, AStepWaitsForTheRetraceOnlyWhileNoKeyIsWaiting) {
    struct Case {
        int key_answers;  // -1: no callable
        bool waits;
    };
    for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        EgaFixture f;
        int asked = 0;
        int column = 5, row = 5;
        const uint64_t before = f.host.now;
        if (c.key_answers < 0) {
            step_sprite(column, row, 1, 0, 1);
        } else {
            step_sprite(column, row, 1, 0, 1, [&] {
                ++asked;
                return c.key_answers == 1;
            });
            // The callable is asked once per phase even when the first answer is yes, and the step
            // is still completed.
            EXPECT_EQ(asked, 2);
        }
        EXPECT_EQ(column, 6);
        EXPECT_EQ(f.host.now > before, c.waits) << c.key_answers;
    }
}

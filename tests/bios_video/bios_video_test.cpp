// The BIOS video services driving a bare adapter, and the adapter's own
// registers and memory.
#include "platform/bios_video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/font.h"
#include "platform/video.h"

namespace {

using platform::BiosVideo;
using platform::VideoAdapter;

// The adapter is large (four 64K planes): keep it off the stack.
struct Bare {
    std::unique_ptr<VideoAdapter> adapter = std::make_unique<VideoAdapter>();
    BiosVideo bios;
    // The mode is set before the test body runs, so a test starts from what set_mode leaves, not
    // from a newly built adapter.
    explicit Bare(int mode) { bios.set_mode(*adapter, mode); }
};

// The registers, one palette entry and the cursor are first moved off the values expected at the
// end. Without that, a set_mode that reset nothing could still pass on values left by the first
// mode set.
TEST(BiosVideo, SetModeProgramsTheRegistersAndPalette) {
    Bare b(platform::MODE_TEXT);
    VideoAdapter& a = *b.adapter;
    a.write_sequencer(platform::SEQUENCER_MAP_MASK, 0x03);
    a.write_graphics(platform::GRAPHICS_SET_RESET, 0x05);
    a.write_graphics(platform::GRAPHICS_ENABLE_SET_RESET, 0x0F);
    a.set_palette(1, 0x3F);
    b.bios.set_cursor(a, 10, 5);
    b.bios.set_mode(a, platform::MODE_EGA_640_350);
    EXPECT_EQ(a.map_mask(), 0x0F);
    EXPECT_EQ(a.set_reset(), 0);
    EXPECT_EQ(a.enable_set_reset(), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.palette(i), platform::STANDARD_PALETTE[i]) << i;
    EXPECT_EQ(b.bios.cursor_column(), 0);
    EXPECT_EQ(b.bios.cursor_row(), 0);
    EXPECT_EQ(a.mode(), platform::MODE_EGA_640_350);
}

// The four corner cells stand for the whole 80 by 25 page, so a fill that stops short of the last
// row or column shows.
TEST(BiosVideo, TextModeStartsAsGreySpaces) {
    Bare b(platform::MODE_TEXT);
    for (int row : {0, 24})
        for (int column : {0, 79}) {
            EXPECT_EQ(b.adapter->cell_char(column, row), ' ');
            EXPECT_EQ(b.adapter->cell_attribute(column, row), 0x07);
        }
}

TEST(BiosVideo, TextScrollFillsTheLastRowWithTheCursorCellsAttribute) {
    Bare b(platform::MODE_TEXT);
    VideoAdapter& a = *b.adapter;
    a.write_b800(1, 0x1E);                      // row 0, column 0: scrolled away
    // A cell is two bytes, character then attribute, so column 3 of row 24 has its attribute at
    // (24 * 80 + 3) * 2 + 1 = 3847.
    a.write_b800((24 * 80 + 3) * 2 + 1, 0x4F);  // the cell the cursor stands on
    b.bios.set_cursor(a, 0, 1);
    // The A goes to row 1 and is looked for in row 0 after the scroll. Its attribute is expected
    // to be the cell's own 0x07, not the colour 0 passed here.
    b.bios.teletype(a, 'A', 0);
    b.bios.set_cursor(a, 3, 24);
    // A line feed on the last row scrolls the page up by one and leaves the cursor on row 24.
    b.bios.teletype(a, '\n', 0);
    EXPECT_EQ(a.cell_char(0, 0), 'A');
    EXPECT_EQ(a.cell_attribute(0, 0), 0x07);
    EXPECT_EQ(a.cell_attribute(3, 23), 0x4F);
    // Columns 0 and 79 of the last row held 0x07 before the scroll, so 0x4F there can only come
    // from the cell under the cursor.
    for (int column : {0, 3, 79}) {
        EXPECT_EQ(a.cell_char(column, 24), ' ');
        EXPECT_EQ(a.cell_attribute(column, 24), 0x4F);
    }
    EXPECT_EQ(b.bios.cursor_row(), 24);
}

TEST(BiosVideo, GraphicsTeletypeDrawsThroughTheAdaptersDots) {
    Bare b(platform::MODE_CGA_4);
    VideoAdapter& a = *b.adapter;
    b.bios.set_cursor(a, 2, 1);
    b.bios.teletype(a, 'H', 3);
    const uint8_t* glyph = platform::font_8x8('H');
    // Text cell (2, 1) is 8 by 8 dots and starts at dot (16, 8). Bit 0x80 of a glyph row is its
    // leftmost dot, and clear bits must read as 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(a.read_dot(16 + x, 8 + y), (glyph[y] & (0x80 >> x)) ? 3 : 0);
    EXPECT_EQ(b.bios.text_char(a, 2, 1), 'H');
    EXPECT_EQ(b.bios.text_colour(a, 2, 1), 3);
    EXPECT_EQ(b.bios.cursor_column(), 3);
}

// Who counts what: the BIOS its services, the adapter the program's writes.
TEST(BiosVideo, WorkIsCountedWhereItIsDone) {
    Bare b(platform::MODE_EGA_640_350);
    VideoAdapter& a = *b.adapter;
    // Writing a pixel and reading it back count as one each, which makes the 2 planar pixels
    // below. The x is one glyph of 14 rows, and the carriage return is a control that draws no
    // glyph.
    b.bios.put_pixel(a, 1, 1, 15);
    EXPECT_EQ(b.bios.get_pixel(a, 1, 1), 15);
    b.bios.teletype(a, 'x', 2);
    b.bios.teletype(a, '\r', 2);
    a.write_a000(0, 0xFF);
    a.plot_dot(5, 5, 1);  // the adapter's own dot is no BIOS call
    const platform::VideoWork w = b.bios.take_work();
    EXPECT_EQ(w.planar_pixels, 2u);
    EXPECT_EQ(w.glyph_chars, 1u);
    EXPECT_EQ(w.glyph_rows, 14u);
    EXPECT_EQ(w.controls, 1u);
    EXPECT_EQ(w.bytes, 0u);
    // Taking a count also clears it, so the second take gives 0. The byte written at A000 appears
    // here and not in the BIOS's own bytes.
    EXPECT_EQ(a.take_direct_bytes(), 1u);
    EXPECT_EQ(a.take_direct_bytes(), 0u);
    EXPECT_EQ(b.bios.take_work().planar_pixels, 0u);
}

// The machine's Video hands both counts on together.
TEST(Video, TakeWorkJoinsTheBiosAndTheProgramsWrites) {
    auto v = std::make_unique<platform::Video>();
    v->set_mode(platform::MODE_CGA_2);
    v->put_pixel(0, 0, 1);
    v->write_b800(0, 0xAA);
    v->write_b800(1, 0x55);
    const platform::VideoWork w = v->take_work();
    EXPECT_EQ(w.cga_pixels, 1u);
    EXPECT_EQ(w.bytes, 2u);
    EXPECT_EQ(v->take_work().bytes, 0u);
}

// The graphics modes, and a screen's worth of varied dots for the drawing to
// land on (so a dot left as it was, set or XORed shows).
const int GRAPHICS_MODES[] = {platform::MODE_CGA_4,       platform::MODE_CGA_2,       platform::MODE_EGA_320,
                              platform::MODE_EGA_640_200, platform::MODE_EGA_640_350, platform::MODE_VGA_640_480};

// Neighbouring dots differ in both directions: (1, 0) gives 7 + 1 = 8, (0, 1) gives 13 + 1 = 14
// and (1, 1) gives 20 & 15 = 4.
void fill_varied(VideoAdapter& a) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) a.plot_dot(x, y, (x * 7 + y * 13 + (x ^ y)) & 15);
}

// Compares the whole of the four planes and of the B800 memory, whatever the mode, so a write that
// strays outside the drawn cell is found too.
bool same_memory(const VideoAdapter& a, const VideoAdapter& b) {
    for (int p = 0; p < 4; ++p)
        if (!std::equal(a.plane_data(p), a.plane_data(p) + VideoAdapter::PLANE_SIZE, b.plane_data(p))) return false;
    return std::equal(a.b800_data(), a.b800_data() + VideoAdapter::B800_SIZE, b.b800_data());
}

// The rectangle may reach past the screen's edges; both adapters are then asked for the same
// outside dots and have to agree on them.
bool same_dots(const VideoAdapter& a, const VideoAdapter& b, int x, int y, int width, int height) {
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
            if (a.read_dot(x + dx, y + dy) != b.read_dot(x + dx, y + dy)) return false;
    return true;
}

// A teletype glyph drawn dot by dot: the font's rows centred in the cell,
// ink where a bit is set and 0 where it is clear.
void glyph_by_dots(VideoAdapter& a, uint8_t ch, int column, int row, uint8_t colour) {
    const int h = BiosVideo::cell_height(a.mode());
    const int glyph_rows = h == 8 ? 8 : 14;
    const uint8_t* glyph = h == 8 ? platform::font_8x8(ch) : platform::font_8x14(ch);
    // A 16 line cell holds a 14 row glyph, so (16 - 14) / 2 = 1 blank line lies above it and one
    // below. In cells of 8 and 14 lines the glyph fills the height.
    const int top = row * h + (h - glyph_rows) / 2;
    // Only the low four bits count, so colour 0x8F draws as 0x0F. In the two colour CGA mode bit 0
    // is forced on, so that even colour 0 leaves visible ink.
    const int ink = (colour & 0x0F) | (a.mode() == platform::MODE_CGA_2 ? 1 : 0);
    for (int y = row * h; y < (row + 1) * h; ++y) {
        const int gr = y - top;
        const uint8_t bits = (gr >= 0 && gr < glyph_rows) ? glyph[gr] : 0;
        for (int k = 0; k < 8; ++k) a.plot_dot(column * 8 + k, y, (bits & (0x80 >> k)) ? ink : 0);
    }
}

// A true last_column or last_row overrides the column or row given, because the screen's size in
// cells depends on the mode.
struct GlyphCase {
    uint8_t ch;
    bool last_column, last_row;
    int column, row;
};

// The cells reach both edges of the screen but not the last cell, whose
// character scrolls the screen.
TEST(BiosVideo, TeletypeGlyphsMatchTheDotByDotDrawingInEveryModeAndColour) {
    const GlyphCase cases[] = {
        {'A', false, false, 0, 0}, {'g', false, false, 7, 3},   {0xDB, false, true, 0, 0},  {0x00, false, true, 13, 0},
        {0xB3, true, false, 0, 9}, {0xFF, false, false, 5, 11}, {' ', false, false, 39, 6}, {'@', false, false, 21, 17},
    };
    Bare b(platform::MODE_TEXT);
    VideoAdapter& fast = *b.adapter;
    auto slow = std::make_unique<VideoAdapter>();
    for (int mode : GRAPHICS_MODES) {
        b.bios.set_mode(fast, mode);
        // The copy that follows gives both adapters the same mode and dots. They are not refilled
        // between colours, so each glyph lands on what earlier ones left.
        fill_varied(fast);
        *slow = fast;
        const int h = BiosVideo::cell_height(mode);
        for (int colour = 0; colour < 256; ++colour) {
            for (const GlyphCase& c : cases) {
                const int column = c.last_column ? fast.text_columns() - 1 : c.column;
                const int row = c.last_row ? fast.text_rows() - 1 : std::min(c.row, fast.text_rows() - 1);
                // Teletype moves the cursor on, so it is set again for each glyph.
                b.bios.set_cursor(fast, column, row);
                b.bios.teletype(fast, c.ch, uint8_t(colour));
                glyph_by_dots(*slow, c.ch, column, row, uint8_t(colour));
                // This check names the character that failed; the full memory comparison after
                // each colour catches what was changed outside the cells.
                ASSERT_TRUE(same_dots(fast, *slow, column * 8, row * h, 8, h))
                    << "mode " << mode << " colour " << colour << " char " << int(c.ch);
            }
            ASSERT_TRUE(same_memory(fast, *slow)) << "mode " << mode << " colour " << colour;
        }
    }
}

// Two adapters in a mode with the same varied dots: one drawn the fast way,
// one dot by dot.
struct TwoAdapters {
    std::unique_ptr<VideoAdapter> fast = std::make_unique<VideoAdapter>();
    std::unique_ptr<VideoAdapter> slow = std::make_unique<VideoAdapter>();
    // Anything an earlier mode left in memory is copied along with the dots, so the two start
    // equal in every mode. The pointers stay owned by the struct.
    std::pair<VideoAdapter*, VideoAdapter*> start(int mode) {
        fast->select_mode(mode);
        fill_varied(*fast);
        *slow = *fast;
        return {fast.get(), slow.get()};
    }
};

// The adapter's byte of dots against its dots one by one, XOR included, at
// the edges of the screen and off it.
TEST(VideoAdapter, DotByteMatchesEightDotsInEveryModeAndColour) {
    const uint8_t patterns[] = {0x00, 0xFF, 0x81, 0x5A, 0x3C, 0x01, 0x80};
    TwoAdapters two;
    for (int mode : GRAPHICS_MODES) {
        auto [fast, slow] = two.start(mode);
        const int w = fast->width(), h = fast->height();
        // Besides the corners, x = w / 2 + 3 is not a multiple of 8, so its dots straddle two
        // bytes. At x = -3 three dots fall off the left edge and five stay on, while w, -8 and y =
        // h lie wholly outside.
        const int places[][2] = {{0, 0}, {w - 8, h - 1}, {8, 1}, {w / 2 + 3, h / 2}, {w, 0}, {-8, 3}, {16, h}, {-3, 2}};
        for (int colour = 0; colour < 256; ++colour) {
            for (uint8_t bits : patterns)
                for (const auto& at : places) {
                    fast->plot_dot_byte(at[0], at[1], bits, colour);
                    // Clear bits are plotted as 0, not skipped: pattern 0x81 gives the colour to
                    // the first and last dot and 0 to the six between. The colour goes in whole,
                    // high bits included.
                    for (int k = 0; k < 8; ++k) slow->plot_dot(at[0] + k, at[1], (bits & (0x80 >> k)) ? colour : 0);
                    ASSERT_TRUE(same_dots(*fast, *slow, at[0], at[1], 8, 1))
                        << "mode " << mode << " colour " << colour << " bits " << int(bits) << " x " << at[0];
                }
            ASSERT_TRUE(same_memory(*fast, *slow)) << "mode " << mode << " colour " << colour;
        }
    }
}

// A column of bytes against the dots one by one, across the bottom edge too.
TEST(VideoAdapter, DotBytesColumnMatchesTheDotsInEveryModeAndColour) {
    const uint8_t column[16] = {0x00, 0xFF, 0x81, 0x5A, 0x3C, 0x01, 0x80, 0x7E,
                                0xC3, 0x18, 0xF0, 0x0F, 0xAA, 0x55, 0xE7, 0x24};
    TwoAdapters two;
    for (int mode : GRAPHICS_MODES) {
        auto [fast, slow] = two.start(mode);
        const int w = fast->width(), h = fast->height();
        // Each place is x, y and the number of rows. Starting at h - 5 with 16 rows leaves five on
        // the screen and eleven below it; counts under 16 use just the first bytes of the column.
        const int places[][3] = {{0, 0, 16},  {w - 8, h - 16, 16}, {8, h - 5, 16},
                                 {-8, 0, 14}, {3, 20, 8},          {w / 2, 1, 1}};
        for (int colour = 0; colour < 256; ++colour) {
            for (const auto& at : places) {
                fast->plot_dot_bytes(at[0], at[1], column, at[2], colour);
                for (int r = 0; r < at[2]; ++r)
                    for (int k = 0; k < 8; ++k)
                        slow->plot_dot(at[0] + k, at[1] + r, (column[r] & (0x80 >> k)) ? colour : 0);
                ASSERT_TRUE(same_dots(*fast, *slow, at[0], at[1], 8, at[2]))
                    << "mode " << mode << " colour " << colour << " x " << at[0] << " y " << at[1];
            }
            ASSERT_TRUE(same_memory(*fast, *slow)) << "mode " << mode << " colour " << colour;
        }
    }
}

struct CellCase {
    int mode;
    int height;
};

// The glyph test takes its cell heights from cell_height itself, so a wrong height could pass
// there; the literal values are pinned here. They give 200 / 8 = 25, 350 / 14 = 25 and 480 / 16 =
// 30 rows of text.
TEST(BiosVideo, CellHeightOfEachMode) {
    const CellCase cases[] = {
        {platform::MODE_TEXT, 14},        {platform::MODE_CGA_4, 8},       {platform::MODE_CGA_2, 8},
        {platform::MODE_EGA_320, 8},      {platform::MODE_EGA_640_200, 8}, {platform::MODE_EGA_640_350, 14},
        {platform::MODE_VGA_640_480, 16},
    };
    for (const CellCase& c : cases) EXPECT_EQ(BiosVideo::cell_height(c.mode), c.height) << c.mode;
}

}  // namespace

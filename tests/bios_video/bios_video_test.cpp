// The BIOS video services driving a bare adapter, and the adapter's own
// registers and memory.
#include "platform/bios_video.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/font.h"
#include "platform/video.h"

namespace {

using platform::BiosVideo;
using platform::VideoAdapter;

// The adapter is large (four 64K planes): keep it off the stack.
struct Bare {
    std::unique_ptr<VideoAdapter> adapter = std::make_unique<VideoAdapter>();
    BiosVideo bios;
    // The mode set gives the adapter its registers, palette and cleared memory, so a test starts
    // from a known screen. The adapter is declared before it is used here, and one BiosVideo then
    // serves it for the whole test.
    explicit Bare(int mode) { bios.set_mode(*adapter, mode); }
};

TEST(BiosVideo, SetModeProgramsTheRegistersAndPalette) {
    Bare b(platform::MODE_TEXT);
    VideoAdapter& a = *b.adapter;
    // The values written here differ from those expected after the mode set: a map mask of 03h has
    // to come back as 0Fh, and the cursor at (10, 5) has to return to (0, 0). Without them a mode
    // set that left the state alone could pass.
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
    // A text cell is a character byte followed by its attribute, so column 3 of row 24 has its
    // attribute at (1920 + 3) * 2 + 1 = 3847.
    a.write_b800((24 * 80 + 3) * 2 + 1, 0x4F);  // the cell the cursor stands on
    b.bios.set_cursor(a, 0, 1);
    // Written on row 1, the A reaches row 0 when the screen scrolls. The colour 0 passed here does
    // not reach the attribute, which is still 07h afterwards.
    b.bios.teletype(a, 'A', 0);
    b.bios.set_cursor(a, 3, 24);
    // A line feed on the last row scrolls the screen and leaves the cursor on row 24. The
    // attribute for the new row is taken from column 3, where the cursor stands.
    b.bios.teletype(a, '\n', 0);
    EXPECT_EQ(a.cell_char(0, 0), 'A');
    EXPECT_EQ(a.cell_attribute(0, 0), 0x07);
    EXPECT_EQ(a.cell_attribute(3, 23), 0x4F);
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
    // Cell (2, 1) of 8 x 8 dots starts at dot (16, 8). The top bit of a glyph byte is its leftmost
    // dot, and dots outside the glyph have to read as 0.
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
    b.bios.put_pixel(a, 1, 1, 15);
    EXPECT_EQ(b.bios.get_pixel(a, 1, 1), 15);
    b.bios.teletype(a, 'x', 2);
    b.bios.teletype(a, '\r', 2);
    a.write_a000(0, 0xFF);
    a.plot_dot(5, 5, 1);  // the adapter's own dot is no BIOS call
    // The put and the get make two planar pixels, the x one glyph of 14 rows in this mode, and the
    // carriage return one control. The direct write to A000 is absent from the BIOS bytes and
    // waits in the adapter's own count.
    const platform::VideoWork w = b.bios.take_work();
    EXPECT_EQ(w.planar_pixels, 2u);
    EXPECT_EQ(w.glyph_chars, 1u);
    EXPECT_EQ(w.glyph_rows, 14u);
    EXPECT_EQ(w.controls, 1u);
    EXPECT_EQ(w.bytes, 0u);
    EXPECT_EQ(a.take_direct_bytes(), 1u);
    // Taking a count also clears it, so a second take with no work between gives zero.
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

struct CellCase {
    int mode;
    int height;
};

TEST(BiosVideo, CellHeightOfEachMode) {
    const CellCase cases[] = {
        {platform::MODE_TEXT, 14},        {platform::MODE_CGA_4, 8},       {platform::MODE_CGA_2, 8},
        {platform::MODE_EGA_320, 8},      {platform::MODE_EGA_640_200, 8}, {platform::MODE_EGA_640_350, 14},
        {platform::MODE_VGA_640_480, 16},
    };
    // The height comes from the mode number alone, with no adapter or mode set needed.
    for (const CellCase& c : cases) EXPECT_EQ(BiosVideo::cell_height(c.mode), c.height) << c.mode;
}

}  // namespace

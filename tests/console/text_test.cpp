/*
 * Checks number and string output, the teletype, the status line, line input and file transfer
 * against an emulated screen. The output functions share the cursor and the text and display
 * globals, so a test that prints builds its fixture first and then places the cursor. set_cursor
 * takes column then row, row_text takes row then column, and both count from 1, while the video's
 * own queries count from 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "disk.h"
#include "fixture.h"

using namespace console;

namespace {

struct TextFixture : ConsoleFixture {
    // The base class is fully built before this body runs, so the machine exists when the screen
    // is set to attribute 0x0E.
    TextFixture(Program p = Program::Talven) : ConsoleFixture(p) { text_screen(0x0E, 0); }
};

}  // namespace

TEST(Numbers, PutLongAndPutInt) {
    struct Case {
        int32_t n;
        const char* text;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would give a wider type that braces refuse to narrow.
    for (Case c : {Case{0, "0"}, Case{-7, "-7"}, Case{1000000, "1000000"}, Case{2147483647, "2147483647"},
                   Case{-2147483647 - 1, "-2147483648"}, Case{42, "42"}}) {
        TextFixture f;
        set_cursor(1, 1);
        put_long(c.n);
        // The bar directly after the number proves that put_long adds no trailing blank.
        put_char('|');
        EXPECT_EQ(f.row_text(1, 1, int(strlen(c.text)) + 1), std::string(c.text) + "|");
    }
    TextFixture f;
    set_cursor(1, 1);
    put_int(-32768);
    put_string_int(" x", 12);
    put_int_string(-3, "y");
    put_string_long(" z", 70000);
    // Eighteen columns end inside the last number, so 70000 shows only as 700.
    EXPECT_EQ(f.row_text(1, 1, 18), "-32768 x12-3y z700");
}

TEST(Strings, LineFeedReturnsToColumnOne) {
    TextFixture f;
    set_cursor(5, 3);
    put_string("ab\ncd");
    EXPECT_EQ(f.row_text(3, 5, 2), "ab");
    EXPECT_EQ(f.row_text(4, 1, 2), "cd");
    EXPECT_EQ(f.machine.video.cursor_column(), 2);
}

TEST(Teletype, WrapsAtColumnEightyAndScrollsAtTheBottom) {
    TextFixture f;
    // x and y fill columns 79 and 80, and z wraps to row 25 without scrolling yet.
    set_cursor(79, 24);
    put_string("xyz");
    EXPECT_EQ(f.row_text(24, 79, 2), "xy");
    EXPECT_EQ(f.row_text(25, 1, 1), "z");
    set_cursor(1, 1);
    put_string("top");
    set_cursor(1, 25);
    put_string("\n");
    EXPECT_EQ(f.row_text(24, 1, 1), "z");  // moved up one row
    EXPECT_EQ(f.row_text(25, 1, 3), "   ");
    EXPECT_EQ(f.row_text(1, 1, 3), "   ");  // "top" scrolled away
    set_cursor(10, 5);
    // Backspace only moves the cursor here: X lands on the a, and the b stays.
    put_string("ab\b\bX");
    EXPECT_EQ(f.row_text(5, 10, 2), "Xb");
    // The teletype keeps the cells' attribute in text mode.
    EXPECT_EQ(f.machine.video.text_colour(9, 4), 0x0E);
}

TEST(Teletype, GraphicsModesDrawInTheTextColourOnBlack) {
    ConsoleFixture f(Program::Genola);
    display.adapter = ADAPTER_EGA;
    init_graphics();
    // Without the white beneath, a glyph drawn without its background would pass too; the unset
    // pixels must turn black.
    fill_rect(0, 0, 1, 14, 0xFF, 0x0F0F);  // white under the first cell
    set_text_colour(12);
    set_cursor(1, 1);
    put_char('H');
    const uint8_t* glyph = platform::font_8x14('H');
    // The top bit of each glyph byte is the leftmost pixel, so 0x80 >> x selects column x.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(f.machine.video.get_pixel(x, y), (glyph[y] & (0x80 >> x)) ? 12 : 0) << x << "," << y;
    EXPECT_EQ(f.machine.video.text_char(0, 0), 'H');
    EXPECT_EQ(f.machine.video.text_colour(0, 0), 12);
}

TEST(StatusLine, BlanksFromTheStatusColumnAndCounts) {
    TextFixture f;
    display.status_column = 60;
    set_cursor(1, 4);
    put_string(std::string(79, '#').c_str());
    // An empty text still blanks columns 60 to 79, then leaves the cursor at column 60, which the
    // video reports as 59.
    status_line("", 4);
    EXPECT_EQ(f.row_text(4, 1, 59), std::string(59, '#'));
    EXPECT_EQ(f.row_text(4, 60, 20), std::string(20, ' '));
    EXPECT_EQ(f.machine.video.cursor_column(), 59);
    EXPECT_EQ(f.machine.video.cursor_row(), 3);
    status_line_int("Moves: ", 12, 4);
    EXPECT_EQ(f.row_text(4, 60, 10), "Moves: 12 ");
    EXPECT_EQ(text.column_counter, 80 + 9);
    // The target is compared with the running counter, not the screen column: it goes from 89 to
    // 95, beyond the 80 columns of a row.
    pad_to_column(95);
    EXPECT_EQ(text.column_counter, 95);
}

TEST(StatusLine, LaterFormPrintsTwentyOneSpacesAtColumnSixty) {
    TextFixture f(Program::Belmor);
    set_cursor(1, 2);
    put_string(std::string(79, '#').c_str());
    status_line("Hi", 2);
    EXPECT_EQ(f.row_text(2, 59, 4), "#Hi ");
    EXPECT_EQ(f.row_text(2, 62, 18), std::string(18, ' '));
    EXPECT_EQ(text.column_counter, 0);  // the later put_char does not count
    // status_text does not blank first, so the i of the earlier "Hi" is still there.
    status_text("X", 2);
    EXPECT_EQ(f.row_text(2, 60, 2), "Xi");
}

TEST(FindChar, PositionOrMinusOne) {
    EXPECT_EQ(find_char("cev", 'e'), 1);
    EXPECT_EQ(find_char("cev", 'x'), -1);
    // Searching for 0 does not find the string's terminator, unlike strchr.
    EXPECT_EQ(find_char("cev", 0), -1);
    EXPECT_EQ(find_char(CURSOR_KEYS, 'H'), 14);
}

TEST(ReadLine, EditsWithinTheLimit) {
    struct Case {
        std::string keys;
        const char* result;
    };
    // In order: a plain line, letters past the limit dropped, backspaces on an empty line ignored,
    // two letters rubbed out, ESC giving an empty line, and control characters skipped. The last
    // literal is split so that b is not read as part of the hex escape.
    for (const Case& c : {Case{"abc\r", "abc"}, Case{"abcdefgh\r", "abcde"}, Case{"\b\bab\r", "ab"},
                          Case{"abc\b\bx\r", "ax"}, Case{"abc\x1b", ""},
                          Case{"a\x01\x02"
                               "b\r",
                               "ab"}}) {
        TextFixture f(Program::Tornix);
        f.type(c.keys);
        char buffer[6];
        // The filler makes a missing terminator show up; the sixth byte is room for it after five
        // letters.
        std::memset(buffer, 'Z', sizeof buffer);
        set_cursor(1, 1);
        read_line(buffer, 5);
        EXPECT_STREQ(buffer, c.result) << c.keys;
        if (c.keys.back() == '\r') {
            // The two blanks show that backspace erases here: in the "ax" case the old c is gone
            // from column 3.
            EXPECT_EQ(f.row_text(1, 1, int(strlen(c.result)) + 2), std::string(c.result) + "  ");
        }
        EXPECT_EQ(f.machine.video.cursor_row(), 1);
        EXPECT_EQ(f.machine.video.cursor_column(), 0);
    }
}

TEST(Files, LoadAndSaveReportFailuresAndTransferNothing) {
    namespace fs = std::filesystem;
    // Declared outside the inner block so that the fixture is destroyed before the directory
    // object.
    ScratchDirectory scratch{"console_files_"};
    {
        TextFixture f(Program::Genola);
        const uint8_t data[4] = {1, 2, 3, 4};
        EXPECT_EQ(save_file("out.bin", data, 4), 4);
        uint8_t back[8] = {};
        // Eight bytes are asked for, but the result is the four that the file holds.
        EXPECT_EQ(load_file("out.bin", back, 8), 4);
        EXPECT_EQ(back[3], 4);
        EXPECT_EQ(text.file_error, 0);

        fs::create_directory("taken");  // a directory cannot be created as a file
        set_cursor(1, 1);
        EXPECT_EQ(save_file("taken", data, 4), 0);
        EXPECT_EQ(text.file_error, 1);
        EXPECT_EQ(f.row_text(1, 1, 12), "Save Error! ");
        EXPECT_EQ(f.machine.video.cursor_row(), 1);

        uint8_t untouched[2] = {9, 9};
        set_cursor(1, 5);
        EXPECT_EQ(load_file("missing.bin", untouched, 2), 0);
        EXPECT_EQ(f.row_text(5, 1, 12), "Load Error! ");
        EXPECT_EQ(untouched[0], 9);
    }
}

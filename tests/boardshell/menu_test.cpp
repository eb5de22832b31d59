/*
 * Checks the boxed menu by drawing it on an emulated screen and working it with scripted mouse
 * events. The selection tests build a fresh MenuFixture, queue their mouse steps and then call
 * menu_select, which waits while the host's pump runs those steps. The steps have to be queued
 * first, because the call ends only once the button is released. Results are read back as text
 * cells, pixels, the returned item and console::display.key.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

using namespace boardshell;
using console::Program;

namespace {

struct MenuFixture : ShellFixture {
    explicit MenuFixture(Program p = Program::Talven, int adapter = console::ADAPTER_EGA) : ShellFixture(p, adapter) {}
    const char* items() const { return shell.description->menu_items; }
    int count() const { return shell.description->menu_count; }
    // y of the middle of the text row of item i.
    int item_y(int i) const { return i * console::display.char_height + console::display.char_height / 2; }
};

}  // namespace

TEST(MenuLabel, PrintsExactlyNCharacters) {
    // The label ends at the mark or at the end of the string, and is then padded or cut to n. The
    // bar printed afterwards shows where the cursor stopped: "Abc[x]" with n = 6 gives three
    // letters, three blanks, then the bar.
    struct Case {
        const char* s;
        int n;
        const char* shown;
    };
    for (Case c : {Case{"Abc[x]", 6, "Abc   |"}, Case{"Abcdefgh[x]", 4, "Abcd|"}, Case{"[x]", 3, "   |"},
                   Case{"Ab", 4, "Ab  |"}}) {
        MenuFixture f;
        console::set_cursor(1, 4);
        menu_label(c.s, '[', c.n);
        console::put_char('|');
        EXPECT_EQ(f.text_at(4, 1, int(std::strlen(c.shown))), c.shown) << c.s;
    }
}

TEST(MenuDraw, ItemsAndTheYellowBox) {
    MenuFixture f;
    menu_draw(20, f.count(), f.items());
    EXPECT_EQ(f.text_at(2, 2, 20), "  Help Screen (F10) ");
    EXPECT_EQ(f.text_at(6, 2, 20), "  1/2 Player.. (F5) ");
    EXPECT_EQ(f.text_at(8, 2, 20), "  Q U I T     (ESC) ");
    EXPECT_EQ(f.text_at(9, 2, 20), std::string(20, ' '));
    // Seven items and two border rows of 14 lines put the bottom line at y = 126. The box is 22
    // columns or 176 pixels wide, and its right side covers x = 174 and 175, so 173 and 176 are
    // black.
    const int bottom = (7 + 2) * 14;
    EXPECT_EQ(f.pixel(0, 50), 14);
    EXPECT_EQ(f.pixel(1, 50), 14);
    EXPECT_EQ(f.pixel(2, 50), 0);
    EXPECT_EQ(f.pixel(21 * 8 + 6, 50), 14);
    EXPECT_EQ(f.pixel(21 * 8 + 5, 50), 0);
    EXPECT_EQ(f.pixel(21 * 8 + 7, bottom - 1), 14);
    EXPECT_EQ(f.pixel(21 * 8 + 7, bottom + 1), 0);
    EXPECT_EQ(f.pixel(100, 0), 14);
    EXPECT_EQ(f.pixel(100, bottom), 14);
    EXPECT_EQ(f.pixel(22 * 8, 0), 0);
}

TEST(MenuSelect, SlidingMovesTheMarkerAndReleaseChoosesTheItem) {
    MenuFixture f;
    std::string during_second, during_quit;
    // Item i stands on text row i + 1, so the markers of items 2 and 7 are looked for in rows 3
    // and 8.
    f.machine.set_mouse(40, f.item_y(2), 2);
    f.then([&] { during_second = f.text_at(3, 1, 3) + "|" + f.text_at(8, 1, 3); }, 200'000);
    f.mouse(40, f.item_y(7), 2);
    f.then([&] { during_quit = f.text_at(3, 1, 3) + "|" + f.text_at(8, 1, 3); }, 200'000);
    f.mouse(40, f.item_y(7), 0);
    console::set_cursor(30, 12);
    console::display.key = 0;
    EXPECT_EQ(menu_select(20, f.count(), f.items()), 7);
    EXPECT_EQ(during_second, " * |   ");
    EXPECT_EQ(during_quit, "   | * ");
    EXPECT_EQ(console::display.key, 'q');
    // The cursor is put back where it was: one-based (30, 12) reads as zero-based (29, 11) here.
    EXPECT_EQ(f.machine.video.cursor_column(), 29);
    EXPECT_EQ(f.machine.video.cursor_row(), 11);
    // The box is cleared to black.
    for (int y = 0; y <= 9 * 14; y += 7)
        for (int x = 0; x < 22 * 8; x += 5) ASSERT_EQ(f.pixel(x, y), 0) << x << "," << y;
}

TEST(MenuSelect, ItemRowsAndTheBoxLimits) {
    // With 20 columns the last x that counts is 160, and with seven items the last y is 8 * 14 - 2
    // = 110. In between, the item is y / 14, so y = 27 still gives 1.
    struct Case {
        int x, y, item;
    };
    // Row 0 (the top border) and anything right of the box or below
    // (n + 1) x char_height - 2 choose nothing.
    for (Case c : {Case{10, 5, 0}, Case{10, 14, 1}, Case{160, 27, 1}, Case{161, 27, 0}, Case{10, 110, 7},
                   Case{10, 111, 0}, Case{10, 300, 0}}) {
        MenuFixture f;
        f.machine.set_mouse(c.x, c.y, 2);
        f.mouse(c.x, c.y, 0, 300'000);
        // A release that chooses nothing must leave this key as it was.
        console::display.key = 'x';
        EXPECT_EQ(menu_select(20, f.count(), f.items()), c.item) << c.x << "," << c.y;
        EXPECT_EQ(console::display.key, c.item ? std::string("D;g=?*q")[c.item - 1] : 'x');
    }
}

TEST(MenuSelect, CgaRowsAreEightHigh) {
    MenuFixture f(Program::Belmor, console::ADAPTER_CGA);
    // y = 43 lies in row 43 / 8 = 5; rows of 14 would make it item 3.
    f.machine.set_mouse(10, 5 * 8 + 3, 2);
    f.mouse(10, 5 * 8 + 3, 0, 300'000);
    EXPECT_EQ(menu_select(20, f.count(), f.items()), 5);
    EXPECT_EQ(console::display.key, '*');
}

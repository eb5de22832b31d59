// The pull-down menu of the right mouse button.
#include <cstring>

#include "boardshell/shell.h"
#include "console/console.h"
#include "platform/machine.h"

namespace boardshell {

namespace {

constexpr uint16_t MENU_COLOUR = 0x0001;

void put_spaces(int n) {
    for (int i = 0; i < n; ++i) console::put_char(' ');
}

// The label of item i (1-based): the text after the (i-1)-th "]".
const char* item_label(const char* items, int i) {
    const char* p = items;
    for (int k = 1; k < i && p; ++k) {
        p = std::strchr(p, ']');
        if (p) ++p;
    }
    return p ? p : "";
}

// Item 0 falls on the blank line above the first label, so "no item" has a place for its marker
// too.
void put_marker(int item, char c) {
    console::set_cursor(2, item + 1);
    console::put_char(c);
}

}  // namespace

// Pads with spaces to n characters, so labels of different lengths cover the same width: "Go[g]"
// with stop '[' and n 19 prints "Go" and 17 spaces.
void menu_label(const char* s, char stop, int n) {
    int i = 0;
    for (; i < n && s[i] && s[i] != stop; ++i) console::put_char(uint8_t(s[i]));
    put_spaces(n - i);
}

void menu_draw(int w, int n, const char* items) {
    const int h = console::display.char_height;
    console::set_cursor(2, 1);
    put_spaces(w);
    for (int i = 1; i <= n; ++i) {
        console::set_cursor(2, i + 1);
        console::put_char(' ');
        menu_label(item_label(items, i), '[', w - 1);
    }
    console::set_cursor(2, n + 2);
    put_spaces(w);
    console::fill_rect(0, 0, 1, (n + 2) * h, 0xC0, MENU_COLOUR);
    console::fill_rect(w + 1, 0, 1, (n + 2) * h, 0x03, MENU_COLOUR);
    console::fill_rect(0, 0, w + 2, 1, 0xFF, MENU_COLOUR);
    console::fill_rect(0, (n + 2) * h, w + 2, 1, 0xFF, MENU_COLOUR);
}

// The menu stays open while the right button is held, and letting go picks the marked item, or 0
// for none. The area is left blank, so the caller must redraw what was there.
int menu_select(int w, int n, const char* items) {
    platform::Video& v = console::machine().video;
    const int column = v.cursor_column(), row = v.cursor_row();
    const int h = console::display.char_height;
    console::set_text_colour(10);
    console::hide_pointer();
    menu_draw(w, n, items);
    console::show_pointer();
    console::set_text_colour(15);
    int item = 0;
    while (console::read_mouse() == 2) {
        const int x = console::input.mouse_x, y = console::input.mouse_y;
        // The top line gives 0. With 14-pixel lines and 5 items, y 14 to 27 is item 1, and the
        // limit of 82 keeps the result at 5 or below.
        const int now = (x <= 8 * w && y <= (n + 1) * h - 2) ? y / h : 0;
        if (now != item) {
            console::hide_pointer();
            put_marker(item, ' ');
            put_marker(now, '*');
            console::show_pointer();
            item = now;
        }
        console::idle();
    }
    console::set_cursor(1, 1);
    console::put_char(' ');
    if (item > 0) {
        const char* p = item_label(items, item);
        const char* open = std::strchr(p, '[');
        // The character after '[' is the item's command key; poll_mouse reads it from display.key.
        if (open && open[1]) console::display.key = uint8_t(open[1]);
    }
    v.set_cursor(column, row);
    // The extra row takes in the bottom frame line, which lies just below the last text line.
    console::fill_rect(0, 0, w + 2, (n + 2) * h + 1, 0x00, 0);
    return item;
}

}  // namespace boardshell

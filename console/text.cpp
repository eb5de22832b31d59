/*
 * Sends all text through put_char to the machine's teletype and builds numbers, status lines, line
 * input and file messages on it. Callers count columns and rows from 1. The shared state is text:
 * its column counter moves with each character only in profiles that count columns, and
 * pad_to_column makes up for the others. File transfers report failure by a message and by
 * text.file_error.
 */
#include "console/text.h"

#include <cstring>

#include "console/frame.h"
#include "console/input.h"
#include "platform/machine.h"

namespace console {

TextState text;

namespace {

// The board-game library of TALVEN and QUARN keeps the status panel at a
// board-dependent column; the others at column 60.
bool board_status_column() { return profile().graphics.status_from_board; }

int status_start() { return board_status_column() ? display.status_column : 60; }

// Digits come out lowest first and are printed backwards. The do loop gives 0 its one digit, and
// the largest value, 4294967295, needs ten places.
void put_digits(uint32_t magnitude, bool negative) {
    char digits[11];
    int n = 0;
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative) put_char('-');
    while (n) put_char(digits[--n]);
}

}  // namespace

void set_cursor(int column, int row) { machine().video.set_cursor(column - 1, row - 1); }

void put_char(int c) {
    // Control characters count too, and a new line does not reset the counter, so it equals a
    // screen column only after a caller has set it, as status_line does.
    if (profile().generation.counts_columns) ++text.column_counter;
    int colour = display.adapter <= ADAPTER_CGA ? 15 : text.text_colour;
    machine().teletype(uint8_t(c), uint8_t(colour));
}

void put_string(const char* s) {
    for (; *s; ++s) {
        put_char(uint8_t(*s));
        // A line feed only moves down; the carriage return brings the cursor back to column 1.
        if (*s == '\n') put_char('\r');
    }
}

// Negating in unsigned arithmetic keeps the lowest value defined: -2147483648 gives the magnitude
// 2147483648.
void put_long(int32_t n) { put_digits(n < 0 ? 0u - uint32_t(n) : uint32_t(n), n < 0); }

void put_int(int16_t n) { put_long(n); }

void put_string_int(const char* s, int16_t n) {
    put_string(s);
    put_int(n);
}

void put_int_string(int16_t n, const char* s) {
    put_int(n);
    put_string(s);
}

void put_string_long(const char* s, int32_t n) {
    put_string(s);
    put_long(n);
}

void pad_to_column(int n) {
    while (text.column_counter < n) {
        int before = text.column_counter;
        put_char(' ');
        // The later library does not count; count here so the loop ends.
        if (text.column_counter == before) ++text.column_counter;
    }
}

void status_line(const char* s, int row) {
    if (board_status_column()) {
        set_cursor(display.status_column, row);
        // set_cursor leaves the counter alone, so it is set to match. From column 62, the padding
        // then writes 18 blanks, through column 79.
        text.column_counter = display.status_column;
        pad_to_column(80);
        set_cursor(display.status_column, row);
    } else {
        set_cursor(60, row);
        // 21 blanks cover columns 60 to 80.
        for (int i = 0; i < 21; ++i) put_char(' ');
        set_cursor(60, row);
    }
    put_string(s);
}

void status_line_int(const char* s, int16_t n, int row) {
    status_line(s, row);
    put_int(n);
}

// Unlike status_line this blanks nothing, so a shorter text leaves the end of a longer one
// standing.
void status_text(const char* s, int row) {
    set_cursor(status_start(), row);
    put_string(s);
}

int find_char(const char* s, int c) {
    for (int i = 0; s[i]; ++i)
        if (uint8_t(s[i]) == c) return i;
    return -1;
}

// The buffer needs max + 1 bytes. ESC returns an empty string, the same as ENTER on an empty line.
void read_line(char* buffer, int max) {
    int i = 0;
    int key = 0;
    buffer[0] = 0;
    do {
        put_string("_\b");
        while ((key = poll_key()) == 0) idle();
        buffer[i] = 0;
        if (key >= 0x20 && key <= 0x7F && i < max) {
            put_char(key);
            buffer[i++] = char(key);
            buffer[i] = 0;
        } else if (key == 8 && i > 0) {
            buffer[--i] = 0;
            // Blanks the underscore, steps back over it and the last character, blanks that too
            // and stays there for the next underscore.
            put_string(" \b\b \b");
        }
    } while (key != 13 && key != 27);
    put_string(" \n");
    if (key == 27) buffer[0] = 0;
}

void prompt_line(const char* prompt, char* buffer, int max) {
    put_string(prompt);
    read_line(buffer, max);
}

namespace {

void report_file_error(bool save) {
    put_string(save ? "Save Error!\n" : "Load Error!\n");
    // A later successful transfer does not clear the flag.
    text.file_error = 1;
}

// One open (or create), one read into `in` (or write from `out`) of length
// bytes, close. A save whose bytes did not all reach the file, or whose
// close failed, is reported like a failed create.
int transfer_file(const char* name, uint8_t* in, const uint8_t* out, int length, bool save) {
    platform::Machine& m = machine();
    int handle = save ? m.dos_create(name) : m.dos_open(name);
    if (handle < 0) {
        report_file_error(save);
        return 0;
    }
    if (!save) {
        // A short read is no error here; the caller learns of it from the count.
        int n = m.dos_read(handle, in, length);
        m.dos_close(handle);
        return n;
    }
    int n = length > 0 ? m.dos_write(handle, out, length) : 0;
    // Closes before judging the write, so the handle is released after a failed write as well.
    const bool closed = m.dos_close(handle) == 0;
    if (n < 0) n = 0;
    if (n < length || !closed) report_file_error(true);
    return n;
}

}  // namespace

int load_file(const char* name, uint8_t* buffer, int length) {
    return transfer_file(name, buffer, nullptr, length, false);
}

int save_file(const char* name, const uint8_t* buffer, int length) {
    return transfer_file(name, nullptr, buffer, length, true);
}

}  // namespace console

#pragma once
#include <cstdint>

namespace console {

struct TextState {
    int column_counter = 0;
    int text_colour = 15;
    int file_error = 0;
};

extern TextState text;

void set_cursor(int column, int row);
void put_char(int c);
void put_string(const char* s);
void put_long(int32_t n);
void put_int(int16_t n);
void put_string_int(const char* s, int16_t n);
void put_int_string(int16_t n, const char* s);
void put_string_long(const char* s, int32_t n);
void pad_to_column(int n);
void status_line(const char* s, int row);
void status_line_int(const char* s, int16_t n, int row);
void status_text(const char* s, int row);
int find_char(const char* s, int c);
void read_line(char* buffer, int max);
void prompt_line(const char* prompt, char* buffer, int max);
// One read / write of length bytes. On a failed open or create: "Load
// Error!" / "Save Error!", file_error set, nothing transferred. A save that
// wrote fewer bytes or failed to close shows "Save Error!" too. Returns the
// bytes transferred.
int load_file(const char* name, uint8_t* buffer, int length);
int save_file(const char* name, const uint8_t* buffer, int length);

}  // namespace console

#pragma once
#include <array>
#include <cstdint>

#include "console/callback.h"
#include "console/program.h"
#include "vocab/adapter.h"
#include "vocab/keys.h"

namespace platform {
class Machine;
}

namespace console {

constexpr uint16_t SEGMENT_EGA = 0xA000;
constexpr uint16_t SEGMENT_CGA = 0xB800;

using vocab::ADAPTER_CGA;
using vocab::ADAPTER_EGA;
using vocab::ADAPTER_TEXT;
using vocab::ADAPTER_VGA;
using vocab::KEY_CTRL_C;
using vocab::KEY_ESC;

struct Display {
    int adapter = ADAPTER_EGA;
    uint16_t screen_base = SEGMENT_CGA;  // segment; the offset is always 0
    int char_height = 8;
    int status_column = 60;
    int palette_set = 0;
    int key = 0;
    // TALVEN / QUARN: the board the status column is computed from.
    int square_bytes = 7;
    int board_columns = 8;
};

extern Display display;

// The palette tables of TALVEN and QUARN (sets 0 and 16).
extern const std::array<int16_t, 32> BOARD_PALETTES;

// Binds the library to a machine and a program, with all state fresh.
void attach(platform::Machine& machine, Program program, bool second_build = false);
void attach(platform::Machine& machine, const Profile& profile);
platform::Machine& machine();

void set_video_mode(int mode);
void init_graphics();
int status_column_for(int square_bytes, int board_columns);
void text_screen(int attribute, int row);
int set_text_colour(int colour);
void set_palette_register(int index, int value);
void blank_palette();
void load_palette();
void write_graphics_register(uint16_t word);
// GENOLA's picture mode for its resolution index (forced to 4 on CGA).
int picture_mode(int resolution_index);

// The adapter prompt on row 25; sets display.adapter.
void adapter_prompt();
void notice_and_adapter(int ask);

// Start and closing sequences of the program (per-program forms).
void start_sequence();
void closing_sequence();
// The about command of the games: notice, pages and order form.
void about_sequence();

// The outer loop of the programs: graphics, title screen (which sets
// display.key), a game unless the key says otherwise; the per-program keys
// lead to the closing sequence or end the program at once. Both are any
// callable, e.g. lambdas capturing the program's state.
void outer_loop(FunctionRef<void()> title_screen, FunctionRef<void()> play_game);

// Returns to DOS at once from anywhere: text mode stays as it is.
[[noreturn]] void end_program();

}  // namespace console

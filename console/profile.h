#pragma once
// One program's facts as the library reads them: start steps, library
// generation, sounds, graphics modes, key rules, pages, closing sequence,
// tile geometry and the board pieces. A new program adds a row to
// PROFILES (profile.cpp); no library function tests the program.
#include <array>
#include <cstdint>

namespace console {

enum class Program { Talven, Quarn, Tornix, Zorb, Belmor, Summet, Pelton, Genola };

struct TileGeometry {
    int width = 2;       // bytes
    int height = 10;     // rows
    int half_step = 5;   // rows
    int bytes = 20;      // bytes a tile
    int row_pitch = 10;  // pixel rows from one tile row to the next
    int row_offset = 0;  // added to the pixel row of a tile row
};

// The first steps of the start sequence, in this order.
struct StartSteps {
    bool retrace_test = true;
    bool bell = false;
    uint16_t seed_mask = 0;  // seeds from the tick count masked so; 0 = no seeding
    bool save_speaker = false;
    bool text_mode = true;
};

// The library generation: the earlier one (TALVEN, QUARN, TORNIX) counts
// text columns, times its chime in frames and pauses 10 ticks before a
// page's prompt.
struct Generation {
    bool counts_columns = false;
    bool chime_in_frames = false;
    int pause_ticks = 20;
};

enum class Fallback { None, Chime, Noise };  // a sweep without retrace

struct Sweep {
    int from = 50;
    int below = 1500;
    int step = 100;
    bool by_ticks = false;  // a tick a tone instead of a retrace
    Fallback no_retrace = Fallback::None;
    bool step_from_caller = false;  // the caller's step, when positive
};

struct Sounds {
    std::array<int, 4> chime{500, 1000, 750, 0};  // 0 ends the list
    bool noise_prompts = false;                   // the prompts sound the noise burst, not the chime
    int noise_clicks = 9;
    int noise_mask = 0;        // click = (random & mask) + 100 when set,
    int noise_modulus = 2000;  // else random % modulus + 100
    Sweep sweep;
    bool sound_switch = false;        // the speaker sounds only while sound_on
    bool speaker_saved_once = false;  // port 61h read at start, not at each tone
    bool frame_wait_always = false;   // wait_retrace waits even without retrace
    bool single_frame_tick = false;   // delay_frames(1) without retrace waits a tick
};

struct Graphics {
    int ega_mode = 0x10;
    int ega_char_height = 14;
    bool text_adapter = false;       // the prompt offers TEXT (adapter -1, mode 3)
    bool white_text_always = false;  // text colour 15 and the font, also on CGA
    bool status_from_board = false;  // status column from the board, see status_column_for
    int status_column = 0;           // set at each init when not 0
    bool once = false;               // graphics set once before the outer loop
    bool tiles = false;
    bool frame_paced = false;  // paces itself by the retrace: its video work costs no time
    TileGeometry tiles_ega;
    TileGeometry tiles_cga;
    const uint8_t* palette = nullptr;  // 16 entries; nullptr: the board palettes
};

enum class GameCtrlC { Closing, Ignored, EndAtOnce };

struct KeyRules {
    bool title_ctrl_c_ends = false;  // CTRL-C at the title ends in text mode
    GameCtrlC game_ctrl_c = GameCtrlC::Closing;
};

struct Pages {
    int count = 2;                      // advertisement pages shown in a row
    bool notice_on_plain_text = false;  // the notice on mode 3's own attribute
    bool closing_with_notice = false;   // closing: notice, pages, page 1 last
    bool closing_on_yellow = false;     // closing clears to attribute 0Eh
};

// TALVEN / QUARN: the board the status column is computed from.
struct BoardLayout {
    int square_bytes = 7;
    int board_columns = 8;
};

struct Profile {
    Program program = Program::Talven;
    bool second_build = false;
    const char* name = "";
    StartSteps start;
    Generation generation;
    Sounds sounds;
    Graphics graphics;
    KeyRules keys;
    Pages pages;
    BoardLayout board;
};

// The row of a program and build; a program without a second build gets
// its first.
const Profile& profile_for(Program program, bool second_build = false);

}  // namespace console

/*
 * Binds the library to one machine and one profile, sets video modes and palettes, and runs the
 * program from its start sequence through the outer loop to the closing pages. attach must run
 * first, because machine() dereferences a pointer that is null until then. The functions pass
 * results through the shared display: adapter_prompt stores the adapter, init_graphics turns it
 * into a mode and screen base, and the outer loop branches on the key left there. Differences
 * between programs come from profile fields.
 */
#include "console/frame.h"

#include <algorithm>

#include "console/draw.h"
#include "console/input.h"
#include "console/screens.h"
#include "console/text.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace console {

Display display;

// Two sets of sixteen values back to back. load_palette adds palette_set to the colour number, so
// colour 6 of set 16 is element 22, value 56, where set 0 has 20.
const std::array<int16_t, 32> BOARD_PALETTES = {0, 1, 2, 3, 4, 20, 20, 7, 56, 57, 58, 6,  60, 61, 62, 63,
                                                0, 1, 2, 3, 4, 20, 56, 7, 56, 57, 58, 28, 60, 61, 62, 63};

namespace {

// Borrowed, not owned: the machine passed to attach must outlive every use through machine().
platform::Machine* bound_machine = nullptr;
const Profile* bound_profile = &profile_for(Program::Talven);

// Relies on the order of the adapter codes, with text and CGA below EGA and VGA.
bool has_adapter_graphics() { return display.adapter > ADAPTER_CGA; }

// The text adapter has no case of its own and so ends up as VGA.
platform::Adapter machine_adapter(int adapter) {
    switch (adapter) {
        case ADAPTER_CGA: return platform::Adapter::CGA;
        case ADAPTER_EGA: return platform::Adapter::EGA;
        default: return platform::Adapter::VGA;
    }
}

void set_graphics_mode(int mode, uint16_t base, int char_height) {
    set_video_mode(mode);
    display.screen_base = base;
    display.char_height = char_height;
}

void set_text_screen() {
    set_video_mode(3);
    display.screen_base = SEGMENT_CGA;
}

void set_tile_geometry() {
    const Graphics& g = profile().graphics;
    tile_map.geometry = has_adapter_graphics() ? g.tiles_ega : g.tiles_cga;
    clear_tile_map();
}

void enter_graphics_mode() {
    const Graphics& g = profile().graphics;
    if (has_adapter_graphics()) set_graphics_mode(g.ega_mode, SEGMENT_EGA, g.ega_char_height);
    else set_graphics_mode(6, SEGMENT_CGA, 8);
    // set_text_colour returns early on CGA without storing anything, so the white text that also
    // covers CGA is written to the field directly.
    if (g.white_text_always) {
        text.text_colour = 15;
        select_font();
    } else if (has_adapter_graphics()) {
        set_text_colour(15);
    }
}

// Retrace test, bell, seeding, the saved speaker state, text mode: each
// program takes some of these steps, in this order.
void start_preamble() {
    const StartSteps& s = profile().start;
    // Comes first so that retrace_ok is settled before the first prompt sound chooses between
    // frames and ticks.
    if (s.retrace_test) detect_retrace();
    if (s.bell) put_char(7);
    if (s.seed_mask) seed_random(read_ticks() & s.seed_mask);
    if (s.save_speaker) save_speaker_state();
    if (s.text_mode) set_video_mode(3);
}

void show_pages() {
    advert_page_1(0);
    if (profile().pages.count > 1) advert_page_2(0);
}

}  // namespace

const Profile& profile() { return *bound_profile; }

void attach(platform::Machine& machine, Program p, bool second_build) { attach(machine, profile_for(p, second_build)); }

void attach(platform::Machine& machine, const Profile& profile) {
    bound_machine = &machine;
    bound_profile = &profile;
    // The reset has to come before the two board fields, or the defaults of 7 and 8 would
    // overwrite the profile's values.
    display = Display{};
    display.square_bytes = profile.board.square_bytes;
    display.board_columns = profile.board.board_columns;
    text = TextState{};
    input = InputState{};
    tile_map = TileMap{};
    // The lambda captures nothing and reads the global tile map at each call, so it stays valid
    // when the map is replaced.
    machine.tile_probe = [](int column, int row) { return get_tile(column, row); };
    machine.frame_paced = profile.graphics.frame_paced;
}

platform::Machine& machine() { return *bound_machine; }

void set_video_mode(int mode) { machine().video.set_mode(mode); }

// Four columns past the board, held to 56..64: 7 bytes by 8 columns gives 60, while 7 by 10 gives
// 74 and is cut to 64.
int status_column_for(int square_bytes, int board_columns) {
    return std::clamp(square_bytes * board_columns + 4, 56, 64);
}

void init_graphics() {
    const Graphics& g = profile().graphics;
    // Text programs stop here, so the status column and tile geometry keep their earlier values.
    if (g.text_adapter && display.adapter == ADAPTER_TEXT) return set_text_screen();
    enter_graphics_mode();
    if (g.status_from_board) display.status_column = status_column_for(display.square_bytes, display.board_columns);
    else if (g.status_column) display.status_column = g.status_column;
    if (g.tiles) set_tile_geometry();
}

// An index outside 0..4 takes the nearest end of the table, so 7 selects 0x6A just as 4 does.
int picture_mode(int resolution_index) {
    static constexpr int MODES[] = {0x0D, 0x0E, 0x10, 0x12, 0x6A};
    if (display.adapter == ADAPTER_CGA) return 4;
    return MODES[std::clamp(resolution_index, 0, 4)];
}

// Row 0 or less sets mode 3 and colours the whole screen; rows 1 to 25 are recoloured in place
// without a mode change; a larger row changes no cell.
void text_screen(int attribute, int row) {
    display.screen_base = SEGMENT_CGA;
    platform::Video& v = machine().video;
    if (row > 0) {
        if (row > 25) return;
        // Each cell is a character byte followed by its attribute, hence the + 1: row 25 starts at
        // offset (24 * 80 + 0) * 2 + 1 = 3841, and the characters stay untouched.
        for (int c = 0; c < 80; ++c) v.write_b800(((row - 1) * 80 + c) * 2 + 1, uint8_t(attribute));
        return;
    }
    set_video_mode(3);
    for (int i = 0; i < 2000; ++i) v.write_b800(i * 2 + 1, uint8_t(attribute));
}

int set_text_colour(int colour) {
    if (display.adapter <= ADAPTER_CGA) return 1;
    text.text_colour = colour & 0xFF;
    return machine().video.palette(colour & 15);
}

void set_palette_register(int index, int value) {
    if (display.adapter <= ADAPTER_CGA) return;
    machine().video.set_palette(index & 15, uint8_t(value & 0x3F));
}

void blank_palette() {
    for (int i = 0; i < 16; ++i) set_palette_register(i, 0);
}

void load_palette() {
    for (int i = 0; i < 16; ++i) {
        const uint8_t* own = profile().graphics.palette;
        int value = own ? own[i] : BOARD_PALETTES[(display.palette_set + i) & 31];
        set_palette_register(i, value);
    }
}

// A word written to the index port puts its low byte in the index and its high byte in the data
// port after it, so one write selects and loads a register.
void write_graphics_register(uint16_t word) { machine().out_word(platform::PORT_GRAPHICS_INDEX, word); }

void adapter_prompt() {
    const bool with_text = profile().graphics.text_adapter;
    const char* choices = with_text ? "tcev" : "cev";
    set_cursor(1, 25);
    put_string(with_text ? "  Do you want TEXT, CGA, EGA or VGA Graphics (Type:- t,c,e or v) ?"
                         : "  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");
    prompt_sound();
    keys_taken(choices);
    for (;;) {
        int k = poll_key();
        // Folds capitals to small letters: E, 0x45, becomes 0x65. The 0 of an empty poll becomes
        // 0x20, which matches no choice.
        if (k < 0x60) k += 0x20;
        int i = find_char(choices, k);
        if (i >= 0) {
            // The position in choices is the adapter code, so the order of the letters matters.
            // The leading t shifts the others by one: t gives -1, c gives 0, v gives 2.
            display.adapter = with_text ? i - 1 : i;
            break;
        }
        idle();
    }
    keys_taken("");
    if (display.adapter == ADAPTER_TEXT) input.use_mouse = 0;
    machine().adapter = machine_adapter(display.adapter);
}

void notice_and_adapter(int ask) {
    if (profile().pages.notice_on_plain_text) set_text_screen();
    else text_screen(0x0E, 0);
    // Must follow the full-screen colouring, which would otherwise overwrite row 25.
    text_screen(0x0F, 25);
    show_notice_text();
    if (ask) {
        adapter_prompt();
    } else {
        set_cursor(1, 25);
        pause_space();
    }
}

void start_sequence() {
    start_preamble();
    notice_and_adapter(1);
    show_pages();
}

// Leaves the display in text mode, so a game has to call init_graphics before it draws again.
void about_sequence() {
    notice_and_adapter(0);
    do show_pages();
    while (order_form());
}

void closing_sequence() {
    const Pages& p = profile().pages;
    if (p.closing_with_notice) {
        set_video_mode(3);
        do {
            notice_and_adapter(0);
            advert_page_1(0);
        } while (order_form());
        set_video_mode(3);
        advert_page_1(1);
        return;
    }
    if (p.closing_on_yellow) text_screen(0x0E, 0);
    else set_video_mode(3);
    do show_pages();
    while (order_form());
    // The low random bit picks the final page. The argument 1 skips the wait for SPACE, so the
    // page is still on the screen when the program ends.
    if (random_number() & 1) advert_page_1(1);
    else advert_page_2(1);
}

namespace {

[[noreturn]] void end_in_text_mode() {
    set_video_mode(3);
    end_program();
}

// After a game: true when the outer loop goes on.
bool game_continues() {
    if (display.key != KEY_CTRL_C) return true;
    switch (profile().keys.game_ctrl_c) {
        case GameCtrlC::Ignored: return true;
        // Needs no break, since end_in_text_mode leaves by an exception and does not return.
        case GameCtrlC::EndAtOnce: end_in_text_mode();
        case GameCtrlC::Closing: break;
    }
    return false;
}

}  // namespace

void outer_loop(FunctionRef<void()> title_screen, FunctionRef<void()> play_game) {
    const bool once = profile().graphics.once;
    if (once) init_graphics();
    for (;;) {
        if (!once) init_graphics();
        title_screen();
        // Tested before ESC and before the game; with the profile flag off, CTRL-C at the title
        // goes on into play_game.
        if (display.key == KEY_CTRL_C && profile().keys.title_ctrl_c_ends) end_in_text_mode();
        if (display.key == KEY_ESC) break;
        play_game();
        if (!game_continues()) break;
    }
    closing_sequence();
}

// Unwinds the stack to whoever catches ProgramExit; a catch-all handler on the way that did not
// rethrow would keep the program running.
void end_program() { throw platform::ProgramExit{}; }

}  // namespace console

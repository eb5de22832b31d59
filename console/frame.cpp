#include "console/frame.h"

#include <algorithm>

#include "console/draw.h"
#include "console/input.h"
#include "console/screens.h"
#include "console/text.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace console {

ProgramIdentity identity;
Display display;

const std::array<int16_t, 32> BOARD_PALETTES = {0, 1, 2, 3, 4, 20, 20, 7, 56, 57, 58, 6,  60, 61, 62, 63,
                                                0, 1, 2, 3, 4, 20, 56, 7, 56, 57, 58, 28, 60, 61, 62, 63};
const std::array<int16_t, 16> GENOLA_PALETTE = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

namespace {

platform::Machine* bound_machine = nullptr;

bool has_adapter_graphics() { return display.adapter > ADAPTER_CGA; }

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

void enter_board_graphics() {
    if (has_adapter_graphics()) {
        set_graphics_mode(0x10, SEGMENT_EGA, 14);
        set_text_colour(15);
    } else {
        set_graphics_mode(6, SEGMENT_CGA, 8);
    }
}

void set_tile_geometry() {
    TileGeometry& g = tile_map.geometry;
    if (is(Program::Zorb) && has_adapter_graphics()) g = {2, 16, 8, 128, 16, -2};
    else if (is(Program::Zorb)) g = {2, 10, 5, 20, 10, -2};
    else g = {2, 10, 5, 20, 10, 0};
    clear_tile_map();
}

// The start sequences differ in their first steps: retrace test, bell,
// seeding, the saved speaker state, text mode.
void start_preamble() {
    switch (program()) {
        case Program::Tornix:
            detect_retrace();
            seed_random(read_ticks() & 0x7FFF);
            break;
        case Program::Zorb:
            detect_retrace();
            seed_random(read_ticks() & 0xFFFF);
            set_video_mode(3);
            break;
        case Program::Pelton:
            put_char(7);
            seed_random(read_ticks() & 0xFFFF);
            save_speaker_state();
            set_video_mode(3);
            break;
        case Program::Genola: detect_retrace(); break;
        case Program::Belmor:
        case Program::Summet:
            detect_retrace();
            set_video_mode(3);
            break;
        case Program::Talven:
        case Program::Quarn:
            detect_retrace();
            put_char(7);
            set_video_mode(3);
            break;
    }
}

// SUMMET and PELTON show one advertisement page (SUMMET's second build two).
bool one_page() { return is(Program::Pelton) || (is(Program::Summet) && !identity.second_build); }

void show_pages() {
    advert_page_1(0);
    if (!one_page()) advert_page_2(0);
}

}  // namespace

void attach(platform::Machine& machine, Program p, bool second_build) {
    bound_machine = &machine;
    identity = {p, second_build};
    display = Display{};
    text = TextState{};
    input = InputState{};
    tile_map = TileMap{};
    machine.tile_map = tile_map.cells.data();
}

platform::Machine& machine() { return *bound_machine; }

void set_video_mode(int mode) {
    machine().video.set_mode(mode);
}

int status_column_for(int square_bytes, int board_columns) {
    return std::clamp(square_bytes * board_columns + 4, 56, 64);
}

void init_graphics() {
    switch (program()) {
        case Program::Talven:
        case Program::Quarn:
            enter_board_graphics();
            display.status_column = status_column_for(display.square_bytes, display.board_columns);
            break;
        case Program::Tornix:
            if (display.adapter == ADAPTER_TEXT) {
                set_video_mode(3);
                display.screen_base = SEGMENT_CGA;
            } else {
                enter_board_graphics();
            }
            break;
        case Program::Belmor:
            enter_board_graphics();
            display.status_column = 60;
            break;
        case Program::Summet:
            if (has_adapter_graphics()) set_graphics_mode(0x10, SEGMENT_EGA, 14);
            else set_graphics_mode(6, SEGMENT_CGA, 8);
            text.text_colour = 15;
            select_font();
            break;
        case Program::Zorb:
            enter_board_graphics();
            set_tile_geometry();
            break;
        case Program::Pelton:
            if (has_adapter_graphics()) {
                set_graphics_mode(0x0E, SEGMENT_EGA, 8);
                set_text_colour(15);
            } else {
                set_graphics_mode(6, SEGMENT_CGA, 8);
            }
            set_tile_geometry();
            break;
        case Program::Genola: enter_board_graphics(); break;
    }
}

int picture_mode(int resolution_index) {
    static constexpr int MODES[] = {0x0D, 0x0E, 0x10, 0x12, 0x6A};
    if (display.adapter == ADAPTER_CGA) return 4;
    return MODES[std::clamp(resolution_index, 0, 4)];
}

void text_screen(int attribute, int row) {
    display.screen_base = SEGMENT_CGA;
    platform::Video& v = machine().video;
    if (row > 0) {
        if (row > 25) return;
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
        int value = is(Program::Genola) ? GENOLA_PALETTE[i] : BOARD_PALETTES[(display.palette_set + i) & 31];
        set_palette_register(i, value);
    }
}

void write_graphics_register(uint16_t word) { machine().out_word(0x3CE, word); }

void adapter_prompt() {
    const bool tornix = is(Program::Tornix);
    const char* choices = tornix ? "tcev" : "cev";
    set_cursor(1, 25);
    put_string(tornix ? "  Do you want TEXT, CGA, EGA or VGA Graphics (Type:- t,c,e or v) ?"
                      : "  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");
    if (is(Program::Zorb) || is(Program::Summet)) noise_burst();
    else sound_chime();
    for (;;) {
        int k = poll_key();
        if (k < 0x60) k += 0x20;
        int i = find_char(choices, k);
        if (i >= 0) {
            display.adapter = tornix ? i - 1 : i;
            break;
        }
        idle();
    }
    if (tornix && display.adapter == ADAPTER_TEXT) input.use_mouse = 0;
    machine().adapter = machine_adapter(display.adapter);
}

void notice_and_adapter(int ask) {
    if (is(Program::Summet) || is(Program::Pelton)) {
        set_video_mode(3);
        display.screen_base = SEGMENT_CGA;
    } else {
        text_screen(0x0E, 0);
    }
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

void about_sequence() {
    notice_and_adapter(0);
    do show_pages();
    while (order_form());
}

void closing_sequence() {
    const bool summet_form = one_page();
    if (summet_form) {
        notice_and_adapter(0);
        do advert_page_1(0);
        while (order_form());
        set_video_mode(3);
        advert_page_1(1);
        return;
    }
    if (is(Program::Tornix) || is(Program::Genola)) text_screen(0x0E, 0);
    else set_video_mode(3);
    do show_pages();
    while (order_form());
    if (random_number() & 1) advert_page_1(1);
    else advert_page_2(1);
}

namespace {

[[noreturn]] void end_in_text_mode() {
    set_video_mode(3);
    end_program();
}

bool graphics_once() { return is(Program::Summet) || is(Program::Pelton); }

bool title_ctrl_c_ends() { return is(Program::Talven) || is(Program::Quarn) || is(Program::Genola); }

}  // namespace

void outer_loop(void (*title_screen)(), void (*play_game)()) {
    if (graphics_once()) init_graphics();
    for (;;) {
        if (!graphics_once()) init_graphics();
        title_screen();
        if (display.key == KEY_CTRL_C && title_ctrl_c_ends()) end_in_text_mode();
        if (display.key == KEY_ESC) break;
        play_game();
        if (is(Program::Tornix) || display.key != KEY_CTRL_C) continue;
        if (is(Program::Belmor)) end_in_text_mode();
        break;
    }
    closing_sequence();
}

void end_program() { throw platform::ProgramExit{}; }

}  // namespace console

/*
 * Holds the differences between the programs as data, which the rest of the library reads through
 * profile(). Each builder takes the Profile defaults or another builder's result and overwrites
 * the fields its program needs. The builders are constexpr, so the table is complete at compile
 * time, and profile_for hands out references into it that stay valid for the whole run.
 */
#include "console/profile.h"

#include "platform/video.h"

namespace console {

namespace {

constexpr Generation EARLIER{true, true, 10};
constexpr Generation LATER{};

constexpr Sounds board_sounds() {
    Sounds s;
    s.sweep = {100, 1200, 50, false, Fallback::None, false};
    s.sound_switch = true;
    return s;
}

constexpr Profile named(Program program, const char* name) {
    Profile p;
    p.program = program;
    p.name = name;
    return p;
}

constexpr Profile talven() {
    Profile p = named(Program::Talven, "TALVEN");
    p.start.bell = true;
    p.generation = EARLIER;
    p.sounds = board_sounds();
    p.sounds.single_frame_tick = true;
    p.graphics.status_from_board = true;
    p.keys.title_ctrl_c_ends = true;
    return p;
}

constexpr Profile quarn() {
    // Starts from TALVEN's profile, so a change there reaches QUARN too, except in the three
    // fields set below.
    Profile p = talven();
    p.program = Program::Quarn;
    p.name = "QUARN";
    p.sounds.single_frame_tick = false;
    return p;
}

constexpr Profile tornix() {
    Profile p = named(Program::Tornix, "TORNIX");
    p.start.seed_mask = 0x7FFF;
    p.start.text_mode = false;
    p.generation = EARLIER;
    p.sounds.sweep = {50, 1500, 90, false, Fallback::Chime, false};
    p.graphics.text_adapter = true;
    p.keys.game_ctrl_c = GameCtrlC::Ignored;
    p.pages.closing_on_yellow = true;
    return p;
}

constexpr Profile zorb() {
    Profile p = named(Program::Zorb, "CAPTAIN ZORB");
    p.start.seed_mask = 0xFFFF;
    p.generation = LATER;
    p.sounds.noise_prompts = true;
    p.sounds.sweep = {50, 1500, 100, false, Fallback::Noise, true};
    p.sounds.sound_switch = true;
    p.graphics.tiles = true;
    p.graphics.frame_paced = true;
    // The 128 bytes are 2 bytes by 16 rows in four planes; the CGA tile below is a single plane of
    // 2 by 10, hence 20.
    p.graphics.tiles_ega = {2, 16, 8, 128, 16, -2};
    p.graphics.tiles_cga = {2, 10, 5, 20, 10, -2};
    return p;
}

constexpr Profile belmor() {
    Profile p = named(Program::Belmor, "BELMOR");
    p.graphics.status_column = 60;
    p.keys.game_ctrl_c = GameCtrlC::EndAtOnce;
    return p;
}

constexpr Profile summet() {
    Profile p = named(Program::Summet, "SUMMET");
    p.sounds.noise_prompts = true;
    p.sounds.noise_clicks = 10;
    p.sounds.noise_mask = 0x3FF;
    // Changes one field of the default sweep and keeps its range and step.
    p.sounds.sweep.no_retrace = Fallback::Noise;
    p.graphics.white_text_always = true;
    p.graphics.once = true;
    p.pages = {1, true, true, false};
    return p;
}

// The second build of a program: its first build's facts unless it changes them.
constexpr Profile second_build_of(Profile p) {
    // profile_for tests this flag, so a second entry without it is passed over and both requests
    // get the first build.
    p.second_build = true;
    return p;
}

constexpr Profile summet2() {
    Profile p = second_build_of(summet());
    // Replaces the page facts as a whole; sounds, graphics and keys carry over from the first
    // build.
    p.pages = {2, true, false, false};
    return p;
}

constexpr Profile pelton() {
    Profile p = named(Program::Pelton, "PELTON");
    p.start = {false, true, 0xFFFF, true, true};
    p.sounds.chime = {500, 1000, 500, 750};
    // The upper bound is left out of the sweep, so 1901 lets 1900 sound as the last of eight tones
    // from 500 in steps of 200.
    p.sounds.sweep = {500, 1901, 200, true, Fallback::None, false};
    p.sounds.speaker_saved_once = true;
    p.sounds.frame_wait_always = true;
    p.graphics.ega_mode = 0x0E;
    p.graphics.ega_char_height = 8;
    p.graphics.tiles = true;
    p.graphics.frame_paced = true;
    p.graphics.once = true;
    p.pages = {1, true, true, false};
    return p;
}

constexpr Profile genola() {
    Profile p = named(Program::Genola, "GENOLA");
    p.sounds.sweep.no_retrace = Fallback::Chime;
    // With a palette of its own, load_palette does not look at BOARD_PALETTES or
    // display.palette_set.
    p.graphics.palette = platform::STANDARD_PALETTE.data();
    p.keys.title_ctrl_c_ends = true;
    p.pages.closing_on_yellow = true;
    return p;
}

struct ProfileRow {
    Profile first;
    Profile second;
};

// In the order of Program; the second column is the second build.
constexpr ProfileRow PROFILES[] = {
    {talven(), second_build_of(talven())},
    {quarn(), quarn()},
    {tornix(), tornix()},
    {zorb(), second_build_of(zorb())},
    {belmor(), belmor()},
    {summet(), summet2()},
    {pelton(), pelton()},
    {genola(), genola()},
};

}  // namespace

const Profile& profile_for(Program program, bool second_build) {
    // The enum value is the row index and is not checked, so a new Program needs its row at the
    // same place in the table.
    const ProfileRow& row = PROFILES[int(program)];
    return second_build && row.second.second_build ? row.second : row.first;
}

}  // namespace console

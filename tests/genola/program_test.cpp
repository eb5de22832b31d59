/*
 * Runs the program against a simulated machine in a scratch directory and checks its tile file,
 * options screen, animated frame and pictures. Keys are fed from the host's pump callback, since
 * the program holds the thread while it waits for input. Frame and picture tests replay the same
 * seed through vocab::next_random or a second Automaton and compare the result with the screen, so
 * a change that adds, drops or reorders a random draw breaks them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "../console/disk.h"
#include "console/console.h"
#include "genola.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "vocab/random.h"

namespace genola {
namespace {

namespace fs = std::filesystem;

// A fresh machine with GENOLA attached on the given adapter, in a scratch
// working directory.
class ProgramTest : public ::testing::Test {
protected:
    // Ten minutes of virtual time, after which a run that still waits is ended by an exception
    // instead of looping for ever.
    static constexpr uint64_t TIME_LIMIT_US = 600'000'000;
    // Two pumps further apart than this mean that the program slept between them and did not
    // merely poll.
    static constexpr uint64_t SLEEP_US = 200;
    void use_adapter(int adapter) {
        console::attach(machine, console::Program::Genola);
        console::display.adapter = adapter;
        // EGA has no machine of its own here: it runs on the VGA machine, and only
        // console::display.adapter tells the two apart.
        machine.adapter = adapter == console::ADAPTER_CGA ? platform::Adapter::CGA : platform::Adapter::VGA;
    }
    void SetUp() override { use_adapter(console::ADAPTER_VGA); }
    std::string text_at(int column, int row, int length) const {
        std::string s;
        for (int i = 0; i < length; ++i) s += char(machine.video.text_char(column - 1 + i, row - 1));
        return s;
    }
    // Queues the keys one at a time, each once the previous one was read and
    // the program sleeps waiting for input (or when `ready` says so).
    void queue_keys(std::vector<std::pair<uint8_t, uint8_t>> keys) {
        pending = std::move(keys);
        host.on_pump = [this] {
            if (host.now > TIME_LIMIT_US) throw std::runtime_error("the program waited for keys that never came");
            const bool sleeping = host.now - last_pump_us > SLEEP_US;
            last_pump_us = host.now;
            // One key at a time, and only into an empty buffer, so that a key is not queued ahead
            // for a screen it was not meant for. A set ready replaces the sleep test, which lets a
            // test press keys while the program is drawing.
            if (!pending.empty() && !machine.key_waiting() && (ready ? ready() : sleeping)) {
                machine.push_key(pending.front().first, pending.front().second);
                pending.erase(pending.begin());
            }
        };
    }

    // Members are built in this order and destroyed in reverse: the directory outlives the rest,
    // and machine needs host to exist first.
    ScratchDirectory scratch{"genola_test_"};
    platform::VirtualHost host;
    platform::Machine machine{host};
    Genola g;
    std::vector<std::pair<uint8_t, uint8_t>> pending;
    std::function<bool()> ready;
    uint64_t last_pump_us = 0;
};

TEST_F(ProgramTest, TileFileHoldsTheFourTilesInOrder) {
    ASSERT_TRUE(write_tile_file(g));
    std::ifstream in(TILE_FILE_NAME, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TileBitmaps expected = make_tiles();
    // Checked first because std::equal takes its length from bytes alone and would read past the
    // expected tiles if the file were longer. 864 bytes are four tiles of 216.
    ASSERT_EQ(bytes.size(), 864u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected.begin()));
    EXPECT_EQ(text_at(1, 1, 11), std::string(11, ' '));
}

TEST_F(ProgramTest, TileFileReplacesAnOlderFile) {
    std::ofstream(TILE_FILE_NAME) << std::string(2000, 'x');
    ASSERT_TRUE(write_tile_file(g));
    EXPECT_EQ(fs::file_size(TILE_FILE_NAME), 864u);
}

// The bytes never reach the disk: "Save Error!", and the directory holds
// what it held before, the old file as it was or none.
TEST_F(ProgramTest, TileFileOnAFullDiskSaysSaveErrorAndKeepsTheOldFile) {
    for (const bool old : {false, true}) {
        if (old) std::ofstream(TILE_FILE_NAME) << "old tiles";
        // No room fails on the first byte; 500 bytes fail part way through the 864.
        for (rlim_t room : {rlim_t(0), rlim_t(500)}) {
            console::init_graphics();
            console::set_cursor(10, 5);
            bool written;
            {
                FileSizeLimit full(room);
                written = write_tile_file(g);
            }
            EXPECT_FALSE(written) << room;
            EXPECT_EQ(text_at(10, 5, 11), "Save Error!") << room;
            // Counting the entries also catches a partly written or temporary file left behind.
            EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), old ? 1 : 0);
            if (old) {
                EXPECT_EQ(fs::file_size(TILE_FILE_NAME), 9u) << room;
            }
        }
    }
}

// A FIFO of that name is no file: the save fails at once instead of
// waiting for a reader.
TEST_F(ProgramTest, TileFileOverAFifoSaysSaveErrorWithoutBlocking) {
    ASSERT_EQ(::mkfifo(TILE_FILE_NAME, 0600), 0);
    console::init_graphics();
    console::set_cursor(10, 5);
    EXPECT_FALSE(write_tile_file(g));
    EXPECT_EQ(text_at(10, 5, 11), "Save Error!");
    EXPECT_TRUE(fs::is_fifo(TILE_FILE_NAME));
}

TEST_F(ProgramTest, TileFileThatCannotBeCreatedSaysSaveError) {
    // A directory of that name cannot be opened for writing, even by root.
    fs::create_directory(TILE_FILE_NAME);
    console::init_graphics();
    console::set_cursor(10, 5);
    EXPECT_FALSE(write_tile_file(g));
    EXPECT_EQ(text_at(10, 5, 11), "Save Error!");
    // The row counts from 0: the message was on row 5, index 4, so index 5 is the next line.
    EXPECT_EQ(machine.video.cursor_row(), 5);  // and a new line
    EXPECT_EQ(machine.video.cursor_column(), 0);
    EXPECT_TRUE(fs::is_directory(TILE_FILE_NAME));
}

template <class Entry>
bool palette_is(const platform::Video& v, const std::array<Entry, 16>& values) {
    for (int i = 0; i < 16; ++i)
        if (v.palette(i) != values[i]) return false;
    return true;
}

TEST_F(ProgramTest, OptionsScreenIsDrawnBlankAndShownWithTheStandardPalette) {
    bool drawn_blank = false;
    queue_keys({{' ', 0x39}});
    // Watches the pumps until SPACE is released: the text must have been seen while all registers
    // were 0, and the key goes in only once the standard palette is up. Text drawn after the
    // palette would leave drawn_blank false.
    ready = [&] {
        if (palette_is(machine.video, std::array<uint8_t, 16>{}))
            drawn_blank |= text_at(21, 17, 32) == "Hit SPACE to Start, ESC to Exit.";
        return palette_is(machine.video, platform::STANDARD_PALETTE);
    };
    EXPECT_EQ(options_screen(g), ' ');
    EXPECT_TRUE(drawn_blank);
    EXPECT_EQ(text_at(28, 3, 19), "+   G E N O L A   +");
    EXPECT_EQ(text_at(6, 22, 71), " # Col:4 (F1)  Seed:0 (+/-)  Start:4 (F2) 640/350 (F3)  FX:0 (F4)      ");
    EXPECT_EQ(g.modulus, 16);
}

TEST_F(ProgramTest, OptionsLinePadsOverALongerLine) {
    // Ten F2 presses take Start from 4 to 14, and F3 moves on to 640/480. The seed is -1 until the
    // + near the end, so the line drawn before it is one character longer and its last character
    // has to be painted over.
    queue_keys({{'-', 0x0C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3C},
                {0, 0x3D},
                {'+', 0x0D},
                {27, 0x01}});
    EXPECT_EQ(options_screen(g), 27);
    EXPECT_EQ(text_at(6, 22, 72), " # Col:4 (F1)  Seed:0 (+/-)  Start:14 (F2) 640/480 (F3)  FX:0 (F4)      ");
    EXPECT_EQ(machine.video.cursor_column() + 1, 77);
}

TEST_F(ProgramTest, CgaKeepsThreeTwentyByTwoHundredAndFourColours) {
    use_adapter(console::ADAPTER_CGA);
    queue_keys({{0, 0x3D}, {0, 0x3D}, {0, 0x3D}, {13, 0x1C}});
    EXPECT_EQ(options_screen(g), 13);
    EXPECT_EQ(g.settings.resolution, 0);
    EXPECT_EQ(g.modulus, 4);
    EXPECT_EQ(text_at(48, 22, 7), "320/200");
}

TEST_F(ProgramTest, EgaStopsAtSixFortyByThreeFifty) {
    use_adapter(console::ADAPTER_EGA);
    // F3 is pressed at 640/350, the highest size on EGA, and must leave it there although the
    // machine itself is a VGA.
    queue_keys({{0, 0x3D}, {' ', 0x39}});
    EXPECT_EQ(options_screen(g), ' ');
    EXPECT_EQ(g.settings.resolution, 2);
    EXPECT_EQ(text_at(48, 22, 7), "640/350");
}

// Tile 0 shows red, tile 1 grey and tile 2 light blue at this pixel.
constexpr int MARK_X = 12, MARK_Y = 9;

int tile_shown_at(const platform::Video& v, int a, int b) {
    // Cells are 24 by 18 pixels, counted from 1, after a margin of 8 and 2: cell 1, 1 is probed at
    // x 8 + 12 = 20 and y 2 + 9 = 11.
    const int colour = v.get_pixel(24 * (a - 1) + 8 + MARK_X, 18 * (b - 1) + 2 + MARK_Y);
    for (int t = 0; t < 3; ++t)
        if (tile_pixel(&make_tiles()[t * TILE_BYTES], MARK_X, MARK_Y) == colour) return t;
    return -1;
}

TEST_F(ProgramTest, FrameDrawsTopAndBottomThenTheSidesOneDrawATile) {
    console::init_graphics();
    console::seed_random(777);
    draw_frame(g);
    uint32_t state = 777;
    std::array<std::array<int, FRAME_ROWS + 1>, FRAME_COLUMNS + 1> shown{};
    for (int a = 1; a <= FRAME_COLUMNS; ++a) {
        shown[a][1] = vocab::next_random(state) % 3;
        shown[a][FRAME_ROWS] = vocab::next_random(state) % 3;
    }
    // This pass draws the corners a second time, so its values replace those of the first pass, as
    // on the screen. Together the passes make 2 * (FRAME_COLUMNS + FRAME_ROWS) = 90 draws.
    for (int b = 1; b <= FRAME_ROWS; ++b) {
        shown[1][b] = vocab::next_random(state) % 3;
        shown[FRAME_COLUMNS][b] = vocab::next_random(state) % 3;
    }
    EXPECT_EQ(console::input.seed, state);  // 90 draws
    for (int a = 1; a <= FRAME_COLUMNS; ++a)
        for (int b : {1, FRAME_ROWS}) EXPECT_EQ(tile_shown_at(machine.video, a, b), shown[a][b]) << a << "," << b;
    for (int b = 2; b < FRAME_ROWS; ++b)
        for (int a : {1, FRAME_COLUMNS}) EXPECT_EQ(tile_shown_at(machine.video, a, b), shown[a][b]) << a << "," << b;
    EXPECT_EQ(machine.video.get_pixel(24 + 8 + MARK_X, 18 + 2 + MARK_Y), 0);  // inside stays black
}

TEST_F(ProgramTest, FrameMovesOncePerChangeOfTickBitTwo) {
    console::init_graphics();
    console::seed_random(4321);
    // Flipping the current bit makes the call below see a change; the bit of value 4 turns over
    // every 4 ticks.
    g.frame_tick_bit = int(console::read_ticks() & 4) ^ 4;
    animate_frame(g);
    uint32_t state = 4321;
    // Both a column and a row are drawn although only one is used, and dropping the spare draw
    // would shift those that follow.
    const int a = vocab::next_random(state) % FRAME_COLUMNS + 1;
    const int b = vocab::next_random(state) % FRAME_ROWS + 1;
    const bool columns = vocab::next_random(state) & 1;
    const int first = vocab::next_random(state) % 3;
    const int second = vocab::next_random(state) % 3;
    EXPECT_EQ(console::input.seed, state);  // five draws
    if (columns) {
        EXPECT_EQ(tile_shown_at(machine.video, a, 1), first);
        EXPECT_EQ(tile_shown_at(machine.video, a, FRAME_ROWS), second);
    } else {
        EXPECT_EQ(tile_shown_at(machine.video, 1, b), first);
        EXPECT_EQ(tile_shown_at(machine.video, FRAME_COLUMNS, b), second);
    }
    g.frame_tick_bit = int(console::read_ticks() & 4);
    animate_frame(g);
    EXPECT_EQ(console::input.seed, state);  // same bit: nothing drawn
}

TEST_F(ProgramTest, CgaFrameRemembersTheTickBitButDrawsNothing) {
    use_adapter(console::ADAPTER_CGA);
    console::init_graphics();
    console::seed_random(4321);
    const int bit = int(console::read_ticks() & 4);
    g.frame_tick_bit = bit ^ 4;
    animate_frame(g);
    EXPECT_EQ(g.frame_tick_bit, bit);
    EXPECT_EQ(console::input.seed, 4321u);
}

// The picture on screen is the automaton's: cell W at column 0, row 0 black.
void expect_screen_shows(const platform::Video& v, Settings s, int modulus) {
    Automaton a;
    configure_automaton(a, s, modulus);
    uint32_t state = 0;
    begin_picture(a, state, s.seed);
    first_generation(a, state);
    std::array<uint8_t, MAX_WIDTH> pixels{};
    for (int y = 1; y < a.height; ++y) {
        // Row 1 is the first generation. From row 2 on, the colours are taken before mutate_row
        // changes the row, so a mutation is first seen through the next generation; mutating
        // earlier would alter the row on screen.
        if (y > 1) next_generation(a);
        row_colours(a, pixels.data());
        for (int x = 0; x < a.width; ++x) ASSERT_EQ(v.get_pixel(x, y), pixels[x]) << x << "," << y;
        if (y > 1) mutate_row(a, state);
    }
    for (int x = 0; x < a.width; ++x) ASSERT_EQ(v.get_pixel(x, 0), 0) << x;
}

TEST_F(ProgramTest, PictureOnScreenIsTheAutomatonsFromSeedPlusTwo) {
    g.settings = {5, -7, 9, 0, 7};
    queue_keys({{' ', 0x39}});
    run_pictures(g, false);
    EXPECT_EQ(machine.video.mode(), 0x0D);
    expect_screen_shows(machine.video, g.settings, 16);
    EXPECT_EQ(g.shown_seed, -7);
    EXPECT_EQ(g.settings.seed, -7);
}

TEST_F(ProgramTest, CgaPictureUsesModeFourAndFourColours) {
    use_adapter(console::ADAPTER_CGA);
    g.settings = {6, 300, 3, 0, 3};
    // options_screen, which sets the modulus in a normal run, is not called here.
    g.modulus = 4;
    queue_keys({{27, 0x01}});
    run_pictures(g, false);
    EXPECT_EQ(machine.video.mode(), 4);
    expect_screen_shows(machine.video, g.settings, 4);
}

TEST_F(ProgramTest, AgainDrawsANewFirstGenerationUnderTheSameRules) {
    g.settings = {3, 11, 0, 0, 0};
    queue_keys({{'a', 0x1E}, {'?', 0x35}, {27, 0x01}});
    run_pictures(g, false);
    EXPECT_EQ(text_at(1, 1, 8), "Seed=11 ");
    EXPECT_NE(g.automaton.rules, Automaton{}.rules);
    // The second picture continues the generator after the first.
    Automaton a;
    configure_automaton(a, g.settings, 16);
    uint32_t state = 0;
    begin_picture(a, state, 11);
    EXPECT_EQ(a.rules, g.automaton.rules);
    first_generation(a, state);
    for (int y = 2; y < a.height; ++y) advance_row(a, state);
    first_generation(a, state);
    for (int y = 2; y < a.height; ++y) advance_row(a, state);
    EXPECT_EQ(a.row, g.automaton.row);
}

TEST_F(ProgramTest, ReturnWhileDrawingStartsANewSeedFromGeneratorAndClock) {
    g.settings = {4, 100, 4, 3, 0};
    // RETURN at the first poll (row 2), then ESC in the next picture.
    queue_keys({{13, 0x1C}, {27, 0x01}});
    // Keys go in whenever the buffer is empty, so RETURN arrives during the drawing and not after
    // it.
    ready = [] { return true; };
    run_pictures(g, false);
    Automaton a;
    configure_automaton(a, g.settings, 16);
    uint32_t state = 0;
    begin_picture(a, state, 100);
    first_generation(a, state);
    EXPECT_NE(g.settings.seed, 100);
    EXPECT_GE(g.settings.seed, 0);
    EXPECT_EQ(g.shown_seed, g.settings.seed);
    const int drawn = vocab::next_random(state);
    // The seed is the draw plus the tick count, kept to 15 bits, and masking the difference
    // recovers the ticks even when the sum wrapped: 30000 + 5000 leaves 2232, and 2232 - 30000
    // masked is 5000.
    const int ticks = (g.settings.seed - drawn) & 0x7FFF;
    // Holds only while the clock is still within the tick in which the seed was made.
    EXPECT_EQ(uint32_t(ticks), (machine.read_ticks() & 0xFFFF) & 0x7FFF);
}

}  // namespace
}  // namespace genola

// Rasterising the emulated screen, and the headless cost of a waiting screen.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "platform/headless/session.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace {

// Times work on the emulated screen: rasterising it to 32-bit pixels, taking its CRC, writing
// teletype text, and running a loop that waits for a key. The first three have a helper that takes
// a video mode, builds a fresh host and machine, prepares the screen outside the timed loop and
// repeats one operation; the BM_ functions only fix the mode. The waiting case differs in building
// its whole machine inside the loop, so its figure includes the set-up.
void fill_pattern(platform::Video& v) {
    // Every third pixel of a row is set, in a colour that changes with each 8 x 14 block: at (24,
    // 28) it is 3 + 2 = 5. The mask keeps it within 0 to 15.
    for (int y = 0; y < v.height(); ++y)
        for (int x = 0; x < v.width(); x += 3) v.put_pixel(x, y, (x / 8 + y / 14) & 15);
}

void fill_mode(platform::Machine& m, int mode) {
    m.video.set_mode(mode);
    // Mode 3 is text: its 80 x 25 = 2000 cells take two bytes each, and only the even one, the
    // character, is written here.
    if (mode == 3)
        for (int i = 0; i < 2000; ++i) m.video.write_b800(2 * i, uint8_t('A' + i % 26));
    else fill_pattern(m.video);
}

void rasterise_mode(benchmark::State& state, int mode) {
    platform::VirtualHost host;
    platform::Machine m(host);
    fill_mode(m, mode);
    // The size is read after fill_mode has set the mode, since width and height depend on it; 640
    // x 350 needs 224000 pixels.
    std::vector<uint32_t> frame(size_t(m.video.width()) * m.video.height());
    for (auto _ : state) {
        m.video.rasterise(frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Rasterise640x350(benchmark::State& state) { rasterise_mode(state, 0x10); }
void BM_Rasterise640x480(benchmark::State& state) { rasterise_mode(state, 0x12); }
void BM_RasteriseText80x25(benchmark::State& state) { rasterise_mode(state, 3); }
void BM_RasteriseCga640x200(benchmark::State& state) { rasterise_mode(state, 6); }

// The screen's CRC a session notes before each key.
void crc_mode(benchmark::State& state, int mode) {
    platform::VirtualHost host;
    platform::Machine m(host);
    fill_mode(m, mode);
    for (auto _ : state) benchmark::DoNotOptimize(platform::screen_crc(m.video));
    state.SetItemsProcessed(state.iterations());
}

void BM_ScreenCrc640x350(benchmark::State& state) { crc_mode(state, 0x10); }
void BM_ScreenCrcText80x25(benchmark::State& state) { crc_mode(state, 3); }

// A screen of teletype text (24 rows, the cursor home each pass) in a
// graphics mode, as the board games' titles and panels write it.
void teletype_mode(benchmark::State& state, int mode) {
    platform::VirtualHost host;
    platform::Machine m(host);
    m.video.set_mode(mode);
    // With 80 columns this is 1920 characters. Filling 24 rows leaves the 25th free for the cursor
    // after the last character.
    const int chars = m.video.text_columns() * 24;
    for (auto _ : state) {
        m.video.set_cursor(0, 0);
        for (int i = 0; i < chars; ++i) m.video.teletype(uint8_t('A' + i % 26), uint8_t(1 + i % 15));
        benchmark::DoNotOptimize(m.video.cursor_row());
    }
    // An item is one character here, not one screen as in the two helpers above.
    state.SetItemsProcessed(state.iterations() * chars);
}

void BM_Teletype640x350(benchmark::State& state) { teletype_mode(state, 0x10); }
void BM_TeletypeCga320x200(benchmark::State& state) { teletype_mode(state, 4); }

// 60 virtual seconds of a screen that waits for a key and animates every 4
// ticks, the way the title screens do.
void BM_HeadlessSixtySecondsOfWaiting(benchmark::State& state) {
    for (auto _ : state) {
        platform::VirtualHost host;
        platform::Machine m(host);
        console::attach(m, console::Program::Genola);
        console::display.adapter = console::ADAPTER_EGA;
        console::init_graphics();
        uint32_t start = console::read_ticks(), last = start;
        int frames = 0;
        // 60 seconds at 18.2 ticks each are 1092 ticks. Multiplying first matters, as 182 / 10
        // alone would round to 18. The unsigned difference stays right even if the tick count
        // wraps.
        while (console::read_ticks() - start < 60 * 182 / 10) {
            uint32_t now = console::read_ticks();
            // Bit 2 of the tick count flips every 4 ticks. With last = 3 and now = 4 the XOR is 7,
            // so a frame is drawn; after that nothing is drawn until tick 8. For this, last must
            // change only when a frame is drawn.
            if ((now ^ last) & 4) {
                last = now;
                console::wait_retrace();
                // The bar moves one column per frame and starts again after 80; frame 17 gives
                // column 17 and the word 0x010F.
                console::fill_rect(frames % 80, 100, 1, 14, 0xFF, uint16_t((frames % 16) << 8 | 0x0F));
                ++frames;
            }
            if (console::poll_key()) break;
            console::idle();
        }
        benchmark::DoNotOptimize(frames);
    }
}

}  // namespace

BENCHMARK(BM_Rasterise640x350);
BENCHMARK(BM_Rasterise640x480);
BENCHMARK(BM_RasteriseText80x25);
BENCHMARK(BM_RasteriseCga640x200);
BENCHMARK(BM_ScreenCrc640x350);
BENCHMARK(BM_ScreenCrcText80x25);
BENCHMARK(BM_Teletype640x350);
BENCHMARK(BM_TeletypeCga320x200);
BENCHMARK(BM_HeadlessSixtySecondsOfWaiting)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

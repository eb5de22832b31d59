// The window host's CPU scaler and frame composer: a whole frame, and the
// few rows a blinking text cursor changes.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/hostkit/composer.h"
#include "platform/hostkit/crt.h"
#include "platform/hostkit/scaler.h"
#include "platform/machine.h"

namespace {

using platform::Rect;

// Times three stages of preparing the window's picture on the CPU: composing a frame from the
// machine's video, scaling it to the window size, and applying the CRT look. They are measured
// apart, each helper preparing its own buffers or machine outside the timed loop, and none feeds
// its output to another. The BM_ functions supply the sizes, and choose between a whole frame and
// the small area of a blinking cursor.
std::vector<uint32_t> pattern(int w, int h) {
    std::vector<uint32_t> src(size_t(w) * h);
    // The picture is made of 8 x 14 blocks in two colours: at (8, 28) the sum is 1 + 2 = 3,
    // divisible by 3, which gives 0x0000AA, while at (8, 0) it is 1, which gives 0xAAAAAA.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[size_t(y) * w + x] = (x / 8 + y / 14) % 3 ? 0xAAAAAA : 0x0000AA;
    return src;
}

void scale(benchmark::State& state, int src_w, int src_h, int out_w, int out_h, Rect dirty) {
    std::vector<uint32_t> src = pattern(src_w, src_h), out(size_t(out_w) * out_h);
    platform::SharpScaler s;
    s.configure(src_w, src_h, out_w, out_h, platform::choose_scale(src_w, src_h, out_w, out_h, 1 << 20));
    // One untimed call comes first, so that any work done only on first use stays out of the loop.
    s.scale(src.data(), {}, out.data(), out_w);
    for (auto _ : state) {
        Rect drawn = s.scale(src.data(), dirty, out.data(), out_w);
        benchmark::DoNotOptimize(drawn);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one call, whatever the size of dirty, so a cursor case counts as much as a whole
    // frame.
    state.SetItemsProcessed(state.iterations());
}

// The period look over a whole scaled frame.
void crt_look(benchmark::State& state, int out_w, int out_h, int src_h) {
    std::vector<uint32_t> out = pattern(out_w, out_h);
    platform::CrtLook crt;
    crt.configure(out_w, out_h, src_h);
    for (auto _ : state) {
        // The look is applied in place and the buffer is not refilled between passes, which keeps
        // the cost of copying out of the figure.
        crt.apply(out.data(), out_w, {0, 0, out_w, out_h});
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The clock stands at 0, and sleeping and pumping return at once, so no waiting enters the
// timings.
struct IdleHost : platform::Host {
    uint64_t now_us() override { return 0; }
    void sleep_until(uint64_t) override {}
    void pump() override {}
};

// A text screen full of characters, composed with the cursor blinking every
// frame, or whole every frame.
void compose(benchmark::State& state, bool whole) {
    IdleHost host;
    platform::Machine m(host);
    m.video.set_mode(3);
    for (int cell = 0; cell < 80 * 25; ++cell) m.video.write_b800(cell * 2, uint8_t('A' + cell % 26));
    m.video.set_cursor(10, 24);
    platform::FrameComposer c;
    // A whole frame is composed before timing, so that the partial passes follow a complete one.
    // It has the cursor on, matching cursor_on below.
    c.compose(m.host_port(), true, true);
    bool cursor_on = true;
    for (auto _ : state) {
        // Flipping first makes every timed call differ from the one before in the state of the
        // cursor.
        cursor_on = !cursor_on;
        Rect changed = c.compose(m.host_port(), cursor_on, whole);
        benchmark::DoNotOptimize(changed);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ComposeCursorBlinkText(benchmark::State& s) { compose(s, false); }
void BM_ComposeWholeText(benchmark::State& s) { compose(s, true); }
void BM_ScaleWholeText640x350To1280x960(benchmark::State& s) { scale(s, 640, 350, 1280, 960, {0, 0, 640, 350}); }
void BM_ScaleWholeEga320x200To1280x960(benchmark::State& s) { scale(s, 320, 200, 1280, 960, {0, 0, 320, 200}); }
void BM_ScaleWholeVga640x480To1280x960(benchmark::State& s) { scale(s, 640, 480, 1280, 960, {0, 0, 640, 480}); }
void BM_ScaleWhole640x350To1920x1440(benchmark::State& s) { scale(s, 640, 350, 1920, 1440, {0, 0, 640, 350}); }
void BM_ScaleCursorBlink640x350To1280x960(benchmark::State& s) { scale(s, 640, 350, 1280, 960, {80, 348, 8, 2}); }
void BM_CrtLookWhole1280x960(benchmark::State& s) { crt_look(s, 1280, 960, 350); }

}  // namespace

BENCHMARK(BM_ScaleWholeText640x350To1280x960);
BENCHMARK(BM_ScaleWholeEga320x200To1280x960);
BENCHMARK(BM_ScaleWholeVga640x480To1280x960);
BENCHMARK(BM_ScaleWhole640x350To1920x1440);
BENCHMARK(BM_ScaleCursorBlink640x350To1280x960);
BENCHMARK(BM_CrtLookWhole1280x960);
BENCHMARK(BM_ComposeCursorBlinkText);
BENCHMARK(BM_ComposeWholeText);
BENCHMARK_MAIN();

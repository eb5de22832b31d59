// A tiny program on the window host for the window test: shows "READY",
// sounds 1000 Hz for five frames, waits for one key, echoes it and writes
// its code to the file named by PROBE_KEY_FILE.
#include <cstdio>
#include <cstdlib>

#include "platform/run.h"

namespace {

constexpr uint16_t TONE_DIVISOR = 1193;  // 1000 Hz
constexpr uint64_t TONE_US = 5 * 1000000 / 60;
constexpr uint8_t LIGHT_GREY = 7;

void play_tone(platform::Machine& m) {
    m.out(0x43, 0xB6);
    m.out(0x42, TONE_DIVISOR & 0xFF);
    m.out(0x42, TONE_DIVISOR >> 8);
    m.out(0x61, m.in(0x61) | 3);
    uint64_t end = m.now_us() + TONE_US;
    while (m.now_us() < end) m.sleep_until(end);  // a host event ends a sleep early
    m.out(0x61, m.in(0x61) & ~3);
}

int wait_key(platform::Machine& m) {
    for (;;) {
        int c = m.dos_direct_input();
        if (c) return c;
        m.idle();
    }
}

void record_key(int key) {
    const char* path = std::getenv("PROBE_KEY_FILE");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%d\n", key);
        std::fclose(f);
    }
}

void run_probe(platform::Machine& m) {
    m.video.set_mode(3);
    for (const char* p = "READY"; *p; ++p) m.teletype(uint8_t(*p), LIGHT_GREY);
    play_tone(m);
    int key = wait_key(m);
    m.teletype(uint8_t(key), LIGHT_GREY);
    record_key(key);
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, "PROBE", run_probe); }

// A tiny program on the window host for the window test: shows "READY",
// sounds TALVEN's chime, waits for one key, echoes it and writes its code to
// the file named by PROBE_KEY_FILE.
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "platform/run.h"

namespace {

int wait_key() {
    for (;;) {
        int c = console::poll_key();
        if (c) return c;
        console::idle();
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
    console::attach(m, console::Program::Talven);
    console::set_video_mode(3);
    console::put_string("READY");
    console::sound_chime();
    int key = wait_key();
    console::put_char(key);
    record_key(key);
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, "PROBE", run_probe); }

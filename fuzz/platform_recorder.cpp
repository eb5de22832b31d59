// The recorder's round trip: a program's polls, with keys (any byte and
// scan code), mouse moves and gaps of any length between them arriving from
// the host, are recorded; the script reader must read the recording back,
// and its replay must give the program the same answers in the same order
// and end at the end mark.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/session.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace {

// One step of the input: the program polls (or resets the mouse), or the
// host delivers something.
struct Step {
    uint8_t op = 0;
    uint8_t a = 0, b = 0;
    uint32_t n = 0;
};

std::vector<Step> read_steps(const uint8_t* data, size_t size) {
    std::vector<Step> steps;
    for (size_t i = 0; i + 4 <= size && steps.size() < 4096; i += 4)
        steps.push_back({uint8_t(data[i] % 9), data[i + 1], data[i + 2],
                         uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 | data[i + 3]});
    return steps;
}

bool program_step(const Step& s) { return s.op <= 4; }

// The program's side: the answer of each poll.
void run_program_step(platform::Machine& m, const Step& s, std::vector<uint32_t>& answers) {
    int ax = 0, bx = 0, cx = 0, dx = 0;
    switch (s.op) {
        case 0: answers.push_back(uint32_t(m.dos_direct_input())); break;
        case 1: answers.push_back(m.read_ticks()); break;
        case 2: answers.push_back(m.in(platform::PORT_INPUT_STATUS)&8); break;
        case 3:
            m.mouse_call(3, ax, bx, cx, dx);
            answers.insert(answers.end(), {uint32_t(bx), uint32_t(cx), uint32_t(dx)});
            break;
        default:
            m.mouse_call(0, ax, bx, cx, dx);
            answers.push_back(uint32_t(m.mouse.x << 16 | m.mouse.y));
            break;
    }
}

// The host's side: keys, the mouse, time passing (up to days).
void run_host_step(platform::VirtualHost& host, platform::Machine& m, const Step& s) {
    switch (s.op) {
        case 5: m.host_port().push_key(s.a, s.b); break;
        case 6: m.host_port().set_mouse(int(s.n >> 12), int(s.n & 0xFFF), s.a); break;
        case 7: host.now += uint64_t(s.n) * 1000; break;  // up to 4.6 hours a step
        default: host.now += uint64_t(s.n) * 50; break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::vector<Step> steps = read_steps(data + 2, size - 2);
    std::vector<uint32_t> live, replayed;
    std::string session;
    {
        platform::VirtualHost host;
        host.poll_cost_us = data[0];
        const int start = data[1] * 337;
        platform::Machine m{host, uint32_t(start)};
        platform::SessionRecorder recorder;
        recorder.check_screens = size < 64;  // a rasterised screen a key is slow under the sanitizers
        recorder.begin(m, {"FUZZ", "1", platform::Speed::Max, start});
        for (const Step& s : steps) {
            if (program_step(s)) run_program_step(m, s, live);
            else run_host_step(host, m, s);
        }
        if (!recorder.finish()) __builtin_trap();
        session = recorder.saved();
    }
    platform::Script script;
    std::string error;
    if (!platform::parse_script(session, script, error) || !script.session.present) __builtin_trap();
    platform::HeadlessHost host(std::move(script));
    platform::Machine m{host, uint32_t(data[1] * 337)};
    host.play(m);
    bool ended = false;
    try {
        for (const Step& s : steps)
            if (program_step(s)) run_program_step(m, s, replayed);
        m.dos_direct_input();  // the end mark's poll
    } catch (const platform::QuitProgram&) {
        ended = true;
    }
    if (!ended || host.failures() != 0 || replayed != live) __builtin_trap();
    return 0;
}

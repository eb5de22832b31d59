// A session recorded as the window records it replays headless to the same
// screen: keys typed ahead and at odd moments, mouse moves, the tick clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disk.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recorder.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace {

// Echoes each key with the tick count it was read at and the pointer's
// place, so that any change of timing shows on the screen; ends on ESC.
void echo_program(platform::Machine& m) {
    m.video.set_mode(0x10);
    for (;;) {
        const int k = m.dos_direct_input();
        if (k == 27) return;
        if (k) {
            char line[48];
            std::snprintf(line, sizeof line, "%d@%u %d,%d ", k, m.read_ticks() % 1000, m.mouse.x, m.mouse.y);
            for (const char* c = line; *c; ++c) m.teletype(uint8_t(*c), 14);
        }
        m.idle();
    }
}

struct Event {
    uint64_t at_us;
    bool key;
    uint8_t ascii, scan;
    int x, y, buttons;
};

// The window's side: events arrive at their times and go to the machine
// and the recorder, as the window host hands them on.
class LiveHost : public platform::VirtualHost {
public:
    LiveHost(std::vector<Event> events, platform::SessionRecorder& r) : events_(std::move(events)), recorder_(r) {
        on_pump = [this] { deliver(); };
    }

private:
    void deliver() {
        recorder_.pumped(now, machine_->key_waiting());
        while (next_ < events_.size() && events_[next_].at_us <= now) {
            const Event& e = events_[next_++];
            if (e.key) {
                recorder_.key(now, e.ascii, e.scan);
                machine_->push_key(e.ascii, e.scan);
            } else {
                recorder_.mouse(now, e.x, e.y, e.buttons);
                machine_->set_mouse(e.x, e.y, e.buttons);
            }
        }
    }
    std::vector<Event> events_;
    size_t next_ = 0;
    platform::SessionRecorder& recorder_;
};

TEST(Recording, ReplaysHeadlessToTheSameScreen) {
    ScratchDirectory scratch{"record_test_"};
    const std::string path = "record_test.script";
    const std::vector<Event> events = {
        {700'000, true, 'a', 0, 0, 0, 0},      {700'000, true, 'b', 0, 0, 0, 0},  // typed ahead
        {1'234'567, false, 0, 0, 100, 50, 1},  {1'300'001, true, 0, 0x3B, 0, 0, 0},  // F1: a scan code
        {2'000'000, true, 13, 0x1C, 0, 0, 0},  {2'950'000, false, 0, 0, 320, 200, 0},
        {3'500'003, true, 'z', 0, 0, 0, 0},    {4'000'000, true, 27, 0x01, 0, 0, 0},
    };
    uint32_t live_crc = 0;
    {
        platform::SessionRecorder recorder;
        ASSERT_TRUE(recorder.open(path, "ECHO"));
        LiveHost host(events, recorder);
        platform::Machine m{host};
        echo_program(m);
        recorder.end(host.now);
        live_crc = platform::screen_crc(m.video);
    }
    std::ifstream in(path);
    std::stringstream source;
    source << in.rdbuf();
    char crc_line[32];
    std::snprintf(crc_line, sizeof crc_line, "crc %08X\n", live_crc);
    platform::Script script;
    std::string error;
    ASSERT_TRUE(platform::parse_script(source.str() + crc_line, script, error)) << error << "\n" << source.str();
    platform::HeadlessHost host(std::move(script));
    platform::Machine m{host};
    try {
        echo_program(m);
        host.program_ended();
    } catch (const platform::QuitProgram&) {
    }
    EXPECT_EQ(host.failures(), 0) << source.str();
    EXPECT_EQ(platform::screen_crc(m.video), live_crc) << source.str();
    EXPECT_NE(source.str().find("key F1"), std::string::npos);
    EXPECT_NE(source.str().find("mouse 100 50 left"), std::string::npos);
}

TEST(Recording, KeyNamesRoundTripThroughTheScript) {
    const std::pair<uint8_t, uint8_t> keys[] = {{27, 1}, {13, 0x1C}, {' ', 0x39}, {8, 0x0E}, {0, 0x48}, {0, 0x44},
                                                {3, 0},  {'e', 0},   {'"', 0},    {'#', 0}};
    for (auto [ascii, scan] : keys) {
        const std::string name = platform::key_name(ascii, scan);
        uint8_t a = 0, s = 0;
        ASSERT_TRUE(platform::key_from_name(name, a, s)) << name;
        EXPECT_EQ(a, ascii) << name;
        if (ascii == 0) {
            EXPECT_EQ(s, scan) << name;
        }
    }
    EXPECT_EQ(platform::key_name(0, 0x85), "");  // F11 has no name in a script
}

}  // namespace

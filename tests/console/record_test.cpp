// A session recorded as the window records it replays headless to the same
// screen: keys typed ahead and at odd moments, mouse moves, the tick clock as
// a timed loop read it, the DOS files it opened; a recording that is cut
// short or asks for what it does not hold stops, naming the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/session.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"
#include "tests/console/disk.h"

namespace {

using Program = std::function<void(platform::Machine&)>;

void say(platform::Machine& m, const char* text) {
    for (const char* c = text; *c; ++c) m.teletype(uint8_t(*c), 14);
}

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
            say(m, line);
        }
        m.idle();
    }
}

// A timed search in small: counts its steps until 5 ticks have passed, as
// often as a key asks, polling the keyboard between steps. The count
// depends on how fast the clock moved against the polls.
void timed_program(platform::Machine& m) {
    m.video.set_mode(0x10);
    for (;;) {
        const int k = m.dos_direct_input();
        if (k == 27) return;
        if (k) {
            const uint32_t start = m.read_ticks();
            unsigned steps = 0;
            while (m.read_ticks() - start < 5) {
                ++steps;
                if (steps % 7 == 0) m.dos_direct_input();
            }
            char line[32];
            std::snprintf(line, sizeof line, "%u ", steps);
            say(m, line);
        }
        m.idle();
    }
}

// Reads two files when a key asks and shows what it found.
void file_program(platform::Machine& m) {
    m.video.set_mode(0x10);
    for (;;) {
        const int k = m.dos_direct_input();
        if (k == 27) return;
        if (k) {
            for (const char* name : {"GAME.DAT", "NONE.DAT"}) {
                uint8_t buffer[64] = {};
                const int h = m.dos_open(name);
                if (h < 0) {
                    say(m, "Load Error! ");
                    continue;
                }
                const int n = m.dos_read(h, buffer, 63);
                m.dos_close(h);
                buffer[n > 0 ? n : 0] = 0;
                say(m, reinterpret_cast<const char*>(buffer));
            }
        }
        m.idle();
    }
}

// Sounds a tone for as many ticks as the key's digit, at a pitch taken from
// the tick count it was pressed at.
void sound_program(platform::Machine& m) {
    for (;;) {
        const int k = m.dos_direct_input();
        if (k == 27) return;
        if (k >= '1' && k <= '9') {
            const uint32_t start = m.read_ticks();
            const uint16_t divisor = uint16_t(1000 + start % 100);
            m.out(platform::PORT_PIT_CONTROL, platform::PIT_CHANNEL_2_SQUARE_WAVE);
            m.out(platform::PORT_PIT_CHANNEL_2, divisor & 0xFF);
            m.out(platform::PORT_PIT_CHANNEL_2, divisor >> 8);
            m.out(platform::PORT_SPEAKER, 3);
            while (m.read_ticks() - start < uint32_t(k - '0')) m.sleep_until(m.tick_start_after(m.now_us()));
            m.out(platform::PORT_SPEAKER, 0);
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

// The window's side: events arrive at their times through the host port,
// as the window host hands them on; polls cost what they cost here.
class LiveHost : public platform::VirtualHost {
public:
    LiveHost(std::vector<Event> events, uint64_t poll_us) : events_(std::move(events)) {
        poll_cost_us = poll_us;
        on_pump = [this] { deliver(); };
    }

private:
    void deliver() {
        while (next_ < events_.size() && events_[next_].at_us <= now) {
            const Event& e = events_[next_++];
            if (e.key) machine_->push_key(e.ascii, e.scan);
            else machine_->set_mouse(e.x, e.y, e.buttons);
        }
    }
    std::vector<Event> events_;
    size_t next_ = 0;
};

struct Recorded {
    std::string session;
    uint32_t crc = 0;
};

Recorded record(const Program& program, const std::vector<Event>& events, uint64_t poll_us = 2) {
    platform::SessionRecorder recorder;
    LiveHost host(events, poll_us);
    platform::Machine m{host, 14 * 3600 + 3 * 60 + 7};
    recorder.begin(m, {"ECHO", "test", platform::Speed::Max, 14 * 3600 + 3 * 60 + 7});
    program(m);
    EXPECT_TRUE(recorder.finish());
    return {recorder.saved(), platform::screen_crc(m.video)};
}

struct Replayed {
    int failures = 0;
    uint32_t crc = 0;
    std::string error;  // what the run printed
};

Replayed replay(const std::string& session, const Program& program) {
    platform::Script script;
    std::string error;
    EXPECT_TRUE(platform::parse_script(session, script, error)) << error << "\n" << session;
    EXPECT_TRUE(script.session.present);
    platform::HeadlessHost host(std::move(script));
    platform::Machine m{host, uint32_t(host.is_session() ? 14 * 3600 + 3 * 60 + 7 : 12 * 3600)};
    host.play(m);
    ::testing::internal::CaptureStderr();
    try {
        program(m);
        host.program_ended();
    } catch (const platform::QuitProgram&) {
    }
    Replayed r;
    r.error = ::testing::internal::GetCapturedStderr();
    r.failures = host.failures();
    r.crc = platform::screen_crc(m.video);
    return r;
}

std::string with_crc(const std::string& session, uint32_t crc) {
    char line[32];
    std::snprintf(line, sizeof line, "crc %08X\n", crc);
    return session + line;
}

// The screen's CRC (four pixels at a time) is the CRC-32 of the snapshot's
// bytes, R, G, B pixel by pixel, in every mode.
TEST(Recording, TheScreenCrcIsTheCrc32OfTheSnapshotsBytes) {
    for (int mode : {0x03, 0x04, 0x06, 0x0D, 0x0E, 0x10, 0x12}) {
        platform::VirtualHost host;
        platform::Machine m(host);
        m.video.set_mode(mode);
        if (mode == 0x03)
            for (uint32_t i = 0; i < 4000; ++i) m.video.write_b800(i, uint8_t(i * 37 + 11));
        else
            for (int y = 0; y < m.video.height(); ++y)
                for (int x = y % 5; x < m.video.width(); x += 7) m.video.put_pixel(x, y, (x + 3 * y) & 15);
        uint32_t c = 0xFFFFFFFFu;
        for (uint32_t p : m.video.rasterise())
            for (int shift : {16, 8, 0}) {
                c ^= p >> shift & 0xFF;
                for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
        EXPECT_EQ(platform::screen_crc(m.video), c ^ 0xFFFFFFFFu) << "mode " << mode;
    }
}

TEST(Recording, ReplaysHeadlessToTheSameScreen) {
    const std::vector<Event> events = {
        {700'000, true, 'a', 0, 0, 0, 0},     {700'000, true, 'b', 0, 0, 0, 0},     // typed ahead
        {1'234'567, false, 0, 0, 100, 50, 1}, {1'300'001, true, 0, 0x3B, 0, 0, 0},  // F1: a scan code
        {2'000'000, true, 13, 0x1C, 0, 0, 0}, {2'950'000, false, 0, 0, 320, 200, 0},
        {3'500'003, true, 'z', 0, 0, 0, 0},   {4'000'000, true, 27, 0x01, 0, 0, 0},
    };
    const Recorded live = record(echo_program, events);
    const Replayed r = replay(with_crc(live.session, live.crc), echo_program);
    EXPECT_EQ(r.failures, 0) << r.error << live.session;
    EXPECT_EQ(r.crc, live.crc) << live.session;
    EXPECT_NE(live.session.find("key F1"), std::string::npos);
    EXPECT_NE(live.session.find("mouse 100 50 left"), std::string::npos);
    EXPECT_EQ(live.session.rfind("end\n"), live.session.size() - 4);
}

// F12 and the window's close in one batch of events: the save is due at the
// next poll, which never comes, so it is made as the recording ends, on the
// screen the program was left at, and replays to it.
TEST(Recording, ASaveAskedAsTheWindowClosesHoldsTheLastScreen) {
    const std::vector<Event> events = {{300'000, true, 'a', 0, 0, 0, 0}, {800'000, true, 'b', 0, 0, 0, 0}};
    platform::SessionRecorder recorder;
    LiveHost host(events, 2);
    platform::Machine m{host, 14 * 3600 + 3 * 60 + 7};
    recorder.begin(m, {"ECHO", "test", platform::Speed::Max, 14 * 3600 + 3 * 60 + 7});
    std::string saved;
    const auto deliver = host.on_pump;
    host.on_pump = [&] {
        deliver();
        if (host.now < 1'000'000) return;
        recorder.save_at_next_poll([&saved](const std::string& text) { saved = text; });
        throw platform::QuitProgram{};
    };
    try {
        echo_program(m);
    } catch (const platform::QuitProgram&) {
    }
    EXPECT_TRUE(recorder.finish());
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(saved.find("crc "), std::string::npos) << saved;
    const Replayed r = replay(saved, echo_program);
    EXPECT_EQ(r.failures, 0) << r.error << saved;
    EXPECT_EQ(r.crc, platform::screen_crc(m.video)) << saved;
}

// The window's clock moves on in real time, however fast the program polls;
// the replay gives the same readings at the same polls, so the timed loop
// counts the same steps although the headless clock would count others.
TEST(Recording, ATimedLoopCountsTheSameStepsInTheReplay) {
    const std::vector<Event> events = {
        {300'000, true, 'g', 0, 0, 0, 0}, {900'000, true, 'g', 0, 0, 0, 0}, {1'500'000, true, 27, 1, 0, 0, 0}};
    for (uint64_t poll_us : {1, 7, 31}) {
        const Recorded live = record(timed_program, events, poll_us);
        const Replayed r = replay(with_crc(live.session, live.crc), timed_program);
        EXPECT_EQ(r.failures, 0) << poll_us << " us a poll\n" << r.error;
        EXPECT_EQ(r.crc, live.crc) << poll_us << " us a poll";
    }
    // At another pace of polls the count differs: the check above can fail.
    EXPECT_NE(record(timed_program, events, 1).crc, record(timed_program, events, 7).crc);
}

TEST(Recording, HoldsTheFilesTheProgramReadAndTheOnesItDidNotFind) {
    Recorded live;
    {
        ScratchDirectory where("record_files_");
        std::ofstream("GAME.DAT") << "board=8x8;moves=c4e3\n";
        live = record(file_program, {{200'000, true, 'v', 0, 0, 0, 0}, {400'000, true, 27, 1, 0, 0, 0}});
    }
    EXPECT_NE(live.session.find("file \"GAME.DAT\" 21\n"), std::string::npos) << live.session;
    EXPECT_NE(live.session.find("file \"NONE.DAT\" absent\n"), std::string::npos) << live.session;
    {
        // Another folder, with other files of those names: the session's are read.
        ScratchDirectory elsewhere("replay_files_");
        std::ofstream("NONE.DAT") << "not this one";
        std::ofstream("GAME.DAT") << "nor this";
        const Replayed r = replay(with_crc(live.session, live.crc), file_program);
        EXPECT_EQ(r.failures, 0) << r.error;
        EXPECT_EQ(r.crc, live.crc);
    }
    // Without its file the replay stops where the program opens it.
    std::string without = live.session;
    const size_t at = without.find("file \"GAME.DAT\"");
    without.erase(at, without.find("file \"NONE.DAT\"") - at);
    const Replayed r = replay(without, file_program);
    EXPECT_EQ(r.failures, 1);
    EXPECT_NE(r.error.find("opens 'GAME.DAT', which the recording does not hold"), std::string::npos) << r.error;
}

// Cut at any line, a recording replays to the cut and stops there with
// exit 1, naming the line; a program that polls otherwise than the recording
// says stops where it parts.
TEST(Recording, AReplayStopsWhereTheRecordingRunsOutOrParts) {
    const Recorded live = record(timed_program, {{300'000, true, 'g', 0, 0, 0, 0}, {900'000, true, 27, 1, 0, 0, 0}});
    std::vector<std::string> lines;
    std::istringstream in(live.session);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 6u);
    for (size_t keep : {size_t(2), lines.size() / 2, lines.size() - 1}) {
        std::string cut;
        for (size_t i = 0; i < keep; ++i) cut += lines[i] + "\n";
        const Replayed r = replay(cut, timed_program);
        EXPECT_EQ(r.failures, 1) << keep;
        EXPECT_NE(
            r.error.find("script line " + std::to_string(keep) + ": the recording ends here without its end mark"),
            std::string::npos)
            << keep << ": " << r.error;
    }
    // A clock the recording never read is not held.
    const Replayed unread = replay("session \"ECHO\" build \"test\" speed max start 14:03:07\npolls 1\nend\n",
                                   [](platform::Machine& m) { m.read_ticks(); });
    EXPECT_EQ(unread.failures, 1);
    EXPECT_NE(unread.error.find("script line 2: the program reads the clock before the recording's first reading"),
              std::string::npos)
        << unread.error;
    const Replayed parted = replay(live.session, echo_program);
    EXPECT_EQ(parted.failures, 1);
    EXPECT_NE(parted.error.find("script line"), std::string::npos) << parted.error;
}

TEST(Recording, AFailedWriteOfTheRecordingIsReportedAndKeepsWhatWasWritten) {
    const std::vector<Event> events = {{300'000, true, 'g', 0, 0, 0, 0}, {900'000, true, 27, 1, 0, 0, 0}};
    {
        platform::SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.stream_to("/dev/full", error)) << error;
        LiveHost host(events, 2);
        platform::Machine m{host};
        ::testing::internal::CaptureStderr();
        recorder.begin(m, {"ECHO", "test", platform::Speed::Max, 0});
        timed_program(m);
        EXPECT_FALSE(recorder.finish());
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(recorder.error().find("No space left on device"), std::string::npos) << recorder.error();
    }
    ScratchDirectory where("record_limit_");
    const Recorded whole = record(timed_program, events);
    {
        FileSizeLimit limit(100);
        platform::SessionRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.stream_to("cut.session", error)) << error;
        LiveHost host(events, 2);
        platform::Machine m{host, 14 * 3600 + 3 * 60 + 7};
        ::testing::internal::CaptureStderr();
        recorder.begin(m, {"ECHO", "test", platform::Speed::Max, 14 * 3600 + 3 * 60 + 7});
        timed_program(m);
        EXPECT_FALSE(recorder.finish());
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(recorder.error().find("File too large"), std::string::npos) << recorder.error();
    }
    std::ifstream in("cut.session");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_GT(kept.str().size(), 0u);
    EXPECT_LE(kept.str().size(), 100u);
    EXPECT_EQ(whole.session.compare(0, kept.str().size(), kept.str()), 0) << kept.str();
}

// The replay sounds the same tones, each as long, as the window did.
TEST(Recording, TheReplaySoundsTheSameTones) {
    ScratchDirectory where("record_sound_");
    const std::vector<Event> events = {
        {310'000, true, '3', 0, 0, 0, 0}, {1'234'000, true, '5', 0, 0, 0, 0}, {2'000'000, true, 27, 1, 0, 0, 0}};
    std::vector<std::string> live_tones;
    std::string session;
    {
        platform::SessionRecorder recorder;
        LiveHost host(events, 3);
        uint64_t on_at = 0;
        host.on_speaker = [&](const platform::SpeakerEvent& e) {
            if (e.on) on_at = e.time_us;
            else
                live_tones.push_back(std::to_string(e.divisor) + " for " +
                                     std::to_string((e.time_us - on_at + 27472) / 54925) + " ticks");
        };
        platform::Machine m{host, 14 * 3600 + 3 * 60 + 7};
        recorder.begin(m, {"ECHO", "test", platform::Speed::Max, 14 * 3600 + 3 * 60 + 7});
        sound_program(m);
        recorder.finish();
        session = recorder.saved();
    }
    ASSERT_EQ(live_tones.size(), 2u);
    platform::Script script;
    std::string error;
    ASSERT_TRUE(platform::parse_script(session, script, error)) << error;
    platform::HeadlessHost host(std::move(script));
    ASSERT_TRUE(host.open_speaker_log("speaker.log"));
    platform::Machine m{host, 14 * 3600 + 3 * 60 + 7};
    host.play(m);
    try {
        sound_program(m);
        host.program_ended();
    } catch (const platform::QuitProgram&) {
    }
    EXPECT_EQ(host.failures(), 0);
    std::vector<std::string> replayed;
    std::ifstream log("speaker.log");
    double on_at = 0, at = 0;
    unsigned divisor = 0;
    for (std::string line; std::getline(log, line);) {
        std::istringstream words(line);
        std::string what;
        words >> at >> what;
        if (what == "on") words >> divisor, on_at = at;
        else
            replayed.push_back(std::to_string(divisor) + " for " + std::to_string(int((at - on_at) / 0.054925 + 0.5)) +
                               " ticks");
    }
    EXPECT_EQ(replayed, live_tones);
}

// Every key the keyboard can queue has a name the script reads back to a key
// the program reads the same way (the scan code counts only after 0 or E0h).
TEST(Recording, EveryKeyByteHasANameThatReadsBack) {
    for (int ascii = 0; ascii < 256; ++ascii)
        for (int scan : {0x00, 0x01, 0x1C, 0x3B, 0x48, 0x85, 0xE0, 0xFF}) {
            const std::string name = platform::key_name(uint8_t(ascii), uint8_t(scan));
            uint8_t a = 0, s = 0;
            ASSERT_TRUE(platform::key_from_name(name, a, s)) << ascii << " " << scan << " '" << name << "'";
            const bool extended = ascii == 0 || ascii == 0xE0;
            EXPECT_EQ(a == 0 || a == 0xE0, extended) << name;
            if (extended) EXPECT_EQ(s, scan) << name;
            else EXPECT_EQ(a, ascii) << name;
        }
    EXPECT_EQ(platform::key_name(0, 0x85), "0x00/0x85");  // F11 in its byte form
    EXPECT_EQ(platform::key_name(0xE0, 0x48), "0xE0/0x48");
    EXPECT_EQ(platform::key_name(0xB0, 0x00), "0xB0");
    EXPECT_EQ(platform::key_name(27, 1), "ESC");
    EXPECT_EQ(platform::key_name(0, 0x44), "F10");
}

}  // namespace

// The emulated PC's clock and DOS file services.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "disk.h"
#include "fixture.h"

namespace {

namespace fs = std::filesystem;

// The exact length is about 54925.4 us, so ticks measured in whole microseconds last 54925 or
// 54926.
constexpr uint64_t TICK_US_CEIL = 54926;  // 65536e6 / 1193182 rounded up

// Each time, far past where 64-bit products overflowed (about 1.5e13 us),
// has its next tick change within one tick length.
TEST(Clock, NextTickIsExactAtAnyTime) {
    platform::VirtualHost host;
    for (uint32_t start : {0u, 43200u, 86399u}) {
        platform::Machine m(host, start);
        // A time multiplied by 1193182 passes 2^64 at about 1.546e13 us, so the list has values on
        // both sides of that point. UINT64_MAX / 2 leaves room for the next tick start.
        for (uint64_t t : {uint64_t(0), uint64_t(1), uint64_t(54925), uint64_t(15'000'000'000'000ull),
                           uint64_t(1'000'000'000'000'000ull), uint64_t(1ull << 62), UINT64_MAX / 2}) {
            const uint64_t next = m.tick_start_after(t);
            ASSERT_GT(next, t) << start << " " << t;
            EXPECT_LE(next - t, TICK_US_CEIL) << start << " " << t;
            // The microsecond before next still has the old count, so no earlier change was
            // skipped.
            EXPECT_EQ(m.ticks_at(next - 1), m.ticks_at(t)) << start << " " << t;
            EXPECT_EQ(m.ticks_at(next), (m.ticks_at(t) + 1) % platform::TICKS_PER_DAY) << start << " " << t;
        }
    }
}

TEST(Clock, IdleStillAdvancesAfterYearsOfVirtualTime) {
    platform::VirtualHost host;
    platform::Machine m(host);
    host.now = 40'000'000'000'000ull;  // about 15 months
    const uint64_t before = host.now;
    m.idle();
    EXPECT_GT(host.now - before, 1u);
}

// The count wraps to 0 after TICKS_PER_DAY ticks; the last tick of the day
// lasts one tick length like every other.
TEST(Clock, LastTickOfTheDayLastsOneTick) {
    platform::VirtualHost host;
    // Starting one second before midnight keeps the search for the last tick short.
    platform::Machine m(host, 86399);
    uint64_t t = 0;
    while (m.ticks_at(t) != platform::TICKS_PER_DAY - 1) t = m.tick_start_after(t);
    // The loop moves from one tick start to the next, so t is the start of the last tick and end -
    // t its full length.
    const uint64_t end = m.tick_start_after(t);
    EXPECT_EQ(m.ticks_at(end), 0u);
    EXPECT_GE(end - t, TICK_US_CEIL - 1);
    EXPECT_LE(end - t, TICK_US_CEIL);
}

// A machine in a scratch working directory.
class DosFiles : public ::testing::Test {
protected:
    // Declared first, so it is created before the machine and removed after the machine is gone.
    ScratchDirectory scratch{"dos_files_"};
    platform::VirtualHost host;
    platform::Machine machine{host};
};

TEST_F(DosFiles, OnlyRegularFilesOpenAndNothingBlocks) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_directory("folder");
    // A plain open of a FIFO waits for the other end, which nobody opens here, so a blocking call
    // would stall the test.
    const auto started = std::chrono::steady_clock::now();
    for (const char* name : {"pipe", "folder", "/dev/null", "missing"}) {
        EXPECT_LT(machine.dos_open(name), 0) << name;
        // Creating the missing name would succeed and break the check at the end that the file
        // does not exist.
        if (std::string(name) != "missing") {
            EXPECT_LT(machine.dos_create(name), 0) << name;
        }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_TRUE(fs::is_fifo("pipe"));
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(DosFiles, CreateMakesAMissingFileAndEmptiesAnOldOne) {
    std::ofstream("old") << "0123456789";
    const uint8_t data[3] = {7, 8, 9};
    for (const char* name : {"new", "old"}) {
        int h = machine.dos_create(name);
        ASSERT_GE(h, 0) << name;
        EXPECT_EQ(machine.dos_write(h, data, 3), 3);
        EXPECT_EQ(machine.dos_close(h), 0);
        EXPECT_EQ(fs::file_size(name), 3u) << name;
    }
    int h = machine.dos_open("old");
    uint8_t back[8] = {};
    EXPECT_EQ(machine.dos_read(h, back, 8), 3);
    EXPECT_EQ(back[2], 9);
    EXPECT_EQ(machine.dos_close(h), 0);
    EXPECT_EQ(machine.dos_close(h), -1);  // closed already
}

// The names in the working directory, sorted.
std::vector<std::string> directory_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// On a full disk the write reports what reached the file, the close reports
// the failed save, and the old file (or none) is what stays.
TEST_F(DosFiles, WriteOnAFullDiskReportsTheBytesWrittenAndKeepsTheOldFile) {
    const uint8_t data[100] = {};
    struct Case {
        rlim_t room;
        int written;
        bool old;
    };
    for (const Case& c : {Case{0, -1, false}, Case{40, 40, false}, Case{0, -1, true}, Case{40, 40, true}}) {
        if (c.old) std::ofstream("full") << "old file";
        int h = machine.dos_create("full");
        ASSERT_GE(h, 0);
        {
            FileSizeLimit full(c.room);
            EXPECT_EQ(machine.dos_write(h, data, 100), c.written) << c.room;
        }
        EXPECT_EQ(machine.dos_close(h), -1) << c.room;
        EXPECT_EQ(directory_names(), c.old ? std::vector<std::string>{"full"} : std::vector<std::string>{}) << c.room;
        if (c.old) {
            EXPECT_EQ(file_text("full"), "old file");
        }
        fs::remove("full");
    }
}

// Until the close the old file is what the name gives; the new one is put
// in its place whole, with the old file's mode.
TEST_F(DosFiles, CreateReplacesTheOldFileOnlyAtTheClose) {
    std::ofstream("old") << "0123456789";
    fs::permissions("old", fs::perms(0640));
    const uint8_t data[3] = {'a', 'b', 'c'};
    int h = machine.dos_create("old");
    ASSERT_GE(h, 0);
    EXPECT_EQ(machine.dos_write(h, data, 3), 3);
    EXPECT_EQ(file_text("old"), "0123456789");
    EXPECT_EQ(machine.dos_close(h), 0);
    EXPECT_EQ(file_text("old"), "abc");
    EXPECT_EQ(fs::status("old").permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(directory_names(), std::vector<std::string>{"old"});
}

// A handle the program never closed leaves the old file as it was.
TEST_F(DosFiles, ASaveNeverClosedKeepsTheOldFile) {
    std::ofstream("kept") << "old file";
    {
        platform::VirtualHost other_host;
        platform::Machine other{other_host};
        const uint8_t data[3] = {1, 2, 3};
        int h = other.dos_create("kept");
        ASSERT_GE(h, 0);
        EXPECT_EQ(other.dos_write(h, data, 3), 3);
    }
    EXPECT_EQ(file_text("kept"), "old file");
    EXPECT_EQ(directory_names(), std::vector<std::string>{"kept"});
}

// A symbolic link and a file with other hard links are written in place:
// the link stays, and every name sees the new bytes.
TEST_F(DosFiles, LinksAreWrittenInPlace) {
    std::ofstream("target") << "old file";
    fs::create_symlink("target", "soft");
    fs::create_hard_link("target", "hard");
    const uint8_t data[3] = {'n', 'e', 'w'};
    for (const char* name : {"soft", "hard"}) {
        int h = machine.dos_create(name);
        ASSERT_GE(h, 0) << name;
        EXPECT_EQ(machine.dos_write(h, data, 3), 3) << name;
        EXPECT_EQ(machine.dos_close(h), 0) << name;
        EXPECT_EQ(file_text("target"), "new") << name;
        fs::resize_file("target", 0);
    }
    EXPECT_TRUE(fs::is_symlink("soft"));
    EXPECT_EQ(fs::hard_link_count("target"), 2u);
    EXPECT_EQ(directory_names(), (std::vector<std::string>{"hard", "soft", "target"}));
}

// The hosts' whole files: a device takes the bytes in place and stays a
// device; a full disk keeps the old file.
TEST_F(DosFiles, WholeFilesOfTheHosts) {
    EXPECT_TRUE(platform::save_whole_file("/dev/null", "abc", 3));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    std::ofstream("snap.png") << "old file";
    {
        FileSizeLimit full(2);
        EXPECT_FALSE(platform::save_whole_file("snap.png", "new bytes", 9));
    }
    EXPECT_EQ(file_text("snap.png"), "old file");
    EXPECT_TRUE(platform::save_whole_file("snap.png", "new bytes", 9));
    EXPECT_EQ(file_text("snap.png"), "new bytes");
    EXPECT_FALSE(platform::save_whole_file("", "x", 1));
    EXPECT_FALSE(platform::save_whole_file("missing/snap.png", "x", 1));
    EXPECT_EQ(directory_names(), std::vector<std::string>{"snap.png"});
}

TEST_F(DosFiles, SaveFileSaysSaveErrorWhenTheDataDidNotReachTheDisk) {
    console::attach(machine, console::Program::Genola);
    const uint8_t data[64] = {};
    std::ofstream("out.bin") << "old file";
    for (rlim_t room : {rlim_t(0), rlim_t(10)}) {
        console::text.file_error = 0;
        console::set_cursor(1, 3);
        int saved;
        {
            FileSizeLimit full(room);
            saved = console::save_file("out.bin", data, 64);
        }
        EXPECT_EQ(saved, int(room));
        EXPECT_EQ(console::text.file_error, 1);
        std::string shown;
        for (int i = 0; i < 11; ++i) shown += char(machine.video.text_char(i, 2));
        EXPECT_EQ(shown, "Save Error!");
        EXPECT_EQ(file_text("out.bin"), "old file") << room;
        EXPECT_EQ(directory_names(), std::vector<std::string>{"out.bin"});  // nothing else
    }
}

}  // namespace

namespace {

// The BIOS buffer holds 15 keys: the 16th and later are dropped until one is
// read, and what was kept comes out in order.
TEST(Keyboard, TypeAheadHoldsFifteenKeys) {
    platform::VirtualHost host;
    platform::Machine m(host);
    for (int k = 0; k < 20; ++k) m.push_key(uint8_t('a' + k), 0);
    std::string read;
    for (int c; (c = m.dos_direct_input()) != 0;) read += char(c);
    EXPECT_EQ(read, "abcdefghijklmno");

    for (int k = 0; k < 15; ++k) m.push_key('x', 0);
    m.push_key('y', 0);  // dropped: the buffer is full
    EXPECT_EQ(m.dos_direct_input(), 'x');
    m.push_key('z', 0);  // room again for one
    read.clear();
    for (int c; (c = m.dos_direct_input()) != 0;) read += char(c);
    EXPECT_EQ(read, std::string(14, 'x') + "z");
}

}  // namespace

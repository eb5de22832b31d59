/*
 * Checks the script language that drives headless runs: parsing text into commands, loading a
 * script from disk, and playing one on a HeadlessHost. A refused script returns false and a
 * message that the tests match by its beginning or by a fragment. A script that opens with a
 * session line follows stricter rules, with its own commands for files, clock, polls and ticks,
 * and some ordinary commands are refused there.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless_host.h"
#include "platform/machine.h"

using platform::ScriptCommand;

TEST(Script, ParsesEveryCommand) {
    platform::Script s;
    std::string error;
    ASSERT_TRUE(
        platform::parse_script("# comment\n"
                               "key e\nkey F10\nkey CTRL-C\nkey #\n"
                               "type \"a\\\"b\"\n"
                               "wait 2.5s\nwait 30ticks\nwait 10frames\n"
                               "mouse 10 20 left\n"
                               "snap a.png\ntext t.txt\ntiles m.txt\n"
                               "expect 25 1 \"  Do\" colour 0x0F\n"
                               "crc 1A2B3C4D\n",
                               s, error))
        << error;
    // The comment line yields no command, while type yields one for each character, here a, the
    // escaped quote and b. So the four keys are 0 to 3, the typed text 4 to 6, the waits 7 to 9,
    // and crc is 15.
    ASSERT_EQ(s.commands.size(), 16u);
    EXPECT_EQ(s.commands[1].scan, 0x44);
    EXPECT_EQ(s.commands[2].ascii, 3);
    EXPECT_EQ(s.commands[3].ascii, '#');
    EXPECT_EQ(s.commands[5].ascii, '"');
    EXPECT_EQ(s.commands[7].wait, 2.5);
    EXPECT_EQ(s.commands[8].unit, 't');
    EXPECT_EQ(s.commands[10].buttons, 1);
    EXPECT_EQ(s.commands[14].text, "  Do");
    EXPECT_EQ(s.commands[14].colour, 15);
    // Line and index agree only by coincidence: the comment takes a line without adding a command,
    // and type adds two more commands than its line.
    EXPECT_EQ(s.commands[14].line, 14);
    EXPECT_EQ(s.commands[15].crc, 0x1A2B3C4Du);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    for (Case c :
         {Case{"key e\nkey ESCAPE\n", "line 2: unknown key 'ESCAPE'"}, Case{"wait 5\n", "line 1: wait needs a time"},
          Case{"\n\nfly 1\n", "line 3: unknown command 'fly'"},
          Case{"expect 1 1 nope\n", "line 1: expect needs a quoted text"},
          Case{"mouse 1 2 middle\n", "line 1: mouse button"}, Case{"key F11\n", "line 1: unknown key 'F11'"}}) {
        platform::Script s;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.source, s, error)) << c.source;
        // rfind with position 0 can match only at the very start, so this is a prefix test; the
        // message may go on after the expected part.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// Each bad line of the table is refused with a message that names the line.
TEST(Script, BadValuesAreRefused) {
    struct Case {
        // A std::string with an explicit length is needed because some sources hold a NUL, at
        // which a plain C string would end. The length counts the NUL and the newline: "snap a",
        // NUL, "b.png" and newline make 13.
        std::string source;
        const char* error;
    };
    // The words nans and infs are nan and inf with the unit s, so a number parser may accept them
    // although they are no usable time. The other waits sit just past a day: 86401 seconds,
    // 1573041 ticks, and 5184001 frames, where 60 × 86400 is 5184000.
    const Case cases[] = {
        {"wait nans\n", "line 1: wait needs a time"},
        {"wait infs\n", "line 1: wait needs a time"},
        {"wait -infs\n", "line 1: wait needs a time"},
        {"wait -1s\n", "line 1: wait needs a time"},
        {"wait 1e19s\n", "line 1: wait is at most a virtual day"},
        {"key a\nwait 86401s\n", "line 2: wait is at most a virtual day"},
        {"wait 1573041ticks\n", "line 1: wait is at most a virtual day"},
        {"wait 5184001frames\n", "line 1: wait is at most a virtual day"},
        {"crc 123456789\n", "line 1: crc needs a hexadecimal CRC-32 of up to 8 digits"},
        {"crc 0x1234\n", "line 1: crc needs a hexadecimal CRC-32"},
        {"crc -1\n", "line 1: crc needs a hexadecimal CRC-32"},
        {"crc +1A\n", "line 1: crc needs a hexadecimal CRC-32"},
        {"crc\n", "line 1: crc needs a hexadecimal CRC-32"},
        {"crc 12G4\n", "line 1: crc needs a hexadecimal CRC-32"},
        {std::string("snap a\0b.png\n", 13), "line 1: snap: the file name holds a NUL byte"},
        {std::string("text t\0.txt\n", 12), "line 1: text: the file name holds a NUL byte"},
        {std::string("tiles \0\n", 8), "line 1: tiles: the file name holds a NUL byte"},
    };
    for (const Case& c : cases) {
        platform::Script s;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.source, s, error)) << c.source;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(Script, WaitBoundsAndCrcDigitsThatAreAccepted) {
    platform::Script s;
    std::string error;
    // These are the largest waits allowed, each one unit below a value refused in
    // BadValuesAreRefused. A zero wait, lower-case digits and a CRC of a single digit are valid as
    // well.
    ASSERT_TRUE(
        platform::parse_script("wait 86400s\nwait 1573040ticks\nwait 5184000frames\nwait 0s\n"
                               "crc ffffffff\ncrc 0\n",
                               s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].wait, 86400.0);
    EXPECT_EQ(s.commands[2].unit, 'f');
    EXPECT_EQ(s.commands[4].crc, 0xFFFFFFFFu);
    EXPECT_EQ(s.commands[5].crc, 0u);
}

// Gives each test a fresh directory of its own and removes it with everything in it afterwards, so
// leftovers from one test cannot affect another.
class ScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char dir[] = "/tmp/script_test.XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

// A script is a regular file of at most 1 MiB; nothing else is read (a FIFO
// without a writer must not block).
TEST_F(ScriptFile, OnlyARegularFileOfSaneSizeIsRead) {
    const std::string fifo = dir_ + "/fifo", big = dir_ + "/big", good = dir_ + "/good";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One byte over the limit, all of it '#', so that once shortened the file is a single valid
    // comment. The temporary stream closes at the end of the statement, which puts the data on
    // disk before it is loaded.
    std::ofstream(big) << std::string(platform::MAX_SCRIPT_BYTES + 1, '#');
    std::ofstream(good) << "# fits\nkey a\n";
    struct Case {
        std::string path;
        const char* error;
    };
    const Case cases[] = {
        {dir_, "is not a regular file"}, {"/dev/zero", "is not a regular file"},    {fifo, "is not a regular file"},
        {big, "is larger than 1 MiB"},   {dir_ + "/missing", "cannot read script"},
    };
    for (const Case& c : cases) {
        platform::Script s;
        std::string error;
        EXPECT_FALSE(platform::load_script(c.path, s, error)) << c.path;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused file must leave no commands behind that a caller could run by mistake.
        EXPECT_TRUE(s.commands.empty());
    }
    platform::Script s;
    std::string error;
    // Cutting off one byte brings the file to exactly the limit, which is still accepted.
    std::filesystem::resize_file(big, platform::MAX_SCRIPT_BYTES);
    EXPECT_TRUE(platform::load_script(big, s, error)) << error;
    EXPECT_TRUE(platform::load_script(good, s, error)) << error;
    // The big file holds only a comment, so the one command is the key from the good file.
    EXPECT_EQ(s.commands.size(), 1u);
}

// text, tiles and the speaker log fail the run when the data does not reach
// the file; a good file is still written in full.
TEST_F(ScriptFile, AFailedWriteIsAFailedRun) {
    const std::string good = dir_ + "/t.txt";
    platform::Script s;
    std::string error;
    // On Linux /dev/full opens normally but fails each write with "no space left", so the error
    // shows only once data is written or flushed. The good file comes last to show that earlier
    // failures do not stop the script.
    ASSERT_TRUE(platform::parse_script("text /dev/full\ntiles /dev/full\ntext " + good + "\n", s, error)) << error;
    platform::HeadlessHost host(std::move(s));
    platform::Machine machine(host, 0);
    // The script's commands are carried out here, so failures and files can be checked only after
    // this call.
    host.program_ended();
    EXPECT_EQ(host.failures(), 2);
    // Each of the 25 rows is written as 80 characters and a newline, 2025 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(good), 25u * 81u);

    platform::HeadlessHost logged{platform::Script{}};
    ASSERT_TRUE(logged.open_speaker_log("/dev/full"));
    logged.speaker_changed({1000, true, 1193});
    logged.speaker_changed({2000, false, 0});
    // Two events go to the log, yet it counts as one failed output and not one per event.
    EXPECT_EQ(logged.failures(), 1);
}

// A session's commands, its file with base64 data, and the end mark.
TEST(Script, ReadsASession) {
    platform::Script s;
    std::string error;
    ASSERT_TRUE(
        platform::parse_script("session \"CAPTAIN ZORB\" build \"1.0\" speed 286 start 23:59:58\n"
                               "file \"GAME.DAT\" 5\ndata aGVsbG8=\nfile \"X\" absent\nfile \"Y\" too-large\n"
                               "clock 1573039\npolls 7\ntick 0\nretrace on\nkey 0x00/0x85\nkey 0xB0\n"
                               "mouse 1 2 both\nend\ncrc 1\n",
                               s, error))
        << error;
    EXPECT_TRUE(s.session.present);
    EXPECT_EQ(s.session.program, "CAPTAIN ZORB");
    EXPECT_EQ(s.session.speed, platform::Speed::AT_286);
    // 23 × 3600 + 59 × 60 + 58 = 86398 seconds after midnight.
    EXPECT_EQ(s.session.start_second, 86398);
    // The session line fills s.session and the data line fills the file before it, so neither adds
    // a command: three files, clock, polls, tick, retrace, two keys, mouse, end and crc make 12.
    ASSERT_EQ(s.commands.size(), 12u);
    EXPECT_EQ(s.commands[0].bytes, "hello");
    EXPECT_EQ(s.commands[1].held, ScriptCommand::Held::Absent);
    EXPECT_EQ(s.commands[2].held, ScriptCommand::Held::TooLarge);
    // This is the highest clock value accepted; 1573040 is refused in BadSessionLinesAreNamed.
    EXPECT_EQ(s.commands[3].count, 1573039u);
    EXPECT_EQ(s.commands[6].count, 1u);
    // A key is written as ASCII/scan code in hexadecimal; the form without a slash gives the ASCII
    // code alone.
    EXPECT_EQ(s.commands[7].scan, 0x85);
    EXPECT_EQ(s.commands[8].ascii, 0xB0);
    // The buttons are bits: left is 1, and both gives 3.
    EXPECT_EQ(s.commands[9].buttons, 3);
    EXPECT_EQ(s.commands[10].kind, ScriptCommand::Kind::End);
}

TEST(Script, BadSessionLinesAreNamed) {
    const std::string head = "session \"T\" build \"1\" speed max start 12:00:00\n";
    struct Case {
        std::string source;
        const char* error;
    };
    for (const Case& c :
         {Case{"polls 3\n", "line 1: 'polls' belongs to a session"},
          Case{"key a\n" + head, "line 2: session must be the first command"},
          Case{head + "wait 1s\n", "line 2: a session counts the program's polls"},
          Case{head + "polls 0\n", "line 2: polls needs a count"},
          Case{head + "clock 1573040\n", "line 2: clock needs a tick count"},
          Case{head + "data aGVsbG8=\n", "line 2: data belongs after a file line"},
          Case{head + "file \"A\" 4\ndata aGVsbG8=\n", "line 3: data runs past the file's size"},
          Case{head + "file \"A\" 9\ndata aGVsbG8=\npolls 1\n", "line 4: file 'A' has 5 of its 9 bytes"},
          Case{head + "file \"A\" 9\n", "line 3: file 'A' has 0 of its 9 bytes"},
          Case{head + "end\nkey a\n", "line 3: after the end mark only"},
          Case{head + "retrace maybe\n", "line 2: retrace is on or off"},
          Case{"session \"T\" build \"1\" speed 99 start 12:00:00\n", "line 1: session speed"},
          Case{"session \"T\" build \"1\" speed max start 24:00:00\n", "line 1: session start"}}) {
        platform::Script s;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.source, s, error)) << c.source;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.source << " -> " << error;
    }
}

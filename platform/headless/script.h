#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/speed.h"

namespace platform {

// One line of a headless script.
struct ScriptCommand {
    enum class Kind { Key, Wait, Mouse, Snap, Text, Tiles, Expect, Crc, Polls, Clock, Tick, Retrace, File, End };
    // A session's DOS file: as the program found it when it first opened it.
    enum class Held { Absent, Bytes, TooLarge };
    Kind kind = Kind::Key;
    int line = 0;
    uint8_t ascii = 0;         // Key
    uint8_t scan = 0;          // Key
    double wait = 0;           // Wait: amount in `unit`
    char unit = 's';           // Wait: 's' seconds, 't' ticks, 'f' frames
    int x = 0, y = 0;          // Mouse position; Expect row and column (1-based)
    int buttons = 0;           // Mouse
    std::string text;          // Snap/Text/Tiles: file; Expect: text
    int colour = -1;           // Expect: colour or attribute to match, -1 = any
    uint32_t crc = 0;          // Crc: CRC-32 of the screen's RGB bytes
    uint64_t count = 0;        // Polls, Tick: polls; Clock: ticks; Retrace: 1 in retrace; File: size
    Held held = Held::Absent;  // File (text: its name)
    std::string bytes;         // File: the contents
};

// Bounds of a script: a wait of at most a virtual day in any unit (frames
// counted at the slowest retrace, 60 Hz), a file of at most 1 MiB.
constexpr double MAX_WAIT_SECONDS = 86400;
constexpr double MAX_WAIT_TICKS = 1573040;  // 86400 s x 1193182 / 65536 Hz
constexpr double MAX_WAIT_FRAMES = 86400 * 60;
constexpr long MAX_SCRIPT_BYTES = 1 << 20;

// Bounds of a session: a file of at most 8 MiB, a run of polls of at most
// MAX_POLLS (the recorder splits longer ones), a held DOS file of at most
// MAX_HELD_BYTES.
constexpr long MAX_SESSION_BYTES = 8 << 20;
constexpr uint64_t MAX_POLLS = 1000000000;
constexpr uint64_t MAX_HELD_BYTES = 256 << 10;

// The first line of a session: who recorded it, at what pace, from when.
struct SessionHeader {
    bool present = false;
    std::string program;  // the program's title
    std::string build;
    Speed speed = Speed::Max;
    int start_second = 12 * 3600;
    int line = 0;
};

struct Script {
    std::vector<ScriptCommand> commands;
    SessionHeader session;
};

// Parses a script; on error returns false and sets error to a message that
// names the line. load_script reads only a regular file within the bound.
bool parse_script(const std::string& source, Script& script, std::string& error);
bool load_script(const std::string& path, Script& script, std::string& error);

// A key name of the script (a single character, ESC, F1, CTRL-A, ...) as the
// BIOS would queue it, or a byte form: 0xAA (the character code) or
// 0xAA/0xSS (with its scan code). False when the name is unknown.
bool key_from_name(const std::string& name, uint8_t& ascii, uint8_t& scan);
// The script's name of a queued key: its name, else its byte form (the scan
// code only where the program reads it, after a character code 0 or E0h).
std::string key_name(uint8_t ascii, uint8_t scan);
// The start time of a session line, HH:MM:SS.
std::string clock_time_name(int second_of_day);

}  // namespace platform

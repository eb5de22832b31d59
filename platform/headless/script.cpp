/*
 * Turns the text of a headless script or a recorded session into a list of ScriptCommand.
 * load_script reads the file and hands its text to parse_script, which goes line by line and
 * carries a ParseState from one line to the next. parse_line checks what may follow what, then
 * passes the line to parse_session_command or parse_event_line, which append commands. A failing
 * helper returns false with a reason in why; parse_script puts the line number before it and
 * load_script the path. key_name and clock_time_name go the other way and write forms that this
 * parser reads back.
 */
#include "platform/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/machine.h"

namespace platform {

namespace {

// A key written as a word. An ascii of 0 means that only the scan code tells the key apart.
struct NamedKey {
    const char* name;
    uint8_t ascii;
    uint8_t scan;
};

// Searched in both directions, by key_from_name and key_name, so a new entry is read and written
// alike. No two entries share a nonzero ascii, because key_name compares such entries by ascii
// alone and takes the first match.
constexpr NamedKey NAMED_KEYS[] = {
    {"ESC", 27, 0x01}, {"ENTER", 13, 0x1C}, {"SPACE", 32, 0x39}, {"BS", 8, 0x0E},    {"TAB", 9, 0x0F},
    {"UP", 0, 0x48},   {"DOWN", 0, 0x50},   {"LEFT", 0, 0x4B},   {"RIGHT", 0, 0x4D}, {"HOME", 0, 0x47},
    {"END", 0, 0x4F},  {"PGUP", 0, 0x49},   {"PGDN", 0, 0x51},   {"INS", 0, 0x52},   {"DEL", 0, 0x53},
};

// Reads a double-quoted string starting at s[pos] (which must be '"').
bool read_quoted(const std::string& s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            // pos is left just past the closing quote, where the callers go on with the rest of
            // the line.
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < s.size()) c = s[++pos];
        out += c;
    }
    // The line ended before the closing quote. out holds a partial text by now, so callers must go
    // by the result.
    return false;
}

// Takes what the stream has left, without its leading blanks, so that a quoted string can be read
// with its inner blanks intact. Gives an empty string when nothing is left.
std::string rest_after(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

// Splits an amount from its unit at the place where strtod stops: 30ticks gives 30 and the unit
// "ticks". The general message is set first and serves each plain refusal below.
bool parse_wait(const std::string& arg, ScriptCommand& c, std::string& why) {
    why = "wait needs a time such as 2.5s, 30ticks or 10frames";
    char* end = nullptr;
    c.wait = std::strtod(arg.c_str(), &end);
    std::string unit = end ? end : "";
    // No digits at all leaves end at the start. strtod also takes words such as inf and nan, and
    // nan would pass both the sign test and the upper bound, hence isfinite.
    if (end == arg.c_str() || !std::isfinite(c.wait) || c.wait < 0) return false;
    double most = MAX_WAIT_SECONDS;
    if (unit == "s") c.unit = 's';
    else if (unit == "ticks" || unit == "tick") c.unit = 't', most = MAX_WAIT_TICKS;
    else if (unit == "frames" || unit == "frame") c.unit = 'f', most = MAX_WAIT_FRAMES;
    else return false;
    // The bound depends on the unit, so it can only be tested once the unit is known.
    if (c.wait > most) return why = "wait is at most a virtual day (86400s, 1573040ticks, 5184000frames)", false;
    return true;
}

// A file name of snap, text or tiles: one word without NUL.
bool read_file_name(std::istringstream& in, const std::string& verb, ScriptCommand& c, std::string& why) {
    if (!(in >> c.text)) return why = verb + " needs a file name", false;
    if (c.text.find('\0') != std::string::npos) return why = verb + ": the file name holds a NUL byte", false;
    return true;
}

// CRC-32: one to eight hexadecimal digits.
bool parse_crc(const std::string& hex, uint32_t& crc) {
    // More than eight digits would push the first ones out of the 32 bits unnoticed.
    if (hex.empty() || hex.size() > 8) return false;
    crc = 0;
    for (char ch : hex) {
        const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                               : -1;
        if (d < 0) return false;
        // Each digit moves the earlier ones up four bits: 1F gives 1, then 1 << 4 | 15 = 31.
        crc = crc << 4 | uint32_t(d);
    }
    return true;
}

// ROW comes first in the line and goes to y, COL goes to x; both count from 1.
bool parse_expect(std::istringstream& in, ScriptCommand& c, std::string& why) {
    if (!(in >> c.y >> c.x)) return why = "expect needs ROW COL \"text\"", false;
    std::string rest = rest_after(in);
    size_t pos = 0;
    if (!read_quoted(rest, pos, c.text)) return why = "expect needs a quoted text", false;
    // What follows the closing quote is either nothing or the word colour and its value. Without
    // it c.colour keeps its default of -1, which matches any colour.
    std::istringstream tail(rest.substr(pos));
    std::string word;
    if (tail >> word) {
        if (word != "colour" || !(tail >> word)) return why = "expect takes only: colour N", false;
        c.colour = int(std::strtol(word.c_str(), nullptr, 0));
    }
    if (c.y < 1 || c.y > 30 || c.x < 1 || c.x > 80) return why = "expect ROW is 1..30 and COL 1..80", false;
    return true;
}

int hex_digit(char ch) {
    return ch >= '0' && ch <= '9'   ? ch - '0'
           : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
           : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                    : -1;
}

// 0xHH at s[pos].
bool read_hex_byte(const std::string& s, size_t pos, uint8_t& byte) {
    // The length test comes first, as it guards the reads at pos to pos + 3.
    if (s.size() < pos + 4 || s[pos] != '0' || (s[pos + 1] != 'x' && s[pos + 1] != 'X')) return false;
    const int high = hex_digit(s[pos + 2]), low = hex_digit(s[pos + 3]);
    if (high < 0 || low < 0) return false;
    byte = uint8_t(high << 4 | low);
    return true;
}

// 0xAA or 0xAA/0xSS.
bool read_key_bytes(const std::string& name, uint8_t& ascii, uint8_t& scan) {
    // The length alone picks the form: 0x41 has four characters, 0x00/0x48 has nine, with the
    // slash at index 4 and the second byte from index 5. The short form leaves the scan code 0.
    if ((name.size() != 4 && name.size() != 9) || !read_hex_byte(name, 0, ascii)) return false;
    scan = 0;
    return name.size() == 4 || (name[4] == '/' && read_hex_byte(name, 5, scan));
}

// The form read_key_bytes takes back. The scan code is written only after a character code of 0 or
// E0h; for other codes it is dropped and reads back as 0.
std::string key_bytes_name(uint8_t ascii, uint8_t scan) {
    char text[16];
    if (ascii == 0 || ascii == 0xE0) std::snprintf(text, sizeof text, "0x%02X/0x%02X", ascii, scan);
    else std::snprintf(text, sizeof text, "0x%02X", ascii);
    return text;
}

bool parse_event_line(const std::string& line, std::vector<ScriptCommand>& out, std::string& why);

// What a line may depend on: the session line before it, a file whose
// bytes are still to come, the end mark.
struct ParseState {
    SessionHeader session;
    bool any_command = false;
    bool ended = false;
    ScriptCommand* file = nullptr;  // a held file waiting for its data lines
};

// A whole number of at most `most`.
bool read_count(std::istringstream& in, uint64_t most, uint64_t& n) {
    std::string word;
    // Ten digits are at most 9999999999, so the sum below cannot overflow before it is compared
    // with the bound. Leading zeros count towards the ten.
    if (!(in >> word) || word.empty() || word.size() > 10) return false;
    n = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + uint64_t(ch - '0');
    }
    return n <= most;
}

// True when only blanks are left. It consumes a word when there is one, so it has to be the last
// test on a stream.
bool nothing_more(std::istringstream& in) {
    std::string word;
    return !(in >> word);
}

// Reads the header into st.session and adds no command. The line is taken apart in three streams,
// because each quoted text may hold blanks that >> would split at.
bool parse_session_line(std::istringstream& in, ParseState& st, std::string& why) {
    SessionHeader& h = st.session;
    std::string rest = rest_after(in), word, speed, start;
    size_t pos = 0;
    why = "session needs \"PROGRAM\" build \"BUILD\" speed STEP start HH:MM:SS";
    if (!read_quoted(rest, pos, h.program)) return false;
    std::istringstream tail(rest.substr(pos));
    if (!(tail >> word) || word != "build") return false;
    std::string after = rest_after(tail);
    pos = 0;
    if (!read_quoted(after, pos, h.build)) return false;
    std::istringstream last(after.substr(pos));
    std::string speed_word, start_word;
    if (!(last >> speed_word >> speed >> start_word >> start) || speed_word != "speed" || start_word != "start" ||
        !nothing_more(last))
        return false;
    if (!parse_speed(speed, h.speed)) return why = "session speed is 8088, 286, 386, 486 or max", false;
    int hh = 0, mm = 0, ss = 0;
    // sscanf is lenient and would take +1:02:03 as one hour. Writing the parsed time back gives
    // 01:02:03, which differs from the input, so just the exact two-digit form passes.
    if (start.size() != 8 || start[2] != ':' || start[5] != ':' ||
        std::sscanf(start.c_str(), "%2d:%2d:%2d", &hh, &mm, &ss) != 3 || hh > 23 || mm > 59 || ss > 59 ||
        clock_time_name(hh * 3600 + mm * 60 + ss) != start)
        return why = "session start is HH:MM:SS", false;
    h.start_second = hh * 3600 + mm * 60 + ss;
    // Set only once the whole line has passed, since the other lines are judged by it.
    h.present = true;
    return true;
}

// Fills in the name and either a state or a size. For a size the contents are not here yet: they
// follow in data lines, which parse_data_line adds to the same command.
bool parse_file_line(std::istringstream& in, ScriptCommand& c, std::string& why) {
    std::string rest = rest_after(in);
    size_t pos = 0;
    why = "file needs \"NAME\" and its size in bytes, absent or too-large";
    if (!read_quoted(rest, pos, c.text) || c.text.find('\0') != std::string::npos) return false;
    std::istringstream tail(rest.substr(pos));
    std::string word;
    if (!(tail >> word) || !nothing_more(tail)) return false;
    c.kind = ScriptCommand::Kind::File;
    if (word == "absent") c.held = ScriptCommand::Held::Absent;
    else if (word == "too-large") c.held = ScriptCommand::Held::TooLarge;
    else {
        std::istringstream size(word);
        if (!read_count(size, MAX_HELD_BYTES, c.count)) return why = "a file holds at most 262144 bytes", false;
        c.held = ScriptCommand::Held::Bytes;
    }
    return true;
}

// The value 0 to 63 of a base64 digit, or -1. The padding sign also gives -1, so the caller has to
// deal with it first.
int base64_value(char ch) {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    return ch == '+' ? 62 : ch == '/' ? 63 : -1;
}

// One data line of base64 (groups of four, = padding only at the end).
bool parse_data_line(std::istringstream& in, ScriptCommand& file, std::string& why) {
    std::string word;
    why = "data is base64 in groups of four characters";
    if (!(in >> word) || word.size() % 4 || !nothing_more(in)) return false;
    for (size_t i = 0; i < word.size(); i += 4) {
        int v[4], pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char ch = word[i + k];
            v[k] = ch == '=' ? (++pad, 0) : base64_value(ch);
            // Refuses a foreign character, a digit after padding within a group, and padding in
            // any group but the line's last.
            if (v[k] < 0 || (ch != '=' && pad) || (pad && i + 4 < word.size())) return false;
        }
        if (pad > 2) return false;
        // Four digits of six bits make three bytes, and each = drops one from the end: QUI= has
        // the values 16, 20, 8 and 0, which is 0x414200, and gives the two bytes 41h and 42h.
        const uint32_t bits = uint32_t(v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3]);
        const char bytes[3] = {char(bits >> 16), char(bits >> 8), char(bits)};
        file.bytes.append(bytes, size_t(3 - pad));
    }
    // Too many bytes fail at once. Too few are noticed when another command or the end of the text
    // comes while the file still waits.
    if (file.bytes.size() > file.count) return why = "data runs past the file's size", false;
    return true;
}

// parse_line sends these verbs to parse_session_command, whose last branch takes whatever it did
// not test for as the end mark. A verb added here needs a branch of its own there.
bool session_only(const std::string& verb) {
    for (const char* v : {"polls", "clock", "tick", "retrace", "file", "data", "end"})
        if (verb == v) return true;
    return false;
}

// Commands that look at the screen and feed nothing to the program, which is why they may still
// follow the end mark.
bool is_check(ScriptCommand::Kind k) {
    using K = ScriptCommand::Kind;
    return k == K::Snap || k == K::Text || k == K::Tiles || k == K::Expect || k == K::Crc;
}

// The commands only a session has.
bool parse_session_command(const std::string& verb, std::istringstream& in, ParseState& st,
                           std::vector<ScriptCommand>& out, std::string& why) {
    using K = ScriptCommand::Kind;
    ScriptCommand c;
    if (verb == "data") {
        if (!st.file) return why = "data belongs after a file line", false;
        return parse_data_line(in, *st.file, why);
    }
    if (verb == "polls" || verb == "tick") {
        c.kind = verb == "polls" ? K::Polls : K::Tick;
        // A run of 0 polls would say nothing and is refused, but tick 0 is valid: the clock moves
        // on at the very next poll.
        if (!read_count(in, MAX_POLLS, c.count) || !nothing_more(in) || (c.kind == K::Polls && c.count == 0))
            return why = verb + " needs a count of polls (" + (c.kind == K::Polls ? "1" : "0") + " to 1000000000)",
                   false;
    } else if (verb == "clock") {
        c.kind = K::Clock;
        if (!read_count(in, TICKS_PER_DAY - 1, c.count) || !nothing_more(in))
            return why = "clock needs a tick count (0 to 1573039)", false;
    } else if (verb == "retrace") {
        std::string word;
        c.kind = K::Retrace;
        if (!(in >> word) || (word != "on" && word != "off") || !nothing_more(in))
            return why = "retrace is on or off", false;
        c.count = word == "on";
    } else if (verb == "file") {
        if (!parse_file_line(in, c, why)) return false;
    } else {
        c.kind = K::End;
        if (!nothing_more(in)) return why = "end takes nothing", false;
        st.ended = true;
    }
    out.push_back(c);
    // st.file points into out, so nothing may be appended while it is set, or the vector could
    // move its elements. parse_line ensures this by taking only data lines until the file is full.
    // An empty file has no data lines and never sets it.
    if (c.kind == K::File && c.held == ScriptCommand::Held::Bytes && c.count > 0) st.file = &out.back();
    return true;
}

bool parse_line(const std::string& line, ParseState& st, std::vector<ScriptCommand>& out, std::string& why) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    // Blank lines and # lines do not reach this function, so they may stand before the session
    // line.
    const bool first = !st.any_command;
    st.any_command = true;
    if (st.file && verb != "data") {
        why = "file '" + st.file->text + "' has " + std::to_string(st.file->bytes.size()) + " of its " +
              std::to_string(st.file->count) + " bytes";
        return false;
    }
    if (verb == "session") {
        if (!first) return why = "session must be the first command", false;
        return parse_session_line(in, st, why);
    }
    if (session_only(verb) && !st.session.present)
        return why = "'" + verb + "' belongs to a session (the script has no session line)", false;
    if (st.session.present && verb == "wait")
        return why = "a session counts the program's polls (polls N) instead of waiting", false;
    // Some lines add no command, such as data or an empty type. Comparing the sizes keeps the test
    // below from judging an older command in their place.
    const size_t before = out.size();
    const bool ok =
        session_only(verb) ? parse_session_command(verb, in, st, out, why) : parse_event_line(line, out, why);
    if (ok && st.session.present && st.ended && out.size() > before && out.back().kind != ScriptCommand::Kind::End &&
        !is_check(out.back().kind))
        return why = "after the end mark only snap, text, tiles, expect and crc", false;
    // The last data line has filled the file, which releases the parser for other commands.
    if (st.file && st.file->bytes.size() == st.file->count) st.file = nullptr;
    return ok;
}

// The commands that plain scripts and sessions share, and wait, which parse_line has already
// refused in a session. One line adds one command, except type.
bool parse_event_line(const std::string& line, std::vector<ScriptCommand>& out, std::string& why) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    ScriptCommand c;
    if (verb == "key") {
        std::string name;
        in >> name;
        c.kind = ScriptCommand::Kind::Key;
        if (!key_from_name(name, c.ascii, c.scan)) return why = "unknown key '" + name + "'", false;
        out.push_back(c);
    } else if (verb == "type") {
        std::string rest = rest_after(in), text;
        size_t pos = 0;
        if (!read_quoted(rest, pos, text)) return why = "type needs a quoted text", false;
        // Each character becomes a Key command of its own with scan code 0, so the host needs no
        // notion of typing. An empty text adds nothing.
        for (char ch : text) {
            c.kind = ScriptCommand::Kind::Key;
            c.ascii = uint8_t(ch);
            c.scan = 0;
            out.push_back(c);
        }
    } else if (verb == "wait") {
        std::string arg;
        in >> arg;
        c.kind = ScriptCommand::Kind::Wait;
        if (!parse_wait(arg, c, why)) return false;
        out.push_back(c);
    } else if (verb == "mouse") {
        // Stays as it is when the line has no third word, since the failed read below leaves the
        // string alone.
        std::string button = "none";
        c.kind = ScriptCommand::Kind::Mouse;
        if (!(in >> c.x >> c.y)) return why = "mouse needs X Y", false;
        in >> button;
        // Bit 0 is the left button and bit 1 the right, so both is 3.
        if (button == "left") c.buttons = 1;
        else if (button == "right") c.buttons = 2;
        else if (button == "both") c.buttons = 3;
        else if (button != "none") return why = "mouse button is left, right, both or none", false;
        out.push_back(c);
    } else if (verb == "snap" || verb == "text" || verb == "tiles") {
        c.kind = verb == "snap"   ? ScriptCommand::Kind::Snap
                 : verb == "text" ? ScriptCommand::Kind::Text
                                  : ScriptCommand::Kind::Tiles;
        if (!read_file_name(in, verb, c, why)) return false;
        out.push_back(c);
    } else if (verb == "expect") {
        c.kind = ScriptCommand::Kind::Expect;
        if (!parse_expect(in, c, why)) return false;
        out.push_back(c);
    } else if (verb == "crc") {
        std::string hex;
        c.kind = ScriptCommand::Kind::Crc;
        in >> hex;
        if (!parse_crc(hex, c.crc)) return why = "crc needs a hexadecimal CRC-32 of up to 8 digits", false;
        out.push_back(c);
    } else {
        return why = "unknown command '" + verb + "'", false;
    }
    return true;
}

}  // namespace

// The forms are tried from the byte form to CTRL-. A single character stands for itself, digits
// and lower case included, so F alone is the letter and not a function key.
bool key_from_name(const std::string& name, uint8_t& ascii, uint8_t& scan) {
    if (read_key_bytes(name, ascii, scan)) return true;
    if (name.size() == 1) {
        ascii = uint8_t(name[0]);
        scan = 0;
        return true;
    }
    for (const auto& k : NAMED_KEYS)
        if (name == k.name) {
            ascii = k.ascii;
            scan = k.scan;
            return true;
        }
    if (name.size() >= 2 && name[0] == 'F') {
        int n = std::atoi(name.c_str() + 1);
        // Comparing with the number written back refuses F01 and F1x, which atoi would both read
        // as 1.
        if (n >= 1 && n <= 10 && name.compare(1, std::string::npos, std::to_string(n)) == 0) {
            ascii = 0;
            // F1 is scan code 3Bh and F10 is 44h.
            scan = uint8_t(0x3A + n);
            return true;
        }
    }
    if (name.size() == 6 && name.compare(0, 5, "CTRL-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
        // CTRL-A is 1 and CTRL-Z is 26.
        ascii = uint8_t(name[5] - 'A' + 1);
        scan = 0;
        return true;
    }
    return false;
}

// Picks the most readable form that key_from_name takes back. The table comes before the CTRL-
// form, so codes 8, 9 and 13 are named BS, TAB and ENTER rather than CTRL-H, CTRL-I and CTRL-M.
std::string key_name(uint8_t ascii, uint8_t scan) {
    // A nonzero character code decides alone, whatever the scan code. With code 0 the scan code
    // must match too, as the arrows and their like all have 0.
    for (const auto& k : NAMED_KEYS)
        if (ascii == k.ascii && (ascii != 0 || scan == k.scan)) return k.name;
    if (ascii == 0 && scan >= 0x3B && scan <= 0x44) return "F" + std::to_string(scan - 0x3A);
    if (ascii >= 1 && ascii <= 26) return std::string("CTRL-") + char('A' + ascii - 1);
    // The space is left out, because a blank could not be read back as a word; the table has
    // already named it SPACE.
    if (ascii > 32 && ascii < 127) return std::string(1, char(ascii));
    return key_bytes_name(ascii, scan);
}

std::string clock_time_name(int second_of_day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second_of_day / 3600 % 24, second_of_day / 60 % 60,
                  second_of_day % 60);
    return text;
}

bool parse_script(const std::string& source, Script& script, std::string& error) {
    std::istringstream in(source);
    std::string line;
    ParseState st;
    int number = 1;
    for (; std::getline(in, line); ++number) {
        // Files with CR LF line ends would otherwise carry the CR into the last word of each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        size_t first = script.commands.size();
        std::string why;
        if (!parse_line(line.substr(start), st, script.commands, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            // Kept on failure too: load_script needs to know whether this was a session before it
            // settles which size limit applies.
            script.session = st.session;
            return false;
        }
        // The line parsers do not know their line number, so the commands just added get it here.
        // All the keys of one type line share it.
        for (size_t i = first; i < script.commands.size(); ++i) script.commands[i].line = number;
        // The session line adds no command, so its number is kept in the header, once.
        if (st.session.present && !st.session.line) st.session.line = number;
    }
    if (st.file) {
        error = "line " + std::to_string(number) + ": file '" + st.file->text + "' has " +
                std::to_string(st.file->bytes.size()) + " of its " + std::to_string(st.file->count) + " bytes";
        return false;
    }
    script.session = st.session;
    return true;
}

namespace {

// The whole of a regular file of at most MAX_SCRIPT_BYTES. Opened without
// blocking (a FIFO would wait for a writer) and checked before reading.
bool read_script_file(const std::string& path, std::string& source, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return error = "cannot read script '" + path + "'", false;
    struct stat st {};
    // Asks the open descriptor rather than the path, so the file that is checked is the one that
    // gets read.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) error = "cannot read script '" + path + "'";
    else if (!S_ISREG(st.st_mode)) ok = false, error = "script '" + path + "' is not a regular file";
    else if (st.st_size > MAX_SESSION_BYTES) ok = false, error = "script '" + path + "' is larger than 8 MiB";
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false, error = "cannot read script '" + path + "'";
        if (n <= 0) break;
        source.append(buffer, size_t(n));
        // Tested again while reading, since the file may have grown after its size was taken.
        if (source.size() > size_t(MAX_SESSION_BYTES)) ok = false, error = "script '" + path + "' is larger than 8 MiB";
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool load_script(const std::string& path, Script& script, std::string& error) {
    std::string source;
    if (!read_script_file(path, source, error)) return false;
    // Parsed before the size is judged: only the session line tells whether the larger limit
    // holds, and the reader has already kept the text within that one.
    const bool parsed = parse_script(source, script, error);
    // A session may be longer than a script.
    if (source.size() > size_t(MAX_SCRIPT_BYTES) && !script.session.present)
        return error = "script '" + path + "' is larger than 1 MiB", false;
    if (!parsed) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform

/*
 * Turns script text into the command list the headless host runs, and maps key names to BIOS key
 * codes and back. load_script reads the file into memory and hands it to parse_script, which skips
 * blank and comment lines and gives the others to parse_line; that picks a parser by the first
 * word and appends the commands. Errors travel up as text: the parser sets why, parse_script puts
 * the line number before it, and load_script the path. key_name must give names that key_from_name
 * accepts, or a recorded session cannot be replayed.
 */
#include "platform/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

// A key name with its ASCII and scan codes; ascii 0 marks a key without a character, told apart by
// its scan code alone.
struct NamedKey {
    const char* name;
    uint8_t ascii;
    uint8_t scan;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"ESC", 27, 0x01},  {"ENTER", 13, 0x1C}, {"SPACE", 32, 0x39}, {"BS", 8, 0x0E},
    {"TAB", 9, 0x0F},   {"UP", 0, 0x48},     {"DOWN", 0, 0x50},   {"LEFT", 0, 0x4B},
    {"RIGHT", 0, 0x4D}, {"HOME", 0, 0x47},   {"END", 0, 0x4F},    {"PGUP", 0, 0x49},
    {"PGDN", 0, 0x51},  {"INS", 0, 0x52},    {"DEL", 0, 0x53},
};

// Reads a double-quoted string starting at s[pos] (which must be '"').
bool read_quoted(const std::string& s, size_t& pos, std::string& out) {
    if (pos >= s.size() || s[pos] != '"') return false;
    out.clear();
    for (++pos; pos < s.size(); ++pos) {
        char c = s[pos];
        if (c == '"') {
            // pos ends just past the closing quote, so the caller can parse what follows.
            ++pos;
            return true;
        }
        // A backslash takes the next character as it is: \" gives a quote and \n the letter n.
        if (c == '\\' && pos + 1 < s.size()) c = s[++pos];
        out += c;
    }
    return false;
}

// The rest of the line with its inner spaces, which >> would split; quoted texts need them.
std::string rest_after(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t start = rest.find_first_not_of(" \t");
    return start == std::string::npos ? "" : rest.substr(start);
}

bool parse_wait(const std::string& arg, ScriptCommand& c, std::string& why) {
    // Set first so that each plain false below carries it; parse_script ignores it on success.
    why = "wait needs a time such as 2.5s, 30ticks or 10frames";
    char* end = nullptr;
    c.wait = std::strtod(arg.c_str(), &end);
    // The unit must touch the number: 2.5s leaves s, but of "30 ticks" only 30 arrives here, and
    // the empty unit is refused.
    std::string unit = end ? end : "";
    // strtod also accepts inf and nan, which are refused here, as is a word that does not start
    // with a number.
    if (end == arg.c_str() || !std::isfinite(c.wait) || c.wait < 0) return false;
    double most = MAX_WAIT_SECONDS;
    if (unit == "s") c.unit = 's';
    else if (unit == "ticks" || unit == "tick") c.unit = 't', most = MAX_WAIT_TICKS;
    else if (unit == "frames" || unit == "frame") c.unit = 'f', most = MAX_WAIT_FRAMES;
    else return false;
    // The comma expression sets why and then returns false. A wait of exactly the bound is
    // allowed.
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
    // Eight digits fill 32 bits exactly, so the shifts below lose nothing; a 0x prefix fails at
    // the x.
    if (hex.empty() || hex.size() > 8) return false;
    crc = 0;
    for (char ch : hex) {
        const int d = ch >= '0' && ch <= '9' ? ch - '0'
                      : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                      : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                               : -1;
        if (d < 0) return false;
        // For 1F, crc is first 1, then 1 * 16 + 15 = 31.
        crc = crc << 4 | uint32_t(d);
    }
    return true;
}

bool parse_expect(std::istringstream& in, ScriptCommand& c, std::string& why) {
    // Row comes before column here, while mouse takes X first.
    if (!(in >> c.y >> c.x)) return why = "expect needs ROW COL \"text\"", false;
    std::string rest = rest_after(in);
    size_t pos = 0;
    if (!read_quoted(rest, pos, c.text)) return why = "expect needs a quoted text", false;
    std::istringstream tail(rest.substr(pos));
    std::string word;
    if (tail >> word) {
        if (word != "colour" || !(tail >> word)) return why = "expect takes only: colour N", false;
        // Base 0 takes 31 and 0x1F alike, but a leading 0 means octal: 010 is 8.
        c.colour = int(std::strtol(word.c_str(), nullptr, 0));
    }
    if (c.y < 1 || c.y > 30 || c.x < 1 || c.x > 80) return why = "expect ROW is 1..30 and COL 1..80", false;
    return true;
}

bool parse_line(const std::string& line, std::vector<ScriptCommand>& out, std::string& why) {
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
        // One key command a character, so the host waits for each to be read before it sends the
        // next; an empty text adds none.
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
        // Stays none when the line ends after Y, as the failed read leaves the word untouched.
        std::string button = "none";
        c.kind = ScriptCommand::Kind::Mouse;
        if (!(in >> c.x >> c.y)) return why = "mouse needs X Y", false;
        in >> button;
        if (button == "left") c.buttons = 1;
        else if (button == "right") c.buttons = 2;
        else if (button != "none") return why = "mouse button is left, right or none", false;
        out.push_back(c);
    } else if (verb == "snap" || verb == "text" || verb == "tiles") {
        c.kind = verb == "snap" ? ScriptCommand::Kind::Snap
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

bool key_from_name(const std::string& name, uint8_t& ascii, uint8_t& scan) {
    // A single character is taken as itself, so F alone is the letter; case counts.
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
            // F1 gives 0x3B and F10 0x44, the range key_name turns back into names.
            scan = uint8_t(0x3A + n);
            return true;
        }
    }
    if (name.size() == 6 && name.compare(0, 5, "CTRL-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
        ascii = uint8_t(name[5] - 'A' + 1);
        scan = 0;
        return true;
    }
    return false;
}

std::string key_name(uint8_t ascii, uint8_t scan) {
    // The table comes first, so 13 is ENTER and not CTRL-M, 8 is BS and 9 is TAB. A key with a
    // character matches whatever its scan code; with ascii 0 the scan code decides.
    for (const auto& k : NAMED_KEYS)
        if (ascii == k.ascii && (ascii != 0 || scan == k.scan)) return k.name;
    if (ascii == 0 && scan >= 0x3B && scan <= 0x44) return "F" + std::to_string(scan - 0x3A);
    if (ascii >= 1 && ascii <= 26) return std::string("CTRL-") + char('A' + ascii - 1);
    if (ascii > 32 && ascii < 127) return std::string(1, char(ascii));
    return {};
}

bool parse_script(const std::string& source, Script& script, std::string& error) {
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without this a blank line of a CRLF file would be taken for an unknown command.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        // A type line can add several commands; those from this index on get the line's number.
        size_t first = script.commands.size();
        std::string why;
        if (!parse_line(line.substr(start), script.commands, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        for (size_t i = first; i < script.commands.size(); ++i) script.commands[i].line = number;
    }
    return true;
}

namespace {

// The whole of a regular file of at most MAX_SCRIPT_BYTES. Opened without
// blocking (a FIFO would wait for a writer) and checked before reading.
bool read_script_file(const std::string& path, std::string& source, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return error = "cannot read script '" + path + "'", false;
    struct stat st {};
    // ok carries a failure down to the single close at the end, so the checks do not return by
    // themselves.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) error = "cannot read script '" + path + "'";
    else if (!S_ISREG(st.st_mode)) ok = false, error = "script '" + path + "' is not a regular file";
    else if (st.st_size > MAX_SCRIPT_BYTES) ok = false, error = "script '" + path + "' is larger than 1 MiB";
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false, error = "cannot read script '" + path + "'";
        if (n <= 0) break;
        source.append(buffer, size_t(n));
        // Checked again while reading, as the file may grow after fstat; at most one buffer beyond
        // the limit is held.
        if (source.size() > size_t(MAX_SCRIPT_BYTES)) ok = false, error = "script '" + path + "' is larger than 1 MiB";
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool load_script(const std::string& path, Script& script, std::string& error) {
    std::string source;
    if (!read_script_file(path, source, error)) return false;
    if (!parse_script(source, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform

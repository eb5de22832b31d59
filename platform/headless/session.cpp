/*
 * Records a program's run as a session and plays one back, with the program's own polls as the
 * clock. SessionRecorder counts polls in gap_ and writes a line when something changes between
 * them: a key, the mouse, the clock, the retrace or a file's first opening. SessionPlayer goes
 * through the same lines, lets the counted polls pass and applies each change just before the poll
 * it belongs to. Both attach themselves to the Machine, as session_sink and session_source, and
 * detach when done. A program that polls differently from the recording makes the player fail
 * rather than drift.
 */
#include "platform/headless/session.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {

namespace {

// A multiple of three, so a full line needs no padding; 57 bytes are 19 groups of four characters.
constexpr size_t DATA_LINE_BYTES = 57;  // 76 characters of base64

// CRC-32 a slice of twelve bytes (four pixels) at a time: t[k][b] is the
// register after the byte b and then k zero bytes.
constexpr int CRC_SLICE = 12;
struct CrcTables {
    std::array<std::array<uint32_t, 256>, CRC_SLICE> t{};
};

// Table 0 is the usual byte-wise table for the reflected polynomial. Each further table takes the
// one before it through one more zero byte.
CrcTables crc_tables() {
    CrcTables s;
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s.t[0][n] = c;
    }
    for (int k = 1; k < CRC_SLICE; ++k)
        for (size_t n = 0; n < 256; ++n) s.t[k][n] = s.t[k - 1][n] >> 8 ^ s.t[0][s.t[k - 1][n] & 0xFF];
    return s;
}

// A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
uint32_t red(uint32_t p) { return p >> 16 & 0xFF; }
uint32_t green(uint32_t p) { return p >> 8 & 0xFF; }
uint32_t blue(uint32_t p) { return p & 0xFF; }

// Escapes just the two characters that read_quoted treats specially, so the text reads back
// unchanged.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + '"';
}

// A name the script can hold on one line.
bool printable_name(const std::string& name) {
    // A line break would split the line in the recording. Bytes from 128 up pass, as the loop
    // looks at unsigned values.
    for (unsigned char ch : name)
        if (ch < 32 || ch == 127) return false;
    return !name.empty();
}

std::string base64(const std::string& bytes, size_t from, size_t n) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = from; i < from + n; i += 3) {
        const size_t k = std::min<size_t>(3, from + n - i);
        uint32_t bits = uint32_t(uint8_t(bytes[i])) << 16;
        if (k > 1) bits |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (k > 2) bits |= uint8_t(bytes[i + 2]);
        // k bytes give k + 1 digits and the rest is padding: the single byte 41h gives QQ==.
        for (size_t d = 0; d < 4; ++d) out += d <= k ? digits[bits >> (18 - 6 * d) & 63] : '=';
    }
    return out;
}

// Up to `most` + 1 bytes of an open file, from its start.
bool read_whole(int fd, std::string& out, size_t most) {
    char buffer[16384];
    // pread leaves the descriptor's own position alone, so the program can go on reading where it
    // was. The loop ends once out is longer than most, which is how a caller tells that the file
    // is too large; out may then exceed the bound by up to a buffer.
    for (off_t at = 0; out.size() <= most;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buffer, size_t(n));
        at += n;
    }
    return true;
}

// A descriptor of an unnamed file in memory holding `bytes`, at its start.
int memory_file(const std::string& bytes) {
#ifdef __linux__
    const int fd = ::memfd_create("dosgames-session", MFD_CLOEXEC);
#else
    std::FILE* f = std::tmpfile();
    // fclose closes the stream's own descriptor, so a duplicate has to keep the file alive.
    const int fd = f ? ::dup(fileno(f)) : -1;
    if (f) std::fclose(f);
#endif
    if (fd < 0) return -1;
    // A write may take only part of the bytes, so it goes on from where the last one stopped.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += size_t(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string crc_line(uint32_t crc) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "crc %08X", crc);
    return hex;
}

// A queued key, scan << 8 | ascii, as its line.
std::string key_line(uint16_t key) { return "key " + key_name(uint8_t(key), uint8_t(key >> 8)); }

// A run of polls as its lines, at most MAX_POLLS a line.
template <class Take>
void for_each_polls_line(uint64_t polls, Take take) {
    // 2500000000 polls become two lines of 1000000000 and one of 500000000. No polls give no line.
    for (; polls > 0; polls -= std::min(polls, MAX_POLLS)) take("polls " + std::to_string(std::min(polls, MAX_POLLS)));
}

}  // namespace

// A key's recording takes one, so it keeps its raster and goes four pixels
// at a time.
uint32_t screen_crc(const Video& v) {
    static const CrcTables tables = crc_tables();
    // Kept between calls, so a screen of the same size needs no new allocation.
    static thread_local std::vector<uint32_t> raster;
    const auto& t = tables.t;
    raster.resize(size_t(v.width()) * size_t(v.height()));
    v.rasterise(raster.data());
    uint32_t c = 0xFFFFFFFFu;
    size_t i = 0;
    for (; i + 4 <= raster.size(); i += 4) {
        const uint32_t p0 = raster[i], p1 = raster[i + 1], p2 = raster[i + 2], p3 = raster[i + 3];
        // The register is mixed into the first four bytes, lowest byte first; the other eight go
        // to the tables as they are. A byte with n bytes after it in the slice uses t[n], so the
        // first takes t[11] and the last t[0].
        const uint32_t w = c ^ (red(p0) | green(p0) << 8 | blue(p0) << 16 | red(p1) << 24);
        c = t[11][w & 0xFF] ^ t[10][w >> 8 & 0xFF] ^ t[9][w >> 16 & 0xFF] ^ t[8][w >> 24] ^ t[7][green(p1)] ^
            t[6][blue(p1)] ^ t[5][red(p2)] ^ t[4][green(p2)] ^ t[3][blue(p2)] ^ t[2][red(p3)] ^ t[1][green(p3)] ^
            t[0][blue(p3)];
    }
    // The pixels left when their number is no multiple of four go byte by byte, with the same
    // result as the sliced way.
    for (; i < raster.size(); ++i)
        for (uint32_t byte : {red(raster[i]), green(raster[i]), blue(raster[i])}) c = t[0][(c ^ byte) & 0xFF] ^ c >> 8;
    return c ^ 0xFFFFFFFFu;
}

// ---- The recorder ----

// The machine may be gone already: neither end looks at it when it goes.
SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

// Has to come before begin: put writes a line to the file only if it is open by then, so an
// earlier session line would be missing from it.
bool SessionRecorder::stream_to(const std::string& path, std::string& error) {
    // A file-size limit fails the write (EFBIG) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return error = "cannot write the recording '" + path + "': " + std::strerror(errno), false;
    // Line by line, so that a failed write is seen as it happens and a
    // session cut short keeps its lines.
    std::setvbuf(file_, nullptr, _IOLBF, 4096);
    path_ = path;
    return true;
}

void SessionRecorder::begin(Machine& m, const Header& h) {
    machine_ = &m;
    m.session_sink = this;
    keys_.reserve(64);
    // The mouse as it stands now is the baseline against which put_events sees a move.
    polled_ = mouse_now();
    put("session " + quoted(h.program) + " build " + quoted(h.build) + " speed " + speed_name(h.speed) + " start " +
        clock_time_name(h.start_second));
}

// Each line goes to text_ whether or not there is a file. After a failed write the file is closed
// and the recording goes on in memory, with the first error kept.
void SessionRecorder::put(const std::string& line) {
    text_ += line;
    text_ += '\n';
    if (!file_) return;
    // Cleared so that an old value is not reported as the cause; if the failure sets none, EIO
    // stands in.
    errno = 0;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::ferror(file_)) {
        error_ = "cannot write the recording '" + path_ + "': " + std::strerror(errno ? errno : EIO);
        std::fclose(file_);
        file_ = nullptr;
    }
}

void SessionRecorder::put_polls(uint64_t polls) {
    for_each_polls_line(polls, [this](const std::string& line) { put(line); });
}

SessionRecorder::MouseState SessionRecorder::mouse_now() const {
    return {machine_->mouse.x, machine_->mouse.y, machine_->mouse.buttons};
}

// The keys and the mouse given since the last poll, with the screen they
// came to.
void SessionRecorder::put_events() {
    const MouseState now = mouse_now();
    // A mouse that was set but ended where it was at the last poll gives no line, unless it was
    // reset in between.
    const bool moved = mouse_set_ && (mouse_reset_ || !(now == polled_));
    if (keys_.empty() && !moved) return;
    // The polls so far go first, so that the player applies these events after them and before the
    // next poll.
    put_polls(gap_);
    gap_ = 0;
    if (!keys_.empty() && check_screens) put(crc_line(screen_crc(machine_->video)));
    for (uint16_t k : keys_) put(key_line(k));
    keys_.clear();
    if (moved) {
        static const char* buttons[] = {"none", "left", "right", "both"};
        put("mouse " + std::to_string(now.x) + " " + std::to_string(now.y) + " " + buttons[now.buttons & 3]);
    }
}

// The order matters: events from before this poll are written while gap_ does not count it yet, a
// due save then sees them, and only then does the poll count.
void SessionRecorder::poll(Poll) {
    if (!machine_ || finished_) return;
    put_events();
    if (save_) save_here(false);
    mouse_set_ = mouse_reset_ = false;
    polled_ = mouse_now();
    ++gap_;
}

// A change of the clock applies from this poll on, so the polls before it
// are those counted before this one.
void SessionRecorder::ticks(uint32_t ticks) {
    if (!machine_ || finished_ || (clock_known_ && ticks == ticks_)) return;
    // The poll that read the clock is already in gap_, so it must have been counted first. With
    // five polls since the last line, the fifth reading a new tick, this writes tick 4 and leaves
    // gap_ at 1 for that fifth poll.
    uint64_t before = gap_ - 1;
    // One step forward is a tick, also from 1573039 to 0 at midnight. A first reading or a jump
    // needs the full count.
    if (clock_known_ && ticks == (ticks_ + 1) % TICKS_PER_DAY) {
        while (before > MAX_POLLS) put_polls(MAX_POLLS), before -= MAX_POLLS;
        put("tick " + std::to_string(before));
    } else {
        put_polls(before);
        put("clock " + std::to_string(ticks));
    }
    gap_ = 1;
    ticks_ = ticks;
    clock_known_ = true;
}

// Just bit 3 is looked at, and only a change of it gives a line. As in ticks, the poll that saw
// the change belongs to the next run.
void SessionRecorder::status(uint8_t value) {
    const int retrace = value & 8 ? 1 : 0;
    if (!machine_ || finished_ || retrace == retrace_) return;
    put_polls(gap_ - 1);
    put(retrace ? "retrace on" : "retrace off");
    gap_ = 1;
    retrace_ = retrace;
}

void SessionRecorder::key_queued(uint8_t ascii, uint8_t scan) {
    if (machine_ && !finished_) keys_.push_back(uint16_t(scan << 8 | ascii));
}

void SessionRecorder::file_opened(const std::string& name, int fd) {
    // Only the first opening of a name is written, since the contents may later be the program's
    // own work.
    if (!machine_ || finished_ || !printable_name(name) || !files_.insert(name).second) return;
    put_file(name, fd);
}

// Marks the name as seen without writing a line. The player keeps files that the program creates
// itself, so a later opening needs nothing from the recording.
void SessionRecorder::file_created(const std::string& name) {
    if (machine_ && !finished_) files_.insert(name);
}

void SessionRecorder::put_file(const std::string& name, int fd) {
    std::string bytes;
    // A file that cannot be read is recorded like one that is not there.
    if (fd < 0 || !read_whole(fd, bytes, MAX_HELD_BYTES)) return put("file " + quoted(name) + " absent");
    if (bytes.size() > MAX_HELD_BYTES) return put("file " + quoted(name) + " too-large");
    put("file " + quoted(name) + " " + std::to_string(bytes.size()));
    for (size_t i = 0; i < bytes.size(); i += DATA_LINE_BYTES)
        put("data " + base64(bytes, i, std::min(DATA_LINE_BYTES, bytes.size() - i)));
}

// The lines so far and the polls since the last one.
std::string SessionRecorder::text_to_here() const {
    // Builds a copy and leaves gap_ alone, so that the recording can go on after a save.
    std::string text = text_;
    for_each_polls_line(gap_, [&text](const std::string& line) { text += line + "\n"; });
    return text;
}

std::string SessionRecorder::key_lines() const {
    std::string text;
    for (uint16_t k : keys_) text += key_line(k) + "\n";
    return text;
}

// Hands the due save the session to here with this screen's CRC (and the
// keys queued after the last poll, at the program's end).
void SessionRecorder::save_here(bool with_keys) {
    // Taken out before it is called, so it runs once, and the callback finds save_ free again.
    auto save = std::move(save_);
    save_ = nullptr;
    const std::string crc = crc_line(screen_crc(machine_->video)) + "\n";
    // The CRC and the end mark go into this copy only; the running recording does not get them.
    save(text_to_here() + crc + (with_keys ? key_lines() : "") + "end\n");
}

std::string SessionRecorder::saved() const {
    if (finished_) return text_;
    return text_to_here() + key_lines() + "end\n";
}

bool SessionRecorder::finish() {
    if (!machine_ || finished_) return !failed();
    // Before the polls are put below: text_to_here adds gap_ itself, and putting them first would
    // count them twice.
    if (save_) save_here(true);
    // Keys still queued came after the last poll.
    put_polls(gap_);
    for (uint16_t k : keys_) put(key_line(k));
    keys_.clear();
    put("end");
    // From here on saved returns text_ alone, which now has its last polls, its keys and the end
    // mark.
    finished_ = true;
    if (machine_->session_sink == this) machine_->session_sink = nullptr;
    // Closing flushes what is still buffered and can fail as well. An earlier error is not
    // overwritten.
    if (file_ && std::fclose(file_) != 0 && error_.empty())
        error_ = "cannot write the recording '" + path_ + "': " + std::strerror(errno);
    file_ = nullptr;
    return !failed();
}

// ---- The player ----

SessionPlayer::SessionPlayer(Machine& m, const Script& script, Disk disk, Hooks hooks)
    : machine_(m), commands_(script.commands), disk_(disk), hooks_(std::move(hooks)) {
    // Files are looked up by name when the program opens them, not when play reaches their line.
    // The first entry of a name wins. The map points into commands_, whose elements must therefore
    // stay in place.
    for (const ScriptCommand& c : commands_)
        if (c.kind == ScriptCommand::Kind::File) held_.emplace(c.text, &c);
    m.session_source = this;
}

SessionPlayer::~SessionPlayer() {
    for (auto& [name, fd] : made_)
        if (fd >= 0) ::close(fd);
}

void SessionPlayer::let_go() {
    if (machine_.session_source == this) machine_.session_source = nullptr;
}

int SessionPlayer::line() const {
    if (pc_ < commands_.size()) return commands_[pc_].line;
    return commands_.empty() ? 0 : commands_.back().line;
}

// Does not return, and callers count on it: open_file, for one, uses its iterator right after the
// check. pc_ has usually moved past the command at fault, hence the line of the one before.
void SessionPlayer::fail(const std::string& why) {
    let_go();
    const int at = pc_ > 0 ? commands_[pc_ - 1].line : line();
    hooks_.fail(at, why);
    throw QuitProgram{};  // in case the hook returned
}

// Applies commands until one of them gives a run of polls, then uses up one poll of it. For tick 4
// four polls pass, and the fifth finds left_ at 0, moves the clock on and takes its count from the
// next command.
void SessionPlayer::poll(Poll kind) {
    kind_ = kind;
    while (left_ == 0) {
        if (tick_due_) {
            tick_due_ = false;
            set_ticks((ticks_ + 1) % TICKS_PER_DAY);
        }
        if (pc_ >= commands_.size()) fail("the recording ends here without its end mark");
        const ScriptCommand& c = commands_[pc_++];
        // Returns without taking a poll from a run, as the recording no longer answers this one.
        if (c.kind == ScriptCommand::Kind::End) return reach_end();
        apply(c);
    }
    --left_;
    // Tested after the commands above, since the first reading may have been set by this very
    // poll.
    if (kind == Poll::Clock && !clock_known_) fail("the program reads the clock before the recording's first reading");
    if (kind == Poll::Status && !status_known_)
        fail("the program reads the status port before the recording's first reading");
}

void SessionPlayer::apply(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Polls: left_ = c.count; break;
        case K::Tick:
            if (!clock_known_) fail("the clock ticks before its first reading");
            left_ = c.count;
            tick_due_ = true;
            break;
        case K::Clock: set_ticks(uint32_t(c.count)); break;
        case K::Retrace:
            if (kind_ != Poll::Status) fail("the recording reads the status port here; the program does not");
            // 0x09 includes bit 3, the one SessionRecorder::status looks at.
            status_ = c.count ? 0x09 : 0x00;
            status_known_ = true;
            break;
        case K::Key: machine_.push_key(c.ascii, c.scan); break;
        case K::Mouse:
            machine_.mouse.x = c.x;
            machine_.mouse.y = c.y;
            machine_.mouse.buttons = c.buttons;
            if (machine_.session_sink) machine_.session_sink->mouse_set();
            break;
        case K::File:
        case K::Wait: break;
        // The checks are left to the host through its hook.
        default: hooks_.check(c); break;
    }
}

void SessionPlayer::set_ticks(uint32_t ticks) {
    // A clock line was recorded at a poll that read the clock, so meeting it at another kind of
    // poll means that the program has left the recorded path.
    if (kind_ != Poll::Clock) fail("the recording reads the clock here; the program does not");
    ticks_ = ticks;
    clock_known_ = true;
    machine_.host().replay_reached(machine_.time_of_ticks(ticks));
}

// The end mark: the commands after it look at the screen as it is.
void SessionPlayer::reach_end() {
    // Detached first, so that the machine no longer asks this player once the end mark is reached.
    let_go();
    while (pc_ < commands_.size()) hooks_.check(commands_[pc_++]);
    if (hooks_.ended) hooks_.ended();
}

void SessionPlayer::program_ended() {
    if (!playing()) return;
    using K = ScriptCommand::Kind;
    if (left_ > 0)
        fail("the program ended " + std::to_string(left_) + " polls before the end of this run of the recording");
    // Only what was recorded after the last poll may be left. Keys and mouse moves are passed
    // over, as no poll will read them, while checks still run. A command that needs another poll
    // means the program ended too early.
    while (pc_ < commands_.size() && commands_[pc_].kind != K::End) {
        const ScriptCommand& c = commands_[pc_++];
        if (c.kind == K::Polls || c.kind == K::Tick || c.kind == K::Clock || c.kind == K::Retrace)
            fail("the program ended before the recording's end mark");
        if (c.kind != K::Key && c.kind != K::Mouse) apply(c);
    }
    if (pc_ >= commands_.size()) fail("the recording ends here without its end mark");
    // Steps over the end mark, so that reach_end starts with the checks after it.
    ++pc_;
    reach_end();
}

int SessionPlayer::open_file(const std::string& name) {
    // A file the program made itself comes before the recorded one of the same name, which it has
    // replaced.
    if (auto made = made_.find(name); made != made_.end()) {
        if (made->second < 0) return SESSION_USES_DISK;
        std::string bytes;
        // Each opening gets a fresh copy with a position of its own, at the start.
        return read_whole(made->second, bytes, SIZE_MAX - 1) ? memory_file(bytes) : -1;
    }
    auto it = held_.find(name);
    if (it == held_.end()) fail("the program opens '" + name + "', which the recording does not hold");
    const ScriptCommand& f = *it->second;
    if (f.held == ScriptCommand::Held::TooLarge)
        fail("'" + name + "' was larger than a session holds (" + std::to_string(MAX_HELD_BYTES) + " bytes)");
    return f.held == ScriptCommand::Held::Absent ? -1 : memory_file(f.bytes);
}

int SessionPlayer::create_file(const std::string& name) {
    // Creating a name again drops the contents kept for it so far.
    if (auto old = made_.find(name); old != made_.end() && old->second >= 0) ::close(old->second);
    if (disk_ == Disk::Writes) {
        made_[name] = -1;
        return SESSION_USES_DISK;
    }
    const int fd = memory_file("");
    // The program gets one descriptor and may close it; the duplicate shares the same file, so
    // what was written is there for a later open_file.
    made_[name] = fd < 0 ? -1 : ::dup(fd);
    return fd;
}

}  // namespace platform

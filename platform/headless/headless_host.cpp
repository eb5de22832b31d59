/*
 * Runs a program with no screen or keyboard, on a clock that is just a number moved on by
 * sleep_until. Each sleep also pumps the script, which executes commands until a key or a wait
 * blocks it; the others act on the machine or check it at once. A session is replayed by a
 * SessionPlayer instead, which hands its checks back to execute. The run is stopped by throwing
 * QuitProgram, and program_ended then carries out what is left of a plain script. Failed checks
 * are counted and printed, and the run goes on.
 */
#include "platform/headless/headless_host.h"

#include <cstring>

#include "platform/disk_file.h"
#include "platform/machine.h"
#include "platform/png.h"

namespace platform {

HeadlessHost::HeadlessHost(Script script) : script_(std::move(script)) {}

HeadlessHost::~HeadlessHost() {
    if (speaker_log_) std::fclose(speaker_log_);
}

bool HeadlessHost::open_speaker_log(const std::string& path) {
    speaker_log_ = std::fopen(path.c_str(), "w");
    // Line by line, so that a failed write is seen as it happens.
    if (speaker_log_) std::setvbuf(speaker_log_, nullptr, _IOLBF, 256);
    return speaker_log_ != nullptr;
}

// Sleep may end early, at the end of a script wait, so that the next command runs at its exact
// time. With the clock at 1000, a wait ending at 1500 and a sleep until 4000, the clock stops at
// 1500. A target in the past leaves the clock alone but still pumps.
void HeadlessHost::sleep_until(uint64_t t_us) {
    uint64_t target = t_us;
    if (block_ == Block::Wait && block_until_ > now_ && block_until_ < target) target = block_until_;
    if (target > now_) now_ = target;
    pump();
}

// The flag keeps a command that leads back here from starting the script again inside itself; with
// a player, the script is the player's to run.
void HeadlessHost::pump() {
    if (!in_script_ && !player_) run_script();
}

// Checks run as the replay reaches them; the end mark ends the run, as the
// end of a script does.
void HeadlessHost::play(Machine& m) {
    if (!is_session()) return;
    SessionPlayer::Hooks hooks;
    hooks.check = [this](const ScriptCommand& c) { execute(c); };
    // Unlike a failed check, a failure of the replay itself stops the program.
    hooks.fail = [this](int line, const std::string& why) {
        fail_at(line, why);
        throw QuitProgram{};
    };
    hooks.ended = [this] {
        // Set before the throw, so that program_ended can tell the end mark from a program that
        // stopped by itself, which the player must hear about.
        ended_ = true;
        throw QuitProgram{};
    };
    player_ = std::make_unique<SessionPlayer>(m, script_, SessionPlayer::Disk::Writes, std::move(hooks));
}

// Lifts the block once its condition is met: a key when the machine has no key waiting, a wait
// when its time has come.
bool HeadlessHost::blocked() {
    if (block_ == Block::Key) {
        if (!machine_->key_waiting()) block_ = Block::None;
        else if (now_ > block_until_) {
            // run_script has already stepped past the key command, so the one to blame is at pc_ -
            // 1.
            fail(script_.commands[pc_ - 1], "the program did not read the key");
            throw QuitProgram{};
        }
    } else if (block_ == Block::Wait) {
        if (now_ >= block_until_) block_ = Block::None;
    }
    return block_ != Block::None;
}

void HeadlessHost::run_script() {
    in_script_ = true;
    // Clears the flag on every way out, including QuitProgram; left set, it would stop pump from
    // running the script.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{in_script_};
    while (!blocked()) {
        // Tested only when nothing blocks, so a key or wait at the end of the script is still
        // completed before the program is ended.
        if (pc_ >= script_.commands.size()) throw QuitProgram{};
        execute(script_.commands[pc_++]);
    }
}

// Unit 't' counts timer periods of 65536 input clocks, about 54925 microseconds each, and 'f'
// counts screen retraces; otherwise the number is in seconds. Adding 0.5 rounds to the nearest
// microsecond.
uint64_t HeadlessHost::wait_length_us(const ScriptCommand& c) const {
    switch (c.unit) {
        case 't': return uint64_t(c.wait * 65536.0 * 1e6 / PIT_HZ + 0.5);
        case 'f': return uint64_t(c.wait * 1e6 / machine_->retrace_hz() + 0.5);
        default: return uint64_t(c.wait * 1e6 + 0.5);
    }
}

void HeadlessHost::execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Key:
            // Once the program has ended nobody reads keys, so a key is a failure, while a wait is
            // skipped and the checks after it still run.
            if (ended_) return fail(c, "key after the program ended");
            machine_->push_key(c.ascii, c.scan);
            block_ = Block::Key;
            block_until_ = now_ + KEY_TIMEOUT_US;
            break;
        case K::Wait:
            if (ended_) return;
            block_ = Block::Wait;
            block_until_ = now_ + wait_length_us(c);
            break;
        case K::Mouse: machine_->set_mouse(c.x, c.y, c.buttons); break;
        case K::Snap: write_snap(c); break;
        case K::Text: write_text(c); break;
        case K::Tiles: write_tiles(c); break;
        case K::Expect: check_expect(c); break;
        case K::Crc: check_crc(c); break;
        default: break;  // the session's commands are the player's
    }
}

void HeadlessHost::program_ended() {
    // In a replay the player is told only if the end mark was not reached.
    if (player_) return ended_ ? void() : player_->program_ended();
    // Must be set before the loop: execute looks at it to refuse keys and skip waits, so the
    // remaining commands run straight through.
    ended_ = true;
    block_ = Block::None;
    while (pc_ < script_.commands.size()) execute(script_.commands[pc_++]);
}

void HeadlessHost::fail(const ScriptCommand& c, const std::string& why) { fail_at(c.line, why); }

void HeadlessHost::fail_at(int line, const std::string& why) {
    ++failures_;
    std::fprintf(stderr, "script line %d: %s\n", line, why.c_str());
}

void HeadlessHost::check_expect(const ScriptCommand& c) {
    const Video& v = machine_->video;
    std::string actual;
    bool colour_ok = true;
    for (size_t i = 0; i < c.text.size(); ++i) {
        // Script positions count from 1, the video's cells from 0: x = 1, y = 1 is cell (0, 0).
        int col = c.x - 1 + int(i), row = c.y - 1;
        actual += char(v.text_char(col, row));
        // A negative colour means none was asked for. A wrong colour is reported only when the
        // text itself matches.
        if (c.colour >= 0 && v.text_colour(col, row) != c.colour) colour_ok = false;
    }
    if (actual != c.text)
        fail(c, "expected \"" + c.text + "\" at row " + std::to_string(c.y) + " column " + std::to_string(c.x) +
                    ", found \"" + actual + "\"");
    else if (!colour_ok)
        fail(c, "text \"" + c.text + "\" is not in colour " + std::to_string(c.colour) + " (found " +
                    std::to_string(v.text_colour(c.x - 1, c.y - 1)) + ")");
}

// The dump has a fixed size whatever the mode: 25 lines of 80 characters and a newline, 2025
// bytes.
void HeadlessHost::write_text(const ScriptCommand& c) {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) text += char(machine_->video.text_char(col, row));
        text += '\n';
    }
    if (!save_whole_file(c.text, text.data(), text.size())) fail(c, "cannot write '" + c.text + "'");
}

void HeadlessHost::write_tiles(const ScriptCommand& c) {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        // Numbers are parted by single spaces, with none at either end of the line.
        for (int col = 0; col < 40; ++col) text += (col ? " " : "") + std::to_string(machine_->tile_at(col, row));
        text += '\n';
    }
    if (!save_whole_file(c.text, text.data(), text.size())) fail(c, "cannot write '" + c.text + "'");
}

void HeadlessHost::write_snap(const ScriptCommand& c) {
    const Video& v = machine_->video;
    if (!write_png(c.text, v.rasterise().data(), v.width(), v.height())) fail(c, "cannot write '" + c.text + "'");
}

void HeadlessHost::check_crc(const ScriptCommand& c) {
    uint32_t actual = screen_crc(machine_->video);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", actual);
    if (actual != c.crc) fail(c, std::string("screen CRC-32 is ") + hex);
}

// Times are written as seconds with six decimals: 1500000 becomes 1.500000. A divisor of 0 stands
// for 65536, as in the PC's timer chip, which gives about 18.21 Hz and avoids a division by zero.
void HeadlessHost::speaker_changed(const SpeakerEvent& e) {
    if (!speaker_log_) return;
    int written = 0;
    if (e.on)
        written = std::fprintf(speaker_log_, "%llu.%06llu on %u %.2f\n", (unsigned long long)(e.time_us / 1000000),
                               (unsigned long long)(e.time_us % 1000000), e.divisor,
                               e.divisor ? double(PIT_HZ) / e.divisor : double(PIT_HZ) / 65536);
    else
        written = std::fprintf(speaker_log_, "%llu.%06llu off\n", (unsigned long long)(e.time_us / 1000000),
                               (unsigned long long)(e.time_us % 1000000));
    if (written < 0 || std::ferror(speaker_log_)) {
        // A failed write fails the run; the log is not written again.
        ++failures_;
        std::fprintf(stderr, "cannot write the speaker log\n");
        std::fclose(speaker_log_);
        // Null turns later events away at the top and keeps the destructor from closing the file
        // twice.
        speaker_log_ = nullptr;
    }
}

}  // namespace platform

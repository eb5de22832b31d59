#pragma once
// Sessions: everything a program read from outside, as a headless script.
// The recorder writes what the machine's polls were told, poll by poll; the
// player answers the same polls from a recording, so that the program runs
// as it did. The format is in the README (session, polls, tick, clock,
// retrace, key, mouse, file, data, end).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/machine.h"

namespace platform {

// CRC-32 of the screen's pixels as a snapshot holds them (RGB, row by row).
uint32_t screen_crc(const Video& v);

// A recorder or a player must outlast the machine's polls: the machine
// holds a pointer to it from begin() (or construction) on.
class SessionRecorder final : public SessionSink {
public:
    struct Header {
        std::string program;  // the title
        std::string build;
        Speed speed = Speed::Max;
        int start_second = 0;
    };

    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;
    ~SessionRecorder() override;

    // Writes the session to `path` as it goes too. False with a message
    // when the file cannot be made.
    bool stream_to(const std::string& path, std::string& error);
    // Starts recording the machine's session.
    void begin(Machine& m, const Header& h);
    // The session so far with its end mark: what a save holds.
    std::string saved() const;
    // At the program's next poll, `save` gets the session to that poll with
    // the screen's CRC and its end mark, so that a replay ends on that screen.
    // A save still due when the program ends (the window closed in the same
    // moment) is made then, on the last screen.
    void save_at_next_poll(std::function<void(const std::string&)> save) { save_ = std::move(save); }
    // Writes the end mark and closes the file; false when the file did not
    // take it all (error() says why; what was written stays).
    bool finish();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool recording() const { return machine_ != nullptr; }
    // Whether a `crc` of the screen goes before each key (it costs a
    // rasterised screen a key).
    bool check_screens = true;

    void poll(Poll kind) override;
    void ticks(uint32_t ticks) override;
    void status(uint8_t value) override;
    void key_queued(uint8_t ascii, uint8_t scan) override;
    void mouse_set() override { mouse_set_ = true; }
    void mouse_reset() override { mouse_reset_ = true; }
    void file_opened(const std::string& name, int fd) override;
    void file_created(const std::string& name) override;

private:
    struct MouseState {
        int x = -1, y = -1, buttons = -1;
        bool operator==(const MouseState&) const = default;
    };
    void put(const std::string& line);
    void put_polls(uint64_t polls);
    void put_events();
    void put_file(const std::string& name, int fd);
    std::string text_to_here() const;
    std::string key_lines() const;
    void save_here(bool with_keys);
    MouseState mouse_now() const;

    Machine* machine_ = nullptr;
    std::string text_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    bool finished_ = false;
    uint64_t gap_ = 0;  // polls since the last line, this one included once counted
    bool clock_known_ = false;
    uint32_t ticks_ = 0;
    int retrace_ = -1;
    std::vector<uint16_t> keys_;  // queued since the last poll, scan << 8 | ascii
    bool mouse_set_ = false;
    bool mouse_reset_ = false;
    MouseState polled_;
    std::set<std::string> files_;  // held or made in the session
    std::function<void(const std::string&)> save_;
};

class SessionPlayer final : public SessionSource {
public:
    // Whether the replay's own file writes reach the disk (a replay of a
    // recording) or stay in memory (a resumed session).
    enum class Disk { Writes, KeepsOff };
    struct Hooks {
        std::function<void(const ScriptCommand&)> check;  // snap, text, tiles, expect, crc
        // The replay cannot go on: must not return (throw).
        std::function<void(int line, const std::string& why)> fail;
        std::function<void()> ended;  // the end mark was reached; the player has let go
    };

    SessionPlayer(Machine& m, const Script& script, Disk disk, Hooks hooks);
    ~SessionPlayer() override;
    SessionPlayer(const SessionPlayer&) = delete;
    SessionPlayer& operator=(const SessionPlayer&) = delete;

    bool playing() const { return machine_.session_source == this; }
    // The rest of the recording is dropped: the program goes on live.
    void let_go();
    // The program returned to DOS: right only at the end mark.
    void program_ended();
    // The line of the recording the replay has reached.
    int line() const;

    void poll(Poll kind) override;
    uint32_t ticks() override { return ticks_; }
    uint8_t status() override { return status_; }
    int open_file(const std::string& name) override;
    int create_file(const std::string& name) override;

private:
    void apply(const ScriptCommand& c);
    void set_ticks(uint32_t ticks);
    void reach_end();
    [[noreturn]] void fail(const std::string& why);

    Machine& machine_;
    const std::vector<ScriptCommand>& commands_;
    Disk disk_;
    Hooks hooks_;
    size_t pc_ = 0;
    uint64_t left_ = 0;  // polls of the current run still to answer
    bool tick_due_ = false;
    bool clock_known_ = false;
    bool status_known_ = false;
    uint32_t ticks_ = 0;
    uint8_t status_ = 0;
    Poll kind_ = Poll::Keyboard;
    std::map<std::string, const ScriptCommand*> held_;
    std::map<std::string, int> made_;  // files the replay created: a descriptor when kept off the disk
};

}  // namespace platform

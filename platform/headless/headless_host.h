#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/headless/script.h"
#include "platform/headless/session.h"
#include "platform/host.h"

namespace platform {

// No window, no sound: virtual time that advances only while the program
// waits (plus a small fixed cost a poll), driven by a script.
class HeadlessHost : public Host {
public:
    static constexpr uint64_t POLL_COST_US = 2;
    // A key the program never reads fails the script after this long.
    static constexpr uint64_t KEY_TIMEOUT_US = 3600ull * 1000000;

    explicit HeadlessHost(Script script);
    ~HeadlessHost() override;

    // A session script: the machine's polls are answered from it.
    bool is_session() const { return script_.session.present; }
    void play(Machine& m);

    bool open_speaker_log(const std::string& path);

    uint64_t now_us() override { return now_; }
    void charge_poll() override {
        if (!player_) now_ += POLL_COST_US;
    }
    void replay_reached(uint64_t t_us) override {
        if (t_us > now_) now_ = t_us;
    }
    void sleep_until(uint64_t t_us) override;
    void pump() override;
    void speaker_changed(const SpeakerEvent& e) override;
    void program_ended() override;

    int failures() const { return failures_; }

private:
    enum class Block { None, Key, Wait };
    void run_script();
    bool blocked();
    void execute(const ScriptCommand& c);
    void fail(const ScriptCommand& c, const std::string& why);
    void fail_at(int line, const std::string& why);
    void check_expect(const ScriptCommand& c);
    void write_text(const ScriptCommand& c);
    void write_tiles(const ScriptCommand& c);
    void write_snap(const ScriptCommand& c);
    void check_crc(const ScriptCommand& c);
    uint64_t wait_length_us(const ScriptCommand& c) const;

    Script script_;
    size_t pc_ = 0;
    uint64_t now_ = 0;
    Block block_ = Block::None;
    uint64_t block_until_ = 0;
    bool in_script_ = false;
    bool ended_ = false;
    int failures_ = 0;
    std::FILE* speaker_log_ = nullptr;
    std::unique_ptr<SessionPlayer> player_;
};

}  // namespace platform

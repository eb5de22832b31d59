#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/headless/session.h"
#include "platform/run.h"
#include "platform/time_of_day.h"
#include "platform/web/web_host.h"

// The page shows why its link cannot start the program, with the program list.
EM_JS(void, page_refuse_link, (const char* parameter, const char* message),
      { Module.dosPage.refuseLink(UTF8ToString(parameter), UTF8ToString(message)); });
// The session asked for by web_session_at_next_poll, once (dosPage.sessionAtPoll).
EM_JS(void, page_session_at_poll, (const char* text), {
    var take = Module.dosPage.sessionAtPoll;
    Module.dosPage.sessionAtPoll = null;
    if (take) take(UTF8ToString(text));
});

#ifndef DOSGAMES_VERSION
#define DOSGAMES_VERSION "1.0"
#endif

namespace platform {

namespace {

// The session of the running program, recorded all along for the page,
// and its host.
SessionRecorder* recorder = nullptr;
Host* recorded_host = nullptr;

// A session taken between two polls ends at the first of them, but the
// screen has moved on since (a level drawn between two readings of the
// clock): so the page's screen and the session are taken together at a
// poll, and only once the tab is live.
void take_session_at_poll(const std::string& text) {
    if (!recorder || !recorded_host) return;
    if (web_resuming(*recorded_host)) return recorder->save_at_next_poll(take_session_at_poll);
    show_web_frame(*recorded_host);
    page_session_at_poll(text.c_str());
}

constexpr Speed PAGE_SPEED = Speed::PC_386;  // the window's pace unless told

// The value after `name` in the page's arguments, nullptr when absent.
const char* option_value(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return argv[i + 1];
    return nullptr;
}

// The page's `time=HH:MM:SS` (--time): the clock's start; -1 for none or a bad one.
int start_second(const char* time) {
    int second = -1;
    if (time && !parse_time_of_day(time, second))
        std::fprintf(stderr, "--time wants HH:MM:SS (00:00:00 to 23:59:59), not '%s'\n", time);
    return second;
}

// `parameter` is the link's name for the option (time, speed).
int refuse_link(const char* title, const char* parameter, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title, message.c_str());
    page_refuse_link(parameter, message.c_str());
    return 2;
}

// The session the page kept (--resume FILE), replayed as fast as it goes
// without drawing, then the program goes on live. False when it is no
// session of this program.
bool load_resumed(const char* path, const char* title, Script& script) {
    std::string error;
    if (!load_script(path, script, error)) return std::fprintf(stderr, "%s: %s\n", title, error.c_str()), false;
    if (!script.session.present || script.session.program != title)
        return std::fprintf(stderr, "%s: %s is no session of this program\n", title, path), false;
    return true;
}

std::unique_ptr<SessionPlayer> resume(Machine& m, Host& host, const Script& script, const char* title) {
    SessionPlayer::Hooks hooks;
    hooks.check = [&m, title](const ScriptCommand& c) {
        if (c.kind == ScriptCommand::Kind::Crc && screen_crc(m.video) != c.crc)
            std::fprintf(stderr, "%s: line %d: the screen is not the one recorded\n", title, c.line);
    };
    hooks.fail = [title](int line, const std::string& why) {
        std::fprintf(stderr, "%s: the kept session: line %d: %s\n", title, line, why.c_str());
        throw QuitProgram{};
    };
    hooks.ended = [&host] { set_web_resuming(host, false); };
    set_web_resuming(host, true);
    return std::make_unique<SessionPlayer>(m, script, SessionPlayer::Disk::KeepsOff, std::move(hooks));
}

}  // namespace

// The browser's program runner: the page chose the program and may set the
// clock's start and the speed (--time, --speed as in the window), or give
// the session it kept to go on from (--resume FILE).
int run_program(int argc, char** argv, const char* title, const std::function<void(Machine&)>& program) {
    Script script;
    const char* resumed = option_value(argc, argv, "--resume");
    if (resumed && !load_resumed(resumed, title, script)) resumed = nullptr;
    int second = start_second(option_value(argc, argv, "--time"));
    const char* time = option_value(argc, argv, "--time");
    if (time && second < 0)
        return refuse_link(title, "time", std::string("The time \"") + time + "\" is not a time of day as HH:MM:SS.");
    const char* pace = option_value(argc, argv, "--speed");
    Speed speed = PAGE_SPEED;
    if (pace && !parse_speed(pace, speed))
        return refuse_link(title, "speed",
                           std::string("The speed \"") + pace + "\" is not 8088, 286, 386, 486 or max.");
    auto host = make_web_host(title);
    const SessionHeader& h = script.session;
    const int start = resumed ? h.start_second : second < 0 ? local_second_of_day() : second;
    Machine m(*host, start);
    m.speed = resumed ? h.speed : speed;
    SessionRecorder recording;
    recording.begin(m, {title, DOSGAMES_VERSION, m.speed, start});
    recorder = &recording;
    recorded_host = host.get();
    std::unique_ptr<SessionPlayer> player = resumed ? resume(m, *host, script, title) : nullptr;
    bool returned = true;
    try {
        program(m);
        if (player) player->program_ended();
    } catch (const ProgramExit&) {
        if (player) player->program_ended();
    } catch (const QuitProgram&) {
        returned = false;
    }
    recorder = nullptr;
    recorded_host = nullptr;
    if (returned) host->program_ended();
    return 0;
}

}  // namespace platform

// The session so far with its end mark, for the page to keep ("" when no
// program runs). The text lasts until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* web_session() {
    static std::string text;
    text = platform::recorder ? platform::recorder->saved() : std::string();
    return text.c_str();
}

// At the program's next poll (once live), the page's screen is put as it is
// and dosPage.sessionAtPoll gets the session to that poll, with the screen's
// CRC and its end mark: its replay ends on that screen. 0 when no program runs.
extern "C" EMSCRIPTEN_KEEPALIVE int web_session_at_next_poll() {
    if (!platform::recorder) return 0;
    platform::recorder->save_at_next_poll(platform::take_session_at_poll);
    return 1;
}

#include "platform/run.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/headless/headless_host.h"
#ifdef DOSGAMES_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

#ifndef DOSGAMES_VERSION
#define DOSGAMES_VERSION "1.0"
#endif

namespace platform {

namespace {

constexpr Speed WINDOW_SPEED = Speed::PC_386;  // the window's pace unless told

struct Options {
    bool headless = false;
    std::string script;
    std::string speaker_log;
    std::string record;
    bool help = false;
    bool version = false;
    int start_second = -1;
    bool speed_given = false;
    Speed speed = Speed::Max;
};

bool parse_time(const std::string& s, int& seconds) {
    int h = 0, m = 0, sec = 0;
    char extra = 0;
    if (std::sscanf(s.c_str(), "%d:%d:%d%c", &h, &m, &sec, &extra) != 3) return false;
    if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
    seconds = h * 3600 + m * 60 + sec;
    return true;
}

bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--record") {
            if (!value(o.record)) return false;
        }
        else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--speaker-log") {
            if (!value(o.speaker_log)) return false;
        } else if (a == "--speed") {
            if (!value(v)) return false;
            if (!parse_speed(v, o.speed))
                return error = "--speed wants 8088, 286, 386, 486 or max, not '" + v + "'", false;
            o.speed_given = true;
        } else if (a == "--time") {
            if (!value(v)) return false;
            if (!parse_time(v, o.start_second)) return error = "--time wants HH:MM:SS, not '" + v + "'", false;
        } else {
            return error = "unknown option '" + a + "'", false;
        }
    }
    if (o.headless && o.script.empty()) return error = "--headless needs --script FILE", false;
    if (!o.headless && !o.script.empty()) return error = "--script needs --headless", false;
    if (o.headless && !o.record.empty()) return error = "--record is for the window, not --headless", false;
    return true;
}

void print_help(const char* program, const char* title) {
    std::printf("%s, in a window or headless.\n\n"
                "usage: %s [OPTION]...\n"
                "  --speed 8088|286|386|486|max  the pace of the PC (window: 386, headless: max)\n"
                "  --record FILE                 write the session as a headless script\n"
                "  --headless --script FILE      run FILE on a virtual clock without a window\n"
                "  --time HH:MM:SS               the time of day the clock starts at\n"
                "  --speaker-log FILE            every speaker change with its time (headless)\n"
                "  --help, --version             this text; the version\n\n"
                "In the window: Alt+Enter fullscreen and back; PrtSc saves the screen as shown\n"
                "and as the mode's pixels (-raw.png). The picture is 4:3 with sharp scaling.\n"
                "DOSGAMES_PRESENT=gpu or auto draws through SDL's renderer instead of the CPU;\n"
                "SDL_VIDEODRIVER and SDL_AUDIODRIVER choose SDL's drivers.\n",
                title, program);
}

int local_second_of_day() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// Runs the program; true when it returned to DOS by itself.
bool run_on(Machine& m, const std::function<void(Machine&)>& program) {
    try {
        program(m);
    } catch (const ProgramExit&) {
    } catch (const QuitProgram&) {
        return false;
    }
    return true;
}

// A session replays on the program that recorded it, at its own pace and
// clock; another build may go another way, and says so.
bool session_fits(const SessionHeader& session, const Options& o, const char* title) {
    if (session.program != title) {
        std::fprintf(stderr, "%s: line %d: the session was recorded by %s\n", title, session.line,
                     session.program.c_str());
        return false;
    }
    if (o.speed_given || o.start_second >= 0) {
        std::fprintf(stderr, "%s: line %d: a session sets its own --speed and --time\n", title, session.line);
        return false;
    }
    if (session.build != DOSGAMES_VERSION)
        std::fprintf(stderr, "%s: the session was recorded by build %s; this is %s\n", title, session.build.c_str(),
                     DOSGAMES_VERSION);
    return true;
}

int run_headless(const Options& o, const char* title, const std::function<void(Machine&)>& program) {
    Script script;
    std::string error;
    if (!load_script(o.script, script, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    const SessionHeader session = script.session;
    if (session.present && !session_fits(session, o, title)) return 2;
    HeadlessHost host(std::move(script));
    if (!o.speaker_log.empty() && !host.open_speaker_log(o.speaker_log)) {
        std::fprintf(stderr, "%s: cannot write speaker log '%s'\n", title, o.speaker_log.c_str());
        return 2;
    }
    const int start = session.present ? session.start_second : o.start_second < 0 ? 12 * 3600 : o.start_second;
    Machine m(host, start);
    m.speed = session.present ? session.speed : o.speed;  // headless runs at full speed unless told
    host.play(m);
    if (run_on(m, program)) {
        try {
            host.program_ended();
        } catch (const QuitProgram&) {
        }
    }
    return host.failures() ? 1 : 0;
}

}  // namespace

int run_program(int argc, char** argv, const char* title, const std::function<void(Machine&)>& program) {
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        std::fprintf(stderr, "usage: %s [--headless --script FILE] [--speed 8088|286|386|486|max] [--record FILE] "
                             "[--time HH:MM:SS] [--speaker-log FILE]; --help tells more\n", argv[0]);
        return 2;
    }
    if (o.help) return print_help(argv[0], title), 0;
    if (o.version) return std::printf("%s %s\n", title, DOSGAMES_VERSION), 0;
    if (o.headless) return run_headless(o, title, program);
#ifdef DOSGAMES_HAVE_SDL
    SessionRecorder recorder;
    if (!o.record.empty() && !recorder.stream_to(o.record, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    auto host = make_sdl_host(title, error);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    const int start = o.start_second < 0 ? local_second_of_day() : o.start_second;
    Machine m(*host, start);
    m.speed = o.speed_given ? o.speed : WINDOW_SPEED;
    recorder.begin(m, {title, DOSGAMES_VERSION, m.speed, start});
    const bool returned = run_on(m, program);
    recorder.finish();
    if (returned) {
        try {
            host->program_ended();
        } catch (const QuitProgram&) {
        }
    }
    if (recorder.failed()) return std::fprintf(stderr, "%s: %s\n", title, recorder.error().c_str()), 1;
    return 0;
#else
    (void)local_second_of_day;
    std::fprintf(stderr, "%s: built without a window host; use --headless --script FILE\n", title);
    return 2;
#endif
}

}  // namespace platform

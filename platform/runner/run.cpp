/*
 * Turns the command line into a host, a Machine and one run of the program, and the outcome into
 * an exit code. Options are parsed and checked against each other first, then control goes down
 * the headless or the window path. Both load their script before the Machine exists, let a session
 * header decide the start time and speed, and run the program through run_on, which reduces the
 * two exit exceptions to a bool. On the window path a recorder is attached for the run, and a
 * player joins it when a session is replayed.
 */
#include "platform/run.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/headless/headless_host.h"
#include "platform/headless/session.h"
#include "platform/hostkit/crt.h"
#include "platform/time_of_day.h"
#ifdef DOSGAMES_HAVE_SDL
#include "platform/sdl/sdl_host.h"
#endif

#ifndef DOSGAMES_VERSION
#define DOSGAMES_VERSION "1.0"
#endif

namespace platform {

namespace {

constexpr Speed WINDOW_SPEED = Speed::PC_386;  // the window's pace unless told

// The given flags tell an explicit choice from a default: speed stays Max for headless runs, while
// the window uses it only when speed_given is set. A start_second of -1 means no --time, as 0 is
// midnight.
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
    bool look_given = false;
    Look look = Look::Plain;
    std::string play;   // a session to watch in the window
    int play_rate = 1;  // 0: as fast as it goes
    bool play_rate_given = false;
    bool resume = false;  // the saved session, then live
};

// Every host option once; a repeated one is refused as the tools refuse theirs.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
    std::set<std::string> seen;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as it is and moves i past it, so a value that looks like an
        // option is still a value: in "--record --resume" the file is named "--resume".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return error = a + " needs a value", false;
            out = argv[++i];
            return true;
        };
        const bool known = a == "--headless" || a == "--help" || a == "-h" || a == "--version" || a == "--record" ||
                           a == "--script" || a == "--speaker-log" || a == "--speed" || a == "--time" ||
                           a == "--look" || a == "--play" || a == "--play-speed" || a == "--resume";
        if (!known) return error = "unknown option '" + a + "'", false;
        // Both spellings of help are entered under one name, so "-h --help" counts as a repeat.
        if (!seen.insert(a == "-h" ? "--help" : a).second) return error = a + " is given twice", false;
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--speaker-log") {
            if (!value(o.speaker_log)) return false;
        } else if (a == "--speed") {
            if (!value(v)) return false;
            if (!parse_speed(v, o.speed))
                return error = "--speed wants 8088, 286, 386, 486 or max, not '" + v + "'", false;
            o.speed_given = true;
        } else if (a == "--look") {
            if (!value(v)) return false;
            if (!parse_look(v, o.look)) return error = "--look wants crt or plain, not '" + v + "'", false;
            o.look_given = true;
        } else if (a == "--play") {
            if (!value(o.play)) return false;
        } else if (a == "--play-speed") {
            if (!value(v)) return false;
            if (v != "1" && v != "2" && v != "max")
                return error = "--play-speed wants 1, 2 or max, not '" + v + "'", false;
            // std::stoi can't throw here, because only "1" and "2" get past the check above.
            o.play_rate = v == "max" ? 0 : std::stoi(v);
            o.play_rate_given = true;
        } else if (a == "--resume") {
            o.resume = true;
        } else {  // --time
            // The known list leaves only --time for this branch; an option added to that list
            // without a branch of its own would be parsed as a time.
            if (!value(v)) return false;
            if (!parse_time_of_day(v, o.start_second))
                return error = "--time wants HH:MM:SS (00:00:00 to 23:59:59), not '" + v + "'", false;
        }
    }
    // These checks wait until every argument is read, so the order of the options doesn't matter.
    // They run before --help is acted on.
    if (o.headless && o.script.empty()) return error = "--headless needs --script FILE", false;
    if (!o.headless && !o.script.empty()) return error = "--script needs --headless", false;
    if (!o.headless && !o.speaker_log.empty()) return error = "--speaker-log needs --headless", false;
    if (o.headless && !o.record.empty()) return error = "--record is for the window, not --headless", false;
    if (o.headless && o.look_given) return error = "--look is for the window, not --headless", false;
    if (o.headless && (!o.play.empty() || o.resume)) return error = "--play and --resume are for the window", false;
    if (!o.play.empty() && o.resume) return error = "--play and --resume go one at a time", false;
    if (o.play_rate_given && o.play.empty()) return error = "--play-speed needs --play FILE", false;
    if ((!o.play.empty() || o.resume) && (o.speed_given || o.start_second >= 0))
        return error = "a session sets its own --speed and --time", false;
    return true;
}

void print_help(const char* program, const char* title) {
    std::printf(
        "%s, in a window or headless.\n\n"
        "usage: %s [OPTION]...\n"
        "  --speed 8088|286|386|486|max  the pace of the PC (window: 386, headless: max)\n"
        "  --record FILE                 write the session as a headless script\n"
        "  --look crt|plain              scanlines and dot mask of a colour monitor (plain)\n"
        "  --play FILE [--play-speed 2|max]  watch a session; a key takes over\n"
        "  --resume                      go on from the session F12 saved\n"
        "  --headless --script FILE      run FILE on a virtual clock without a window\n"
        "  --time HH:MM:SS               the time of day the clock starts at\n"
        "  --speaker-log FILE            every speaker change with its time (headless)\n"
        "  --help, --version             this text; the version\n\n"
        "In the window: Alt+Enter fullscreen and back; PrtSc saves the screen as shown\n"
        "and as the mode's pixels (-raw.png); F12 saves the session so far for --resume\n"
        "(in $XDG_DATA_HOME/dosgames/NAME.session). The picture is 4:3 with sharp scaling.\n"
        "DOSGAMES_PRESENT=gpu or auto draws through SDL's renderer instead of the CPU;\n"
        "SDL_VIDEODRIVER and SDL_AUDIODRIVER choose SDL's drivers.\n",
        title, program);
}

// Runs the program; true when it returned to DOS by itself.
bool run_on(Machine& m, const std::function<void(Machine&)>& program) {
    // ProgramExit counts as a normal return and falls through to true; QuitProgram gives false,
    // and callers then skip the program_ended steps. Other exceptions pass through to the caller.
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
    // Another program or a clashing option refuses the session, while a different build below only
    // prints a notice and still plays.
    if (session.program != title) {
        std::fprintf(stderr, "%s: line %d: the session was recorded by %s\n", title, session.line,
                     session.program.c_str());
        return false;
    }
    // Matters for headless runs, where a script turns out to be a session only once loaded; the
    // window path passes empty Options, having refused the clash while parsing.
    if (o.speed_given || o.start_second >= 0) {
        std::fprintf(stderr, "%s: line %d: a session sets its own --speed and --time\n", title, session.line);
        return false;
    }
    if (session.build != DOSGAMES_VERSION)
        std::fprintf(stderr, "%s: the session was recorded by build %s; this is %s\n", title, session.build.c_str(),
                     DOSGAMES_VERSION);
    return true;
}

#ifdef DOSGAMES_HAVE_SDL
// $XDG_DATA_HOME/dosgames/NAME.session, ~/.local/share/... when unset; NAME
// is the program's file name.
std::string session_path(const char* argv0) {
    std::string name = argv0;
    // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name;
    // "games/foo" becomes "foo".
    name = name.substr(name.find_last_of('/') + 1);
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_DATA_HOME counts as unset, and without HOME the path starts at the current
    // directory.
    std::string dir = data && *data ? data : std::string(home ? home : ".") + "/.local/share";
    return dir + "/dosgames/" + name + ".session";
}

// The whole text beside the file, then in its place, so a failed save
// leaves the last one whole.
bool save_text(const std::string& path, const std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The result in ec is not looked at: if the directory could not be made, the fopen below fails
    // and reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "w");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // ok is tested last so that the flush and sync are tried even after a short write. The sync
    // comes before the rename, so the final name is not given to data still waiting to reach the
    // disk.
    ok = f && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0 && ok;
    // Closed whatever happened before, so a failed write doesn't leak the stream; an error at the
    // close also blocks the rename.
    if (f && std::fclose(f) != 0) ok = false;
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        // Read before std::remove, which may set errno itself.
        error = std::strerror(errno);
        std::remove(part.c_str());
    }
    return ok;
}

// Prints its own message on each failure, so the caller only has to return the exit code. A script
// without a session header is refused, since the window needs its start time and speed.
bool load_session(const std::string& path, const char* title, Script& script) {
    std::string error;
    if (!load_script(path, script, error)) return std::fprintf(stderr, "%s: %s\n", title, error.c_str()), false;
    if (!script.session.present)
        return std::fprintf(stderr, "%s: %s is a script, not a session\n", title, path.c_str()), false;
    return session_fits(script.session, Options{}, title);
}

// The window: live, or a session watched (--play) or resumed, then live; the
// session is recorded all along, so F12 saves the session so far.
int run_window(const Options& o, const char* argv0, const char* title, const std::function<void(Machine&)>& program) {
    // Declaration order matters in this function: the player holds on to the machine and the
    // machine to the host, so each is declared after what it uses and destroyed before it.
    Script script;
    const std::string saved_at = session_path(argv0);
    const std::string replayed = o.resume ? saved_at : o.play;
    if (!replayed.empty() && !load_session(replayed, title, script)) return 2;
    SessionRecorder recorder;
    std::string error;
    if (!o.record.empty() && !recorder.stream_to(o.record, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    WindowSession window;
    window.replay = o.resume         ? WindowSession::Replay::Resume
                    : o.play.empty() ? WindowSession::Replay::None
                                     : WindowSession::Replay::Play;
    window.play_rate = o.play_rate;
    // The recorder is handed a callback instead of returning the text, so the file is written and
    // the notice shown when it runs that callback, not when save is called. The path is captured
    // by value; recorder and window are references to locals of this function.
    window.save = [&recorder, &window, saved_at] {
        recorder.save_at_next_poll([&window, saved_at](const std::string& text) {
            std::string why;
            window.notify(save_text(saved_at, text, why) ? "session saved as " + saved_at
                                                         : "cannot save the session: " + why);
        });
    };
    auto host = make_sdl_host(title, error, &window);
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    set_window_look(*host, o.look);
    const SessionHeader& h = script.session;
    // The session's start wins, then --time, then the local time of day. The test is < 0 because
    // --time 00:00:00 is a real choice.
    const int start = h.present ? h.start_second : o.start_second < 0 ? local_second_of_day() : o.start_second;
    Machine m(*host, start);
    m.speed = h.present ? h.speed : o.speed_given ? o.speed : WINDOW_SPEED;
    // Must follow the line that sets m.speed: the header has to carry the speed and start actually
    // used, or a replay would run at another pace.
    recorder.begin(m, {title, DOSGAMES_VERSION, m.speed, start});
    std::unique_ptr<SessionPlayer> player;
    int failed = 0;
    if (h.present) {
        SessionPlayer::Hooks hooks;
        // A screen that differs is only reported; the replay goes on and the exit code stays as it
        // was.
        hooks.check = [&](const ScriptCommand& c) {
            if (c.kind == ScriptCommand::Kind::Crc && screen_crc(m.video) != c.crc)
                std::fprintf(stderr, "%s: line %d: the screen is not the one recorded\n", title, c.line);
        };
        // Throwing QuitProgram unwinds the program from inside a poll; run_on turns it into false,
        // and failed makes the exit code 1.
        hooks.fail = [&](int line, const std::string& why) {
            std::fprintf(stderr, "%s: %s: line %d: %s\n", title, replayed.c_str(), line, why.c_str());
            failed = 1;
            throw QuitProgram{};
        };
        // begun is set when this lambda is created, just before the program starts, so the printed
        // time covers the replay from its beginning.
        hooks.ended = [&window, &replayed, title, begun = std::chrono::steady_clock::now()] {
            window.go_live();
            if (std::getenv("DOSGAMES_SDL_STATS"))
                std::fprintf(
                    stderr, "%s: %s replayed in %.0f ms\n", title, replayed.c_str(),
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        };
        // The hooks refer to failed, replayed and window, all declared earlier, so they are still
        // alive whenever the player calls them.
        player = std::make_unique<SessionPlayer>(m, script, SessionPlayer::Disk::KeepsOff, std::move(hooks));
        window.take_over = [&player] { player->let_go(); };
    }
    const bool returned = run_on(m, program);
    // The player comes before the host because its fail hook may still set failed here, and that
    // skips the host's own ending below. The catch is for the QuitProgram which that hook throws.
    if (returned && player) {
        try {
            player->program_ended();
        } catch (const QuitProgram&) {
        }
    }
    // Done before the host's ending step and on every way out of run_on, so a program that was
    // quit also gets its recording finished.
    recorder.finish();
    if (returned && !failed) {
        try {
            host->program_ended();
        } catch (const QuitProgram&) {
        }
    }
    // A recording that could not be written gives 1 even when the program and the replay went
    // well.
    if (recorder.failed()) return std::fprintf(stderr, "%s: %s\n", title, recorder.error().c_str()), 1;
    return failed;
}
#endif

int run_headless(const Options& o, const char* title, const std::function<void(Machine&)>& program) {
    Script script;
    std::string error;
    if (!load_script(o.script, script, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        return 2;
    }
    // A copy, not a reference as in run_window: the script is moved into the host two steps later,
    // and the header is still needed after that.
    const SessionHeader session = script.session;
    if (session.present && !session_fits(session, o, title)) return 2;
    HeadlessHost host(std::move(script));
    if (!o.speaker_log.empty() && !host.open_speaker_log(o.speaker_log)) {
        std::fprintf(stderr, "%s: cannot write speaker log '%s'\n", title, o.speaker_log.c_str());
        return 2;
    }
    // The default is a fixed noon, 12 * 3600 = 43200, and not the local time, so a script meets
    // the same clock on each run.
    const int start = session.present ? session.start_second : o.start_second < 0 ? 12 * 3600 : o.start_second;
    Machine m(host, start);
    m.speed = session.present ? session.speed : o.speed;  // headless runs at full speed unless told
    // The host gets the machine in a separate step because the Machine's constructor already needs
    // the host.
    host.play(m);
    if (run_on(m, program)) {
        try {
            host.program_ended();
        } catch (const QuitProgram&) {
        }
    }
    // The number of failures is reduced to 1, which keeps it apart from the 2 for bad options or
    // scripts.
    return host.failures() ? 1 : 0;
}

}  // namespace

int run_program(int argc, char** argv, const char* title, const std::function<void(Machine&)>& program) {
    // Past a file-size limit a write fails with EFBIG, reported as any failed
    // write ("Save Error!", a failed script), instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        std::fprintf(stderr, "%s: %s\n", title, error.c_str());
        std::fprintf(stderr,
                     "usage: %s [--headless --script FILE] [--speed 8088|286|386|486|max] [--record FILE] "
                     "[--look crt|plain] [--time HH:MM:SS] [--speaker-log FILE] [--play FILE [--play-speed 2|max]] "
                     "[--resume]; --help tells more\n",
                     argv[0]);
        return 2;
    }
    // Help and version leave before a host is made, so they need neither a window nor a script;
    // help wins when both are given.
    if (o.help) return print_help(argv[0], title), 0;
    if (o.version) return std::printf("%s %s\n", title, DOSGAMES_VERSION), 0;
    if (o.headless) return run_headless(o, title, program);
#ifdef DOSGAMES_HAVE_SDL
    return run_window(o, argv[0], title, program);
#else
    std::fprintf(stderr, "%s: built without a window host; use --headless --script FILE\n", title);
    return 2;
#endif
}

}  // namespace platform

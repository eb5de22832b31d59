#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/run.h"
#include "platform/time_of_day.h"
#include "platform/web/web_host.h"

// The page shows why its link cannot start the program, with the program list.
EM_JS(void, page_refuse_link, (const char* parameter, const char* message),
      { Module.dosPage.refuseLink(UTF8ToString(parameter), UTF8ToString(message)); });

namespace platform {

namespace {

int local_second_of_day() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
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

}  // namespace

// The browser's program runner: the page chose the program and may set the
// clock's start and the speed (--time, --speed as in the window).
int run_program(int argc, char** argv, const char* title, const std::function<void(Machine&)>& program) {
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
    Machine m(*host, second < 0 ? local_second_of_day() : second);
    m.speed = speed;
    try {
        program(m);
    } catch (const ProgramExit&) {
    } catch (const QuitProgram&) {
        return 0;
    }
    host->program_ended();
    return 0;
}

}  // namespace platform

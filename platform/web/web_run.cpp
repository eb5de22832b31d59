#include <ctime>

#include "platform/run.h"
#include "platform/web/web_host.h"

namespace platform {

namespace {

int local_second_of_day() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

}  // namespace

// The browser's program runner: no options; the page chose the program.
int run_program(int, char**, const char* title, const std::function<void(Machine&)>& program) {
    auto host = make_web_host(title);
    Machine m(*host, local_second_of_day());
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

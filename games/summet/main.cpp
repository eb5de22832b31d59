#include "console/console.h"
#include "platform/run.h"
#include "program.h"

#ifndef SUMMET_SECOND_BUILD
#define SUMMET_SECOND_BUILD 0
#endif

// The second build names itself in the window title, --version and the page.
constexpr const char* TITLE = SUMMET_SECOND_BUILD ? "SUMMET 2" : "SUMMET";

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Summet, SUMMET_SECOND_BUILD != 0);
        summet::run_program();
    });
}

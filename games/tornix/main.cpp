/*
 * Hands the platform a callback that attaches the console, builds the program state on the heap
 * and runs it.
 */
#include <memory>

#include "console/console.h"
#include "platform/run.h"
#include "program.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Tornix);
        auto t = std::make_unique<tornix::Tornix>();
        tornix::run_program(*t);
    });
}

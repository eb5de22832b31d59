/*
 * Starts the game under the platform's runner: console attached first, then the state created,
 * initialised and run.
 */
#include <memory>

#include "console/console.h"
#include "platform/run.h"
#include "program.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Quarn);
        auto q = std::make_unique<quarn::Quarn>();
        quarn::init_quarn(*q);
        quarn::run_program(*q);
    });
}

/*
 * Runs the game inside the platform's callback: the console is attached first, then the game state
 * is built, initialised and played.
 */
#include <memory>

#include "console/console.h"
#include "platform/run.h"
#include "program.h"

#ifndef TALVEN_SECOND_BUILD
#define TALVEN_SECOND_BUILD 0
#endif

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        constexpr bool second = TALVEN_SECOND_BUILD != 0;
        console::attach(m, console::Program::Talven, second);
        // Owned by this callback and freed when it returns, so no pointer to it may outlive
        // run_program.
        auto t = std::make_unique<talven::Talven>();
        talven::init_talven(*t, second);
        talven::run_program(*t);
    });
}

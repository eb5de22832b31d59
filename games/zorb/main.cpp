/*
 * Attaches the console to the machine that platform::run_program supplies, then runs the zorb
 * session on it, with ZORB_SECOND_BUILD choosing the build.
 */
#include "console/console.h"
#include "game.h"
#include "platform/run.h"

#ifndef ZORB_SECOND_BUILD
#define ZORB_SECOND_BUILD 0
#endif

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        constexpr bool second = ZORB_SECOND_BUILD != 0;
        console::attach(m, console::Program::Zorb, second);
        zorb::Session session;
        zorb::run_program(session, second);
    });
}

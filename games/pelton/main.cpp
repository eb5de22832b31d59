/*
 * Attaches the console, then runs the game on a session living in the lambda's frame.
 */
#include "console/console.h"
#include "platform/run.h"
#include "play.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Pelton);
        pelton::Session session;
        pelton::run_program(session);
    });
}

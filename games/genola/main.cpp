/*
 * Attaches the console to the machine as Genola, then runs the program on heap-allocated state
 * owned here.
 */
#include <memory>

#include "console/console.h"
#include "genola.h"
#include "platform/run.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Genola);
        auto state = std::make_unique<genola::Genola>();
        genola::run_program(*state);
    });
}

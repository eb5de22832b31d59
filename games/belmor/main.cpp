/*
 * Attaches the console to the machine before running BELMOR, whose whole state lives on the heap
 * meanwhile.
 */
#include <memory>

#include "belmor.h"
#include "console/console.h"
#include "platform/run.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Belmor);
        auto b = std::make_unique<belmor::Belmor>();
        belmor::run_program(*b);
    });
}

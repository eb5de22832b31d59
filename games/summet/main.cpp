/*
 * Hands the platform layer a callback that attaches the console to the machine before it runs the
 * program.
 */
#include "console/console.h"
#include "platform/run.h"
#include "program.h"

#ifndef SUMMET_SECOND_BUILD
#define SUMMET_SECOND_BUILD 0
#endif

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, DOSGAMES_TITLE, [](platform::Machine& m) {
        console::attach(m, console::Program::Summet, SUMMET_SECOND_BUILD != 0);
        summet::run_program();
    });
}

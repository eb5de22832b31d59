/*
 * Turns a console program into the description that its game's own module returns, so a shell test
 * can pick a game by one enum value.
 */
#pragma once
// The board games' descriptions by console program, for the shell's tests.
#include "console/profile.h"
#include "games/belmor/shell_description.h"
#include "games/quarn/shell_description.h"
#include "games/summet/shell_description.h"
#include "games/talven/shell_description.h"
#include "games/tornix/shell_description.h"

inline const boardshell::GameDescription& description_of(console::Program p, bool second_build = false) {
    switch (p) {
        case console::Program::Quarn: return quarn::shell_description();
        case console::Program::Tornix: return tornix::shell_description();
        case console::Program::Belmor: return belmor::shell_description();
        case console::Program::Summet: return summet::shell_description();
        // Being the default, this also serves values without a case; second_build counts in this
        // branch alone.
        default: return talven::shell_description(second_build);
    }
}

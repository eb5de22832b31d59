/*
 * Checks the arithmetic of the response-time level: how far a plus or minus key moves it, and how
 * many clock ticks it grants. The tables pass each program's own level description to the same
 * functions, so differing thresholds are covered without a screen or any scripted input.
 */
#include <gtest/gtest.h>

#include "boardshell/shell.h"
#include "descriptions.h"

using namespace boardshell;
using console::Program;

TEST(ResponseTime, StepsOfPlusAndMinus) {
    struct Case {
        Program program;
        int32_t level;
        int key;
        int32_t step;
    };
    // The levels sit on both sides of a threshold where the step changes: Talven's plus step is 1
    // at 19 and 2 at 20, while Tornix already changes between 9 and 10.
    for (Case c :
         {Case{Program::Talven, 10, '+', 1}, Case{Program::Talven, 19, '+', 1}, Case{Program::Talven, 20, '+', 2},
          Case{Program::Talven, 40, '+', 5}, Case{Program::Talven, 100, '+', 10}, Case{Program::Talven, 1000, '+', 50},
          Case{Program::Talven, 10000, '+', 500}, Case{Program::Quarn, 39, '+', 2}, Case{Program::Tornix, 9, '+', 1},
          Case{Program::Tornix, 10, '+', 2}, Case{Program::Tornix, 29, '+', 2}, Case{Program::Tornix, 30, '+', 5},
          Case{Program::Tornix, 100, '+', 10}, Case{Program::Tornix, 10000, '+', 500},
          Case{Program::Talven, 29, '-', -1}, Case{Program::Talven, 30, '-', -10}, Case{Program::Tornix, 199, '-', -10},
          Case{Program::Quarn, 200, '-', -100}}) {
        EXPECT_EQ(level_step(description_of(c.program).level, c.level, c.key), c.step)
            << int(c.program) << " " << c.level << char(c.key);
    }
}

TEST(ResponseTime, BudgetAndTalvensHardLimit) {
    struct Case {
        Program program;
        int32_t level, budget, hard;
    };
    // A second is 18.2 ticks and the fraction is dropped: 999999 gives 18199981. The hard limit
    // doubles that rounded figure.
    for (Case c :
         {Case{Program::Talven, 10, 182, 364}, Case{Program::Talven, 0, 0, 0}, Case{Program::Quarn, 10, 182, 0},
          Case{Program::Tornix, 5, 91, 0}, Case{Program::Talven, 999999, 18199981, 36399962}}) {
        LevelState l;
        l.level_seconds = c.level;
        start_budget(l, description_of(c.program).level);
        EXPECT_EQ(l.budget_ticks, c.budget);
        EXPECT_EQ(l.hard_limit_ticks, c.hard);
    }
    LevelState l;
    // 364 ticks are exactly 20 seconds; 17 more do not complete another.
    add_time_used(l, 364);
    add_time_used(l, 17);
    EXPECT_EQ(l.time_used, 20);
}

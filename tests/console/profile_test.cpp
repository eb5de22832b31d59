/*
 * Checks that profile_for returns the right row for each program and build, and that the page
 * settings fit the program. A program whose second build has no row of its own must get the first
 * row back, which is tested by comparing addresses.
 */
#include "console/profile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace console {
namespace {

struct Row {
    Program program;
    bool second_build;
    const char* name;
    bool has_second;  // the row of the second build differs from the first
};

TEST(Profiles, EveryProgramAndSecondBuildHasItsRow) {
    const Row rows[] = {
        {Program::Talven, false, "TALVEN", true},  {Program::Quarn, false, "QUARN", false},
        {Program::Tornix, false, "TORNIX", false}, {Program::Zorb, false, "CAPTAIN ZORB", true},
        {Program::Belmor, false, "BELMOR", false}, {Program::Summet, false, "SUMMET", true},
        {Program::Pelton, false, "PELTON", false}, {Program::Genola, false, "GENOLA", false},
    };
    for (const Row& r : rows) {
        const Profile& first = profile_for(r.program);
        const Profile& second = profile_for(r.program, true);
        EXPECT_EQ(first.program, r.program);
        EXPECT_STREQ(first.name, r.name);
        EXPECT_FALSE(first.second_build) << r.name;
        EXPECT_EQ(second.program, r.program);
        // When has_second is false, asking for the second build yields a row whose second_build is
        // false.
        EXPECT_EQ(second.second_build, r.has_second) << r.name;
        EXPECT_EQ(&first == &second, !r.has_second) << r.name;
    }
}

TEST(Profiles, OnlySummetsFirstBuildAndPeltonShowOnePage) {
    // Program values are taken to run without gaps from 0 to Genola, so one added after Genola
    // would not be visited here.
    for (int p = 0; p <= int(Program::Genola); ++p)
        for (bool second : {false, true}) {
            const Profile& f = profile_for(Program(p), second);
            const bool one = (f.program == Program::Summet && !second) || f.program == Program::Pelton;
            EXPECT_EQ(f.pages.count, one ? 1 : 2) << f.name << second;
            EXPECT_EQ(f.pages.closing_with_notice, one) << f.name << second;
        }
}

}  // namespace
}  // namespace console

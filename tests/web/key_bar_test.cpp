// What the touch key bar shows of the key strings the programs pass.
#include <gtest/gtest.h>

#include "platform/web/web_keys.h"

namespace {

struct Case {
    const char* keys;
    bool pad;
    const char* commands;
};

TEST(KeyBar, ShowsThePadAndTheCommandsOfAKeyString) {
    const Case cases[] = {
        {"cev", false, "cev"},  // the adapter prompt
        {"tcev", false, "tcev"},
        // TALVEN: the cursor map, commands with W and B as letters, F1..F10 with F8 missing.
        {"12346789OPQKMGHI!$^%/hdgaip+-wbWBekx&coruslm;<=>?@ACD\r", true,
         "!$^%/hdgaipwbWBekx&corusl"
         "m"},
        {"12346789OPQKMGHIgai;<=>?D\r", true, "gai"},  // SUMMET: D is F10
        {"12346789OPQKMGHIgai;<=>?D\r\x1b", true, "gai"},
        {"123456789OPQK MGHI;$", true, "$"},  // CAPTAIN ZORB: its own map with 5 and SPACE
        {"12346789OPQKMGHI+-curoxgipwbekslfv/;<=>?@CD\r", true, "curoxgipwbekslfv/"},
        {"", false, ""},
        {nullptr, false, ""},
        {"1234ynYN", false, "1234YN"},  // no whole map: digits are commands; y and n are fixed keys
        {"ab\x01\x7f", false, "ab"},
    };
    for (const Case& c : cases) {
        platform::KeyBar bar = platform::key_bar_of(c.keys);
        EXPECT_EQ(bar.pad, c.pad) << (c.keys ? c.keys : "(null)");
        EXPECT_EQ(bar.commands, c.commands) << (c.keys ? c.keys : "(null)");
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/headless/script.h"

using platform::ScriptCommand;

TEST(Script, ParsesEveryCommand) {
    platform::Script s;
    std::string error;
    ASSERT_TRUE(platform::parse_script("# comment\n"
                                       "key e\nkey F10\nkey CTRL-C\nkey #\n"
                                       "type \"a\\\"b\"\n"
                                       "wait 2.5s\nwait 30ticks\nwait 10frames\n"
                                       "mouse 10 20 left\n"
                                       "snap a.png\ntext t.txt\ntiles m.txt\n"
                                       "expect 25 1 \"  Do\" colour 0x0F\n"
                                       "crc 1A2B3C4D\n",
                                       s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 16u);
    EXPECT_EQ(s.commands[1].scan, 0x44);
    EXPECT_EQ(s.commands[2].ascii, 3);
    EXPECT_EQ(s.commands[3].ascii, '#');
    EXPECT_EQ(s.commands[5].ascii, '"');
    EXPECT_EQ(s.commands[7].wait, 2.5);
    EXPECT_EQ(s.commands[8].unit, 't');
    EXPECT_EQ(s.commands[10].buttons, 1);
    EXPECT_EQ(s.commands[14].text, "  Do");
    EXPECT_EQ(s.commands[14].colour, 15);
    EXPECT_EQ(s.commands[14].line, 14);
    EXPECT_EQ(s.commands[15].crc, 0x1A2B3C4Du);
}

TEST(Script, ErrorsNameTheLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    for (Case c : {Case{"key e\nkey ESCAPE\n", "line 2: unknown key 'ESCAPE'"},
                   Case{"wait 5\n", "line 1: wait needs a time"}, Case{"\n\nfly 1\n", "line 3: unknown command 'fly'"},
                   Case{"expect 1 1 nope\n", "line 1: expect needs a quoted text"},
                   Case{"mouse 1 2 middle\n", "line 1: mouse button"}, Case{"key F11\n", "line 1: unknown key 'F11'"}}) {
        platform::Script s;
        std::string error;
        EXPECT_FALSE(platform::parse_script(c.source, s, error)) << c.source;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

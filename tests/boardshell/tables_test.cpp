/*
 * Pins the per-program tables of the shell and the arithmetic of the response time. The first
 * tests fetch rows with program_row and compare key strings, menus, codes and command bits with
 * literal values, so a change to a row has to be made here as well. The last two cover the level
 * steps for '+' and '-', and the conversion between seconds and timer ticks. Nothing is drawn and
 * no host is needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boardshell/shell.h"
#include "vocab/keys.h"

using namespace boardshell;
using console::Program;

namespace {

struct StringCase {
    Program program;
    // Passed on to program_row to pick the second Talven row, whose key string lacks the 'h' that
    // the first one has after '/'.
    bool second;
    const char* keys;
    int menu_count;
};

// Menu labels: the text between one "]" (or the start) and the next "[".
std::vector<std::string> labels_of(const char* items) {
    std::vector<std::string> out;
    std::string s(items);
    size_t start = 0;
    for (size_t open = s.find('['); open != std::string::npos; open = s.find('[', start)) {
        out.push_back(s.substr(start, open - start));
        // The next label starts right after the closing bracket, so each '[' in the string needs a
        // ']' behind it. Text after the last ']' is not a label and is dropped.
        start = s.find(']', open) + 1;
    }
    return out;
}

std::string menu_keys(const char* items) {
    std::string keys, s(items);
    // Only the first character inside each bracket counts as the key: " Q U I T     (ESC)[q]" adds
    // 'q'.
    for (size_t open = s.find('['); open != std::string::npos; open = s.find('[', open + 1)) keys += s[open + 1];
    return keys;
}

}  // namespace

TEST(ProgramRows, CommandKeyStringsBeginWithTheCursorKeys) {
    for (StringCase c : {
             StringCase{Program::Talven, false, "12346789OPQKMGHI!$^%/hdgaip+-wbWBekx&coruslm;<=>?@ACD\r", 7},
             StringCase{Program::Talven, true, "12346789OPQKMGHI!$^%/dgaip+-wbWBekx&coruslm;<=>?@ACD\r", 7},
             StringCase{Program::Quarn, false, "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&corusl;<=>?@ACD\r", 7},
             StringCase{Program::Tornix, false, "12346789OPQKMGHI+-curoxgipwbekslfv/;<=>?@CD\r", 6},
             StringCase{Program::Belmor, false, "12346789OPQKMGHIdgaip;<=>?CD\r", 6},
             StringCase{Program::Summet, false, "12346789OPQKMGHIgai;<=>?D\r", 0},
         }) {
        const ProgramRow& row = program_row(c.program, c.second);
        EXPECT_STREQ(row.command_keys, c.keys);
        // The sixteen cursor keys, "12346789OPQKMGHI", must come first and in this order in each
        // row, whatever commands follow them.
        EXPECT_EQ(std::strncmp(row.command_keys, vocab::CURSOR_KEYS, 16), 0);
        EXPECT_EQ(row.menu_count, c.menu_count);
    }
}

TEST(ProgramRows, MenusHoldTheirItemsTwentyWide) {
    struct Case {
        Program program;
        const char* keys;
        const char* fifth;
    };
    for (Case c : {Case{Program::Talven, "D;g=?*q", " 1/2 Player.. (F5)"}, Case{Program::Quarn, "D;g=?*q", " 2 Player Mode(F5)"},
                   Case{Program::Tornix, "D;g=*q", " About..       (*)"}, Case{Program::Belmor, "D;g=*q", " About..       (*)"}}) {
        const ProgramRow& row = program_row(c.program);
        ASSERT_NE(row.menu_items, nullptr);
        EXPECT_EQ(menu_keys(row.menu_items), c.keys);
        const auto labels = labels_of(row.menu_items);
        // Stops the test here on a mismatch, because labels[4] and labels.back() below need the
        // items to exist.
        ASSERT_EQ(int(labels.size()), row.menu_count);
        EXPECT_EQ(labels[4], c.fifth);
        // The menu is drawn 20 wide and its first column holds the '*' marker, which leaves 19 for
        // the label.
        for (const std::string& l : labels) EXPECT_LE(int(l.size()), 19) << l;
        EXPECT_EQ(labels.back(), " Q U I T     (ESC)");
    }
    EXPECT_EQ(labels_of(program_row(Program::Tornix).menu_items)[1], " Pass/Show..  (F1)");
    EXPECT_EQ(program_row(Program::Summet).menu_items, nullptr);
}

TEST(ProgramRows, SidesCursorAndMarkerCodes) {
    struct Case {
        Program program;
        int side_sum, cursor_code, marker_value, marker_code;
        bool piece_codes, flip;
    };
    for (Case c : {Case{Program::Talven, 6, 7, -8, 6, true, true}, Case{Program::Quarn, 6, 7, -8, 6, true, false},
                   Case{Program::Tornix, 3, 4, -4, 3, false, false}, Case{Program::Belmor, 3, 4, -4, 3, false, false}}) {
        const ProgramRow& row = program_row(c.program);
        EXPECT_EQ(row.side_sum, c.side_sum);
        EXPECT_EQ(row.cursor_code, c.cursor_code);
        EXPECT_EQ(row.marker_value, c.marker_value);
        EXPECT_EQ(row.marker_code, c.marker_code);
        EXPECT_EQ(row.piece_codes, c.piece_codes);
        EXPECT_EQ(row.has_flip, c.flip);
        // The flip is recorded twice in a row, as has_flip and as the CMD_FLIP bit, and the two
        // must agree.
        EXPECT_EQ(bool(row.shared & CMD_FLIP), c.flip);
    }
}

TEST(ProgramRows, SharedCommandsFollowEachProgramsTable) {
    struct Case {
        Program program;
        uint32_t present, absent;
    };
    // Bits named in neither list are left open, such as CMD_PALETTE for Belmor. To pin one, add it
    // to the present or the absent set.
    for (Case c : {
             Case{Program::Talven, CMD_TWO_PLAYER | CMD_FLIP | CMD_SOUND | CMD_MOUSE | CMD_LEVEL | CMD_PALETTE | CMD_ABOUT | CMD_BEST_LINE,
                  CMD_F6_PALETTE},
             Case{Program::Quarn, CMD_TWO_PLAYER | CMD_F6_PALETTE | CMD_SOUND | CMD_MOUSE | CMD_LEVEL | CMD_ABOUT,
                  CMD_FLIP | CMD_PALETTE | CMD_BEST_LINE},
             Case{Program::Tornix, CMD_LEVEL | CMD_ABOUT, CMD_TWO_PLAYER | CMD_FLIP | CMD_SOUND | CMD_MOUSE | CMD_BEST_LINE},
             Case{Program::Belmor, CMD_TWO_PLAYER | CMD_ABOUT, CMD_LEVEL | CMD_FLIP | CMD_SOUND | CMD_MOUSE},
             Case{Program::Summet, CMD_ENTER | CMD_GO | CMD_AUTO | CMD_HELP, CMD_ABOUT | CMD_TWO_PLAYER | CMD_LEVEL},
         }) {
        const uint32_t shared = program_row(c.program).shared;
        EXPECT_EQ(shared & c.present, c.present) << int(c.program);
        EXPECT_EQ(shared & c.absent, 0u) << int(c.program);
    }
    EXPECT_FALSE(program_row(Program::Talven, true).shared & CMD_BEST_LINE);
    EXPECT_FALSE(program_row(Program::Talven, true).ctrl_c_leaves);
    EXPECT_TRUE(program_row(Program::Talven).ctrl_c_leaves);
    EXPECT_FALSE(program_row(Program::Quarn).ctrl_c_leaves);
}

TEST(ResponseTime, StepsOfPlusAndMinus) {
    struct Case {
        Program program;
        int32_t level;
        int key;
        int32_t step;
    };
    // The levels sit on the edges of the bands. For '+', Talven still steps by 1 at 19 and by 2
    // from 20, while Tornix already steps by 2 at 10 and by 5 at 30. For '-', a level of 29 gives
    // -1, 30 and 199 give -10, and 200 gives -100.
    for (Case c : {Case{Program::Talven, 10, '+', 1},    Case{Program::Talven, 19, '+', 1},
                   Case{Program::Talven, 20, '+', 2},    Case{Program::Talven, 40, '+', 5},
                   Case{Program::Talven, 100, '+', 10},  Case{Program::Talven, 1000, '+', 50},
                   Case{Program::Talven, 10000, '+', 500}, Case{Program::Quarn, 39, '+', 2},
                   Case{Program::Tornix, 9, '+', 1},     Case{Program::Tornix, 10, '+', 2},
                   Case{Program::Tornix, 29, '+', 2},    Case{Program::Tornix, 30, '+', 5},
                   Case{Program::Tornix, 100, '+', 10},  Case{Program::Tornix, 10000, '+', 500},
                   Case{Program::Talven, 29, '-', -1},   Case{Program::Talven, 30, '-', -10},
                   Case{Program::Tornix, 199, '-', -10}, Case{Program::Quarn, 200, '-', -100}}) {
        EXPECT_EQ(level_step(c.program, c.level, c.key), c.step) << int(c.program) << " " << c.level << char(c.key);
    }
}

TEST(ResponseTime, BudgetAndTalvensHardLimit) {
    struct Case {
        Program program;
        int32_t level, budget, hard;
    };
    // A second is 18.2 ticks, so 10 seconds give 182 and 5 give 91. The large case checks the
    // rounding and the range: 999999 x 18.2 is 18199981.8, which is cut to 18199981. Talven's hard
    // limit is twice the budget, and the other programs tested keep it at 0.
    for (Case c : {Case{Program::Talven, 10, 182, 364}, Case{Program::Talven, 0, 0, 0}, Case{Program::Quarn, 10, 182, 0},
                   Case{Program::Tornix, 5, 91, 0}, Case{Program::Talven, 999999, 18199981, 36399962}}) {
        LevelState l;
        l.level_seconds = c.level;
        start_budget(l, c.program);
        EXPECT_EQ(l.budget_ticks, c.budget);
        EXPECT_EQ(l.hard_limit_ticks, c.hard);
    }
    LevelState l;
    // 364 ticks are exactly 20 seconds at 18.2 a second. The 17 ticks added next are less than one
    // second, so the total stays at 20.
    add_time_used(l, 364);
    add_time_used(l, 17);
    EXPECT_EQ(l.time_used, 20);
}

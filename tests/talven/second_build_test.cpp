// What the second build (talven2) does differently, as one table: each fact
// is measured on a fresh machine for both builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>

#include "program_fixture.h"
#include "vocab/keys.h"

namespace talven_program_test {
namespace {

constexpr double FRAME_US = 1e6 / 60;  // EGA's retrace

struct BuildFacts {
    bool h_key, ctrl_b, ctrl_c_leaves;
    int spanish_square_1_row;  // array row of square 1 in the Spanish set-up
    bool book_on_pool_10x10, book_on_spanish;
    int w20, w21, w22;  // the pattern weights on 8 x 8
    int32_t hard_limit_at_level_10;
    int tone_frames, gap_frames;  // the move animation's first tone, and the wait after it
    bool best_line_state_shown;   // row 25 before the computer thinks
    auto key() const {
        return std::tie(h_key, ctrl_b, ctrl_c_leaves, spanish_square_1_row, book_on_pool_10x10, book_on_spanish, w20,
                        w21, w22, hard_limit_at_level_10, tone_frames, gap_frames, best_line_state_shown);
    }
};

bool operator==(const BuildFacts& a, const BuildFacts& b) { return a.key() == b.key(); }

std::ostream& operator<<(std::ostream& o, const BuildFacts& f) {
    return o << "h " << f.h_key << ", CTRL-B " << f.ctrl_b << ", CTRL-C leaves " << f.ctrl_c_leaves
             << ", Spanish 1 on row " << f.spanish_square_1_row << ", book Pool " << f.book_on_pool_10x10
             << ", book Spanish " << f.book_on_spanish << ", W20-22 " << f.w20 << " " << f.w21 << " " << f.w22
             << ", hard limit " << f.hard_limit_at_level_10 << ", tone " << f.tone_frames << " gap " << f.gap_frames
             << ", row 25 " << f.best_line_state_shown;
}

talven::Board board_of(talven::Build build, talven::RuleSet rules, int side) {
    talven::Board b;
    b.settings.build = build;
    talven::apply_rule_defaults(b.settings, rules);
    b.settings.board_width = b.settings.board_height = int16_t(side);
    b.settings.men_per_side = talven::default_men(side, side);
    talven::setup_board(b);
    return b;
}

// The first animation tone of a forced move (46-41 is White's only move).
void measure_animation(ProgramFixture& f, BuildFacts& facts) {
    f.start_position("W:W46:B3");
    f.tones.clear();
    boardshell::computer_turn(f.t->shell);
    ASSERT_GE(f.tones.size(), 3u);
    ASSERT_TRUE(f.tones[0].on);
    facts.tone_frames = int(std::lround(double(f.tones[1].time_us - f.tones[0].time_us) / FRAME_US));
    facts.gap_frames = int(std::lround(double(f.tones[2].time_us - f.tones[1].time_us) / FRAME_US));
}

BuildFacts measure(bool second) {
    const talven::Build build = second ? talven::Build::Second : talven::Build::First;
    BuildFacts facts{};
    ProgramFixture f(second);
    const boardshell::GameDescription& row = *f.t->shell.description;
    facts.h_key = std::strchr(row.command_keys, 'h') != nullptr;
    facts.ctrl_b = (row.shared & boardshell::CMD_BEST_LINE) != 0;
    facts.ctrl_c_leaves = row.ctrl_c_leaves;
    const talven::Board spanish = board_of(build, talven::RULES_SPANISH, 8);
    facts.spanish_square_1_row = spanish.playable_squares[1] / spanish.stride;
    facts.book_on_pool_10x10 = talven::book_for(board_of(build, talven::RULES_POOL, 10)) != nullptr;
    facts.book_on_spanish = talven::book_for(spanish) != nullptr;
    const talven::Board small = board_of(build, talven::RULES_POOL, 8);
    facts.w20 = small.patterns.w20;
    facts.w21 = small.patterns.w21;
    facts.w22 = small.patterns.w22;
    measure_animation(f, facts);
    facts.hard_limit_at_level_10 = f.t->search.hard_limit_ticks;
    facts.best_line_state_shown = f.row_text(25, 1, 9) == "Best-line";
    return facts;
}

TEST(SecondBuild, DiffersExactlyAsListed) {
    const BuildFacts first{true, true, true, 1, false, true, 12, 12, 14, 364, 1, 2, true};
    const BuildFacts second{false, false, false, 8, true, false, 6, 6, 6, 0, 3, 0, false};
    EXPECT_EQ(measure(false), first);
    EXPECT_EQ(measure(true), second);
}

// The second build reads keys only at the root, after each shown root move;
// ESC there still abandons the thinking. (It reads the clock only there
// too, so on the virtual clock its timed search hardly sees time pass: the
// key waits in the buffer from the start.)
TEST(SecondBuild, EscapeAtTheRootStopsTheThinking) {
    ProgramFixture f(true);
    f.t->book_off = 1;
    f.start_game();
    f.machine.push_key(vocab::KEY_ESC, 0);
    boardshell::computer_turn(f.t->shell);
    EXPECT_EQ(f.t->board.history_length, 0);
    EXPECT_EQ(f.t->shell.play.side, talven::SIDE_WHITE);
    EXPECT_EQ(f.t->search.stop, talven::STOP_ABORT);
}

// The timed search reads the clock only at the root; on the virtual clock
// the positions searched between readings are charged, so the deepening
// ends near its budget instead of running on (level 1: 18 ticks).
TEST(SecondBuild, TimedSearchEndsOnTheVirtualClock) {
    ProgramFixture f(true);
    f.t->book_off = 1;
    f.t->shell.level.level_seconds = 1;
    f.start_game();
    const uint64_t start = f.host.now;
    boardshell::computer_turn(f.t->shell);
    EXPECT_EQ(f.t->board.history_length, 1);
    const double seconds = double(f.host.now - start) / 1e6;
    EXPECT_GT(seconds, 0.5);
    EXPECT_LT(seconds, 4.0);
}

}  // namespace
}  // namespace talven_program_test

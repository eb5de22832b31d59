// TALVEN's turn flow and screens on a headless machine: the budget, the
// book's draws, the computer's move on the panel, ESC while thinking, the
// move input and its animation.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "vocab/keys.h"
#include "vocab/random.h"

namespace talven_program_test {
namespace {

using talven::SIDE_BLACK;
using talven::SIDE_WHITE;

constexpr uint8_t ESC = vocab::KEY_ESC;

TEST(MoveBudget, LevelAndAveraging) {
    // Once a move has been counted, the rows follow X = 2 x (level x moves - seconds) + 9 x level,
    // in tenths of a second and held between 7 x level and 20 x level. The budget is X x 1.82 and
    // the unit X / 10, both cut to whole numbers: X = 110 gives 200 and 11. With no move counted,
    // X is 10 x level, so level 10 gives 182 and 10.
    const struct {
        int32_t level, moves, seconds, budget, unit;
    } cases[] = {
        {10, 0, 0, 182, 10},                    // the first move: the level itself
        {10, 5, 40, 200, 11},                   // X = 2 x (50 - 40) + 90 = 110 tenths
        {10, 5, 50, 163, 9},                    // on time: X = 90
        {10, 1, 100, 127, 7},                   // far behind: X raised to 7 x level
        {10, 100, 0, 364, 20},                  // far ahead: X lowered to 20 x level
        {3, 2, 10, 38, 2},                      // X = 2 x (6 - 10) + 27 = 19, raised to 21
        {0, 5, 40, 0, 0},                       // easy mode: no budget
        {999999, 32767, 0, 36399963, 1999998},  // the top level keeps its 20 x level
    };
    for (const auto& c : cases) {
        const talven::MoveBudget b = talven::move_budget(c.level, c.moves, c.seconds);
        EXPECT_EQ(b.budget_ticks, c.budget) << c.level << " " << c.moves << " " << c.seconds;
        EXPECT_EQ(b.second_unit, c.unit) << c.level << " " << c.moves << " " << c.seconds;
    }
}

// Every draw sequence of the book's 13 lines, each equally likely: the share
// each first move gets, in 4096ths.
std::map<std::string, int> first_move_shares(const talven::Board& b, int max_draws) {
    std::map<std::string, int> shares;
    // Each value of bits is one possible run of draws. When book_move settles after fewer draws,
    // the unused bits still take both values, so the result is counted once for each of them: a
    // line taken on the first of 12 draws is counted 2048 times. max_draws must therefore cover
    // the longest run that matters.
    for (int bits = 0; bits < (1 << max_draws); ++bits) {
        int used = 0;
        // The draws are read from the lowest bit upward. The shift binds tighter than the &, so
        // each call yields one bit, 0 or 1.
        const int code = talven::book_move(b, false, [&] { return bits >> used++ & 1; });
        // A book move is coded as from * 100 + to, so 3228 becomes 32-28.
        shares[std::to_string(code / 100) + "-" + std::to_string(code % 100)] += 1;
    }
    return shares;
}

talven::Board international_start(talven::Build build = talven::Build::First) {
    talven::Board b;
    // The build is chosen before the defaults are applied and the board is set up, so both steps
    // see it.
    b.settings.build = build;
    talven::apply_rule_defaults(b.settings, talven::RULES_INTERNATIONAL);
    talven::setup_board(b);
    return b;
}

TEST(OpeningBook, FirstMovesComeWithTheirDrawProbabilities) {
    const talven::Board b = international_start();
    const auto shares = first_move_shares(b, 12);
    // 32-28: lines 1 and 4 to 9; 34-30: lines 2 and 10; 33-29: lines 3, 11
    // and 12; 34-29 only when all twelve draws were even.
    EXPECT_EQ(shares.at("32-28"), 2048 + 256 + 128 + 64 + 32 + 16 + 8);  // 0.623
    EXPECT_EQ(shares.at("34-30"), 1024 + 4);                             // 0.251
    EXPECT_EQ(shares.at("33-29"), 512 + 2 + 1);                          // 0.126
    EXPECT_EQ(shares.at("34-29"), 1);                                    // 1/4096
    // The size check excludes a fifth first move, which the at() lookups above would not notice.
    EXPECT_EQ(shares.size(), 4u);
}

TEST(OpeningBook, LaterMatchingLinesGetHalfOfWhatIsLeft) {
    talven::Board b = international_start();
    talven::MoveList m;
    ASSERT_EQ(talven::play_game_move(b, m, b.playable_squares[32], b.playable_squares[28], nullptr), 0);
    // play_game_move leaves the side as it was, so Black is put on move by hand before the book is
    // asked for a reply.
    b.side_to_move = SIDE_BLACK;
    // Lines 4 to 9 follow 32-28: 19-23, 20-24, 20-25, 18-23, 20-25, 17-21.
    const auto shares = first_move_shares(b, 6);
    // Six draws give 64 sequences. The first five matching lines take 32, 16, 8, 4 and 2, and the
    // last one gets the 2 that remain, so 17-21 has as many as the line before it.
    EXPECT_EQ(shares.at("19-23"), 32);
    EXPECT_EQ(shares.at("20-24"), 16);
    // Two of the matching lines, the third and the fifth, answer with the same move, so their
    // shares add up.
    EXPECT_EQ(shares.at("20-25"), 8 + 2);
    EXPECT_EQ(shares.at("18-23"), 4);
    EXPECT_EQ(shares.at("17-21"), 2);
}

TEST(OpeningBook, NoBookOffItsBoardsOrWhenSwitchedOff) {
    using talven::Build;
    // Each refused row changes one condition of a row that has a book. The two builds differ: pool
    // on 10 x 10 has a book only in the second build, and Spanish only in the first.
    const struct {
        const char* name;
        Build build;
        talven::RuleSet rules;
        int width, men, parity;
        bool book_off, from_start, expected;
    } cases[] = {
        {"international", Build::First, talven::RULES_INTERNATIONAL, 10, 20, 0, false, true, true},
        {"book off", Build::First, talven::RULES_INTERNATIONAL, 10, 20, 0, true, true, false},
        {"not from the start", Build::First, talven::RULES_INTERNATIONAL, 10, 20, 0, false, false, false},
        {"19 men", Build::First, talven::RULES_INTERNATIONAL, 10, 19, 0, false, true, false},
        {"other corner", Build::First, talven::RULES_INTERNATIONAL, 10, 20, 1, false, true, false},
        {"8 x 8 international", Build::First, talven::RULES_INTERNATIONAL, 8, 12, 0, false, true, false},
        {"pool on 10 x 10", Build::First, talven::RULES_POOL, 10, 20, 0, false, true, false},
        {"spanish", Build::First, talven::RULES_SPANISH, 8, 12, 1, false, true, true},
        {"spanish, 11 men", Build::First, talven::RULES_SPANISH, 8, 11, 1, false, true, false},
        {"second: pool on 10 x 10", Build::Second, talven::RULES_POOL, 10, 20, 0, false, true, true},
        {"second: russian on 10 x 10", Build::Second, talven::RULES_RUSSIAN, 10, 20, 0, false, true, true},
        {"second: spanish", Build::Second, talven::RULES_SPANISH, 8, 12, 1, false, true, false},
        {"second: book off", Build::Second, talven::RULES_INTERNATIONAL, 10, 20, 0, true, true, false},
    };
    for (const auto& c : cases) {
        talven::Board b;
        b.settings.build = c.build;
        talven::apply_rule_defaults(b.settings, c.rules);
        b.settings.board_width = b.settings.board_height = int16_t(c.width);
        b.settings.men_per_side = int16_t(c.men);
        b.settings.corner_parity = int16_t(c.parity);
        talven::setup_board(b);
        // Written after setup_board, so that the value of the row is the one book_move sees.
        b.from_start = c.from_start;
        int draws = 0;
        // The comma expression counts the call and then yields 1, so the number of draws can be
        // checked as well as the move.
        const int code = talven::book_move(b, c.book_off, [&] { return ++draws, 1; });
        EXPECT_EQ(code != 0, c.expected) << c.name;
        if (!c.expected) {
            // A position without a book must not draw at all. The draws come from a generator that
            // other parts of the program share, so a needless one would shift what they get.
            EXPECT_EQ(draws, 0) << c.name;
        }
    }
}

// Each line of both books played move by move from its set-up (Spanish in
// the first build's numbering, square 1 at the lowest index): all legal but
// the third move of International line 8, 33-20, which the game meets as
// "Bad Book!".
TEST(OpeningBook, EveryLineIsLegalFromTheSetUpButOne) {
    const struct {
        talven::RuleSet rules;
        const talven::OpeningBook& book;
    } books[] = {{talven::RULES_INTERNATIONAL, talven::international_book()},
                 {talven::RULES_SPANISH, talven::spanish_book()}};
    std::vector<std::string> illegal;
    for (const auto& entry : books) {
        int lines = 0;
        // The words start at index 1. A 0 ends each line, and a second 0 in the place of a first
        // move ends the book, which is what this condition looks for.
        for (int start = 1; entry.book.words[start] != 0; ++lines) {
            talven::Board b;
            talven::apply_rule_defaults(b.settings, entry.rules);
            talven::setup_board(b);
            talven::MoveList m;
            bool legal = true;
            for (; entry.book.words[start] != 0; ++start) {
                const int code = entry.book.words[start];
                const int from = b.playable_squares[code / 100], to = b.playable_squares[code % 100];
                // After an illegal move the rest of the line is only stepped over, because the
                // position no longer fits it. Each line is thus reported at most once, and start
                // still reaches the terminator.
                if (legal && talven::play_game_move(b, m, from, to, nullptr) != 0) {
                    illegal.push_back(std::to_string(lines + 1) + ": " + std::to_string(code));
                    legal = false;
                }
                // A multiple jump takes one word for each step, so the side changes only when the
                // sequence is complete.
                if (!b.continuation) b.side_to_move = talven::opponent_of(b.side_to_move);
            }
            // Steps over the 0 that ended the line, to the first word of the next one.
            ++start;
        }
        EXPECT_EQ(lines, entry.rules == talven::RULES_INTERNATIONAL ? 13 : 7);
    }
    EXPECT_EQ(illegal, std::vector<std::string>{"8: 3320"});
}

// Each test gets a program and a machine of its own, built by the default constructor and so with
// second set to false.
class ComputerMove : public ::testing::Test, public ProgramFixture {};

TEST_F(ComputerMove, FirstMoveOfTheGameComesFromTheBook) {
    start_game();
    boardshell::computer_turn(t->shell);
    ASSERT_EQ(t->board.history_length, 1);
    // The high byte of a history entry is the index of the starting square; square_number turns it
    // back into a board number. Only the starting square is checked, because the draw decides
    // which line is played.
    const int from = t->board.move_history[1] >> 8;
    const int n = t->board.square_number[from];
    EXPECT_TRUE(n == 32 || n == 34 || n == 33) << n;
    EXPECT_EQ(t->search.eval.positions, 0u);  // no search
    EXPECT_EQ(t->shell.play.side, SIDE_BLACK);
    EXPECT_EQ(status_row(5, 8), "#Mov: 1 ");
    EXPECT_EQ(status_row(10, 8), "Eval: 0 ");
    // The limits are set even though the book supplies the move. Level 10 with no move counted
    // gives the 182 ticks of the first MoveBudget row, and the hard limit is twice that here.
    EXPECT_EQ(t->search.hard_limit_ticks, 364);
    EXPECT_EQ(t->search.budget_ticks, 182);
}

TEST_F(ComputerMove, WithTheBookOffItSearchesAndShowsTheResult) {
    t->book_off = 1;
    t->shell.level.level_seconds = 1;
    start_game();
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(t->board.history_length, 1);
    EXPECT_GT(t->search.eval.positions, 0u);
    EXPECT_EQ(status_row(5, 8), "#Mov: 1 ");
    EXPECT_EQ(status_row(8, 5), "Pos: ");
    EXPECT_EQ(status_row(9, 6), "Best: ");
    // Which line is shown depends on the search, so only a non-blank first character is required.
    EXPECT_EQ(row_text(25, 1, 1) != " ", true);  // the best line
    EXPECT_EQ(t->shell.level.moves_counted, 1);
}

TEST_F(ComputerMove, BookMovesThatAreIllegalFallBackToTheSearch) {
    start_game();
    // The book's first moves start from 32, 33 or 34, so with these men gone whichever line is
    // drawn turns out illegal. The game still counts as played from the start, which is why the
    // book is asked at all.
    for (int n : {32, 33, 34}) t->board.squares[square(n)] = talven::SQ_EMPTY;
    t->shell.level.level_seconds = 1;
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(status_row(13, 9), "Bad Book!");
    EXPECT_EQ(t->board.history_length, 1);
    EXPECT_GT(t->search.eval.positions, 0u);
}

TEST_F(ComputerMove, EscapeWhileThinkingLeavesTheTurnWithTheComputer) {
    t->book_off = 1;
    start_game();
    // The key comes half a virtual second after this point, while the search is still within its
    // 10 seconds.
    key(ESC, 0.5);
    boardshell::computer_turn(t->shell);
    // An interrupted search must leave no trace in the game: no step played, the same side to move
    // and no move counted towards the time average.
    EXPECT_EQ(t->board.history_length, 0);
    EXPECT_EQ(t->shell.play.side, SIDE_WHITE);
    EXPECT_EQ(t->shell.level.moves_counted, 0);
    EXPECT_LT(host.now, 2'000'000u);  // stopped long before its 10 seconds
    // F2 thinks again and moves.
    t->shell.level.level_seconds = 1;
    // The ESC was used up by the first call, so this search runs its time and plays.
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(t->board.history_length, 1);
    EXPECT_EQ(t->shell.play.side, SIDE_BLACK);
}

// CTRL-F forces the best move so far; SPACE switches the best line off
// (the command loop's CTRL-B switch follows it).
TEST_F(ComputerMove, ControlFForcesTheMoveAndSpaceTogglesTheBestLine) {
    t->book_off = 1;
    start_game();
    // The two keys are spaced so that SPACE is handled during the search and does not end it, and
    // CTRL-F ends it afterwards.
    key(' ', 0.3);
    key(vocab::KEY_CTRL_F, 0.6);
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(t->board.history_length, 1);
    EXPECT_LT(host.now, 2'000'000u);  // well before its 10 seconds
    EXPECT_EQ(t->search.stop, talven::STOP_FORCE);
    EXPECT_EQ(t->shell.play.best_line, 0);
}

// The best line is drawn in colour 2 between the root's rows; the rows the
// search writes next (the next iteration's "IQ:") keep colour 10.
TEST_F(ComputerMove, RowsAfterTheBestLineKeepTheirColour) {
    t->book_off = 1;
    t->shell.level.level_seconds = 1;
    start_game();
    boardshell::computer_turn(t->shell);
    // Without a second iteration nothing would have been written after the best line, and the
    // colour check below would prove little.
    ASSERT_GT(t->search.iq, talven::FIRST_IQ);  // a second iteration showed its IQ
    // status_column counts from 1 and text_colour from 0, so screen rows 15 and 25 are read as 14
    // and 24.
    const int column = console::display.status_column - 1;
    EXPECT_EQ(status_row(15, 3), "IQ:");
    EXPECT_EQ(machine.video.text_colour(column, 14), 10);
    EXPECT_NE(row_text(25, 1, 1), " ");
    EXPECT_EQ(machine.video.text_colour(0, 24), 2);
}

TEST_F(ComputerMove, EscapeEndsAutoPlay) {
    t->book_off = 1;
    start_game();
    t->shell.play.auto_play = 1;
    key(ESC, 0.5);
    boardshell::computer_turn(t->shell);
    // One ESC does both things: it stops the search without a move and switches auto play off, so
    // the program does not start thinking again by itself.
    EXPECT_EQ(t->shell.play.auto_play, 0);
    EXPECT_EQ(t->board.history_length, 0);
}

// 28x19x8: two steps, one computer move.
TEST_F(ComputerMove, MultiJumpIsPlayedStepByStep) {
    start_position("W:W28,45:B23,13,3");
    boardshell::computer_turn(t->shell);
    // The man goes from 28 over 23 to 19 and on over 13 to 8. The history gets an entry for each
    // step, while the move counters below rise by one for the whole sequence.
    ASSERT_EQ(t->board.history_length, 2);
    EXPECT_EQ(t->board.move_history[1], square(28) * 256 + square(19));
    EXPECT_EQ(t->board.move_history[2], square(19) * 256 + square(8));
    EXPECT_EQ(t->board.squares[square(23)], talven::SQ_EMPTY);
    EXPECT_EQ(t->board.squares[square(13)], talven::SQ_EMPTY);
    EXPECT_EQ(t->board.squares[square(8)], talven::WHITE_MAN);
    EXPECT_EQ(t->shell.level.moves_counted, 1);
    EXPECT_EQ(status_row(5, 8), "#Mov: 1 ");
    // The panel names the last step of the sequence, 19-8, and not the full path from 28.
    EXPECT_EQ(status_row(9, 11), "Best: 19-8 ");
    EXPECT_EQ(t->shell.play.side, SIDE_BLACK);
    EXPECT_EQ(t->board.continuation, 0);
}

// A capture sequence the player abandoned leaves continuation set: the
// computer's move clears it and searches all the side's moves.
TEST_F(ComputerMove, ClearsALeftOverContinuation) {
    start_position("W:W45:B3");
    t->board.continuation = 1;
    // No piece stands on 10, so a search confined to last_step_to would find no move. A move by
    // the man on 45 proves that the whole side was searched.
    t->board.last_step_to = int16_t(square(10));  // empty
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(t->board.history_length, 1);
    EXPECT_EQ(t->board.move_history[1] >> 8, square(45));
}

TEST_F(ComputerMove, NoMoveShowsYouWinAndTheGameStaysOpen) {
    start_position("W:W:B3");
    // Auto play is on so that the test can see it being switched off; otherwise the side without a
    // move would be asked again.
    t->shell.play.auto_play = 1;
    boardshell::computer_turn(t->shell);
    EXPECT_EQ(status_row(13, 16), "You Win! Hit ESC");
    EXPECT_EQ(t->shell.play.auto_play, 0);
    EXPECT_FALSE(t->shell.play.leave_game);
    EXPECT_EQ(t->shell.level.moves_counted, 0);
}

// 14x5 takes Black's last man and crowns; F2 finds no move for Black and
// hands the turn back. The new king's only diagonal runs over 10, the square
// it has just captured on: it must be free again.
TEST_F(ComputerMove, TurnHandedBackWithoutAMoveFreesTheCapturedSquares) {
    start_position("W:W14:B10");
    const int stride = t->board.stride;
    t->shell.cursor = {int16_t(square(14) % stride), int16_t(square(14) / stride)};
    ASSERT_TRUE(t->hooks.human_move(t->shell));
    ASSERT_EQ(t->board.squares[square(5)], talven::WHITE_KING);
    boardshell::after_human_move(t->shell);
    ASSERT_EQ(status_row(13, 16), "You Win! Hit ESC");
    ASSERT_EQ(t->shell.play.side, SIDE_WHITE);
    // F1 lists the king's moves: 10, 14, 19, 23, 28, 32, 37, 41 and 46.
    key(' ', 0.3);
    t->hooks.show_moves(t->shell);
    EXPECT_EQ(t->moves.move_count, 9);
    // The king moves there by the mouse, as a player would.
    t->shell.cursor = {int16_t(square(5) % stride), int16_t(square(5) / stride)};
    const boardshell::Geometry& g = t->shell.geometry;
    const boardshell::Cursor at = boardshell::shown_square(g, square(23) % stride, square(23) / stride);
    const boardshell::ScreenPos p = boardshell::square_position(g, at.column, at.row);
    machine.set_mouse(8 * p.x + 20, p.y + 10, 1);
    EXPECT_TRUE(t->hooks.human_move(t->shell));
    EXPECT_EQ(t->board.squares[square(23)], talven::WHITE_KING);
    EXPECT_NE(status_row(21, 9), "BAD MOVE!");
}

TEST_F(ComputerMove, SecondsAddUpOverMovesAndTheBudgetAverages) {
    t->book_off = 1;
    t->shell.level.level_seconds = 3;
    start_game();
    boardshell::computer_turn(t->shell);
    // Kept before the second turn, because time_used goes on growing and the second budget depends
    // on its value at this point.
    const int32_t first = t->shell.level.time_used;
    EXPECT_GE(first, 2);  // close to its 3 seconds
    EXPECT_LE(first, 6);
    boardshell::computer_turn(t->shell);
    // One move at level 3 has been counted. Had it taken exactly 3 seconds, X would be 2 x (3 - 3)
    // + 27 = 27, a budget of 49 ticks and a unit of 2.
    const talven::MoveBudget b = talven::move_budget(3, 1, first);
    EXPECT_EQ(t->search.budget_ticks, b.budget_ticks);
    EXPECT_EQ(t->search.second_unit, b.second_unit);
    EXPECT_EQ(t->shell.level.moves_counted, 2);
}

// The search's root noise draws from the run's one generator, so a later
// book draw or closing page sees what the search drew.
TEST_F(ComputerMove, SearchDrawsFromTheProgramsGenerator) {
    t->book_off = 1;
    t->shell.level.level_seconds = 0;
    t->search.iq = 15;
    start_game();
    // Set directly before the turn, so that the replay below starts from the same state as the
    // search.
    console::input.seed = 1;
    boardshell::computer_turn(t->shell);
    ASSERT_GT(t->search.eval.positions, 0u);
    uint32_t state = 1;
    int draws = 0;
    // Steps a copy of the generator from the same seed until it reaches the state the search left;
    // the number of steps is the number of draws. The cap ends the loop if that state is not met.
    while (state != console::input.seed && draws < 1000) {
        vocab::next_random(state);
        ++draws;
    }
    // International has nine opening moves, so nine draws mean one for each root move and none
    // from a book.
    EXPECT_EQ(draws, 9);  // one a root move of the single untimed pass
}

// The animation shows the man that moved, not the king it became.
TEST_F(ComputerMove, AnimationDrawsThePieceAsItWasBeforeTheMove) {
    start_position("W:W6:B45");
    const int from = square(6);
    // A square index is row * stride + column, so the remainder gives the column and the quotient
    // the row.
    const int c = from % t->board.stride, r = from / t->board.stride;
    uint64_t during = 0;
    on_tone = [&](const platform::SpeakerEvent& e) {
        // Only the first tone is sampled, while the move is being animated; later ones find during
        // already filled.
        if (e.on && during == 0) during = square_signature(c, r);
    };
    boardshell::computer_turn(t->shell);
    // The hook refers to local variables of this test, so it is removed before any further sound
    // can call it.
    on_tone = nullptr;
    ASSERT_EQ(t->board.squares[square(1)], talven::WHITE_KING);
    // The starting square is redrawn with each piece in turn to get reference signatures. The
    // sample must equal the man's and differ from the king's, although the board already holds a
    // king on square 1 by now.
    boardshell::draw_square(t->shell, c, r, talven::WHITE_MAN);
    EXPECT_EQ(during, square_signature(c, r));
    boardshell::draw_square(t->shell, c, r, talven::WHITE_KING);
    EXPECT_NE(during, square_signature(c, r));
}

class MoveInput : public ::testing::Test, public ProgramFixture {};

TEST_F(MoveInput, RefusedPiecesPrintTheirMessage) {
    start_position("W:W28,45:B23");
    // The cursor holds column and row, and 12 is the stride of the 10 x 10 board. The man on 45 is
    // refused because the one on 28 can take 23.
    t->shell.cursor = {int16_t(square(45) % 12), int16_t(square(45) / 12)};
    EXPECT_FALSE(t->hooks.human_move(t->shell));
    EXPECT_EQ(status_row(21, 14), "YOU MUST JUMP!");
    start_position("W:W45:B3");
    // Square 30 is empty and no capture exists in this position, so the other message appears.
    t->shell.cursor = {int16_t(square(30) % 12), int16_t(square(30) / 12)};
    EXPECT_FALSE(t->hooks.human_move(t->shell));
    EXPECT_EQ(status_row(21, 10), "BAD MOVE! ");
}

TEST_F(MoveInput, DirectionKeyPlaysTheMan) {
    start_game();
    t->shell.cursor = {int16_t(square(32) % 12), int16_t(square(32) / 12)};
    key('9', 0.3);  // up and right on the flipped board: 32-28
    EXPECT_TRUE(t->hooks.human_move(t->shell));
    EXPECT_EQ(t->board.move_history[1], square(32) * 256 + square(28));
    EXPECT_EQ(status_row(21, 10), "Move:32-28");
}

// A king's blink beeps at its target cursor, which the keys move.
TEST_F(MoveInput, KingBlinkBeepFollowsTheTargetCursor) {
    start_position("W:WK28:B3");
    const int from = square(28), stride = t->board.stride;
    t->shell.cursor = {int16_t(from % stride), int16_t(from / stride)};
    // The target moves at 0.3 seconds and ESC follows only at 3, which leaves time for the blink
    // to sound at the new target before the input is given up.
    key('9', 0.3);
    key(ESC, 3.0);
    EXPECT_FALSE(t->hooks.human_move(t->shell));
    const int target = from + stride - 1;  // up-right on the flipped board
    EXPECT_GE(tones_at((from % stride + from / stride) * 50 + 100), 1);
    EXPECT_GE(tones_at((target % stride + target / stride) * 50 + 100), 1);
}

TEST_F(MoveInput, MouseClickChoosesTheTarget) {
    start_game();
    const int from = square(32);
    t->shell.cursor = {int16_t(from % 12), int16_t(from / 12)};
    const boardshell::Geometry& g = t->shell.geometry;
    const boardshell::Cursor at = boardshell::shown_square(g, square(27) % 12, square(27) / 12);
    const boardshell::ScreenPos p = boardshell::square_position(g, at.column, at.row);
    // p.x counts units of 8 pixels and p.y single pixels; the added 20 and 10 place the pointer
    // inside the square and not on its corner. The button is already down when the move input
    // starts.
    machine.set_mouse(8 * p.x + 20, p.y + 10, 1);
    EXPECT_TRUE(t->hooks.human_move(t->shell));
    EXPECT_EQ(t->board.move_history[1], square(32) * 256 + square(27));
}

TEST(Panel, RowsOfTheStatusPanel) {
    ProgramFixture f;
    f.start_game();
    talven::draw_status_panel(*f.t);
    EXPECT_EQ(f.status_row(1, 17), "+  T A L V E N  +");
    EXPECT_EQ(f.status_row(2, 16), " (International)");
    EXPECT_EQ(f.status_row(15, 7), "IQ:20  ");
    EXPECT_EQ(f.status_row(16, 16), "Level:10 (+/-)  ");
    EXPECT_EQ(f.status_row(18, 11), "WHITE move.");
    EXPECT_EQ(f.status_row(22, 12), "F1 for SHOW.");
    EXPECT_EQ(f.status_row(23, 13), "F10 for HELP.");
    f.t->shell.cursor = {int16_t(f.square(32) % 12), int16_t(f.square(32) / 12)};
    talven::draw_status_panel(*f.t);
    EXPECT_EQ(f.status_row(20, 14), "Cursor:D7 =32 ");
    // On the flipped board both coordinates run backward, so column 1 reads J and row 1 reads 10.
    // With parity 0 a square whose column and row add up to an even number is not played on, so no
    // number follows.
    f.t->shell.cursor = {1, 1};
    talven::draw_status_panel(*f.t);
    EXPECT_EQ(f.status_row(20, 14), "Cursor:J10    ");
}

TEST(Panel, LevelDownToZeroSetsTheEasyIq) {
    ProgramFixture f;
    f.start_game();
    f.t->shell.level.level_seconds = 1;
    EXPECT_TRUE(f.t->hooks.game_command(f.t->shell, '-', 0));
    // Level 0 is the easy mode without a budget, so the command also lowers the IQ, and the panel
    // must show the new value at once.
    EXPECT_EQ(f.t->shell.level.level_seconds, 0);
    EXPECT_EQ(f.t->search.iq, 15);
    EXPECT_EQ(f.status_row(15, 7), "IQ:15  ");
}

TEST(Panel, HiddenKeysToggleTheRuleFlags) {
    ProgramFixture f;
    f.start_game();
    talven::Rules& r = f.t->board.rules;
    EXPECT_TRUE(f.t->hooks.toggle_key(f.t->shell, vocab::key_ctrl('T')));
    EXPECT_TRUE(f.t->hooks.toggle_key(f.t->shell, vocab::key_ctrl('U')));
    EXPECT_TRUE(f.t->hooks.toggle_key(f.t->shell, vocab::key_ctrl('V')));
    // The sum can only be 3 if each key set a flag of its own.
    EXPECT_EQ(r.rules_no_capture_filter + r.rules_majority_off + r.rules_crown_mid_capture, 3);
    EXPECT_EQ(f.tones_at(500), 3);  // a chime each time a flag became 1
    EXPECT_TRUE(f.t->hooks.toggle_key(f.t->shell, vocab::key_ctrl('U')));
    EXPECT_EQ(r.rules_majority_off, 0);
    // Clearing a flag is silent, so the number of tones stays where it was.
    EXPECT_EQ(f.tones_at(500), 3);
    // False reports that the key is not one of the toggles, so the caller can tell it from a
    // handled one.
    EXPECT_FALSE(f.t->hooks.toggle_key(f.t->shell, vocab::key_ctrl('W')));
}

TEST(Options, KeysChangeTheSettingsWithinTheirRanges) {
    ProgramFixture f;
    talven::Settings& s = f.t->board.settings;
    auto press = [&](int key, int times = 1) {
        for (int i = 0; i < times; ++i) f.t->hooks.title_key(f.t->shell, key);
    };
    // The width starts at 10, so seven presses would lead to 3; it stops at 4. The men are set
    // anew for the changed board.
    press(vocab::KEY_F3, 7);
    EXPECT_EQ(s.board_width, 4);
    EXPECT_EQ(s.men_per_side, talven::default_men(4, 10));
    // Eight presses from 4 would lead to 12, but the width stops at 10.
    press(vocab::KEY_F4, 8);
    EXPECT_EQ(s.board_width, 10);
    press(vocab::KEY_F5);
    EXPECT_EQ(s.board_height, 9);
    // The divisions cut to whole numbers: (9 - 2) / 2 is 3, and 3 x 10 / 2 is 15.
    EXPECT_EQ(s.men_per_side, 15);  // ((9 - 2) / 2 x 10) / 2
    press('+', 10);
    // Ten presses from 15 would give 25. 90 / 4 is 22 in whole numbers, so the count stops there;
    // in the same way the thirty presses below stop at 1.
    EXPECT_EQ(s.men_per_side, 22);  // while men < 90 / 4
    press('-', 30);
    EXPECT_EQ(s.men_per_side, 1);
    press(vocab::KEY_F1);
    EXPECT_EQ(s.corner_parity, 1);
    press(vocab::KEY_F2);
    EXPECT_EQ(f.t->book_off, 1);
    // Changing the rule set loads its defaults, which replace the width and men chosen by hand
    // above.
    press(vocab::KEY_F7);
    EXPECT_EQ(s.rule_set, talven::RULES_SPANISH);
    EXPECT_EQ(s.board_width, 8);
    EXPECT_EQ(s.corner_parity, 1);
    EXPECT_EQ(s.men_per_side, 12);
    // Three further presses lead back to International, so the key goes round four rule sets.
    press(vocab::KEY_F7, 3);
    EXPECT_EQ(s.rule_set, talven::RULES_INTERNATIONAL);
    EXPECT_EQ(s.board_flipped, 1);
}

}  // namespace
}  // namespace talven_program_test

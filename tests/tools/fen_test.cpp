/*
 * Checks load_fen from both sides: text it must refuse, with the exact message and no pieces
 * counted afterwards, and text it must accept, with the right piece on a given square. Both tests
 * walk a table and give each row a new Board. Its rules are set before loading, since they decide
 * how many squares there are and from which side they are numbered.
 */
#include "fen.h"

#include <gtest/gtest.h>

using namespace talven;

namespace {

// Adds up the four counters and does not scan the squares, so the zero expected after a refusal
// speaks for piece_count alone.
int pieces_on(const Board& b) {
    return b.piece_count[BLACK_MAN] + b.piece_count[BLACK_KING] + b.piece_count[WHITE_MAN] + b.piece_count[WHITE_KING];
}

}  // namespace

// Each bad position is refused with its reason, and leaves no piece behind.
TEST(FenReader, BadPositionsGiveTheReason) {
    struct Case {
        RuleSet rules;
        const char* fen;
        const char* error;
    };
    // 4294967327 is 2^32 + 31, so a number that wrapped at 32 bits would pass for square 31; the
    // next row does not fit in 64 bits either. W31-35,K33 repeats a square that only the range
    // contains. In 31-33-35 the first dash splits the text, which leaves '33-35' as the faulty
    // end.
    const Case cases[] = {
        {RULES_INTERNATIONAL, "W:W4294967327:B1", "square 4294967327 is not on the board (1-50)"},
        {RULES_INTERNATIONAL, "W:W99999999999999999999", "square 99999999999999999999 is not on the board (1-50)"},
        {RULES_INTERNATIONAL, "W:W51:B1", "square 51 is not on the board (1-50)"},
        {RULES_INTERNATIONAL, "W:W0", "square 0 is not on the board (1-50)"},
        {RULES_POOL, "B:W33", "square 33 is not on the board (1-32)"},
        {RULES_INTERNATIONAL, "W:W31,31", "square 31 is given twice"},
        {RULES_INTERNATIONAL, "W:W31:B31", "square 31 is given twice"},
        {RULES_INTERNATIONAL, "W:W31-35,K33", "square 33 is given twice"},
        {RULES_INTERNATIONAL, "W:W50-1", "range 50-1 runs backwards"},
        {RULES_INTERNATIONAL, "W:BK20-19", "range 20-19 runs backwards"},
        {RULES_INTERNATIONAL, "W:W1", "a white man on square 1 stands on its crowning row"},
        {RULES_INTERNATIONAL, "W:W31:B46", "a black man on square 46 stands on its crowning row"},
        {RULES_SPANISH, "W:W29", "a white man on square 29 stands on its crowning row"},
        {RULES_INTERNATIONAL, "W:W-5", "'-5' is not a square number"},
        {RULES_INTERNATIONAL, "W:W+5", "'+5' is not a square number"},
        {RULES_INTERNATIONAL, "W:W 31", "' 31' is not a square number"},
        {RULES_INTERNATIONAL, "W:W31-", "'' is not a square number"},
        {RULES_INTERNATIONAL, "W:W31-33-35", "'33-35' is not a square number"},
        {RULES_INTERNATIONAL, "W:Wx:B2", "'x' is not a square number"},
        {RULES_INTERNATIONAL, "W:WK", "'' is not a square number"},
        {RULES_INTERNATIONAL, "X:W1:B2", "the side to move is W or B, not 'X'"},
        {RULES_INTERNATIONAL, "", "no side to move"},
        {RULES_POOL, "W:w31,32:b1,2", "a section is W or B and its squares, not 'w31,32'"},
        {RULES_POOL, "W:W31:b1", "a section is W or B and its squares, not 'b1'"},
        {RULES_INTERNATIONAL, "W:W31:Xjunk:B1", "a section is W or B and its squares, not 'Xjunk'"},
        {RULES_INTERNATIONAL, "B:K31", "a section is W or B and its squares, not 'K31'"},
        {RULES_INTERNATIONAL, "W:W31:B1:7", "a section is W or B and its squares, not '7'"},
    };
    for (const Case& c : cases) {
        Board b;
        apply_rule_defaults(b.settings, c.rules);
        std::string error;
        EXPECT_FALSE(load_fen(b, c.fen, error)) << c.fen;
        EXPECT_EQ(error, c.error) << c.fen;
        // In W:W31:B46 a good piece comes before the bad one, so the count also shows that pieces
        // read earlier do not stay on the board.
        EXPECT_EQ(pieces_on(b), 0) << c.fen;
    }
}

TEST(FenReader, KingsMayStandOnAnyRowAndTheNumberingDecidesTheRow) {
    struct Case {
        RuleSet rules;
        const char* fen;
        int square;
        int16_t code;
    };
    // A position may fill two rows, each looking at another square. W6-10 is read at square 10 to
    // show that a range includes its end. A white man on square 1 is refused under the
    // international rules but stands here under the Spanish ones.
    const Case cases[] = {
        {RULES_INTERNATIONAL, "W:WK1:BK46", 1, WHITE_KING},
        {RULES_INTERNATIONAL, "W:WK1:BK46", 46, BLACK_KING},
        {RULES_INTERNATIONAL, "B:W6-10:B41-45", 10, WHITE_MAN},
        {RULES_SPANISH, "W:W1-4:B29", 1, WHITE_MAN},  // Spanish numbers from White's side
        {RULES_SPANISH, "W:W1-4:B29", 29, BLACK_MAN},
    };
    for (const Case& c : cases) {
        Board b;
        apply_rule_defaults(b.settings, c.rules);
        std::string error;
        // ASSERT ends the whole test, not just this row: without a loaded position the lookup
        // below would mean nothing.
        ASSERT_TRUE(load_fen(b, c.fen, error)) << c.fen << ": " << error;
        // The number in the notation is not an index into squares; playable_squares translates it.
        EXPECT_EQ(b.squares[b.playable_squares[c.square]], c.code) << c.fen;
    }
}

/*
 * Picks the opening book that fits a board and asks it for a move. Moves are square numbers packed
 * as from x 100 + to, so a line makes sense only with the numbering and set-up it was written for.
 * That is why book_for compares the settings before book_move passes the game to book_line_move.
 */
#include "book.h"

#include <iterator>

namespace talven {

namespace {

// One line of the book a row.
// clang-format off
constexpr int16_t INTERNATIONAL[] = {
    0,
    3228, 0,
    3430, 0,
    3329, 0,
    3228, 1923, 2819, 1423, 3732, 1014, 4137, 510, 0,
    3228, 2024, 3732, 1823, 4137, 1318, 3127, 813, 3731, 1420, 0,
    3228, 2025, 3732, 1420, 0,
    3228, 1823, 3832, 1218, 4338, 712, 4943, 0,
    3228, 2025, 3320, 1621, 3126, 1822, 3933, 1116, 0,
    3228, 1721, 3329, 1923, 2819, 0,
    3430, 2025, 3024, 1930, 3524, 1822, 3329, 1420, 0,
    3329, 1722, 3933, 1117, 4439, 611, 0,
    3329, 1822, 3126, 2025, 2923, 1928, 3223, 1419, 2314, 1019, 0,
    3429, 1822, 0,
    0,
};

// Each line ends in 0, and one more 0 follows the last. Short numbers have a one-digit start
// square: 510 is 5 to 10, 105 is 1 to 5.
constexpr int16_t SPANISH[] = {
    0,
    1014, 0,
    1013, 2118, 0,
    1215, 0,
    1014, 2218, 1215, 2320, 510, 2722, 105, 2016, 0,
    1014, 2319, 1423, 2819, 913, 3228, 1317, 2823, 0,
    1014, 2118, 1421, 2518, 510, 2319, 1013, 0,
    1014, 2320, 1216, 2015, 1120, 2415, 0,
    0,
};

// clang-format on

constexpr OpeningBook INTERNATIONAL_BOOK{INTERNATIONAL, int(std::size(INTERNATIONAL))};
constexpr OpeningBook SPANISH_BOOK{SPANISH, int(std::size(SPANISH))};

bool board_is(const Board& b, int side, int parity, int men) {
    const Settings& s = b.settings;
    return s.board_width == side && s.board_height == side && s.corner_parity == parity && s.men_per_side == men;
}

}  // namespace

const OpeningBook& international_book() { return INTERNATIONAL_BOOK; }
const OpeningBook& spanish_book() { return SPANISH_BOOK; }

const OpeningBook* book_for(const Board& b) {
    // The second build goes by the board alone, whatever the rule set, and does not use the
    // Spanish book.
    if (b.settings.build == Build::Second) return board_is(b, 10, 0, 20) ? &INTERNATIONAL_BOOK : nullptr;
    const int16_t rules = b.settings.rule_set;
    if (rules == RULES_INTERNATIONAL && board_is(b, 10, 0, 20)) return &INTERNATIONAL_BOOK;
    if (rules == RULES_SPANISH && board_is(b, 8, 1, 12)) return &SPANISH_BOOK;
    return nullptr;
}

int book_move(const Board& b, bool book_off, console::FunctionRef<int()> draw) {
    // With the book off, from_start clear or no fitting book, the result is 0 and no number is
    // drawn.
    const OpeningBook* book = book_off || !b.from_start ? nullptr : book_for(b);
    return book ? book_line_move(b, *book, draw) : 0;
}

}  // namespace talven

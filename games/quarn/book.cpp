/*
 * Looks up the game so far in a table of opening lines. book_applies gates the lookup, and
 * TALVEN's book_line_move does the matching with random numbers from the caller's generator. An
 * entry of 1115 means a move from 11 to 15.
 */
#include "book.h"

#include <iterator>

#include "games/talven/opening_book.h"

namespace quarn {

namespace {

// 19 lines from the start, each ended by 0, then an empty line.
constexpr int16_t OPENING_BOOK[] = {
    0,    1115, 2218, 0,    914,  2217, 0,    1116, 2420, 0,    1115, 2419, 1524, 2819, 811,  2218, 1116, 2522,
    1014, 2925, 408,  2724, 1620, 3127, 710,  3228, 0,    1115, 2319, 811,  2217, 914,  2522, 609,  1713, 206,
    2925, 408,  2420, 0,    1115, 2217, 811,  2319, 914,  2522, 609,  1713, 206,  2925, 408,  2420, 0,    1115,
    2217, 811,  2319, 913,  1714, 1017, 2114, 1518, 2623, 0,    1115, 2218, 1522, 2518, 811,  2925, 913,  2420,
    408,  2522, 0,    1115, 2218, 1522, 2518, 913,  2925, 811,  0,    1115, 2218, 1522, 2518, 1216, 2925, 1014,
    2522, 1620, 2419, 610,  0,    1115, 2218, 1522, 2518, 1216, 2925, 1014, 2419, 1620, 2824, 812,  2622, 710,
    3126, 408,  3228, 0,    1116, 2419, 811,  2218, 1014, 2522, 0,    1116, 2420, 1619, 2316, 1219, 2218, 1014,
    1815, 710,  2522, 1418, 2925, 0,    914,  2218, 509,  2622, 1116, 2419, 711,  2217, 1620, 0,    914,  2217,
    1115, 2522, 811,  1713, 1116, 2419, 1524, 2819, 0,    1014, 2218, 1115, 1811, 815,  2419, 1524, 2819, 0,
    1015, 2218, 1522, 2518, 1115, 1811, 815,  2925, 408,  2522, 811,  0,    913,  2218, 1015, 2522, 610,  1814,
    1017, 2114, 0,    1216, 2420, 812,  2824, 914,  2217, 0,    0,
};

}  // namespace

// load_fen clears from_start, so a position read from text gets no book moves, even with 12 men a
// side on the standard board.
bool book_applies(const Board& b) {
    const Settings& s = b.settings;
    return b.standard_board && s.men_per_side == 12 && s.game_mode == MODE_NORMAL && b.from_start;
}

// The generator is handed on only after the gate, so a game outside the book leaves its state
// untouched.
int book_move(const Board& b, talven::RandomGenerator& random) {
    if (!book_applies(b)) return 0;
    // The length counts the zeros too, not just the moves.
    static constexpr talven::OpeningBook BOOK{OPENING_BOOK, int(std::size(OPENING_BOOK))};
    return talven::book_line_move(b, BOOK, [&] { return random.next(); });
}

}  // namespace quarn

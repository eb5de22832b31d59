#include "book.h"

#include <iterator>

namespace talven {

namespace {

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

constexpr OpeningBook INTERNATIONAL_BOOK{INTERNATIONAL, int(std::size(INTERNATIONAL))};
constexpr OpeningBook SPANISH_BOOK{SPANISH, int(std::size(SPANISH))};

bool board_is(const Board& b, int side, int parity, int men) {
    const Settings& s = b.settings;
    return s.board_width == side && s.board_height == side && s.corner_parity == parity && s.men_per_side == men;
}

// A book number pair as the history writes it: from index x 256 + to index.
uint16_t history_code(const Board& b, int code) {
    const int from = code / 100, to = code % 100;
    if (from < 1 || from > b.playable_count || to < 1 || to > b.playable_count) return 0;
    return static_cast<uint16_t>(b.playable_squares[from] * 256 + b.playable_squares[to]);
}

// Whether the line starting at words[start] begins with the k moves of the
// history; its (k + 1)-th move, or 0.
int16_t next_in_line(const Board& b, const int16_t* words, int start, int k) {
    for (int j = 0; j < k; ++j) {
        const int16_t code = words[start + j];
        if (code == 0 || history_code(b, code) != b.move_history[j + 1]) return 0;
    }
    return words[start + k];
}

}  // namespace

const OpeningBook& international_book() { return INTERNATIONAL_BOOK; }
const OpeningBook& spanish_book() { return SPANISH_BOOK; }

const OpeningBook* book_for(const Board& b) {
    if (b.settings.build == Build::Second) return board_is(b, 10, 0, 20) ? &INTERNATIONAL_BOOK : nullptr;
    const int16_t rules = b.settings.rule_set;
    if (rules == RULES_INTERNATIONAL && board_is(b, 10, 0, 20)) return &INTERNATIONAL_BOOK;
    if (rules == RULES_SPANISH && board_is(b, 8, 1, 12)) return &SPANISH_BOOK;
    return nullptr;
}

int book_move(const Board& b, bool book_off, console::FunctionRef<int()> draw) {
    const OpeningBook* book = book_off || !b.from_start ? nullptr : book_for(b);
    if (!book) return 0;
    const int k = b.history_length;
    int candidate = 0;
    // Line starts: after the leading 0 and after each line's closing 0; an
    // empty line ends the table.
    for (int start = 1; start < book->length && book->words[start] != 0;) {
        const int16_t next = next_in_line(b, book->words, start, k);
        if (next != 0) {
            candidate = next;
            if (draw() & 1) return candidate;
        }
        while (start < book->length && book->words[start] != 0) ++start;
        ++start;
    }
    return candidate;
}

}  // namespace talven

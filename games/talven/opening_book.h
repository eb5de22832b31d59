// The opening books of the draughts design: tables of lines and the choice
// of a line's next move for the game so far.
#pragma once

#include <cstdint>

namespace talven {

// One table: a 0 word, then lines of moves (from x 100 + to in square
// numbers) each ended by 0, and an empty line at the end.
struct OpeningBook {
    const int16_t* words;
    int length;
};

// A book number pair as the game's history writes it: from index x 256 + to
// index (0 for a number off the board).
template <class B>
uint16_t history_code(const B& b, int code) {
    const int from = code / 100, to = code % 100;
    if (from < 1 || from > b.playable_count || to < 1 || to > b.playable_count) return 0;
    return static_cast<uint16_t>(b.playable_squares[from] * 256 + b.playable_squares[to]);
}

// Whether the line starting at words[start] begins with the k moves of the
// history; its (k + 1)-th move, or 0.
template <class B>
int16_t next_in_line(const B& b, const int16_t* words, int start, int k) {
    for (int j = 0; j < k; ++j) {
        const int16_t code = words[start + j];
        if (code == 0 || history_code(b, code) != b.move_history[j + 1]) return 0;
    }
    return words[start + k];
}

// The book's next move for the board's history (from x 100 + to), or 0.
// Each matching line with a further move draws a number: odd takes it, even
// goes on to the next line (a later match replaces the candidate).
template <class B, class Draw>
int book_line_move(const B& b, const OpeningBook& book, Draw&& draw) {
    const int k = b.history_length;
    int candidate = 0;
    // Line starts: after the leading 0 and after each line's closing 0; an
    // empty line ends the table.
    for (int start = 1; start < book.length && book.words[start] != 0;) {
        const int16_t next = next_in_line(b, book.words, start, k);
        if (next != 0) {
            candidate = next;
            if (draw() & 1) return candidate;
        }
        while (start < book.length && book.words[start] != 0) ++start;
        ++start;
    }
    return candidate;
}

}  // namespace talven

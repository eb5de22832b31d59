/*
 * Turns drawn rows into a game position and a position back into rows, so tests can state and
 * compare boards as pictures. Both directions put row 1 at the top and column 1 at the left. The
 * way back also marks legal points, so it is not an exact inverse.
 */
#pragma once
// Boards drawn as rows of characters: '.' empty, 'O' white, 'X' black,
// '#' hole.
#include <string>
#include <vector>

#include "five.h"

namespace belmor_test {

inline belmor::FiveGame board_from_rows(const std::vector<std::string>& rows, int lose = 0) {
    belmor::FiveGame g;
    g.settings.size = int(rows.size());
    g.settings.lose = lose;
    // The settings must be in place first, as the new game is laid out by them. The loop then
    // overwrites each point inside the border, start stones included.
    belmor::five_new_game(g);
    for (int y = 1; y <= g.settings.size; ++y) {
        for (int x = 1; x <= g.settings.size; ++x) {
            const char c = rows[y - 1][x - 1];
            const int16_t code = c == 'O'   ? belmor::WHITE
                                 : c == 'X' ? belmor::BLACK
                                 : c == '#' ? belmor::OFF_BOARD
                                            : belmor::EMPTY;
            g.board[belmor::point_index(g, x, y)] = code;
        }
    }
    return g;
}

// The board with its legal points as '+'.
inline std::vector<std::string> rows_with_legal(const belmor::FiveGame& g) {
    std::vector<std::string> rows;
    for (int y = 1; y <= g.settings.size; ++y) {
        std::string row;
        for (int x = 1; x <= g.settings.size; ++x) {
            const int16_t c = belmor::point_at(g, x, y);
            // Stones and holes are matched first, so legality is asked only for empty points.
            row += c == belmor::WHITE                ? 'O'
                   : c == belmor::BLACK              ? 'X'
                   : c == belmor::OFF_BOARD          ? '#'
                   : belmor::is_legal_point(g, x, y) ? '+'
                                                     : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace belmor_test

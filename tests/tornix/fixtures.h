// Small boards drawn as pictures: '.' empty, 'O' white, 'x' black, '#' cut.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "board.h"

namespace tornix_test {

// The settings are filled in before new_game, which sets up the board from them; changing the size
// later needs another new_game.
inline std::unique_ptr<tornix::ReversiGame> make_game(int width, int shape = 0) {
    auto g = std::make_unique<tornix::ReversiGame>();
    g->settings.board_width = g->settings.board_height = int16_t(width);
    g->settings.corner_shape = int16_t(shape);
    tornix::new_game(*g);
    return g;
}

// Rows top to bottom; the picture sets the size. Weights are all 0.
inline std::unique_ptr<tornix::ReversiGame> from_picture(const std::vector<std::string>& rows) {
    // The first row gives the width, and every other row must be at least as long. make_game
    // builds a square board, so the height is corrected and new_game run again.
    auto g = make_game(int(rows[0].size()));
    g->settings.board_height = int16_t(rows.size());
    tornix::new_game(*g);
    for (int y = 1; y <= int(rows.size()); ++y)
        for (int x = 1; x <= int(rows[0].size()); ++x) {
            const char c = rows[y - 1][x - 1];
            g->board[tornix::square_index(*g, x, y)] = c == 'O'   ? tornix::WHITE
                                                       : c == 'x' ? tornix::BLACK
                                                       : c == '#' ? tornix::OFF_BOARD
                                                                  : tornix::EMPTY;
        }
    // Cut squares change the count made by new_game, so it is taken again from the finished board.
    g->playable_squares = int16_t(tornix::count_playable(*g));
    // This also keeps the opening book from answering in a drawn position.
    g->standard_start = 0;
    g->square_weight.fill(0);
    return g;
}

// The reverse of from_picture, with a newline after each row, so boards compare as strings.
inline std::string picture_of(const tornix::ReversiGame& g) {
    std::string out;
    for (int y = 1; y <= g.settings.board_height; ++y) {
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int16_t c = g.board[tornix::square_index(g, x, y)];
            out += c == tornix::WHITE ? 'O' : c == tornix::BLACK ? 'x' : c == tornix::OFF_BOARD ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}

// The result of parse_square is ignored, so the name must be a square on this board.
inline int sq(const tornix::ReversiGame& g, const char* name) {
    int x = 0, y = 0;
    tornix::parse_square(g, name, x, y);
    return tornix::square_index(g, x, y);
}

}  // namespace tornix_test

/*
 * Holds the rules side of a reversi game: it lays out the board, plays and records moves, and
 * works out the result. Squares sit in one flat array with x and y counted from 1 inside a frame
 * of OFF_BOARD cells, so stride must match the width before any square is indexed. An accepted
 * move passes through scan_move, then onto the board and into the record. Playing a move does not
 * change side_to_move, so the caller has to switch sides.
 */
#include "board.h"

#include <cstdio>

#include "try_move.h"

namespace tornix {

namespace {

void clear_board(ReversiGame& g) {
    const Settings& s = g.settings;
    g.board.fill(OFF_BOARD);
    for (int y = 1; y <= s.board_height; ++y)
        for (int x = 1; x <= s.board_width; ++x) g.board[square_index(g, x, y)] = EMPTY;
}

// The bits add up: shape 3 cuts each corner and its two edge neighbours, 12 squares, leaving 52 of
// 64 on an 8 x 8 board.
void apply_corner_shape(ReversiGame& g) {
    const int shape = g.settings.corner_shape;
    if (shape & 1) cut_corner(g, 1, 1);
    if (shape & 2) {
        cut_corner(g, 2, 1);
        cut_corner(g, 1, 2);
    }
    if (shape & 4) cut_corner(g, 2, 2);
    if (shape & 8) {
        cut_corner(g, 3, 1);
        cut_corner(g, 1, 3);
    }
}

void place_start_discs(ReversiGame& g) {
    const int cx = g.settings.board_width / 2, cy = g.settings.board_height / 2;
    g.board[square_index(g, cx, cy)] = WHITE;
    g.board[square_index(g, cx + 1, cy + 1)] = WHITE;
    g.board[square_index(g, cx, cy + 1)] = BLACK;
    g.board[square_index(g, cx + 1, cy)] = BLACK;
}

void append_word(ReversiGame& g, int word) {
    GameRecord& r = g.record;
    if (r.length >= MAX_RECORD) return;  // the buffer is full: the entry is dropped
    // Incrementing first keeps word 0 free for the header, so entry k sits in words[k].
    r.words[++r.length] = int16_t(word);
}

}  // namespace

// Mirrors one square into all four corners: on 8 x 8, (2, 1) also cuts (7, 1), (2, 8) and (7, 8).
void cut_corner(ReversiGame& g, int a, int b) {
    const int w = g.settings.board_width, h = g.settings.board_height;
    g.board[square_index(g, a, b)] = OFF_BOARD;
    g.board[square_index(g, w + 1 - a, b)] = OFF_BOARD;
    g.board[square_index(g, a, h + 1 - b)] = OFF_BOARD;
    g.board[square_index(g, w + 1 - a, h + 1 - b)] = OFF_BOARD;
}

int count_playable(const ReversiGame& g) {
    int n = 0;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) n += g.board[square_index(g, x, y)] != OFF_BOARD;
    return n;
}

void new_game(ReversiGame& g) {
    g.settings.stride = int16_t(g.settings.board_width + 2);
    clear_board(g);
    apply_corner_shape(g);
    // Must follow the cuts: on a 4 x 4 board shape 4 cuts the four centre squares, and the discs
    // put them back in play before they are counted.
    place_start_discs(g);
    g.playable_squares = int16_t(count_playable(g));
    g.side_to_move = BLACK;
    g.pass_count = 0;
    // Only the length is reset. The old words stay in place, and begin_replay depends on that.
    g.record.length = 0;
    g.standard_start = 1;
    g.auto_play = false;
    g.think_seconds = 0;
    g.timed_moves = 0;
    g.end_sound_armed = true;
}

MoveTest try_move(ReversiGame& g, int x, int y, int side, MoveMode mode, MoveAnimator* animator) {
    switch (mode) {
        case FLIP: return scan_move<FLIP>(g, x, y, side, nullptr);
        case FLIP_AND_DRAW: return scan_move<FLIP_AND_DRAW>(g, x, y, side, animator);
        default: return scan_move<TEST>(g, x, y, side, nullptr);
    }
}

// Column and row take five bits each, with the side above them: C4 by Black is 3 + 128 + 2048 =
// 2179.
int move_word(int x, int y, int side) { return x + 32 * y + 1024 * side; }

MoveTest play_move(ReversiGame& g, int x, int y, int colour, MoveAnimator* animator) {
    const MoveTest t = try_move(g, x, y, colour, animator ? FLIP_AND_DRAW : FLIP, animator);
    if (!t.legal) return t;
    g.pass_count = 0;
    g.board[square_index(g, x, y)] = int16_t(colour);
    // The side recorded is side_to_move, not colour, so the two must agree before the call.
    append_word(g, move_word(x, y, g.side_to_move));
    if (animator) animator->blink_placed(x, y, colour);
    return t;
}

void record_pass(ReversiGame& g) { append_word(g, 1024 * g.side_to_move); }

bool has_legal_move(ReversiGame& g, int side) {
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int sq = square_index(g, x, y);
            if (g.board[sq] == EMPTY && scan_move<TEST>(g, x, y, side, nullptr).legal) return true;
        }
    return false;
}

void format_square(int x, int y, char* out) { std::snprintf(out, 4, "%c%d", char(0x40 + (x & 31)), y & 31); }

// Checks only the range, so a cut corner still parses. Empty text fails on the letter test, before
// text + 1 is read, and x and y are written only on success.
bool parse_square(const ReversiGame& g, const char* text, int& x, int& y) {
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 32);
    if (letter < 'A' || letter >= 'A' + g.settings.board_width) return false;
    int row = 0, digits = 0;
    for (const char* p = text + 1; *p; ++p, ++digits) {
        if (*p < '0' || *p > '9' || digits >= 2) return false;
        row = row * 10 + (*p - '0');
    }
    if (digits == 0 || row < 1 || row > g.settings.board_height) return false;
    x = letter - 'A' + 1;
    y = row;
    return true;
}

Tally count_board(const ReversiGame& g) {
    Tally t{0, 0};
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            const int16_t c = g.board[square_index(g, x, y)];
            t.white += c == WHITE;
            t.black += c == BLACK;
        }
    return t;
}

bool game_over(const ReversiGame& g) {
    const Tally t = count_board(g);
    return t.white + t.black >= g.playable_squares || g.pass_count > 1;
}

int result_difference(const ReversiGame& g) {
    const Tally t = count_board(g);
    // With play to lose, 20 white against 44 black gives 24, a win for White.
    return g.settings.play_to_lose ? t.black - t.white : t.white - t.black;
}

const char* result_text(const ReversiGame& g) {
    const int d = result_difference(g);
    if (d > 0) return "White wins!";
    if (d < 0) return "Black wins!";
    return "Its a draw!";
}

bool take_end_sound(ReversiGame& g) {
    const bool sound = g.end_sound_armed;
    // Stays off until new_game arms it again.
    g.end_sound_armed = false;
    return sound;
}

void set_level(ReversiGame& g, int32_t level_seconds) {
    g.settings.level_seconds = level_seconds;
    g.think_seconds = 0;
    g.timed_moves = 0;
}

}  // namespace tornix

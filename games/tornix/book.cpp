#include "book.h"

#include "vocab/random.h"

namespace tornix {

namespace {

// Lines of moves (column + 32 x row), each ended by 0; an empty line ends the table.
constexpr int16_t OPENING_BOOK[] = {
    5 + 32 * 6, 0,              // E6
    3 + 32 * 4, 0,              // C4
    4 + 32 * 3, 0,              // D3
    6 + 32 * 5, 0,              // F5
    3 + 32 * 4, 5 + 32 * 3, 0,  // C4 E3
    3 + 32 * 4, 3 + 32 * 3, 0,  // C4 C3
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 6, 5 + 32 * 6, 6 + 32 * 5, 3 + 32 * 5, 3 + 32 * 3, 2 + 32 * 4,
    0,  // C4 E3 F6 E6 F5 C5 C3 B4
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 6 + 32 * 3, 4 + 32 * 3, 2 + 32 * 4,
    0,  // C4 E3 F4 C5 D6 F3 D3 B4
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 5, 5 + 32 * 6, 6 + 32 * 6, 3 + 32 * 5, 3 + 32 * 3, 2 + 32 * 4,
    0,  // C4 E3 F5 E6 F6 C5 C3 B4
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 6, 5 + 32 * 6, 6 + 32 * 5, 3 + 32 * 5, 3 + 32 * 3, 3 + 32 * 6,
    0,  // C4 E3 F6 E6 F5 C5 C3 C6
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 5, 5 + 32 * 6, 6 + 32 * 6, 3 + 32 * 5, 3 + 32 * 3, 3 + 32 * 6,
    0,  // C4 E3 F5 E6 F6 C5 C3 C6
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 6 + 32 * 3, 4 + 32 * 3, 3 + 32 * 2,
    0,  // C4 E3 F4 C5 D6 F3 D3 C2
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 6 + 32 * 3, 5 + 32 * 6, 3 + 32 * 3,
    4 + 32 * 3, 5 + 32 * 2, 0,  // C4 E3 F4 C5 D6 F3 E6 C3 D3 E2
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 5 + 32 * 6, 4 + 32 * 3, 0,  // C4 E3 F4 C5 D6 E6 D3
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 5 + 32 * 6, 3 + 32 * 6, 0,  // C4 E3 F4 C5 D6 E6 C6
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 5, 5 + 32 * 6, 6 + 32 * 6, 0,                          // C4 E3 F5 E6 F6
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 5, 5 + 32 * 6, 6 + 32 * 4, 0,                          // C4 E3 F5 E6 F4
    3 + 32 * 4, 5 + 32 * 3, 6 + 32 * 5, 5 + 32 * 6, 4 + 32 * 3, 0,                          // C4 E3 F5 E6 D3
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 4 + 32 * 6, 6 + 32 * 4, 6 + 32 * 5, 5 + 32 * 6,
    3 + 32 * 6, 4 + 32 * 7, 0,  // C4 C3 D3 C5 D6 F4 F5 E6 C6 D7
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 6 + 32 * 6, 5 + 32 * 3, 3 + 32 * 6, 4 + 32 * 6,
    5 + 32 * 6, 0,                                                  // C4 C3 D3 C5 F6 E3 C6 D6 E6
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 2 + 32 * 4, 0,  // C4 C3 D3 C5 B4
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 2 + 32 * 3, 6 + 32 * 4, 2 + 32 * 5, 2 + 32 * 4,
    0,                                                                                      // C4 C3 D3 C5 B3 F4 B5 B4
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 2 + 32 * 3, 5 + 32 * 3, 4 + 32 * 6, 0,  // C4 C3 D3 C5 B3 E3 D6
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 4 + 32 * 6, 6 + 32 * 4, 6 + 32 * 5, 4 + 32 * 2,
    7 + 32 * 4, 4 + 32 * 7, 0,  // C4 C3 D3 C5 D6 F4 F5 D2 G4 D7
    3 + 32 * 4, 3 + 32 * 3, 4 + 32 * 3, 3 + 32 * 5, 4 + 32 * 6, 5 + 32 * 3, 6 + 32 * 5, 3 + 32 * 6,
    0,                                                                          // C4 C3 D3 C5 D6 E3 F5 C6
    3 + 32 * 4, 3 + 32 * 5, 4 + 32 * 6, 5 + 32 * 3, 3 + 32 * 6, 2 + 32 * 4, 0,  // C4 C5 D6 E3 C6 B4
    0,
};

constexpr int D3 = 4 + 32 * 3, F5 = 6 + 32 * 5, E6 = 5 + 32 * 6;

int transpose(int move) { return (move >> 5) + 32 * (move & 31); }
int reflect(int move) { return (9 - (move & 31)) + 32 * (9 - (move >> 5)); }

bool book_applies(const ReversiGame& g) {
    const Settings& s = g.settings;
    return s.board_width == 8 && s.corner_shape == 0 && g.standard_start == 1 && s.play_to_lose == 0;
}

// The reply a line offers to the whole record, or 0; `line` moves to the next line.
int line_reply(const ReversiGame& g, int first, const int16_t*& line) {
    const GameRecord& r = g.record;
    bool matched = true;
    int k = 1;
    for (; k <= r.length; ++k) {
        if (line[k - 1] == 0 || line[k - 1] != normalise_move(first, r.words[k] & 1023)) {
            matched = false;
            break;
        }
    }
    int reply = matched ? line[r.length] : 0;
    while (*line) ++line;
    ++line;
    return reply ? normalise_move(first, reply) : 0;
}

}  // namespace

int normalise_move(int first_move, int move) {
    if (first_move == D3) return transpose(move);
    if (first_move == F5) return reflect(move);
    if (first_move == E6) return transpose(reflect(move));
    return move;
}

int book_move(const ReversiGame& g, uint32_t& random) {
    if (OPENING_BOOK[0] == 0 || !book_applies(g)) return 0;
    const int first = g.record.length > 0 ? (g.record.words[1] & 1023) : 0;
    int candidate = 0;
    for (const int16_t* line = OPENING_BOOK; *line;) {
        const int reply = line_reply(g, first, line);
        if (!reply) continue;
        candidate = reply;
        if (vocab::next_random(random) & 1) return candidate;
    }
    return candidate;
}

}  // namespace tornix

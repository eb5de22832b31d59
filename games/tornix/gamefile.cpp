/*
 * Turns the bytes of a game file into a running game. The data is read as 16-bit words and checked
 * in full before the game is touched; then the settings, record and title are copied in, and the
 * board is rebuilt by playing the record from its start position. A replay reads the same record
 * that its moves are appended to, so entries must be applied in order from 1. The stepwise calls
 * are begin, then decode and apply for each entry, then finish.
 */
#include "gamefile.h"

#include <algorithm>

namespace tornix {

namespace {

// The loaded words, read only where the data reaches.
struct FileWords {
    const uint8_t* data;
    size_t size;

    // True when both bytes of the word lie in the data: with 10 bytes, word 4 is the last.
    bool has(long word) const { return word >= 0 && size_t(2 * word + 2) <= size; }
    // Low byte first: 0x88, 0x13 gives 0x1388 = 5000. There is no bounds check, so has() must
    // cover the word beforehand.
    int16_t at(long word) const { return int16_t(data[2 * word] | (data[2 * word + 1] << 8)); }
};

struct FileLayout {
    int n, width, height, shape, standard, first_side;
    long board_word;  // first word of the stored board
    long title_byte;
};

bool valid_size(int v) { return v >= MIN_WIDTH && v <= MAX_WIDTH; }

const char* check_record(const FileWords& f, const FileLayout& l) {
    // check_file has already found word n + 4 present, which covers these reads.
    for (int k = 1; k <= l.n; ++k) {
        const int word = f.at(k);
        const int side = word / 1024, x = word % 32, y = (word / 32) % 32;
        if (word < 0 || (side != WHITE && side != BLACK)) return "Bad side in file!";
        const bool pass = x == 0 && y == 0;
        // Only 0, 0 together is a pass; a single zero coordinate is refused.
        if (!pass && (x < 1 || x > l.width || y < 1 || y > l.height)) return "Bad move in file!";
    }
    return nullptr;
}

const char* check_start_board(const FileWords& f, const FileLayout& l) {
    const int s = l.width + 2;
    if (!f.has(l.n + 5) || !f.has(l.board_word + long(s) * s)) return "File too short!";
    if (l.first_side != WHITE && l.first_side != BLACK) return "Bad first side!";
    // The stored board takes s * s + 1 words. On 8 x 8 the extra cell, i = 100, falls at x = 0, y
    // = 10, outside the border, so only its code is checked.
    for (int i = 0; i <= s * s; ++i) {
        const int16_t code = f.at(l.board_word + i);
        if (code != OFF_BOARD && code != EMPTY && code != WHITE && code != BLACK) return "Bad square code!";
        const int x = i % s, y = i / s;
        const bool border = y == 0 || y == l.height + 1 || ((x == 0 || x == l.width + 1) && y <= l.height + 1);
        if (border && code != OFF_BOARD) return "Bad board border!";
    }
    return nullptr;
}

// Needs l.n set by the caller and fills in the rest. With n = 60 the width is word 61, a stored
// board starts at word 68, and the title at byte 140, or at byte 340 after an 8 x 8 board.
const char* check_file(const FileWords& f, FileLayout& l) {
    if (!f.has(l.n + 4)) return "File too short!";
    l.width = f.at(l.n + 1);
    l.height = f.at(l.n + 2);
    l.shape = f.at(l.n + 3);
    l.standard = f.at(l.n + 4);
    if (!valid_size(l.width) || !valid_size(l.height)) return "Bad board size!";
    if (l.standard != 0 && l.standard != 1) return "Bad start flag!";
    if (const char* bad = check_record(f, l)) return bad;
    const int s = l.width + 2;
    l.board_word = l.n + 8;
    l.title_byte = 2L * (l.n + 10);
    if (l.standard == 1) return nullptr;
    // A missing word becomes 0 here; check_start_board then reports the file as too short.
    l.first_side = f.has(l.n + 5) ? f.at(l.n + 5) : 0;
    l.title_byte += 2L * s * s;
    return check_start_board(f, l);
}

void take_title(ReversiGame& g, const FileWords& f, long from) {
    int k = 0;
    // Stops at a zero byte, the end of the data or a full title; a start past the data leaves the
    // title empty.
    for (long i = from; i < long(f.size) && k < TITLE_LENGTH && f.data[i]; ++i) g.title[k++] = char(f.data[i]);
    g.title[k] = 0;
}

void take_file(ReversiGame& g, const FileWords& f, const FileLayout& l) {
    g.settings.board_width = int16_t(l.width);
    g.settings.board_height = int16_t(l.height);
    g.settings.stride = int16_t(l.width + 2);
    g.settings.corner_shape = int16_t(l.shape);
    // Comes after the settings, which it lays the board out from, and before the record length and
    // start flag, which it would reset.
    new_game(g);
    g.record.words.fill(0);
    for (int k = 1; k <= l.n; ++k) g.record.words[k] = f.at(k);
    g.record.length = int16_t(l.n);
    g.standard_start = int16_t(l.standard);
    if (l.standard == 0) {
        const int s = l.width + 2;
        g.first_side = int16_t(l.first_side);
        for (int i = 0; i <= s * s; ++i) g.board[i] = g.initial_board[i] = f.at(l.board_word + i);
    }
    take_title(g, f, l.title_byte);
}

}  // namespace

LoadResult load_game(ReversiGame& g, const uint8_t* data, size_t size) {
    const FileWords f{data, std::min(size, size_t(GAME_FILE_BYTES))};
    if (!f.has(0)) return {LoadStatus::NOT_A_GAME, nullptr, false};
    const int h = f.at(0);
    if (h < HEADER_BASE || h > HEADER_BASE + MAX_FILE_RECORD) return {LoadStatus::NOT_A_GAME, nullptr, false};
    FileLayout l{};
    // A header of 5060 means 60 record entries.
    l.n = h - HEADER_BASE;
    if (const char* bad = check_file(f, l)) return {LoadStatus::REJECTED, bad, false};
    take_file(g, f, l);
    const bool complete = replay_silently(g);
    return {LoadStatus::LOADED, nullptr, !complete};
}

int begin_replay(ReversiGame& g) {
    // Saved, like the start flag below, because new_game resets both.
    const int m = g.record.length;
    const int16_t standard = g.standard_start;
    new_game(g);
    g.standard_start = standard;
    if (standard == 0) {
        const int s = g.settings.stride;
        std::copy(g.initial_board.begin(), g.initial_board.begin() + s * s, g.board.begin());
        g.side_to_move = g.first_side;
        // The stored board decides which squares are playable.
        g.playable_squares = int16_t(count_playable(g));
    }
    return m;
}

ReplayStep decode_replay_entry(ReversiGame& g, int k) {
    const int word = g.record.words[k];
    ReplayStep step{word / 1024, word % 32, (word / 32) % 32, false};
    step.pass = step.x == 0 && step.y == 0;
    // Set before the entry is applied, since play_move and record_pass write side_to_move into the
    // record.
    g.side_to_move = int16_t(step.side);
    return step;
}

bool apply_replay_entry(ReversiGame& g, const ReplayStep& step) {
    if (step.pass) {
        record_pass(g);
        return true;
    }
    const bool inside =
        step.x >= 1 && step.x <= g.settings.board_width && step.y >= 1 && step.y <= g.settings.board_height;
    // The range test comes first so that no index is formed from a bad square; play_move then
    // needs an empty one.
    if (!inside || g.board[square_index(g, step.x, step.y)] != EMPTY) return false;
    return play_move(g, step.x, step.y, g.side_to_move).legal != 0;
}

void finish_replay(ReversiGame& g, const ReplayStep& last) { g.side_to_move = int16_t(opponent(last.side)); }

bool replay_silently(ReversiGame& g) {
    const int m = begin_replay(g);
    ReplayStep step{};
    for (int k = 1; k <= m; ++k) {
        step = decode_replay_entry(g, k);
        // Each applied entry is appended again at its own place k. Stopping at entry k therefore
        // leaves a record of k - 1 entries, with the side to move that of the refused entry.
        if (!apply_replay_entry(g, step)) return false;
    }
    // Without entries step.side is 0, whose opponent would be 3, so the start side is kept.
    if (m > 0) finish_replay(g, step);
    return true;
}

}  // namespace tornix

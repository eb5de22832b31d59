/*
 * Checks loading a game file from bytes and replaying its record. FileLayout holds the parts of a
 * file, build_file turns them into bytes, and load hands those to load_game, often over a game
 * already in progress so that leftovers of the old one would show. Accepted files are compared
 * with a game played move by move or with a drawn board, refused ones with a snapshot taken before
 * the load. The reject table makes its cases by altering one of two base layouts, and a separate
 * test loads those bases unaltered.
 */
#include "gamefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "search.h"
#include "weights.h"

namespace {

using namespace tornix;
using tornix_test::make_game;
using tornix_test::picture_of;

// Column in the low five bits, row in the next five, side from bit 10 up: C4 for side 2 is 3 + 32
// * 4 + 1024 * 2 = 2179.
int word_of(const char* name, int side) { return (name[0] - 'A' + 1) + 32 * std::atoi(name + 1) + 1024 * side; }

// The defaults give a standard 8 x 8 game with Black first. The fields are plain ints so that a
// test can store values the loader has to refuse, such as a side of 3 or a word of -1.
struct FileLayout {
    std::vector<int> record;
    int width = 8, height = 8, shape = 0, standard = 1, first_side = BLACK;
    std::vector<int> board;  // the stored start, S*S + 1 words
    std::string title;
    // When false, no zero byte follows the title; with an empty title the file then ends on its
    // last word, and bytes cut from the end come out of the words.
    bool end_title = true;
};

// The first word carries the record's length, so three moves give 5003. The record follows, then
// seven settings words, then either two zeros or the stored board and one zero, and last the
// title.
std::vector<uint8_t> build_file(const FileLayout& f) {
    std::vector<int> w{5000 + int(f.record.size())};
    w.insert(w.end(), f.record.begin(), f.record.end());
    w.insert(w.end(), {f.width, f.height, f.shape, f.standard, f.first_side, 0, 0});
    if (f.standard == 1) {
        w.insert(w.end(), {0, 0});
    } else {
        w.insert(w.end(), f.board.begin(), f.board.end());
        w.push_back(0);
    }
    std::vector<uint8_t> bytes;
    // Words go out low byte first and keep their low 16 bits: 5003 is 0x138B and becomes 8B 13,
    // while -1 becomes FF FF.
    for (int v : w) {
        bytes.push_back(uint8_t(v & 255));
        bytes.push_back(uint8_t((v >> 8) & 255));
    }
    bytes.insert(bytes.end(), f.title.begin(), f.title.end());
    if (f.end_title) bytes.push_back(0);
    return bytes;
}

// The computer's move at level 0 on an untimed clock.
struct StillIO : SearchIO {
    // The clock stands still and no key arrives, so neither elapsed time nor input can influence
    // the reply.
    int32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

MoveChoice computer_reply(ReversiGame& g) {
    g.settings.level_seconds = 0;
    // The disc counts come from the board as loaded, because a stored start need not hold the
    // usual four discs.
    const Tally t = count_board(g);
    set_weight_counts(g, t.white, t.black);
    auto search = std::make_unique<SearchState>();
    StillIO io;
    uint32_t random = 1;
    SearchContext ctx{g, *search, io, random};
    return computer_move(ctx);
}

// A 6 x 6 start of its own: A1 cut, four discs off the centre.
std::vector<int> own_start() {
    auto g = tornix_test::from_picture({"#.....", "......", ".Ox...", ".xxO..", "......", "......"});
    // A 6 x 6 board with its border has a stride of 8, so 8 * 8 + 1 = 65 words are copied, the
    // size FileLayout::board needs.
    return std::vector<int>(g->board.begin(), g->board.begin() + 8 * 8 + 1);
}

// Everything a load could change.
std::string snapshot(const ReversiGame& g) {
    std::string s = picture_of(g);
    const Settings& st = g.settings;
    for (int v :
         {int(st.board_width), int(st.board_height), int(st.stride), int(st.corner_shape), int(g.side_to_move),
          int(g.playable_squares), int(g.pass_count), int(g.standard_start), int(g.first_side), int(g.record.length)})
        s += std::to_string(v) + ",";
    // Covers the whole word array and not just the first record.length entries, so a refused load
    // that wrote moves beyond the current end would show too.
    for (int k = 0; k < RECORD_WORDS; ++k) s += std::to_string(g.record.words[k]) + " ";
    for (int v : g.board) s += std::to_string(v);
    for (int v : g.initial_board) s += std::to_string(v);
    return s + "|" + g.title;
}

// A game in progress on a 10 x 10 board with shape 3 and a title.
std::unique_ptr<ReversiGame> game_in_progress() {
    // Size, shape, title and record differ from those in the layouts used here, so a load that
    // changes any of them halfway is noticed.
    auto g = make_game(10, 3);
    std::strcpy(g->title, "earlier");
    for (int moves = 0; moves < 3; ++moves) {
        bool played = false;
        // Walks the 12 x 12 squares of the bordered board row by row, skips the border and
        // occupied squares, and plays the first legal move it meets.
        for (int i = 0; i < 144 && !played; ++i) {
            const int x = i % 12, y = i / 12;
            if (x < 1 || x > 10 || y < 1 || y > 10 || g->board[square_index(*g, x, y)] != EMPTY) continue;
            played = play_move(*g, x, y, g->side_to_move).legal;
        }
        EXPECT_TRUE(played);
        // The side changes here and not inside play_move, the same way the expected positions
        // below are built.
        g->side_to_move = int16_t(opponent(g->side_to_move));
    }
    return g;
}

LoadResult load(ReversiGame& g, const std::vector<uint8_t>& bytes) { return load_game(g, bytes.data(), bytes.size()); }

TEST(GameFile, StandardStartReplaysTheRecord) {
    auto g = game_in_progress();
    FileLayout f;
    f.record = {word_of("C4", BLACK), word_of("E3", WHITE), word_of("F6", BLACK)};
    f.title = "Opening";
    const LoadResult r = load(*g, build_file(f));
    ASSERT_EQ(r.status, LoadStatus::LOADED);
    EXPECT_FALSE(r.replay_stopped);
    auto expected = make_game(8);
    // The same three moves played by hand on a new board give the expected position, so the replay
    // is measured against the ordinary move code.
    for (const char* m : {"C4", "E3", "F6"}) {
        int x = 0, y = 0;
        parse_square(*expected, m, x, y);
        play_move(*expected, x, y, expected->side_to_move);
        expected->side_to_move = int16_t(opponent(expected->side_to_move));
    }
    EXPECT_EQ(picture_of(*g), picture_of(*expected));
    EXPECT_EQ(g->side_to_move, WHITE);
    EXPECT_EQ(g->settings.board_width, 8);
    EXPECT_EQ(g->settings.stride, 10);
    EXPECT_EQ(g->settings.corner_shape, 0);
    EXPECT_EQ(g->standard_start, 1);
    ASSERT_EQ(g->record.length, 3);
    // Entries in record.words count from 1, those in the layout's vector from 0.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(g->record.words[k], f.record[k - 1]);
    EXPECT_STREQ(g->title, "Opening");
}

TEST(GameFile, NoMovesGiveTheStartWithBlackToMove) {
    auto g = game_in_progress();
    FileLayout f;
    f.width = f.height = 6;
    f.shape = 7;
    f.title = "Empty game";
    ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    EXPECT_EQ(picture_of(*g), picture_of(*make_game(6, 7)));
    EXPECT_EQ(g->side_to_move, BLACK);
    EXPECT_EQ(g->record.length, 0);
    // Shape 7 cuts 16 of the 36 squares, which leaves 20 playable.
    EXPECT_EQ(g->playable_squares, 36 - 16);
    EXPECT_STREQ(g->title, "Empty game");
}

TEST(GameFile, OwnStartRestoresTheBoardAndTheFirstSide) {
    auto g = game_in_progress();
    FileLayout f;
    f.width = f.height = 6;
    f.standard = 0;
    f.first_side = WHITE;
    f.board = own_start();
    // White's D3 encloses C3 against B3 and turns it; Black's E4 then encloses D4 against C4. That
    // makes rows 3 and 4 of the picture below. With White first, two moves bring the turn back to
    // White.
    f.record = {word_of("D3", WHITE), word_of("E4", BLACK)};
    f.title = "Own";
    ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    EXPECT_EQ(picture_of(*g), "#.....\n......\n.OOO..\n.xxxx.\n......\n......\n");
    EXPECT_EQ(g->standard_start, 0);
    EXPECT_EQ(g->first_side, WHITE);
    EXPECT_EQ(g->side_to_move, WHITE);
    EXPECT_EQ(g->playable_squares, 35);  // the stored board's cut square
    EXPECT_EQ(g->record.length, 2);
    // The initial board must still be the one in the file, without the discs turned by the two
    // replayed moves.
    for (int i = 0; i <= 64; ++i) EXPECT_EQ(g->initial_board[i], f.board[i]) << i;
    EXPECT_STREQ(g->title, "Own");
}

// The corner word is any 16-bit value: over a stored board the stored board
// decides; on the standard start only its four low bits cut squares. The
// computer moves on what was loaded.
TEST(GameFile, AnyCornerWordLoadsAndTheGameGoesOn) {
    struct Case {
        int word;
        int standard;
        const char* picture;
    };
    // Low four bits of the words used on the standard start: -32768 and 16 give 0 and cut nothing,
    // -15 is 0xFFF1 and gives 1, the corner squares, and 0x7FF3 gives 3, three squares in each
    // corner. The stored board keeps its single cut at A1 with either word.
    const Case cases[] = {
        {-1, 0, "#.....\n......\n.Ox...\n.xxO..\n......\n......\n"},
        {32767, 0, "#.....\n......\n.Ox...\n.xxO..\n......\n......\n"},
        {-32768, 1, "......\n......\n..Ox..\n..xO..\n......\n......\n"},
        {16, 1, "......\n......\n..Ox..\n..xO..\n......\n......\n"},
        {-15, 1, "#....#\n......\n..Ox..\n..xO..\n......\n#....#\n"},
        {0x7FF3, 1, "##..##\n#....#\n..Ox..\n..xO..\n#....#\n##..##\n"},
    };
    for (const Case& c : cases) {
        auto g = game_in_progress();
        FileLayout f;
        f.width = f.height = 6;
        f.shape = c.word;
        f.standard = c.standard;
        if (c.standard == 0) f.board = own_start();
        ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED) << c.word;
        // The setting keeps the full word; the masking shows in the board alone.
        EXPECT_EQ(g->settings.corner_shape, c.word);
        EXPECT_EQ(picture_of(*g), c.picture) << c.word;
        EXPECT_EQ(computer_reply(*g).kind, MoveChoice::MOVED) << c.word;
    }
}

TEST(GameFile, ARecordEndingOnAPassLeavesTheOtherSideToMove) {
    auto g = game_in_progress();
    FileLayout f;
    // A word with a side but no square is a pass. White could have answered C4 with E3 here, yet
    // the pass is replayed as recorded.
    f.record = {word_of("C4", BLACK), 1024 * WHITE};
    ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    EXPECT_EQ(g->side_to_move, BLACK);
    ASSERT_EQ(g->record.length, 2);
    EXPECT_EQ(g->record.words[2], 1024 * WHITE);
    EXPECT_EQ(g->board[square_index(*g, 3, 4)], BLACK);
}

TEST(GameFile, AnIllegalMoveEndsTheReplayBeforeIt) {
    auto g = game_in_progress();
    FileLayout f;
    // A1 is a well-formed entry, so the file is not rejected; the move just turns no disc. The
    // replay stops there with White to move, and E3 after it is not tried although it would be
    // legal.
    f.record = {word_of("C4", BLACK), word_of("A1", WHITE), word_of("E3", WHITE)};
    const LoadResult r = load(*g, build_file(f));
    ASSERT_EQ(r.status, LoadStatus::LOADED);
    EXPECT_TRUE(r.replay_stopped);
    EXPECT_EQ(g->record.length, 1);
    EXPECT_EQ(g->side_to_move, WHITE);
}

TEST(GameFile, TheTitleIsCutAt170AndEndsWithTheData) {
    auto g = make_game(8);
    FileLayout f;
    f.title = std::string(200, 'x');
    ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    EXPECT_EQ(std::strlen(g->title), 170u);
    // Loading into the same game also shows that the short title replaces the 170 characters left
    // from before.
    f.title = "no end";
    f.end_title = false;
    ASSERT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    EXPECT_STREQ(g->title, "no end");
}

TEST(Replay, EscAtTheFirstStepLeavesTheStartAndTheFirstEntrysSide) {
    auto g = make_game(8);
    play_move(*g, 3, 4, BLACK);
    // White has to be on move before record_pass, since the recorded entry carries the passing
    // side.
    g->side_to_move = WHITE;
    record_pass(*g);
    // Returns the number of entries and sets the record's length back to 0. The words themselves
    // stay, which is why entries 1 and 2 can still be decoded afterwards.
    const int m = begin_replay(*g);
    EXPECT_EQ(m, 2);
    const ReplayStep step = decode_replay_entry(*g, 1);
    EXPECT_EQ(step.x, 3);
    EXPECT_EQ(step.y, 4);
    EXPECT_FALSE(step.pass);
    EXPECT_EQ(g->side_to_move, BLACK);
    EXPECT_EQ(picture_of(*g), picture_of(*make_game(8)));
    EXPECT_EQ(g->record.length, 0);
    // Stepping on rebuilds the record as it was.
    ASSERT_TRUE(apply_replay_entry(*g, step));
    const ReplayStep pass = decode_replay_entry(*g, 2);
    EXPECT_TRUE(pass.pass);
    ASSERT_TRUE(apply_replay_entry(*g, pass));
    // The last step decides who is on move: White passed, so it is Black's turn.
    finish_replay(*g, pass);
    EXPECT_EQ(g->record.length, 2);
    EXPECT_EQ(g->record.words[2], 1024 * WHITE);
    EXPECT_EQ(g->side_to_move, BLACK);
}

struct RejectCase {
    const char* name;
    FileLayout layout;
    size_t cut;  // bytes dropped from the end
    LoadStatus status;
};

// Takes a function pointer, which a lambda without captures converts to, so the table below can
// state just its difference from a one-move game.
FileLayout with(void (*change)(FileLayout&)) {
    FileLayout f;
    f.record = {word_of("C4", BLACK)};
    change(f);
    return f;
}

// The counterpart for files with a stored board; first side and square codes are checked on this
// base.
FileLayout own_board(void (*change)(FileLayout&)) {
    FileLayout f;
    f.width = f.height = 6;
    f.standard = 0;
    f.board = own_start();
    change(f);
    return f;
}

// Sizes 3 and 20 lie one step outside the boards of 4 to 19 squares. In own_board, index 8 + 2 is
// B1, while 3 and 8 * 7 + 7 lie on the top border and its opposite corner, where neither a disc
// nor an empty square is accepted.
const RejectCase REJECT_CASES[] = {
    {"width_3", with([](FileLayout& f) { f.width = 3; }), 0, LoadStatus::REJECTED},
    {"width_20", with([](FileLayout& f) { f.width = 20; }), 0, LoadStatus::REJECTED},
    {"height_3", with([](FileLayout& f) { f.height = 3; }), 0, LoadStatus::REJECTED},
    {"height_20", with([](FileLayout& f) { f.height = 20; }), 0, LoadStatus::REJECTED},
    {"start_flag_2", with([](FileLayout& f) { f.standard = 2; }), 0, LoadStatus::REJECTED},
    {"side_0", with([](FileLayout& f) { f.record.push_back(3 + 32 * 3); }), 0, LoadStatus::REJECTED},
    {"side_3", with([](FileLayout& f) { f.record.push_back(3 + 32 * 3 + 3 * 1024); }), 0, LoadStatus::REJECTED},
    {"negative_word", with([](FileLayout& f) { f.record.push_back(-1); }), 0, LoadStatus::REJECTED},
    {"column_off_board", with([](FileLayout& f) { f.record.push_back(9 + 32 * 3 + 1024); }), 0, LoadStatus::REJECTED},
    {"row_off_board", with([](FileLayout& f) { f.record.push_back(3 + 32 * 9 + 1024); }), 0, LoadStatus::REJECTED},
    {"row_without_column", with([](FileLayout& f) { f.record.push_back(32 * 3 + 1024); }), 0, LoadStatus::REJECTED},
    {"first_side_0", own_board([](FileLayout& f) { f.first_side = 0; }), 0, LoadStatus::REJECTED},
    {"first_side_3", own_board([](FileLayout& f) { f.first_side = 3; }), 0, LoadStatus::REJECTED},
    {"square_code_3", own_board([](FileLayout& f) { f.board[8 + 2] = 3; }), 0, LoadStatus::REJECTED},
    {"disc_on_border", own_board([](FileLayout& f) { f.board[3] = WHITE; }), 0, LoadStatus::REJECTED},
    {"empty_on_border", own_board([](FileLayout& f) { f.board[8 * 7 + 7] = EMPTY; }), 0, LoadStatus::REJECTED},
    {"board_cut_short", own_board([](FileLayout& f) {
         // Without title and end byte, the four bytes cut are the closing zero word and the last
         // word of the board.
         f.title = "";
         f.end_title = false;
     }),
     4, LoadStatus::REJECTED},
    {"record_cut_short", with([](FileLayout& f) {
         // The file has 1 + 40 + 7 + 2 = 50 words; cutting 31 leaves the header and 18 of the 40
         // entries it announces.
         f.record.assign(40, word_of("C4", BLACK));
         f.end_title = false;
     }),
     2 * 31, LoadStatus::REJECTED},
    {"header_cut_short", with([](FileLayout& f) { f.end_title = false; }), 2 * 6, LoadStatus::REJECTED},
};

class RejectedFile : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedFile, LeavesTheGameAsItWas) {
    const RejectCase& c = GetParam();
    auto g = game_in_progress();
    const std::string before = snapshot(*g);
    std::vector<uint8_t> bytes = build_file(c.layout);
    // For header_cut_short this takes 11 words down to 5, so the data stops after the shape word.
    bytes.resize(bytes.size() - c.cut);
    const LoadResult r = load(*g, bytes);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.message, nullptr);
    EXPECT_EQ(snapshot(*g), before);
}

// The unchanged bases of the cases above load.
TEST(RejectedFile, TheBasesOfTheCasesLoad) {
    // If a base were refused itself, the cases built on it would pass without testing their own
    // change.
    for (const FileLayout& f : {with([](FileLayout&) {}), own_board([](FileLayout&) {})}) {
        auto g = game_in_progress();
        EXPECT_EQ(load(*g, build_file(f)).status, LoadStatus::LOADED);
    }
}

// The Kinds prefix keeps this suite apart from the plain tests that share the name RejectedFile
// but do not use the fixture.
INSTANTIATE_TEST_SUITE_P(Kinds, RejectedFile, ::testing::ValuesIn(REJECT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RejectedFile, AHeaderOutsideTheRangeIsNoGameFile) {
    // The header is 5000 plus the number of entries; 4999 and 6001 are the nearest values outside
    // its range.
    for (int header : {4999, 6001, 0, -1}) {
        auto g = game_in_progress();
        const std::string before = snapshot(*g);
        FileLayout f;
        std::vector<uint8_t> bytes = build_file(f);
        bytes[0] = uint8_t(header & 255);
        bytes[1] = uint8_t((header >> 8) & 255);
        EXPECT_EQ(load(*g, bytes).status, LoadStatus::NOT_A_GAME) << header;
        EXPECT_EQ(snapshot(*g), before);
    }
    for (size_t size : {0u, 1u}) {
        auto g = game_in_progress();
        const std::string before = snapshot(*g);
        // 0x88 is the low byte of 5000, so the single byte begins a valid header but cannot
        // complete it.
        const uint8_t one[1] = {0x88};
        EXPECT_EQ(load_game(*g, one, size).status, LoadStatus::NOT_A_GAME);
        EXPECT_EQ(snapshot(*g), before);
    }
}

}  // namespace

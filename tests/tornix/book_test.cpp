#include "book.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "vocab/random.h"

namespace {

using namespace tornix;
using tornix_test::make_game;

std::string name_of(int move) {
    char name[4];
    format_square(move & 31, move >> 5, name);
    return name;
}

std::unique_ptr<ReversiGame> after_moves(const std::vector<const char*>& moves) {
    auto g = make_game(8);
    for (const char* m : moves) {
        int x = 0, y = 0;
        EXPECT_TRUE(parse_square(*g, m, x, y));
        EXPECT_TRUE(play_move(*g, x, y, g->side_to_move).legal) << m;
        g->side_to_move = int16_t(opponent(g->side_to_move));
    }
    return g;
}

// Every reply the book gives over many generator states.
std::set<std::string> replies(const ReversiGame& g) {
    std::set<std::string> out;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        uint32_t random = seed * 7919u;
        const int move = book_move(g, random);
        if (move) out.insert(name_of(move));
    }
    return out;
}

struct BookCase {
    const char* name;
    std::vector<const char*> moves;
    std::set<std::string> expected;
};

// Line 26 (C4 C5) comes after 21 other lines that answer C4, but the
// generator never gives more than 18 even draws in a row, so after the first
// move alone it is never reached; C4 C5 itself reaches it.
const BookCase BOOK_CASES[] = {
    {"first_move", {}, {"E6", "C4", "D3", "F5"}},
    {"after_c4", {"C4"}, {"E3", "C3"}},
    // Transposed replies to C4's.
    {"after_d3", {"D3"}, {"C5", "C3"}},
    // Reflected through the centre.
    {"after_f5", {"F5"}, {"D6", "F6"}},
    // Both.
    {"after_e6", {"E6"}, {"F4", "F6"}},
    {"line_26_through_d3", {"D3", "E3"}, {"F4"}},
    {"line_26_through_e6", {"E6", "D6"}, {"C5"}},
    {"line_7", {"C4", "E3", "F6", "E6", "F5", "C5", "C3"}, {"B4", "C6"}},
    {"line_13_through_d3", {"D3", "C5", "D6", "E3", "F4", "C6", "F5", "C3"}, {"C4"}},
    {"out_of_book", {"C4", "E3", "F6", "E6", "F5", "C5", "C3", "B4"}, {}},
};

class BookReplies : public ::testing::TestWithParam<BookCase> {};

TEST_P(BookReplies, FollowTheNormalisedLines) {
    const BookCase& c = GetParam();
    auto g = after_moves(c.moves);
    EXPECT_EQ(replies(*g), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, BookReplies, ::testing::ValuesIn(BOOK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Book, DrawsOncePerOfferedLineUntilAnOddDraw) {
    auto g = make_game(8);
    // Find states whose first draws are even, even, odd: the third line's D3.
    for (uint32_t seed = 1;; ++seed) {
        uint32_t probe = seed;
        if ((vocab::next_random(probe) & 1) || (vocab::next_random(probe) & 1) || !(vocab::next_random(probe) & 1))
            continue;
        uint32_t random = seed;
        EXPECT_EQ(name_of(book_move(*g, random)), "D3");
        EXPECT_EQ(random, probe);
        break;
    }
}

// After C4 C3 D3 C5, lines 19 to 25 offer D6 F6 B4 B3 B3 D6 D6.
uint32_t seed_with_parities(const std::vector<int>& parities) {
    for (uint32_t seed = 1;; ++seed) {
        uint32_t probe = seed;
        bool fits = true;
        for (int p : parities) fits = fits && (vocab::next_random(probe) & 1) == p;
        if (fits) return seed;
    }
}

TEST(Book, TakesTheFirstOddDrawOrElseTheLastCandidate) {
    auto g = after_moves({"C4", "C3", "D3", "C5"});
    struct {
        std::vector<int> parities;
        const char* reply;
    } cases[] = {{{1}, "D6"}, {{0, 1}, "F6"}, {{0, 0, 1}, "B4"}, {{0, 0, 0, 0, 0, 0, 0}, "D6"}};
    for (const auto& c : cases) {
        uint32_t random = seed_with_parities(c.parities);
        uint32_t expected = random;
        for (size_t i = 0; i < c.parities.size(); ++i) vocab::next_random(expected);
        EXPECT_EQ(name_of(book_move(*g, random)), c.reply);
        EXPECT_EQ(random, expected);
    }
}

TEST(Book, OnlyTheStandardGameUsesIt) {
    auto g = make_game(8);
    uint32_t random = 99;
    g->settings.play_to_lose = 1;
    EXPECT_EQ(book_move(*g, random), 0);
    g = make_game(8, 1);
    EXPECT_EQ(book_move(*g, random), 0);
    g = make_game(10);
    EXPECT_EQ(book_move(*g, random), 0);
    g = make_game(8);
    g->standard_start = 0;
    EXPECT_EQ(book_move(*g, random), 0);
    EXPECT_EQ(random, 99u);  // no draws when the book is off
}

TEST(Book, APassNeverMatches) {
    auto g = after_moves({"C4"});
    record_pass(*g);
    EXPECT_TRUE(replies(*g).empty());
}

TEST(Book, TheMappingIsItsOwnInverse) {
    const int d3 = 4 + 32 * 3, f5 = 6 + 32 * 5, e6 = 5 + 32 * 6, c4 = 3 + 32 * 4;
    for (int first : {d3, f5, e6, c4})
        for (int y = 1; y <= 8; ++y)
            for (int x = 1; x <= 8; ++x)
                EXPECT_EQ(normalise_move(first, normalise_move(first, x + 32 * y)), x + 32 * y);
    EXPECT_EQ(normalise_move(d3, d3), c4);
    EXPECT_EQ(normalise_move(f5, f5), c4);
    EXPECT_EQ(normalise_move(e6, e6), c4);
}

}  // namespace

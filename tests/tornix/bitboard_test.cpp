// The search's bit-set move generation against try_move, the game's own
// square-by-square walk: the same moves in the same order with the same
// values, flips and turned discs, on random positions of every board size and
// corner shape; and perft against a count made with try_move.
#include "bitboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board.h"
#include "perft.h"
#include "search.h"
#include "vocab/random.h"
#include "weights.h"

namespace {

using namespace tornix;

struct Size {
    int width, height;
};

// Every size the title screen sets, and heights a game file may give.
std::vector<Size> all_sizes() {
    std::vector<Size> sizes;
    for (int w = MIN_WIDTH; w <= MAX_WIDTH; ++w) sizes.push_back({w, w});
    // Unequal sides come in both orientations, such as 4 x 16 and 16 x 4, so that width and height
    // taken for each other would show.
    for (Size s : {Size{4, 16}, Size{16, 4}, Size{8, 10}, Size{10, 8}, Size{5, 12}, Size{4, 19}, Size{19, 4},
                   Size{11, 6}, Size{7, 9}, Size{19, 13}})
        sizes.push_back(s);
    return sizes;
}

std::unique_ptr<ReversiGame> start(Size size, int shape) {
    auto g = std::make_unique<ReversiGame>();
    g->settings.board_width = int16_t(size.width);
    g->settings.board_height = int16_t(size.height);
    g->settings.corner_shape = int16_t(shape);
    new_game(*g);
    return g;
}

// Goes through the board in reading order. It relies on try_move leaving the board alone in TEST
// mode, as each square is asked about in the same position. This TEST is not gtest's macro, which
// expands only before an opening parenthesis.
std::vector<std::pair<int, int>> legal_squares(ReversiGame& g, int side) {
    std::vector<std::pair<int, int>> out;
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x)
            if (g.board[square_index(g, x, y)] == EMPTY && try_move(g, x, y, side, TEST).legal) out.emplace_back(x, y);
    return out;
}

// Random moves from the start, passing when a side has none.
void play_randomly(ReversiGame& g, vocab::Random& r, int plies) {
    // plies is an upper limit: 400 plies on a 4 x 4 board just play the game to its end. A pass
    // uses up a ply too, and is counted here because play_move is not called for it.
    for (int i = 0; i < plies && !game_over(g); ++i) {
        const auto moves = legal_squares(g, g.side_to_move);
        if (moves.empty()) {
            ++g.pass_count;
        } else {
            const auto [x, y] = moves[size_t(r.next()) % moves.size()];
            play_move(g, x, y, g.side_to_move);
        }
        g.side_to_move = int16_t(opponent(g.side_to_move));
    }
}

// Discs dropped anywhere, lines of every length among them.
void scatter_discs(ReversiGame& g, vocab::Random& r, int empty_share) {
    for (int y = 1; y <= g.settings.board_height; ++y)
        for (int x = 1; x <= g.settings.board_width; ++x) {
            int16_t& c = g.board[square_index(g, x, y)];
            // Squares outside the board keep their mark, so the scattered discs stay within the
            // corner shape.
            if (c == OFF_BOARD) continue;
            const int k = r.next() % 100;
            // With empty_share 40, a k of 39 leaves the square empty, 57 puts a white disc there
            // and 58 a black one.
            c = k < empty_share ? EMPTY : k % 2 ? WHITE : BLACK;
        }
}

void random_weights(ReversiGame& g, vocab::Random& r) {
    // A remainder of 0 to 200 is shifted to -100 to 100, so the generators meet weights of either
    // sign.
    for (int16_t& w : g.square_weight) w = int16_t(r.next() % 201 - 100);
}

// The defaulted comparison covers all four fields, and comparing vectors of these also checks the
// number of moves and their order.
struct Listed {
    int x, y, value, flips;
    bool operator==(const Listed&) const = default;
};

// gtest finds this operator through the type's namespace and uses it to print the moves when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Listed& m) {
    return os << "(" << m.x << "," << m.y << " value " << m.value << " flips " << m.flips << ")";
}

// The walk the search made before: the empties list in order, try_move on each.
std::vector<Listed> walked_moves(ReversiGame& g, int side) {
    std::vector<Listed> out;
    // The list counts from 1, and its order is the move order that the generator has to match.
    for (int k = 1; k <= g.counts.empty_count; ++k) {
        const EmptySquare& e = g.counts.empties[k];
        // An entry whose square has been taken is passed over, so the list may lag behind the
        // board.
        if (g.board[e.index] != EMPTY) continue;
        const MoveTest t = try_move(g, e.x, e.y, side, TEST);
        if (t.legal) out.push_back({e.x, e.y, t.value, t.flips});
    }
    return out;
}

// The clock stands at 0 and poll_key answers 0 each time, so the length of a search cannot depend
// on the machine's speed. Comparing node counts needs this.
struct QuietClock : SearchIO {
    int32_t read_ticks() override { return 0; }
    int poll_key() override { return 0; }
};

// A search over one game, its bit sets loaded from the board.
struct Probe {
    explicit Probe(ReversiGame& g) : ctx{g, *search, io, random} { load_search_board(ctx); }
    std::unique_ptr<SearchState> search = std::make_unique<SearchState>();
    QuietClock io;
    uint32_t random = 7;
    // Has to stay below search, io and random: members are built in the order of declaration, and
    // the constructor hands *search to ctx, so search must exist by then.
    SearchContext ctx;

    std::vector<Listed> moves(int side) {
        // Loads the board again because expect_same_flips leaves its last move standing on the bit
        // sets before the other side's moves are asked for.
        load_search_board(ctx);
        search->side = side;
        generate_moves(ctx, search->moves[1]);
        std::vector<Listed> out;
        const PlyMoves& m = search->moves[1];
        for (int i = 1; i <= m.count; ++i) {
            const MoveEntry& e = m.list[i];
            EXPECT_EQ(e.order, e.value);
            out.push_back({e.x, e.y, e.value, e.flips});
        }
        return out;
    }
};

std::vector<uint64_t> discs_of(const ReversiGame& g, int colour) {
    // Full length and zero-filled whatever the board's size, so that two results can be compared
    // word by word.
    std::vector<uint64_t> words(bits::MAX_WORDS);
    bits::load_discs(g, colour, words.data());
    return words;
}

std::vector<uint64_t> discs_of(const SearchState& s, int colour) {
    // The colours lie one after the other in a single array and are numbered from 1: colour 1
    // starts at word 0, colour 2 at MAX_WORDS.
    const auto from = s.discs.begin() + (colour - 1) * bits::MAX_WORDS;
    return std::vector<uint64_t>(from, from + bits::MAX_WORDS);
}

// Each listed move made on the bit sets turns the discs try_move turns.
void expect_same_flips(Probe& probe, ReversiGame& g, int side) {
    auto after = std::make_unique<ReversiGame>(g);
    // A copy, so that the loop does not depend on the search state it keeps rewriting. It expects
    // probe.moves to have just filled this list for the same side.
    const PlyMoves listed = probe.search->moves[1];
    for (int i = 1; i <= listed.count; ++i) {
        const MoveEntry& e = listed.list[size_t(i)];
        const Listed m{e.x, e.y, e.value, e.flips};
        // Each move starts from the position in g. Only the board is put back, as nothing else in
        // after is compared.
        after->board = g.board;
        try_move(*after, m.x, m.y, side, FLIP);
        // In FLIP mode try_move turns the enclosed discs but does not place the new one, so that
        // is done by hand.
        after->board[square_index(*after, m.x, m.y)] = int16_t(side);
        load_search_board(probe.ctx);
        probe.search->side = side;
        probe.search->white = probe.search->black = 0;
        make_move(probe.ctx, e);
        EXPECT_EQ(discs_of(*probe.search, WHITE), discs_of(*after, WHITE)) << m;
        EXPECT_EQ(discs_of(*probe.search, BLACK), discs_of(*after, BLACK)) << m;
        // The counters were set to 0 before the move, so they now hold its gain: a move that turns
        // 3 discs gains 4 with the one placed.
        const int gained = side == WHITE ? probe.search->white : probe.search->black;
        EXPECT_EQ(gained, m.flips + 1) << m;
    }
}

// On each code path (a path the processor lacks runs as the next slower one).
void compare_generators(ReversiGame& g, uint32_t seed) {
    // The board has just been played on or scattered, so the counts are renewed before
    // walked_moves follows the list of empty squares in them.
    count_discs(g, seed);
    for (bits::Path path : {bits::Path::PORTABLE, bits::Path::POPCNT, bits::Path::VECTOR}) {
        // The limit stays in force after this function. VECTOR comes last, so a run that gets
        // through leaves the fastest path allowed.
        bits::limit_path(path);
        Probe probe(g);
        for (int side : {WHITE, BLACK}) {
            const std::vector<Listed> walked = walked_moves(g, side);
            // ASSERT leaves only this function, and the caller goes on with its next position.
            // With a wrong list the flips below are not worth comparing.
            ASSERT_EQ(probe.moves(side), walked) << "side " << side << " path " << int(path);
            expect_same_flips(probe, g, side);
        }
    }
}

class Generators : public ::testing::TestWithParam<Size> {};

TEST_P(Generators, ListTheSameMovesInTheSameOrderWithTheSameFlips) {
    const Size size = GetParam();
    // The seed comes from the size (8x10 gives 810), so the positions repeat from run to run. One
    // generator serves all the shapes in turn, so adding or dropping a case changes the positions
    // after it.
    vocab::Random r{uint32_t(size.width * 100 + size.height)};
    for (int shape = 0; shape < CORNER_SHAPES; ++shape) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << " shape " << shape);
        for (int plies : {0, 5, 20, 60, 400}) {
            auto g = start(size, shape);
            play_randomly(*g, r, plies);
            random_weights(*g, r);
            compare_generators(*g, r.state);
        }
        for (int empty_share : {10, 40, 70}) {
            auto g = start(size, shape);
            scatter_discs(*g, r, empty_share);
            random_weights(*g, r);
            compare_generators(*g, r.state);
        }
    }
}

// gtest allows only letters, digits and underscores in these names and wants them unique within a
// suite, so all_sizes must not list a size twice.
std::string size_name(const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(EverySize, Generators, ::testing::ValuesIn(all_sizes()), size_name);

// The leaf count as the rules give it, one try_move per square.
uint64_t walked_perft(ReversiGame& g, int side, int depth, bool passed) {
    const Tally t = count_board(g);
    // A full board is one leaf, however much depth is left.
    if (depth == 0 || t.white + t.black >= g.playable_squares) return 1;
    uint64_t leaves = 0;
    const auto moves = legal_squares(g, side);
    for (const auto& [x, y] : moves) {
        // Saving the board is enough, because the side, the depth and the pass travel as
        // arguments.
        const auto saved = g.board;
        try_move(g, x, y, side, FLIP);
        g.board[square_index(g, x, y)] = int16_t(side);
        leaves += walked_perft(g, opponent(side), depth - 1, false);
        g.board = saved;
    }
    if (!moves.empty()) return leaves;
    // With no move for either side the game is over and counts as one leaf at any depth. Otherwise
    // the pass uses up a ply, so at depth 1 it ends as one leaf too.
    if (passed || !has_legal_move(g, opponent(side))) return 1;
    return walked_perft(g, opponent(side), depth - 1, true);
}

class PerftCounts : public ::testing::TestWithParam<Size> {};

TEST_P(PerftCounts, EqualTheCountOfTheRules) {
    const Size size = GetParam();
    vocab::Random r{uint32_t(size.width * 31 + size.height)};
    for (int shape = 0; shape < CORNER_SHAPES; ++shape) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height << " shape " << shape);
        auto g = start(size, shape);
        EXPECT_EQ(perft(*g, 3), walked_perft(*g, g->side_to_move, 3, false));
        play_randomly(*g, r, size.width * size.height / 2);
        EXPECT_EQ(perft(*g, 3), walked_perft(*g, g->side_to_move, 3, false));
        auto late = start(size, shape);
        // On 8 x 8 this plays up to 58 plies. With few squares left, depth 8 can reach full boards
        // and passes while the tree stays small.
        play_randomly(*late, r, size.width * size.height - 6);
        EXPECT_EQ(perft(*late, 8), walked_perft(*late, late->side_to_move, 8, false));
    }
}

INSTANTIATE_TEST_SUITE_P(EverySize, PerftCounts, ::testing::ValuesIn(all_sizes()), size_name);

// The portable path and those with the population count instruction and AVX2
// search alike (a path the processor lacks runs as the next slower one).
TEST(SearchPaths, AgreeOnEveryValueAndNodeCount) {
    const bits::Path paths[] = {bits::Path::PORTABLE, bits::Path::POPCNT, bits::Path::VECTOR};
    vocab::Random r{99};
    for (Size size : {Size{8, 8}, Size{6, 6}, Size{12, 12}, Size{19, 19}, Size{4, 16}}) {
        for (int shape : {0, 7, 9}) {
            auto g = start(size, shape);
            play_randomly(*g, r, size.width * size.height / 3);
            const Tally t = count_board(*g);
            // The weights are set from the discs now on the board, so this has to follow the
            // random play.
            set_weight_counts(*g, t.white, t.black);
            int value[3], nodes[3], x[3], depth[3];
            for (int fast = 0; fast < 3; ++fast) {
                bits::limit_path(paths[fast]);
                // Each path searches its own copy, so nothing that one search changes in the game
                // can reach the next.
                auto copy = std::make_unique<ReversiGame>(*g);
                Probe probe(*copy);
                value[fast] = search_position(probe.ctx, 80);
                nodes[fast] = int(probe.search->nodes);
                // Packs the best move's two coordinates into one number; 32 is more than the
                // largest row here, 19, so no two squares share one. Column 3, row 5 gives 101.
                x[fast] = probe.search->ply_state[1].best_x * 32 + probe.search->ply_state[1].best_y;
                depth[fast] = probe.search->max_ply;
                EXPECT_EQ(copy->board, g->board);
            }
            bits::limit_path(bits::Path::VECTOR);
            // Shows that a real search took place, since three searches that stopped at once would
            // agree as well.
            EXPECT_GT(nodes[0], 1);
            for (int fast = 1; fast < 3; ++fast) {
                EXPECT_EQ(value[fast], value[0]);
                EXPECT_EQ(nodes[fast], nodes[0]);
                EXPECT_EQ(x[fast], x[0]);
                EXPECT_EQ(depth[fast], depth[0]);
            }
        }
    }
}

}  // namespace

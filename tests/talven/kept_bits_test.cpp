// The generation from the kept bits against the square by square scan, on
// random positions of every board size, corner, numbering and rule set.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "perft.h"
#include "search.h"
#include "vocab/random.h"

using namespace talven;

namespace {

struct Entry {
    int from, offset, captured;
    bool operator==(const Entry&) const = default;
};

// Equality goes entry by entry through the vector, so two generators must agree on the order of
// the moves as well as on the moves themselves.
struct Listing {
    std::vector<Entry> entries;
    int capture_found;
    bool operator==(const Listing&) const = default;
};

// GoogleTest finds this function through the argument's namespace and uses it in failure messages.
// A simple move from square 30 with offset 11 prints as 30+11x0.
void PrintTo(const Listing& l, std::ostream* os) {
    *os << (l.capture_found ? "captures" : "moves");
    for (const Entry& e : l.entries) *os << " " << e.from << "+" << e.offset << "x" << e.captured;
}

Listing listing(const MoveList& m) {
    Listing l{{}, m.capture_found};
    // Entries are 1-based above the list's base: with base 0 and three moves they are 1, 2 and 3.
    for (int i = 1; i <= m.move_count; ++i) {
        const int k = m.base + i;
        // A man's captured field is not part of its move.
        l.entries.push_back({m.from[k], m.offset[k], m.capture_found ? m.captured[k] : 0});
    }
    return l;
}

// Besides labelling failures, this text serves as a snapshot of a position: the perft and search
// test compares it before and after to see that each square and the side to move came back.
std::string describe(const Board& b) {
    std::string s = std::to_string(b.width) + "x" + std::to_string(b.height) + " parity " +
                    std::to_string(b.settings.corner_parity) + " rules " + std::to_string(b.settings.rule_set) +
                    " from_low " + std::to_string(b.settings.number_from_low) + " side " +
                    std::to_string(b.side_to_move) + ":";
    for (int n = 1; n <= b.playable_count; ++n) s += " " + std::to_string(b.squares[b.playable_squares[n]]);
    return s;
}

// A man never stands on its own crowning row.
// kings: the share of kings among the pieces, in percent.
int16_t random_code(vocab::Random& r, const Board& b, int square, int kings) {
    if (r.next() % 100 < 55) return SQ_EMPTY;
    const int16_t side = r.next() % 2 ? SIDE_WHITE : SIDE_BLACK;
    const int16_t code = static_cast<int16_t>(r.next() % 100 < kings ? side | 1 : side);
    // The crowning row turns a man into a king whatever the draw said, so even a low kings
    // percentage leaves some kings there.
    if (!is_king(code) && (b.crown_row[square] & code)) return static_cast<int16_t>(code | 1);
    return code;
}

// A random board of any size and rules, filled with random pieces.
void random_position(Board& b, vocab::Random& r, int kings = 50) {
    // The order matters: the rule defaults come first, three positions in four then override the
    // board's shape, and setup_board follows because the playable squares and crowning rows used
    // below must fit the final settings.
    b.settings = Settings{};
    b.settings.build = talven_test::TEST_BUILD;
    apply_rule_defaults(b.settings, static_cast<RuleSet>(r.next() % 4));
    if (r.next() % 4 != 0) {
        b.settings.board_width = static_cast<int16_t>(MIN_SIDE + r.next() % (MAX_SIDE - MIN_SIDE + 1));
        b.settings.board_height = static_cast<int16_t>(MIN_SIDE + r.next() % (MAX_SIDE - MIN_SIDE + 1));
        b.settings.corner_parity = static_cast<int16_t>(r.next() % 2);
        b.settings.number_from_low = static_cast<int16_t>(r.next() % 2);
        b.settings.men_per_side = default_men(b.settings.board_width, b.settings.board_height);
    }
    setup_board(b);
    for (int n = 1; n <= b.playable_count; ++n) {
        const int square = b.playable_squares[n];
        b.squares[square] = random_code(r, b, square, kings);
    }
    b.side_to_move = r.next() % 2 ? SIDE_WHITE : SIDE_BLACK;
    b.from_start = 0;
    // The squares were written directly, so the piece counts have to be taken again.
    count_pieces(b);
}

// The side's kings made men again where a man may stand.
void crown_none(Board& b, int16_t side) {
    for (int n = 1; n <= b.playable_count; ++n) {
        const int square = b.playable_squares[n];
        const int16_t code = b.squares[square];
        // Kings on their own crowning row stay kings, so the side may still have some afterwards.
        if (code == (side | 1) && !(b.crown_row[square] & side)) b.squares[square] = side;
    }
    count_pieces(b);
}

// Pieces of the other side taken earlier in a sequence of the side to move:
// their squares emptied and pushed on the capture stack.
void take_some_pieces(Board& b, vocab::Random& r) {
    const int16_t enemy = opponent_of(b.side_to_move);
    for (int n = 1; n <= b.playable_count; ++n) {
        const int square = b.playable_squares[n];
        if ((b.squares[square] & enemy) && r.next() % 3 == 0) {
            b.squares[square] = SQ_EMPTY;
            push_capture(b, square);
        }
    }
    count_pieces(b);
}

constexpr int POSITIONS = 3000;

}  // namespace

TEST(KeptBits, GenerationFromBitsListsTheScansMovesInOrder) {
    auto b = talven_test::new_heap_board();
    auto fast = std::make_unique<MoveList>();
    auto slow = std::make_unique<MoveList>();
    vocab::Random r{20270103};
    int captures = 0, sequences = 0;
    for (int t = 0; t < POSITIONS; ++t) {
        random_position(*b, r);
        const bool in_sequence = r.next() % 4 == 0;
        if (in_sequence) take_some_pieces(*b, r);
        // Counted from the stack and not from in_sequence, because the draw may have picked no
        // enemy piece at all.
        sequences += b->capture_stack.top > 0;
        fast->base = slow->base = 0;
        fast->pieces_to_find = slow->pieces_to_find = -1;
        // The scan reads only the squares, where a piece taken earlier already looks empty.
        // Marking those squares dead keeps them blocked until both comparisons are done; the mark
        // is removed before the position is used further.
        mark_sequence(*b, SQ_DEAD);
        walk_side_moves(*b, *slow);
        generate_side_moves(*b, *fast);
        const Listing expected = listing(*slow);
        ASSERT_EQ(listing(*fast), expected) << describe(*b);
        // The search's way: bits kept, the sequence blocked from the stack.
        sync_kept_bits(*b);
        generate_side_moves(*b, *fast, read_side(*b));
        ASSERT_EQ(listing(*fast), expected) << describe(*b);
        mark_sequence(*b, SQ_EMPTY);
        captures += expected.capture_found;
        if (b->capture_stack.top == 0) {
            EXPECT_EQ(side_has_capture(*b), expected.capture_found != 0) << describe(*b);
            // count_simple_moves answers -1 when the side has a capture, and otherwise the length
            // of the list.
            EXPECT_EQ(count_simple_moves(*b), expected.capture_found ? -1 : int(expected.entries.size()))
                << describe(*b);
        }
    }
    // The random positions reach both kinds of list and sequences in progress.
    EXPECT_GT(captures, POSITIONS / 4);
    EXPECT_LT(captures, POSITIONS * 3 / 4 + POSITIONS / 8);
    EXPECT_GT(sequences, POSITIONS / 10);
}

TEST(KeptBits, EveryBoardFitsThePaddedWordAndEachDiagonalIsOneShift) {
    Board b = talven_test::new_board();
    for (int w = MIN_SIDE; w <= MAX_SIDE; ++w) {
        for (int h = MIN_SIDE; h <= MAX_SIDE; ++h) {
            for (int parity = 0; parity <= 1; ++parity) {
                b.settings.board_width = static_cast<int16_t>(w);
                b.settings.board_height = static_cast<int16_t>(h);
                b.settings.corner_parity = static_cast<int16_t>(parity);
                b.settings.men_per_side = 1;
                setup_board(b);
                const PaddedLayout& p = b.padded;
                // As many set bits as playable squares: with the shift checks below, this shows
                // that the 64-bit word has room for the whole board.
                ASSERT_EQ(__builtin_popcountll(p.playable), b.playable_count) << w << "x" << h;
                const int directions[4] = {b.NW, b.NE, b.SW, b.SE};
                // Runs parallel to directions: entry j of both arrays is the same diagonal, and
                // opposite diagonals are the same shift with the sign reversed.
                const int shifts[4] = {-p.long_shift, -p.short_shift, p.short_shift, p.long_shift};
                for (int n = 1; n <= b.playable_count; ++n) {
                    const int square = b.playable_squares[n];
                    for (int j = 0; j < 4; ++j) {
                        // The mask drops a bit that was shifted off the board into the padding,
                        // which is why a dead neighbour is expected to give 0.
                        const uint64_t moved = shift_by(padded_bit(p, square), shifts[j]) & p.playable;
                        const int to = square + directions[j];
                        const uint64_t expected = b.squares[to] == SQ_DEAD ? 0 : padded_bit(p, to);
                        ASSERT_EQ(moved, expected) << w << "x" << h << " square " << square << " direction " << j;
                    }
                }
            }
        }
    }
}

void expect_bits_of_squares(const Board& b) {
    // Rebuilds the bits from the squares and compares them with the ones carried along in the
    // board, so a step that updated one but not the other shows up.
    const KeptBits squares = read_kept_bits(b, b.padded);
    EXPECT_EQ(b.kept.black, squares.black) << describe(b);
    EXPECT_EQ(b.kept.white, squares.white) << describe(b);
    EXPECT_EQ(b.kept.kings, squares.kings) << describe(b);
}

TEST(KeptBits, PerftAndSearchLeaveTheBitsAsTheSquaresHoldThem) {
    auto e = std::make_unique<talven_test::Engine>();
    vocab::Random r{7};
    for (int t = 0; t < 40; ++t) {
        random_position(e->board, r);
        const std::string before = describe(e->board);
        perft(e->board, e->moves, 3);
        expect_bits_of_squares(e->board);
        e->set_untimed(30);
        search_root(e->ctx);
        EXPECT_EQ(describe(e->board), before);
        expect_bits_of_squares(e->board);
    }
}

namespace {

// Perft from the lists of the square by square scan, each step played out
// on the squares alone.
uint64_t listed_perft(Board& b, MoveList& m, int depth, int ply, bool continuation) {
    // For a continuation the caller has already put the filtered list at m.base, so nothing is
    // generated here. Otherwise the list comes from the scan, with the sequence's squares blocked
    // while it runs.
    if (!continuation) {
        m.pieces_to_find = -1;
        mark_sequence(b, SQ_DEAD);
        walk_side_moves(b, m);
        if (m.capture_found) filter_captures(b, m, ply);
        mark_sequence(b, SQ_EMPTY);
    }
    int16_t* sq = b.squares.data();
    // Deeper calls overwrite the list's base, count and capture flag, so they are kept in locals
    // and written back after each move.
    const int n = m.move_count, base = m.base;
    const int16_t side = b.side_to_move, capture_found = m.capture_found;
    uint64_t total = 0;
    for (int i = 1; i <= n; ++i) {
        const int k = base + i;
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = sq[from];
        const int jumped = capture_found ? jumped_square(m, k, piece) : 0;
        const int16_t taken = sq[jumped];
        sq[from] = SQ_EMPTY;
        sq[to] = piece;
        if (jumped) sq[jumped] = SQ_EMPTY;
        // A simple move pushes 0, so each step adds exactly one entry and the single pop below
        // suits both kinds of move.
        push_capture(b, jumped);
        const bool crowns = reaches_crown(b, piece, to);
        // Under this rule the man goes on jumping as a king. Without it, it stays a man while
        // continuations are generated and is crowned only when the sequence ends on that square.
        if (crowns && b.rules.rules_crown_mid_capture) sq[to] = piece | 1;
        // The next list goes above this one: with base 0 and 5 moves its entries start at 6, so
        // the moves still to be tried here survive.
        m.base = base + n;
        bool more = false;
        if (jumped) {
            generate_continuation(b, m, to);
            more = m.move_count > 0;
            if (more) {
                mark_sequence(b, SQ_DEAD);
                filter_captures(b, m, ply + 1);
                mark_sequence(b, SQ_EMPTY);
            }
        }
        if (crowns && !more) sq[to] = piece | 1;
        if (more) {
            // A further jump belongs to the same move, so neither the depth nor the side changes.
            // A route of two jumps therefore counts once at depth 1.
            total += listed_perft(b, m, depth, ply + 1, true);
        } else if (depth == 1) {
            ++total;
        } else {
            b.side_to_move = opponent_of(side);
            total += listed_perft(b, m, depth - 1, ply + 1, false);
            b.side_to_move = side;
        }
        --b.capture_stack.top;
        m.base = base;
        m.move_count = n;
        m.capture_found = capture_found;
        sq[to] = SQ_EMPTY;
        sq[from] = piece;
        if (jumped) sq[jumped] = taken;
    }
    return total;
}

}  // namespace

TEST(KeptBits, CaptureRoutesCountedInOnePassEqualTheRoutesPlayedOut) {
    auto b = talven_test::new_heap_board();
    auto m = std::make_unique<MoveList>();
    vocab::Random r{1997};
    int positions = 0, branching = 0, men_only = 0;
    while (positions < 800) {
        random_position(*b, r);
        if (r.next() % 2) crown_none(*b, b->side_to_move);
        b->rules.rules_no_capture_filter = static_cast<int16_t>(r.next() % 5 == 0);
        m->base = 0;
        m->pieces_to_find = -1;
        generate_side_moves(*b, *m);
        if (!m->capture_found) continue;
        ++positions;
        // The routes are counted from the list before filter_captures thins it; the playing out
        // below needs the filtered one.
        const uint64_t counted = count_capture_routes(*b, *m, 1);
        filter_captures(*b, *m, 1);
        // The filtered list as a continuation: its routes played out.
        const uint64_t played = listed_perft(*b, *m, 1, 1, true);
        ASSERT_EQ(counted, played) << describe(*b) << " no filter " << b->rules.rules_no_capture_filter;
        // A side without a king is counted on the bits alone where it can be.
        const int64_t on_bits = count_men_capture_routes(*b, read_side(*b), 1);
        // A negative result means that the position cannot be counted on the bits alone, so there
        // is nothing to compare.
        if (on_bits >= 0) {
            ++men_only;
            ASSERT_EQ(static_cast<uint64_t>(on_bits), played) << describe(*b);
        }
        // listed_perft has put move_count back, so this compares routes with first jumps: two
        // first jumps leading to three routes count as branching.
        branching += played > static_cast<uint64_t>(m->move_count);
    }
    // Many positions have routes that branch after the first jump; many are
    // counted on the bits.
    EXPECT_GT(branching, 50);
    EXPECT_GT(men_only, 100);
}

TEST(KeptBits, PerftEqualsThePerftOfTheScansLists) {
    auto b = talven_test::new_heap_board();
    auto m = std::make_unique<MoveList>();
    vocab::Random r{31};
    for (int t = 0; t < 1500; ++t) {
        // Few kings as often as many: most nodes are then counted on the bits.
        random_position(*b, r, t % 2 ? 5 : 50);
        const int depth = 1 + static_cast<int>(r.next() % 4);
        m->base = 0;
        const uint64_t listed = listed_perft(*b, *m, depth, 1, false);
        // listed_perft takes back its moves and restores the list's base, so perft starts from the
        // same position and an equally fresh list.
        ASSERT_EQ(perft(*b, *m, depth), listed) << describe(*b) << " depth " << depth;
    }
}

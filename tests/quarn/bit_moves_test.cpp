// The generation from the piece bits against the scan over the squares, on
// random positions of every board size and corner colour: the same moves
// in the same order, the same counts, and bits that follow the squares.
#include <random>
#include <string>

#include "fixtures.h"
#include "games/quarn/perft.h"

using namespace quarn;
using quarn_test::set_position;

namespace {

// An empty board of the size, then about density eighths of the playable
// squares filled with pieces of any kind, men on the far rows included.
void random_position(Board& b, std::mt19937& rng, int width, int height, int parity, int density) {
    set_position(b, "", MODE_NORMAL, width, height, parity);
    const int16_t codes[] = {BLACK_MAN, WHITE_MAN, BLACK_MAN, WHITE_MAN, BLACK_KING, WHITE_KING};
    for (int n = 1; n <= b.playable_count; ++n) {
        const bool filled = static_cast<int>(rng() % 8) < density;
        b.squares[b.playable_squares[n]] = filled ? codes[rng() % 6] : SQ_EMPTY;
    }
    b.side_to_move = rng() % 2 ? SIDE_BLACK : SIDE_WHITE;
    b.from_start = 0;
    count_pieces(b);
}

std::string block_text(const MoveList& m) {
    std::string text = "n=" + std::to_string(m.move_count) + " c=" + std::to_string(m.capture_found) +
                       " p=" + std::to_string(m.pieces_to_find) + (m.overflow ? " full" : "") + ":";
    for (int i = 1; i <= m.move_count; ++i) {
        const int k = m.base + i;
        text += " " + std::to_string(m.from[k]) + "/" + std::to_string(m.offset[k]) + "/" +
                std::to_string(m.captured[k]) + "/" + std::to_string(m.score[k]);
    }
    return text;
}

// The list both ways from the same stale list contents at the same base.
template <class Generate>
std::string listed(const Board& b, MoveList& m, int base, int16_t pieces_to_find, Generate&& generate) {
    for (int k = 0; k <= MOVE_LIST_SIZE; ++k) m.from[k] = m.offset[k] = m.captured[k] = m.score[k] = 7;
    m.base = base;
    m.pieces_to_find = pieces_to_find;
    m.overflow = false;
    m.capture_found = 1;
    m.move_count = 3;
    generate(b, m);
    return block_text(m);
}

// perft over the squares alone with the scan generator.
uint64_t reference_perft(Board& b, MoveList& m, int depth, bool listed_already = false) {
    if (!listed_already) {
        m.pieces_to_find = -1;
        generate_side_moves_by_squares(b, m);
    }
    const int n = m.move_count, base = m.base;
    const bool captures = m.capture_found != 0;
    const int16_t side = b.side_to_move;
    uint64_t total = 0;
    for (int k = base + 1; k <= base + n; ++k) {
        const int from = m.from[k], to = from + m.offset[k];
        const int16_t piece = b.squares[from];
        const int jumped = captures ? from + m.offset[k] / 2 : 0;
        const int16_t taken = b.squares[jumped];
        const bool crowned = crowns_on(b, piece, to);
        b.squares[from] = SQ_EMPTY;
        b.squares[to] = crowned ? static_cast<int16_t>(piece | 1) : piece;
        if (captures) b.squares[jumped] = SQ_EMPTY;
        m.base = base + n;
        bool more = false;
        if (captures && !crowned) {
            generate_piece_captures_by_squares(b, m, to);
            more = m.move_count > 0;
        }
        if (more) {
            total += reference_perft(b, m, depth, true);
        } else if (depth == 1) {
            ++total;
        } else {
            b.side_to_move = opponent_of(side);
            total += reference_perft(b, m, depth - 1);
            b.side_to_move = side;
        }
        m.base = base;
        talven::take_back_step(b, from, to, piece, jumped, taken);
    }
    return total;
}

// The bits as they stand against the bits read again from the squares.
void expect_bits_follow_squares(const Board& b, const std::string& where) {
    Board fresh = b;
    count_pieces(fresh);
    EXPECT_EQ(b.pieces.men, fresh.pieces.men) << where;
    EXPECT_EQ(b.pieces.kings, fresh.pieces.kings) << where;
}

struct BoardShape {
    int width, height, parity;
    std::string name() const {
        return std::to_string(width) + "x" + std::to_string(height) + " parity " + std::to_string(parity);
    }
};

template <class Check>
void for_every_shape(Check&& check) {
    for (int width = MIN_SIDE; width <= MAX_SIDE; ++width) {
        for (int height = MIN_SIDE; height <= MAX_SIDE; ++height) {
            for (int parity = 0; parity <= 1; ++parity) check(BoardShape{width, height, parity});
        }
    }
}

// Every playable square has a bit of its own, rising with the index; a
// diagonal step is one shift, and a step off the playable squares lands on
// no playable bit.
TEST(QuarnBitMoves, EachDiagonalStepIsOneShift) {
    for_every_shape([](const BoardShape& shape) {
        Board b;
        set_position(b, "", MODE_NORMAL, shape.width, shape.height, shape.parity);
        const BitLayout& l = b.bits;
        EXPECT_EQ(__builtin_popcountll(l.playable), b.playable_count) << shape.name();
        const int steps[4][2] = {
            {b.NW, -l.long_step}, {b.NE, -l.short_step}, {b.SW, l.short_step}, {b.SE, l.long_step}};
        int previous = 64;
        for (int n = 1; n <= b.playable_count; ++n) {
            const int square = b.playable_squares[n], k = l.bit_of[square];
            ASSERT_TRUE(k >= 0 && k < previous) << shape.name() << " square " << n;
            previous = k;
            EXPECT_EQ(l.square_of[k], square);
            EXPECT_EQ((l.crowning >> k) & 1, b.crown_row[square] != 0 ? 1u : 0u) << shape.name() << " square " << n;
            for (const auto& step : steps) {
                const int target = square + step[0], shifted = k + step[1];
                if (b.squares[target] == SQ_DEAD) {
                    EXPECT_TRUE(shifted < 0 || shifted > 63 || !((l.playable >> shifted) & 1)) << shape.name();
                } else {
                    EXPECT_EQ(l.bit_of[target], shifted) << shape.name() << " square " << n;
                }
            }
        }
    });
}

TEST(QuarnBitMoves, SideListsMatchTheSquareScanInOrder) {
    std::mt19937 rng(24);
    Board b;
    MoveList fast, slow;
    int captures = 0, kings_moved = 0;
    for_every_shape([&](const BoardShape& shape) {
        for (int trial = 0; trial < 60; ++trial) {
            random_position(b, rng, shape.width, shape.height, shape.parity, 1 + trial % 7);
            const int base = static_cast<int>(rng() % 700);
            const int16_t to_find = trial % 3 == 0 ? -1 : static_cast<int16_t>(side_piece_count(b, b.side_to_move));
            const std::string want = listed(b, slow, base, to_find, generate_side_moves_by_squares);
            const std::string where = shape.name() + " trial " + std::to_string(trial);
            ASSERT_EQ(listed(b, fast, base, to_find, generate_side_moves), want) << where;
            EXPECT_EQ(side_has_capture(b), slow.capture_found != 0) << where;
            captures += slow.capture_found;
            kings_moved += slow.move_count > 0 && is_king(b.squares[slow.from[base + 1]]);
        }
    });
    // The random positions reach both kinds of list and kings.
    EXPECT_GT(captures, 1000);
    EXPECT_GT(kings_moved, 1000);
}

// The jumps of every piece on the board, both ways, at the given base.
void expect_same_piece_captures(const Board& b, MoveList& fast, MoveList& slow, int base, const std::string& where) {
    for (int n = 1; n <= b.playable_count; ++n) {
        const int square = b.playable_squares[n];
        if (!is_piece(b.squares[square])) continue;
        const auto by_squares = [square](const Board& on, MoveList& m) {
            generate_piece_captures_by_squares(on, m, square);
        };
        const auto by_bits = [square](const Board& on, MoveList& m) { generate_piece_captures(on, m, square); };
        const std::string want = listed(b, slow, base, 5, by_squares);
        EXPECT_EQ(listed(b, fast, base, 5, by_bits), want) << where << " square " << n;
    }
}

TEST(QuarnBitMoves, PieceCapturesMatchTheSquareScan) {
    std::mt19937 rng(4);
    Board b;
    MoveList fast, slow;
    for_every_shape([&](const BoardShape& shape) {
        for (int trial = 0; trial < 10; ++trial) {
            random_position(b, rng, shape.width, shape.height, shape.parity, 5);
            expect_same_piece_captures(b, fast, slow, 40, shape.name());
        }
    });
}

// Where the list could run full the scan does the work, and the list ends
// with the same entries and the same overflow mark.
TEST(QuarnBitMoves, ANearlyFullListEndsTheSameWay) {
    std::mt19937 rng(7);
    Board b;
    MoveList fast, slow;
    for (int trial = 0; trial < 400; ++trial) {
        random_position(b, rng, 10, 10, trial % 2, 3 + trial % 5);
        const int base = MOVE_LIST_SIZE - static_cast<int>(rng() % 40);
        const std::string want = listed(b, slow, base, -1, generate_side_moves_by_squares);
        EXPECT_EQ(listed(b, fast, base, -1, generate_side_moves), want) << trial;
        expect_same_piece_captures(b, fast, slow, MOVE_LIST_SIZE - static_cast<int>(rng() % 6), std::to_string(trial));
    }
}

// The counts of the last ply (with and without the processor's population
// count) and perft through the bits against perft over the squares alone.
TEST(QuarnBitMoves, CountsAndPerftMatchTheSquareScan) {
    std::mt19937 rng(12);
    Board b;
    MoveList m;
    for_every_shape([&](const BoardShape& shape) {
        for (int trial = 0; trial < 12; ++trial) {
            random_position(b, rng, shape.width, shape.height, shape.parity, 2 + trial % 5);
            const std::string where = shape.name() + " trial " + std::to_string(trial);
            m.base = 0;
            const uint64_t one = reference_perft(b, m, 1);
            EXPECT_EQ(count_complete_moves_plain(b), one) << where;
            EXPECT_EQ(count_complete_moves(b), one) << where;
            const int depth = 2 + trial % 3;
            m.base = 0;
            const uint64_t want = reference_perft(b, m, depth);
            ASSERT_EQ(perft(b, m, depth), want) << where << " depth " << depth;
            ASSERT_EQ(perft_plain(b, m, depth), want) << where << " depth " << depth;
            expect_bits_follow_squares(b, where);
        }
    });
}

// Game moves, perft and searches in every mode leave the bits in step with
// the squares (inside the search the results of search_test and the tool
// tests pin them).
TEST(QuarnBitMoves, BitsFollowGameMovesPerftAndSearch) {
    std::mt19937 rng(99);
    int played = 0, searched = 0;
    const BoardShape shapes[] = {{8, 8, 0}, {8, 8, 1}, {10, 10, 1}, {7, 9, 0}, {5, 4, 1}, {9, 10, 0}};
    const int16_t modes[] = {MODE_NORMAL, MODE_KAMIKAZI, MODE_KING_RACE};
    for (const BoardShape& shape : shapes) {
        for (const int16_t mode : modes) {
            auto e = quarn_test::make_engine();
            Board& b = e->board;
            set_position(b, "", mode, shape.width, shape.height, shape.parity);
            const std::string where = shape.name() + " mode " + std::to_string(mode);
            for (int ply = 0; ply < 40 && game_over_test(b, e->moves) == 0; ++ply) {
                // A capture goes on with the same piece.
                if (b.continuation) generate_piece_captures(b, e->moves, b.last_step_to);
                const int pick = 1 + static_cast<int>(rng() % static_cast<unsigned>(e->moves.move_count));
                const int from = e->moves.from[pick], to = from + e->moves.offset[pick];
                ASSERT_EQ(play_game_move(b, e->moves, from, to, nullptr), 0) << where;
                ++played;
                expect_bits_follow_squares(b, where + " after a game move");
                if (!b.continuation) b.side_to_move = opponent_of(b.side_to_move);
                if (ply % 8 == 3) {
                    perft(b, e->moves, 3);
                    expect_bits_follow_squares(b, where + " after perft");
                }
                if (ply % 8 == 5) {
                    e->untimed(40);
                    search_root(e->ctx);
                    expect_bits_follow_squares(b, where + " after a search");
                    searched += e->search.eval.positions > 0;
                }
            }
        }
    }
    EXPECT_GT(played, 300);
    EXPECT_GT(searched, 40);
}

}  // namespace

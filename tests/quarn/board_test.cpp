/*
 * Tests the numbering, scan orders, crowning rows and FEN reading of a Board for several sizes and
 * corner parities. The boards come from set_position, which fills in the settings and then calls
 * setup_board for an empty FEN or load_fen for any other. Square numbers start at 1 on the bottom
 * right, while the squares array is indexed by what square_index returns; playable_squares turns a
 * number into an index and square_number turns it back.
 */
#include "fixtures.h"

using namespace quarn;
using quarn_test::set_position;

namespace {

TEST(QuarnBoard, StartPositionNumbersFromTheBottomRight) {
    Board b;
    set_position(b, "");
    ASSERT_EQ(b.playable_count, 32);
    EXPECT_EQ(b.playable_squares[1], square_index(b, 8, 7));
    EXPECT_EQ(b.playable_squares[4], square_index(b, 8, 1));
    EXPECT_EQ(b.playable_squares[32], square_index(b, 1, 2));
    EXPECT_EQ(b.side_to_move, SIDE_BLACK);
    EXPECT_EQ(b.standard_board, 1);
    for (int n = 1; n <= 32; ++n) {
        const int16_t expected = n <= 12 ? BLACK_MAN : (n >= 21 ? WHITE_MAN : SQ_EMPTY);
        EXPECT_EQ(b.squares[b.playable_squares[n]], expected) << n;
        EXPECT_EQ(b.square_number[b.playable_squares[n]], n);
    }
    for (int k = 1; k <= PLAYABLE_SENTINELS; ++k) EXPECT_EQ(b.playable_squares[32 + k], 1);
}

TEST(QuarnBoard, BothFarRowsCrown) {
    Board b;
    set_position(b, "", MODE_NORMAL, 6, 7);
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 6; ++c) {
            // The flag does not tell the colours apart, and it covers the whole row, unplayable
            // squares included.
            EXPECT_EQ(b.crown_row[square_index(b, r, c)], (r == 1 || r == 7) ? 1 : 0) << r << "," << c;
        }
    }
}

TEST(QuarnBoard, MenAndStandardBoardFollowTheSize) {
    struct Case {
        int width, height, parity, men, standard;
    };
    // In these cases the men fill (height - 2) / 2 rows of width / 2 squares: 6 x 8 gives 3 * 3 =
    // 9, and 4 x 4 gives 1 * 2 = 2. The second case keeps 12 men but is not standard, because the
    // flag depends on the corner as well as the size.
    const Case cases[] = {{8, 8, 0, 12, 1}, {8, 8, 1, 12, 0}, {4, 4, 0, 2, 0}, {6, 8, 0, 9, 0}, {10, 8, 0, 15, 0}};
    for (const Case& c : cases) {
        Board b;
        set_position(b, "", MODE_NORMAL, c.width, c.height, c.parity);
        EXPECT_EQ(b.settings.men_per_side, c.men) << c.width << "x" << c.height;
        EXPECT_EQ(b.standard_board, c.standard) << c.width << "x" << c.height;
        count_pieces(b);
        EXPECT_EQ(side_piece_count(b, SIDE_BLACK), c.men);
        EXPECT_EQ(side_piece_count(b, SIDE_WHITE), c.men);
    }
}

TEST(QuarnBoard, OtherParityPutsSquareOneInTheCorner) {
    Board b;
    set_position(b, "", MODE_NORMAL, 8, 8, 1);
    EXPECT_EQ(b.playable_squares[1], square_index(b, 8, 8));
    EXPECT_EQ(b.playable_squares[32], square_index(b, 1, 1));
}

// 8 x 8: Black scans in numbering order, White from square 32 back; the
// pieces are counted after rows 5, 6 and 7.
TEST(QuarnBoard, StandardScanOrdersRunByRows) {
    Board b;
    set_position(b, "");
    const talven::ScanOrder& black = b.scan_order[0];
    const talven::ScanOrder& white = b.scan_order[1];
    for (int k = 0; k < 32; ++k) {
        // The scan order counts from 0 and playable_squares from 1, so k = 0 pairs Black's first
        // entry with square 1 and White's with square 32.
        EXPECT_EQ(black.squares[k], b.playable_squares[k + 1]) << k;
        EXPECT_EQ(white.squares[k], b.playable_squares[32 - k]) << k;
    }
    ASSERT_EQ(black.block_count, 4);
    // An end is the number of entries scanned so far, so 20 means five rows of four. White runs
    // backwards, and its first block covers 32 down to 13.
    const int ends[] = {20, 24, 28, 32};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(black.block_end[j], ends[j]);
        EXPECT_EQ(white.block_end[j], ends[j]);
    }
}

TEST(QuarnBoard, OtherBoardsScanInBlocksOfFourForBothSides) {
    Board b;
    set_position(b, "", MODE_NORMAL, 7, 5);
    const int p = b.playable_count;
    for (int s = 0; s < 2; ++s) {
        const talven::ScanOrder& order = b.scan_order[s];
        EXPECT_EQ(order.block_count, (p + 3) / 4);
        // Going to the end of the last block instead of to p means that slots past the last
        // square, if the block reaches that far, must match the sentinels in playable_squares.
        for (int k = 0; k < order.block_end[order.block_count - 1]; ++k) {
            EXPECT_EQ(order.squares[k], b.playable_squares[k + 1]) << k;
        }
    }
}

TEST(QuarnBoard, FenReadsQuarnNumbersAndRejectsJunk) {
    Board b;
    set_position(b, "W:W21,K30:B1,K7");
    EXPECT_EQ(b.side_to_move, SIDE_WHITE);
    EXPECT_EQ(b.squares[b.playable_squares[21]], WHITE_MAN);
    EXPECT_EQ(b.squares[b.playable_squares[30]], WHITE_KING);
    EXPECT_EQ(b.squares[b.playable_squares[1]], BLACK_MAN);
    EXPECT_EQ(b.squares[b.playable_squares[7]], BLACK_KING);
    EXPECT_EQ(b.from_start, 0);
    EXPECT_FALSE(load_fen(b, "W:W33:B1"));
    EXPECT_FALSE(load_fen(b, "X:W1"));
    // The position loaded first had four pieces, so a recount of 0 shows that a refused FEN does
    // not leave the old position standing.
    count_pieces(b);
    EXPECT_EQ(side_piece_count(b, SIDE_WHITE) + side_piece_count(b, SIDE_BLACK), 0);
}

TEST(QuarnBoard, FenWithMoreThanTheMaterialTableIsRefused) {
    Board b;
    set_position(b, "", MODE_NORMAL, 10, 10);
    // K applies to the whole range, so this asks for 33 white kings. The limit is 32 a side,
    // although the board has 50 squares.
    EXPECT_FALSE(load_fen(b, "W:WK1-33:BK50"));
    EXPECT_TRUE(load_fen(b, "W:WK1-32:BK50"));
}

// Each refused position gives its reason, in TALVEN's words where the text
// is not a position, and leaves no piece on the board.
TEST(QuarnBoard, FenErrorsGiveTheReason) {
    struct Case {
        int side;
        const char* fen;
        const char* error;
    };
    const Case cases[] = {
        {8, "W:W99:B1", "square 99 is not on the board (1-32)"},
        {8, "W:W31,31", "square 31 is given twice"},
        {8, "W:W30-25", "range 30-25 runs backwards"},
        {8, "X:W1", "the side to move is W or B, not 'X'"},
        {8, "W:w31,32:b1,2", "a section is W or B and its squares, not 'w31,32'"},
        {8, "W:W31:Xjunk:B1", "a section is W or B and its squares, not 'Xjunk'"},
        {10, "W:WK1-33:BK50", "white has more than 32 pieces"},
        {10, "B:WK50:BK1-40", "black has more than 32 pieces"},
    };
    for (const Case& c : cases) {
        Board b;
        // The start position goes on first, so the zero count below also shows that the men
        // already there are gone after the refusal.
        set_position(b, "", MODE_NORMAL, c.side, c.side);
        std::string error;
        EXPECT_FALSE(load_fen(b, c.fen, error)) << c.fen;
        EXPECT_EQ(error, c.error) << c.fen;
        EXPECT_EQ(side_piece_count(b, SIDE_WHITE) + side_piece_count(b, SIDE_BLACK), 0) << c.fen;
    }
}

}  // namespace

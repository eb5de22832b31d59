/*
 * Checks how the shell lays out, draws and hit-tests the board for the different games, adapters
 * and board sizes. A Board brings up a fixture, sets the size, enters graphics and loads the
 * bitmaps. Each test then calls one shell routine and compares the fake screen, pixel by pixel,
 * with the working bitmaps or a fill pattern. Positions on the screen are a byte column and a
 * pixel row, while squares are counted from 1, so the helpers multiply x by 8 before reading a
 * pixel. The last tests cover the text screen and a game made up on the spot.
 */
#include <gtest/gtest.h>

#include "shell_fixture.h"

using namespace boardshell;
using console::Program;

namespace {

// Colour of pixel (px, py) of a bitmap in the working format.
int bitmap_pixel(const uint8_t* bitmap, int bytes, int rows, int px, int py, bool planar) {
    // The leftmost pixel of a byte is its highest bit: px 0 reads bit 7 and px 7 reads bit 0.
    const int bit = 7 - px % 8;
    const int offset = py * bytes + px / 8;
    if (!planar) return bitmap[offset] >> bit & 1;
    int c = 0;
    // The planes lie one after another, each bytes * rows long, and plane p supplies bit p of the
    // colour. In a 7 x 41 bitmap plane 1 starts at byte 287.
    for (int p = 0; p < 4; ++p) c |= (bitmap[p * bytes * rows + offset] >> bit & 1) << p;
    return c;
}

// Whether the square at screen position pos shows the bitmap.
bool shows_bitmap(const ShellFixture& f, ScreenPos pos, const uint8_t* bitmap) {
    const Geometry& g = f.shell.geometry;
    // This has to agree with the format the bitmaps were loaded in, as one plane read as four
    // would run past the bitmap.
    const bool planar = console::display.adapter > console::ADAPTER_CGA;
    for (int y = 0; y < g.square_rows; ++y)
        for (int x = 0; x < g.square_bytes * 8; ++x)
            if (f.pixel(pos.x * 8 + x, pos.y + y) != bitmap_pixel(bitmap, g.square_bytes, g.square_rows, x, y, planar))
                return false;
    return true;
}

// Whether every byte of the square holds the pattern in colour 15 / black.
bool shows_pattern(const ShellFixture& f, ScreenPos pos, uint8_t pattern, int on_colour) {
    // The pattern starts afresh in each byte, bit 7 on the left, and a clear bit must show colour
    // 0. So 0xFF asks for a full square and 0x00 for a black one, whatever on_colour is.
    const Geometry& g = f.shell.geometry;
    for (int y = 0; y < g.square_rows; ++y)
        for (int x = 0; x < g.square_bytes * 8; ++x)
            if (f.pixel(pos.x * 8 + x, pos.y + y) != ((pattern >> (7 - x % 8) & 1) ? on_colour : 0)) return false;
    return true;
}

// A fixture ready for drawing. The size is set before the bitmaps are loaded, since it decides
// whether the game's art is used whole, cropped, halved or replaced by the small set.
struct Board : ShellFixture {
    Board(Program p, int adapter, int w, int h) : ShellFixture(p, adapter) {
        set_board_size(shell, w, h);
        console::init_graphics();
        load_board_bitmaps(shell);
    }
};

}  // namespace

// The square size depends on the game, the adapter and both sides of the board, and the loaded
// pieces must have the same size as the geometry, or drawing would read bitmaps with the wrong row
// length.
TEST(Geometry, SquareSizesByProgramAdapterAndBoard) {
    struct Case {
        Program program;
        int adapter, w, h, bytes, rows, x0, y0;
    };
    // For the draughts games one side above 8 is enough for the smaller square, as 8 x 9 and 9 x 4
    // show. Tornix keeps its 6-byte square at 9 and drops to 3 bytes at 10.
    for (Case c : {Case{Program::Talven, console::ADAPTER_EGA, 8, 8, 7, 41, 1, 1},
                   Case{Program::Talven, console::ADAPTER_EGA, 10, 10, 6, 33, 1, 1},
                   Case{Program::Talven, console::ADAPTER_VGA, 8, 9, 6, 33, 1, 1},
                   Case{Program::Quarn, console::ADAPTER_CGA, 8, 8, 7, 23, 1, 1},
                   Case{Program::Quarn, console::ADAPTER_CGA, 9, 4, 6, 19, 1, 1},
                   Case{Program::Tornix, console::ADAPTER_EGA, 9, 9, 6, 38, 1, 2},
                   Case{Program::Tornix, console::ADAPTER_EGA, 10, 10, 3, 18, 1, 2},
                   Case{Program::Tornix, console::ADAPTER_CGA, 9, 9, 6, 22, 1, 2},
                   Case{Program::Belmor, console::ADAPTER_CGA, 10, 10, 3, 10, 1, 2},
                   Case{Program::Summet, console::ADAPTER_EGA, 8, 8, 7, 42, 0, 0},
                   Case{Program::Summet, console::ADAPTER_CGA, 4, 4, 7, 24, 0, 0}}) {
        Board f(c.program, c.adapter, c.w, c.h);
        const Geometry& g = f.shell.geometry;
        EXPECT_EQ(g.square_bytes, c.bytes) << int(c.program) << " " << c.w;
        EXPECT_EQ(g.square_rows, c.rows) << int(c.program) << " " << c.w;
        // Two spare columns per row leave room for 0 and w + 1 around the squares counted from 1.
        // On a width of 8, square (3, 2) has index 2 * 10 + 3 = 23.
        EXPECT_EQ(g.stride, c.w + 2);
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        EXPECT_EQ(f.shell.pieces.square_bytes, c.bytes);
        EXPECT_EQ(f.shell.pieces.square_rows, c.rows);
        EXPECT_EQ(square_index(g, 3, 2), 2 * (c.w + 2) + 3);
    }
}

TEST(Geometry, TalvenBoardSpanAndStatusColumn) {
    struct Case {
        int w, span_bytes, span_rows, status_column;
    };
    // The status column lies four past the board's span but not below 56: 60 + 4 = 64 and 56 + 4 =
    // 60, while 28 + 4 = 32 is raised to 56.
    for (Case c : {Case{10, 60, 330, 64}, Case{8, 56, 328, 60}, Case{4, 28, 164, 56}}) {
        Board f(Program::Talven, console::ADAPTER_EGA, c.w, c.w);
        const Geometry& g = f.shell.geometry;
        EXPECT_EQ(g.width * g.square_bytes, c.span_bytes);
        EXPECT_EQ(g.height * g.square_rows, c.span_rows);
        EXPECT_EQ(console::display.status_column, c.status_column);
    }
}

// set_board_side changes the sides and the stride alone. Squares and bitmaps keep their size even
// where set_board_size would choose another, as from 9 to 10 in Tornix.
TEST(Geometry, BoardSideSetsTheSidesAndStrideButNotTheSquareSize) {
    struct Case {
        Program program;
        int from, side;
    };
    for (Case c : {Case{Program::Tornix, 9, 10}, Case{Program::Tornix, 10, 4}, Case{Program::Belmor, 9, 19},
                   Case{Program::Belmor, 12, 7}}) {
        Board f(c.program, console::ADAPTER_EGA, c.from, c.from);
        // A copy is needed here, because the next call changes the geometry in place.
        const Geometry before = f.shell.geometry;
        set_board_side(f.shell.geometry, c.side);
        const Geometry& g = f.shell.geometry;
        EXPECT_EQ(g.width, c.side);
        EXPECT_EQ(g.height, c.side);
        EXPECT_EQ(g.stride, c.side + 2);
        EXPECT_EQ(g.square_bytes, before.square_bytes) << c.from << " to " << c.side;
        EXPECT_EQ(g.square_rows, before.square_rows) << c.from << " to " << c.side;
        EXPECT_EQ(f.shell.pieces.square_bytes, before.square_bytes);
    }
}

TEST(Geometry, TitleSizeKeysStopAtTheLimits) {
    struct Case {
        int side, key, expected;
    };
    // A step that would pass 7 or 19 leaves the side as it is, and so does a key other than plus
    // or minus, including 0 for no key.
    for (Case c : {Case{9, '-', 8}, Case{9, '+', 10}, Case{7, '-', 7}, Case{8, '-', 7}, Case{19, '+', 19},
                   Case{18, '+', 19}, Case{9, 'x', 9}, Case{9, 0, 9}}) {
        EXPECT_EQ(step_board_side(c.side, c.key, 7, 19), c.expected) << c.side << " " << char(c.key);
    }
    EXPECT_EQ(step_board_side(4, '-', 4, 19), 4);  // TORNIX's smallest board
    EXPECT_EQ(step_board_side(5, '-', 4, 19), 4);
}

TEST(BitmapBuffer, DraughtsSetsGainTheSolidSeventh) {
    Board f(Program::Talven, console::ADAPTER_EGA, 8, 8);
    const PieceBuffer& b = f.shell.pieces;
    // Six bitmaps come from the game's art and the seventh is added by the loader.
    ASSERT_EQ(b.count, 7);
    // One bitmap is 7 bytes x 41 rows x 4 planes = 1148 bytes.
    EXPECT_EQ(b.bitmap_bytes, 1148);
    EXPECT_EQ(std::memcmp(working_bitmap(f.shell, 0), f.shell.art.ega.data, 6 * 1148), 0);
    // With all four planes set, each pixel of the seventh bitmap has colour 15.
    for (int i = 0; i < 1148; ++i) ASSERT_EQ(working_bitmap(f.shell, 6)[i], 0xFF);
}

TEST(BitmapBuffer, LargeDraughtsBoardsAreCropped) {
    for (int adapter : {console::ADAPTER_EGA, console::ADAPTER_CGA}) {
        // The width of 10 alone brings on the cropping; the height stays at 8.
        Board f(Program::Quarn, adapter, 10, 8);
        const bool planar = adapter != console::ADAPTER_CGA;
        // The crop is centred. EGA goes from 41 rows to 33 and loses 4 at the top and 4 at the
        // bottom; CGA goes from 23 to 19 and loses 2 at each end. Across, 56 pixels become 48, so
        // 4 go on either side.
        const int rows = planar ? 33 : 19, first = planar ? 4 : 2, h = planar ? 41 : 23;
        const PieceBuffer& b = f.shell.pieces;
        ASSERT_EQ(b.count, 7);
        EXPECT_EQ(b.bitmap_bytes, 6 * rows * (planar ? 4 : 1));
        // Pixel (x, y) of the cropped image is pixel (x + 4, y + first) of the source.
        const int source_bytes = 7 * h * (planar ? 4 : 1);
        // The source keeps its full 7-byte rows, so its bitmaps are 7 * 41 * 4 = 1148 bytes apart
        // on EGA and 7 * 23 = 161 on CGA, unlike the cropped ones.
        const uint8_t* source = planar ? f.shell.art.ega.data : f.shell.art.cga.data;
        for (int i = 0; i < 6; ++i)
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < 48; ++x)
                    ASSERT_EQ(bitmap_pixel(working_bitmap(f.shell, i), 6, rows, x, y, planar),
                              bitmap_pixel(source + i * source_bytes, 7, h, x + 4, y + first, planar))
                        << i << " " << x << "," << y;
    }
}

TEST(BitmapBuffer, WideReversiBoardsAreHalvedOnEgaAndUseTheSmallSetOnCga) {
    Board ega(Program::Tornix, console::ADAPTER_EGA, 10, 10);
    ASSERT_EQ(ega.shell.pieces.count, 5);
    // 3 bytes x 18 rows x 4 planes = 216, against 6 x 38 x 4 = 912 for a large bitmap. Only 18
    // rows are kept, so the last source row used is 2 * 17 = 34.
    EXPECT_EQ(ega.shell.pieces.bitmap_bytes, 216);
    // Pixel (x, y) of the halved image is pixel (2x + 1, 2y) of the large one.
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ(bitmap_pixel(working_bitmap(ega.shell, i), 3, 18, x, y, true),
                          bitmap_pixel(ega.shell.art.ega.data + i * 912, 6, 38, 2 * x + 1, 2 * y, true));
    Board cga(Program::Belmor, console::ADAPTER_CGA, 10, 10);
    ASSERT_EQ(cga.shell.pieces.count, 5);
    EXPECT_EQ(cga.shell.pieces.bitmap_bytes, 30);
    // The small CGA set has 3 x 10 = 30 bytes a bitmap and is copied unchanged; the solid fifth
    // bitmap follows it.
    EXPECT_EQ(std::memcmp(working_bitmap(cga.shell, 0), cga.shell.art.cga_small.data, 4 * 30), 0);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(working_bitmap(cga.shell, 4)[i], 0xFF);
}

TEST(DrawPiece, EgaCodesOneToSevenUseBitmapsZeroToSix) {
    Board f(Program::Talven, console::ADAPTER_EGA, 8, 8);
    // Each code gets a column of its own in row 2, so one drawing can't hide a fault in the one
    // before.
    for (int code = 1; code <= 7; ++code) {
        draw_piece(f.shell, code, 2, code);
        EXPECT_TRUE(shows_bitmap(f, square_position(f.shell.geometry, code, 2), working_bitmap(f.shell, code - 1)))
            << code;
    }
    // Square (1, 2) still shows bitmap 0 from the loop, so black here proves that code 0 erases.
    draw_piece(f.shell, 1, 2, 0);
    EXPECT_TRUE(shows_pattern(f, square_position(f.shell.geometry, 1, 2), 0x00, 15));
}

TEST(DrawPiece, CgaCodes) {
    Board f(Program::Talven, console::ADAPTER_CGA, 8, 8);
    struct Case {
        int code, bitmap;
    };
    // On CGA codes 2 to 5 lie two above their bitmaps, not one as on EGA, while code 7 is again
    // the solid bitmap 6. All are drawn on the same square, so each drawing must replace the last
    // one completely.
    for (Case c : {Case{2, 0}, Case{3, 1}, Case{4, 2}, Case{5, 3}, Case{7, 6}}) {
        draw_piece(f.shell, 3, 3, c.code);
        EXPECT_TRUE(shows_bitmap(f, square_position(f.shell.geometry, 3, 3), working_bitmap(f.shell, c.bitmap)))
            << c.code;
    }
    // An empty light square is a dotted fill, not a bitmap.
    draw_piece(f.shell, 3, 3, 6);
    // 0xAA lights every other pixel, beginning with the leftmost. The colour is 1 because CGA has
    // a single plane.
    EXPECT_TRUE(shows_pattern(f, square_position(f.shell.geometry, 3, 3), 0xAA, 1));
    draw_piece(f.shell, 3, 3, 0);
    EXPECT_TRUE(shows_pattern(f, square_position(f.shell.geometry, 3, 3), 0x00, 1));
}

TEST(DrawPiece, FlippedBoardPutsSquareOneOneBottomRight) {
    Board f(Program::Talven, console::ADAPTER_EGA, 10, 10);
    // With the flip on, a square (c, r) of a 10 x 10 board is shown at (11 - c, 11 - r).
    f.shell.geometry.board_flipped = 1;
    draw_piece(f.shell, 1, 1, 7);
    // square_position takes a place on the screen and knows nothing of the flip, so the flipped
    // place is written out here.
    EXPECT_TRUE(shows_bitmap(f, square_position(f.shell.geometry, 10, 10), working_bitmap(f.shell, 6)));
    EXPECT_TRUE(shows_pattern(f, square_position(f.shell.geometry, 1, 1), 0x00, 15));
    // The square name follows the flip.
    console::set_cursor(1, 5);
    // set_cursor takes the column first, while text_at below takes the row first.
    print_square_name(f.shell, 1, 1);
    console::set_cursor(1, 6);
    print_square_name(f.shell, 3, 8);
    EXPECT_EQ(f.text_at(5, 1, 4), "J10 ");
    // Square (3, 8) becomes column 11 - 3 = 8, which is H, and row 11 - 8 = 3.
    EXPECT_EQ(f.text_at(6, 1, 3), "H3 ");
    f.shell.geometry.board_flipped = 0;
    console::set_cursor(1, 7);
    print_square_name(f.shell, 3, 8);
    EXPECT_EQ(f.text_at(7, 1, 3), "C8 ");
}

TEST(DrawSquare, BoardValuesAndTheLightSquareMarker) {
    Board t(Program::Talven, console::ADAPTER_EGA, 8, 8);
    t.game.board[square_index(t.shell.geometry, 2, 1)] = -8;
    t.game.board[square_index(t.shell.geometry, 3, 1)] = 4;
    // A code of -1 makes draw_square take the square's value from the board. The draughts value -8
    // is then shown by bitmap 5 and 4 by bitmap 3.
    draw_square(t.shell, 2, 1, -1);
    draw_square(t.shell, 3, 1, -1);
    draw_square_index(t.shell, square_index(t.shell.geometry, 4, 1));
    EXPECT_TRUE(shows_bitmap(t, square_position(t.shell.geometry, 2, 1), working_bitmap(t.shell, 5)));
    EXPECT_TRUE(shows_bitmap(t, square_position(t.shell.geometry, 3, 1), working_bitmap(t.shell, 3)));
    EXPECT_TRUE(shows_pattern(t, square_position(t.shell.geometry, 4, 1), 0x00, 15));

    Board r(Program::Tornix, console::ADAPTER_EGA, 8, 8);
    r.game.board[square_index(r.shell.geometry, 1, 1)] = -4;
    r.game.board[square_index(r.shell.geometry, 2, 1)] = 2;
    draw_square(r.shell, 1, 1, -1);
    draw_square(r.shell, 2, 1, -1);
    // A code given outright is drawn in place of the board's value; 4 fills the square with colour
    // 15.
    draw_square(r.shell, 3, 1, 4);
    EXPECT_TRUE(shows_bitmap(r, square_position(r.shell.geometry, 1, 1), working_bitmap(r.shell, 3)));
    EXPECT_TRUE(shows_bitmap(r, square_position(r.shell.geometry, 2, 1), working_bitmap(r.shell, 2)));
    EXPECT_TRUE(shows_pattern(r, square_position(r.shell.geometry, 3, 1), 0xFF, 15));
}

TEST(FrameBoard, FourOnePixelLinesInColourFive) {
    for (int adapter : {console::ADAPTER_EGA, console::ADAPTER_CGA}) {
        Board f(Program::Talven, adapter, 8, 8);
        const Geometry& g = f.shell.geometry;
        frame_board(f.shell);
        const bool planar = adapter != console::ADAPTER_CGA;
        const int on = planar ? 5 : 1;
        // These are the first pixel column and row beyond the squares: (1 + 8 * 7) * 8 = 456 and 1
        // + 8 * 41 = 329 on EGA, where the right and bottom lines run.
        const int right = (g.x0 + g.width * g.square_bytes) * 8, bottom = g.y0 + g.height * g.square_rows;
        EXPECT_EQ(f.pixel(8, 0), on);
        EXPECT_EQ(f.pixel(9, 0), planar ? on : 0);  // CGA: dotted
        EXPECT_EQ(f.pixel(right - 1, bottom), planar ? on : 0);
        EXPECT_EQ(f.pixel(planar ? 7 : 6, 5), on);  // left line: pattern 01h (CGA 02h)
        EXPECT_EQ(f.pixel(5, 5), 0);
        EXPECT_EQ(f.pixel(right, 5), on);  // right line: pattern 80h
        EXPECT_EQ(f.pixel(right + 1, 5), 0);
        // The right and the bottom line both stop short of the corner where they would meet.
        EXPECT_EQ(f.pixel(right, bottom), 0);
    }
}

TEST(RedrawRegion, CountsScreenPositionsSoTheFlipDoesNotMoveIt) {
    Board f(Program::Talven, console::ADAPTER_EGA, 10, 10);
    f.shell.geometry.board_flipped = 1;
    const Geometry& g = f.shell.geometry;
    f.game.board[square_index(g, 10, 10)] = 4;  // shown at the top left
    f.game.board[square_index(g, 5, 10)] = 4;   // shown in screen column 6
    // Filling the screen with colour 15 first makes a square that was not redrawn tell itself
    // apart from an empty one, which is black.
    console::fill_rect(0, 0, 80, 350, 0xFF, 0x0F0F);
    redraw_region(f.shell, 20, 12);
    // 20 / 6 + 1 = 4 screen columns, 12 x 14 / 33 + 1 = 6 screen rows.
    EXPECT_TRUE(shows_bitmap(f, square_position(g, 1, 1), working_bitmap(f.shell, 3)));
    // Screen square (4, 6) is the far corner of the region. Its neighbours in column 5 and row 7
    // must still hold the fill, and so must the piece shown in column 6.
    EXPECT_TRUE(shows_pattern(f, square_position(g, 4, 6), 0x00, 15));
    EXPECT_TRUE(shows_pattern(f, square_position(g, 5, 1), 0xFF, 15));
    EXPECT_TRUE(shows_pattern(f, square_position(g, 6, 1), 0xFF, 15));
    EXPECT_TRUE(shows_pattern(f, square_position(g, 1, 7), 0xFF, 15));
    EXPECT_EQ(f.pixel(8, 0), 5);  // framed again
}

TEST(PointerToSquare, PixelsToSquaresWithTheFlipUndone) {
    Board f(Program::Talven, console::ADAPTER_EGA, 8, 8);
    struct Case {
        int x, y, flipped, square;
    };
    // The result is a board index, row * 10 + column here, and 0 stands for no square. Square (1,
    // 1) covers x 8 to 63 and y 1 to 41. The byte left of the board, as at x 2, still counts as
    // column 1. Flipped, (64, 1) is screen square (2, 1), so board square (7, 8), index 87.
    for (Case c :
         {Case{8, 1, 0, 11}, Case{63, 41, 0, 11}, Case{64, 42, 0, 22}, Case{455, 328, 0, 88}, Case{456, 100, 0, 0},
          Case{100, 329, 0, 0}, Case{2, 1, 0, 11}, Case{8, 1, 1, 88}, Case{455, 328, 1, 11}, Case{64, 1, 1, 87}}) {
        f.shell.geometry.board_flipped = int16_t(c.flipped);
        EXPECT_EQ(pointer_to_square(f.shell, c.x, c.y), c.square) << c.x << "," << c.y << " flip " << c.flipped;
    }
    Board r(Program::Tornix, console::ADAPTER_EGA, 8, 8);
    // Tornix squares are 48 x 38 pixels from (8, 2) on, so this is the first pixel of column 3,
    // row 4.
    EXPECT_EQ(pointer_to_square(r.shell, 8 + 48 * 2, 2 + 38 * 3), 4 * 10 + 3);
    EXPECT_EQ(pointer_to_square(r.shell, 8 + 48 * 8, 2), 0);
}

TEST(TextBoard, TornixSquaresAreCharactersAndTheCursorReturns) {
    ShellFixture f(Program::Tornix, console::ADAPTER_TEXT);
    set_board_size(f.shell, 8, 8);
    console::set_cursor(40, 20);
    for (int code = 0; code <= 4; ++code) draw_square(f.shell, code + 1, 2, code);
    // Squares are three columns apart, so codes 0 to 4 stand in columns 14, 17, 20, 23 and 26.
    // Code 3 shows a blank.
    EXPECT_EQ(f.text_at(2, 14, 13), "-  O  x     #");
    // set_cursor counts from 1 and the video's cursor from 0, so 40, 20 reads back as 39, 19.
    EXPECT_EQ(f.machine.video.cursor_column(), 39);
    EXPECT_EQ(f.machine.video.cursor_row(), 19);
    set_board_size(f.shell, 19, 19);
    draw_square(f.shell, 1, 3, 1);
    draw_square(f.shell, 19, 3, 2);
    EXPECT_EQ(f.text_at(3, 3, 1), "O");
    // From the first square to the nineteenth is 18 * 3 = 54 columns, so the wider board runs from
    // column 3 to 57.
    EXPECT_EQ(f.text_at(3, 57, 1), "x");
}

TEST(Description, ANewGameGetsItsOwnStartOriginSquaresAndPanel) {
    // None of the five games: the shell takes every fact from the description.
    static constexpr PanelText TEXTS[] = {{2, 13, "N I N T H"}, {4, 10, "F1 now."}};
    static constexpr GameDescription NEW_GAME = {
        .command_keys = "12346789OPQKMGHI\r",
        .first_side = 2,
        .level = {.start = 7},
        .start_width = 6,
        .start_height = 5,
        .x0 = 3,
        .y0 = 4,
        .pictures = {.squares = {.planar = {5, 30},
                                 .cga = {5, 16},
                                 .large_planar = {4, 20},
                                 .large_cga = {4, 12},
                                 .large_width = 6}},
        .panel_texts = TEXTS,
    };
    ShellFixture f(Program::Belmor);
    // The fixture was started as Belmor, so whatever of that game survived this call would show up
    // below.
    init_shell(f.shell, NEW_GAME, f.game);
    const Geometry& g = f.shell.geometry;
    EXPECT_EQ(g.width, 6);
    EXPECT_EQ(g.height, 5);
    EXPECT_EQ(g.stride, 8);
    EXPECT_EQ(g.x0, 3);
    EXPECT_EQ(g.y0, 4);
    // The start width of 6 equals large_width and still gets the normal square; the width of 7 set
    // below gets the large board's.
    EXPECT_EQ(g.square_bytes, 5);
    EXPECT_EQ(g.square_rows, 30);
    EXPECT_EQ(f.shell.play.side, 2);
    EXPECT_EQ(f.shell.level.level_seconds, 7);
    EXPECT_EQ(f.shell.art.ega.data, nullptr);  // no pictures named, none taken from another game
    set_board_size(f.shell, 7, 5);
    EXPECT_EQ(g.square_bytes, 4);
    EXPECT_EQ(g.square_rows, 20);
    // x is 33 pixels into squares 32 wide, so column 2, and y is 41 into squares 20 high, so row
    // 3. The stride is now 7 + 2 = 9.
    EXPECT_EQ(pointer_to_square(f.shell, 8 * 3 + 32 + 1, 4 + 40 + 1), 3 * 9 + 2);
    EXPECT_EQ(pointer_to_square(f.shell, 8 * 3 + 7 * 32, 4 + 40 + 1), 0);  // right of the board
    show_panel_frame(f.shell);
    EXPECT_EQ(f.text_at(2, 60, 9), "N I N T H");
    EXPECT_EQ(f.text_at(4, 60, 7), "F1 now.");
    // The panel text's 13 is its colour. The video counts from 0, so this is the cell at column
    // 60, row 2.
    EXPECT_EQ(f.machine.video.text_colour(59, 1), 13);
}

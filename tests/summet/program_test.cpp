#include "program.h"

#include <gtest/gtest.h>

#include <vector>

#include "../boardshell/ball_shape.h"
#include "console/console.h"
#include "fixtures.h"
#include "platform/headless/virtual_host.h"
#include "platform/machine.h"

namespace summet {
namespace {

// SUMMET attached to a fresh machine on the chosen adapter, with a 4 x 4
// grid whose cells the tests set.
class ProgramTest : public ::testing::Test {
protected:
    void use_adapter(int adapter) {
        console::attach(machine, console::Program::Summet);
        console::display.adapter = adapter;
        machine.adapter = adapter == console::ADAPTER_CGA ? platform::Adapter::CGA : platform::Adapter::EGA;
        host.on_speaker = [this](const platform::SpeakerEvent& e) {
            if (e.on) tones.push_back(e.divisor);
        };
        set_up(s);
        s.settings.size = 4;
        console::init_graphics();
        load_large_cells(s);
        s.game = summet_test::make_game(4, {{0, 35, 0, 7}, {7, 0, -1, 2}, {0, 0, 0, 0}, {9, 0, 0, 0}});
    }
    void SetUp() override { use_adapter(console::ADAPTER_EGA); }

    // Pixels of colour c in byte column x, rows y0..y1.
    int count_colour(int x, int y0, int y1, int c) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int i = 0; i < 8; ++i) n += console::get_pixel(8 * x + i, y) == c;
        return n;
    }

    platform::VirtualHost host;
    platform::Machine machine{host};
    Summet s;
    std::vector<uint16_t> tones;
};

// On EGA the embossed digits are the tiles' only white pixels: two digits at byte
// columns 7x - 5 and 7x - 3, one at 7x - 4, on text row 3y - 1.
TEST_F(ProgramTest, DigitsSitAtTheirColumnsOnTheMiddleTextRow) {
    draw_all_cells(s);
    const struct {
        int column, top;
        bool digit;
    } cases[] = {
        {9, 14, true},  {10, 14, false}, {11, 14, true},   // 35 at B1
        {24, 14, true}, {23, 14, false}, {25, 14, false},  // 7 at D1
        {3, 56, true},  {2, 56, false},  {4, 56, false},   // 7 at A2
        {24, 56, true},                                    // 2 at D2
        {3, 140, true},                                    // 9 at A4
    };
    for (const auto& c : cases) {
        EXPECT_EQ(count_colour(c.column, c.top, c.top + 13, 15) > 0, c.digit) << c.column << " " << c.top;
        // Nothing white above or below the glyph's text row.
        EXPECT_EQ(count_colour(c.column, c.top - 14, c.top - 1, 15), 0) << c.column;
        EXPECT_EQ(count_colour(c.column, c.top + 14, c.top + 27, 15), 0) << c.column;
    }
}

TEST_F(ProgramTest, EmptyAndNegatorCellsHaveNoDigits) {
    draw_all_cells(s);
    for (int x = 0; x < 28; ++x) {
        EXPECT_EQ(count_colour(x, 84, 125, 15), 0) << x;  // row 3 is empty
    }
}

// The cursor's hint image covers the whole cell in colour 15.
TEST_F(ProgramTest, HintImageIsSolid) {
    draw_all_cells(s);
    boardshell::draw_square_bitmap(s.shell, 2, 1, IMAGE_HINT);
    int white = 0;
    for (int x = 7; x < 14; ++x) white += count_colour(x, 0, 41, 15);
    EXPECT_EQ(white, 56 * 42);
    EXPECT_EQ(count_colour(14, 0, 41, 15), 0);
}

// The negator disc, on the board and on the title and help border, is about
// as wide as high on the screen of each adapter's mode and fills the ellipse
// of its box.
TEST_F(ProgramTest, NegatorDiscsAreRoundOnTheScreen) {
    for (int adapter : {console::ADAPTER_EGA, console::ADAPTER_VGA, console::ADAPTER_CGA}) {
        use_adapter(adapter);
        const bool planar = adapter != console::ADAPTER_CGA;
        const double ratio = planar ? ball_shape::RATIO_350 : ball_shape::RATIO_200;
        for (bool title : {false, true}) {
            if (title) boardshell::load_title_bitmaps(s.shell);
            const int bytes = s.shell.pieces.square_bytes, rows = s.shell.pieces.square_rows;
            auto at = [&](int i, int x, int y) {
                return ball_shape::pixel_of(boardshell::working_bitmap(s.shell, i), bytes, rows, planar, x, y);
            };
            const auto shape = ball_shape::measure(
                bytes * 8, rows, ratio, [&](int x, int y) { return at(IMAGE_NEGATOR, x, y) != at(IMAGE_EMPTY, x, y); });
            const std::string what = "adapter " + std::to_string(adapter) + (title ? " title" : " board");
            ASSERT_TRUE(shape.found) << what;
            EXPECT_GT(shape.aspect, 0.93) << what;
            EXPECT_LT(shape.aspect, 1.07) << what;
            EXPECT_LE(shape.wrong, shape.area / 20) << what;
        }
    }
}

// On CGA the glyph cell is written as it is, 8 rows from pixel row
// (3y - 2) x 8 + 2, into the white tile.
TEST_F(ProgramTest, CgaDigitsStartTwoRowsLower) {
    use_adapter(console::ADAPTER_CGA);
    draw_cell(s, 1, 2);  // the 7 at A2: rows 34..41 of byte column 3
    EXPECT_GT(count_colour(3, 34, 41, 0), 0);
    EXPECT_EQ(count_colour(3, 32, 33, 0), 0);
    EXPECT_EQ(count_colour(3, 42, 43, 0), 0);
}

// F1 clicks every cell of the mover's line, empty ones too, in four passes
// of rising pitch, blank and drawn in turn, and leaves the cells as they were.
TEST_F(ProgramTest, ShowLineClicksEveryCellOfTheLineFourTimes) {
    draw_all_cells(s);
    const struct {
        int16_t player, cursor_x, cursor_y;
    } cases[] = {
        {ACROSS, 1, 2},    // row 2: 7, empty, the negator, 2
        {VERTICAL, 2, 1},  // column B: 35 and three empty cells
    };
    for (const auto& c : cases) {
        tones.clear();
        s.game.player = c.player;
        s.game.cursor_x = c.cursor_x;
        s.game.cursor_y = c.cursor_y;
        const int before = count_colour(3, 56, 69, 15) + count_colour(9, 14, 27, 15);
        show_line(s);
        std::vector<uint16_t> expected;
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < 4; ++i) expected.push_back(uint16_t(1331000 / (100 * k + 100)));
        EXPECT_EQ(tones, expected) << c.player;
        EXPECT_EQ(count_colour(3, 56, 69, 15) + count_colour(9, 14, 27, 15), before);
        EXPECT_GT(before, 0);
    }
}

// The computer's move for Vertical takes the best cell of the column and
// reports it on the panel; with an empty column nothing is taken.
TEST_F(ProgramTest, ComputerMoveTakesTheSearchedCell) {
    s.game.player = VERTICAL;
    s.game.cursor_x = 1;
    s.settings.iq = 1;
    ASSERT_TRUE(capture_computer_move(s));
    EXPECT_EQ(s.game.cell(1, 4), EMPTY);
    EXPECT_EQ(s.game.vertical_score, 9);
    EXPECT_EQ(s.game.cursor_y, 4);
    s.game.cursor_x = 3;
    s.game.grid[s.game.index(3, 2)] = EMPTY;
    EXPECT_FALSE(capture_computer_move(s));
    EXPECT_EQ(s.game.vertical_score, 9);
}

}  // namespace
}  // namespace summet

/*
 * Drives the game world through its free functions and checks the fields they change, with a
 * recorder in place of screen, speaker and status line. begin_level sets up the tables and seeds
 * the generator, build_terrain fills the cells, and play_frame then handles the key, the plane,
 * the pass end and the bomb's step in that order. Positions use three scales: a cell is 16 pixels
 * wide and 10 high, plane and bomb x count in steps of four pixels, and drawing x counts in steps
 * of eight. A bomb x of -1 means none is in flight.
 */
#include "world.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelton {
namespace {

struct Drawn {
    int x, y, code;
    // The defaulted comparison lets a whole recorded sequence, order included, be matched by one
    // EXPECT_EQ.
    bool operator==(const Drawn&) const = default;
};
// Records what the world draws at pixel positions, its tones and the
// status lines it asks for.
struct Recorder : Output {
    std::vector<Drawn> drawn_at;
    std::vector<int> tones;
    // Must be set before the first pass ends, because show_status reads the score through it.
    const World* world = nullptr;
    std::vector<int32_t> status_scores;  // the score as each status line shows it
    void show_at(int x, int y, int code) override { drawn_at.push_back({x, y, code}); }
    void tone(int hz) override { tones.push_back(hz); }
    void show_status() override { status_scores.push_back(world->score); }
};

// A fresh world on a field of its own, recording what it draws.
struct PeltonWorld : ::testing::Test {
    Cells cells{};
    World w;
    uint32_t rng = 1;
    Recorder out;
    std::vector<Drawn>& drawn_at = out.drawn_at;
    std::vector<int>& tones = out.tones;

    void SetUp() override {
        // The world points to the fixture's own cells and recorder, which GoogleTest builds anew
        // for each test, so no test sees another's field.
        w.cells = &cells;
        w.out = &out;
        out.world = &w;
        w.colours = initial_colours();
    }
    void set(int column, int row, int code) { cells[column + FIELD_COLUMNS * row] = uint8_t(code); }
    int at(int column, int row) const { return cells[column + FIELD_COLUMNS * row]; }
    // Level 1's tables without its terrain.
    void level_one() {
        // Raises the level from 0 to 1 and reseeds rng with 2, whatever value rng held.
        begin_level(w, rng);
        place_plane(w);
    }
    // Column c: targets of row index 1..7 in rows 11..17, rock below.
    void fill_column(int c) {
        // With the tables of level 1, row 11 holds the tile worth 1 point and row 17 the heart
        // worth 10.
        for (int i = 1; i <= 7; ++i) set(c, 10 + i, w.row_target[i]);
        set(c, 18, ROCK);
        set(c, 19, ROCK);
    }
    void run_bomb_until_spent() {
        // A spent bomb has x -1. The limit of 200 steps turns a bomb that never ends into a failed
        // check instead of a hang.
        for (int n = 0; n < 200 && w.bomb.x >= 0; ++n) move_bomb(w, rng);
    }
};

TEST(PeltonRandom, SeedKeepsSixteenBits) {
    uint32_t s = 0xDEADBEEF;
    seed_random(s, uint16_t(0x12345 & 0xFFFF));
    EXPECT_EQ(s, 0x2345u);
}

TEST(PeltonColours, InitialTable) {
    auto c = initial_colours();
    const int16_t expected[14] = {0, 1, 1, 1, 1, 1, 1, 9, 9, 9, 9, 10, 10, 0};
    for (int t = 0; t < 14; ++t) EXPECT_EQ(c[t], expected[t]) << "tile " << t;
    for (int t = 14; t < TILE_COUNT; ++t) EXPECT_EQ(c[t], 0) << "tile " << t;
}

struct LevelCase {
    int level;  // the level being built
    int first_special;
};

class PeltonLevelTables : public PeltonWorld, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PeltonLevelTables, RowsPointsAndColours) {
    // begin_level raises the level itself, so it is given one less than the level wanted.
    w.level = GetParam().level - 1;
    begin_level(w, rng);
    EXPECT_EQ(w.level, GetParam().level);
    ASSERT_EQ(w.first_special, GetParam().first_special);
    const int specials[8] = {0, RING, CRYSTAL, JEWEL, STAR, SMALL_CROSS, DIAMOND, HEART};
    const int colours[8] = {0, 3, 4, 5, 2, 3, 4, 5};
    for (int i = 1; i <= 7; ++i) {
        int tile = w.row_target[i];
        // Specials start at row index 8 - level, but not below 1: level 2 gives 6, levels 7 and 12
        // both give 1. From there on a tile pays 17 - i, so the ring pays 16 and the heart 10; an
        // ordinary one pays just i.
        if (i >= w.first_special) {
            EXPECT_EQ(tile, specials[i]);
            EXPECT_EQ(w.points[tile], 17 - i);
            EXPECT_EQ(w.colours[tile], colours[i]);
            EXPECT_TRUE(is_special(w, tile));
        } else {
            EXPECT_EQ(tile, 27 + i);
            EXPECT_EQ(w.points[tile], i);
            EXPECT_EQ(w.colours[tile], 14);
            EXPECT_FALSE(is_special(w, tile));
        }
    }
    for (int t : {SKY, ROCK, SLOPE_DOWN, LEVEL_GROUND, SLOPE_UP}) EXPECT_FALSE(is_target(w, t));
}

INSTANTIATE_TEST_SUITE_P(Levels, PeltonLevelTables,
                         ::testing::Values(LevelCase{1, 7}, LevelCase{2, 6}, LevelCase{6, 2}, LevelCase{7, 1},
                                           LevelCase{12, 1}));

TEST_F(PeltonWorld, LevelSeedIsLevelPlusTwoBeforeItRises) {
    // The value does not matter: it is overwritten by the seed, 4 + 2 = 6, which is taken before
    // the level becomes 5.
    rng = 999;
    w.level = 4;
    begin_level(w, rng);
    EXPECT_EQ(rng, 6u);
    EXPECT_EQ(w.level, 5);
}

TEST_F(PeltonWorld, PlaneAndBombAtLevelStart) {
    // Stands for the state left by an earlier level, a held plane and a bomb in flight, which the
    // new start must clear.
    w.hold = 1;
    w.bomb.x = 40;
    level_one();
    EXPECT_EQ(w.plane.x, 0);
    EXPECT_EQ(w.plane.y, 30);
    EXPECT_EQ(w.plane.direction, 1);
    EXPECT_EQ(w.plane.dy, 0);
    EXPECT_EQ(w.bomb.x, -1);
    EXPECT_EQ(w.hold, 0);
    for (int t : {1, 6, 35, 40}) EXPECT_EQ(w.colours[t], 1);
    EXPECT_EQ(w.colours[SINKING_BOMB], 3);
    EXPECT_EQ(w.colours[CREATURE_1], 3);
}

// Surface row of every column (row of the surface tile, or -1).
std::vector<int> surface_rows(const Cells& cells) {
    std::vector<int> rows;
    for (int x = 0; x < FIELD_COLUMNS; ++x) {
        int found = -1;
        for (int y = 0; y < FIELD_ROWS; ++y) {
            int t = cells[x + FIELD_COLUMNS * y];
            // A later match overwrites an earlier one, so this finds the lowest surface tile in
            // the column; a column without one stays -1.
            if (t >= SLOPE_DOWN && t <= SLOPE_UP) found = y;
        }
        rows.push_back(found);
    }
    return rows;
}

class PeltonTerrain : public PeltonWorld, public ::testing::WithParamInterface<int> {};

TEST_P(PeltonTerrain, ColumnsAreSkyTargetsSurfaceRock) {
    w.level = GetParam() - 1;
    rng = 12345;  // the level seeds itself
    begin_level(w, rng);
    build_terrain(w, rng);
    int specials = 0;
    for (int x = 0; x <= 38; ++x) {
        // One y runs through the four loops below, so the parts must follow each other without a
        // gap: sky, targets, one surface tile, rock down to row 19, then sky again.
        int y = 0;
        while (y < FIELD_ROWS && at(x, y) == SKY) ++y;
        for (; y < FIELD_ROWS && is_target(w, at(x, y)); ++y) {
            EXPECT_GE(y, 11) << "column " << x;
            // Row 11 is row index 1, so the kind of target depends on the row alone and not on the
            // column.
            EXPECT_EQ(at(x, y), w.row_target[y - 10]) << "column " << x << " row " << y;
            specials += is_special(w, at(x, y));
        }
        ASSERT_LT(y, 20) << "column " << x << " has no ground";
        EXPECT_GE(at(x, y), SLOPE_DOWN) << "column " << x;
        EXPECT_LE(at(x, y), SLOPE_UP) << "column " << x;
        EXPECT_GE(y, 10);
        for (++y; y < 20; ++y) EXPECT_EQ(at(x, y), ROCK) << "column " << x << " row " << y;
        for (; y < FIELD_ROWS; ++y) EXPECT_EQ(at(x, y), SKY);
    }
    for (int y = 0; y < FIELD_ROWS; ++y) EXPECT_EQ(at(39, y), SKY);
    EXPECT_EQ(w.specials_left, specials);
    EXPECT_GT(specials, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, PeltonTerrain, ::testing::Values(1, 2, 3, 7, 9));

TEST_F(PeltonWorld, TerrainFallsFromTheLeftEdgeAndClimbsTheRight) {
    level_one();
    build_terrain(w, rng);
    auto rows = surface_rows(cells);
    // Seven columns down from row 11, then the valley floor.
    for (int x = 0; x <= 6; ++x) {
        EXPECT_EQ(rows[x], 11 + x);
        EXPECT_EQ(at(x, rows[x]), SLOPE_DOWN);
    }
    for (int x = 7; x <= 38; ++x) EXPECT_LE(rows[x], 18);
    for (int x = 9; x <= 28; ++x) EXPECT_GE(rows[x], 14) << "valley column " << x;
    EXPECT_EQ(at(38, rows[38]), SLOPE_UP);
    EXPECT_LE(rows[38], 12);
}

TEST_F(PeltonWorld, TerrainOfTheFirstLevelsIsTheSameEveryGame) {
    std::vector<int> first[3];
    for (int level = 0; level < 3; ++level) {
        Cells a{}, b{};
        World w1, w2;
        w1.cells = &a;
        w2.cells = &b;
        w1.level = w2.level = level;
        // The generator states differ going in; begin_level reseeds from the level, so both worlds
        // must come out alike.
        uint32_t r1 = 7, r2 = 40000;
        begin_level(w1, r1);
        build_terrain(w1, r1);
        begin_level(w2, r2);
        build_terrain(w2, r2);
        EXPECT_EQ(a, b) << "level " << level + 1;
        EXPECT_EQ(w1.specials_left, w2.specials_left);
        first[level] = surface_rows(a);
    }
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
}

TEST_F(PeltonWorld, LevelOneSurface) {
    // Recorded from seed 2; pins the generator's use in the terrain walk.
    level_one();
    build_terrain(w, rng);
    const std::vector<int> expected = {11, 12, 13, 14, 15, 16, 17, 18, 18, 18, 18, 18, 18, 18, 17, 17, 17, 18, 18, 18,
                                       18, 18, 18, 18, 18, 18, 17, 17, 17, 18, 18, 18, 17, 16, 15, 14, 13, 12, 11, -1};
    EXPECT_EQ(surface_rows(cells), expected);
    // On level 1 the special row is 17, so a heart lies just in the columns whose surface is in
    // row 18: 10 in the first line of the table and 9 in the second.
    EXPECT_EQ(w.specials_left, 19);  // the hearts on the valley floor
}

TEST_F(PeltonWorld, SpecialsOfTheFirstLevels) {
    const int expected[] = {19, 34, 76};  // levels 1 to 3, recorded
    for (int n = 0; n < 3; ++n) {
        cells.fill(SKY);
        begin_level(w, rng);
        build_terrain(w, rng);
        EXPECT_EQ(w.level, n + 1);
        EXPECT_EQ(w.specials_left, expected[n]) << "level " << n + 1;
    }
}

TEST_F(PeltonWorld, SpecialsCountedOnLevelSeven) {
    w.level = 6;
    begin_level(w, rng);
    build_terrain(w, rng);
    int targets = 0;
    for (uint8_t t : cells) targets += is_target(w, t);
    EXPECT_EQ(w.specials_left, targets);  // every row special
}

// The bomb in flight.

TEST_F(PeltonWorld, TouchOrderUnderTheLowerEdgeFirstThenLeftBeforeRight) {
    struct Case {
        bool lower_left, lower_right, upper_left, upper_right;
        int column, row;
    };
    // Bomb image at byte column 11 (cells 5 and 6), pixel row 104 (rows 10 and 11).
    const Case cases[] = {
        {true, true, true, true, 5, 11},    {false, true, true, true, 6, 11},     {false, false, true, true, 5, 10},
        {false, false, false, true, 6, 10}, {false, false, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        cells.fill(SKY);
        if (c.lower_left) set(5, 11, ROCK);
        if (c.lower_right) set(6, 11, SLOPE_DOWN);
        if (c.upper_left) set(5, 10, LEVEL_GROUND);
        if (c.upper_right) set(6, 10, SLOPE_UP);
        w.bomb.x = 22;
        w.bomb.y = 104;
        // From case to case the cell that won before is left empty, so the next one in the order
        // must be found; with none filled the column is -1.
        Touch t = find_touch(w);
        EXPECT_EQ(t.column, c.column);
        EXPECT_EQ(t.row, c.row);
    }
}

TEST_F(PeltonWorld, TouchOnRowBoundaryLooksAtTheRowBelow) {
    set(5, 11, ROCK);
    w.bomb.x = 20;  // byte column 10: cell 5 only
    w.bomb.y = 100;
    // The lower cell is in row y / 10 + 1, so at 100 it is row 11 although the image just fills
    // row 10; at 99 the image covers rows 9 and 10.
    EXPECT_EQ(find_touch(w).row, 11);
    w.bomb.y = 99;
    EXPECT_EQ(find_touch(w).column, -1);
}

TEST_F(PeltonWorld, FlyingBombDrawsBothImages) {
    w.bomb = Bomb{10, 20, 1, 2, 0};
    move_bomb(w, rng);
    move_bomb(w, rng);
    // A step erases the old place before it draws the new one. x 11 is odd and still in byte 5, so
    // it takes the shifted image; x 12 is byte 6 and takes the plain one.
    const std::vector<Drawn> expected = {{5, 20, SKY}, {5, 22, BOMB_SHIFTED}, {5, 22, SKY}, {6, 24, BOMB}};
    EXPECT_EQ(drawn_at, expected);
    EXPECT_EQ(w.bomb.steps, 2);
}

// Fires a bomb moving right so that its next step touches (5, 11) from above
// after `steps` steps.
void aim_at_column_five(World& w, int steps) { w.bomb = Bomb{19, 98, 1, 2, steps - 1}; }

struct DepthCase {
    int steps;
    int destroyed;  // rows from 11 down
};

class PeltonPenetration : public PeltonWorld, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(PeltonPenetration, OneMoreTargetPerFiveFrames) {
    level_one();
    fill_column(5);
    // The next step takes the bomb from (19, 98) to (20, 100), the first x wholly over cell 5 with
    // row 11 as the lower row, and raises steps to the parameter.
    aim_at_column_five(w, GetParam().steps);
    move_bomb(w, rng);
    // The depth is 1 + steps / 5: 14 steps give 3 rows. 40 steps would give 9, but the rock in row
    // 18 limits it to 7.
    int destroyed = GetParam().destroyed;
    for (int row = 11; row < 11 + destroyed; ++row) EXPECT_EQ(at(5, row), SKY) << "row " << row;
    if (11 + destroyed <= 17) {
        EXPECT_NE(at(5, 11 + destroyed), SKY);
    }
    int score = 0;
    for (int i = 1; i <= destroyed; ++i) score += w.points[w.row_target[i]];
    EXPECT_EQ(w.score, score);
    EXPECT_EQ(w.bomb.dx, 0);
    EXPECT_EQ(w.bomb.x, 20);
    EXPECT_EQ(w.bomb.y, 110);
    EXPECT_EQ(w.bomb.top, 11);
    EXPECT_EQ(w.bomb.bottom, 10 + destroyed);
    // The floor is one pixel below the top of the last destroyed row: with 3 rows destroyed that
    // is row 13, giving 131.
    EXPECT_EQ(w.bomb.floor, 10 * (11 + destroyed) - 9);
}

INSTANTIATE_TEST_SUITE_P(Depths, PeltonPenetration,
                         ::testing::Values(DepthCase{1, 1}, DepthCase{4, 1}, DepthCase{5, 2}, DepthCase{14, 3},
                                           DepthCase{30, 7}, DepthCase{40, 7}));

TEST_F(PeltonWorld, DrillingStopsAtRockAndCountsSpecials) {
    level_one();
    fill_column(5);  // hearts in row 17, rock from 18
    aim_at_column_five(w, 40);
    // On level 1 the heart is the one special kind, so clearing the seven targets takes just one
    // off the count.
    int before = w.specials_left = 3;
    move_bomb(w, rng);
    EXPECT_EQ(at(5, 17), SKY);
    EXPECT_EQ(at(5, 18), ROCK);
    EXPECT_EQ(w.specials_left, before - 1);
    EXPECT_EQ(w.score, 1 + 2 + 3 + 4 + 5 + 6 + 10);
    EXPECT_EQ(w.bomb.floor, 171);
}

// The score keeps counting past 32767 instead of turning negative.
TEST_F(PeltonWorld, ScoreGoesPastSixteenBits) {
    level_one();
    fill_column(5);
    aim_at_column_five(w, 1);
    w.score = 32767;
    move_bomb(w, rng);
    EXPECT_EQ(w.score, 32768);
}

TEST_F(PeltonWorld, SinkingBombStopsAtTheFloorThenTheColumnSettles) {
    level_one();
    fill_column(5);
    set(5, 10, w.row_target[3]);  // a crust of three above the hit
    set(5, 9, ROCK);
    Touch t{5, 13, w.row_target[3]};
    w.bomb.steps = 5;  // depth 1: rows 13 and 14
    // Called directly with a touch at row 13, below the top of the column, so that targets remain
    // above the hole and can fall.
    hit_target(w, t);
    EXPECT_EQ(w.bomb.floor, 141);
    drawn_at.clear();
    run_bomb_until_spent();
    // Sinking images every 2 pixels down to the floor.
    int sinking = 0;
    for (const Drawn& d : drawn_at) {
        if (d.code != SINKING_BOMB) continue;
        EXPECT_EQ(d.x, 10);
        EXPECT_LE(d.y, 141);
        ++sinking;
    }
    EXPECT_EQ(sinking, 5);  // 132 .. 140
    EXPECT_EQ(w.bomb.x, -1);
    // The targets in rows 10 to 12 drop by the two rows of the hole and keep their order: 12 to
    // 14, 11 to 13, 10 to 12.
    EXPECT_EQ(at(5, 14), w.row_target[2]);
    EXPECT_EQ(at(5, 13), w.row_target[1]);
    EXPECT_EQ(at(5, 12), w.row_target[3]);
    for (int row = 10; row <= 11; ++row) EXPECT_EQ(at(5, row), SKY) << "row " << row;
    EXPECT_EQ(at(5, 9), ROCK);  // settling stops at a cell with no target
    EXPECT_EQ(at(5, 15), w.row_target[5]);
}

TEST_F(PeltonWorld, RumbleOnlyWithSound) {
    level_one();
    fill_column(5);
    aim_at_column_five(w, 1);
    move_bomb(w, rng);
    move_bomb(w, rng);
    ASSERT_EQ(tones.size(), 1u);
    EXPECT_GE(tones[0], 10);
    EXPECT_LT(tones[0], 4010);
    w.sound_on = 0;
    uint32_t before = rng;
    move_bomb(w, rng);
    EXPECT_EQ(tones.size(), 1u);
    // With the sound off the sinking step draws no random number either, so the generator stays
    // where it was.
    EXPECT_EQ(rng, before);
}

// Misses and passes.

struct MissCase {
    Bomb bomb;
    int rock_column;  // -1: none
};

class PeltonBombMiss : public PeltonWorld, public ::testing::WithParamInterface<MissCase> {};

TEST_P(PeltonBombMiss, CountsOneMissAndFreesThePlane) {
    level_one();
    if (GetParam().rock_column >= 0) set(GetParam().rock_column, 11, ROCK);
    w.bomb = GetParam().bomb;
    // The plane is waiting for this bomb, so the miss must release it.
    w.hold = 1;
    move_bomb(w, rng);
    EXPECT_EQ(w.misses, 1);
    EXPECT_EQ(w.bomb.x, -1);
    EXPECT_EQ(w.hold, 0);
    EXPECT_EQ(w.score, 0);
}

// The edge bombs start one step from leaving: at x 0 going left, and at x 156 going right, where
// the image, four steps wide, ends exactly at 160. The third moves onto the rock at (5, 11).
INSTANTIATE_TEST_SUITE_P(Misses, PeltonBombMiss,
                         ::testing::Values(MissCase{Bomb{0, 50, -1, 2, 3}, -1},   // off the left edge
                                           MissCase{Bomb{156, 50, 1, 2, 3}, -1},  // off the right edge
                                           MissCase{Bomb{19, 98, 1, 2, 3}, 5}));  // into rock

TEST_F(PeltonWorld, BombMissingOnSurface) {
    level_one();
    set(5, 11, SLOPE_DOWN);
    w.bomb = Bomb{19, 98, 1, 2, 3};
    move_bomb(w, rng);
    EXPECT_EQ(w.misses, 1);
    EXPECT_EQ(at(5, 11), SLOPE_DOWN);
}

// Runs frames until a pass ends.
FrameReport fly_to_pass_end(World& w, uint32_t& rng, int first_key = 0) {
    // The key goes into the first frame alone; the limit of 1000 further frames ends the loop if
    // no pass end is reported.
    FrameReport r = play_frame(w, rng, first_key);
    for (int n = 0; n < 1000 && !r.pass_ended; ++n) r = play_frame(w, rng, 0);
    return r;
}

TEST_F(PeltonWorld, PassWithoutBombIsAMiss) {
    level_one();
    // The field is empty, and with no specials left judge_pass would answer NextLevel at the pass
    // end.
    w.specials_left = 5;
    FrameReport r = fly_to_pass_end(w, rng);
    EXPECT_TRUE(r.pass_ended);
    EXPECT_EQ(r.result, FrameResult::Playing);
    EXPECT_EQ(w.misses, 1);
    EXPECT_EQ(w.bombs_this_pass, 0);
}

TEST_F(PeltonWorld, PassWithABombAddsNoPassMiss) {
    level_one();
    w.specials_left = 5;
    fly_to_pass_end(w, rng, ' ');
    EXPECT_EQ(w.misses, 0);
    EXPECT_EQ(w.bombs_this_pass, 0);
    EXPECT_EQ(w.hold, 1);  // still falling over the empty field
    for (int n = 0; n < 100 && w.bomb.x >= 0; ++n) play_frame(w, rng, 0);
    EXPECT_EQ(w.misses, 1);  // its own miss when it leaves the screen
    EXPECT_EQ(w.hold, 0);
}

TEST_F(PeltonWorld, PlaneCrossesInFourPixelStepsAndEndsPastColumn140) {
    level_one();
    w.specials_left = 5;
    int frames = 0;
    FrameReport r;
    do {
        r = play_frame(w, rng, 0);
        ++frames;
    } while (!r.pass_ended);
    // 140 frames take the plane from x 0 to 140, and the next one ends the pass.
    EXPECT_EQ(frames, 141);
    EXPECT_TRUE(w.plane.x == 0 || w.plane.x == 140);
    EXPECT_EQ(w.plane.direction, w.plane.x == 0 ? 1 : -1);
    EXPECT_GE(w.plane.y, 4);
    EXPECT_LT(w.plane.y, 86);
    EXPECT_TRUE(w.plane.dy == -1 || w.plane.dy == 0);
}

TEST_F(PeltonWorld, PlaneImagesByDirectionAndParity) {
    struct Case {
        int x, direction;
        std::vector<Drawn> expected;
    };
    const Case cases[] = {
        {10, 1, {{5, 30, 0}, {7, 30, 1}, {9, 30, 2}, {11, 30, 3}}},
        {11, 1, {{5, 30, 0}, {7, 30, 4}, {9, 30, 5}, {11, 30, 6}}},
        {10, -1, {{5, 30, 38}, {7, 30, 39}, {9, 30, 40}, {11, 30, 0}}},
        {11, -1, {{5, 30, 35}, {7, 30, 36}, {9, 30, 37}, {11, 30, 0}}},
    };
    for (const Case& c : cases) {
        drawn_at.clear();
        w.plane.x = c.x;
        w.plane.y = 30;
        w.plane.direction = c.direction;
        // Tiles go at byte columns x / 2, +2, +4 and +6, with the blank one behind the plane.
        // Moving right from x 9 to 10 uncovers byte 6, and the blank over bytes 5 and 6 clears it.
        // Even x uses the plain images, odd x the shifted ones.
        draw_plane(w);
        EXPECT_EQ(drawn_at, c.expected) << "x " << c.x << " direction " << c.direction;
    }
}

TEST_F(PeltonWorld, DriftBouncesAtTheTopAndBottom) {
    level_one();
    w.plane.y = 2;
    w.plane.dy = -1;
    move_plane(w, rng);
    // The step is still taken, from 2 to 1, and the direction turns for the next one.
    EXPECT_EQ(w.plane.y, 1);
    EXPECT_EQ(w.plane.dy, 1);
    w.plane.y = 87;
    w.plane.dy = 1;
    move_plane(w, rng);
    EXPECT_EQ(w.plane.dy, -1);
}

TEST_F(PeltonWorld, NoDriftChangeOnLevelOne) {
    level_one();
    uint32_t before = rng;
    for (int n = 0; n < 50; ++n) move_plane(w, rng);
    // On level 1 moving the plane takes no number from the generator, so its height stays at 30.
    EXPECT_EQ(rng, before);
    EXPECT_EQ(w.plane.y, 30);
}

TEST_F(PeltonWorld, DropTakesThePlanePositionAndOnlyOneBombFlies) {
    level_one();
    w.plane.x = 20;
    w.plane.y = 40;
    w.plane.direction = -1;
    drop_bomb(w);
    EXPECT_EQ(w.bomb.x, 28);
    EXPECT_EQ(w.bomb.y, 46);
    EXPECT_EQ(w.bomb.dx, -1);
    EXPECT_EQ(w.bomb.steps, 0);
    EXPECT_EQ(w.bombs_this_pass, 1);
    w.specials_left = 5;
    play_frame(w, rng, ' ');
    // Space has no effect while a bomb is in flight: the count stays 1 and the old bomb takes its
    // step.
    EXPECT_EQ(w.bombs_this_pass, 1);
    EXPECT_EQ(w.bomb.steps, 1);
}

TEST_F(PeltonWorld, WhistleFallsWithTheSteps) {
    level_one();
    w.specials_left = 5;
    play_frame(w, rng, ' ');
    play_frame(w, rng, 0);
    play_frame(w, rng, 0);
    const std::vector<int> expected = {1000, 996};
    EXPECT_EQ(tones, expected);
}

// The status line comes at the pass end, before the bomb's step: a hit in
// the frame that ends the pass shows in the next pass's status line.
TEST_F(PeltonWorld, StatusLineAtThePassEndPrecedesThatFramesHit) {
    level_one();
    w.specials_left = 5;
    w.plane.x = 140;
    // Marks a bomb as dropped in this pass, so the pass end adds no miss.
    w.bombs_this_pass = 1;
    set(5, 11, w.row_target[1]);
    w.bomb = Bomb{19, 98, 1, 2, 3};
    FrameReport r = play_frame(w, rng, 0);
    ASSERT_TRUE(r.pass_ended);
    EXPECT_EQ(out.status_scores, std::vector<int32_t>{0});
    EXPECT_EQ(w.score, w.points[w.row_target[1]]);
    EXPECT_GT(w.score, 0);
}

TEST_F(PeltonWorld, NoStatusLineWithinAPass) {
    level_one();
    w.specials_left = 5;
    for (int n = 0; n < 140; ++n) ASSERT_FALSE(play_frame(w, rng, 0).pass_ended);
    EXPECT_TRUE(out.status_scores.empty());
    EXPECT_TRUE(fly_to_pass_end(w, rng).pass_ended);
    EXPECT_EQ(out.status_scores.size(), 1u);
}

TEST_F(PeltonWorld, BombStillFallingHoldsThePlane) {
    level_one();
    w.specials_left = 5;
    w.plane.x = 140;
    w.bomb = Bomb{60, 20, 1, 2, 0};
    w.bombs_this_pass = 1;
    FrameReport r = play_frame(w, rng, 0);
    ASSERT_TRUE(r.pass_ended);
    EXPECT_EQ(w.hold, 1);
    Plane held = w.plane;
    while (w.bomb.x >= 0) play_frame(w, rng, 0);
    // The bomb steps after the plane within a frame, so the frame that frees the plane leaves it
    // in place and the next one moves it.
    EXPECT_EQ(w.hold, 0);
    EXPECT_EQ(w.plane.x, held.x);
    EXPECT_EQ(w.plane.y, held.y);
    play_frame(w, rng, 0);
    EXPECT_EQ(w.plane.x, held.x + held.direction);
}

struct VerdictCase {
    int misses, cheat, specials;
    FrameResult result;
};

class PeltonPassVerdict : public PeltonWorld, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(PeltonPassVerdict, AtTheEndOfAPass) {
    w.misses = GetParam().misses;
    w.cheat = GetParam().cheat;
    w.specials_left = GetParam().specials;
    // Eight misses end the game even with the specials cleared, so that check outranks NextLevel.
    // The cheat turns it off: 30 misses with specials left play on.
    EXPECT_EQ(judge_pass(w), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, PeltonPassVerdict,
    ::testing::Values(VerdictCase{7, 0, 3, FrameResult::Playing}, VerdictCase{8, 0, 3, FrameResult::GameOver},
                      VerdictCase{8, 0, 0, FrameResult::GameOver}, VerdictCase{30, 1, 3, FrameResult::Playing},
                      VerdictCase{30, 1, 0, FrameResult::NextLevel}, VerdictCase{0, 0, 0, FrameResult::NextLevel}));

TEST_F(PeltonWorld, SeveralMissesInOnePassEndTheGameOnlyAtThePassEnd) {
    level_one();
    w.specials_left = 5;
    // Past the limit of eight, yet nothing is decided before the pass end.
    w.misses = 9;
    FrameReport r = play_frame(w, rng, 0);
    EXPECT_EQ(r.result, FrameResult::Playing);
    r = fly_to_pass_end(w, rng);
    EXPECT_EQ(r.result, FrameResult::GameOver);
}

TEST_F(PeltonWorld, LastSpecialMidPassEndsTheLevelAtThePassEnd) {
    level_one();
    fill_column(5);
    w.specials_left = 1;
    w.plane.x = 60;
    w.bombs_this_pass = 1;
    aim_at_column_five(w, 40);
    FrameReport r = play_frame(w, rng, 0);
    EXPECT_EQ(w.specials_left, 0);
    EXPECT_EQ(r.result, FrameResult::Playing);
    r = fly_to_pass_end(w, rng);
    EXPECT_EQ(r.result, FrameResult::NextLevel);
    EXPECT_EQ(w.misses, 0);
}

TEST_F(PeltonWorld, Keys) {
    EXPECT_TRUE(handle_key(w, KEY_F1));
    EXPECT_EQ(w.sound_on, 0);
    // The semicolon is 0x3B, the same number as the scan code of F1, and toggles the sound as
    // well.
    EXPECT_TRUE(handle_key(w, ';'));
    EXPECT_EQ(w.sound_on, 1);
    w.specials_left = 4;
    handle_key(w, 'n');
    EXPECT_EQ(w.specials_left, 4);  // no cheat
    handle_key(w, CHEAT_KEY);
    EXPECT_EQ(w.cheat, 1);
    handle_key(w, 'N');
    EXPECT_EQ(w.specials_left, 4);
    handle_key(w, 'n');
    // With no specials left, the next pass end moves on to the next level.
    EXPECT_EQ(w.specials_left, 0);
    handle_key(w, CHEAT_KEY);
    EXPECT_EQ(w.cheat, 0);
    EXPECT_FALSE(handle_key(w, KEY_ESC));
}

TEST_F(PeltonWorld, ControlCIsNoGameKey) {
    level_one();
    w.specials_left = 4;
    for (int cheat : {0, 1}) {
        w.cheat = cheat;
        // Returns true, unlike Esc, and changes neither cheat, sound nor specials, so play
        // continues.
        EXPECT_TRUE(handle_key(w, KEY_CTRL_C));
        EXPECT_EQ(w.cheat, cheat);
        EXPECT_EQ(w.sound_on, 1);
        EXPECT_EQ(w.specials_left, 4);
    }
    FrameReport r = play_frame(w, rng, KEY_CTRL_C);
    EXPECT_EQ(r.result, FrameResult::Playing);
    EXPECT_EQ(w.plane.x, 1);
}

TEST_F(PeltonWorld, CheatKeyIsNoOtherCommand) {
    for (int other : {KEY_ESC, KEY_CTRL_C, KEY_F1, int(' '), int('n'), 8, 9, 10, 13}) EXPECT_NE(CHEAT_KEY, other);
    // 1 to 26 are the codes of Ctrl with a letter. Backspace, tab, line feed and return (8, 9, 10
    // and 13) lie in that range too, hence their place in the list above.
    EXPECT_GE(CHEAT_KEY, 1);
    EXPECT_LE(CHEAT_KEY, 26);
}

TEST_F(PeltonWorld, EscapeQuitsBeforeThePlaneMoves) {
    level_one();
    FrameReport r = play_frame(w, rng, KEY_ESC);
    EXPECT_EQ(r.result, FrameResult::Quit);
    EXPECT_EQ(w.plane.x, 0);
}

}  // namespace
}  // namespace pelton

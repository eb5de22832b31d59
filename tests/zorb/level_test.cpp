/*
 * Loads the level scripts into a World and compares the result with a table of what each must
 * contain. start_level prepares a bordered empty field and sets the clock that seeds the build,
 * load_level runs the script, and the check functions go over the border, fixed tiles, scattered
 * tiles and alien slots. Further tests take the building steps alone: random placement, the
 * passage test and the maze walk, two of them against a second reading of the same rule written
 * out in the test. Those comparisons need the draws in the same order, so they check the final
 * seed as well as the field.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixture.h"
#include "vocab/random.h"

using namespace zorb;
using zorb_test::Fixture;

namespace {

// The first Put of a LevelCase must be Zorb, because check_level reads the expected hx and hy from
// it.
struct Put {
    int x, y, tile;
};
// A straight run of one tile, as a line record leaves it.
struct Run {
    int x, y, dx, dy, count, tile;
};
// Exactly n cells of tile in the rectangle.
struct Region {
    // An n of 0 asserts that the tile is absent, and a rectangle of one cell pins a tile to that
    // cell.
    int tile, x0, y0, x1, y1, n;
};
// A scattered tile: at most `asked` counted; `exact` when the field holds
// exactly what was counted (nothing later covers it).
struct Scatter {
    // The count can fall short of `asked`, since a placement may give up or be taken back.
    int tile, asked;
    bool exact;
};

struct LevelCase {
    int n;
    const char* name;
    // Slots up to threshold are plain zombies and those above it are smart.
    int timeout, threshold, keys;
    // A negative spawn_tile means the spawner keeps passages open; 0 and 0 mean that nothing is
    // spawned.
    int spawn_tile, spawn_count;
    std::vector<Put> puts;
    std::vector<Run> runs;
    std::vector<Region> regions;
    std::vector<Scatter> scatters;
    // Set where the generator may land on a zombie already placed. That slot then stands on a cell
    // without a zombie tile.
    bool generator_over_zombie = false;
};

const std::vector<LevelCase>& level_cases() {
    // Counts cover tiles from points and lines as well as scattered ones. Level 9 has a line of 16
    // zombies and 7 scattered, hence 16 + 7. Level 11 has no scattered zombies: its diagonals
    // climb from column 1 to row 2 and hold 2 + 3 + 4 + 5 + 6 + 7 = 27.
    static const std::vector<LevelCase> cases = {
        {1,
         "Easy, Easy!",
         45,
         6,
         1,
         -TILE_SPENT_TRAP,
         1,
         {{19, 18, TILE_HERO}, {18, 5, TILE_KEY}},
         {},
         {{TILE_SPENT_TRAP, 0, 0, 39, 24, 1}},
         {{TILE_AMMO, 4, true}, {TILE_ZOMBIE, 7, true}, {TILE_TRAP, 20, true}, {TILE_FREEZER, 6, true}}},
        {2,
         "The Alien Generator",
         40,
         9,
         1,
         0,
         0,
         {{3, 10, TILE_HERO}, {36, 14, TILE_KEY}, {36, 10, TILE_GENERATOR}},
         {{5, 3, 0, 1, 15, TILE_WALL}, {33, 3, 0, 1, 15, TILE_WALL}},
         {{TILE_TRAP, 0, 0, 39, 24, 1}},
         {{TILE_AMMO, 4, true}, {TILE_FREEZER, 6, true}, {TILE_ZOMBIE, 6, true}, {TILE_SPENT_TRAP, 20, true}}},
        {3,
         "The Invisible Maze",
         40,
         5,
         1,
         0,
         0,
         {{33, 10, TILE_HERO}, {10, 9, TILE_KEY}, {12, 10, TILE_GENERATOR}},
         {},
         {{TILE_SPENT_TRAP, 0, 0, 39, 24, 1}, {TILE_HIDDEN_WALL, 8, 8, 16, 12, 0}},
         {{TILE_AMMO, 3, true}, {TILE_TRAP, 15, true}, {TILE_FREEZER, 3, true}, {TILE_ZOMBIE, 7, true}}},
        {4,
         "Not Nice at all",
         35,
         0,
         1,
         -TILE_WALL,
         5,
         {{33, 18, TILE_HERO}, {3, 3, TILE_KEY}, {38, 4, TILE_GENERATOR}},
         {{10, 2, 0, 1, 12, TILE_WALL}, {19, 6, 0, 1, 14, TILE_WALL}, {28, 2, 0, 1, 12, TILE_WALL}},
         {},
         {{TILE_AMMO, 2, true}, {TILE_ZOMBIE, 10, true}}},
        {5,
         "The Long & Winding Road",
         35,
         9,
         2,
         0,
         0,
         {{28, 14, TILE_HERO},
          {2, 2, TILE_KEY},
          {2, 14, TILE_KEY},
          {2, 10, TILE_GENERATOR},
          {2, 9, TILE_EMPTY},
          {2, 11, TILE_EMPTY}},
         {},
         {{TILE_TRAP, 0, 0, 39, 24, 1}, {TILE_TRAP, 1, 2, 1, 2, 1}},
         {{TILE_AMMO, 4, true}, {TILE_FREEZER, 4, true}, {TILE_ZOMBIE, 10, true}}},
        {6,
         "Freeze 'n' Eat",
         30,
         10,
         1,
         TILE_WALL,
         6,
         {{5, 17, TILE_HERO}, {33, 3, TILE_KEY}, {33, 10, TILE_GENERATOR}},
         {},
         {},
         {{TILE_AMMO, 2, true}, {TILE_ZOMBIE, 8, true}, {TILE_FREEZER, 15, true}, {TILE_WALL, 60, false}}},
        {7,
         "Middle Earth",
         30,
         0,
         1,
         TILE_SPENT_TRAP,
         1,
         {{19, 18, TILE_HERO}, {19, 2, TILE_KEY}, {19, 3, TILE_GENERATOR}},
         {{4, 5, 1, 0, 35, TILE_WALL}, {1, 15, 1, 0, 35, TILE_WALL}},
         {{TILE_TRAP, 0, 0, 39, 24, 1}, {TILE_TRAP, 1, 6, 1, 6, 1}},
         {{TILE_AMMO, 3, false}, {TILE_ZOMBIE, 18, false}, {TILE_FREEZER, 6, true}},
         true},
        {8,
         "It's Raining!",
         30,
         0,
         1,
         TILE_SPENT_TRAP,
         12,
         {{1, 10, TILE_HERO}, {38, 10, TILE_KEY}, {38, 4, TILE_GENERATOR}},
         {},
         {},
         {{TILE_ZOMBIE, 8, true}, {TILE_AMMO, 4, true}, {TILE_FREEZER, 10, true}}},
        {9,
         "Wall of Death",
         25,
         16,
         1,
         TILE_SPENT_TRAP,
         1,
         {{33, 10, TILE_HERO}, {5, 10, TILE_KEY}, {18, 7, TILE_AMMO}, {38, 4, TILE_GENERATOR}, {38, 5, TILE_WALL}},
         {{6, 2, 0, 1, 16, TILE_ZOMBIE},
          {10, 2, 0, 1, 12, TILE_WALL},
          {19, 6, 0, 1, 14, TILE_WALL},
          {28, 2, 0, 1, 12, TILE_WALL}},
         {},
         {{TILE_TRAP, 34, true},
          {TILE_SPENT_TRAP, 34, true},
          {TILE_FREEZER, 4, true},
          {TILE_ZOMBIE, 16 + 7, true},
          {TILE_AMMO, 1, true}}},
        {10,
         "The Dark Labyrinth",
         25,
         0,
         1,
         0,
         0,
         {{3, 10, TILE_HERO}, {33, 10, TILE_KEY}, {19, 10, TILE_GENERATOR}},
         {{16, 5, 0, 1, 12, TILE_WALL}, {23, 5, 0, 1, 12, TILE_WALL}},
         {{TILE_WALL, 1, 2, 15, 18, 1}, {TILE_WALL, 24, 2, 38, 18, 1}},
         {{TILE_AMMO, 5, true}, {TILE_ZOMBIE, 16, false}, {TILE_FREEZER, 6, true}},
         true},
        {11,
         "Pandora's Box",
         20,
         14,
         1,
         TILE_TRAP,
         1,
         {{33, 10, TILE_HERO},
          {1, 2, TILE_KEY},
          {33, 4, TILE_GENERATOR},
          {33, 5, TILE_WALL},
          {34, 4, TILE_WALL},
          {32, 4, TILE_WALL},
          {2, 9, TILE_FREEZER},
          {3, 8, TILE_FREEZER}},
         {{1, 3, 1, -1, 2, TILE_ZOMBIE},
          {1, 4, 1, -1, 3, TILE_ZOMBIE},
          {1, 5, 1, -1, 4, TILE_ZOMBIE},
          {1, 6, 1, -1, 5, TILE_ZOMBIE},
          {1, 7, 1, -1, 6, TILE_ZOMBIE},
          {1, 8, 1, -1, 7, TILE_ZOMBIE},
          {1, 9, 1, -1, 8, TILE_WALL},
          {1, 10, 1, -1, 1, TILE_WALL},
          {4, 7, 1, -1, 6, TILE_WALL}},
         {},
         {{TILE_SPENT_TRAP, 30, true}, {TILE_ZOMBIE, 27, true}, {TILE_FREEZER, 2, true}}},
        {12,
         "The Final Conflict",
         20,
         10,
         1,
         TILE_WALL,
         7,
         {{33, 10, TILE_HERO}, {3, 10, TILE_KEY}},
         {},
         {},
         {{TILE_ZOMBIE, 10, true}}},
    };
    return cases;
}

// These go in as clock ticks, not as f.seed: load_level takes its seed from the clock.
constexpr uint32_t SEEDS[] = {1, 0x1234, 40000, 65535};

void start_level(Fixture& f, uint32_t ticks) {
    f.w.field.fill(TILE_EMPTY);
    draw_border(f.w);
    // A provisional position. No level in the table puts Zorb in column 20, so a script that
    // failed to place him would be noticed.
    f.w.hx = 20;
    f.w.hy = 10;
    f.fx.ticks = ticks;
}

bool is_generator_cell(const World& w, int x, int y) {
    // A cleared generator has x 0, which matches no alien here because check_slots has already
    // insisted on a nonzero x.
    return (w.generator_1.x == x && w.generator_1.y == y) || (w.generator_2.x == x && w.generator_2.y == y);
}

// The border occupies rows 1 and 19 and columns 0 and 39, which leaves columns 1 to 38 and rows 2
// to 18 as the interior. Tiles found outside the border would mean that a script wrote past it.
void check_border_and_unused_rows(const Fixture& f) {
    for (int x = 0; x < FIELD_COLUMNS; ++x) {
        EXPECT_EQ(cell_at(f.w, x, 1), TILE_WALL);
        EXPECT_EQ(cell_at(f.w, x, 19), TILE_WALL);
        EXPECT_EQ(cell_at(f.w, x, 0), TILE_EMPTY);
        for (int y = 20; y < FIELD_ROWS; ++y) EXPECT_EQ(cell_at(f.w, x, y), TILE_EMPTY);
    }
    for (int y = 1; y <= 19; ++y) {
        EXPECT_EQ(cell_at(f.w, 0, y), TILE_WALL);
        EXPECT_EQ(cell_at(f.w, 39, y), TILE_WALL);
    }
}

// Runs after the whole script, so a fixed tile must also have survived all later scatters.
void check_records(const Fixture& f, const LevelCase& c) {
    for (const Put& p : c.puts) EXPECT_EQ(cell_at(f.w, p.x, p.y), p.tile) << p.x << "," << p.y;
    for (const Run& r : c.runs)
        for (int i = 0; i < r.count; ++i)
            EXPECT_EQ(cell_at(f.w, r.x + i * r.dx, r.y + i * r.dy), r.tile) << r.x + i * r.dx << "," << r.y + i * r.dy;
    for (const Region& g : c.regions) EXPECT_EQ(f.count(g.tile, g.x0, g.y0, g.x1, g.y1), g.n) << g.tile;
}

void check_scatters(const Fixture& f, const LevelCase& c) {
    for (const Scatter& s : c.scatters) {
        EXPECT_LE(f.w.kind_count[s.tile], s.asked) << s.tile;
        const int interior = f.count(s.tile, 1, 2, 38, 18);
        // With nothing drawn over the tile, the cells found must equal the count. Otherwise later
        // tiles may have covered some, and the count is only an upper limit.
        if (s.exact) EXPECT_EQ(interior, f.w.kind_count[s.tile]) << s.tile;
        else EXPECT_LE(interior, f.w.kind_count[s.tile]) << s.tile;
        EXPECT_GT(f.w.kind_count[s.tile], 0) << s.tile;
    }
}

void check_slots(const Fixture& f, const LevelCase& c) {
    // Every zombie counted gets a slot, numbered from 1, whether it came from a line or a scatter.
    EXPECT_EQ(f.w.alien_slots, f.w.kind_count[TILE_ZOMBIE]);
    EXPECT_EQ(f.w.live_aliens, f.w.alien_slots);
    for (int i = 1; i <= f.w.alien_slots; ++i) {
        const int x = f.w.aliens.x[i], y = f.w.aliens.y[i];
        // A zero x would mean a dead slot. The assertion leaves only this function, so the
        // remaining levels and seeds are still checked.
        ASSERT_NE(x, 0) << "slot " << i;
        if (c.generator_over_zombie && is_generator_cell(f.w, x, y)) continue;
        // Smart aliens also show the plain zombie tile straight after loading.
        EXPECT_EQ(cell_at(f.w, x, y), TILE_ZOMBIE) << "slot " << i;
    }
}

void check_level(Fixture& f, const LevelCase& c) {
    ASSERT_TRUE(load_level(f.w, c.n));
    EXPECT_EQ(std::string(f.w.level_name.data()), c.name);
    EXPECT_EQ(f.w.turn_timeout, c.timeout);
    EXPECT_EQ(f.w.smart_threshold, c.threshold);
    EXPECT_EQ(f.w.keys_left, c.keys);
    EXPECT_EQ(f.w.spawn_tile, c.spawn_tile);
    EXPECT_EQ(f.w.spawn_count, c.spawn_count);
    EXPECT_EQ(cell_at(f.w, f.w.hx, f.w.hy), TILE_HERO);
    EXPECT_EQ(f.w.hx, c.puts[0].x);
    EXPECT_EQ(f.w.hy, c.puts[0].y);
    check_border_and_unused_rows(f);
    check_records(f, c);
    check_scatters(f, c);
    check_slots(f, c);
}

}  // namespace

TEST(ZorbLevels, EachScriptBuildsWhatItsRecordsPlace) {
    for (const LevelCase& c : level_cases()) {
        for (uint32_t seed : SEEDS) {
            // Names the level and seed in failures raised inside the helpers, whose own messages
            // do not carry them.
            SCOPED_TRACE("level " + std::to_string(c.n) + " seed " + std::to_string(seed));
            Fixture f;
            start_level(f, seed);
            check_level(f, c);
        }
    }
}

TEST(ZorbLevels, TheFieldShowsEveryCellAsLastDrawn) {
    Fixture f;
    start_level(f, 777);
    ASSERT_TRUE(load_level(f.w, 3));
    PlayField shown{};
    // Replays the recorded draws in order, so the last one on a cell wins. A cell that was not
    // drawn stays 0 and passes only if the field holds 0 there too.
    for (const auto& e : f.fx.cells) shown[e.x + FIELD_COLUMNS * e.y] = uint8_t(e.tile);
    EXPECT_EQ(shown, f.w.field);
}

TEST(ZorbLevels, ScatteredTilesKeepAwayFromZorb) {
    for (int n = 1; n <= LAST_LEVEL; ++n) {
        for (uint32_t seed : SEEDS) {
            Fixture f;
            start_level(f, seed);
            ASSERT_TRUE(load_level(f.w, n));
            for (int i = 1; i <= f.w.alien_slots; ++i) {
                const int dx = std::abs(f.w.aliens.x[i] - f.w.hx), dy = std::abs(f.w.aliens.y[i] - f.w.hy);
                // One axis at distance 2 is enough, which keeps zombies out of the 3 x 3 block
                // around Zorb's final position. Zombies placed by lines are held to this as well.
                EXPECT_TRUE(dx >= 2 || dy >= 2) << "level " << n << " slot " << i;
            }
        }
    }
}

TEST(ZorbLevels, Level13IsMissingAndClearsOnlyTheScatterAndGenerators) {
    Fixture f;
    start_level(f, 5);
    // Loads a real level first, with a spawner and a generator, so the zeros below show that the
    // failed load cleared them.
    ASSERT_TRUE(load_level(f.w, 4));
    const PlayField before = f.w.field;
    const auto slots = f.w.alien_slots;
    EXPECT_FALSE(load_level(f.w, 13));
    EXPECT_EQ(f.w.field, before);
    EXPECT_EQ(f.w.alien_slots, slots);
    EXPECT_EQ(f.w.spawn_count, 0);
    EXPECT_EQ(f.w.spawn_tile, 0);
    EXPECT_EQ(f.w.generator_1.x, 0);
    EXPECT_EQ(f.w.generator_2.x, 0);
}

TEST(ZorbLevels, NamesAreTheFieldsBetweenColons) {
    Fixture f;
    // Number 13 has a name although it has no script to load.
    level_name(f.w, 13);
    EXPECT_STREQ(f.w.level_name.data(), "THATS ALL FOLKS!");
    level_name(f.w, 6);
    EXPECT_STREQ(f.w.level_name.data(), "Freeze 'n' Eat");
}

TEST(ZorbLevels, EasyModeDoublesTheTimeoutAndThinsTheZombies) {
    struct Case {
        int n, timeout, scattered;
    };
    // Timeouts of 45, 25 and 20 double, while scattered zombies drop from 7, 7 and 10 to 4, 4 and
    // 6.
    for (Case c : {Case{1, 90, 4}, Case{9, 50, 4}, Case{12, 40, 6}}) {
        Fixture f;
        f.w.easy_mode = 1;
        start_level(f, 99);
        ASSERT_TRUE(load_level(f.w, c.n));
        EXPECT_EQ(f.w.turn_timeout, c.timeout);
        // The line of 16 zombies on level 9 is not thinned; only the scattered ones are.
        const int lined = c.n == 9 ? 16 : 0;
        EXPECT_LE(f.w.kind_count[TILE_ZOMBIE], lined + c.scattered);
        // One fewer is accepted, since a random placement may give up.
        EXPECT_GE(f.w.kind_count[TILE_ZOMBIE], lined + c.scattered - 1);
    }
}

TEST(ZorbLevels, ZombieSlotsFollowPlacementOrder) {
    Fixture f;
    start_level(f, 321);
    ASSERT_TRUE(load_level(f.w, 9));
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(f.w.aliens.x[i], 6);
        // The line starts at row 2, so slot 1 is at row 2 and slot 16 at row 17.
        EXPECT_EQ(f.w.aliens.y[i], i + 1);
        EXPECT_EQ(alien_kind(f.w, i), TILE_ZOMBIE);
    }
    // Level 9 has a threshold of 16, which makes slot 17 the first smart one.
    EXPECT_EQ(alien_kind(f.w, 17), f.w.smart_tile);
}

// Level 1's traps keep passages open when each is placed: a trap that
// would close a corridor is taken back at once and not counted.
TEST(ZorbLevels, KeepPassagesIsJudgedAsEachTileIsPlaced) {
    // Watches the build through its drawing calls. When a trap is drawn, Judge asks blocks_passage
    // at once, while the neighbours are as the builder sees them, and the very next draw gives the
    // verdict: the same cell drawn empty means taken back, anything else means kept. The last trap
    // is settled only because the script draws more after it.
    struct Judge : zorb_test::Recorder {
        World* w = nullptr;
        int kept = 0, taken_back = 0, pending = -1;
        bool pending_blocks = false;
        void draw_cell(int x, int y, int t) override {
            const int at = x + FIELD_COLUMNS * y;
            if (pending >= 0) {
                const bool back = at == pending && t == TILE_EMPTY;
                EXPECT_EQ(back, pending_blocks);
                (back ? taken_back : kept) += 1;
                pending = -1;
            }
            if (t == TILE_TRAP) {
                pending = at;
                // The answer has to be taken now, as later tiles could close a passage that was
                // open when this trap was placed.
                pending_blocks = blocks_passage(*w, x, y);
            }
        }
    };
    int taken_back_somewhere = 0;
    for (uint32_t seed : SEEDS) {
        Fixture f;
        Judge j;
        j.w = &f.w;
        // Must come before start_level, whose border drawing goes through w.fx.
        f.w.fx = &j;
        start_level(f, 0);
        // start_level sets the ticks of f.fx, which is no longer the clock in use, so the seed is
        // given to j directly.
        j.ticks = seed;
        ASSERT_TRUE(load_level(f.w, 1));
        EXPECT_EQ(j.kept, f.w.kind_count[TILE_TRAP]);
        // A trap taken back is not tried again elsewhere: all 20 attempts end as either kept or
        // taken back.
        EXPECT_EQ(j.kept + j.taken_back, 20);
        taken_back_somewhere += j.taken_back;
    }
    // Guards against seeds on which no trap ever closes a corridor, which would leave the rule
    // untested.
    EXPECT_GT(taken_back_somewhere, 0);
}

TEST(ZorbLevels, BlocksPassageLooksAcrossAndDown) {
    struct Case {
        std::vector<Put> around;
        bool blocks;
    };
    // A cell blocks when both its left and right neighbours, or both its upper and lower ones, are
    // occupied by any tile, keys and traps included. Two neighbours around a corner or two
    // diagonal ones do not count.
    const std::vector<Case> cases = {
        {{}, false},
        {{{9, 10, TILE_WALL}}, false},
        {{{9, 10, TILE_WALL}, {11, 10, TILE_TRAP}}, true},
        {{{10, 9, TILE_KEY}, {10, 11, TILE_WALL}}, true},
        {{{9, 10, TILE_WALL}, {10, 11, TILE_WALL}}, false},
        {{{9, 9, TILE_WALL}, {11, 11, TILE_WALL}}, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.open_field(30, 15);
        for (const Put& p : c.around) set_cell(f.w, p.x, p.y, p.tile);
        EXPECT_EQ(blocks_passage(f.w, 10, 10), c.blocks);
    }
}

TEST(ZorbLevels, PlaceRandomGivesUpAfter201TriesHavingDrawn202Pairs) {
    Fixture f;
    f.open_field(20, 10);
    // Fills the whole interior, Zorb's cell included, so no draw can find a free cell.
    for (int y = 2; y <= 18; ++y)
        for (int x = 1; x <= 38; ++x) set_cell(f.w, x, y, TILE_WALL);
    f.seed = 4711;
    uint32_t expected = 4711;
    // Two draws for each of the 202 pairs, 404 in all. An extra or missing try would leave a
    // different seed.
    for (int i = 0; i < 2 * 202; ++i) vocab::next_random(expected);
    const PlayField before = f.w.field;
    EXPECT_FALSE(place_random(f.w, TILE_AMMO).placed);
    EXPECT_EQ(f.seed, expected);
    EXPECT_EQ(f.w.field, before);
}

TEST(ZorbLevels, PlaceRandomDrawsXThenYAndSkipsZorbsBlock) {
    Fixture f;
    f.open_field(20, 10);
    uint32_t s = 99;
    f.seed = 99;
    // The first free pair outside the 3 x 3 block around Zorb.
    int x = 0, y = 0;
    do {
        // x falls in 1 to 38 and y in 2 to 18, the interior. Both are drawn before the cell is
        // tested, so a rejected pair costs two draws.
        x = vocab::next_random(s) % 38 + 1;
        y = vocab::next_random(s) % 17 + 2;
    } while (cell_at(f.w, x, y) != TILE_EMPTY || (std::abs(x - 20) < 2 && std::abs(y - 10) < 2));
    // Runs after the search above, which reads the field while it is still free of the new tile.
    Placement p = place_random(f.w, TILE_FREEZER);
    ASSERT_TRUE(p.placed);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(cell_at(f.w, x, y), TILE_FREEZER);
    EXPECT_EQ(f.seed, s);
}

// Level 4 has no maze: its first scatter's cells follow from the seed
// alone; the whole build on a fixed seed is pinned by the field's checksum.
TEST(ZorbLevels, Level4DrawsOnAFixedSeed) {
    Fixture f;
    start_level(f, 0x2A2A);
    ASSERT_TRUE(load_level(f.w, 4));
    // The loader seeds itself from the ticks given to start_level, so the same number reproduces
    // its first pair here.
    uint32_t s = 0x2A2A;
    const int x = vocab::next_random(s) % 38 + 1;
    const int y = vocab::next_random(s) % 17 + 2;
    ASSERT_NE(cell_at(f.w, 0, 0), TILE_AMMO);
    EXPECT_EQ(cell_at(f.w, x, y), TILE_AMMO);  // the first draw is free on this seed
    uint32_t sum = 0;
    // The sum wraps modulo 2 to the 32nd, which is well defined for unsigned numbers. It depends
    // on both the tile numbers and the cell order, so renumbering tiles changes it even if the
    // layout stays the same.
    for (uint8_t c : f.w.field) sum = sum * 31 + c;
    EXPECT_EQ(sum, 118608914u);
    // Pins the number of draws, which the field alone could miss.
    EXPECT_EQ(f.seed, 1498815634u);
}

TEST(ZorbLevels, MazeFillOnlyRecordsLeaveNoPath) {
    Fixture f;
    f.open_field(30, 15);
    // The negative step means that the rectangle is filled but not walked: 9 columns by 5 rows
    // give the 45 traps.
    MazeRecord m{TILE_EMPTY, TILE_TRAP, TILE_TRAP, 4, -1, 8, 8, 16, 12};
    carve_maze(f.w, m);
    EXPECT_EQ(f.count(TILE_TRAP), 45);
    EXPECT_EQ(f.fx.retraces, 0);
}

TEST(ZorbLevels, MazeWalkLeavesOnePathTileAtItsStartAndWaitsEveryPaceSteps) {
    Fixture f;
    f.open_field(30, 15);
    f.seed = 12345;
    // In order: the tile left when backing out, the path tile, the fill tile, the pace, the step,
    // and the two corners.
    MazeRecord m{TILE_EMPTY, TILE_TRAP, TILE_WALL, 3, 2, 3, 3, 13, 13};
    carve_maze(f.w, m);
    // Backing out erases the path behind it, so the tile survives only at the start, where the
    // walk ends.
    EXPECT_EQ(f.count(TILE_TRAP), 1);
    EXPECT_EQ(cell_at(f.w, 3, 3), TILE_TRAP);
    // Every node of the 6 x 6 lattice was reached, so every odd-odd offset is open.
    for (int y = 3; y <= 13; y += 2)
        for (int x = 3; x <= 13; x += 2) {
            if (x == 3 && y == 3) continue;
            EXPECT_EQ(cell_at(f.w, x, y), TILE_EMPTY) << x << "," << y;
        }
    // 35 forward and 35 backward passes and the last one.
    EXPECT_EQ(f.fx.retraces, 71 / 3);
}

// The walk against a plain reading of its rule: n = 4 + (rand & 3) tries,
// n mod 4 giving left, right, up, down, the step cells and the path tile.
TEST(ZorbLevels, MazeWalkTriesDirectionsInItsOrder) {
    constexpr int X0 = 2, Y0 = 2, X1 = 16, Y1 = 12, STEP = 2, BACK = TILE_EMPTY, PATH = TILE_TRAP, V = TILE_WALL;
    for (uint32_t seed : SEEDS) {
        Fixture f;
        f.open_field(30, 15);
        PlayField field = f.w.field;
        // The rectangle is filled first, as carve_maze does; the walk then recognises unvisited
        // cells by this tile.
        for (int x = X0; x <= X1; ++x)
            for (int y = Y0; y <= Y1; ++y) field[x + FIELD_COLUMNS * y] = V;
        auto at = [&](int x, int y) -> uint8_t& { return field[x + FIELD_COLUMNS * y]; };
        uint32_t s = seed;
        int px = X0, py = Y0;
        auto find = [&](int v, int& dx, int& dy) {
            // n starts at 4 to 7 and counts down to 1, so all four directions get a turn whatever
            // the draw. A draw ending in 2 gives n = 6 and the order up, right, left, down, up,
            // right.
            for (int n = 4 + (vocab::next_random(s) & 3); n > 0; --n) {
                dx = n % 4 == 0 ? -1 : n % 4 == 1 ? 1 : 0;
                dy = n % 4 == 2 ? -1 : n % 4 == 3 ? 1 : 0;
                const int tx = px + STEP * dx, ty = py + STEP * dy;
                // The cell halfway must match too. When backing out, this stops the walk from
                // jumping through a wall to a neighbouring node that is also on the path.
                if (tx >= X0 && tx <= X1 && ty >= Y0 && ty <= Y1 && at(tx, ty) == v && at(px + dx, py + dy) == v)
                    return true;
            }
            return false;
        };
        for (int dx = 0, dy = 0;;) {
            int lay = PATH;
            if (!find(V, dx, dy)) {
                // With no fresh node left, the walk looks for its own path to go back along. This
                // second search makes a draw of its own, so a backward pass costs two draws and a
                // forward one costs one.
                if (!find(PATH, dx, dy)) break;
                lay = BACK;
            }
            // Writes the node being left and the cell between, but not the node reached.
            for (int i = 0; i < STEP; ++i, px += dx, py += dy) at(px, py) = uint8_t(lay);
            // Marks the node reached, so it counts as path while the walk stands there and a lone
            // path tile remains at the start.
            at(px, py) = PATH;
        }
        f.seed = seed;
        carve_maze(f.w, MazeRecord{BACK, PATH, V, 1, STEP, X0, Y0, X1, Y1});
        EXPECT_EQ(f.w.field, field) << seed;
        // Catches a missing or extra draw even when the carved field comes out the same.
        EXPECT_EQ(f.seed, s) << seed;
    }
}

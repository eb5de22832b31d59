/*
 * Plays turns of the game on a prepared World and checks the outcome. The tests open a field with
 * Zorb at a chosen cell, add tiles and aliens by hand, and fix the seed where the outcome hangs on
 * random draws. take_turn then gets a direction index and a key, and its TurnResult, the World and
 * the effects recorded in the Fixture's fx are compared with expected values. Tiles, aliens and
 * seed must be in place before the turn runs. Some tests call the command reader, generator,
 * spawner, reveal or death code directly instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "vocab/random.h"

using namespace zorb;
using zorb_test::Fixture;

namespace {

// Indices 0 to 8 count a 3 x 3 pad from its bottom left: index % 3 - 1 is the column step and 1 -
// index / 3 the row step. RIGHT gives 5 % 3 - 1 = 1 and 1 - 5 / 3 = 0; the bare 1 and 2 used below
// step down and down-right.
constexpr int WAIT = 4;
constexpr int LEFT = 3;
constexpr int RIGHT = 5;
constexpr int UP = 7;

// A seed whose first draw passes the one-in-eight test of the chase.
uint32_t chasing_seed() {
    for (uint32_t s = 1;; ++s) {
        // next_random advances its argument, so the draw works on a copy and s stays the seed to
        // return.
        uint32_t t = s;
        // Low bits of 0 would mean a random step. The promise covers just the first draw after
        // seeding: a smart alien facing a trap draws once before this test, and a second alien
        // draws later.
        if ((vocab::next_random(t) & 7) != 0) return s;
    }
}

}  // namespace

TEST(ZorbActors, RefusedCommandsChangeNothing) {
    // wall_x, wall_y and tile place one obstacle. Cases that need none put it at (0, 0), above the
    // border's top row, where it affects nothing.
    struct Case {
        const char* what;
        int index, key, ammo;
        int wall_x, wall_y, tile;
    };
    // The key chooses between walking and shooting for the same index: RIGHT with 'M' steps, RIGHT
    // with '6' fires.
    const Case cases[] = {
        {"step into a wall", RIGHT, 'M', 5, 11, 10, TILE_WALL},
        {"step into the generator", UP, 'H', 5, 10, 9, TILE_GENERATOR},
        {"shot without ammunition", RIGHT, '6', 0, 0, 0, TILE_WALL},
        {"diagonal shot", 8, '9', 5, 0, 0, TILE_WALL},
        {"shot on the spot", WAIT, '5', 5, 0, 0, TILE_WALL},
        {"shot into a wall next to Zorb", LEFT, '4', 5, 9, 10, TILE_WALL},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.open_field(10, 10);
        f.add_alien(20, 10);
        f.w.ammo = int16_t(c.ammo);
        set_cell(f.w, c.wall_x, c.wall_y, c.tile);
        const PlayField before = f.w.field;
        // An unchanged seed shows that the aliens made no draws either, so a refused command does
        // not use up the turn.
        const uint32_t seed = f.seed;
        EXPECT_EQ(take_turn(f.w, c.index, c.key), TurnResult::Refused) << c.what;
        EXPECT_EQ(f.w.field, before) << c.what;
        EXPECT_EQ(f.w.ammo, c.ammo) << c.what;
        EXPECT_EQ(f.seed, seed) << c.what;
    }
}

TEST(ZorbActors, BulletHitsAnAlienWithFallingPitch) {
    Fixture f;
    f.open_field(10, 10);
    f.w.level = 3;
    f.w.ammo = 2;
    // Frozen aliens hold still this turn, so the result does not depend on the seed.
    f.w.frozen = 2;
    const int alien = f.add_alien(14, 10);
    // A second alien stays alive, so live_aliens drops to 1 and the level is not cleared by the
    // shot.
    f.add_alien(30, 5);
    // Drops what the set-up recorded, so the draws collected for (14, 10) come from the shot
    // alone.
    f.fx.cells.clear();
    EXPECT_EQ(take_turn(f.w, RIGHT, '6'), TurnResult::Done);
    EXPECT_EQ(f.w.ammo, 1);
    // An x of 0 marks a dead slot; column 0 is border, so no living alien can stand there.
    EXPECT_EQ(f.w.aliens.x[alien], 0);
    EXPECT_EQ(f.w.live_aliens, 1);
    EXPECT_EQ(f.w.score, 3);
    EXPECT_EQ(cell_at(f.w, 14, 10), TILE_EMPTY);
    EXPECT_EQ(cell_at(f.w, 10, 10), TILE_HERO);
    // Each pitch is the one before less an eighth, rounded down: 2000 - 250 = 1750, 1750 - 218 =
    // 1532, 1532 - 191 = 1341. That makes four tones for the four cells 11 to 14.
    EXPECT_EQ(f.fx.tones, (std::vector<int>{2000, 1750, 1532, 1341}));
    // The bullet flew through 11..13, then the blast ran its three images.
    std::vector<int> at14;
    for (const auto& e : f.fx.cells)
        if (e.x == 14 && e.y == 10) at14.push_back(e.tile);
    EXPECT_EQ(at14, (std::vector<int>{TILE_BLAST, TILE_BLAST + 1, TILE_BLAST + 2, TILE_EMPTY}));
    EXPECT_EQ(f.fx.clicks.size(), 3u);
}

TEST(ZorbActors, BulletIntoAFarWallOrHiddenWallOnlyCostsTheBullet) {
    for (int wall : {TILE_WALL, TILE_HIDDEN_WALL}) {
        Fixture f;
        f.open_field(10, 10);
        f.w.ammo = 1;
        f.w.frozen = 1;
        // Three free cells lie between Zorb and the wall. With the wall right next to Zorb the
        // shot would be refused and the bullet kept.
        set_cell(f.w, 10, 6, wall);
        EXPECT_EQ(take_turn(f.w, UP, '8'), TurnResult::Done);
        EXPECT_EQ(f.w.ammo, 0);
        EXPECT_EQ(cell_at(f.w, 10, 6), wall);
        EXPECT_EQ(f.w.score, 0);
    }
}

TEST(ZorbActors, AZombieFallsIntoATrapAndUsesItUp) {
    for (int trap : {TILE_TRAP, TILE_SPENT_TRAP}) {
        Fixture f;
        f.open_field(10, 10);
        f.seed = chasing_seed();
        // Two columns to the right of Zorb, so the chase leads straight through the trap at (11,
        // 10).
        const int alien = f.add_alien(12, 10);
        set_cell(f.w, 11, 10, trap);
        f.w.keys_left = 0;
        EXPECT_EQ(take_turn(f.w, WAIT, ' '), TurnResult::LevelComplete);  // no aliens and no keys
        EXPECT_EQ(f.w.aliens.x[alien], 0);
        EXPECT_EQ(f.w.live_aliens, 0);
        EXPECT_EQ(f.w.score, 1 + 10);
        // A fresh trap is left spent and a spent one disappears, so one trap can take two aliens.
        EXPECT_EQ(cell_at(f.w, 11, 10), trap == TILE_TRAP ? TILE_SPENT_TRAP : TILE_EMPTY);
        EXPECT_EQ(f.fx.clicks, (std::vector<int>{10 * 32 + 500, 12 * 32 + 500, 14 * 32 + 500}));
        EXPECT_EQ(f.w.hx, 10);
    }
}

TEST(ZorbActors, AKeyPressedDuringTheAliensCutsTheTrapFlashShort) {
    Fixture f;
    f.open_field(10, 10);
    // With a key still to find, killing the only alien does not complete the level.
    f.w.keys_left = 1;
    f.seed = chasing_seed();
    f.add_alien(12, 10);
    set_cell(f.w, 11, 10, TILE_TRAP);
    f.fx.keys = {'8'};
    take_turn(f.w, WAIT, ' ');
    EXPECT_EQ(f.w.key_pending, '8');
    // The uninterrupted flash clicks three times; here it stops after the first, yet the trap is
    // still used up.
    EXPECT_EQ(f.fx.clicks.size(), 1u);
    EXPECT_EQ(cell_at(f.w, 11, 10), TILE_SPENT_TRAP);
}

TEST(ZorbActors, AFreezerStopsTheAliensForItsTurns) {
    Fixture f;
    f.open_field(10, 10);
    f.seed = chasing_seed();
    const int alien = f.add_alien(20, 10);
    set_cell(f.w, 11, 10, TILE_FREEZER);
    EXPECT_EQ(take_turn(f.w, RIGHT, 'M'), TurnResult::Done);
    EXPECT_EQ(f.w.score, 10);
    EXPECT_EQ(f.w.frozen, 3);
    EXPECT_EQ(f.fx.sweeps, (std::vector<int>{300}));
    EXPECT_EQ(f.w.tile_colour[TILE_ZOMBIE], 8);
    // The count runs 3, 2, 1, 0, and the alien still holds still in the turn that brings it to 0.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(take_turn(f.w, WAIT, ' '), TurnResult::Done);
        EXPECT_EQ(f.w.aliens.x[alien], 20) << turn;
    }
    EXPECT_EQ(f.w.frozen, 0);
    EXPECT_EQ(f.w.tile_colour[TILE_ZOMBIE], 12);  // back to its colour as the count reaches 0
    // Seeding again right before the first unfrozen turn makes the chase test the first draw, so
    // the alien must step from 20 to 19.
    f.seed = chasing_seed();
    EXPECT_EQ(take_turn(f.w, WAIT, ' '), TurnResult::Done);
    EXPECT_EQ(f.w.aliens.x[alien], 19);
}

TEST(ZorbActors, FrozenAliensAreEatenWithoutScore) {
    Fixture f;
    f.open_field(10, 10);
    // The freeze is what makes this step harmless: walking into an unfrozen alien is death, as the
    // next test shows.
    f.w.frozen = 2;
    const int alien = f.add_alien(11, 10);
    f.add_alien(25, 10);
    EXPECT_EQ(take_turn(f.w, RIGHT, 'M'), TurnResult::Done);
    EXPECT_EQ(f.w.aliens.x[alien], 0);
    EXPECT_EQ(f.w.live_aliens, 1);
    EXPECT_EQ(f.w.score, 0);
    EXPECT_EQ(f.w.hx, 11);
}

TEST(ZorbActors, DeathByTrapOrByAnUnfrozenAlien) {
    for (int tile : {TILE_TRAP, TILE_SPENT_TRAP, TILE_ZOMBIE}) {
        Fixture f;
        f.open_field(10, 10);
        if (tile == TILE_ZOMBIE) f.add_alien(10, 11);
        else set_cell(f.w, 10, 11, tile);
        // Index 1 steps down onto (10, 11). A spent trap kills Zorb just as a fresh one does.
        EXPECT_EQ(take_turn(f.w, 1, 'P'), TurnResult::Died) << tile;
    }
}

TEST(ZorbActors, AChasingAlienCatchesZorb) {
    Fixture f;
    f.open_field(10, 10);
    f.seed = chasing_seed();
    f.add_alien(12, 12);
    f.add_alien(30, 12);
    EXPECT_EQ(take_turn(f.w, 2, 'Q'), TurnResult::Died);  // Zorb steps to (11, 11), next to it
    // The alien moves diagonally from (12, 12) onto Zorb, and its tile replaces the hero's.
    EXPECT_EQ(cell_at(f.w, 11, 11), TILE_ZOMBIE);
}

TEST(ZorbActors, KeysFreezeUntilTheLastCompletesTheLevel) {
    Fixture f;
    f.open_field(10, 10);
    f.w.level = 2;
    f.w.keys_left = 2;
    const int alien = f.add_alien(20, 10);
    set_cell(f.w, 11, 10, TILE_KEY);
    set_cell(f.w, 12, 10, TILE_KEY);
    EXPECT_EQ(take_turn(f.w, RIGHT, 'M'), TurnResult::Done);
    EXPECT_EQ(f.w.keys_left, 1);
    EXPECT_EQ(f.w.frozen, 4);
    EXPECT_EQ(f.w.aliens.x[alien], 20);
    EXPECT_EQ(f.fx.status_lines, 0);
    // Seven columns from Zorb, too far for the five by five reveal, so only uncovering the whole
    // field on completion can turn it into a wall.
    set_cell(f.w, 5, 5, TILE_HIDDEN_WALL);
    EXPECT_EQ(take_turn(f.w, RIGHT, 'M'), TurnResult::LevelComplete);
    EXPECT_EQ(f.w.score, 20);
    EXPECT_EQ(cell_at(f.w, 5, 5), TILE_WALL);
    EXPECT_EQ(f.fx.sweeps, (std::vector<int>{100, 15}));
}

TEST(ZorbActors, TheDollarKeyTakesAKeyOnlyWithTheCheat) {
    for (int cheat : {0, 1}) {
        Fixture f;
        f.open_field(10, 10);
        f.w.frozen = 1;
        f.w.cheat_mode = int16_t(cheat);
        // One alien stays alive, so completing the level must come from the key count and not from
        // clearing the aliens.
        f.add_alien(30, 10);
        EXPECT_EQ(take_turn(f.w, 10, '$'), cheat ? TurnResult::LevelComplete : TurnResult::Done);
    }
}

TEST(ZorbActors, AmmunitionGivesBulletsAndFreezes) {
    for (int easy : {0, 1}) {
        Fixture f;
        f.open_field(10, 10);
        f.w.easy_mode = int16_t(easy);
        f.w.level = 4;
        f.w.ammo = 1;
        f.add_alien(30, 10);
        set_cell(f.w, 9, 10, TILE_AMMO);
        EXPECT_EQ(take_turn(f.w, LEFT, 'K'), TurnResult::Done);
        // The pick-up adds 5 bullets to the one in hand, or 10 in easy mode.
        EXPECT_EQ(f.w.ammo, easy ? 11 : 6);
        EXPECT_EQ(f.w.frozen, 1);  // 2, less this turn's
        EXPECT_EQ(f.w.score, 4);
    }
}

TEST(ZorbActors, TheTimeoutMovesTheAliensWithoutZorb) {
    Fixture f;
    f.open_field(10, 10);
    f.w.turn_timeout = 5;
    // Each look at the clock advances it by one tick, so with no key queued the wait passes the
    // timeout of 5 instead of looping forever.
    f.fx.ticks_per_read = 1;
    const int alien = f.add_alien(20, 14);
    Command c = read_command(f.w);
    EXPECT_EQ(c.index, WAIT);
    EXPECT_EQ(c.key, ' ');
    EXPECT_GT(f.fx.ticks, 5u);
    f.seed = chasing_seed();
    EXPECT_EQ(take_turn(f.w, c.index, c.key), TurnResult::Done);
    EXPECT_EQ(f.w.hx, 10);
    EXPECT_EQ(f.w.hy, 10);
    // The chase closes both axes at once: from (20, 14) towards (10, 10) is one step left and one
    // up.
    EXPECT_EQ(f.w.aliens.x[alien], 19);
    EXPECT_EQ(f.w.aliens.y[alien], 13);
}

TEST(ZorbActors, TheCommandReaderMapsKeysAndTogglesTheCheat) {
    struct Case {
        int key, index;
    };
    // A digit and a letter can share an index: '1' and 'O' both give 0, '9' and 'I' both give 8.
    // Escape gives -1.
    for (Case c : {Case{'1', 0}, Case{'9', 8}, Case{'O', 0}, Case{'K', 3}, Case{' ', 4}, Case{'I', 8}, Case{';', 9},
                   Case{'$', 10}, Case{KEY_ESC, -1}}) {
        Fixture f;
        f.open_field(10, 10);
        f.w.turn_timeout = 1000;
        // The reader must skip the unmapped 'x' and toggle the cheat without returning before it
        // reaches the key under test.
        f.fx.keys = {'x', CHEAT_KEY, c.key};
        Command got = read_command(f.w);
        EXPECT_EQ(got.index, c.index) << c.key;
        EXPECT_EQ(f.w.cheat_mode, 1);
    }
}

TEST(ZorbActors, APendingKeyIsTheNextCommand) {
    Fixture f;
    f.open_field(10, 10);
    f.w.key_pending = 'H';
    // 'P' would give index 1, so getting UP shows that the pending key goes before the queue.
    f.fx.keys = {'P'};
    EXPECT_EQ(read_command(f.w).index, UP);
    EXPECT_EQ(f.w.key_pending, 0);
}

TEST(ZorbActors, SmartAliensShunTrapsFromLevelTwo) {
    // With a trap in the chase direction, a level-1 smart alien walks in
    // whenever the chase holds; on level 12 it nearly always turns aside.
    auto caught = [](int level) {
        int n = 0;
        for (uint32_t s = 1; s <= 200; ++s) {
            Fixture f;
            f.open_field(10, 10);
            f.w.level = int16_t(level);
            f.w.keys_left = 1;
            // Slots above the threshold are smart, so 0 makes even slot 1 smart.
            f.w.smart_threshold = 0;
            f.seed = s;
            f.add_alien(12, 10);
            set_cell(f.w, 11, 10, TILE_TRAP);
            take_turn(f.w, WAIT, ' ');
            n += f.w.live_aliens == 0;
        }
        return n;
    };
    const int level1 = caught(1), level12 = caught(12);
    // rand % 1 is 0, so level 1 never turns aside, and the chase holds in 7 of 8 draws: about 175
    // of 200.
    EXPECT_GT(level1, 150);
    // On level 12 the alien goes straight on in 1 of 12 draws, and a sideways pick lands on the
    // trap in 1 of 9. With the 7 in 8 chase test that is about 32 of 200.
    EXPECT_LT(level12, 60);
}

TEST(ZorbActors, TheGeneratorRefillsAFreeSlotBesideIt) {
    int released = 0;
    for (uint32_t s = 1; s <= 60; ++s) {
        for (bool shot : {false, true}) {
            Fixture f;
            f.open_field(10, 10);
            f.seed = s;
            const int slot = f.add_alien(30, 15);
            // Frees the slot by hand, leaving the generator a place to fill.
            f.w.aliens.x[slot] = 0;
            f.w.live_aliens = 0;
            f.w.generator_1 = Cell{20, 5};
            set_cell(f.w, 20, 5, shot ? TILE_EMPTY : TILE_GENERATOR);
            run_generator(f.w);
            // A release is a matter of chance, so seeds without one are skipped and the total is
            // checked after the loop. A generator whose cell is empty must not release at all.
            if (f.w.aliens.x[slot] == 0) continue;
            EXPECT_FALSE(shot);
            ++released;
            EXPECT_EQ(f.w.live_aliens, 1);
            EXPECT_LE(std::abs(f.w.aliens.x[slot] - 20), 1);
            EXPECT_LE(std::abs(f.w.aliens.y[slot] - 5), 1);
            const int t = cell_at(f.w, f.w.aliens.x[slot], f.w.aliens.y[slot]);
            EXPECT_TRUE(t == TILE_ZOMBIE || t == TILE_ZOMBIE_ALT);
        }
    }
    EXPECT_GT(released, 20);
}

TEST(ZorbActors, RevealNearShowsHiddenWallsInTheFiveByFiveSquare) {
    Fixture f;
    f.open_field(10, 2);
    // The block is wider than the reveal on purpose. Around (10, 2) the square covers columns 8 to
    // 12 and rows 0 to 4, so columns 7 and 13 and rows 5 and 6 must stay hidden.
    for (int x = 7; x <= 13; ++x)
        for (int y = 0; y <= 6; ++y)
            if (cell_at(f.w, x, y) == TILE_EMPTY) set_cell(f.w, x, y, TILE_HIDDEN_WALL);
    reveal_near(f.w);
    EXPECT_EQ(cell_at(f.w, 8, 3), TILE_WALL);
    EXPECT_EQ(cell_at(f.w, 12, 4), TILE_WALL);
    EXPECT_EQ(cell_at(f.w, 7, 3), TILE_HIDDEN_WALL);
    EXPECT_EQ(cell_at(f.w, 10, 5), TILE_HIDDEN_WALL);
    EXPECT_EQ(cell_at(f.w, 10, 0), TILE_HIDDEN_WALL);  // row 0 is outside rows 1..18
}

TEST(ZorbActors, HeroDeathFlickersTenTimes) {
    Fixture f;
    f.open_field(10, 10);
    hero_death(f.w);
    // Stops here on a wrong count, since the lines below index up to 19.
    ASSERT_EQ(f.fx.clicks.size(), 20u);
    EXPECT_EQ(f.fx.clicks[0], 2000);
    EXPECT_EQ(f.fx.clicks[1], 1000);
    // Round i clicks at 2000 - 180 * i and 1000 - 90 * i, so the tenth, with i = 9, gives 380 and
    // 190.
    EXPECT_EQ(f.fx.clicks[18], 2000 - 180 * 9);
    EXPECT_EQ(f.fx.clicks[19], 1000 - 90 * 9);
    EXPECT_EQ(cell_at(f.w, 10, 10), TILE_HERO_FRAGMENTS);
}

TEST(ZorbActors, TheSpawnerKeepsPassagesWhenAsked) {
    Fixture f;
    f.open_field(20, 10);
    // A negative tile asks the spawner to keep passages open, so some of the 300 walls must be
    // dropped.
    f.w.spawn_tile = -TILE_WALL;
    f.w.spawn_count = 300;
    run_spawner(f.w);
    const int walls = f.count(TILE_WALL, 1, 2, 38, 18);
    EXPECT_GT(walls, 0);
    EXPECT_LT(walls, 300);
    f.w.easy_mode = 1;
    f.w.spawn_tile = TILE_AMMO;
    f.w.spawn_count = 7;
    run_spawner(f.w);
    // Easy mode turns the 7 asked for into 3.
    EXPECT_EQ(f.count(TILE_AMMO), 3);
}

// Once a key is pending, the remaining aliens step without frame waits.
TEST(ZorbActors, APendingKeySkipsTheAliensFrameWaits) {
    struct Case {
        std::vector<int> keys;
        int retraces;
    };
    // Without a key each of the three aliens costs two retraces on top of the turn's own two. A
    // key already waiting removes all six.
    for (const Case& c : {Case{{}, 2 + 3 * 2}, Case{{'6'}, 2}}) {
        Fixture f;
        f.open_field(10, 10);
        f.add_alien(20, 4);
        f.add_alien(20, 10);
        f.add_alien(20, 16);
        f.fx.keys = c.keys;
        EXPECT_EQ(take_turn(f.w, WAIT, ' '), TurnResult::Done);
        EXPECT_EQ(f.fx.retraces, c.retraces);
    }
}

// One alien's step against a plain reading of its draws: a smart alien
// facing a trap first draws rand % level, then dx before dy; the chase
// draws its one-in-eight test; a random step draws dx before dy and stays
// unless the cell is empty.
TEST(ZorbActors, AnAliensDrawsComeInTheirOrder) {
    for (bool smart : {false, true}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Fixture f;
            f.open_field(10, 10);
            f.w.level = 12;
            f.w.frozen = 0;
            f.w.smart_threshold = smart ? 0 : 100;
            const int alien = f.add_alien(14, 10);
            // The trap lies in the chase direction, and the wall and the key on the far side make
            // some random steps land on occupied cells.
            set_cell(f.w, 13, 10, TILE_TRAP);
            set_cell(f.w, 15, 9, TILE_WALL);
            set_cell(f.w, 15, 11, TILE_KEY);
            uint32_t s = seed;
            auto draw = [&] { return vocab::next_random(s); };
            // Starts as the plain chase, one step left towards Zorb and onto the trap.
            int dx = -1, dy = 0, t = TILE_TRAP;
            if (smart && draw() % 12 > 0) {
                dx = draw() % 3 - 1;
                dy = draw() % 3 - 1;
                t = cell_at(f.w, 14 + dx, 10 + dy);
            }
            const bool chase = t == TILE_EMPTY || t == TILE_TRAP;
            // The || matters: when the step is blocked, the one-in-eight draw is not made at all.
            if (!chase || (draw() & 7) == 0) {
                dx = draw() % 3 - 1;
                dy = draw() % 3 - 1;
                // A pick of (0, 0) finds the alien's own tile, which is not empty either, so it
                // also stays.
                if (cell_at(f.w, 14 + dx, 10 + dy) != TILE_EMPTY) dx = dy = 0;
                t = TILE_EMPTY;
            }
            // The model only reads the field and keeps its own seed in s, so it can run first; the
            // real move then starts from the same seed.
            f.seed = seed;
            EXPECT_FALSE(move_aliens(f.w));
            // Equal seeds at the end mean the same number of draws, even where a wrong order
            // happened to give the same cell.
            EXPECT_EQ(f.seed, s) << seed;
            if (t == TILE_TRAP) {
                EXPECT_EQ(f.w.aliens.x[alien], 0) << seed;
            } else {
                EXPECT_EQ(f.w.aliens.x[alien], 14 + dx) << seed;
                EXPECT_EQ(f.w.aliens.y[alien], 10 + dy) << seed;
            }
        }
    }
}

/*
 * Pins the shared generator to known results, since other tests replay its draws one by one. A
 * call advances the 32-bit state in place and returns 15 bits of the new state.
 */
#include "vocab/random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The run-time generator every program shares: state x 22695477 + 1, the
// result bits 16..30.
TEST(Random, FirstResultsFromSeedOne) {
    uint32_t s = 1;
    EXPECT_EQ(vocab::next_random(s), 346);
    EXPECT_EQ(vocab::next_random(s), 130);
    EXPECT_EQ(vocab::next_random(s), 10982);
    // Three steps written out, modulo 2^32; the first gives 22695478, and 22695478 >> 16 = 346.
    EXPECT_EQ(s, 1u * 22695477u * 22695477u * 22695477u + 22695477u * 22695477u + 22695477u + 1u);
}

TEST(Random, ResultsStayWithinFifteenBitsAndTheStateWraps) {
    struct Case {
        uint32_t state;
        uint32_t next_state;
    };
    for (Case c : {Case{0, 1}, Case{0xFFFFFFFFu, 0xFFFFFFFFu * 22695477u + 1u}, Case{0x80000000u, 0x80000001u}}) {
        uint32_t s = c.state;
        const int r = vocab::next_random(s);
        EXPECT_EQ(s, c.next_state);
        EXPECT_EQ(r, int((c.next_state >> 16) & 0x7FFF));
        EXPECT_GE(r, 0);
        EXPECT_LE(r, 32767);
    }
}

TEST(Random, TheStructStepsTheSameSequence) {
    // Matching a state of 1 means that a default Random starts there.
    vocab::Random r;
    uint32_t s = 1;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(r.next(), vocab::next_random(s));
    EXPECT_EQ(r.state, s);
}

}  // namespace

#include "platform/hostkit/crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

TEST(CrtLook, NamesParseAndOthersAreRefused) {
    Look look = Look::Plain;
    ASSERT_TRUE(parse_look("crt", look));
    EXPECT_EQ(look, Look::Crt);
    ASSERT_TRUE(parse_look("plain", look));
    EXPECT_EQ(look, Look::Plain);
    for (const char* bad : {"", "CRT", "tv", "crt "}) EXPECT_FALSE(parse_look(bad, look)) << bad;
    EXPECT_EQ(look, Look::Plain);
}

// 350 rows on 960: bright mid-row, dark between rows, and the pattern
// repeats with the source rows.
TEST(CrtLook, ScanlinesFollowTheSourceRows) {
    CrtLook crt;
    crt.configure(1280, 960, 350);
    uint32_t brightest = 0, darkest = 256;
    for (int y = 0; y < 960; ++y) {
        brightest = std::max(brightest, crt.row_gain(y));
        darkest = std::min(darkest, crt.row_gain(y));
    }
    EXPECT_GE(brightest, 250u);
    EXPECT_LE(darkest, 180u);
    EXPECT_GE(darkest, CrtLook::SCANLINE_EDGE);
    // Too few output rows a source row for lines: none.
    crt.configure(640, 480, 350);
    for (int y = 0; y < 480; ++y) EXPECT_EQ(crt.row_gain(y), 256u) << y;
}

// Every pixel of a partly drawn output gets what the whole output gets, and
// nothing outside the rectangle changes.
TEST(CrtLook, APartGetsTheLookOfTheWhole) {
    const int w = 97, h = 61;
    CrtLook crt;
    crt.configure(w, h, 20);
    std::vector<uint32_t> whole(size_t(w) * h), part;
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint32_t(i * 0x0103070B) & 0xFFFFFF;
    part = whole;
    const std::vector<uint32_t> before = whole;
    crt.apply(whole.data(), w, {0, 0, w, h});
    const Rect r{13, 7, 40, 30};
    crt.apply(part.data(), w, r);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            const bool in = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
            wrong += part[i] != (in ? whole[i] : before[i]);
        }
    EXPECT_EQ(wrong, 0);
    // Each channel times the row's gain and the mask's.
    int off = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * w + x;
            for (int c = 0; c < 3; ++c) {
                const uint32_t k = crt.row_gain(y) * CrtLook::mask_gain(x, c) >> 8;
                off += (whole[i] >> (8 * c) & 0xFF) != ((before[i] >> (8 * c) & 0xFF) * k >> 8);
            }
            off += (whole[i] >> 24) != 0;
        }
    EXPECT_EQ(off, 0);
    // White through the mask: one channel kept whole a column, in turn.
    std::vector<uint32_t> white(3, 0xFFFFFF);
    crt.configure(3, 1, 1);
    crt.apply(white.data(), 3, {0, 0, 3, 1});
    const uint32_t other = 255 * CrtLook::MASK_OTHER >> 8;
    EXPECT_EQ(white[0], 0xFF0000u | other << 8 | other);
    EXPECT_EQ(white[1], other << 16 | 0xFF00u | other);
    EXPECT_EQ(white[2], other << 16 | other << 8 | 0xFFu);
}

}  // namespace
}  // namespace platform

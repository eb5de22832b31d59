/*
 * Checks three lookups: key id, letter and modifiers to a DOS ascii and scan pair, key id and
 * modifiers to an action the host keeps for itself, and key id to a browser code string. The first
 * is driven by the KEY_CASES table, the other two by direct calls. The tests share no changing
 * state, so they can run in any order.
 */
#include "platform/hostkit/keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace platform {
namespace {

constexpr KeyMods NONE{};
constexpr KeyMods NUM{.num_lock = true};
constexpr KeyMods SHIFT{.shift = true};
constexpr KeyMods NUM_SHIFT{.shift = true, .num_lock = true};
constexpr KeyMods CTRL{.ctrl = true};
constexpr KeyMods CTRL_ALT{.ctrl = true, .alt = true};
constexpr KeyMods CTRL_SYSTEM{.ctrl = true, .system = true};

struct KeyCase {
    KeyId id;
    // Matters for KeyId::Other; the rows with a named key leave it 0.
    char letter;
    KeyMods mods;
    // When false, the test skips ascii and scan, so the zeros in such rows assert nothing.
    bool has_key;
    uint8_t ascii;
    uint8_t scan;
};

// Keypad 7 types its digit when exactly one of Num Lock and Shift is on; with neither or both it
// gives ascii 0, and the scan code stays 0x47. Ctrl with a letter gives its place in the alphabet:
// 'c' is 3 and 'z' is 26.
const KeyCase KEY_CASES[] = {
    {KeyId::Escape, 0, NONE, true, 27, 0x01},
    {KeyId::KeypadEnter, 0, NONE, true, 13, 0x1C},
    {KeyId::Tab, 0, SHIFT, true, 0, 0x0F},
    {KeyId::F1, 0, NONE, true, 0, 0x3B},
    {KeyId::F10, 0, CTRL, true, 0, 0x44},
    {KeyId::PageDown, 0, NONE, true, 0, 0x51},
    {KeyId::Keypad7, 0, NUM, true, '7', 0x47},
    {KeyId::Keypad7, 0, NONE, true, 0, 0x47},
    {KeyId::Keypad7, 0, NUM_SHIFT, true, 0, 0x47},
    {KeyId::Keypad7, 0, SHIFT, true, '7', 0x47},
    {KeyId::Keypad5, 0, NONE, false, 0, 0},
    {KeyId::KeypadPeriod, 0, NUM, true, '.', 0x53},
    {KeyId::KeypadDivide, 0, NONE, true, '/', 0x35},
    {KeyId::Other, 'c', CTRL, true, 3, 0},
    {KeyId::Other, 'z', CTRL, true, 26, 0},
    {KeyId::Other, 'a', CTRL_ALT, false, 0, 0},
    {KeyId::Other, 'a', CTRL_SYSTEM, false, 0, 0},
    {KeyId::Other, 'a', NONE, false, 0, 0},
};

TEST(KeyTable, MapsKeyIdsToDosCodes) {
    for (const auto& c : KEY_CASES) {
        KeyPress k = map_dos_key(c.id, c.letter, c.mods);
        SCOPED_TRACE(int(c.id));
        EXPECT_EQ(k.has_key, c.has_key);
        if (c.has_key) {
            EXPECT_EQ(k.key, (DosKey{c.ascii, c.scan}));
        }
    }
}

TEST(KeyTable, AltEnterAndPrintScreenBelongToTheHost) {
    EXPECT_EQ(classify_host_key(KeyId::Enter, KeyMods{.alt = true}), HostKey::ToggleFullscreen);
    EXPECT_EQ(classify_host_key(KeyId::KeypadEnter, KeyMods{.alt = true}), HostKey::ToggleFullscreen);
    EXPECT_EQ(classify_host_key(KeyId::Enter, NONE), HostKey::None);
    EXPECT_EQ(classify_host_key(KeyId::PrintScreen, NONE), HostKey::SaveScreenshot);
    EXPECT_EQ(classify_host_key(KeyId::F1, KeyMods{.alt = true}), HostKey::None);
}

// The browser host finds keys by KeyboardEvent.code.
TEST(KeyTable, EveryKeyHasItsOwnBrowserCode) {
    EXPECT_EQ(key_code_name(KeyId::Other), nullptr);
    std::set<std::string> seen;
    for (int id = 1; id < KEY_ID_COUNT; ++id) {
        const char* code = key_code_name(KeyId(id));
        // Stops the test on null, since building the std::string for the set from a null pointer
        // is undefined.
        ASSERT_NE(code, nullptr) << id;
        EXPECT_TRUE(seen.insert(code).second) << code;
    }
    EXPECT_STREQ(key_code_name(KeyId::Keypad7), "Numpad7");
    EXPECT_STREQ(key_code_name(KeyId::KeypadPeriod), "NumpadDecimal");
    EXPECT_STREQ(key_code_name(KeyId::Up), "ArrowUp");
    EXPECT_STREQ(key_code_name(KeyId::Enter), "Enter");
    EXPECT_STREQ(key_code_name(KeyId::KeypadEnter), "NumpadEnter");
}

}  // namespace
}  // namespace platform

/*
 * Checks how SDL key and text events become DOS keys, each a pair of ASCII code and scan code.
 * map_key judges a key-down event alone and reports no key where the character is left to the text
 * event. classify_host_key picks out the presses meant for the window itself. KeyTranslator
 * handles both events of a press in turn, key-down first, and must drop the text when the key-down
 * has already given the key.
 */
#include "platform/sdl/keymap.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// The left-hand modifiers serve for most rows; KMOD_RCTRL and KMOD_RALT appear in a few to show
// that the right-hand keys count too.
constexpr uint16_t NONE = KMOD_NONE;
constexpr uint16_t NUM = KMOD_NUM;
constexpr uint16_t SHIFT = KMOD_LSHIFT;
constexpr uint16_t CTRL = KMOD_LCTRL;
constexpr uint16_t ALT = KMOD_LALT;

// Both codes are needed: the scancode names the key's position and the keycode what the layout
// puts there. They differ in the row with SDL_SCANCODE_W and SDLK_z, which must give 26, for the
// 26th letter.
struct KeyCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t modifiers;
    bool has_key;
    // Zero marks a key without a character, which is then known by its scan code: Tab gives 9 with
    // 0x0F, Shift+Tab 0 with 0x0F.
    uint8_t ascii;
    uint8_t scan;
};

// The keypad digits keep one scan code in both NumLock states and just the ASCII part changes: 7
// gives '7' with 0x47, or 0 with 0x47 as Home. The 5 has no cursor meaning, so it gives no key at
// all without NumLock. The operator keys give the same character whatever NumLock or Shift say.
const KeyCase KEY_CASES[] = {
    {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, NONE, true, 27, 0x01},
    {SDL_SCANCODE_RETURN, SDLK_RETURN, NONE, true, 13, 0x1C},
    {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, NUM, true, 13, 0x1C},
    {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, NONE, true, 8, 0x0E},
    {SDL_SCANCODE_TAB, SDLK_TAB, NONE, true, 9, 0x0F},
    {SDL_SCANCODE_TAB, SDLK_TAB, SHIFT, true, 0, 0x0F},
    {SDL_SCANCODE_F1, SDLK_F1, NONE, true, 0, 0x3B},
    {SDL_SCANCODE_F5, SDLK_F5, SHIFT, true, 0, 0x3F},
    {SDL_SCANCODE_F10, SDLK_F10, NONE, true, 0, 0x44},
    {SDL_SCANCODE_HOME, SDLK_HOME, NONE, true, 0, 0x47},
    {SDL_SCANCODE_UP, SDLK_UP, NUM, true, 0, 0x48},
    {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, NONE, true, 0, 0x49},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, NONE, true, 0, 0x4B},
    {SDL_SCANCODE_RIGHT, SDLK_RIGHT, NONE, true, 0, 0x4D},
    {SDL_SCANCODE_END, SDLK_END, NONE, true, 0, 0x4F},
    {SDL_SCANCODE_DOWN, SDLK_DOWN, NONE, true, 0, 0x50},
    {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, NONE, true, 0, 0x51},
    {SDL_SCANCODE_INSERT, SDLK_INSERT, NONE, true, 0, 0x52},
    {SDL_SCANCODE_DELETE, SDLK_DELETE, NONE, true, 0, 0x53},
    // Ctrl+letter follows the layout's letter, not the key's position.
    {SDL_SCANCODE_A, SDLK_a, CTRL, true, 1, 0},
    {SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, true, 3, 0},
    {SDL_SCANCODE_W, SDLK_z, CTRL | SHIFT, true, 26, 0},
    {SDL_SCANCODE_A, SDLK_a, CTRL | ALT, false, 0, 0},
    // Printable keys come through the text event.
    {SDL_SCANCODE_A, SDLK_a, NONE, false, 0, 0},
    {SDL_SCANCODE_1, SDLK_1, SHIFT, false, 0, 0},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, NONE, false, 0, 0},
    // Keypad: digits with NumLock, cursor keys without; Shift inverts NumLock.
    {SDL_SCANCODE_KP_7, SDLK_KP_7, NUM, true, '7', 0x47},
    {SDL_SCANCODE_KP_7, SDLK_KP_7, NONE, true, 0, 0x47},
    {SDL_SCANCODE_KP_7, SDLK_KP_7, NUM | SHIFT, true, 0, 0x47},
    {SDL_SCANCODE_KP_7, SDLK_KP_7, SHIFT, true, '7', 0x47},
    {SDL_SCANCODE_KP_8, SDLK_KP_8, NONE, true, 0, 0x48},
    {SDL_SCANCODE_KP_9, SDLK_KP_9, NONE, true, 0, 0x49},
    {SDL_SCANCODE_KP_4, SDLK_KP_4, NONE, true, 0, 0x4B},
    {SDL_SCANCODE_KP_6, SDLK_KP_6, NONE, true, 0, 0x4D},
    {SDL_SCANCODE_KP_1, SDLK_KP_1, NONE, true, 0, 0x4F},
    {SDL_SCANCODE_KP_2, SDLK_KP_2, NONE, true, 0, 0x50},
    {SDL_SCANCODE_KP_3, SDLK_KP_3, NONE, true, 0, 0x51},
    {SDL_SCANCODE_KP_0, SDLK_KP_0, NONE, true, 0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, NONE, true, 0, 0x53},
    {SDL_SCANCODE_KP_0, SDLK_KP_0, NUM, true, '0', 0x52},
    {SDL_SCANCODE_KP_3, SDLK_KP_3, NUM, true, '3', 0x51},
    {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, NUM, true, '.', 0x53},
    {SDL_SCANCODE_KP_5, SDLK_KP_5, NUM, true, '5', 0x4C},
    {SDL_SCANCODE_KP_5, SDLK_KP_5, NONE, false, 0, 0},
    {SDL_SCANCODE_KP_5, SDLK_KP_5, NUM | SHIFT, false, 0, 0},
    {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, NONE, true, '+', 0x4E},
    {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, NUM, true, '-', 0x4A},
    {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, NONE, true, '*', 0x37},
    {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, NUM | SHIFT, true, '/', 0x35},
};

TEST(Keymap, KeysAsDosSeesThem) {
    for (const auto& c : KEY_CASES) {
        KeyPress k = map_key(c.scancode, c.keycode, c.modifiers);
        SCOPED_TRACE(testing::Message() << SDL_GetScancodeName(c.scancode) << " modifiers " << std::hex << c.modifiers);
        EXPECT_EQ(k.has_key, c.has_key);
        // Without a key the two codes have no meaning, so they are not compared.
        if (!c.has_key) continue;
        EXPECT_EQ(k.key.ascii, c.ascii);
        EXPECT_EQ(k.key.scan, c.scan);
    }
}

// Alt with either Enter switches the screen mode, while Enter alone or with Ctrl is left to the
// program, as are Alt+F10 and Esc.
TEST(Keymap, HostKeysAreOnlyAltEnterAndPrintScreen) {
    struct Case {
        SDL_Scancode scancode;
        uint16_t modifiers;
        HostKey expected;
    } cases[] = {
        {SDL_SCANCODE_RETURN, ALT, HostKey::ToggleFullscreen},
        {SDL_SCANCODE_KP_ENTER, KMOD_RALT, HostKey::ToggleFullscreen},
        {SDL_SCANCODE_RETURN, NONE, HostKey::None},
        {SDL_SCANCODE_RETURN, CTRL, HostKey::None},
        {SDL_SCANCODE_PRINTSCREEN, NONE, HostKey::SaveScreenshot},
        {SDL_SCANCODE_F10, ALT, HostKey::None},
        {SDL_SCANCODE_ESCAPE, NONE, HostKey::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_host_key(c.scancode, c.modifiers), c.expected) << SDL_GetScancodeName(c.scancode);
}

// One key press and the text event the window sends after it.
struct PressCase {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint16_t modifiers;
    const char* text;  // null: no text event
    // Keys from the key-down come first, then those from the text. An empty list means that
    // neither event gives one.
    std::vector<DosKey> expected;
};

TEST(KeyTranslator, EachPressGivesItsKeysOnce) {
    // Keypad 7 with NumLock gives its key at key-down, so the text "7" must add nothing. The 7 of
    // the main row gives nothing until its text arrives, and then has scan code 0. The two-byte
    // text is an accented letter in UTF-8, outside ASCII, and gives no key.
    const PressCase cases[] = {
        {SDL_SCANCODE_KP_7, SDLK_KP_7, NUM, "7", {{'7', 0x47}}},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, NONE, nullptr, {{0, 0x47}}},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, NONE, nullptr, {}},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, NUM, "+", {{'+', 0x4E}}},
        {SDL_SCANCODE_A, SDLK_a, NONE, "a", {{'a', 0}}},
        {SDL_SCANCODE_A, SDLK_a, SHIFT, "A", {{'A', 0}}},
        {SDL_SCANCODE_C, SDLK_c, CTRL, "c", {{3, 0}}},
        {SDL_SCANCODE_7, SDLK_7, NONE, "7", {{'7', 0}}},
        {SDL_SCANCODE_E, SDLK_e, NONE, "\xC3\xA9", {}},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, NONE, nullptr, {{13, 0x1C}}},
    };
    // One translator runs through all the presses, so that state left by one would show in the
    // next: the "c" dropped after Ctrl+C must not cost the following press its "7".
    KeyTranslator t;
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        std::vector<DosKey> got;
        DosKey out[KeyTranslator::MAX_TEXT_KEYS];
        int n = t.translate_key_down(c.scancode, c.keycode, c.modifiers, out);
        // The keys are copied out now because translate_text writes into the same buffer.
        got.assign(out, out + n);
        if (c.text) {
            n = t.translate_text(c.text, out);
            got.insert(got.end(), out, out + n);
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(KeyTranslator, TextOfSeveralCharactersGivesEachAsciiOne) {
    KeyTranslator t;
    DosKey out[KeyTranslator::MAX_TEXT_KEYS];
    // Both bytes of the accented letter are skipped and reading goes on to the z, so five bytes
    // give three keys. No key-down came before, so no text is held back. A wrong count ends the
    // test before entries that were not filled are read.
    ASSERT_EQ(t.translate_text("ab\xC3\xA9z", out), 3);
    EXPECT_EQ(out[0], (DosKey{'a', 0}));
    EXPECT_EQ(out[1], (DosKey{'b', 0}));
    EXPECT_EQ(out[2], (DosKey{'z', 0}));
}

}  // namespace
}  // namespace platform

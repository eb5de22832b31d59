/*
 * Turns a key press, given by its place on the keyboard, into the ascii and scan pair a DOS
 * program reads, and picks out the presses the host keeps for itself. map_dos_key tries the keypad
 * table, the fixed table and Ctrl+letter in turn; each helper fills its output and returns true
 * only when it handles the press. A press that none of them handles comes back empty, which leaves
 * its character to the host's text input. The tables are constant, so no state passes from one
 * press to the next.
 */
#include "platform/hostkit/keys.h"

namespace platform {

namespace {

constexpr uint8_t ENTER_SCAN = 0x1C;

struct KeypadKey {
    KeyId id;
    char digit;    // with NumLock on
    uint8_t scan;  // its scan code
    bool cursor;   // with NumLock off it is the cursor key of the same scan code
};

constexpr KeypadKey KEYPAD[] = {
    {KeyId::Keypad7, '7', 0x47, true}, {KeyId::Keypad8, '8', 0x48, true},      {KeyId::Keypad9, '9', 0x49, true},
    {KeyId::Keypad4, '4', 0x4B, true}, {KeyId::Keypad5, '5', 0x4C, false},     {KeyId::Keypad6, '6', 0x4D, true},
    {KeyId::Keypad1, '1', 0x4F, true}, {KeyId::Keypad2, '2', 0x50, true},      {KeyId::Keypad3, '3', 0x51, true},
    {KeyId::Keypad0, '0', 0x52, true}, {KeyId::KeypadPeriod, '.', 0x53, true},
};

struct FixedKey {
    KeyId id;
    DosKey key;
};

// Keys whose code does not depend on NumLock or the layout.
constexpr FixedKey FIXED[] = {
    {KeyId::Escape, {27, 0x01}},
    {KeyId::Backspace, {8, 0x0E}},
    {KeyId::Tab, {9, 0x0F}},
    {KeyId::Enter, {13, ENTER_SCAN}},
    {KeyId::KeypadEnter, {13, ENTER_SCAN}},
    {KeyId::F1, {0, 0x3B}},
    {KeyId::F2, {0, 0x3C}},
    {KeyId::F3, {0, 0x3D}},
    {KeyId::F4, {0, 0x3E}},
    {KeyId::F5, {0, 0x3F}},
    {KeyId::F6, {0, 0x40}},
    {KeyId::F7, {0, 0x41}},
    {KeyId::F8, {0, 0x42}},
    {KeyId::F9, {0, 0x43}},
    {KeyId::F10, {0, 0x44}},
    {KeyId::Home, {0, 0x47}},
    {KeyId::Up, {0, 0x48}},
    {KeyId::PageUp, {0, 0x49}},
    {KeyId::Left, {0, 0x4B}},
    {KeyId::Right, {0, 0x4D}},
    {KeyId::End, {0, 0x4F}},
    {KeyId::Down, {0, 0x50}},
    {KeyId::PageDown, {0, 0x51}},
    {KeyId::Insert, {0, 0x52}},
    {KeyId::Delete, {0, 0x53}},
    {KeyId::KeypadPlus, {'+', 0x4E}},
    {KeyId::KeypadMinus, {'-', 0x4A}},
    {KeyId::KeypadMultiply, {'*', 0x37}},
    {KeyId::KeypadDivide, {'/', 0x35}},
};

// Relies on the enum keeping Keypad0 to KeypadDivide together; a key added between them would
// count as keypad too.
bool on_keypad(KeyId id) { return id >= KeyId::Keypad0 && id <= KeyId::KeypadDivide; }

KeyPress key_of(DosKey key, bool owns_text) { return {true, key, owns_text}; }

bool map_keypad(KeyId id, KeyMods mods, KeyPress& out) {
    for (const auto& k : KEYPAD) {
        if (k.id != id) continue;
        // Shift reverses NumLock: keypad 7 gives '7' with NumLock alone, but {0, 47h}, the same as
        // Home, with both on.
        bool digits = mods.num_lock != mods.shift;
        if (digits) out = key_of({uint8_t(k.digit), k.scan}, true);
        else if (k.cursor) out = key_of({0, k.scan}, true);
        else out = {false, {}, true};
        return true;
    }
    return false;
}

bool map_fixed(KeyId id, KeyMods mods, KeyPress& out) {
    for (const auto& k : FIXED) {
        if (k.id != id) continue;
        // Shift+Tab differs from Tab only by ascii 0 in place of 9. The other modifiers change
        // nothing in this table.
        bool back_tab = id == KeyId::Tab && mods.shift;
        // Keypad keys own their text, or '+' would arrive a second time as a typed character.
        out = key_of(back_tab ? DosKey{0, 0x0F} : k.key, on_keypad(id));
        return true;
    }
    return false;
}

bool map_control_letter(char letter, KeyMods mods, KeyPress& out) {
    // AltGr types characters on many layouts, so those presses are left to the text. A letter of 0
    // fails the range test.
    if (!mods.ctrl || mods.alt || mods.system || letter < 'a' || letter > 'z') return false;
    // Ctrl+C gives 3. Scan 0 keeps Ctrl+H, {8, 0}, apart from Backspace, {8, 0Eh}.
    out = key_of({uint8_t(letter - 'a' + 1), 0}, true);
    return true;
}

// KeyboardEvent.code of the keys the table knows.
struct CodeName {
    KeyId id;
    const char* code;
};

// A new KeyId needs a row here, or key_code_name returns nullptr for it.
constexpr CodeName CODES[] = {
    {KeyId::Escape, "Escape"},
    {KeyId::Backspace, "Backspace"},
    {KeyId::Tab, "Tab"},
    {KeyId::Enter, "Enter"},
    {KeyId::F1, "F1"},
    {KeyId::F2, "F2"},
    {KeyId::F3, "F3"},
    {KeyId::F4, "F4"},
    {KeyId::F5, "F5"},
    {KeyId::F6, "F6"},
    {KeyId::F7, "F7"},
    {KeyId::F8, "F8"},
    {KeyId::F9, "F9"},
    {KeyId::F10, "F10"},
    {KeyId::Home, "Home"},
    {KeyId::Up, "ArrowUp"},
    {KeyId::PageUp, "PageUp"},
    {KeyId::Left, "ArrowLeft"},
    {KeyId::Right, "ArrowRight"},
    {KeyId::End, "End"},
    {KeyId::Down, "ArrowDown"},
    {KeyId::PageDown, "PageDown"},
    {KeyId::Insert, "Insert"},
    {KeyId::Delete, "Delete"},
    {KeyId::Keypad0, "Numpad0"},
    {KeyId::Keypad1, "Numpad1"},
    {KeyId::Keypad2, "Numpad2"},
    {KeyId::Keypad3, "Numpad3"},
    {KeyId::Keypad4, "Numpad4"},
    {KeyId::Keypad5, "Numpad5"},
    {KeyId::Keypad6, "Numpad6"},
    {KeyId::Keypad7, "Numpad7"},
    {KeyId::Keypad8, "Numpad8"},
    {KeyId::Keypad9, "Numpad9"},
    {KeyId::KeypadPeriod, "NumpadDecimal"},
    {KeyId::KeypadEnter, "NumpadEnter"},
    {KeyId::KeypadPlus, "NumpadAdd"},
    {KeyId::KeypadMinus, "NumpadSubtract"},
    {KeyId::KeypadMultiply, "NumpadMultiply"},
    {KeyId::KeypadDivide, "NumpadDivide"},
    {KeyId::PrintScreen, "PrintScreen"},
};

}  // namespace

KeyPress map_dos_key(KeyId id, char letter, KeyMods mods) {
    KeyPress k;
    if (map_keypad(id, mods, k) || map_fixed(id, mods, k) || map_control_letter(letter, mods, k)) return k;
    return {};
}

HostKey classify_host_key(KeyId id, KeyMods mods) {
    bool enter = id == KeyId::Enter || id == KeyId::KeypadEnter;
    // map_dos_key ignores Alt and still gives 13 for Alt+Enter, so a host has to ask here first to
    // keep that press from the programs.
    if (enter && mods.alt) return HostKey::ToggleFullscreen;
    if (id == KeyId::PrintScreen) return HostKey::SaveScreenshot;
    return HostKey::None;
}

const char* key_code_name(KeyId id) {
    for (const auto& c : CODES)
        if (c.id == id) return c.code;
    return nullptr;
}

}  // namespace platform

#include "platform/sdl/keymap.h"

namespace platform {

namespace {

constexpr uint8_t ENTER_SCAN = 0x1C;

struct KeypadKey {
    SDL_Scancode scancode;
    char digit;    // with NumLock on
    uint8_t scan;  // its scan code
    bool cursor;   // with NumLock off it is the cursor key of the same scan code
};

constexpr KeypadKey KEYPAD[] = {
    {SDL_SCANCODE_KP_7, '7', 0x47, true},      {SDL_SCANCODE_KP_8, '8', 0x48, true},
    {SDL_SCANCODE_KP_9, '9', 0x49, true},      {SDL_SCANCODE_KP_4, '4', 0x4B, true},
    {SDL_SCANCODE_KP_5, '5', 0x4C, false},     {SDL_SCANCODE_KP_6, '6', 0x4D, true},
    {SDL_SCANCODE_KP_1, '1', 0x4F, true},      {SDL_SCANCODE_KP_2, '2', 0x50, true},
    {SDL_SCANCODE_KP_3, '3', 0x51, true},      {SDL_SCANCODE_KP_0, '0', 0x52, true},
    {SDL_SCANCODE_KP_PERIOD, '.', 0x53, true},
};

struct FixedKey {
    SDL_Scancode scancode;
    DosKey key;
};

// Keys whose code does not depend on NumLock or the layout.
constexpr FixedKey FIXED[] = {
    {SDL_SCANCODE_ESCAPE, {27, 0x01}},
    {SDL_SCANCODE_BACKSPACE, {8, 0x0E}},
    {SDL_SCANCODE_TAB, {9, 0x0F}},
    {SDL_SCANCODE_RETURN, {13, ENTER_SCAN}},
    {SDL_SCANCODE_KP_ENTER, {13, ENTER_SCAN}},
    {SDL_SCANCODE_F1, {0, 0x3B}},
    {SDL_SCANCODE_F2, {0, 0x3C}},
    {SDL_SCANCODE_F3, {0, 0x3D}},
    {SDL_SCANCODE_F4, {0, 0x3E}},
    {SDL_SCANCODE_F5, {0, 0x3F}},
    {SDL_SCANCODE_F6, {0, 0x40}},
    {SDL_SCANCODE_F7, {0, 0x41}},
    {SDL_SCANCODE_F8, {0, 0x42}},
    {SDL_SCANCODE_F9, {0, 0x43}},
    {SDL_SCANCODE_F10, {0, 0x44}},
    {SDL_SCANCODE_HOME, {0, 0x47}},
    {SDL_SCANCODE_UP, {0, 0x48}},
    {SDL_SCANCODE_PAGEUP, {0, 0x49}},
    {SDL_SCANCODE_LEFT, {0, 0x4B}},
    {SDL_SCANCODE_RIGHT, {0, 0x4D}},
    {SDL_SCANCODE_END, {0, 0x4F}},
    {SDL_SCANCODE_DOWN, {0, 0x50}},
    {SDL_SCANCODE_PAGEDOWN, {0, 0x51}},
    {SDL_SCANCODE_INSERT, {0, 0x52}},
    {SDL_SCANCODE_DELETE, {0, 0x53}},
    {SDL_SCANCODE_KP_PLUS, {'+', 0x4E}},
    {SDL_SCANCODE_KP_MINUS, {'-', 0x4A}},
    {SDL_SCANCODE_KP_MULTIPLY, {'*', 0x37}},
    {SDL_SCANCODE_KP_DIVIDE, {'/', 0x35}},
};

bool on_keypad(SDL_Scancode s) { return s >= SDL_SCANCODE_KP_DIVIDE && s <= SDL_SCANCODE_KP_PERIOD; }

KeyPress key_of(DosKey key, bool owns_text) { return {true, key, owns_text}; }

bool map_keypad(SDL_Scancode scancode, uint16_t modifiers, KeyPress& out) {
    for (const auto& k : KEYPAD) {
        if (k.scancode != scancode) continue;
        bool digits = ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
        if (digits) out = key_of({uint8_t(k.digit), k.scan}, true);
        else if (k.cursor) out = key_of({0, k.scan}, true);
        else out = {false, {}, true};
        return true;
    }
    return false;
}

bool map_fixed(SDL_Scancode scancode, uint16_t modifiers, KeyPress& out) {
    for (const auto& k : FIXED) {
        if (k.scancode != scancode) continue;
        bool back_tab = scancode == SDL_SCANCODE_TAB && (modifiers & KMOD_SHIFT);
        out = key_of(back_tab ? DosKey{0, 0x0F} : k.key, on_keypad(scancode));
        return true;
    }
    return false;
}

bool map_control_letter(SDL_Keycode keycode, uint16_t modifiers, KeyPress& out) {
    bool ctrl = (modifiers & KMOD_CTRL) && !(modifiers & (KMOD_ALT | KMOD_GUI | KMOD_MODE));
    if (!ctrl || keycode < SDLK_a || keycode > SDLK_z) return false;
    out = key_of({uint8_t(keycode - SDLK_a + 1), 0}, true);
    return true;
}

}  // namespace

KeyPress map_key(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    KeyPress k;
    if (map_keypad(scancode, modifiers, k) || map_fixed(scancode, modifiers, k) ||
        map_control_letter(keycode, modifiers, k))
        return k;
    return {};
}

HostKey classify_host_key(SDL_Scancode scancode, uint16_t modifiers) {
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (enter && (modifiers & KMOD_ALT)) return HostKey::ToggleFullscreen;
    if (scancode == SDL_SCANCODE_PRINTSCREEN) return HostKey::SaveScreenshot;
    return HostKey::None;
}

int KeyTranslator::translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, DosKey* out) {
    KeyPress k = map_key(scancode, keycode, modifiers);
    drop_text_ = k.owns_text;
    if (!k.has_key) return 0;
    *out = k.key;
    return 1;
}

int KeyTranslator::translate_text(const char* utf8, DosKey* out) {
    if (drop_text_) {
        drop_text_ = false;
        return 0;
    }
    int n = 0;
    for (const char* p = utf8; *p && n < MAX_TEXT_KEYS; ++p) {
        auto c = uint8_t(*p);
        if (c >= 0x20 && c < 0x7F) out[n++] = {c, 0};
    }
    return n;
}

}  // namespace platform

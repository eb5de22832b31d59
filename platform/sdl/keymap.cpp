/*
 * Translates SDL key and text events into DOS keys. A scancode is looked up in a table, the
 * keycode yields a letter and the modifier bits become flags; map_dos_key and the hostkit's
 * classify_host_key then decide from these three what a press means. KeyTranslator ties a key
 * press to the text event that follows it through one flag, so translate_key_down has to run
 * before translate_text for the same key.
 */
#include "platform/sdl/keymap.h"

namespace platform {

namespace {

struct SdlKey {
    SDL_Scancode scancode;
    KeyId id;
};

constexpr SdlKey SDL_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, KeyId::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyId::Backspace},
    {SDL_SCANCODE_TAB, KeyId::Tab},
    {SDL_SCANCODE_RETURN, KeyId::Enter},
    {SDL_SCANCODE_F1, KeyId::F1},
    {SDL_SCANCODE_F2, KeyId::F2},
    {SDL_SCANCODE_F3, KeyId::F3},
    {SDL_SCANCODE_F4, KeyId::F4},
    {SDL_SCANCODE_F5, KeyId::F5},
    {SDL_SCANCODE_F6, KeyId::F6},
    {SDL_SCANCODE_F7, KeyId::F7},
    {SDL_SCANCODE_F8, KeyId::F8},
    {SDL_SCANCODE_F9, KeyId::F9},
    {SDL_SCANCODE_F10, KeyId::F10},
    {SDL_SCANCODE_HOME, KeyId::Home},
    {SDL_SCANCODE_UP, KeyId::Up},
    {SDL_SCANCODE_PAGEUP, KeyId::PageUp},
    {SDL_SCANCODE_LEFT, KeyId::Left},
    {SDL_SCANCODE_RIGHT, KeyId::Right},
    {SDL_SCANCODE_END, KeyId::End},
    {SDL_SCANCODE_DOWN, KeyId::Down},
    {SDL_SCANCODE_PAGEDOWN, KeyId::PageDown},
    {SDL_SCANCODE_INSERT, KeyId::Insert},
    {SDL_SCANCODE_DELETE, KeyId::Delete},
    {SDL_SCANCODE_KP_0, KeyId::Keypad0},
    {SDL_SCANCODE_KP_1, KeyId::Keypad1},
    {SDL_SCANCODE_KP_2, KeyId::Keypad2},
    {SDL_SCANCODE_KP_3, KeyId::Keypad3},
    {SDL_SCANCODE_KP_4, KeyId::Keypad4},
    {SDL_SCANCODE_KP_5, KeyId::Keypad5},
    {SDL_SCANCODE_KP_6, KeyId::Keypad6},
    {SDL_SCANCODE_KP_7, KeyId::Keypad7},
    {SDL_SCANCODE_KP_8, KeyId::Keypad8},
    {SDL_SCANCODE_KP_9, KeyId::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, KeyId::KeypadPeriod},
    {SDL_SCANCODE_KP_ENTER, KeyId::KeypadEnter},
    {SDL_SCANCODE_KP_PLUS, KeyId::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, KeyId::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, KeyId::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, KeyId::KeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, KeyId::PrintScreen},
};

// SDL's letter keycodes are the lower-case ASCII codes, so SDLK_a (97) comes out as 'a', with or
// without Shift; other keys give 0.
char letter_of(SDL_Keycode keycode) { return keycode >= SDLK_a && keycode <= SDLK_z ? char(keycode) : 0; }

}  // namespace

KeyId key_id_of(SDL_Scancode scancode) {
    for (const auto& k : SDL_KEYS)
        if (k.scancode == scancode) return k.id;
    // Keys without a table entry, letters and digits among them, end here; map_key passes a letter
    // on separately.
    return KeyId::Other;
}

KeyMods key_mods_of(uint16_t modifiers) {
    KeyMods m;
    m.shift = (modifiers & KMOD_SHIFT) != 0;
    m.ctrl = (modifiers & KMOD_CTRL) != 0;
    m.alt = (modifiers & KMOD_ALT) != 0;
    // KMOD_MODE is AltGr, which counts here with the GUI keys and not as Alt.
    m.system = (modifiers & (KMOD_GUI | KMOD_MODE)) != 0;
    m.num_lock = (modifiers & KMOD_NUM) != 0;
    return m;
}

KeyPress map_key(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
    return map_dos_key(key_id_of(scancode), letter_of(keycode), key_mods_of(modifiers));
}

HostKey classify_host_key(SDL_Scancode scancode, uint16_t modifiers) {
    return classify_host_key(key_id_of(scancode), key_mods_of(modifiers));
}

int KeyTranslator::translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, DosKey* out) {
    KeyPress k = map_key(scancode, keycode, modifiers);
    // Set anew by each translated press, even one without a DOS key, so a claim on text that never
    // came does not swallow the text of a later key.
    drop_text_ = k.owns_text;
    if (!k.has_key) return 0;
    *out = k.key;
    return 1;
}

int KeyTranslator::translate_text(const char* utf8, DosKey* out) {
    if (drop_text_) {
        // One claim covers one text event; the next one passes unless another key press claims it.
        drop_text_ = false;
        return 0;
    }
    int n = 0;
    for (const char* p = utf8; *p && n < MAX_TEXT_KEYS; ++p) {
        // Works on bytes: those of a multi-byte UTF-8 character are all 0x80 or above, so "é" (C3
        // A9) drops out whole. The cast keeps them from being negative where char is signed.
        auto c = uint8_t(*p);
        if (c >= 0x20 && c < 0x7F) out[n++] = {c, 0};
    }
    return n;
}

}  // namespace platform

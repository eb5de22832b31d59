#pragma once
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>

#include "platform/hostkit/keys.h"

namespace platform {

KeyId key_id_of(SDL_Scancode scancode);
KeyMods key_mods_of(uint16_t modifiers);

// The key press (from SDL_KEYDOWN) as DOS sees it. Printable characters are
// left to the text event, except on the numeric keypad and with Ctrl.
KeyPress map_key(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

HostKey classify_host_key(SDL_Scancode scancode, uint16_t modifiers);

// Turns the window's key and text events into DOS keys, so that a key the
// key press already gave (keypad digits, Ctrl+letter) does not come again
// through its text event.
class KeyTranslator {
public:
    static constexpr int MAX_TEXT_KEYS = 32;
    // Keys for one SDL_KEYDOWN (0 or 1), written to out.
    int translate_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, DosKey* out);
    // Keys for one SDL_TEXTINPUT, at most MAX_TEXT_KEYS; characters outside
    // ASCII are left out.
    int translate_text(const char* utf8, DosKey* out);

private:
    bool drop_text_ = false;
};

}  // namespace platform

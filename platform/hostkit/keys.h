#pragma once
#include <cstdint>

namespace platform {

// A key as the BIOS keyboard buffer holds it: ascii 0 means an extended key
// given by its scan code.
struct DosKey {
    uint8_t ascii = 0;
    uint8_t scan = 0;
    bool operator==(const DosKey&) const = default;
};

// A key by its place on a PC keyboard, whatever the host calls it (SDL
// scancodes and KeyboardEvent.code both map to it). Keys the programs take
// as typed characters are `Other`.
enum class KeyId : uint8_t {
    Other,
    Escape,
    Backspace,
    Tab,
    Enter,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    KeypadMultiply,
    KeypadDivide,
    PrintScreen,
};

struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool system = false;  // the system key or AltGr
    bool num_lock = false;
};

// What one key press means to the programs.
struct KeyPress {
    bool has_key = false;  // push `key`
    DosKey key;
    bool owns_text = false;  // the character this press may also type is not a key
};

// Keys the host itself takes; the programs never see them.
enum class HostKey { None, ToggleFullscreen, SaveScreenshot };

// The press of `id` as DOS sees it; `letter` is the layout's letter on the
// key ('a'..'z', else 0), for Ctrl+letter. Printable characters are left to
// the host's text, except on the numeric keypad and with Ctrl.
KeyPress map_dos_key(KeyId id, char letter, KeyMods mods);

HostKey classify_host_key(KeyId id, KeyMods mods);

// The key's KeyboardEvent.code ("Numpad7"), nullptr for KeyId::Other.
const char* key_code_name(KeyId id);
constexpr int KEY_ID_COUNT = int(KeyId::PrintScreen) + 1;

}  // namespace platform

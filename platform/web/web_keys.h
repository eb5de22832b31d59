#pragma once
#include <string>

namespace platform {

// The KeyboardEvent.code of every KeyId, in the enum's order, separated by
// single spaces ("-" for KeyId::Other): the page maps codes with it.
const char* key_code_names();

// What a touch screen's key bar shows of a key string (Host::keys_taken)
// beyond its fixed keys (ESC, SPACE, ENTER, Y, N, +, -, F1 to F10): whether
// the string starts with the cursor map (the keypad pad), and its other
// letter and sign commands in the string's order, each once.
struct KeyBar {
    bool pad = false;
    std::string commands;
};
KeyBar key_bar_of(const char* keys);

}  // namespace platform

#include "platform/web/web_keys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/hostkit/keys.h"

namespace platform {

namespace {

std::string build_names() {
    std::string names;
    for (int id = 0; id < KEY_ID_COUNT; ++id) {
        const char* code = key_code_name(KeyId(id));
        if (id) names += ' ';
        names += code ? code : "-";
    }
    return names;
}

constexpr const char* CURSOR_MAP_KEYS = "123456789OPQKMGHI ";  // the keypad's digits and scan codes
constexpr const char* PAD_DIGITS = "12346789";
constexpr const char* FIXED_KEYS = "+-yn";

bool is_function_scan(char c) { return c >= ';' && c <= 'D'; }  // F1..F10 as scan codes

}  // namespace

// F1..F6 are ";".."@", which no command uses; F7..F10 ("A".."D") are read
// as function keys where they follow another function key in the string.
KeyBar key_bar_of(const char* keys) {
    KeyBar bar;
    std::string s = keys ? keys : "";
    size_t start = 0;
    while (start < s.size() && std::strchr(CURSOR_MAP_KEYS, s[start])) ++start;
    std::string map = s.substr(0, start);
    bar.pad = std::all_of(PAD_DIGITS, PAD_DIGITS + 8, [&](char d) { return map.find(d) != std::string::npos; });
    if (!bar.pad) start = 0;
    bool after_function = false;
    for (size_t i = start; i < s.size(); ++i) {
        char c = s[i];
        bool function = c >= ';' && c <= '@' ? true : is_function_scan(c) && after_function;
        after_function = function;
        if (function || c <= ' ' || c > '~' || std::strchr(FIXED_KEYS, c)) continue;
        if (bar.commands.find(c) == std::string::npos) bar.commands += c;
    }
    return bar;
}

const char* key_code_names() {
    static const std::string names = build_names();
    return names.c_str();
}

}  // namespace platform

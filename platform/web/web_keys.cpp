#include "platform/web/web_keys.h"

#include <string>

#include "platform/hostkit/keys.h"

namespace platform {

namespace {

struct CodeName {
    KeyId id;
    const char* code;
};

constexpr CodeName CODES[] = {
    {KeyId::Escape, "Escape"},         {KeyId::Backspace, "Backspace"},
    {KeyId::Tab, "Tab"},               {KeyId::Enter, "Enter"},
    {KeyId::F1, "F1"},                 {KeyId::F2, "F2"},
    {KeyId::F3, "F3"},                 {KeyId::F4, "F4"},
    {KeyId::F5, "F5"},                 {KeyId::F6, "F6"},
    {KeyId::F7, "F7"},                 {KeyId::F8, "F8"},
    {KeyId::F9, "F9"},                 {KeyId::F10, "F10"},
    {KeyId::Home, "Home"},             {KeyId::Up, "ArrowUp"},
    {KeyId::PageUp, "PageUp"},         {KeyId::Left, "ArrowLeft"},
    {KeyId::Right, "ArrowRight"},      {KeyId::End, "End"},
    {KeyId::Down, "ArrowDown"},        {KeyId::PageDown, "PageDown"},
    {KeyId::Insert, "Insert"},         {KeyId::Delete, "Delete"},
    {KeyId::Keypad0, "Numpad0"},       {KeyId::Keypad1, "Numpad1"},
    {KeyId::Keypad2, "Numpad2"},       {KeyId::Keypad3, "Numpad3"},
    {KeyId::Keypad4, "Numpad4"},       {KeyId::Keypad5, "Numpad5"},
    {KeyId::Keypad6, "Numpad6"},       {KeyId::Keypad7, "Numpad7"},
    {KeyId::Keypad8, "Numpad8"},       {KeyId::Keypad9, "Numpad9"},
    {KeyId::KeypadPeriod, "NumpadDecimal"}, {KeyId::KeypadEnter, "NumpadEnter"},
    {KeyId::KeypadPlus, "NumpadAdd"},  {KeyId::KeypadMinus, "NumpadSubtract"},
    {KeyId::KeypadMultiply, "NumpadMultiply"}, {KeyId::KeypadDivide, "NumpadDivide"},
    {KeyId::PrintScreen, "PrintScreen"},
};

constexpr int KEY_IDS = int(KeyId::PrintScreen) + 1;

std::string build_names() {
    std::string names;
    for (int id = 0; id < KEY_IDS; ++id) {
        const char* code = "-";
        for (const auto& c : CODES)
            if (int(c.id) == id) code = c.code;
        if (id) names += ' ';
        names += code;
    }
    return names;
}

}  // namespace

const char* key_code_names() {
    static const std::string names = build_names();
    return names.c_str();
}

}  // namespace platform

// The headless script parser: any bytes are refused with a message or give
// commands within their bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/script.h"

namespace {

// Feeds any bytes to parse_script and traps when the outcome contradicts itself. Success must
// leave the error empty and refusal must fill it. After success each command is checked by its
// kind: waits finite and within the limit, names neither empty nor holding a NUL, expected
// positions inside 80 columns by 30 rows.
bool command_in_bounds(const platform::ScriptCommand& c) {
    using K = platform::ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait: return std::isfinite(c.wait) && c.wait >= 0 && c.wait <= platform::MAX_WAIT_FRAMES;
        case K::Snap:
        case K::Text:
        case K::Tiles: return !c.text.empty() && c.text.find('\0') == std::string::npos;
        case K::Expect: return c.y >= 1 && c.y <= 30 && c.x >= 1 && c.x <= 80;
        default: return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Script script;
    std::string error;
    const bool ok = platform::parse_script(std::string(reinterpret_cast<const char*>(data), size), script, error);
    // True in both bad cases: accepted with a message, or refused without one.
    if (ok == !error.empty()) __builtin_trap();
    for (const platform::ScriptCommand& c : script.commands)
        if (ok && !command_in_bounds(c)) __builtin_trap();
    return 0;
}

#pragma once
#include <cstdint>

namespace vocab {

// The run-time library's generator, shared by every program: state x
// 22695477 + 1 modulo 2^32, result bits 16..30 (0..32767).
inline int next_random(uint32_t& state) {
    state = state * 22695477u + 1u;
    return int((state >> 16) & 0x7FFF);
}

// The generator with its state, for code that passes it around.
struct Random {
    uint32_t state = 1;
    int next() { return next_random(state); }
};

}  // namespace vocab

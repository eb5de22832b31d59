/*
 * Turns a key into a screen direction by its place in CURSOR_KEYS, counted in groups of eight.
 */
#include "input_devices.h"

#include <cstring>

namespace talven {

bool cursor_key_direction(int key, int& dx, int& dy) {
    static const int DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static const int DY[8] = {1, 1, 1, 0, 0, -1, -1, -1};
    // Zero must be refused first, since strchr would match the terminating null.
    if (key <= 0 || key > 255) return false;
    const char* p = std::strchr(CURSOR_KEYS, key);
    if (p == nullptr) return false;
    const int direction = static_cast<int>(p - CURSOR_KEYS) % 8;
    dx = DX[direction];
    dy = DY[direction];
    return true;
}

}  // namespace talven

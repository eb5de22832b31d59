#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Writes an 8-bit RGB PNG of w x h pixels given as 0x00RRGGBB words.
bool write_png(const std::string& path, const uint32_t* pixels, int w, int h);

}  // namespace platform

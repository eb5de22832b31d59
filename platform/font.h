#pragma once
#include <cstdint>

namespace platform {

// The BIOS character sets, 256 glyphs each, one byte a pixel row, bit 7 the
// leftmost pixel. Built from our own glyph art on first use.
const uint8_t* font_8x14(uint8_t ch);
const uint8_t* font_8x8(uint8_t ch);

}  // namespace platform

/*
 * Turns text drawings of characters into bitmap glyphs held in static tables. The first call for a
 * size parses its whole art, and later calls only index the result. In the art a line starting
 * with "= " selects a character, and the lines after it fill its rows from the top.
 */
#include "platform/font.h"

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

namespace platform {

namespace font_art {
extern const char* const ART_8X14;
extern const char* const ART_8X8;
}  // namespace font_art

namespace {

template <int H>
struct Font {
    std::array<std::array<uint8_t, H>, 256> glyphs{};

    explicit Font(const char* art) {
        std::istringstream in(art);
        std::string line;
        int code = -1, row = 0;
        while (std::getline(in, line)) {
            if (line.rfind("= ", 0) == 0) {
                code = parse_code(line.substr(2));
                row = 0;
            } else if (code >= 0 && line.size() >= 8 && row < H) {
                uint8_t bits = 0;
                // A row of "#......#" gives 0x81.
                for (int k = 0; k < 8; ++k)
                    if (line[k] == '#') bits |= uint8_t(0x80 >> k);
                glyphs[code][row++] = bits;
            }
        }
    }

    // A single character stands for itself, and 0x41 for code 65; -1 makes the constructor skip
    // rows until the next header.
    static int parse_code(const std::string& s) {
        if (s.size() == 1) return uint8_t(s[0]);
        if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
            return int(std::strtol(s.c_str() + 2, nullptr, 16)) & 0xFF;
        return -1;
    }
};

}  // namespace

const uint8_t* font_8x14(uint8_t ch) {
    static const Font<14> font(font_art::ART_8X14);
    return font.glyphs[ch].data();
}

const uint8_t* font_8x8(uint8_t ch) {
    static const Font<8> font(font_art::ART_8X8);
    return font.glyphs[ch].data();
}

}  // namespace platform

// icon OUT.png SIZE TEXT FONT_SIZE PAPER INK [maskable]: the site's icon as
// a PNG, the design of its SVG icons (a frame on paper, the text in the
// middle) drawn with the BIOS font. The square is all paper: the platforms
// round it themselves. A maskable icon keeps its design inside the middle
// circle the platforms may cut it to.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/png.h"

namespace {

constexpr double DESIGN = 64;  // the SVG's units a side
constexpr double FRAME_AT = 4, FRAME_RADIUS = 4, FRAME_STROKE = 2;
constexpr double MASKABLE_MARGIN = 0.2;  // the safe circle's diameter is 0.8 of the side
constexpr double FONT_PIXEL = 0.075;     // a font pixel in units of the SVG's font size
constexpr int GLYPH_W = 8, GLYPH_H = 14;
constexpr int SAMPLES = 4;  // the frame's coverage, SAMPLES x SAMPLES a pixel
constexpr int MAX_SIZE = 2048;

struct Icon {
    int size = 0;
    std::string text;
    double font_size = 0;
    uint32_t paper = 0, ink = 0;
    bool maskable = false;
};

// "#RRGGBB".
bool parse_colour(const std::string& s, uint32_t& rgb) {
    if (s.size() != 7 || s[0] != '#') return false;
    if (!std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; })) return false;
    rgb = uint32_t(std::strtoul(s.c_str() + 1, nullptr, 16));
    return true;
}

bool parse_args(int argc, char** argv, Icon& icon) {
    if (argc != 7 && argc != 8) return false;
    icon.size = std::atoi(argv[2]);
    icon.text = argv[3];
    icon.font_size = std::atof(argv[4]);
    icon.maskable = argc == 8 && std::string(argv[7]) == "maskable";
    return icon.size > 0 && icon.size <= MAX_SIZE && !icon.text.empty() && icon.font_size > 0 &&
           parse_colour(argv[5], icon.paper) && parse_colour(argv[6], icon.ink) && (argc == 7 || icon.maskable);
}

uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The signed distance from (x, y) to a rounded square's edge, centred at c
// with half side h and corner radius r.
double rounded_square(double x, double y, double c, double h, double r) {
    double qx = std::abs(x - c) - (h - r), qy = std::abs(y - c) - (h - r);
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// The frame's stroke, antialiased: its share of each pixel.
void draw_frame(const Icon& icon, double at, double unit, std::vector<uint32_t>& pixels) {
    double c = at + DESIGN / 2 * unit, h = (DESIGN / 2 - FRAME_AT) * unit;
    double r = FRAME_RADIUS * unit, half = FRAME_STROKE / 2 * unit;
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            int in = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    double d = rounded_square(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES, c, h, r);
                    in += std::abs(d) <= half;
                }
            uint32_t& p = pixels[size_t(y) * size_t(icon.size) + size_t(x)];
            p = mix(p, icon.ink, double(in) / (SAMPLES * SAMPLES));
        }
    }
}

// The glyph rows the text's ink takes, first and past the last.
void ink_rows(const std::string& text, int& first, int& past) {
    first = GLYPH_H, past = 0;
    for (char ch : text) {
        const uint8_t* g = platform::font_8x14(uint8_t(ch));
        for (int row = 0; row < GLYPH_H; ++row)
            if (g[row]) first = std::min(first, row), past = std::max(past, row + 1);
    }
    if (past <= first) first = 0, past = GLYPH_H;
}

// The text in whole font pixels of `scale` output pixels, its ink centred.
void draw_text(const Icon& icon, double middle, int scale, std::vector<uint32_t>& pixels) {
    int first = 0, past = 0;
    ink_rows(icon.text, first, past);
    int w = int(icon.text.size()) * GLYPH_W * scale;
    int left = int(std::lround(middle - w / 2.0));
    int top = int(std::lround(middle - (past - first) * scale / 2.0)) - first * scale;
    for (size_t i = 0; i < icon.text.size(); ++i) {
        const uint8_t* g = platform::font_8x14(uint8_t(icon.text[i]));
        for (int y = 0; y < GLYPH_H * scale; ++y) {
            for (int x = 0; x < GLYPH_W * scale; ++x) {
                int px = left + int(i) * GLYPH_W * scale + x, py = top + y;
                bool on = g[y / scale] & (0x80 >> (x / scale));
                if (on && px >= 0 && py >= 0 && px < icon.size && py < icon.size)
                    pixels[size_t(py) * size_t(icon.size) + size_t(px)] = icon.ink;
            }
        }
    }
}

std::vector<uint32_t> draw(const Icon& icon) {
    std::vector<uint32_t> pixels(size_t(icon.size) * size_t(icon.size), icon.paper);
    double at = icon.maskable ? icon.size * MASKABLE_MARGIN : 0;
    double unit = (icon.size - 2 * at) / DESIGN;
    draw_frame(icon, at, unit, pixels);
    int scale = std::max(1, int(unit * icon.font_size * FONT_PIXEL));
    draw_text(icon, at + DESIGN / 2 * unit, scale, pixels);
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    Icon icon;
    if (!parse_args(argc, argv, icon)) {
        std::fprintf(stderr, "usage: icon OUT.png SIZE(1-%d) TEXT FONT_SIZE #RRGGBB #RRGGBB [maskable]\n", MAX_SIZE);
        return 2;
    }
    std::vector<uint32_t> pixels = draw(icon);
    if (!platform::write_png(argv[1], pixels.data(), icon.size, icon.size)) {
        std::fprintf(stderr, "icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

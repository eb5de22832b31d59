// The shape of a ball on the screen: the pixels that differ from a reference
// picture, each row filled from its first such pixel to its last, compared
// with the ellipse of their box. A pixel is 1.37 times as tall as wide on
// 640 x 350 and 2.4 times on 640 x 200.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ball_shape {

constexpr double RATIO_350 = 1.3714;
constexpr double RATIO_200 = 2.4;

// Pixel (x, y) of a packed picture: four planes, or one on CGA.
inline int pixel_of(const uint8_t* b, int bytes, int rows, bool planar, int x, int y) {
    int v = 0;
    for (int plane = 0; plane < (planar ? 4 : 1); ++plane)
        v |= (b[plane * bytes * rows + y * bytes + x / 8] >> (7 - x % 8) & 1) << plane;
    return v;
}

struct Shape {
    bool found = false;
    double aspect = 0;  // width over height on the screen
    int wrong = 0;      // pixels in the ellipse or in the ball, not both
    int area = 0;       // pixels in the ellipse
};

// differs(x, y): whether the ball's picture differs from the reference there.
template <class Differs>
Shape measure(int width, int rows, double pixel_ratio, Differs differs) {
    std::vector<std::pair<int, int>> spans(size_t(rows), {width, -1});
    int left = width, right = -1, top = rows, bottom = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            if (differs(x, y)) {
                spans[size_t(y)] = {std::min(spans[size_t(y)].first, x), x};
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Shape s;
    if (right < 0) return s;
    s.found = true;
    const double a = (right - left + 1) / 2.0, b = (bottom - top + 1) / 2.0;
    s.aspect = a / (b * pixel_ratio);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5 - left - a) / a, dy = (y + 0.5 - top - b) / b;
            const bool in_ellipse = dx * dx + dy * dy <= 1.0;
            const bool in_ball = x >= spans[size_t(y)].first && x <= spans[size_t(y)].second;
            s.area += in_ellipse;
            s.wrong += in_ellipse != in_ball;
        }
    return s;
}

}  // namespace ball_shape

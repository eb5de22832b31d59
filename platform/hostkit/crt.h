#pragma once
// A period look for the scaled picture: the scanlines and the dot mask of a
// colour monitor, drawn at the output's size over the pixels the scaler has
// just written, so a partly redrawn output gets the same look as a whole one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/hostkit/frame.h"

namespace platform {

enum class Look { Plain, Crt };

// "plain" or "crt".
bool parse_look(const std::string& name, Look& look);

class CrtLook {
public:
    // Gains in 256ths.
    static constexpr uint32_t SCANLINE_EDGE = 150;  // between two source rows
    static constexpr uint32_t MASK_OTHER = 200;     // the two channels a mask stripe holds back

    // Fits the look to an output out_h pixels high showing src_h source
    // rows; scanlines fade in as a source row gets more output rows (none
    // below 1.5, full from 3).
    void configure(int out_w, int out_h, int src_h);
    // The look on out's pixels in r (0x00RRGGBB, `pitch` pixels a row).
    void apply(uint32_t* out, int pitch, const Rect& r) const;
    // The gain of output row y, and of channel c (0 blue, 1 green, 2 red) at column x.
    uint32_t row_gain(int y) const { return row_gain_[size_t(y)]; }
    static uint32_t mask_gain(int x, int c) { return x % 3 == 2 - c ? 256 : MASK_OTHER; }

private:
    void apply_row(uint32_t* row, int x0, int x1, uint32_t gain) const;

    int out_w_ = 0;
    std::vector<uint32_t> row_gain_;
};

}  // namespace platform

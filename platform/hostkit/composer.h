#pragma once
#include <cstdint>
#include <vector>

#include "platform/hostkit/frame.h"

namespace platform {

// The frame a host shows: the adapter's picture, the text cursor and the
// mouse pointer, composed again only where the screen changed.
class FrameComposer {
public:
    // Brings the frame up to date; returns the frame pixels that changed
    // (all of them when `whole`, empty when nothing did).
    Rect compose(const HostPort& m, bool cursor_on, bool whole);
    const uint32_t* pixels() const { return frame_.data(); }
    // For a host's own marks on the frame; they last until those pixels change.
    uint32_t* pixels() { return frame_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    ScreenState screen_;
    std::vector<uint32_t> raster_;  // the adapter's picture alone
    std::vector<uint32_t> frame_;   // with the text cursor and the pointer
    int width_ = 0, height_ = 0;
};

}  // namespace platform

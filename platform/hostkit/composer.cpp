#include "platform/hostkit/composer.h"

#include <algorithm>
#include <cstddef>

#include "platform/machine.h"

namespace platform {

// Rasterises only when the picture changed; a blinking cursor or a moving
// pointer just restores the changed pixels from the last raster.
Rect FrameComposer::compose(const HostPort& m, bool cursor_on, bool whole) {
    const Video& video = m.video;
    Rect changed = screen_.capture(m, cursor_on);
    width_ = video.width();
    height_ = video.height();
    size_t n = size_t(width_) * size_t(height_);
    if (whole || frame_.size() != n) changed = {0, 0, width_, height_};
    if (empty(changed)) return changed;
    if (screen_.picture_changed() || raster_.size() != n) {
        raster_.resize(n);
        video.rasterise(raster_.data());
    }
    frame_.resize(n);
    for (int y = changed.y; y < changed.y + changed.h; ++y) {
        size_t at = size_t(y) * size_t(width_) + size_t(changed.x);
        std::copy_n(raster_.begin() + std::ptrdiff_t(at), changed.w, frame_.begin() + std::ptrdiff_t(at));
    }
    if (video.text_mode() && cursor_on) draw_text_cursor(frame_.data(), video);
    if (pointer_shown(m)) {
        int x = 0, y = 0;
        pointer_pixel(m, x, y);
        draw_pointer(frame_.data(), width_, height_, x, y);
    }
    return changed;
}

}  // namespace platform

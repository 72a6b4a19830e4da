#pragma once

#include "engine/renderer/PixelBox.h"

#include <vector>

namespace engine {

class FrameRecord;

// The window pixels in which the next frame differs from the last drawn
// one, as a few boxes. The pieces of both frames are matched in their order
// (the longest run of pieces that both draw alike); every other piece
// damages its pixels: an old one where it was, a new one where it is. A
// piece of unknown pixels, a change of the frame's own settings or an
// incomparable frame damages the whole window, which is then the one box;
// no boxes: nothing changed.
class FrameDamage {
public:
    // At most this many boxes; nearby ones are joined first. A box's pass
    // costs about what rasterising 1,500 of its pixels costs under a
    // software renderer, so nine price pointers in three columns of panes
    // stay nine small boxes rather than three pane-high ones.
    static constexpr size_t MAX_BOXES = 16;

    // Near boxes joined, then the pairs that grow least, until at most
    // MAX_BOXES are left.
    static std::vector<PixelBox> joined(std::vector<PixelBox> boxes);

    static std::vector<PixelBox> between(const FrameRecord& last, const FrameRecord& next, const PixelBox& window);

    // The boxes to copy from the back buffer (which holds the whole last
    // picture) to the screen: one box around them all when it covers at
    // most half the window, else each. Every copy is a round trip to the X
    // server, which costs more than the pixels between the boxes: nine
    // blinking pointers cost one round trip rather than nine.
    static std::vector<PixelBox> forShowing(const std::vector<PixelBox>& boxes, const PixelBox& window);
};

}  // namespace engine

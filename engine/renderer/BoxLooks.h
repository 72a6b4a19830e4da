#pragma once

#include "engine/renderer/PixelBox.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

// Small boxes of a window's picture as they were drawn, each under the look
// of what drew it there (FrameRecord::looksOf). A box whose look comes back
// (a pointer blinking between its colours, the steps of a fade) is copied
// from here instead of being drawn again from all its layers. A look is
// kept only the second time it is drawn, so that boxes that never come
// back cost no copy. Its GL objects belong to the context current when it
// kept its first look; the renderer keeps it with that context.
class BoxLooks {
public:
    BoxLooks() = default;
    // Its GL names go with their context, as the kept picture's do.
    ~BoxLooks() = default;
    BoxLooks(const BoxLooks&) = delete;
    BoxLooks& operator=(const BoxLooks&) = delete;

    // Copies the look kept under `look` into the frame buffer bound for
    // drawing, at the box; false (nothing copied) when none is kept.
    bool paste(uint64_t look, const PixelBox& box);
    // After the box was drawn with that look into the bound frame buffer:
    // keeps it if the look was drawn before and the box is small enough.
    void keep(uint64_t look, const PixelBox& box);
    // Whether a box of that size may be kept at all.
    static bool fits(const PixelBox& box);

private:
    struct Place {
        int x = 0;
        int y = 0;
    };
    // A place in the store for a box of that size; false when the store
    // cannot be made.
    bool place(const PixelBox& box, Place& place);
    bool makeStore();
    void forgetAll();
    // Copies between the store and the bound frame buffer, either way.
    void copy(bool intoStore, const Place& place, const PixelBox& box);

    std::unordered_map<uint64_t, Place> m_kept;
    std::unordered_map<uint64_t, unsigned> m_drawn;
    // The store is filled in shelves, left to right, bottom to top; when
    // full it starts again empty.
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
    unsigned int m_frameBuffer = 0;
    unsigned int m_colour = 0;
    bool m_unusable = false;
};

}  // namespace engine

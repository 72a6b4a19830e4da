#pragma once

#include "engine/renderer/PixelBox.h"

#include <vector>

namespace engine {

// A window's picture kept off the screen: a colour buffer with depth and
// stencil of the window's size, into which the renderer draws a frame and
// from which it copies the frame to the window. Between frames it keeps
// what was drawn, so that the next frame need draw only what changed. Its
// GL objects belong to the context current when it was bound first.
class KeptFrame {
public:
    KeptFrame() = default;
    // Its GL names go with their context: when the renderer goes, another
    // window's context may be current, in which the same names are that
    // window's own.
    ~KeptFrame() = default;
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Binds the picture for drawing, made anew when the size changed (then
    // it holds nothing). False when frame buffer objects cannot be used or
    // the picture cannot be made: nothing is bound then.
    bool bind(int width, int height);
    // Copies the boxes of the picture into the window's frame buffer, then
    // unbinds.
    void show(const std::vector<PixelBox>& boxes);
    // Binds again what was bound before bind.
    void unbind();
    // Whether bind made the picture anew (its content is undefined).
    bool isFresh() const { return m_fresh; }
    unsigned int getName() const { return m_frameBuffer; }

private:
    void release();

    unsigned int m_frameBuffer = 0;
    unsigned int m_colour = 0;
    unsigned int m_depthStencil = 0;
    int m_width = 0;
    int m_height = 0;
    int m_previousBinding = 0;
    bool m_fresh = true;
    // Frame buffer objects were found missing or broken: never tried again.
    bool m_unusable = false;
};

}  // namespace engine

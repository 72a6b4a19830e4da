#pragma once

#include "engine/scene/Sprite.h"

#include <cstdint>
#include <string>

class Bitmap;

// A sprite that shows an animated GIF: the engine's frame time becomes
// milliseconds for the animation, and the composed canvas becomes textures.
class GifBase : public engine::Sprite {
public:
    // Moves the animation on by the milliseconds.
    virtual void updateGif(uint32_t milliseconds) = 0;
    // A new texture of the canvas (its one reference is the caller's), or,
    // with useCache, the texture cached under the frame's name when there
    // is one (no reference added). Null for an invalid canvas or frame -1.
    virtual engine::Texture2D* createTexture(const Bitmap* canvas, int frameIndex, bool useCache);
    // The texture key of a frame: the file's name here.
    virtual std::string getGifFrameName(int frameIndex);

    // A frame longer than a second (a stall, a pause) does not move the
    // animation.
    void update(float delta) override;

    const std::string& getName() const override { return m_name; }

protected:
    GifBase() = default;

    // The file the GIF was loaded from.
    std::string m_name;
};

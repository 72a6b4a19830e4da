#pragma once

#include "engine/scene/Sprite.h"

#include <cstdint>

namespace engine {

// The stretchable image of the interface (panel backgrounds, button frames,
// input boxes, tool tips): a sprite whose cap insets keep the four corners
// at their size while the edges and the centre stretch to the content size.
// It draws through the sprite's own nine-slice rendering.
class Scale9Sprite : public Sprite {
public:
    enum class RenderingType {
        // The whole texture stretched.
        SIMPLE = 0,
        SLICE = 1,
    };

    static Scale9Sprite* create();
    // Zero insets are a third of each side. A frame the cache does not know
    // gives null and the log line "Could not allocate Scale9Sprite()".
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    // A picture file; a zero rectangle means the whole picture.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);

    using Sprite::initWithFile;
    using Sprite::initWithSpriteFrame;
    using Sprite::initWithSpriteFrameName;
    using Sprite::setSpriteFrame;
    virtual bool initWithFile(const Rect& capInsets, const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets);
    // The rectangle of the sprite's texture (points; zero: the whole
    // texture) as the frame, then the insets. Without a sprite: no texture.
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize,
                      const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, const Rect& capInsets);
    virtual bool init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets);
    virtual bool initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize, const Rect& capInsets);
    virtual bool updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets);

    bool init() override;
    bool initWithSpriteFrameName(const std::string& spriteFrameName) override;
    bool initWithFile(const std::string& filename) override;
    bool initWithFile(const std::string& filename, const Rect& rect) override;

    // The stretched size; the corners keep theirs.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // In the untrimmed frame, origin top-left: the left and top insets and
    // the size of the stretchable centre. Zero means a third of each side;
    // values beyond the frame are reset.
    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    // The frame's untrimmed size.
    const Size& getOriginalSize() const { return m_originalContentSize; }
    // Ignored in polygon mode.
    void setScale9Enabled(RenderingType type);
    RenderingType getRenderingType() const { return m_renderingType; }
    // Slicing and stretching together; ignored in polygon mode.
    void setNineSliceMode(bool enabled);
    // Makes the other sprite look like this one.
    void copyTo(Scale9Sprite* other) const;

    bool isPatch9() const { return m_isPatch9; }
    // The state of the widget the sprite is drawn for; only copyTo reads it.
    int32_t getBrightState() const { return m_brightState; }
    void setBrightState(int32_t state) { m_brightState = state; }
    float getInsetLeft() const { return m_insetLeft; }
    float getInsetRight() const { return m_insetRight; }
    float getInsetTop() const { return m_insetTop; }
    float getInsetBottom() const { return m_insetBottom; }

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override = default;

    // The texture's own nine-patch insets for the frame win over those given.
    void setupSlice9(Texture2D* texture, const Rect& capInsets);
    // The same border widths again, after a change of frame or rendering.
    void updateCapInset();

    bool m_isPatch9 = false;
    float m_insetLeft = 0;
    float m_insetRight = 0;
    float m_insetTop = 0;
    float m_insetBottom = 0;
    int32_t m_brightState = 0;
    RenderingType m_renderingType = RenderingType::SLICE;
};

}  // namespace engine

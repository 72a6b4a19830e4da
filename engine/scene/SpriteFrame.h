#pragma once

#include "engine/core/Clonable.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/scene/PolygonInfo.h"

#include <string>

namespace engine {

class Texture2D;

// A named rectangle of a texture with what places it: the offset of the
// trimmed rectangle's centre from the untrimmed one, the untrimmed size,
// whether the rectangle lies turned by a quarter in the texture, and
// optionally an anchor point, a centre rectangle and polygon triangles.
// Values come in pixels and are kept in points too (pixels divided by the
// content scale factor).
class SpriteFrame : public Ref, public Clonable {
public:
    // Never fails; the texture is retained and may be null.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                         const Size& originalSizeInPixels);

    // The texture, polygon and values; not the anchor point, centre
    // rectangle or texture file name.
    SpriteFrame* clone() const override;

    // The texture; without one, the texture of the texture file, loaded into
    // the texture cache on first use (null when there is no such file).
    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return m_textureFilename; }
    void setTextureFilename(const std::string& filename) { m_textureFilename = filename; }

    const Rect& getRect() const { return m_rect; }
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Vec2& getOffsetInPixels() const { return m_offsetInPixels; }
    const Size& getOriginalSize() const { return m_originalSize; }
    const Size& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }

    // Not a number until set.
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const Vec2& anchorPoint) { m_anchorPoint = anchorPoint; }
    bool hasAnchorPoint() const;
    // In points; not a number until set.
    const Rect& getCenterRect() const { return m_centerRect; }
    void setCenterRectInPixels(const Rect& rectInPixels);
    bool hasCenterRect() const;

    // Copied in.
    void setPolygonInfo(const PolygonInfo& polygonInfo) { m_polygonInfo = polygonInfo; }
    const PolygonInfo& getPolygonInfo() const { return m_polygonInfo; }
    bool hasPolygonInfo() const { return m_polygonInfo.getVertCount() != 0; }

protected:
    SpriteFrame();
    ~SpriteFrame() override;

private:
    Vec2 m_offset;
    Vec2 m_anchorPoint;
    Size m_originalSize;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Rect m_rect;
    Rect m_centerRect;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
    // Set on first use when only the file name is known.
    mutable Texture2D* m_texture = nullptr;
    std::string m_textureFilename;
    PolygonInfo m_polygonInfo;
};

}  // namespace engine

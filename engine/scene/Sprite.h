#pragma once

#include "engine/renderer/TrianglesCommand.h"
#include "engine/renderer/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/PolygonInfo.h"
#include "engine/scene/TextureProtocol.h"

#include <string>

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class TextureAtlas;

// A node that shows a rectangle of a texture: as one quad, as the triangles
// of a polygon, as nine quads of a nine-slice cut stretched to the content
// size, or, under a sprite batch node, as a quad in the batch's atlas. A
// sprite always has a texture once initialised: without one it shows a
// white 2 x 2 texture.
class Sprite : public Node, public TextureProtocol {
public:
    enum class RenderMode {
        QUAD = 0,
        POLYGON = 1,
        SLICE9 = 2,
        QUAD_BATCHNODE = 3,
    };
    // A sprite with no place in an atlas yet.
    static constexpr int INDEX_NOT_INITIALIZED = -1;
    // The texture cache's key of the built-in white texture.
    static const char* const WHITE_TEXTURE_KEY;

    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    virtual SpriteBatchNode* getBatchNode() const { return m_batchNode; }
    // Switches to (or, with null, out of) drawing through the batch's atlas.
    virtual void setBatchNode(SpriteBatchNode* spriteBatchNode);

    // The texture of the picture file, its whole size.
    virtual void setTexture(const std::string& filename);
    // The rectangle in points and the size before trimming, which becomes
    // the content size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setTextureRect(const Rect& rect);
    // False shades the sprite grey (disabled buttons); true back to normal.
    virtual void setColored(bool colored);
    virtual void setVertexRect(const Rect& rect) { m_rect = rect; }

    // The stretchable centre as fractions of the texture rectangle, y from
    // the top; anything but (0, 0, 1, 1) draws nine slices. Ignored in the
    // polygon and batch modes.
    virtual void setCenterRectNormalized(const Rect& rect);
    virtual Rect getCenterRectNormalized() const;
    // The same in points.
    virtual void setCenterRect(const Rect& rectInPoints);
    virtual Rect getCenterRect() const;

    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    // A name the sprite-frame cache does not know leaves the sprite as it is.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setDisplayFrame(SpriteFrame* spriteFrame) { setSpriteFrame(spriteFrame); }
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame shown; without one, a new frame describing the texture
    // rectangle (autoreleased, not kept).
    virtual SpriteFrame* getSpriteFrame() const;
    virtual SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }
    virtual SpriteFrame* displayFrame() const { return getSpriteFrame(); }
    // A frame of an animation of the animation cache; an unknown animation
    // or index leaves the sprite as it is.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex);

    // The atlas quad must be written again.
    virtual bool isDirty() const { return m_dirty; }
    virtual void setDirty(bool dirty) { m_dirty = dirty; }

    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithPolygon(const PolygonInfo& info);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithFile(const std::string& filename);

    // Texture coordinates of the rectangle (points) into the quad.
    virtual void setTextureCoords(const Rect& rect, Quad* outQuad);
    virtual void setTextureCoords(const Rect& rect) { setTextureCoords(rect, &m_quad); }
    // Vertex positions of the rectangle, moved by the offset position.
    virtual void setVertexCoords(const Rect& rect, Quad* outQuad);
    // Blending and opacity-modifies-colour follow the texture's
    // premultiplied alpha.
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    std::string getDescription() const override;
    using Node::setPosition;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scaleX, float scaleY) override;
    void setScale(float scale) override;
    void setPosition(float x, float y) override;
    void setPositionVec(const Vec2& position) override;
    void setPositionZ(float z) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void setContentSize(const Size& size) override;
    void setIgnoreAnchorPointForPosition(bool ignore) override;
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // In batch mode: the quad into the atlas when dirty, then the children.
    void updateTransform() override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }
    bool init() override;
    void updateColor() override;
    // Unless it draws through a batch node, and when its children that take
    // its opacity draw so too.
    bool drawsRecolouredAlone() const override;
    // Unless it draws through a batch node, and when its shown children
    // turn alone too.
    bool turnsAlone() const override;
    void writeTurn(const Mat4& transform) override;

    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return m_texture; }
    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }

    // Flipping upside down.
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return m_flippedY; }
    // Off: the texture keeps its size, centred in the content size, and the
    // nine-slice cut is dropped.
    void setStretchEnabled(bool enabled);
    bool isStretchEnabled() const { return m_stretchEnabled; }
    void updateStretchFactor();
    // Rebuilds the quad or the nine slices from the texture rectangle.
    void updatePoly();

    RenderMode getRenderMode() const { return m_renderMode; }
    const Quad& getQuad() const { return m_quad; }
    const PolygonInfo& getPolygonInfo() const { return m_polyInfo; }
    const Vec2& getStretchFactor() const { return m_stretchFactor; }
    int getAtlasIndex() const { return m_atlasIndex; }
    void setAtlasIndex(int atlasIndex) { m_atlasIndex = atlasIndex; }
    TextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { m_textureAtlas = textureAtlas; }
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Rect& getTextureRect() const { return m_rect; }
    bool isInsideBounds() const { return m_insideBounds; }

protected:
    Sprite();
    ~Sprite() override;

    // Runs the node setter's dirty marking for the batch.
    void setDirtyRecursivelyIfNeeded();
    void updateSlices();
    // Whether the child may be added; in batch mode it then joins the batch.
    bool prepareChild(Node* child);
    void freeSlices();

    TextureAtlas* m_textureAtlas = nullptr;
    int m_atlasIndex = INDEX_NOT_INITIALIZED;
    SpriteBatchNode* m_batchNode = nullptr;
    bool m_dirty = false;
    bool m_recursiveDirty = false;
    bool m_shouldBeHidden = false;
    Mat4 m_transformToBatch;
    BlendFunc m_blendFunc{1, 771};
    Texture2D* m_texture = nullptr;
    SpriteFrame* m_spriteFrame = nullptr;
    TrianglesCommand m_trianglesCommand;
    Rect m_rect;
    bool m_rectRotated = false;
    // y measured from the bottom.
    Rect m_centerRectNormalized{0, 0, 1, 1};
    RenderMode m_renderMode = RenderMode::QUAD;
    Vec2 m_stretchFactor{1, 1};
    Size m_originalContentSize;
    Vec2 m_offsetPosition;
    Vec2 m_unflippedOffsetPositionFromCenter;
    Quad m_quad;
    // Nine quads while slicing.
    Quad* m_slices = nullptr;
    PolygonInfo m_polyInfo;
    bool m_opacityModifyRGB = false;
    bool m_flippedY = false;
    bool m_insideBounds = true;
    std::string m_fileName;
    // 0 a picture file, 1 a sprite frame name.
    int m_fileType = 0;
    bool m_stretchEnabled = true;
};

}  // namespace engine

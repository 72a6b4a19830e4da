/*
 * Draws part of a texture as a node: as one quad, as nine slices, as a polygon, or as a quad in a
 * batch node's atlas. Changes of frame, rectangle or size end in updateStretchFactor and then
 * updatePoly, which rebuild the vertices and texture coordinates. m_polyInfo borrows m_quad or
 * m_slices for drawing, so it must be redirected before the slices go. Outside a batch, draw
 * queues a triangles command; inside one, setters mark the sprite dirty and updateTransform writes
 * the quad to the atlas.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Image.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/AnimationFrame.h"
#include "engine/scene/CameraCulling.h"
#include "engine/scene/CascadeRecolour.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>

namespace engine {

const char* const Sprite::WHITE_TEXTURE_KEY = "/cc_2x2_white_image";

namespace {

// As a centre rectangle this leaves no fixed borders, which setCenterRectNormalized takes as the
// sign to go back to a plain quad.
const Rect kWholeRect(0, 0, 1, 1);
const Color4B kOpaqueWhite(255, 255, 255, 255);

float contentScaleFactor()
{
    // Without a director, points and pixels count as equal.
    DirectorServices* director = getDirectorServices();
    return director ? director->getContentScaleFactor() : 1.0f;
}

Rect pointsToPixels(const Rect& rect)
{
    // With a factor of 2, the rectangle (10, 0, 20, 20) in points is (20, 0, 40, 40) in pixels.
    const float scale = contentScaleFactor();
    return Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}

// A stretch that cannot be had (nothing to stretch, or less room than the
// fixed parts need) is none.
float positiveOrZero(float value)
{
    // isfinite catches the NaN of 0 / 0 and the infinity of 5 / 0, which updateStretchFactor gets
    // when the original size is zero.
    return std::isfinite(value) && value > 0 ? value : 0;
}

bool sameRect(const Rect& a, const Rect& b)
{
    return a.origin == b.origin && a.size == b.size;
}

}  // namespace

// ---------------------------------------------------------------- creation

Sprite* Sprite::create()
{
    auto* sprite = new Sprite();
    return autoreleasedIf(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename)
{
    auto* sprite = new Sprite();
    return autoreleasedIf(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    auto* sprite = new Sprite();
    return autoreleasedIf(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    auto* sprite = new Sprite();
    return autoreleasedIf(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return nullptr;
    auto* sprite = new Sprite();
    return autoreleasedIf(sprite, sprite->initWithSpriteFrame(spriteFrame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    // A name for which the cache has no frame ends at the null check in createWithSpriteFrame.
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    freeSlices();
    if (m_spriteFrame)
        m_spriteFrame->release();
    if (m_texture)
        m_texture->release();
}

bool Sprite::init()
{
    // The null texture makes setTexture fall back to the shared white picture; the zero rectangle
    // gives the sprite no area until another is set.
    initWithTexture(nullptr, Rect::ZERO, false);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    Node::init();
    // A sprite initialised again starts over as a plain quad.
    freeSlices();
    m_centerRectNormalized = kWholeRect;
    m_renderMode = RenderMode::QUAD;
    m_batchNode = nullptr;
    m_recursiveDirty = false;
    setDirty(false);
    m_opacityModifyRGB = true;
    m_blendFunc = BlendFunc{1, 771};
    m_flippedY = false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_offsetPosition = Vec2::ZERO;
    m_quad = Quad();
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = kOpaqueWhite;
    // The texture comes before the rectangle, because setTextureCoords divides by the texture's
    // pixel size.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    // Comes after the rectangle, since it lays out m_quad from m_offsetPosition and m_rect. It
    // also clears both dirty flags, so they are set again below.
    setBatchNode(nullptr);
    m_recursiveDirty = true;
    setDirty(true);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    const Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithPolygon(const PolygonInfo& info)
{
    Texture2D* texture = TextureCache::textureForFile(info.getFilename());
    if (!texture)
        return false;
    // initWithTexture resets the mode to QUAD and points m_polyInfo at m_quad, so the polygon data
    // and its mode have to be put in afterwards.
    initWithTexture(texture);
    m_polyInfo = info;
    m_renderMode = RenderMode::POLYGON;
    // The polygon's rectangle is in pixels; dividing by the scale factor gives points.
    Node::setContentSize(info.getRect().size / contentScaleFactor());
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return false;
    const bool result = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated());
    // initWithTexture knows just the texture, rectangle and rotation. This second step brings in
    // the trimming offset, the untrimmed size and any polygon, anchor point or centre rectangle of
    // the frame.
    setSpriteFrame(spriteFrame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    if (spriteFrameName.empty())
        return false;
    m_fileName = spriteFrameName;
    // 1 marks m_fileName as a frame name, 0 as a picture file. Both are recorded before the
    // lookup, so they are set even when it fails.
    m_fileType = 1;
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    if (filename.empty())
        return false;
    m_fileName = filename;
    m_fileType = 0;
    Texture2D* texture = TextureCache::textureForFile(filename);
    // A picture that cannot be loaded makes the initialisation fail here; it does not get as far
    // as the white fallback in setTexture.
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithFile(const std::string& filename)
{
    if (filename.empty())
        return false;
    m_fileName = filename;
    m_fileType = 0;
    Texture2D* texture = TextureCache::textureForFile(filename);
    return texture && initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

// ---------------------------------------------------------------- texture

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = TextureCache::textureForFile(filename);
    setTexture(texture);
    // A whole picture has no trimmed margins, so an offset left over from an earlier frame would
    // shift it.
    m_unflippedOffsetPositionFromCenter = Vec2::ZERO;
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(Texture2D* texture)
{
    ChangeMark::mark();
    // Every new texture brings back the normal shading.
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramNameForTexture(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));

    if (!texture) {
        TextureCache* cache = TextureCache::getInstance();
        texture = cache ? cache->getTextureForKey(WHITE_TEXTURE_KEY) : nullptr;
        // The white picture is made on first need and then found in the cache by its key. Its 2 x
        // 2 pixels of 4 bytes each account for the 16 bytes.
        if (!texture && cache) {
            const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                             255, 255, 255, 255, 255, 255, 255, 255};
            auto* image = new Image();
            if (image->initWithRawData(white, sizeof white, 2, 2, 8))
                texture = cache->addImageObject(image, WHITE_TEXTURE_KEY);
            image->release();
        }
    }

    // A batched sprite draws from the atlas's texture, so its own is not replaced. For the same
    // texture the blend function is kept as it stands, including one set from elsewhere.
    if (m_renderMode == RenderMode::QUAD_BATCHNODE || m_texture == texture)
        return;
    // The member has to be replaced first, as updateBlendFunc reads the alpha format from
    // m_texture.
    replaceRetained(m_texture, texture);
    updateBlendFunc();
}

void Sprite::setColored(bool colored)
{
    // The choice lasts until the next setTexture, which puts the normal program back; setting a
    // frame from the same texture leaves it in place.
    const char* name = colored ? GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP : GLProgram::SHADER_NAME_UI_GRAY_SCALE;
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramNameForTexture(name, m_texture));
}

void Sprite::updateBlendFunc()
{
    const bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
    m_blendFunc = BlendFunc{premultiplied ? 1u : 770u, 771u};
    // Where the texture's colours are already multiplied by alpha, the vertex colours must be
    // multiplied by the opacity too, or a fading sprite would stay too bright. updateColor does
    // this when the flag is set.
    setOpacityModifyRGB(premultiplied);
}

// ---------------------------------------------------------------- geometry

void Sprite::setTextureRect(const Rect& rect)
{
    // Passing the rectangle's own size as the untrimmed size means that nothing was trimmed off.
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    ChangeMark::mark();
    m_rectRotated = rotated;
    // Calls the Node version so that the geometry is not rebuilt while the old rectangle is still
    // in place. As the content size and m_originalContentSize become equal, a plain quad starts
    // with a stretch of 1.
    Node::setContentSize(untrimmedSize);
    m_originalContentSize = untrimmedSize;
    setVertexRect(rect);
    // The order matters: updatePoly multiplies by the factor computed here.
    updateStretchFactor();
    updatePoly();
}

void Sprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    updateStretchFactor();
    updatePoly();
}

void Sprite::updateStretchFactor()
{
    const Size& size = getContentSize();
    if (m_renderMode == RenderMode::QUAD) {
        // An original width of 100 and a content width of 150 give a factor of 1.5.
        m_stretchFactor = Vec2(positiveOrZero(size.width / m_originalContentSize.width),
                               positiveOrZero(size.height / m_originalContentSize.height));
    } else if (m_renderMode == RenderMode::SLICE9) {
        const Size& r = m_rect.size;
        const Rect& c = m_centerRectNormalized;
        // The trimmed margin and both borders keep their size, and the centre takes what is left.
        // An untrimmed rectangle 40 wide with a centre from 0.25 and 0.5 wide has borders of 10
        // and a centre of 20; a content width of 100 gives (100 - 10 - 10) / 20 = 4.
        const float x = (size.width - (m_originalContentSize.width - r.width) - c.origin.x * r.width -
                         (1 - c.origin.x - c.size.width) * r.width) /
                        (c.size.width * r.width);
        const float y = (size.height - (m_originalContentSize.height - r.height) - c.origin.y * r.height -
                         (1 - c.origin.y - c.size.height) * r.height) /
                        (c.size.height * r.height);
        m_stretchFactor = Vec2(positiveOrZero(x), positiveOrZero(y));
    }
}

void Sprite::updatePoly()
{
    // Polygon mode matches neither branch: its vertices came with the polygon data and are left
    // alone.
    if (m_renderMode == RenderMode::QUAD || m_renderMode == RenderMode::QUAD_BATCHNODE) {
        setTextureCoords(m_rect, &m_quad);
        const Size& size = getContentSize();
        // Without stretching, the picture keeps its size and is centred in the content: an
        // original width of 60 in a content width of 100 moves it by 20.
        const Rect vertexRect =
            m_stretchEnabled ? Rect(0, 0, m_rect.size.width * m_stretchFactor.x, m_rect.size.height * m_stretchFactor.y)
                             : Rect((size.width - m_originalContentSize.width) / 2,
                                    (size.height - m_originalContentSize.height) / 2, m_rect.size.width,
                                    m_rect.size.height);
        setVertexCoords(vertexRect, &m_quad);
        m_polyInfo.setQuad(&m_quad);
    } else if (m_renderMode == RenderMode::SLICE9) {
        updateSlices();
    }
}

void Sprite::updateSlices()
{
    const float x = m_rect.origin.x, y = m_rect.origin.y;
    const float w = m_rect.size.width, h = m_rect.size.height;
    const Rect& c = m_centerRectNormalized;

    // Fractions of the sprite: columns left to right, rows bottom to top.
    const float columns[4] = {0, c.origin.x, c.origin.x + c.size.width, 1};
    const float rows[4] = {0, c.origin.y, c.origin.y + c.size.height, 1};

    // The stretch applies to the middle entry alone. With a width of 40, a centre from 0.25 and
    // 0.5 wide and a factor of 4, the columns are 10, 80 and 10, which fill 100.
    float widths[3] = {w * c.origin.x, w * c.size.width * m_stretchFactor.x, w * (1 - c.origin.x - c.size.width)};
    float heights[3] = {h * c.origin.y, h * c.size.height * m_stretchFactor.y, h * (1 - c.origin.y - c.size.height)};
    const Size& size = getContentSize();
    // Too little room for both borders: they share it equally and the centre vanishes, because its
    // stretch factor has come out as 0. Borders of 10 and 10 in a width of 12 become 6 and 6.
    if (size.width < widths[0] + widths[2])
        widths[0] = widths[2] = size.width / 2;
    if (size.height < heights[0] + heights[2])
        heights[0] = heights[2] = size.height / 2;
    const float columnLeft[3] = {0, widths[0], widths[0] + widths[1]};

    float rowBottom = 0;
    for (int row = 0; row < 3; ++row) {
        // Flipped upside down, the top part of the picture is drawn in the
        // bottom row.
        const int part = m_flippedY ? 2 - row : row;
        // This picks which part of the picture goes into the row; setTextureCoords then swaps top
        // and bottom within that part, and the two together give the full flip.
        const float bottom = rows[part], top = rows[part + 1];
        for (int column = 0; column < 3; ++column) {
            const float a = columns[column], b = columns[column + 1];
            Rect texturePart;
            // In both branches the part's width and height are given as the upright sprite sees
            // them; setTextureCoords exchanges them for a rotated rectangle.
            if (m_rectRotated) {
                // Turned by a quarter: the sprite's columns run down the
                // texture and its rows from left to right.
                texturePart = Rect(x + h * bottom, y + w * a, w * (b - a), h * (top - bottom));
            } else {
                // Rows count upwards but texture rows run downwards, hence 1 - top: the row from
                // 0.75 to 1 starts at y itself.
                texturePart = Rect(x + w * a, y + h * (1 - top), w * (b - a), h * (top - bottom));
            }
            // Index 0 is the bottom left slice and 8 the top right one.
            Quad& quad = m_slices[row * 3 + column];
            setTextureCoords(texturePart, &quad);
            setVertexCoords(Rect(columnLeft[column], rowBottom, widths[column], heights[part]), &quad);
        }
        // The height belongs to the part, not to the row, so a flipped sprite with unequal top and
        // bottom borders keeps both at their own size.
        rowBottom += heights[part];
    }
    m_polyInfo.setQuads(m_slices, 9);
}

void Sprite::freeSlices()
{
    // The polygon data may still borrow the slices; colour and draw updates
    // must not reach them once they are gone.
    if (!m_polyInfo.ownsArrays())
        m_polyInfo.setQuad(&m_quad);
    delete[] m_slices;
    // setCenterRectNormalized allocates a new array only when it finds null here, and a repeated
    // call then deletes nothing.
    m_slices = nullptr;
}

void Sprite::setTextureCoords(const Rect& rectInPoints, Quad* outQuad)
{
    Texture2D* texture = m_renderMode == RenderMode::QUAD_BATCHNODE && m_textureAtlas ? m_textureAtlas->getTexture()
                                                                                     : m_texture;
    // Leaves the coordinates as they were, since a texture without pixels would mean dividing by
    // zero below.
    if (!texture || texture->getPixelsWide() == 0 || texture->getPixelsHigh() == 0)
        return;
    // The texture's size is counted in pixels, so the rectangle must be as well before it is
    // turned into fractions.
    const Rect rect = pointsToPixels(rectInPoints);
    const float atlasWidth = float(texture->getPixelsWide());
    const float atlasHeight = float(texture->getPixelsHigh());

    // A rotated picture lies in the texture by a quarter turn: its width runs down and its height
    // runs across. A sprite of 30 x 10 therefore takes up 10 across and 30 down, and flipping it
    // vertically means swapping left and right.
    if (m_rectRotated) {
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.height) / atlasWidth;
        const float top = rect.origin.y / atlasHeight;
        const float bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        if (m_flippedY)
            std::swap(left, right);
        outQuad->bl.texCoords = {left, top};
        outQuad->br.texCoords = {left, bottom};
        outQuad->tl.texCoords = {right, top};
        outQuad->tr.texCoords = {right, bottom};
    } else {
        const float left = rect.origin.x / atlasWidth;
        const float right = (rect.origin.x + rect.size.width) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (m_flippedY)
            std::swap(top, bottom);
        outQuad->bl.texCoords = {left, bottom};
        outQuad->br.texCoords = {right, bottom};
        outQuad->tl.texCoords = {left, top};
        outQuad->tr.texCoords = {right, top};
    }
}

void Sprite::setVertexCoords(const Rect& rect, Quad* outQuad)
{
    // A trimmed picture may sit off the centre of its untrimmed frame, so flipping has to mirror
    // that offset along with the texture.
    Vec2 offset = m_unflippedOffsetPositionFromCenter;
    if (m_flippedY)
        offset.y = -offset.y;
    // Turns an offset between centres into the lower left corner. For an untrimmed width of 100, a
    // rectangle width of 60 and an offset of 5, that is 5 + (100 - 60) / 2 = 25.
    m_offsetPosition.x = offset.x + (m_originalContentSize.width - m_rect.size.width) / 2;
    m_offsetPosition.y = offset.y + (m_originalContentSize.height - m_rect.size.height) / 2;
    // A plain quad stretches its trimmed margins along with the picture; with nine slices the
    // margins stay fixed, as updateStretchFactor assumes.
    if (m_renderMode == RenderMode::QUAD) {
        m_offsetPosition.x *= m_stretchFactor.x;
        m_offsetPosition.y *= m_stretchFactor.y;
    }

    // By now m_offsetPosition is up to date, and updateTransform takes the corners from it.
    if (m_renderMode == RenderMode::QUAD_BATCHNODE) {
        // The batch writes the quad in updateTransform.
        setDirty(true);
        return;
    }
    const float x1 = m_offsetPosition.x + rect.origin.x;
    const float y1 = m_offsetPosition.y + rect.origin.y;
    const float x2 = x1 + rect.size.width;
    const float y2 = y1 + rect.size.height;
    outQuad->bl.vertices = Vec3(x1, y1, 0);
    outQuad->br.vertices = Vec3(x2, y1, 0);
    outQuad->tl.vertices = Vec3(x1, y2, 0);
    outQuad->tr.vertices = Vec3(x2, y2, 0);
}

void Sprite::setCenterRectNormalized(const Rect& rectTopLeft)
{
    ChangeMark::mark();
    // Polygons and batched sprites cannot be sliced, so the call has no effect on them.
    if (m_renderMode != RenderMode::QUAD && m_renderMode != RenderMode::SLICE9)
        return;
    // Callers measure from the top, the member from the bottom: a top of 0.1 and a height of 0.3
    // are stored as 1 - 0.1 - 0.3 = 0.6.
    const Rect rect(rectTopLeft.origin.x, 1 - rectTopLeft.origin.y - rectTopLeft.size.height, rectTopLeft.size.width,
                    rectTopLeft.size.height);
    if (sameRect(rect, m_centerRectNormalized))
        return;
    m_centerRectNormalized = rect;

    if (sameRect(rect, kWholeRect)) {
        m_renderMode = RenderMode::QUAD;
        freeSlices();
    } else if (m_renderMode != RenderMode::SLICE9) {
        m_renderMode = RenderMode::SLICE9;
        if (!m_slices) {
            m_slices = new Quad[9];
            for (int i = 0; i < 9; ++i)
                m_slices[i].tl.colors = m_slices[i].bl.colors = m_slices[i].tr.colors = m_slices[i].br.colors = kOpaqueWhite;
        }
    }
    // The stretch factor is defined differently for quads and slices, so it must be recomputed
    // after the change of mode.
    updateStretchFactor();
    updatePoly();
    // Has to follow updatePoly, which directs m_polyInfo to the quad or the slices now in use;
    // newly made slices are still white until then.
    updateColor();
}

Rect Sprite::getCenterRectNormalized() const
{
    const Rect& c = m_centerRectNormalized;
    // The same formula undoes the conversion: 1 - 0.6 - 0.3 is 0.1 again.
    return Rect(c.origin.x, 1 - c.origin.y - c.size.height, c.size.width, c.size.height);
}

void Sprite::setCenterRect(const Rect& rectInPoints)
{
    if (m_renderMode != RenderMode::QUAD && m_renderMode != RenderMode::SLICE9)
        return;
    // Fractions of a texture rectangle without size cannot be had.
    if (m_originalContentSize.width == 0 || m_originalContentSize.height == 0 || m_rect.size.width == 0 ||
        m_rect.size.height == 0)
        return;
    const Size& r = m_rect.size;
    // The fractions refer to the texture rectangle, not to the untrimmed size: 10 points of a
    // width of 40 become 0.25.
    setCenterRectNormalized(Rect(rectInPoints.origin.x / r.width, rectInPoints.origin.y / r.height,
                                 rectInPoints.size.width / r.width, rectInPoints.size.height / r.height));
}

Rect Sprite::getCenterRect() const
{
    const Rect normalized = getCenterRectNormalized();
    const Size& r = m_rect.size;
    return Rect(normalized.origin.x * r.width, normalized.origin.y * r.height, normalized.size.width * r.width,
                normalized.size.height * r.height);
}

void Sprite::setStretchEnabled(bool enabled)
{
    ChangeMark::mark();
    if (m_stretchEnabled == enabled)
        return;
    m_stretchEnabled = enabled;
    // Slices serve stretching, so switching it off returns the sprite to a single quad. Switching
    // it on again does not restore the earlier centre rectangle.
    if (!enabled)
        setCenterRectNormalized(kWholeRect);
    updateStretchFactor();
    updatePoly();
}

void Sprite::setFlippedY(bool flippedY)
{
    ChangeMark::mark();
    if (m_flippedY == flippedY)
        return;
    m_flippedY = flippedY;
    if (m_renderMode == RenderMode::QUAD_BATCHNODE) {
        // updateTransform computes the texture coordinates again and reads the flag there.
        setDirty(true);
    } else if (m_renderMode == RenderMode::POLYGON) {
        // The polygon has no rectangle to rebuild it from, so its vertices are mirrored in place:
        // with a content height of 100, a y of 10 becomes 90, and a second flip brings it back.
        Vertex* vertices = m_polyInfo.getVertices();
        for (int i = 0; i < m_polyInfo.getVertCount(); ++i)
            vertices[i].vertices.y = m_contentSize.height - vertices[i].vertices.y;
    } else {
        updatePoly();
    }
}

// ---------------------------------------------------------------- frames

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
    if (spriteFrameName.empty())
        return;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        // An unknown name is logged and the sprite keeps the frame it has.
        log("sprite: no sprite frame named \"%s\"", spriteFrameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame)
{
    ChangeMark::mark();
    if (!spriteFrame)
        return;
    replaceRetained(m_spriteFrame, spriteFrame);
    // Set before setTextureRect, which reaches setVertexCoords and places the picture by this
    // offset.
    m_unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    Texture2D* texture = spriteFrame->getTexture();
    // Skipping an unchanged texture spares the change of shader program, so a sprite made grey by
    // setColored stays grey through the frames of one atlas.
    if (texture != m_texture)
        setTexture(texture);
    m_rectRotated = spriteFrame->isRotated();
    setTextureRect(spriteFrame->getRect(), m_rectRotated, spriteFrame->getOriginalSize());
    // Comes after setTextureRect, because updatePoly may there point m_polyInfo at the plain quad
    // and would overwrite the polygon.
    if (spriteFrame->hasPolygonInfo()) {
        m_polyInfo = spriteFrame->getPolygonInfo();
        m_renderMode = RenderMode::POLYGON;
    }
    if (spriteFrame->hasAnchorPoint())
        setAnchorPoint(spriteFrame->getAnchorPoint());
    // Needs the new rectangle in place, as setCenterRect divides by its size. It does nothing if
    // the polygon above has just changed the mode.
    if (spriteFrame->hasCenterRect())
        setCenterRect(spriteFrame->getCenterRect());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    if (!frame)
        return false;
    const Texture2D* texture = frame->getTexture();
    // Textures are compared by GL name, so two objects standing for the same GL texture count as
    // equal. With no texture on either side the answer is false.
    return sameRect(frame->getRect(), m_rect) && texture && m_texture && texture->getName() == m_texture->getName() &&
           frame->getOffset() == m_unflippedOffsetPositionFromCenter;
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (m_spriteFrame)
        return m_spriteFrame;
    const float scale = contentScaleFactor();
    // Without a stored frame, one is put together from the current state on each call and not
    // kept. The values go back from points to pixels for it.
    return SpriteFrame::createWithTexture(m_texture, pointsToPixels(m_rect), m_rectRotated,
                                          m_unflippedOffsetPositionFromCenter * scale, m_originalContentSize * scale);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int frameIndex)
{
    if (animationName.empty())
        return;
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    const auto* frames = animation ? &animation->getFrames() : nullptr;
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (!frames || frameIndex < 0 || size_t(frameIndex) >= frames->size()) {
        log("sprite: no frame %d of an animation named \"%s\"", frameIndex, animationName.c_str());
        return;
    }
    setSpriteFrame(frames->at(size_t(frameIndex))->getSpriteFrame());
}

// ---------------------------------------------------------------- batch

void Sprite::setBatchNode(SpriteBatchNode* spriteBatchNode)
{
    // No reference is taken here, so the batch node has to outlive its use by this sprite.
    m_batchNode = spriteBatchNode;
    if (!m_batchNode) {
        m_atlasIndex = INDEX_NOT_INITIALIZED;
        m_renderMode = RenderMode::QUAD;
        m_textureAtlas = nullptr;
        m_recursiveDirty = false;
        setDirty(false);
        // In a batch the quad holds corners already transformed into the batch's space; on
        // leaving, they are laid out again in the sprite's own space.
        const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
        const float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
        m_quad.bl.vertices = Vec3(x1, y1, 0);
        m_quad.br.vertices = Vec3(x2, y1, 0);
        m_quad.tl.vertices = Vec3(x1, y2, 0);
        m_quad.tr.vertices = Vec3(x2, y2, 0);
    } else {
        // From here on draw returns at once, and the quad reaches the screen through the batch's
        // atlas.
        m_renderMode = RenderMode::QUAD_BATCHNODE;
        m_transformToBatch = Mat4::IDENTITY;
        m_textureAtlas = m_batchNode->getTextureAtlas();
    }
}

void Sprite::updateTransform()
{
    if (isDirty()) {
        // A sprite directly below the batch node has no parent sprite, and its own transform is
        // already the one to the batch.
        const auto* parentSprite = m_parent != m_batchNode ? dynamic_cast<Sprite*>(m_parent) : nullptr;
        if (!m_visible || (parentSprite && parentSprite->m_shouldBeHidden)) {
            // The sprite keeps its place in the atlas, so it is hidden by collapsing its corners
            // into one point. m_shouldBeHidden passes this on to child sprites that are themselves
            // visible.
            m_quad.bl.vertices = m_quad.br.vertices = m_quad.tl.vertices = m_quad.tr.vertices = Vec3(0, 0, 0);
            m_shouldBeHidden = true;
        } else {
            m_shouldBeHidden = false;
            if (!parentSprite)
                m_transformToBatch = getNodeToParentTransform();
            else
                m_transformToBatch = parentSprite->m_transformToBatch * getNodeToParentTransform();

            const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
            const float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
            const float* m = m_transformToBatch.m;
            // The 2D part of the matrix, stored column by column with the translation in 12 and
            // 13. With a scale of 2 and a translation of (5, 0), the corner (10, 10) lands at (25,
            // 20).
            const float a = m[0], b = m[1], c = m[4], d = m[5], tx = m[12], ty = m[13];
            auto place = [&](float x, float y) { return Vec3(x * a + y * c + tx, x * b + y * d + ty, m_positionZ); };
            m_quad.bl.vertices = place(x1, y1);
            m_quad.br.vertices = place(x2, y1);
            m_quad.tl.vertices = place(x1, y2);
            m_quad.tr.vertices = place(x2, y2);
            setTextureCoords(m_rect, &m_quad);
        }
        if (m_textureAtlas && m_atlasIndex != INDEX_NOT_INITIALIZED)
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        m_recursiveDirty = false;
        setDirty(false);
    }
    // Comes last, because child sprites build on this sprite's m_transformToBatch and
    // m_shouldBeHidden.
    Node::updateTransform();
}

void Sprite::setReorderChildDirtyRecursively()
{
    if (m_reorderChildDirty)
        return;
    m_reorderChildDirty = true;
    // The ancestors up to the batch node are marked as well, since sortAllChildren returns at once
    // from an unmarked sprite and would not get down to this one.
    for (Node* node = m_parent; node && node != m_batchNode; node = node->getParent()) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (!sprite)
            break;
        sprite->m_reorderChildDirty = true;
    }
}

void Sprite::setDirtyRecursively(bool value)
{
    m_recursiveDirty = value;
    setDirty(value);
    for (Node* child : m_children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            sprite->setDirtyRecursively(true);
    }
}

void Sprite::setDirtyRecursivelyIfNeeded()
{
    // The subtree was marked when the flag was set, so a run of setter calls walks the children
    // once until updateTransform clears it.
    if (m_recursiveDirty)
        return;
    m_recursiveDirty = true;
    setDirty(true);
    if (!m_children.empty())
        setDirtyRecursively(true);
}

// ---------------------------------------------------------------- children

void Sprite::addChild(Node* child, int localZOrder, int tag)
{
    // A child that is refused reaches neither the batch nor the child list.
    if (prepareChild(child))
        Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (prepareChild(child))
        Node::addChild(child, localZOrder, name);
}

bool Sprite::prepareChild(Node* child)
{
    if (!canAdopt(child))
        return false;
    if (m_renderMode == RenderMode::QUAD_BATCHNODE) {
        if (!m_batchNode->acceptsChild(child))
            return false;
        // The cast needs acceptsChild to let through nothing but sprites.
        m_batchNode->appendChild(static_cast<Sprite*>(child));
        if (!m_reorderChildDirty)
            setReorderChildDirtyRecursively();
    }
    return true;
}

void Sprite::removeChild(Node* child, bool cleanup)
{
    // The child leaves the atlas before the node lets go of it, while the pointer is still good.
    // The contains test keeps a node that belongs elsewhere from being taken out of the batch.
    if (m_renderMode == RenderMode::QUAD_BATCHNODE && child && m_children.contains(child)) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            m_batchNode->removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup)
{
    if (m_renderMode == RenderMode::QUAD_BATCHNODE) {
        for (Node* child : m_children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                m_batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int localZOrder)
{
    // The flag limits this to the first change: later ones before the next sort find the chain
    // marked and the batch already told.
    if (m_renderMode == RenderMode::QUAD_BATCHNODE && !m_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_batchNode->reorderBatch(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::sortAllChildren()
{
    if (!m_reorderChildDirty)
        return;
    // The stable sort keeps children of equal order in the sequence they had.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    if (m_renderMode == RenderMode::QUAD_BATCHNODE) {
        // The whole tree shares one atlas in a batch, so its draw order depends on the deeper
        // levels being sorted too.
        for (Node* child : m_children)
            child->sortAllChildren();
    }
    m_reorderChildDirty = false;
}

// ---------------------------------------------------------------- node setters

void Sprite::setScaleX(float scaleX)
{
    Node::setScaleX(scaleX);
    // A batched quad has its transform worked into its corners, so a change here must mark this
    // sprite and its descendants for recomputing. The other transform setters below do the same.
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setScaleY(float scaleY)
{
    Node::setScaleY(scaleY);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setScale(float scaleX, float scaleY)
{
    Node::setScale(scaleX, scaleY);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setScale(float scale)
{
    Node::setScale(scale);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setPosition(float x, float y)
{
    Node::setPosition(x, y);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setPositionVec(const Vec2& position)
{
    Node::setPositionVec(position);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setPositionZ(float z)
{
    Node::setPositionZ(z);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setSkewX(float skewX)
{
    Node::setSkewX(skewX);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setSkewY(float skewY)
{
    Node::setSkewY(skewY);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setAnchorPoint(const Vec2& anchorPoint)
{
    Node::setAnchorPoint(anchorPoint);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setVisible(bool visible)
{
    Node::setVisible(visible);
    // Visibility needs the mark too, because updateTransform is what collapses or restores the
    // quads of a batch.
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setRotation(float rotation)
{
    Node::setRotation(rotation);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setRotationSkewX(float rotationX)
{
    Node::setRotationSkewX(rotationX);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setRotationSkewY(float rotationY)
{
    Node::setRotationSkewY(rotationY);
    setDirtyRecursivelyIfNeeded();
}

void Sprite::setIgnoreAnchorPointForPosition(bool ignore)
{
    Node::setIgnoreAnchorPointForPosition(ignore);
}

// ---------------------------------------------------------------- colour and drawing

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (m_opacityModifyRGB == modify)
        return;
    m_opacityModifyRGB = modify;
    updateColor();
}

bool Sprite::drawsRecolouredAlone() const
{
    // In a batch the colour lives in the shared atlas, so the sprite cannot be recoloured by
    // itself.
    return m_batchNode == nullptr && cascadeDrawsRecolouredAlone(*this);
}

bool Sprite::turnsAlone() const
{
    return m_batchNode == nullptr && childrenTurnAlone();
}

void Sprite::writeTurn(const Mat4& transform)
{
    // Puts the new transform straight into the existing draw command; the vertices are in the
    // sprite's own space and need no change. The children follow with the same parent transform.
    m_modelViewTransform = transform;
    m_trianglesCommand.setModelView(transform);
    ChangeMark::markRecoloured(&m_trianglesCommand);
    writeChildrenTurn(transform);
}

void Sprite::updateColor()
{
    // Outside a batch just this sprite's command is affected, so the narrower mark is enough.
    if (m_batchNode != nullptr)
        ChangeMark::mark();
    else
        ChangeMark::markRecoloured(&m_trianglesCommand);
    Color4B color(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, m_displayedOpacity);
    // Red 200 at an opacity of 128 becomes 200 * 128 / 255, cut to 100.
    if (m_opacityModifyRGB) {
        color.r = uint8_t(color.r * m_displayedOpacity / 255.0f);
        color.g = uint8_t(color.g * m_displayedOpacity / 255.0f);
        color.b = uint8_t(color.b * m_displayedOpacity / 255.0f);
    }
    Vertex* vertices = m_polyInfo.getVertices();
    for (int i = 0; i < m_polyInfo.getVertCount(); ++i)
        vertices[i].colors = color;
    // The plain quad is coloured even while slices or a polygon are shown, as it is what the atlas
    // receives and what the sprite falls back to.
    m_quad.tl.colors = m_quad.bl.colors = m_quad.tr.colors = m_quad.br.colors = color;

    // With a place in the atlas the new colour is written at once; without one the dirty flag
    // leaves it to the next updateTransform.
    if (m_batchNode) {
        if (m_atlasIndex != INDEX_NOT_INITIALIZED)
            m_textureAtlas->updateQuad(&m_quad, m_atlasIndex);
        else
            setDirty(true);
    }
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!m_texture || !m_glProgramState || m_renderMode == RenderMode::QUAD_BATCHNODE)
        return;
    GLView* view = getCurrentGLView();
    // A sprite outside the camera's view queues nothing.
    if (!isInsideCameraView(m_insideBounds, renderer, view, transform, m_contentSize, flags))
        return;
    // The command is a member, refilled on each draw and queued by address, so the sprite must
    // stay alive until the renderer has processed it.
    m_trianglesCommand.initWithTexture(m_globalZOrder, m_texture, m_glProgramState, m_blendFunc,
                                       m_polyInfo.getTriangles(), transform, flags, view);
    renderer->addCommand(&m_trianglesCommand);
}

std::string Sprite::getDescription() const
{
    const Texture2D* texture = m_batchNode && m_textureAtlas ? m_textureAtlas->getTexture() : m_texture;
    return StringUtils::format("<Sprite | Tag = %d, TextureID = %d>", m_tag, texture ? int(texture->getName()) : 0);
}

}  // namespace engine

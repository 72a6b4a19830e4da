/*
 * Draws a tree of sprites that share one texture with a single batch command, by keeping their
 * quads side by side in one texture atlas. Adding a sprite checks its texture, then appends it and
 * its sprite children to both the atlas and m_descendants; removal takes them out of both in step.
 * Additions leave the order marked as dirty. On a visit, sorting comes first and rearranges quads
 * and descendants into drawing order, then draw refreshes the quads and queues the command. The
 * atlas exists only after a successful initWithTexture, and adding, removing and growing rely on
 * it.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity)
{
    auto* batchNode = new SpriteBatchNode();
    return autoreleasedIf(batchNode, batchNode->initWithTexture(texture, capacity));
}

SpriteBatchNode* SpriteBatchNode::create()
{
    auto* batchNode = new SpriteBatchNode();
    return autoreleasedIf(batchNode, batchNode->init());
}

SpriteBatchNode::~SpriteBatchNode()
{
    // A sprite that outlives the batch must not write into its atlas.
    for (Sprite* sprite : m_descendants)
        sprite->setBatchNode(nullptr);
    if (m_textureAtlas)
        m_textureAtlas->release();
}

bool SpriteBatchNode::init()
{
    // A fresh texture gets the node past the null check of initWithTexture. The capacity of 0
    // passed with it turns into the default.
    auto* texture = new Texture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity)
{
    if (!texture)
        return false;
    m_blendFunc = texture->hasPremultipliedAlpha() ? BlendFunc{1, 771} : BlendFunc{770, 771};
    if (capacity < 1)
        capacity = DEFAULT_CAPACITY;
    // The new atlas is complete before the old one is released, so a failed call leaves the node
    // with the atlas it had.
    auto* atlas = new TextureAtlas();
    if (!atlas->initWithTexture(texture, capacity)) {
        atlas->release();
        return false;
    }
    if (m_textureAtlas)
        m_textureAtlas->release();
    m_textureAtlas = atlas;
    updateBlendFunc();
    m_children.reserve(size_t(capacity));
    m_descendants.reserve(size_t(capacity));
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramNameForTexture(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture));
    return true;
}

Texture2D* SpriteBatchNode::getTexture() const
{
    return m_textureAtlas ? m_textureAtlas->getTexture() : nullptr;
}

// Does nothing until an atlas exists. The blend function is chosen anew from the texture, so one
// set earlier through setBlendFunc is lost and has to be set again afterwards.
void SpriteBatchNode::setTexture(Texture2D* texture)
{
    if (!m_textureAtlas)
        return;
    m_textureAtlas->setTexture(texture);
    updateBlendFunc();
}

// A premultiplied texture gets {1, 771}; any other, or none, gets {770, 771}. The opacity flag
// follows the same test, so that the colours of the node and its blending agree.
void SpriteBatchNode::updateBlendFunc()
{
    Texture2D* texture = getTexture();
    const bool premultiplied = texture && texture->hasPremultipliedAlpha();
    m_blendFunc = premultiplied ? BlendFunc{1, 771} : BlendFunc{770, 771};
    setOpacityModifyRGB(premultiplied);
}

std::string SpriteBatchNode::getDescription() const
{
    return StringUtils::format("<SpriteBatchNode | tag = %d>", m_tag);
}

// ---------------------------------------------------------------- children

bool SpriteBatchNode::acceptsChild(Node* child) const
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("sprite batch: only sprites can be children");
        return false;
    }
    const Texture2D* texture = sprite->getTexture();
    const Texture2D* ours = getTexture();
    // Textures are compared by name, not by pointer, so two texture objects with the same name
    // count as one.
    if (!texture || !ours || texture->getName() != ours->getName()) {
        log("sprite batch: a sprite of another texture is not drawn through it");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    // Both tests come before Node::addChild, so a refused node reaches neither the child list nor
    // the atlas. The cast further down relies on acceptsChild having found a sprite.
    if (!canAdopt(child) || !acceptsChild(child))
        return;
    Node::addChild(child, localZOrder, tag);
    appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!canAdopt(child) || !acceptsChild(child))
        return;
    Node::addChild(child, localZOrder, name);
    appendChild(static_cast<Sprite*>(child));
}

// Grows by about a third: 29 becomes 30 * 4 / 3 = 40, and 40 becomes 54. Adding 1 before the
// division makes even the smallest atlas grow; without it a capacity of 1 or 2 would stay as it
// is.
bool SpriteBatchNode::increaseAtlasCapacity()
{
    const int quantity = (m_textureAtlas->getCapacity() + 1) * 4 / 3;
    if (!m_textureAtlas->resizeCapacity(quantity)) {
        log("sprite batch: the atlas cannot grow to %d quads", quantity);
        return false;
    }
    return true;
}

void SpriteBatchNode::reserveCapacity(int newCapacity)
{
    if (newCapacity > m_textureAtlas->getCapacity())
        m_textureAtlas->resizeCapacity(newCapacity);
}

// Places the sprite at the end and then its children, parent first: with 5 sprites present it gets
// index 5 and its first child 6. That order is provisional, and the dirty flag makes
// sortAllChildren settle it before the next drawing.
void SpriteBatchNode::appendChild(Sprite* sprite)
{
    m_reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    if (m_textureAtlas->getTotalQuads() == m_textureAtlas->getCapacity() && !increaseAtlasCapacity())
        return;
    m_descendants.push_back(sprite);
    const int index = int(m_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(&sprite->getQuad(), index);
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            appendChild(childSprite);
    }
}

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, int index)
{
    if (!sprite || index < 0)
        return;
    // Repeats until the index lies inside the atlas and a place is free. For index 45 a full atlas
    // of 29 grows to 40 and then to 54.
    while (index >= m_textureAtlas->getCapacity() || m_textureAtlas->getCapacity() == m_textureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity())
            return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    m_textureAtlas->insertQuad(&sprite->getQuad(), index);
    // The sprite has to be dirty before updateTransform, which then writes its quad at the new
    // index at once instead of at the next draw.
    sprite->setDirty(true);
    sprite->updateTransform();
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite)
{
    m_textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);
    auto it = std::find(m_descendants.begin(), m_descendants.end(), sprite);
    if (it != m_descendants.end()) {
        // Closes the gap so that indices match positions again: when index 2 of 5 leaves, 3 and 4
        // become 2 and 3. The children removed below therefore already carry their shifted
        // indices.
        for (auto later = it + 1; later != m_descendants.end(); ++later)
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        m_descendants.erase(it);
    }
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            removeSpriteFromAtlas(childSprite);
    }
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    // Only a direct child has its quad removed; a stranger's atlas index would point at another
    // sprite's quad. This must precede Node::removeChild, after which the child may no longer
    // exist.
    if (m_children.contains(child)) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // The sprites are detached while they are surely alive, since dropping the children may
    // destroy them.
    for (Sprite* sprite : m_descendants)
        sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    m_descendants.clear();
    m_textureAtlas->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int localZOrder)
{
    if (!child || localZOrder == child->getLocalZOrder())
        return;
    Node::reorderChild(child, localZOrder);
}

void SpriteBatchNode::sortAllChildren()
{
    if (!m_reorderChildDirty)
        return;
    // The sort is stable, so children of equal z order keep the order they had.
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    // Each child sorts its own children before any index is given out, because updateAtlasIndex
    // expects the lowest z order at the front.
    for (Node* child : m_children)
        child->sortAllChildren();
    int index = 0;
    for (Node* child : m_children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            updateAtlasIndex(sprite, &index);
    }
    m_reorderChildDirty = false;
}

// Moves a sprite from index 4 to 1, say, by exchanging quads and list entries, so the sprite that
// was at 1 ends up at 4. If either index is out of range, nothing is exchanged and only the
// sprite's own index changes.
void SpriteBatchNode::swapAtlasIndex(Sprite* sprite, int newIndex)
{
    const int oldIndex = sprite->getAtlasIndex();
    const int count = int(m_descendants.size());
    if (oldIndex != newIndex && oldIndex >= 0 && oldIndex < count && newIndex >= 0 && newIndex < count &&
        newIndex < m_textureAtlas->getTotalQuads() && oldIndex < m_textureAtlas->getTotalQuads()) {
        Quad* quads = m_textureAtlas->getQuads();
        std::swap(quads[oldIndex], quads[newIndex]);
        // The displaced sprite must get its index before the entries are swapped; afterwards this
        // position holds the moving sprite itself.
        m_descendants[size_t(newIndex)]->setAtlasIndex(oldIndex);
        std::swap(m_descendants[size_t(oldIndex)], m_descendants[size_t(newIndex)]);
    }
    sprite->setAtlasIndex(newIndex);
}

// Walks the tree in drawing order and gives out consecutive indices. A sprite with children of z
// order -1 and 2, starting at index 0, gives 0 to the first child, takes 1 itself and gives 2 to
// the second.
void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int* curIndex)
{
    const Vector<Node*>& children = sprite->getChildren();
    if (children.empty()) {
        swapAtlasIndex(sprite, *curIndex);
        ++*curIndex;
        return;
    }
    // The sprite's place is before its first child of z order 0 or more.
    bool needNewIndex = true;
    if (children.front()->getLocalZOrder() >= 0) {
        swapAtlasIndex(sprite, *curIndex);
        ++*curIndex;
        needNewIndex = false;
    }
    for (Node* child : children) {
        auto* childSprite = dynamic_cast<Sprite*>(child);
        if (!childSprite)
            continue;
        if (needNewIndex && childSprite->getLocalZOrder() >= 0) {
            swapAtlasIndex(sprite, *curIndex);
            ++*curIndex;
            needNewIndex = false;
        }
        updateAtlasIndex(childSprite, curIndex);
    }
    // All children lie below z order 0, so the sprite comes after them: two such children take 0
    // and 1 and the sprite takes 2.
    if (needNewIndex) {
        swapAtlasIndex(sprite, *curIndex);
        ++*curIndex;
    }
}

// ---------------------------------------------------------------- drawing

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (!m_textureAtlas || m_textureAtlas->getTotalQuads() == 0)
        return;
    // Dirty sprites write their quads into the atlas.
    for (Node* child : m_children)
        child->updateTransform();
    GLView* view = m_glView ? m_glView : getCurrentGLView();
    // The renderer is handed a pointer to the command, so it is a member that lives on after this
    // call rather than a local.
    m_batchCommand.init(view, m_globalZOrder, getGLProgram(), m_blendFunc, m_textureAtlas, transform, flags);
    renderer->addCommand(&m_batchCommand);
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!m_visible)
        return;
    // Sorting precedes draw because draw sends the quads in atlas order. It also runs when the
    // camera test below ends the visit.
    sortAllChildren();
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!isVisitableByCamera())
        return;
    // Both early returns lie before this push, so each push is matched by the pop at the end.
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, m_modelViewTransform);
    draw(renderer, m_modelViewTransform, flags);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

}  // namespace engine

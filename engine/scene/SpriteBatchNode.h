#pragma once

#include "engine/renderer/BatchCommand.h"
#include "engine/scene/Node.h"
#include "engine/scene/TextureProtocol.h"

#include <vector>

namespace engine {

class Sprite;
class TextureAtlas;

// Draws every sprite under it, all of one texture, with one batch command:
// each descendant keeps its quad in the node's texture atlas, descendant i
// at atlas index i. The children are drawn through the atlas, never
// visited.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // A capacity below 1 becomes 29.
    static constexpr int DEFAULT_CAPACITY = 29;

    // Null without a texture.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* create();
    bool initWithTexture(Texture2D* texture, int capacity);
    bool init() override;

    TextureAtlas* getTextureAtlas() const { return m_textureAtlas; }
    const std::vector<Sprite*>& getDescendants() const { return m_descendants; }

    // The sprite and its children take the next atlas places.
    void appendChild(Sprite* sprite);
    // The sprite and its children leave the atlas; later ones move down.
    void removeSpriteFromAtlas(Sprite* sprite);
    void reorderBatch(bool reorder) { m_reorderChildDirty = reorder; }
    // Places the sprite's quad at the index, growing the atlas as needed.
    void insertQuadFromSprite(Sprite* sprite, int index);
    // Grows the atlas to hold n quads.
    void reserveCapacity(int newCapacity);
    // Whether the node may be drawn through this batch: a sprite of the
    // batch's texture. Logged when not.
    bool acceptsChild(Node* child) const;

    std::string getDescription() const override;
    using Node::addChild;
    // Only sprites of the node's texture.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { m_blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return m_blendFunc; }

protected:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    void updateBlendFunc();
    // False when the atlas cannot grow.
    bool increaseAtlasCapacity();
    // Gives the sprite (and below it, its children) the running index.
    void updateAtlasIndex(Sprite* sprite, int* curIndex);
    void swapAtlasIndex(Sprite* sprite, int newIndex);

    TextureAtlas* m_textureAtlas = nullptr;
    BlendFunc m_blendFunc{1, 771};
    BatchCommand m_batchCommand;
    std::vector<Sprite*> m_descendants;
};

}  // namespace engine

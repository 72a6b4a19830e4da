#include "engine/scene/SpriteFixture.h"

#include "engine/director/EngineFixture.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

class SpriteBatchNodeTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        texture = plainTexture(32, 32);
        batch = SpriteBatchNode::createWithTexture(texture, 0);
        ASSERT_NE(batch, nullptr);
    }

    // A sprite of the batch's texture, at x.
    Sprite* sprite(float x = 0)
    {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 4, 4));
        sprite->setPosition(x, 0);
        return sprite;
    }

    // Sorts and writes the quads as drawing does.
    void prepare()
    {
        batch->sortAllChildren();
        for (Node* child : batch->getChildren())
            child->updateTransform();
    }

    // The left edge of the quad at an atlas index.
    float quadX(int index) { return batch->getTextureAtlas()->getQuads()[index].bl.vertices.x; }

    Texture2D* texture = nullptr;
    SpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, TheAtlasStartsAt29AndGrowsByAThird)
{
    TextureAtlas* atlas = batch->getTextureAtlas();
    EXPECT_EQ(atlas->getCapacity(), 29);
    for (int i = 0; i < 29; ++i)
        batch->addChild(sprite());
    EXPECT_EQ(atlas->getCapacity(), 29);
    EXPECT_EQ(atlas->getTotalQuads(), 29);
    batch->addChild(sprite());
    EXPECT_EQ(atlas->getCapacity(), 40);
    EXPECT_EQ(atlas->getTotalQuads(), 30);
    EXPECT_EQ(batch->getDescendants().back()->getAtlasIndex(), 29);
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteMovesTheLaterOnesDown)
{
    Sprite* first = sprite(10);
    Sprite* second = sprite(20);
    Sprite* third = sprite(30);
    batch->addChild(first);
    batch->addChild(second);
    batch->addChild(third);
    prepare();
    first->retain();

    batch->removeChild(first, true);
    EXPECT_EQ(second->getAtlasIndex(), 0);
    EXPECT_EQ(third->getAtlasIndex(), 1);
    EXPECT_EQ(batch->getDescendants(), (std::vector<Sprite*>{second, third}));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2);
    // The quads moved with them (each sprite's left edge: x minus half of 4).
    EXPECT_EQ(quadX(0), 18);
    EXPECT_EQ(quadX(1), 28);
    // The removed sprite draws on its own again.
    EXPECT_EQ(first->getBatchNode(), nullptr);
    EXPECT_EQ(first->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(first->getRenderMode(), Sprite::RenderMode::QUAD);
    first->release();

    // A moved sprite rewrites its own quad at its new place.
    third->setPosition(50, 0);
    prepare();
    EXPECT_EQ(quadX(1), 48);
}

TEST_F(SpriteBatchNodeTest, ChildrenBelowZeroComeBeforeTheirParentInTheAtlas)
{
    Sprite* parent = sprite(10);
    batch->addChild(parent);
    Sprite* above = sprite(1);
    Sprite* below = sprite(2);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3);
    prepare();
    EXPECT_EQ(below->getAtlasIndex(), 0);
    EXPECT_EQ(parent->getAtlasIndex(), 1);
    EXPECT_EQ(above->getAtlasIndex(), 2);
    EXPECT_EQ(batch->getDescendants(), (std::vector<Sprite*>{below, parent, above}));
    // Each quad follows its sprite, the children in the parent's space: the
    // parent's corner is at 10 - 2, the lower child's at 8 + 2 - 2.
    EXPECT_EQ(quadX(1), 8);
    EXPECT_EQ(quadX(0), 8);
    EXPECT_EQ(quadX(2), 7);

    // Removing the parent takes its children out of the atlas as well.
    batch->removeChild(parent, true);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_TRUE(batch->getDescendants().empty());
}

TEST_F(SpriteBatchNodeTest, OnlySpritesOfItsTextureJoin)
{
    testing::internal::CaptureStderr();
    batch->addChild(Node::create());
    batch->addChild(Sprite::createWithTexture(plainTexture(8, 8)));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_NE(logged.find("only sprites"), std::string::npos) << logged;
    EXPECT_NE(logged.find("another texture"), std::string::npos) << logged;
    EXPECT_EQ(SpriteBatchNode::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteBatchNodeTest, ASpriteThatOutlivesItsBatchDrawsOnItsOwn)
{
    Sprite* kept = sprite();
    kept->retain();
    batch->addChild(kept);
    EXPECT_EQ(kept->getRenderMode(), Sprite::RenderMode::QUAD_BATCHNODE);
    EXPECT_EQ(kept->getBatchNode(), batch);
    clearFrame();  // the batch goes
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getRenderMode(), Sprite::RenderMode::QUAD);
    kept->setColor(Color3B(255, 0, 0));
    kept->release();
}

TEST_F(SpriteBatchNodeTest, DescriptionCarriesTheTag)
{
    batch->setTag(5);
    EXPECT_EQ(batch->getDescription(), "<SpriteBatchNode | tag = 5>");
    EXPECT_EQ(batch->getBlendFunc(), (BlendFunc{770, 771}));
}

}  // namespace

/*
 * Tests the record of GL state kept in a StateBlock: its defaults, the bits that mark departures
 * from them, and the default block kept for a view. The tests make no GL calls of their own; the
 * GL header supplies the constants to compare with. Blocks from create() are left to the current
 * autorelease pool, which is cleared by hand because no main loop runs here.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/StateBlock.h"
#include "support/FakeGLView.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::RenderState::StateBlock;

TEST(StateBlock, NewBlockHoldsTheDefaults)
{
    StateBlock* block = StateBlock::create();
    EXPECT_FALSE(block->isCullFace());
    EXPECT_TRUE(block->isDepthTest());
    EXPECT_FALSE(block->isDepthWrite());
    EXPECT_EQ(block->getDepthFunction(), unsigned(GL_LESS));
    EXPECT_TRUE(block->isBlend());
    // Blending is on by default, but with GL_ONE and GL_ZERO, which amounts to overwriting.
    EXPECT_EQ(block->getBlendSrc(), unsigned(GL_ONE));
    EXPECT_EQ(block->getBlendDst(), unsigned(GL_ZERO));
    EXPECT_EQ(block->getModifiedBits(), 0u);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(StateBlock, ModifiedBitsMarkWhatDiffersFromTheDefaults)
{
    struct Case {
        const char* name;
        std::function<void(StateBlock*)> set;
        unsigned int bits;
    };
    // The bits follow the value, not the call: setting what is already the default, such as blend
    // on or GL_LESS, leaves them at 0.
    const Case cases[] = {
        {"blend off", [](StateBlock* b) { b->setBlend(false); }, StateBlock::RS_BLEND},
        {"blend on", [](StateBlock* b) { b->setBlend(true); }, 0},
        {"blend source", [](StateBlock* b) { b->setBlendSrc(GL_SRC_ALPHA); }, StateBlock::RS_BLEND_FUNC},
        {"default pair", [](StateBlock* b) { b->setBlendSrc(GL_ONE); }, 0},
        {"blend destination", [](StateBlock* b) { b->setBlendDst(GL_ONE); }, StateBlock::RS_BLEND_FUNC},
        {"cull on", [](StateBlock* b) { b->setCullFace(true); }, StateBlock::RS_CULL_FACE},
        {"cull off", [](StateBlock* b) { b->setCullFace(false); }, 0},
        {"depth test off", [](StateBlock* b) { b->setDepthTest(false); }, StateBlock::RS_DEPTH_TEST},
        {"depth write on", [](StateBlock* b) { b->setDepthWrite(true); }, StateBlock::RS_DEPTH_WRITE},
        {"depth function", [](StateBlock* b) { b->setDepthFunction(GL_LEQUAL); }, StateBlock::RS_DEPTH_FUNC},
        {"depth function less", [](StateBlock* b) { b->setDepthFunction(GL_LESS); }, 0},
    };
    for (const Case& c : cases) {
        // A new block per case, so no bit carries over.
        StateBlock* block = StateBlock::create();
        c.set(block);
        EXPECT_EQ(block->getModifiedBits(), c.bits) << c.name;
    }
    // Back to the default clears the bit again.
    StateBlock* block = StateBlock::create();
    block->setDepthTest(false);
    block->setDepthWrite(true);
    // Takes back the depth test alone, so the depth write bit must remain.
    block->setDepthTest(true);
    EXPECT_EQ(block->getModifiedBits(), unsigned(StateBlock::RS_DEPTH_WRITE));
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(StateBlock, DefaultBlockPerView)
{
    // Relies on no block being left for this view, and the test in turn removes both of its blocks
    // before it ends.
    EXPECT_EQ(StateBlock::getDefaultForView(fakeView(0)), nullptr);
    StateBlock* first = StateBlock::createDefaultForView(fakeView(0));
    first->setCullFace(true);
    // A second call hands back the existing block with its settings, not a fresh one.
    EXPECT_EQ(StateBlock::createDefaultForView(fakeView(0)), first);
    EXPECT_EQ(StateBlock::getDefaultForView(fakeView(0)), first);
    StateBlock* other = StateBlock::createDefaultForView(fakeView(1));
    EXPECT_NE(other, first);
    EXPECT_FALSE(other->isCullFace());

    // The map's reference keeps the block beyond the frame.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(StateBlock::getDefaultForView(fakeView(0))->isCullFace());

    StateBlock::removeDefaultForView(fakeView(0));
    // Removing a view that no longer has a block does nothing.
    StateBlock::removeDefaultForView(fakeView(0));
    EXPECT_EQ(StateBlock::getDefaultForView(fakeView(0)), nullptr);
    EXPECT_EQ(StateBlock::getDefaultForView(fakeView(1)), other);
    StateBlock::removeDefaultForView(fakeView(1));
}

}  // namespace

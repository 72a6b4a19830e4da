/*
 * Records the blend, cull and depth state per view and makes no GL call itself: a caller changes
 * the GL and then tells the block. Each setter stores the value and refreshes its bit in m_bits,
 * which is set while the value differs from a new block's. The default blocks live in one map
 * keyed by view, from creation until removal.
 */
#include "engine/renderer/StateBlock.h"

#include <GL/gl.h>

#include <map>

namespace engine {
namespace RenderState {

namespace {

// Each entry holds one reference.
std::map<GLView*, StateBlock*>& defaultBlocks()
{
    static std::map<GLView*, StateBlock*> blocks;
    return blocks;
}

}  // namespace

StateBlock::StateBlock() : m_depthFunction(GL_LESS), m_blendSrc(GL_ONE), m_blendDst(GL_ZERO) {}

StateBlock* StateBlock::create()
{
    auto* block = new StateBlock();
    block->autorelease();
    return block;
}

StateBlock* StateBlock::createDefaultForView(GLView* view)
{
    // operator[] adds a null entry for a new view, and the reference lets the lines below fill it
    // in place.
    StateBlock*& block = defaultBlocks()[view];
    if (!block) {
        block = create();
        // create() hands out an autoreleased block, so the map needs a reference of its own to
        // keep it.
        block->retain();
    }
    return block;
}

StateBlock* StateBlock::getDefaultForView(GLView* view)
{
    auto found = defaultBlocks().find(view);
    return found == defaultBlocks().end() ? nullptr : found->second;
}

void StateBlock::removeDefaultForView(GLView* view)
{
    auto found = defaultBlocks().find(view);
    if (found == defaultBlocks().end())
        return;
    // Released before the erase, which invalidates the iterator.
    found->second->release();
    defaultBlocks().erase(found);
}

void StateBlock::setBit(unsigned int bit, bool modified)
{
    if (modified)
        m_bits |= bit;
    else
        m_bits &= ~bit;
}

void StateBlock::updateBlendFuncBit()
{
    // One bit covers both factors, so either setter must test the pair: setting the source back to
    // GL_ONE keeps the bit while the destination is not GL_ZERO.
    setBit(RS_BLEND_FUNC, !(m_blendSrc == GL_ONE && m_blendDst == GL_ZERO));
}

void StateBlock::setBlend(bool enabled)
{
    m_blendEnabled = enabled;
    // Blending is on in a new block, so turning it off is the difference; the depth test works the
    // same way.
    setBit(RS_BLEND, !enabled);
}

void StateBlock::setBlendSrc(unsigned int source)
{
    m_blendSrc = source;
    updateBlendFuncBit();
}

void StateBlock::setBlendDst(unsigned int destination)
{
    m_blendDst = destination;
    updateBlendFuncBit();
}

void StateBlock::setCullFace(bool enabled)
{
    m_cullFaceEnabled = enabled;
    setBit(RS_CULL_FACE, enabled);
}

void StateBlock::setDepthTest(bool enabled)
{
    m_depthTestEnabled = enabled;
    setBit(RS_DEPTH_TEST, !enabled);
}

void StateBlock::setDepthWrite(bool enabled)
{
    m_depthWriteEnabled = enabled;
    setBit(RS_DEPTH_WRITE, enabled);
}

void StateBlock::setDepthFunction(unsigned int function)
{
    m_depthFunction = function;
    setBit(RS_DEPTH_FUNC, function != GL_LESS);
}

}  // namespace RenderState
}  // namespace engine

/*
 * Checks how a node shares the program state that belongs to a GL program: setting the program
 * takes one reference on that state and binds it to the node, and putting another state in its
 * place undoes both. Counts are compared with a baseline taken first, because others may hold the
 * same state.
 */
#include "engine/scene/SpriteFixture.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

using NodeGLProgramTest = SpriteTest;

TEST_F(NodeGLProgramTest, ANodeHoldsTheSharedStateOfItsProgram)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(program, nullptr);
    GLProgramState* shared = GLProgramState::getOrCreateWithGLProgram(program);
    const unsigned int held = shared->getReferenceCount();

    Node* node = Node::create();
    // The extra reference keeps the node in the test's hands; after its release the autoreleased
    // one still remains, so the node goes only at clearFrame.
    node->retain();
    EXPECT_EQ(node->getGLProgram(), nullptr);
    node->setGLProgram(program);
    EXPECT_EQ(node->getGLProgramState(), shared);
    EXPECT_EQ(node->getGLProgram(), program);
    EXPECT_EQ(shared->getNodeBinding(), node);
    EXPECT_EQ(shared->getReferenceCount(), held + 1);
    // The same program again changes nothing.
    node->setGLProgram(program);
    EXPECT_EQ(shared->getReferenceCount(), held + 1);

    GLProgramState* other = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE);
    node->setGLProgramState(other);
    EXPECT_EQ(shared->getReferenceCount(), held);
    EXPECT_EQ(shared->getNodeBinding(), nullptr);
    EXPECT_EQ(node->getGLProgram(), other->getGLProgram());

    // A node that goes leaves no binding to itself behind.
    node->release();
    clearFrame();
    EXPECT_EQ(other->getNodeBinding(), nullptr);
}

}  // namespace

#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "engine/renderer/GLEntryPoints.h"

#include <GL/gl.h>

namespace {

class GLEntryPointsTest : public GLWindowsTest {};

// The entry points the window code checks are the ones the renderer calls.
TEST_F(GLEntryPointsTest, FrameBufferEntryPointsAreThere)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    ASSERT_TRUE(engine::checkGLEntryPoints());
    GLuint renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    EXPECT_TRUE(glIsRenderbuffer(renderBuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &renderBuffer);
    EXPECT_FALSE(glIsRenderbuffer(renderBuffer));
}

}  // namespace

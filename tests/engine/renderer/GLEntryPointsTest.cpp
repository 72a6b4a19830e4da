#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "engine/renderer/GLEntryPoints.h"

#include <GL/gl.h>

namespace {

class GLEntryPointsTest : public GLWindowsTest {};

// The window code and the renderer call the same entry points: a frame
// buffer made through them in one window's context is one in another's.
TEST_F(GLEntryPointsTest, FrameBuffersAreThereAndSharedByTheWindows)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    ASSERT_TRUE(engine::checkGLEntryPoints());
    GLuint renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    EXPECT_TRUE(glIsRenderbuffer(renderBuffer));
    ASSERT_NE(makeCurrentWindow(), nullptr);
    EXPECT_TRUE(glIsRenderbuffer(renderBuffer));
    glDeleteRenderbuffers(1, &renderBuffer);
}

}  // namespace

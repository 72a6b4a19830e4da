/*
 * Drives the engine's cached GL state on fake views and then asks GL itself whether cache and
 * context agree. Switches of vertex arrays land in the two wrappers below, which log them in
 * g_attribCalls before the driver acts, so a test sees skipped switches as well as the final
 * state. Each test makes a window current before its first GL call, and takeCalls empties the log
 * between steps. The define has to come before the GL headers, which declare the extension
 * prototypes only when it is set.
 */
#define GL_GLEXT_PROTOTYPES
#include "support/GLWindows.h"

#include "DriverFunction.h"
#include "support/FakeGLView.h"

#include "engine/director/Director.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"

#include <GL/gl.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// The vertex-attribute switches reach GL through these: each call is
// recorded, then passed on to the driver.
namespace {
std::vector<std::string> g_attribCalls;
}  // namespace

// Carries the GL function's own name, so the driver's version has to be looked up: calling the
// name in here would recurse. The lookup happens on the first call and is kept.
extern "C" void glEnableVertexAttribArray(GLuint index)
{
    static auto driver = driverFunction<void (*)(GLuint)>("glEnableVertexAttribArray");
    g_attribCalls.push_back("enable " + std::to_string(index));
    driver(index);
}

extern "C" void glDisableVertexAttribArray(GLuint index)
{
    static auto driver = driverFunction<void (*)(GLuint)>("glDisableVertexAttribArray");
    g_attribCalls.push_back("disable " + std::to_string(index));
    driver(index);
}

namespace {

using namespace engine;
using RenderState::StateBlock;
using Calls = std::vector<std::string>;

// Asks the current context, not the mirror, so the window that belongs to the view has to be
// current first.
bool arrayEnabled(GLuint index)
{
    GLint enabled = 0;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled != 0;
}

bool isIdentity(const Mat4& matrix)
{
    return std::equal(std::begin(matrix.m), std::end(matrix.m), std::begin(Mat4::IDENTITY.m));
}

// Returns 0 if linking fails. Compile errors need no check of their own, as a shader that did not
// compile makes the link fail.
GLuint linkedProgram()
{
    const char* vertex = "void main() { gl_Position = gl_Vertex; }";
    const char* fragment = "void main() { gl_FragColor = vec4(1.0); }";
    const GLuint program = glCreateProgram();
    for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? program : 0;
}

class GLStateCacheTest : public GLWindowsTest {
protected:
    void SetUp() override
    {
        GLWindowsTest::SetUp();
        g_attribCalls.clear();
    }
    void TearDown() override
    {
        // Views 0 to 3 are the ones the tests use. A mirror left behind would make the next test
        // skip switches that its new context still needs.
        for (int i = 0; i < 4; ++i) {
            GL::removeStateCacheForView(fakeView(i));
            StateBlock::removeDefaultForView(fakeView(i));
        }
        // Removing a mirror also resets the view's matrices in the Director, so the Director goes
        // after the mirrors.
        Director::destroyInstance();
        GLWindowsTest::TearDown();
    }

    // A view set up the way its window does it: state mirror and default
    // record.
    void setUpView(GLView* glView)
    {
        GL::createStateCacheForView(glView);
        StateBlock::createDefaultForView(glView);
    }

    Calls takeCalls()
    {
        Calls calls;
        calls.swap(g_attribCalls);
        return calls;
    }
};

TEST_F(GLStateCacheTest, OnlyArraysThatChangeAreSwitched)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    setUpView(fakeView(0));

    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    EXPECT_EQ(takeCalls(), (Calls{"enable 0", "enable 1", "enable 2"}));
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    EXPECT_EQ(takeCalls(), Calls{});
    // Going from arrays 0, 1 and 2 to array 0 alone switches two off and does not repeat the
    // enable of array 0.
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POSITION);
    EXPECT_EQ(takeCalls(), (Calls{"disable 1", "disable 2"}));
    EXPECT_TRUE(arrayEnabled(0));
    EXPECT_FALSE(arrayEnabled(1));
    EXPECT_FALSE(arrayEnabled(2));

    // 0x8001 is bits 0 and 15. Array 0 is already on, so just 15 is switched.
    GL::enableVertexAttribs(fakeView(0), 0x8001);
    EXPECT_EQ(takeCalls(), Calls{"enable 15"});
    EXPECT_TRUE(arrayEnabled(15));
}

TEST_F(GLStateCacheTest, EachViewMirrorsItsOwnContext)
{
    WndWindow* first = makeCurrentWindow();
    WndWindow* second = makeCurrentWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    setUpView(fakeView(0));
    setUpView(fakeView(1));

    wndMakeContextCurrent(first);
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    takeCalls();

    // The second context has no array on yet, whatever the first did.
    wndMakeContextCurrent(second);
    EXPECT_FALSE(arrayEnabled(0));
    GL::enableVertexAttribs(fakeView(1), GL::VERTEX_ATTRIB_FLAG_POSITION);
    EXPECT_EQ(takeCalls(), Calls{"enable 0"});
    EXPECT_TRUE(arrayEnabled(0));
    EXPECT_FALSE(arrayEnabled(1));

    wndMakeContextCurrent(first);
    // The same mask view 0 had before. A mirror shared by both views would now hold position alone
    // and switch arrays 1 and 2 on again.
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_TRUE(arrayEnabled(1));
}

TEST_F(GLStateCacheTest, MakingTheMirrorAgainKeepsIt)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    setUpView(fakeView(0));
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    takeCalls();
    // Had this put an empty mirror in place of the old one, the same mask would bring the three
    // enables back.
    setUpView(fakeView(0));
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(GLStateCacheTest, ViewWithoutMirrorIsIgnored)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    // These values differ from what the calls below would set, so a call that reached GL would
    // show.
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);

    GL::enableVertexAttribs(fakeView(3), GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    GL::blendFunc(fakeView(3), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GL::blendResetToCache(fakeView(3));
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_DST_ALPHA);
}

TEST_F(GLStateCacheTest, RemovedMirrorIgnoresCallsAndReseedsTheMatrices)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    Director* director = Director::getInstance();
    director->setOpenGLView(fakeView(0));
    Mat4 moved;
    Mat4::createTranslation(5, 6, 7, &moved);
    director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, moved);
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    takeCalls();

    GL::removeStateCacheForView(fakeView(0));
    GL::enableVertexAttribs(fakeView(0), GL::VERTEX_ATTRIB_FLAG_POSITION);
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_TRUE(isIdentity(director->getMatrixForView(fakeView(0), MatrixStackType::MATRIX_STACK_MODELVIEW)));
    // The push left two levels holding the translation (5, 6, 7). Looking again after a pop shows
    // that no moved matrix stayed under the top.
    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    EXPECT_TRUE(isIdentity(director->getMatrixForView(fakeView(0), MatrixStackType::MATRIX_STACK_MODELVIEW)));

    // An unknown view changes nothing.
    GL::removeStateCacheForView(fakeView(2));
}

TEST_F(GLStateCacheTest, BlendingIsSetEveryTimeAndRecorded)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    setUpView(fakeView(0));
    StateBlock* state = StateBlock::getDefaultForView(fakeView(0));

    // Factors one and zero just replace the destination, so blending is turned off instead.
    GL::blendFunc(fakeView(0), GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(state->isBlend());

    // Undoing the state straight through GL leaves the cache unaware. The second round asks for
    // the same factors as the first and would fail if blendFunc skipped repeats.
    for (int round = 0; round < 2; ++round) {
        glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        GL::blendFunc(fakeView(0), GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << round;
        EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA) << round;
        EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA) << round;
    }
    EXPECT_TRUE(state->isBlend());
    EXPECT_EQ(state->getBlendSrc(), unsigned(GL_SRC_ALPHA));
    EXPECT_EQ(state->getBlendDst(), unsigned(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(state->getModifiedBits(), unsigned(StateBlock::RS_BLEND_FUNC));

    // The reset brings back adding with GL_ONE and GL_ONE_MINUS_SRC_ALPHA, not the factors last
    // given to blendFunc.
    glBlendEquation(GL_FUNC_SUBTRACT);
    GL::blendResetToCache(fakeView(0));
    EXPECT_EQ(glInteger(GL_BLEND_EQUATION_RGB), GL_FUNC_ADD);
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLStateCacheTest, TexturesAndProgramsReachGL)
{
    ASSERT_NE(makeCurrentWindow(), nullptr);
    GLuint textures[3];
    glGenTextures(3, textures);

    // GL reports a texture binding for the active unit, so checking the unit first tells which one
    // the binding belongs to.
    GL::bindTexture2DN(3, textures[0]);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[0]));
    GL::bindTexture2D(textures[1]);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), GLint(textures[1]));
    GL::bindTextureN(1, textures[2], GL_TEXTURE_CUBE_MAP);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_CUBE_MAP), GLint(textures[2]));

    // glIsTexture is also false for a name that was never bound, so the check needs a texture
    // bound above.
    GL::deleteTexture(textures[1]);
    EXPECT_FALSE(glIsTexture(textures[1]));

    const GLuint program = linkedProgram();
    ASSERT_NE(program, 0u);
    GL::useProgram(program);
    EXPECT_EQ(glInteger(GL_CURRENT_PROGRAM), GLint(program));
    // A program in use is only marked for deletion, and glIsProgram would stay true; releasing it
    // first makes the delete take effect at once.
    GL::useProgram(0);
    GL::deleteProgram(program);
    EXPECT_FALSE(glIsProgram(program));
}

}  // namespace

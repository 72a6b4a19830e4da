/*
 * Checks how programs are compiled and linked, which uniforms and attributes they record, and
 * which values they send to GL. Programs come from the cache by key or from build(), which links a
 * source before recording its uniforms. Two GL uniform functions are defined here to count the
 * calls that pass through them, which shows when an unchanged value is held back. Other tests read
 * the uploaded values back from the driver, which needs the window's context to be current.
 */
#include "engine/core/Configuration.h"
#include "RendererFixture.h"

#include "DriverFunction.h"
#include "engine/core/EventDispatcher.h"

#include <cmath>

#include <string>
#include <vector>

using namespace engine;

// The uniform calls that reach GL are counted here, then passed on to the
// driver.
namespace {
// The counts run on through the whole process, so a test sets them to zero just before the calls
// it measures.
int s_uniform4fCalls = 0;
int s_uniform4fvCalls = 0;
}  // namespace

// With C linkage and GL's own signature, this definition takes the engine's calls in place of the
// library's. The driver's function is looked up once, at the first call.
extern "C" void glUniform4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d)
{
    static auto driver = driverFunction<void (*)(GLint, GLfloat, GLfloat, GLfloat, GLfloat)>("glUniform4f");
    ++s_uniform4fCalls;
    driver(location, a, b, c, d);
}

// Counts calls, not vectors: an upload of two vectors adds one.
extern "C" void glUniform4fv(GLint location, GLsizei count, const GLfloat* values)
{
    static auto driver = driverFunction<void (*)(GLint, GLsizei, const GLfloat*)>("glUniform4fv");
    ++s_uniform4fvCalls;
    driver(location, count, values);
}

namespace {

// The keys must match the cache's exactly, the leading # included. A default program that is not
// listed here is not checked by the test that walks this list.
const char* const kDefaultKeys[] = {
    "ShaderPositionTextureColor",
    "ShaderPositionTextureColor_noMVP",
    "ShaderPositionTextureColorAlphaTest",
    "ShaderPositionTextureColorAlphaTest_NoMV",
    "ShaderPositionColor",
    "ShaderPositionColorTexAsPointsize",
    "ShaderPositionColor_noMVP",
    "ShaderPositionTexture",
    "ShaderPositionTexture_uColor",
    "ShaderPositionTextureA8Color",
    "ShaderPosition_uColor",
    "ShaderPositionLengthTextureColor",
    "ShaderLabelDFNormal",
    "ShaderLabelDFGlow",
    "ShaderUIGrayScale",
    "ShaderLabelNormal",
    "ShaderLabelOutline",
    "Shader3DPosition",
    "Shader3DPositionTexture",
    "Shader3DSkinPositionTexture",
    "Shader3DPositionNormal",
    "Shader3DPositionNormalTexture",
    "Shader3DSkinPositionNormalTexture",
    "Shader3DPositionBumpedNormalTexture",
    "Shader3DSkinPositionBumpedNormalTexture",
    "Shader3DParticleTexture",
    "Shader3DParticleColor",
    "Shader3DSkybox",
    "Shader3DTerrain",
    "ShaderCameraClear",
    "#ShaderETC1ASPositionTextureColor",
    "#ShaderETC1ASPositionTextureColor_noMVP",
    "#ShaderETC1ASPositionTextureGray",
    "#ShaderETC1ASPositionTextureGray_noMVP",
};

// ENG_MVPMatrix is used without a declaration, so initWithByteArrays() has to supply one for this
// to compile.
const char* const kPlainVertex = R"(
attribute vec4 a_position;
void main()
{
    gl_Position = ENG_MVPMatrix * a_position;
}
)";

}  // namespace

class GLProgramTest : public RendererTest {
protected:
    // A program of the plain vertex source and the given fragment source,
    // linked; the caller releases it.
    static GLProgram* build(const char* vertex, const char* fragment)
    {
        auto* program = new GLProgram();
        // Expectations rather than assertions, because a fatal assertion cannot be used in a
        // function that returns a value. A failed build is therefore still returned to the test.
        EXPECT_TRUE(program->initWithByteArrays(vertex, fragment));
        EXPECT_TRUE(program->link());
        // Uniform locations exist only once the program is linked, so they are recorded after
        // link().
        program->updateUniforms();
        return program;
    }
};

TEST_F(GLProgramTest, EveryDefaultProgramCompilesAndLinks)
{
    for (const char* key : kDefaultKeys) {
        SCOPED_TRACE(key);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(key);
        ASSERT_NE(program, nullptr);
        ASSERT_NE(program->getProgram(), 0u);
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // Searching back from position 0 finds the prefix only at the very start of a name, so a
        // result of 0 means a built-in was recorded. A name with ENG_ further in would pass.
        for (const auto& uniform : program->getUniforms())
            EXPECT_NE(uniform.first.rfind("ENG_", 0), 0u) << uniform.first;
    }
    EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram("unknown"), nullptr);
}

TEST_F(GLProgramTest, SpriteProgramRecordsItsColourUniformsButNoBuiltIns)
{
    GLProgram* sprite = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP");
    for (const char* name : {"u_hue", "u_saturation", "u_brightness", "u_contrast"})
        EXPECT_NE(sprite->getUniform(name), nullptr) << name;
    EXPECT_EQ(sprite->getUniform("ENG_PMatrix"), nullptr);
    // The projection matrix has a location though it is not recorded by name; the combined matrix
    // is not in this program, hence -1.
    EXPECT_GE(sprite->getBuiltInUniformLocation(GLProgram::UNIFORM_P_MATRIX), 0);
    EXPECT_EQ(sprite->getBuiltInUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), -1);

    // The alpha-test threshold starts with the built-in prefix: reached by
    // location, never recorded.
    GLProgram* alphaTest = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColorAlphaTest");
    EXPECT_EQ(alphaTest->getUniform("ENG_alpha_value"), nullptr);
    EXPECT_GE(alphaTest->getUniformLocation("ENG_alpha_value"), 0);

    GLProgram* uniformColor = GLProgramCache::getInstance()->getGLProgram("ShaderPosition_uColor");
    ASSERT_NE(uniformColor->getVertexAttrib("a_position"), nullptr);
    EXPECT_EQ(uniformColor->getVertexAttrib("a_position")->index, 0u);
    EXPECT_NE(uniformColor->getUniform("u_color"), nullptr);
}

// GL lists an array uniform as u_colors[0], while the program must record it without the index.
// The size counts elements, so two vectors give 2, not 8. ENG_Time is added to the colour so that
// it stays active and its absence from the record means something.
TEST_F(GLProgramTest, ArrayUniformsAreKnownByTheirBareName)
{
    GLProgram* program = build(kPlainVertex, R"(
uniform vec4 u_colors[2];
void main()
{
    gl_FragColor = u_colors[0] + u_colors[1] + ENG_Time;
}
)");
    const Uniform* colors = program->getUniform("u_colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->size, 2);
    EXPECT_EQ(colors->type, unsigned(GL_FLOAT_VEC4));
    EXPECT_EQ(program->getUniforms().size(), 1u);
    EXPECT_EQ(program->getUniform("ENG_Time"), nullptr);
    program->release();
}

TEST_F(GLProgramTest, ACompileFailureIsReportedAndTheLinkFailsCleanly)
{
    auto* program = new GLProgram();
    EXPECT_FALSE(program->initWithByteArrays(kPlainVertex, "void main() { gl_FragColor = undefinedThing; }"));
    EXPECT_FALSE(program->link());
    // After the failed link no GL program name is left, and the object must still be releasable.
    EXPECT_EQ(program->getProgram(), 0u);
    program->release();
}

TEST_F(GLProgramTest, DefinesArePutInFrontOfTheSources)
{
    const struct {
        const char* list;
        const char* lines;
    } cases[] = {
        {"", ""},
        {"A", "\n#define A\n"},
        {"A;B", "\n#define A\n#define B\n"},
        {"A;;B;", "\n#define A\n#define B\n"},
        {"SIZE=2;  SPACED ", "\n#define SIZE=2\n#define   SPACED \n"},
    };
    // Empty entries are dropped, so A;;B; gives two lines. Spaces are kept as they are, and an
    // equals sign is not turned into a space: a define with a value is written as in RED 1.0
    // below. Without that define the fragment source would not compile, as RED is declared nowhere
    // else.
    for (const auto& c : cases)
        EXPECT_EQ(GLProgram::replaceDefines(c.list), c.lines) << c.list;

    auto* program = new GLProgram();
    EXPECT_TRUE(program->initWithByteArrays(kPlainVertex, R"(
void main()
{
    gl_FragColor = vec4(RED, 0.0, 0.0, 1.0);
}
)", "RED 1.0"));
    EXPECT_TRUE(program->link());
    program->release();
}

TEST_F(GLProgramTest, AnUnchangedUniformValueDoesNotReachGL)
{
    GLProgram* program = build(kPlainVertex, R"(
uniform vec4 u_tint;
void main()
{
    gl_FragColor = u_tint;
}
)");
    // GL sets uniforms on the program in use, so it must be made current before any value is sent.
    program->use();
    const GLint location = program->getUniform("u_tint")->location;
    // Set to zero after the build, so that only the calls below are counted.
    s_uniform4fCalls = s_uniform4fvCalls = 0;

    program->setUniformLocationWith4f(location, 1, 2, 3, 4);
    program->setUniformLocationWith4f(location, 1, 2, 3, 4);
    EXPECT_EQ(s_uniform4fCalls, 1);
    program->setUniformLocationWith4f(location, 1, 2, 3, 5);
    EXPECT_EQ(s_uniform4fCalls, 2);
    // Two vectors at the same location outgrow the stored one.
    const float two[] = {1, 2, 3, 5, 6, 7, 8, 9};
    // The first four floats equal the value already stored, so comparing only those would wrongly
    // skip this upload. The first call must reach GL and the second, now equal in all eight
    // floats, must not.
    program->setUniformLocationWith4fv(location, two, 2);
    program->setUniformLocationWith4fv(location, two, 2);
    EXPECT_EQ(s_uniform4fvCalls, 1);
    // A location the program does not have is ignored.
    program->setUniformLocationWith4f(-1, 0, 0, 0, 0);
    EXPECT_EQ(s_uniform4fCalls, 2);

    GLfloat stored[4] = {};
    glGetUniformfv(program->getProgram(), location, stored);
    // The last component is 5 in the third single call and in the first vector of the pair alike.
    EXPECT_EQ(stored[3], 5.0f);
    program->release();
}

TEST_F(GLProgramTest, BuiltInMatricesComeFromTheViewsStacks)
{
    // All the matrices are multiplied into the position so that the linker keeps them; an unused
    // uniform may be dropped and would then have no location to read.
    GLProgram* program = build(R"(
attribute vec4 a_position;
void main()
{
    gl_Position = ENG_MultiViewPMatrix[0] * ENG_MultiViewPMatrix[1] * ENG_MultiViewPMatrix[2] *
                  ENG_MultiViewPMatrix[3] * ENG_MVMatrix * ENG_PMatrix * a_position;
}
)",
                               "void main() { gl_FragColor = vec4(1.0); }");
    Mat4 modelView;
    // A translation by three different amounts cannot be mistaken for the identity or the
    // projection.
    Mat4::createTranslation(5, 6, 7, &modelView);
    program->use();
    program->setUniformsForBuiltins(view, modelView);

    const GLuint name = program->getProgram();
    auto uniformAt = [name](const char* uniform) {
        std::vector<float> value(16);
        glGetUniformfv(name, glGetUniformLocation(name, uniform), value.data());
        return value;
    };
    auto values = [](const Mat4& matrix) { return std::vector<float>(matrix.m, matrix.m + 16); };
    const Mat4& projection = subWindow->stacks.getProjectionMatrix(0);
    EXPECT_EQ(uniformAt("ENG_PMatrix"), values(projection));
    EXPECT_EQ(uniformAt("ENG_MVMatrix"), values(modelView));
    // One projection stack: the other three entries are the identity.
    EXPECT_EQ(uniformAt("ENG_MultiViewPMatrix[0]"), values(projection));
    for (const char* identity : {"ENG_MultiViewPMatrix[1]", "ENG_MultiViewPMatrix[3]"})
        EXPECT_EQ(uniformAt(identity), values(Mat4::IDENTITY)) << identity;
    program->release();
}

TEST_F(GLProgramTest, LitProgramsAreRebuiltInPlaceWhenTheConfigurationIsLoaded)
{
    const char* lit[] = {"Shader3DPositionNormal", "Shader3DPositionNormalTexture",
                         "Shader3DSkinPositionNormalTexture", "Shader3DPositionBumpedNormalTexture",
                         "Shader3DSkinPositionBumpedNormalTexture"};
    // The pointers are kept to show that the event rebuilds the same objects, so that whoever
    // holds one need not fetch it again. The GL name inside may change, so it is only required not
    // to be 0.
    std::vector<GLProgram*> before;
    for (const char* key : lit)
        before.push_back(GLProgramCache::getInstance()->getGLProgram(key));
    GLProgram* skybox = GLProgramCache::getInstance()->getGLProgram("Shader3DSkybox");
    const GLuint skyboxName = skybox->getProgram();

    director->getEventDispatcher()->dispatchEvent(Configuration::getInstance()->getLoadedEvent(),
                                                  director->getOpenGLView());

    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(GLProgramCache::getInstance()->getGLProgram(lit[i]), before[i]);
        EXPECT_NE(before[i]->getProgram(), 0u) << lit[i];
    }
    // The skybox program is not among the lit ones, so it must keep even its GL name.
    EXPECT_EQ(skybox->getProgram(), skyboxName);
}

TEST_F(GLProgramTest, TimeIsTheFramesDrawnTimesTheFrameInterval)
{
    GLProgram* program = build(kPlainVertex, R"(
void main()
{
    gl_FragColor = ENG_Time + ENG_SinTime + ENG_CosTime;
}
)");
    // Four frames of a quarter second make exactly 1, so the values below can be compared without
    // a tolerance.
    director->setAnimationInterval(0.25f);
    for (int frame = 0; frame < 4; ++frame)
        director->drawScene();
    // Reading uniforms back needs the test window's context, so it is made current again after the
    // scenes are drawn.
    wndMakeContextCurrent(window);
    program->use();
    program->setUniformsForBuiltins(view, Mat4::IDENTITY);

    const GLuint name = program->getProgram();
    auto uniformAt = [name](const char* uniform) {
        std::vector<float> value(4);
        glGetUniformfv(name, glGetUniformLocation(name, uniform), value.data());
        return value;
    };
    // With a time t of 1 the four entries are t / 10, t, 2t and 4t. In the sine and cosine vectors
    // the first three are plain fractions of t, an eighth, a quarter and a half, and only the last
    // is the sine or cosine of t.
    EXPECT_EQ(uniformAt("ENG_Time"), (std::vector<float>{0.1f, 1, 2, 4}));
    EXPECT_EQ(uniformAt("ENG_SinTime"), (std::vector<float>{0.125f, 0.25f, 0.5f, std::sin(1.0f)}));
    EXPECT_EQ(uniformAt("ENG_CosTime"), (std::vector<float>{0.125f, 0.25f, 0.5f, std::cos(1.0f)}));
    program->release();
}

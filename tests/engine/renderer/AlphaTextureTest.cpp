/*
 * Checks that a texture with a separate alpha texture is drawn with both, from the choice of
 * shader to the pixel on the target. The fixture makes one such pair and a plain texture for
 * contrast. The tests then follow the alpha texture through program lookup, binding on units 0 and
 * 1, and quad, triangle and atlas batch commands. Unit 1 is emptied before draws, so a leftover
 * binding cannot make a check pass.
 */
#include "RendererFixture.h"

#include "engine/renderer/BatchCommand.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TrianglesCommand.h"

#include <string>

using namespace engine;

// Textures whose alpha comes from a second texture (compressed pictures
// without alpha): red colour with an alpha texture whose red is one half.
class AlphaTextureTest : public RendererTest {
protected:
    void SetUp() override
    {
        // The base comes first, since textures can only be made once there is a GL context.
        RendererTest::SetUp();
        colour = makeTexture2D(255, 0, 0, 255);
        alpha = makeTexture2D(128, 0, 0, 255);
        plain = makeTexture2D(0, 255, 0, 255);
        colour->setAlphaTexture(alpha.get());
        // Whatever an earlier draw left on the alpha unit.
        GL::bindTexture2DN(1, 0);
    }

    void TearDown() override
    {
        // The textures are released before the base is torn down, the reverse of the order in
        // SetUp.
        colour.reset();
        alpha.reset();
        plain.reset();
        RendererTest::TearDown();
    }

    static GLint boundOnUnit(unsigned int unit)
    {
        // The query answers for the active unit, so the unit is switched first. It stays active
        // afterwards.
        glActiveTexture(GL_TEXTURE0 + unit);
        return glInteger(GL_TEXTURE_BINDING_2D);
    }

    // Premultiplied red at half alpha over black.
    static constexpr Pixel kHalfRed{{128, 0, 0, 255}};
    // Source plus target times one minus source alpha. Red 255 at alpha 128/255 arrives as 128,
    // and black adds nothing, which gives kHalfRed.
    static constexpr BlendFunc kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

    Held<Texture2D> colour;
    Held<Texture2D> alpha;
    Held<Texture2D> plain;
};

TEST_F(AlphaTextureTest, ColourProgramsGiveWayToTheirTwoTextureForms)
{
    // A program changes only if the texture has an alpha texture and the program samples one:
    // "ShaderPositionColor" stays as it is, and so does any name asked for with a plain texture or
    // none. The grey form has a name of its own, not the asked one with a prefix.
    const struct {
        const char* asked;
        Texture2D* texture;
        const char* given;
    } cases[] = {
        {"ShaderPositionTextureColor", colour.get(), "#ShaderETC1ASPositionTextureColor"},
        {"ShaderPositionTextureColor_noMVP", colour.get(), "#ShaderETC1ASPositionTextureColor_noMVP"},
        {"ShaderUIGrayScale", colour.get(), "#ShaderETC1ASPositionTextureGray_noMVP"},
        {"ShaderPositionColor", colour.get(), "ShaderPositionColor"},
        {"ShaderUIGrayScale", plain.get(), "ShaderUIGrayScale"},
        {"ShaderPositionTextureColor", nullptr, "ShaderPositionTextureColor"},
    };
    for (const auto& c : cases) {
        GLProgramState* state = GLProgramState::getOrCreateWithGLProgramNameForTexture(c.asked, c.texture);
        ASSERT_NE(state, nullptr) << c.asked;
        // Compares pointers: asking for the same program name has to give the same shared state
        // object.
        EXPECT_EQ(state, GLProgramState::getOrCreateWithGLProgramName(c.given)) << c.asked << " for " << c.given;
    }
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramNameForTexture("unknown", colour.get()), nullptr);
}

TEST_F(AlphaTextureTest, BindingATextureBindsItsAlphaTextureOnUnitOne)
{
    GL::bindTextureWithAlpha(colour.get());
    EXPECT_EQ(boundOnUnit(0), GLint(colour->getName()));
    EXPECT_EQ(boundOnUnit(1), GLint(alpha->getName()));

    // Emptied by hand, so the 0 expected on unit 1 means that a plain texture binds nothing there.
    GL::bindTexture2DN(1, 0);
    GL::bindTextureWithAlpha(plain.get());
    EXPECT_EQ(boundOnUnit(0), GLint(plain->getName()));
    EXPECT_EQ(boundOnUnit(1), 0);

    GL::bindTextureWithAlpha(nullptr);
    EXPECT_EQ(boundOnUnit(0), 0);
}

TEST_F(AlphaTextureTest, CommandsMadeFromATextureDrawWithItsAlpha)
{
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramNameForTexture(
        GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, colour.get());
    Quad quad = makeQuad(0, 0, 20, 20);

    QuadCommand quadCommand;
    quadCommand.initWithTexture(0, colour.get(), state, kPremultiplied, &quad, 1, Mat4::IDENTITY, 0, view);
    EXPECT_EQ(quadCommand.getTextureID(), colour->getName());
    // The command takes the alpha texture from the colour texture; it is not passed in.
    EXPECT_EQ(quadCommand.getAlphaTextureID(), alpha->getName());
    renderer->addCommand(&quadCommand);
    renderer->render();
    EXPECT_TRUE(near(pixelAt(10, 10), kHalfRed)) << "quad";

    // Both the picture and unit 1 are cleared, or what the quad left behind could pass for the
    // triangles' work.
    renderer->clear();
    GL::bindTexture2DN(1, 0);
    // Two triangles that share the edge between vertices 1 and 2. They index four vertices read
    // one after another from quad.tl, so the corners of a Quad must lie next to each other in
    // memory.
    unsigned short indices[] = {0, 1, 2, 3, 2, 1};
    TrianglesCommand trianglesCommand;
    trianglesCommand.initWithTexture(0, colour.get(), state, kPremultiplied,
                                     {&quad.tl, indices, 4, 6}, Mat4::IDENTITY, 0, view);
    EXPECT_EQ(trianglesCommand.getAlphaTextureID(), alpha->getName());
    renderer->addCommand(&trianglesCommand);
    renderer->render();
    EXPECT_TRUE(near(pixelAt(10, 10), kHalfRed)) << "triangles";

    // A texture of its own alpha has no second texture.
    quadCommand.initWithTexture(0, plain.get(), spriteState(), kPremultiplied, &quad, 1, Mat4::IDENTITY, 0, view);
    // The command is reused, so this also shows that the alpha id of its earlier texture does not
    // linger.
    EXPECT_EQ(quadCommand.getAlphaTextureID(), 0u);
}

TEST_F(AlphaTextureTest, AnAtlasDrawsWithItsTexturesAlpha)
{
    Held<TextureAtlas> atlas(new TextureAtlas());
    // Room for a single quad, which goes in at index 0 below.
    ASSERT_TRUE(atlas->initWithTexture(colour.get(), 1));
    const Quad quad = makeQuad(0, 0, 20, 20);
    atlas->updateQuad(&quad, 0);
    // A batch is given a bare program and not a state, so the two-texture form has to be looked up
    // here.
    GLProgram* program = GLProgramState::getOrCreateWithGLProgramNameForTexture(
                             GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, colour.get())
                             ->getGLProgram();
    BatchCommand batch;
    // Nothing here names the alpha texture; the batch can only reach it through the atlas and its
    // colour texture.
    batch.init(view, 0, program, kPremultiplied, atlas.get(), Mat4::IDENTITY, 0);
    renderer->addCommand(&batch);
    renderer->render();
    EXPECT_TRUE(near(pixelAt(10, 10), kHalfRed));
}

// Pictures, text and plain colour of several textures share one draw call
// (the renderer's shared textured material) and draw the pixels they drew
// one call each.
#include "RendererFixture.h"

#include "engine/renderer/BatchOrder.h"
#include "engine/renderer/TextureSlots.h"
#include "engine/renderer/TrianglesCommand.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr BlendFunc kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

class TextureSlotsTest : public RendererTest {
protected:
    void TearDown() override
    {
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        RendererTest::TearDown();
    }

    static GLProgramState* stateOf(const char* program)
    {
        return GLProgramState::getOrCreateWithGLProgramName(program);
    }

    // A 2 x 2 texture sampled to the nearest texel, of four RGBA texels or
    // of four alpha bytes (a font page).
    GLuint texture(const std::vector<unsigned char>& texels)
    {
        const bool alphaOnly = texels.size() == 4;
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum format = alphaOnly ? GL_ALPHA : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), 2, 2, 0, format, GL_UNSIGNED_BYTE, texels.data());
        textures.push_back(name);
        return name;
    }

    // The whole window, RGBA.
    static std::vector<unsigned char> readAll()
    {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Renders the commands on a black window: the draw calls made.
    size_t renderAll(std::vector<QuadCommand>& commands)
    {
        renderer->clear();
        for (QuadCommand& command : commands)
            renderer->addCommand(&command);
        renderer->clearDrawStats();
        renderer->render();
        return renderer->getDrawnBatches();
    }

    std::vector<GLuint> textures;
};

// What one quad draws with.
struct Drawn {
    const char* name;
    const char* program;
    BlendFunc blend;
    std::vector<unsigned char> texels; // none: plain colour
    Color4B colour;
    Rect area;
};

TEST_F(TextureSlotsTest, PicturesOfFourTexturesLabelsOfTwoFontsAndPlainColourInterleavedDrawInOneCallAsEachAlone)
{
    const char* picture = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    const char* text = GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR_NO_MVP;
    const char* colour = GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP;
    // Odd values and partial alphas, so that a rounding of the blend shows;
    // each quad overlaps the ones before it.
    const std::vector<unsigned char> white(16, 255);
    const std::vector<unsigned char> premultiplied = {100, 60,  20,  180, 0,  0,  0,  0,
                                                      200, 200, 200, 255, 30, 90, 10, 120};
    const std::vector<unsigned char> straight = {200, 100, 50,  128, 13, 250, 77, 255,
                                                 255, 255, 255, 3,   90, 90,  90, 201};
    const std::vector<unsigned char> faint = {100, 60, 20, 180, 7, 3, 1, 9, 200, 200, 200, 255, 30, 90, 10, 120};
    const std::vector<unsigned char> firstFont = {0, 77, 200, 255};
    const std::vector<unsigned char> secondFont = {255, 129, 31, 0};
    // Plain colour never samples the texture it names.
    const std::vector<unsigned char> clear(16, 0);
    const std::vector<Drawn> quads = {
        {"ground", picture, kStraight, white, Color4B(90, 140, 200, 255), Rect(0, 0, 64, 64)},
        {"premultiplied picture", picture, kPremultiplied, premultiplied, Color4B(255, 255, 255, 255),
         Rect(4, 4, 30, 30)},
        {"first font", text, kStraight, firstFont, Color4B(250, 30, 70, 255), Rect(10, 10, 30, 20)},
        {"straight picture", picture, kStraight, straight, Color4B(255, 200, 150, 230), Rect(20, 6, 30, 30)},
        {"second font, faded", text, kStraight, secondFont, Color4B(20, 220, 120, 181), Rect(2, 30, 40, 20)},
        {"faded premultiplied", picture, kPremultiplied, faint, Color4B(200, 200, 200, 200), Rect(30, 30, 30, 30)},
        {"first font, premultiplied", text, kPremultiplied, firstFont, Color4B(77, 11, 50, 201), Rect(5, 40, 50, 16)},
        {"plain colour", colour, kStraight, clear, Color4B(10, 200, 90, 151), Rect(35, 5, 20, 40)},
        {"plain colour, no texture", colour, kPremultiplied, {}, Color4B(10, 20, 90, 151), Rect(50, 40, 14, 20)},
    };
    std::vector<Quad> vertices;
    std::vector<QuadCommand> commands(quads.size());
    for (const Drawn& drawn : quads)
        vertices.push_back(makeQuad(drawn.area.origin.x, drawn.area.origin.y, drawn.area.size.width,
                                    drawn.area.size.height, drawn.colour));
    // Quads of the same texels share their texture.
    std::map<std::vector<unsigned char>, GLuint> names;
    for (size_t i = 0; i < quads.size(); ++i) {
        const std::vector<unsigned char>& texels = quads[i].texels;
        if (!texels.empty() && names.count(texels) == 0)
            names[texels] = texture(texels);
        const GLuint name = texels.empty() ? 0 : names[texels];
        commands[i].init(0, name, stateOf(quads[i].program), quads[i].blend, &vertices[i], 1, Mat4::IDENTITY, 0, view);
    }

    EXPECT_EQ(renderAll(commands), 1u);
    const std::vector<unsigned char> shared = readAll();

    for (QuadCommand& command : commands)
        command.setSkipBatching(true);
    EXPECT_EQ(renderAll(commands), quads.size());
    const std::vector<unsigned char> alone = readAll();

    // Colours are the same byte for byte. The window's alpha now follows the
    // premultiplied blend everywhere: over the opaque ground it stays opaque,
    // where a straight blend left 255 - a + a * a / 255 under each pixel of
    // straight colour.
    for (size_t i = 0; i < shared.size(); ++i) {
        const int x = int(i / 4 % kWidth);
        const int y = int(i / 4 / kWidth);
        if (i % 4 == 3)
            ASSERT_EQ(int(shared[i]), 255) << "alpha at " << x << ", " << y;
        else
            ASSERT_EQ(int(shared[i]), int(alone[i])) << "channel " << i % 4 << " at " << x << ", " << y;
    }
}

// Each run holds as many textures as the driver offers units (at most
// eight); each quad still samples its own texture.
TEST_F(TextureSlotsTest, ACallTakesTexturesUpToTheUnitsOfferedAndTheNextStartsAnother)
{
    const size_t units = TextureSlots::unitsOffered();
    ASSERT_GE(units, 1u);
    ASSERT_LE(units, BatchOrder::MAX_TEXTURES);
    std::vector<GLuint> palette;
    std::vector<Pixel> colours;
    for (size_t i = 0; i < 2 * units + 1; ++i) {
        const auto r = static_cast<unsigned char>(40 + i * 11);
        const auto g = static_cast<unsigned char>(250 - i * 13);
        const auto b = static_cast<unsigned char>(i * 7 % 256);
        palette.push_back(texture({r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255}));
        colours.push_back(Pixel{{r, g, b, 255}});
    }
    std::vector<size_t> firstUnits;
    for (size_t i = 0; i < units; ++i)
        firstUnits.push_back(i);
    std::vector<size_t> oneMore = firstUnits;
    oneMore.push_back(units);
    std::vector<size_t> againFirst = firstUnits;
    againFirst.push_back(0);
    std::vector<size_t> all;
    for (size_t i = 0; i < palette.size(); ++i)
        all.push_back(i);
    const struct {
        const char* name;
        std::vector<size_t> textures;
        size_t drawCalls;
    } cases[] = {
        {"as many textures as units", firstUnits, 1},
        {"one texture more", oneMore, 2},
        {"a texture the full call holds already", againFirst, 1},
        {"twice the units and one", all, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Quad> quads;
        for (size_t i = 0; i < c.textures.size(); ++i)
            quads.push_back(makeQuad(float(i % 8 * 8), float(i / 8 * 8), 6, 6));
        std::vector<QuadCommand> commands(quads.size());
        for (size_t i = 0; i < commands.size(); ++i)
            commands[i].init(0, palette[c.textures[i]], spriteState(), kPremultiplied, &quads[i], 1, Mat4::IDENTITY, 0,
                             view);
        EXPECT_EQ(renderAll(commands), c.drawCalls);
        for (size_t i = 0; i < c.textures.size(); ++i)
            EXPECT_EQ(pixelAt(int(i % 8 * 8 + 3), int(i / 8 * 8 + 3)), colours[c.textures[i]]) << i;
    }
}

// A quad that keeps a material of its own lies over the first picture and
// under the second, so neither can pass it: three calls. Pictures of two
// textures around it share one call when it does not.
TEST_F(TextureSlotsTest, ProgramsBlendsAndEffectsOutsideTheSharedMaterialKeepTheirOwnCall)
{
    const GLuint red = texture({255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
    const GLuint blue = texture({0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    const struct {
        const char* name;
        std::function<void(QuadCommand&, Quad&)> middle;
        size_t drawCalls;
        Pixel middleAlone;
    } cases[] = {
        {"a picture of a third texture",
         [&](QuadCommand& c, Quad& q) { c.init(0, white, spriteState(), kStraight, &q, 1, Mat4::IDENTITY, 0, view); },
         1, Pixel{{255, 255, 255, 255}}},
        {"the grey program",
         [&](QuadCommand& c, Quad& q) {
             c.init(0, red, stateOf(GLProgram::SHADER_NAME_UI_GRAY_SCALE), kStraight, &q, 1, Mat4::IDENTITY, 0, view);
         },
         3, Pixel{{54, 54, 54, 255}}},
        {"a program of its own",
         [&](QuadCommand& c, Quad& q) {
             c.init(0, white, stateOf(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV), kStraight, &q, 1,
                    Mat4::IDENTITY, 0, view);
         },
         3, Pixel{{255, 255, 255, 255}}},
        {"an additive blend",
         [&](QuadCommand& c, Quad& q) {
             c.init(0, white, spriteState(), BlendFunc{GL_SRC_ALPHA, GL_ONE}, &q, 1, Mat4::IDENTITY, 0, view);
         },
         3, Pixel{{255, 255, 255, 255}}},
        {"its batching skipped",
         [&](QuadCommand& c, Quad& q) {
             c.init(0, white, spriteState(), kStraight, &q, 1, Mat4::IDENTITY, 0, view);
             c.setSkipBatching(true);
         },
         3, Pixel{{255, 255, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quad quads[3] = {makeQuad(0, 0, 24, 24), makeQuad(16, 0, 24, 24), makeQuad(32, 0, 24, 24)};
        std::vector<QuadCommand> commands(3);
        commands[0].init(0, red, spriteState(), kStraight, &quads[0], 1, Mat4::IDENTITY, 0, view);
        c.middle(commands[1], quads[1]);
        commands[2].init(0, blue, spriteState(), kStraight, &quads[2], 1, Mat4::IDENTITY, 0, view);
        EXPECT_EQ(renderAll(commands), c.drawCalls);
        EXPECT_EQ(pixelAt(8, 8), (Pixel{{255, 0, 0, 255}}));
        EXPECT_TRUE(near(pixelAt(28, 8), c.middleAlone));
        EXPECT_EQ(pixelAt(48, 8), (Pixel{{0, 0, 255, 255}}));
    }
}

// The picture program's colour effects are one set of values for all its
// pictures: while they change colours, its pictures keep a call per
// texture and show the effect.
TEST_F(TextureSlotsTest, PicturesUnderColourEffectsKeepACallPerTextureAndShowTheEffect)
{
    const GLuint red = texture({255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255});
    const GLuint blue = texture({0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255});
    Quad quads[2] = {makeQuad(0, 0, 16, 16), makeQuad(32, 0, 16, 16)};
    std::vector<QuadCommand> commands(2);
    commands[0].init(0, red, spriteState(), kStraight, &quads[0], 1, Mat4::IDENTITY, 0, view);
    commands[1].init(0, blue, spriteState(), kStraight, &quads[1], 1, Mat4::IDENTITY, 0, view);

    spriteState()->setUniformFloat("u_hue", 120);
    EXPECT_EQ(renderAll(commands), 2u);
    EXPECT_TRUE(near(pixelAt(8, 8), Pixel{{0, 255, 0, 255}})) << pixelAt(8, 8);
    EXPECT_TRUE(near(pixelAt(40, 8), Pixel{{255, 0, 0, 255}})) << pixelAt(40, 8);

    spriteState()->setUniformFloat("u_hue", 0);
    EXPECT_EQ(renderAll(commands), 1u);
    EXPECT_EQ(pixelAt(8, 8), (Pixel{{255, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(40, 8), (Pixel{{0, 0, 255, 255}}));
}

// Two frames of the same quads: between them one texture gets new pixels
// and the other is freed and another made (GL may give it the freed name).
// The second frame is drawn and samples what the textures hold now.
TEST_F(TextureSlotsTest, ATextureFreedOrReplacedBetweenFramesIsNotSampledStale)
{
    Held<Texture2D> first = makeTexture2D(255, 0, 0, 255);
    Held<Texture2D> second = makeTexture2D(0, 255, 0, 255);
    Quad quads[2] = {makeQuad(0, 0, 32, 64), makeQuad(32, 0, 32, 64)};
    QuadCommand commands[2];
    auto frame = [&] {
        renderer->beginFrame(true);
        commands[0].initWithTexture(0, first.get(), spriteState(), kPremultiplied, &quads[0], 1, Mat4::IDENTITY, 0,
                                    view);
        commands[1].initWithTexture(0, second.get(), spriteState(), kPremultiplied, &quads[1], 1, Mat4::IDENTITY, 0,
                                    view);
        renderer->addCommand(&commands[0]);
        renderer->addCommand(&commands[1]);
        renderer->render();
        return renderer->endFrame();
    };
    renderer->forgetLastFrame();
    ASSERT_TRUE(frame());
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(pixelAt(16, 32), (Pixel{{255, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(48, 32), (Pixel{{0, 255, 0, 255}}));

    const unsigned char blue[4] = {0, 0, 255, 255};
    first->updateWithData(blue, 0, 0, 1, 1);
    second.reset();
    second = makeTexture2D(255, 255, 0, 255);
    EXPECT_TRUE(frame());
    EXPECT_EQ(pixelAt(16, 32), (Pixel{{0, 0, 255, 255}}));
    EXPECT_EQ(pixelAt(48, 32), (Pixel{{255, 255, 0, 255}}));
}

}  // namespace

/*
 * Checks how a program state hands its uniforms and vertex attributes to GL. Values are set on the
 * state first, and reach GL when the renderer draws a command using it or when apply() is called.
 * The results are then read back from the window's pixels or from GL itself. The sprite state is
 * shared and keeps its values from one draw to the next, so a test must set whatever its expected
 * colours depend on.
 */
#include "RendererFixture.h"

using namespace engine;

class GLProgramStateTest : public RendererTest {
protected:
    // Draws one sprite quad of the texel's colour over the window and reads
    // its centre.
    Pixel drawTexel(const Pixel& texel)
    {
        const GLuint texture = makeTexture(static_cast<unsigned char>(texel[0]), static_cast<unsigned char>(texel[1]),
                                           static_cast<unsigned char>(texel[2]), static_cast<unsigned char>(texel[3]));
        Quad quad = makeQuad(0, 0, kWidth, kHeight);
        QuadCommand command;
        // Blending one and zero lets the shader's output replace what is in the window, so an
        // earlier draw cannot tint the pixel that is read.
        command.init(0, texture, spriteState(), BlendFunc{GL_ONE, GL_ZERO}, &quad, 1, Mat4::IDENTITY, 0, view);
        renderer->addCommand(&command);
        renderer->render();
        // The command refers to the texture by name and is drawn in render(), so the texture may
        // go only after that.
        glDeleteTextures(1, &texture);
        return pixelAt(kWidth / 2, kHeight / 2);
    }
};

TEST_F(GLProgramStateTest, EveryNodeGetsTheOneStateOfAProgram)
{
    GLProgramState* first = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    GLProgramState* second = GLProgramState::getOrCreateWithGLProgram(
        GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP"));
    EXPECT_EQ(first, second);
    EXPECT_NE(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor"), first);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("unknown"), nullptr);
    EXPECT_EQ(first->getUniformValue("u_missing"), nullptr);
    // Nothing is compared here: the call only has to return for a name the program does not have.
    first->setUniformFloat("u_missing", 1);
}

TEST_F(GLProgramStateTest, AUniformSetOnTheSharedStateReachesEveryNodeUsingIt)
{
    Quad left = makeQuad(0, 0, 20, 20);
    Quad right = makeQuad(40, 0, 20, 20);
    QuadCommand leftNode;
    QuadCommand rightNode;
    // Both commands are set up again for each draw, but neither is given a brightness: it can come
    // only from the shared state.
    auto draw = [&] {
        initQuad(leftNode, left);
        initQuad(rightNode, right);
        renderer->addCommand(&leftNode);
        renderer->addCommand(&rightNode);
        renderer->render();
    };

    GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP")->setUniformFloat("u_brightness", 0);
    draw();
    EXPECT_EQ(pixelAt(10, 10), (Pixel{{0, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(50, 10), (Pixel{{0, 0, 0, 255}}));

    spriteState()->setUniformFloat("u_brightness", 0.5f);
    draw();
    // Half of 255 is 127.5, so the comparison leaves room for rounding.
    EXPECT_TRUE(near(pixelAt(10, 10), Pixel{{128, 128, 128, 255}}));
    EXPECT_TRUE(near(pixelAt(50, 10), Pixel{{128, 128, 128, 255}}));
}

// A hue of 120 degrees moves each channel on by one: red 200 goes to green, green 100 to blue and
// blue 50 to red. Without saturation each channel takes the largest one, 200.
TEST_F(GLProgramStateTest, HueSaturationBrightnessAndContrastOfTheSpriteProgram)
{
    const struct {
        const char* name;
        float hue;
        float saturation;
        float brightness;
        float contrast;
        Pixel texel;
        Pixel expected;
    } cases[] = {
        {"defaults are the identity", 0, 1, 1, 0, {{200, 100, 50, 255}}, {{200, 100, 50, 255}}},
        {"identity on a grey texel", 0, 1, 1, 0, {{255, 255, 255, 255}}, {{255, 255, 255, 255}}},
        {"identity keeps alpha", 0, 1, 1, 0, {{10, 240, 90, 255}}, {{10, 240, 90, 255}}},
        {"no contrast is mid-grey", 0, 1, 1, -1, {{200, 100, 50, 255}}, {{128, 128, 128, 255}}},
        {"no brightness is black", 0, 1, 0, 0, {{200, 100, 50, 255}}, {{0, 0, 0, 255}}},
        {"no saturation is the value", 0, 0, 1, 0, {{200, 100, 50, 255}}, {{200, 200, 200, 255}}},
        {"hue turned by 120 degrees", 120, 1, 1, 0, {{200, 100, 50, 255}}, {{50, 200, 100, 255}}},
    };
    for (const auto& c : cases) {
        // All four are set for each case, since the state would otherwise carry a value over, such
        // as the contrast of -1 into the brightness case.
        spriteState()->setUniformFloat("u_hue", c.hue);
        spriteState()->setUniformFloat("u_saturation", c.saturation);
        spriteState()->setUniformFloat("u_brightness", c.brightness);
        spriteState()->setUniformFloat("u_contrast", c.contrast);
        EXPECT_TRUE(near(drawTexel(c.texel), c.expected)) << c.name;
    }
}

TEST_F(GLProgramStateTest, AUniformNeverSetIsUploadedAsZero)
{
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays("attribute vec4 a_position;\n"
                                            "void main() { gl_Position = ENG_MVPMatrix * a_position; }\n",
                                            "uniform float u_level;\n"
                                            "void main() { gl_FragColor = vec4(u_level); }\n"));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(program);
    // The test goes on using the program after giving up its own reference, so it relies on the
    // state to keep it alive.
    program->release();

    const GLint location = program->getUniform("u_level")->location;
    program->use();
    // Written straight to GL, past the state, so that the zero read below can only come from
    // apply(). The level starts at -1 so that a read that fails is not taken for that zero.
    glUniform1f(location, 1);
    state->apply(view, Mat4::IDENTITY);
    GLfloat level = -1;
    glGetUniformfv(program->getProgram(), location, &level);
    EXPECT_EQ(level, 0.0f);
}

TEST_F(GLProgramStateTest, AttributesFromClientMemoryAndUniformValues)
{
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPosition_uColor");
    // Without enabled attributes the arrays are left as they are.
    GL::enableVertexAttribs(view, 1u << 5);
    state->applyAttributes(view);
    GLint fifth = 0;
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &fifth);
    EXPECT_EQ(fifth, GL_TRUE);
    EXPECT_EQ(state->getVertexAttribsFlags(), 0u);

    const GLfloat square[] = {8, 8, 24, 8, 24, 24, 8, 24};
    state->setVertexAttribPointer("a_position", 2, GL_FLOAT, false, 0, square);
    state->getUniformValue("u_color")->setVec4(0, 1, 0, 1);
    EXPECT_EQ(state->getVertexAttribsFlags(), GL::VERTEX_ATTRIB_FLAG_POSITION);
    // With no buffer bound, GL takes the pointer as an address in client memory; otherwise it
    // would be an offset into the buffer. The array must therefore live until the draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    state->apply(view, Mat4::IDENTITY);
    // Now that the state has an attribute, apply() enables just the position and so turns array 5
    // off.
    glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &fifth);
    EXPECT_EQ(fifth, GL_FALSE);

    // The fan covers 8 to 24 on both axes: (16, 16) lies inside it and (30, 30) outside.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    EXPECT_EQ(pixelAt(16, 16), (Pixel{{0, 255, 0, 255}}));
    EXPECT_EQ(pixelAt(30, 30), (Pixel{{0, 0, 0, 255}}));
}

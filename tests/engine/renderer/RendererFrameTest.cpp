// Frames of a window: what a frame would draw is compared with what the last
// drawn frame drew, and only a different frame reaches GL. To see that a
// frame did not reach GL, the back buffer is painted red before it: a frame
// that was not submitted leaves the red, one that was clears it.
#include "engine/renderer/RendererFixture.h"

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GroupCommand.h"

#include <functional>
#include <string>

namespace {

using namespace engine;

const Pixel kRed{{255, 0, 0, 255}};
const Pixel kBlack{{0, 0, 0, 255}};
const Pixel kWhite{{255, 255, 255, 255}};

// What the test's frames hold: two quads of one texture, the left one
// inside a group.
struct Content {
    Held<Texture2D> texture = makeTexture2D(255, 255, 255, 255);
    Quad left = makeQuad(0, 0, 32, 64);
    Quad right = makeQuad(32, 0, 32, 64);
    QuadCommand leftCommand;
    QuadCommand rightCommand;
    GroupCommand group;
    BlendFunc blend{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    Mat4 transform = Mat4::IDENTITY;
    float brightness = 1;
    bool rightFirst = false;
};

class RendererFrameTest : public RendererTest {
protected:
    // One frame of the content; true when it went to GL.
    bool frame(Content& content)
    {
        renderer->beginFrame(true);
        queue(content);
        renderer->render();
        return renderer->endFrame();
    }

    void queue(Content& content)
    {
        GLProgramState* state = spriteState();
        state->setUniformFloat("u_brightness", content.brightness);
        content.leftCommand.initWithTexture(0, content.texture.get(), state, content.blend, &content.left, 1,
                                            content.transform, 0, view);
        content.rightCommand.initWithTexture(0, content.texture.get(), state, content.blend, &content.right, 1,
                                             content.transform, 0, view);
        content.group.init(0);
        if (content.rightFirst)
            renderer->addCommand(&content.rightCommand);
        renderer->addCommand(&content.group);
        renderer->pushGroup(content.group.getRenderQueueID());
        renderer->addCommand(&content.leftCommand);
        renderer->popGroup();
        if (!content.rightFirst)
            renderer->addCommand(&content.rightCommand);
    }

    static void paintRed()
    {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

struct FrameChange {
    const char* name;
    std::function<void(Content&, Renderer&)> apply;
    bool drawn;
};

// The second of two frames goes to GL exactly when something it draws with
// differs from the first.
TEST_F(RendererFrameTest, OnlyAFrameThatDiffersFromTheLastDrawnOneIsSubmitted)
{
    const unsigned char grey[4] = {128, 128, 128, 255};
    const FrameChange changes[] = {
        {"nothing", [](Content&, Renderer&) {}, false},
        {"a vertex colour", [](Content& c, Renderer&) { c.right.tl.colors = Color4B(255, 255, 254, 255); }, true},
        {"a vertex position", [](Content& c, Renderer&) { c.right.br.vertices.x = 63; }, true},
        {"a vertex inside a group", [](Content& c, Renderer&) { c.left.bl.colors = Color4B(0, 0, 0, 255); }, true},
        {"the order of the commands", [](Content& c, Renderer&) { c.rightFirst = true; }, true},
        {"a program value", [](Content& c, Renderer&) { c.brightness = 0.5f; }, true},
        {"the texture's pixels", [&](Content& c, Renderer&) { c.texture->updateWithData(grey, 0, 0, 1, 1); }, true},
        {"the texture's sampling", [](Content& c, Renderer&) { c.texture->setAliasTexParameters(); }, true},
        {"the blend function", [](Content& c, Renderer&) { c.blend = BlendFunc{GL_ONE, GL_ZERO}; }, true},
        {"the transform", [](Content& c, Renderer&) { c.transform.m[12] = 1; }, true},
        {"the clear colour", [](Content&, Renderer& r) { r.setClearColor(Color4F(0, 0, 0.5f, 1)); }, true},
    };
    for (const FrameChange& change : changes) {
        SCOPED_TRACE(change.name);
        Content content;
        content.texture->setAntiAliasTexParameters();
        renderer->setClearColor(Color4F(0, 0, 0, 1));
        renderer->forgetLastFrame();
        ASSERT_TRUE(frame(content));
        EXPECT_EQ(pixelAt(48, 32), kWhite);

        paintRed();
        change.apply(content, *renderer);
        EXPECT_EQ(frame(content), change.drawn);
        EXPECT_EQ(pixelAt(48, 32) == kRed, !change.drawn) << pixelAt(48, 32);
    }
}

// A frame whose window lost its picture is drawn again, even unchanged; a
// frame of a window that is not on the screen is not drawn at all, and the
// next one is.
TEST_F(RendererFrameTest, AForgottenOrDroppedFrameIsDrawnNextTime)
{
    Content content;
    ASSERT_TRUE(frame(content));
    paintRed();
    renderer->forgetLastFrame();
    EXPECT_TRUE(frame(content));
    EXPECT_EQ(pixelAt(48, 32), kWhite);

    paintRed();
    renderer->beginFrame(true);
    queue(content);
    renderer->render();
    renderer->dropFrame();
    EXPECT_EQ(pixelAt(48, 32), kRed);
    EXPECT_TRUE(frame(content));
    EXPECT_EQ(pixelAt(48, 32), kWhite);
}

// Drawing of the owner's own is compared by what its owner writes down; a
// command that writes nothing down makes every frame that holds it go to GL.
TEST_F(RendererFrameTest, ACustomCommandIsComparedByItsDescription)
{
    int executed = 0;
    Color4F fill(0, 1, 0, 1);
    CustomCommand command;
    command.init(0, view);
    command.func = [&](GLView*) {
        ++executed;
        glClearColor(fill.r, fill.g, fill.b, fill.a);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    const auto customFrame = [&] {
        renderer->beginFrame(true);
        renderer->addCommand(&command);
        renderer->render();
        return renderer->endFrame();
    };

    EXPECT_TRUE(customFrame());
    EXPECT_TRUE(customFrame());
    EXPECT_EQ(executed, 2);

    command.describer = [&](FrameRecord& record) { record.add(fill); };
    EXPECT_TRUE(customFrame());
    paintRed();
    EXPECT_FALSE(customFrame());
    EXPECT_EQ(pixelAt(10, 10), kRed);
    fill = Color4F(0, 0, 1, 1);
    EXPECT_TRUE(customFrame());
    EXPECT_EQ(pixelAt(10, 10), (Pixel{{0, 0, 255, 255}}));
    EXPECT_EQ(executed, 4);

    // A describer may find its drawing cannot be compared.
    command.describer = [](FrameRecord& record) { record.markIncomparable(); };
    EXPECT_TRUE(customFrame());
    EXPECT_TRUE(customFrame());
}

// Steps run in their turn between the passes, and are compared like
// commands.
TEST_F(RendererFrameTest, StepsRunInTheirTurnAndAreCompared)
{
    int viewportWidth = 32;
    CustomCommand narrow;
    narrow.func = [&](GLView*) { glViewport(0, 0, viewportWidth, kHeight); };
    narrow.describer = [&](FrameRecord& record) { record.add(viewportWidth); };
    CustomCommand whole;
    whole.func = [](GLView*) { glViewport(0, 0, kWidth, kHeight); };
    whole.describer = [](FrameRecord&) {};
    Quad quad = makeQuad(0, 0, 64, 64);
    QuadCommand command;
    const auto stepFrame = [&] {
        renderer->beginFrame(true);
        renderer->runStep(&narrow);
        initQuad(command, quad);
        renderer->addCommand(&command);
        renderer->render();
        renderer->runStep(&whole);
        return renderer->endFrame();
    };

    ASSERT_TRUE(stepFrame());
    // The quad filled the narrowed viewport's window only.
    EXPECT_EQ(pixelAt(8, 8), kWhite);
    EXPECT_EQ(pixelAt(48, 8), kBlack);
    paintRed();
    EXPECT_FALSE(stepFrame());
    EXPECT_EQ(pixelAt(8, 8), kRed);
    viewportWidth = 64;
    EXPECT_TRUE(stepFrame());
    EXPECT_EQ(pixelAt(48, 8), kWhite);
}

// A second camera's pass would make the first pass's nodes initialise their
// commands again: the frame goes to GL as it comes, and is drawn every time.
TEST_F(RendererFrameTest, AFrameOfTwoCameraPassesIsAlwaysDrawn)
{
    Quad first = makeQuad(0, 0, 32, 64, Color4B(0, 255, 0, 255));
    Quad second = makeQuad(32, 0, 32, 64, Color4B(0, 0, 255, 255));
    QuadCommand command;
    const auto twoPasses = [&] {
        renderer->beginFrame(true);
        for (Quad* quad : {&first, &second}) {
            renderer->beginCameraPass();
            initQuad(command, *quad);
            renderer->addCommand(&command);
            renderer->render();
        }
        return renderer->endFrame();
    };
    for (int round = 0; round < 3; ++round) {
        paintRed();
        EXPECT_TRUE(twoPasses()) << round;
        EXPECT_EQ(pixelAt(16, 32), (Pixel{{0, 255, 0, 255}})) << round;
        EXPECT_EQ(pixelAt(48, 32), (Pixel{{0, 0, 255, 255}})) << round;
    }
}

// A frame that is not held goes to GL as it comes, every time: what it drew
// so far can be counted (or read back) before it ends.
TEST_F(RendererFrameTest, AFrameThatIsNotHeldIsDrawnAsItComes)
{
    Quad quad = makeQuad(0, 0, 64, 64);
    QuadCommand command;
    for (int round = 0; round < 2; ++round) {
        paintRed();
        renderer->beginFrame(false);
        EXPECT_EQ(pixelAt(32, 32), kBlack) << round;
        initQuad(command, quad);
        renderer->addCommand(&command);
        renderer->render();
        EXPECT_EQ(pixelAt(32, 32), kWhite) << round;
        EXPECT_EQ(renderer->getDrawnBatches(), 1u) << round;
        EXPECT_TRUE(renderer->endFrame()) << round;
    }
}

// Outside a frame the renderer draws at once, as it always did.
TEST_F(RendererFrameTest, OutsideAFrameRenderDrawsAtOnce)
{
    Quad quad = makeQuad(0, 0, 64, 64);
    QuadCommand command;
    for (int round = 0; round < 2; ++round) {
        paintRed();
        initQuad(command, quad);
        renderer->addCommand(&command);
        renderer->render();
        EXPECT_EQ(pixelAt(32, 32), kWhite) << round;
    }
}

}  // namespace

/*
 * Tests how queued render commands become GL draw calls: which quads share a batch, in what order
 * commands run, what happens at the limits of the vertex and index store, and how groups, recorded
 * state and visibility checks behave. A test typically hands the renderer the addresses of its
 * commands, calls render() and then checks draw statistics, pixels or a log written by custom
 * commands. Commands and their vertices therefore have to outlive the render() call that draws
 * them.
 */
#include "RendererFixture.h"

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/GroupCommandManager.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

using namespace engine;

// Adds command helpers to the fixture. The callbacks made by logger() fill drawn, so after
// render() it holds the names in the order the commands actually ran.
class BatchingTest : public RendererTest {
protected:
    // Renders the queued commands; the triangles GL made.
    GLuint renderCountingTriangles()
    {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        renderer->render();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint triangles = 0;
        // Asking for GL_QUERY_RESULT waits until the GL has finished counting, so no polling is
        // needed.
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
        glDeleteQueries(1, &query);
        return triangles;
    }

    // A custom command that writes its name into the log when drawn.
    CustomCommand* logger(const std::string& name, float globalZ = 0)
    {
        customs.emplace_back(new CustomCommand());
        CustomCommand* command = customs.back().get();
        command->init(globalZ, view);
        // The name is captured by value because the callback runs in render(), when the reference
        // parameter may be gone.
        command->func = [this, name](GLView* drawnView) {
            EXPECT_EQ(drawnView, view);
            drawn.push_back(name);
        };
        return command;
    }

    // A quad of a material of its own: drawn over what is there, unblended
    // (pictures and labels of any texture with an alpha blend share one).
    void initOwnMaterialQuad(QuadCommand& command, Quad& quad, GLuint texture)
    {
        // GL_ONE with GL_ZERO replaces the pixel below outright, so the colour read back is that
        // of the quad drawn last.
        command.init(0, texture, spriteState(), BlendFunc{GL_ONE, GL_ZERO}, &quad, 1, Mat4::IDENTITY, 0, view);
    }

    // Held through pointers so a command's address stays the same when the vector grows; the
    // renderer is given those addresses.
    std::vector<std::unique_ptr<CustomCommand>> customs;
    std::vector<std::string> drawn;
};

TEST_F(BatchingTest, ThreeSpritesOfOneMaterialAreOneDrawCall)
{
    Quad quads[3] = {makeQuad(0, 0, 10, 10), makeQuad(20, 0, 10, 10), makeQuad(40, 0, 10, 10)};
    QuadCommand commands[3];
    for (int i = 0; i < 3; ++i) {
        initQuad(commands[i], quads[i]);
        renderer->addCommand(&commands[i]);
    }
    EXPECT_EQ(renderCountingTriangles(), 6u);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    // The statistic counts indices, not corners: 3 quads * 6 = 18, although they have only 12
    // corners.
    EXPECT_EQ(renderer->getDrawnVertices(), 18u);
    for (int x : {5, 25, 45})
        EXPECT_EQ(pixelAt(x, 5), (Pixel{{255, 255, 255, 255}})) << x;
    EXPECT_EQ(pixelAt(15, 5), (Pixel{{0, 0, 0, 255}}));
}

TEST_F(BatchingTest, ACustomCommandBetweenSplitsTheBatch)
{
    Quad quads[3] = {makeQuad(0, 0, 10, 10), makeQuad(20, 0, 10, 10), makeQuad(40, 0, 10, 10)};
    QuadCommand commands[3];
    for (auto& command : commands)
        initQuad(command, quads[&command - commands]);
    renderer->addCommand(&commands[0]);
    renderer->addCommand(&commands[1]);
    renderer->addCommand(logger("custom"));
    renderer->addCommand(&commands[2]);
    EXPECT_EQ(renderCountingTriangles(), 6u);
    // Quads 0 and 1 go out together before the custom command, quad 2 after it. The custom command
    // itself is not counted as a batch.
    EXPECT_EQ(renderer->getDrawnBatches(), 2u);
    EXPECT_EQ(renderer->getDrawnVertices(), 18u);
    EXPECT_EQ(drawn, std::vector<std::string>{"custom"});
}

TEST_F(BatchingTest, MaterialsAndSkippedBatchingDecideTheDrawCalls)
{
    const GLuint red = makeTexture(255, 0, 0, 255);
    struct Entry {
        bool otherMaterial;
        bool skipBatching;
    };
    // A command that skips batching shares a call with neither neighbour: skipping in the middle
    // gives 1 + 1 + 1 = 3 calls, skipping first gives one for itself and one for the other two.
    const struct {
        const char* name;
        std::vector<Entry> commands;
        size_t drawCalls;
    } cases[] = {
        {"one material", {{false, false}, {false, false}, {false, false}}, 1},
        {"another material between", {{false, false}, {true, false}, {false, false}}, 3},
        {"runs of two materials", {{false, false}, {false, false}, {true, false}, {true, false}}, 2},
        {"skipping in the middle", {{false, false}, {false, true}, {false, false}}, 3},
        {"skipping first", {{false, true}, {false, false}, {false, false}}, 2},
    };
    for (const auto& c : cases) {
        // The quads of a case lie on the same spot, so a later one cannot be moved past a quad of
        // another material; that is why a material in between costs three calls.
        std::vector<Quad> quads(c.commands.size(), makeQuad(0, 0, 4, 4));
        std::vector<QuadCommand> commands(c.commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            if (c.commands[i].otherMaterial)
                initOwnMaterialQuad(commands[i], quads[i], red);
            else
                initQuad(commands[i], quads[i]);
            commands[i].setSkipBatching(c.commands[i].skipBatching);
            renderer->addCommand(&commands[i]);
        }
        // The same renderer serves the whole loop, so its counts are reset for each case.
        renderer->clearDrawStats();
        renderer->render();
        EXPECT_EQ(renderer->getDrawnBatches(), c.drawCalls) << c.name;
        EXPECT_EQ(renderer->getDrawnVertices(), 6 * commands.size()) << c.name;
    }
    glDeleteTextures(1, &red);
}

// A quad of another material (red and green here) between two of one
// material lets the later one share the first one's call only where it does
// not meet it; every pixel shows the quad drawn last there in the queued
// order.
TEST_F(BatchingTest, AQuadJoinsAnEarlierCallOfItsMaterialPastWhatItDoesNotMeet)
{
    const GLuint red = makeTexture(255, 0, 0, 255);
    const GLuint green = makeTexture(0, 255, 0, 255);
    struct Placed {
        GLuint texture;
        float x, y, z;
    };
    // Quads are 16 by 16 and touching counts as meeting: with red from x 16 to 32, a white
    // starting at 32 may not pass it, giving 3 calls. In the third-material case white at 44
    // overlaps green, which reaches from 40 to 56, so it cannot get back to the first white and
    // takes a fourth call.
    const struct {
        const char* name;
        std::vector<Placed> quads;
        size_t drawCalls;
    } cases[] = {
        {"red between whites, apart", {{white, 0, 0, 0}, {red, 20, 0, 0}, {white, 40, 0, 0}}, 2},
        {"the last white clear of the red over the first", {{white, 0, 0, 0}, {red, 10, 0, 0}, {white, 40, 40, 0}}, 2},
        {"the last white over the red", {{white, 0, 0, 0}, {red, 10, 0, 0}, {white, 20, 10, 0}}, 3},
        {"edges touching", {{white, 0, 0, 0}, {red, 16, 0, 0}, {white, 32, 0, 0}}, 3},
        {"two materials, each back to its own call",
         {{white, 0, 0, 0}, {red, 20, 0, 0}, {white, 40, 0, 0}, {red, 0, 40, 0}, {white, 40, 40, 0}},
         2},
        {"a third material met on the way back",
         {{white, 0, 0, 0}, {red, 20, 20, 0}, {green, 40, 40, 0}, {white, 44, 44, 0}},
         4},
        {"off the plane nothing moves past it", {{white, 0, 0, 0}, {red, 20, 0, 1}, {white, 40, 0, 0}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pixels of the previous case must not remain, since uncovered ones are expected to be
        // black.
        renderer->clear();
        // Filled completely before the commands are initialised, as push_back may move the quads
        // and the commands are given pointers to them.
        std::vector<Quad> quads;
        for (const Placed& placed : c.quads) {
            quads.push_back(makeQuad(placed.x, placed.y, 16, 16));
            for (Vertex* corner : {&quads.back().tl, &quads.back().bl, &quads.back().tr, &quads.back().br})
                corner->vertices.z = placed.z;
        }
        std::vector<QuadCommand> commands(quads.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            if (c.quads[i].texture == white)
                initQuad(commands[i], quads[i]);
            else
                initOwnMaterialQuad(commands[i], quads[i], c.quads[i].texture);
            renderer->addCommand(&commands[i]);
        }
        renderer->clearDrawStats();
        renderer->render();
        EXPECT_EQ(renderer->getDrawnBatches(), c.drawCalls);
        // Every fourth pixel is enough: even the smallest overlap, x 20 to 26 and y 10 to 16, is
        // sampled at x 21 and 25 with y 13.
        for (int y = 1; y < kHeight; y += 4)
            for (int x = 1; x < kWidth; x += 4) {
                Pixel expected{{0, 0, 0, 255}};
                // Works out the colour by painting in queued order, a later quad overwriting an
                // earlier one. The ranges are half open, so a quad at 0 covers pixels 0 to 15.
                for (const Placed& placed : c.quads)
                    if (x >= placed.x && x < placed.x + 16 && y >= placed.y && y < placed.y + 16)
                        expected = placed.texture == white ? Pixel{{255, 255, 255, 255}}
                                   : placed.texture == red ? Pixel{{255, 0, 0, 255}}
                                                           : Pixel{{0, 255, 0, 255}};
                ASSERT_EQ(pixelAt(x, y), expected) << x << ", " << y;
            }
    }
    glDeleteTextures(1, &red);
    glDeleteTextures(1, &green);
}

TEST_F(BatchingTest, GlobalZOrderDecidesTheDrawingOrder)
{
    renderer->addCommand(logger("1", 1));
    renderer->addCommand(logger("0", 0));
    renderer->addCommand(logger("-1", -1));
    // Equal orders keep the order of queueing, so the first of these two has to be logged first.
    renderer->addCommand(logger("-2 first", -2));
    renderer->addCommand(logger("-2 second", -2));
    renderer->render();
    EXPECT_EQ(drawn, (std::vector<std::string>{"-2 first", "-2 second", "-1", "0", "1"}));

    // Overlapping quads: the one drawn last covers the others.
    const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255)};
    // Red is added first but has the highest order, so it is drawn last and covers the other two.
    const float orders[] = {1, 0, -1};
    Quad quads[3];
    QuadCommand commands[3];
    for (int i = 0; i < 3; ++i) {
        quads[i] = makeQuad(0, 0, 20, 20, colours[i]);
        initQuad(commands[i], quads[i], orders[i]);
        renderer->addCommand(&commands[i]);
    }
    renderer->render();
    EXPECT_EQ(pixelAt(10, 10), (Pixel{{255, 0, 0, 255}}));
}

TEST_F(BatchingTest, ThreeDimensionalCommandsAreSortedByDepth)
{
    Camera* camera = Camera::createDefaultCamera(view);
    // Set before the 3D commands are initialised and taken back at the end, so that the view does
    // not keep this camera.
    Camera::setVisitingCamera(view, camera);
    // The queueing order differs from the expected drawing order. Opaque commands come first, here
    // far then near as queued; transparent ones follow from back to front, z -20, -10, -5, so that
    // nearer ones blend over farther ones.
    const struct {
        const char* name;
        float z;
        bool transparent;
    } entries[] = {{"near", -5, true}, {"opaque far", -20, false}, {"far", -20, true}, {"middle", -10, true},
                   {"opaque near", -5, false}};
    for (const auto& entry : entries) {
        CustomCommand* command = logger(entry.name);
        Mat4 transform;
        Mat4::createTranslation(0, 0, entry.z, &transform);
        // Replaces the plain init() done in logger(); the callback set there stays in place.
        command->initWithTransform(0, transform, Node::FLAGS_RENDER_AS_3D, view);
        command->setTransparent(entry.transparent);
        renderer->addCommand(command);
    }
    EXPECT_GT(customs[1]->getDepth(), customs[0]->getDepth());
    EXPECT_TRUE(customs[0]->is3D());

    // A plain two-dimensional command has no depth.
    CustomCommand* flat = logger("flat");
    flat->initWithTransform(0, Mat4::IDENTITY, 0, view);
    EXPECT_FALSE(flat->is3D());
    renderer->addCommand(flat);

    renderer->render();
    // The two-dimensional command comes after the 3D ones of the same global order.
    EXPECT_EQ(drawn, (std::vector<std::string>{"opaque far", "opaque near", "far", "middle", "near", "flat"}));
    Camera::setVisitingCamera(view, nullptr);
}

TEST_F(BatchingTest, TheStoreIsDrawnBeforeItWouldOverflow)
{
    // Counts are per command and two commands are queued. 2 * 32768 = 65536 vertices and 2 * 49152
    // = 98304 indices still fit in one call; 80000 vertices or 120000 indices do not, so the first
    // command is drawn before the second is stored.
    const struct {
        const char* name;
        int vertices;
        int indices;
        size_t drawCalls;
    } cases[] = {
        {"vertices fit exactly", 32768, 3, 1},
        {"vertices overflow", 40000, 3, 2},
        {"indices fit exactly", 3, 49152, 1},
        {"indices overflow", 3, 60000, 2},
    };
    for (const auto& c : cases) {
        std::vector<Vertex> vertices(size_t(c.vertices));
        std::vector<unsigned short> indices(size_t(c.indices));
        // The indices stay within 0 to 2, so they are valid even where a case has only three
        // vertices.
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<unsigned short>(i % 3);
        TrianglesCommand::Triangles triangles{vertices.data(), indices.data(), c.vertices, c.indices};
        TrianglesCommand commands[2];
        for (auto& command : commands) {
            command.init(0, white, spriteState(), kAlphaBlend, triangles, Mat4::IDENTITY, 0, view);
            renderer->addCommand(&command);
        }
        renderer->clearDrawStats();
        renderer->render();
        EXPECT_EQ(renderer->getDrawnBatches(), c.drawCalls) << c.name;
        EXPECT_EQ(renderer->getDrawnVertices(), size_t(2 * c.indices)) << c.name;
    }
}

TEST_F(BatchingTest, CommandsLargerThanTheStoreAreRefused)
{
    std::vector<Vertex> vertices(Renderer::VBO_SIZE + 1);
    // Three more make a whole triangle: rounding the count down to full triangles cannot bring it
    // back within the limit.
    std::vector<unsigned short> indices(Renderer::INDEX_VBO_SIZE + 3);
    TrianglesCommand tooManyVertices;
    tooManyVertices.init(0, white, spriteState(), kAlphaBlend,
                         {vertices.data(), indices.data(), Renderer::VBO_SIZE + 1, 3}, Mat4::IDENTITY, 0, view);
    TrianglesCommand tooManyIndices;
    tooManyIndices.init(0, white, spriteState(), kAlphaBlend,
                        {vertices.data(), indices.data(), 3, Renderer::INDEX_VBO_SIZE + 3}, Mat4::IDENTITY, 0, view);
    std::vector<Quad> quads(QuadCommand::MAX_QUADS + 1, makeQuad(0, 0, 8, 8));
    QuadCommand tooManyQuads;
    tooManyQuads.init(0, white, spriteState(), kAlphaBlend, quads.data(), QuadCommand::MAX_QUADS + 1,
                      Mat4::IDENTITY, 0, view);
    Quad drawnQuad = makeQuad(30, 30, 8, 8);
    // This local hides the fixture's log of the same name.
    QuadCommand drawn;
    initQuad(drawn, drawnQuad);

    renderer->addCommand(&tooManyVertices);
    renderer->addCommand(&tooManyIndices);
    renderer->addCommand(&tooManyQuads);
    renderer->addCommand(&drawn);
    renderer->render();
    // Just the ordinary quad got through; the refused commands queued ahead of it did not stop it.
    EXPECT_EQ(renderer->getDrawnVertices(), 6u);
    EXPECT_EQ(pixelAt(2, 2), (Pixel{{0, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(33, 33), (Pixel{{255, 255, 255, 255}}));

    // The largest quad command that fits is drawn whole.
    QuadCommand largest;
    largest.init(0, white, spriteState(), kAlphaBlend, quads.data(), QuadCommand::MAX_QUADS, Mat4::IDENTITY, 0, view);
    renderer->addCommand(&largest);
    // Drops the 6 vertices of the first render from the count.
    renderer->clearDrawStats();
    renderer->render();
    EXPECT_EQ(renderer->getDrawnVertices(), size_t(QuadCommand::MAX_QUADS * 6));
    EXPECT_EQ(pixelAt(2, 2), (Pixel{{255, 255, 255, 255}}));
}

// Run alone (as the test runner does), the first command makes the shared
// indices and the second outgrows them.
TEST_F(BatchingTest, AQuadCommandThatGrowsTheSharedIndicesLeavesEarlierCommandsValid)
{
    Quad small = makeQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255));
    QuadCommand first;
    initQuad(first, small);

    std::vector<Quad> many(3000, makeQuad(40, 40, 10, 10, Color4B(0, 0, 255, 255)));
    QuadCommand second;
    // Needs 3000 * 6 = 18000 indices, far more than the first command, which was initialised
    // before this growth and must still find its own.
    second.init(0, white, spriteState(), kAlphaBlend, many.data(), 3000, Mat4::IDENTITY, 0, view);
    EXPECT_EQ(second.getIndexCount(), 18000);
    // Quad 2999 starts at index 2999 * 6 = 17994 and at vertex 2999 * 4 = 11996; its six indices
    // follow the pattern 0, 1, 2, 3, 2, 1 from there.
    const unsigned short* last = second.getIndices() + 2999 * 6;
    EXPECT_EQ((std::vector<int>(last, last + 6)), (std::vector<int>{11996, 11997, 11998, 11999, 11998, 11997}));

    // The first command is drawn only now, after the growth, so stale indices could show as a
    // missing red quad.
    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();
    EXPECT_EQ(pixelAt(5, 5), (Pixel{{255, 0, 0, 255}}));
    EXPECT_EQ(pixelAt(45, 45), (Pixel{{0, 0, 255, 255}}));
}

TEST_F(BatchingTest, MaterialIdsFollowTextureBlendAndTheWholeProgramStatePointer)
{
    // These addresses share their low 32 bits, 0x10, and differ above them, so an id built from a
    // truncated pointer would be equal for both. No object is behind them, so the commands must
    // not be rendered.
    auto* low = reinterpret_cast<GLProgramState*>(uintptr_t(0x100000010));
    auto* high = reinterpret_cast<GLProgramState*>(uintptr_t(0x200000010));
    // Ten indices are not whole triangles, so the count is cut to 9.
    TrianglesCommand::Triangles triangles{nullptr, nullptr, 0, 10};
    TrianglesCommand a;
    TrianglesCommand b;
    a.init(0, 7, low, kAlphaBlend, triangles, Mat4::IDENTITY, 0, view);
    b.init(0, 7, high, kAlphaBlend, triangles, Mat4::IDENTITY, 0, view);
    EXPECT_NE(a.getMaterialID(), b.getMaterialID());
    EXPECT_EQ(a.getIndexCount(), 9);

    const uint32_t id = a.getMaterialID();
    // The same inputs must give the same id again, or equal commands would not batch.
    a.init(0, 7, low, kAlphaBlend, triangles, Mat4::IDENTITY, 0, view);
    EXPECT_EQ(a.getMaterialID(), id);
    a.init(0, 7, low, BlendFunc{GL_SRC_ALPHA, GL_ONE}, triangles, Mat4::IDENTITY, 0, view);
    EXPECT_NE(a.getMaterialID(), id);
}

TEST_F(BatchingTest, AGroupIsDrawnWhereItsCommandStands)
{
    GroupCommand group;
    group.init(0);
    ASSERT_GT(group.getRenderQueueID(), 0);
    Quad quads[3] = {makeQuad(0, 0, 4, 4), makeQuad(10, 0, 4, 4), makeQuad(20, 0, 4, 4)};
    QuadCommand commands[3];
    for (auto& command : commands)
        initQuad(command, quads[&command - commands]);

    renderer->addCommand(logger("before"));
    renderer->addCommand(&commands[0]);
    renderer->addCommand(&group);
    // From here to popGroup() commands go to the group's queue. It is drawn when the renderer
    // reaches the group command added just above, hence ahead of the commands queued after
    // popGroup().
    renderer->pushGroup(group.getRenderQueueID());
    renderer->addCommand(&commands[1]);
    renderer->addCommand(logger("inside"));
    renderer->popGroup();
    renderer->addCommand(&commands[2]);
    renderer->addCommand(logger("after"));
    renderer->render();
    EXPECT_EQ(drawn, (std::vector<std::string>{"before", "inside", "after"}));
    // The pending batch is drawn before the group: no quad joins another.
    EXPECT_EQ(renderer->getDrawnBatches(), 3u);
}

TEST_F(BatchingTest, AGroupThatNamesItsOwnQueueIsNotDrawnInsideItself)
{
    GroupCommand group;
    group.init(0);
    renderer->pushGroup(group.getRenderQueueID());
    // The group stands in the very queue it names. Following it there would recurse without end,
    // so it has to be skipped; the one added after popGroup() draws the queue once.
    renderer->addCommand(&group);
    renderer->addCommand(logger("inside"));
    renderer->popGroup();
    renderer->addCommand(&group);
    renderer->render();
    EXPECT_EQ(drawn, std::vector<std::string>{"inside"});
}

TEST_F(BatchingTest, GroupIdsAreReusedLastInFirstOut)
{
    GroupCommandManager* manager = renderer->getGroupCommandManager();
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(manager->getGroupID());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    manager->releaseGroupID(3);
    manager->releaseGroupID(5);
    // 5 was released last and comes back first, then 3; with none left to reuse, the next is a new
    // one, 6.
    EXPECT_EQ(manager->getGroupID(), 5);
    EXPECT_EQ(manager->getGroupID(), 3);
    EXPECT_EQ(manager->getGroupID(), 6);
}

TEST_F(BatchingTest, AGroupCommandOutlivingItsRendererGivesItsIdBackSafely)
{
    GroupCommandManager* manager = renderer->getGroupCommandManager();
    // The test's own reference, so the manager can still be inspected once the renderer and the
    // group are gone.
    manager->retain();
    auto group = std::make_unique<GroupCommand>();
    const int id = group->getRenderQueueID();
    EXPECT_GT(id, 0);
    // The window must not keep a pointer to the renderer destroyed on the next line.
    subWindow->renderer = nullptr;
    renderer.reset();
    // The group keeps the renderer's id manager alive...
    EXPECT_EQ(manager->getReferenceCount(), 2u);
    group.reset();
    // ...and gives its id back to it, which hands that id out first again.
    EXPECT_EQ(manager->getReferenceCount(), 1u);
    EXPECT_EQ(manager->getGroupID(), id);
    manager->release();
    renderer = std::make_unique<Renderer>();
}

TEST_F(BatchingTest, ARendererWithoutAViewOnlyEmptiesItsQueues)
{
    Renderer unbound;
    unbound.addCommand(logger("never"));
    unbound.render();
    unbound.initGLView(view);
    // With a view a leftover command would be drawn now, so an empty log shows that the first
    // render() dropped it.
    unbound.render();
    EXPECT_TRUE(drawn.empty());
}

TEST_F(BatchingTest, TheStateItSetsIsRecordedForItsView)
{
    using RenderState::StateBlock;
    StateBlock* record = StateBlock::getDefaultForView(view);
    ASSERT_NE(record, nullptr);
    renderer->setDepthTest(true);
    EXPECT_TRUE(record->isDepthTest());
    // Turning the test on also sets the function to GL_LEQUAL, where a new block starts with
    // GL_LESS.
    EXPECT_EQ(record->getDepthFunction(), unsigned(GL_LEQUAL));
    renderer->setDepthTest(false);
    EXPECT_FALSE(record->isDepthTest());

    // Drawing a 2D list switches culling off and blending on; afterwards the
    // state from before the queue is back, on the context and in the record.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    // Starts as true so that the check after render() fails if the callback never ran.
    bool cullWhileDrawing = true;
    renderer->addCommand(logger("2D"));
    // Replaces the logging callback. Capturing locals by reference works because render() returns
    // before they go out of scope.
    customs.back()->func = [&](GLView*) {
        cullWhileDrawing = glIsEnabled(GL_CULL_FACE);
        EXPECT_TRUE(record->isBlend());
        EXPECT_FALSE(record->isCullFace());
        EXPECT_FALSE(record->isDepthWrite());
    };
    renderer->render();
    EXPECT_FALSE(cullWhileDrawing);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(record->isCullFace());
    EXPECT_TRUE(record->isDepthWrite());

    renderer->clear();
    EXPECT_FALSE(record->isDepthWrite());
    glDisable(GL_CULL_FACE);
}

TEST_F(BatchingTest, OnlyTheMainSceneUnderItsDefaultCameraIsCulled)
{
    // The renderer of the main window; the fixture's own renderer belongs to a further window.
    Renderer* mainRenderer = director->getRendererForView(mainView);
    const Size node(100, 20);
    auto at = [](float x, float y) {
        Mat4 transform;
        Mat4::createTranslation(x, y, 0, &transform);
        return transform;
    };
    // No running scene: everything is drawn.
    EXPECT_TRUE(mainRenderer->checkVisibility(at(-5000, 0), node));

    Scene* scene = Scene::create();
    director->pushScene(scene);
    director->setNextScene();
    Camera::setVisitingCamera(mainView, scene->getDefaultCamera());
    const Size visible = director->getVisibleSize();
    ASSERT_GT(visible.width, 200);
    EXPECT_TRUE(mainRenderer->checkVisibility(at(100, 100), node));
    EXPECT_FALSE(mainRenderer->checkVisibility(at(-5000, 100), node));
    // The node starts 100 points above the top edge, while half its height is only 10.
    EXPECT_FALSE(mainRenderer->checkVisibility(at(100, visible.height + 100), node));
    // The centre lies 10 points right of the window, within half the width.
    EXPECT_TRUE(mainRenderer->checkVisibility(at(visible.width - 40, 100), node));
    // A further window draws whatever it is given.
    EXPECT_TRUE(renderer->checkVisibility(at(-5000, 100), node));
    Camera::setVisitingCamera(mainView, nullptr);
}

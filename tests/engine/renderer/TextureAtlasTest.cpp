/*
 * Draws quads through a TextureAtlas on a real GL window and reads pixels back, and checks the
 * atlas's quad array directly where no drawing is needed. Quads are written into the atlas's
 * array, uploaded when the atlas is marked dirty, and drawn either by a BatchCommand in the
 * renderer's queue or by a direct drawNumberOfQuads call. The drawing tests compare pixels inside
 * and outside each quad with the renderer's batch and vertex counters, at six vertices a quad. The
 * remaining cases cover the limits: inserts, removals, updates and resizes outside the valid
 * range, capacities too large to index, and a command that has no atlas.
 */
#include "RendererFixture.h"

#include "engine/renderer/BatchCommand.h"
#include "engine/renderer/TextureAtlas.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

class TextureAtlasTest : public RendererTest {
protected:
    static constexpr Pixel kBlack{{0, 0, 0, 255}};
    static constexpr Pixel kGreen{{0, 255, 0, 255}};

    Held<TextureAtlas> makeAtlas(Texture2D* texture, int capacity)
    {
        // EXPECT is used because a gtest ASSERT can only return from a void function. If
        // initialisation fails the test is marked failed, but the atlas is still handed back.
        Held<TextureAtlas> atlas(new TextureAtlas());
        EXPECT_TRUE(atlas->initWithTexture(texture, capacity));
        return atlas;
    }

    static GLProgram* atlasProgram()
    {
        return GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    }

    // Draws the atlas alone through a batch command, on a cleared window.
    void drawAlone(TextureAtlas* atlas, const Mat4& modelView = Mat4::IDENTITY)
    {
        renderer->clear();
        // The renderer is given the address of this local command, so render() has to run before
        // the method returns. The counters are cleared right before it and therefore describe this
        // one draw.
        BatchCommand command;
        command.init(view, 0, atlasProgram(), kAlphaBlend, atlas, modelView, 0);
        renderer->addCommand(&command);
        renderer->clearDrawStats();
        renderer->render();
    }
};

TEST_F(TextureAtlasTest, QuadsAreDrawnWhereTheyAreInTheTexturesColour)
{
    Held<Texture2D> green = makeTexture2D(0, 255, 0, 255);
    Held<TextureAtlas> atlas = makeAtlas(green.get(), 4);
    const Quad first = makeQuad(0, 0, 10, 10);
    const Quad third = makeQuad(30, 30, 10, 10);
    atlas->updateQuad(&first, 0);
    // Writing index 2 while one quad exists raises the total to 3. The gap at index 1 counts as a
    // quad too, hence 3 * 6 = 18 vertices below although only two quads show.
    atlas->updateQuad(&third, 2);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 3>");

    // Moving by 5 in x puts the first quad at 5..15 and the third at 35..45. So x = 7 and 37 are
    // covered, while x = 2 and 32, inside the unshifted quads, stay black.
    Mat4 shifted;
    Mat4::createTranslation(5, 0, 0, &shifted);
    drawAlone(atlas.get(), shifted);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(renderer->getDrawnVertices(), 18u);
    EXPECT_EQ(pixelAt(7, 5), kGreen);
    EXPECT_EQ(pixelAt(2, 5), kBlack);
    EXPECT_EQ(pixelAt(37, 35), kGreen);
    EXPECT_EQ(pixelAt(32, 35), kBlack);
    // The quad between, never written, is empty.
    EXPECT_EQ(pixelAt(20, 20), kBlack);

    // Larger buffers keep the quads.
    ASSERT_TRUE(atlas->resizeCapacity(16));
    // Drawn without the shift this time, so the quads are back at 0..10 and 30..40.
    drawAlone(atlas.get());
    EXPECT_EQ(pixelAt(5, 5), kGreen);
    EXPECT_EQ(pixelAt(35, 35), kGreen);
}

TEST_F(TextureAtlasTest, QuadsAreUploadedOnlyWhenMarkedChanged)
{
    Held<Texture2D> green = makeTexture2D(0, 255, 0, 255);
    Held<TextureAtlas> atlas = makeAtlas(green.get(), 1);
    // This pointer leads into the atlas's own array. Writing through it changes no count, so the
    // total has to be raised by hand before anything is drawn.
    Quad* quads = atlas->getQuads();
    quads[0] = makeQuad(0, 0, 10, 10);
    atlas->increaseTotalQuadsWith(1);
    drawAlone(atlas.get());
    // The draw uploaded the quads and cleared the flag. The next draw relies on that to reuse the
    // buffer.
    EXPECT_FALSE(atlas->isDirty());
    EXPECT_EQ(pixelAt(5, 5), kGreen);

    // Written behind the atlas's back: the buffer keeps the old quad.
    quads[0] = makeQuad(40, 40, 10, 10);
    drawAlone(atlas.get());
    EXPECT_EQ(pixelAt(5, 5), kGreen);
    EXPECT_EQ(pixelAt(45, 45), kBlack);

    // Code that writes through getQuads() has to set this flag itself; the next draw then uploads
    // the moved quad, and the old place turns black.
    atlas->setDirty(true);
    drawAlone(atlas.get());
    EXPECT_EQ(pixelAt(5, 5), kBlack);
    EXPECT_EQ(pixelAt(45, 45), kGreen);
}

TEST_F(TextureAtlasTest, OnlyQuadsWithinTheCapacityAreDrawn)
{
    Held<Texture2D> green = makeTexture2D(0, 255, 0, 255);
    Held<TextureAtlas> atlas = makeAtlas(green.get(), 4);
    // Four quads, 8 wide and 10 apart, fill the capacity exactly.
    for (int i = 0; i < 4; ++i) {
        const Quad quad = makeQuad(float(i * 10), 0, 8, 8);
        atlas->updateQuad(&quad, i);
    }
    GLProgram* program = atlasProgram();
    // drawNumberOfQuads is called without a command here, so the program and its matrices have to
    // be set beforehand.
    program->use();
    program->setUniformsForBuiltins(view, Mat4::IDENTITY);

    // A range is drawn only if start is not negative, count is positive and start + count stays
    // within the capacity of 4. {2, 2} ends exactly at 4 and gives 2 * 6 = 12 vertices, while {5,
    // 0} and {1, 4} both reach 5 and draw nothing. The refused ranges come first, while the quads
    // still wait for their upload.
    const struct {
        int count;
        int start;
        size_t vertices;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {1, 4, 0}, {-1, 0, 0}, {2, -1, 0}, {2, 2, 12}, {4, 0, 24}};
    for (const auto& c : cases) {
        // Unbinding first makes a texture binding left by a refused call visible.
        GL::bindTexture2D(0);
        renderer->clearDrawStats();
        const bool dirty = atlas->isDirty();
        atlas->drawNumberOfQuads(c.count, c.start);
        const std::string name = std::to_string(c.count) + " from " + std::to_string(c.start);
        EXPECT_EQ(renderer->getDrawnBatches(), c.vertices ? 1u : 0u) << name;
        EXPECT_EQ(renderer->getDrawnVertices(), c.vertices) << name;
        if (!c.vertices) {
            // Not even the texture was bound or the quads uploaded.
            EXPECT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0) << name;
            EXPECT_EQ(atlas->isDirty(), dirty) << name;
        }
    }
    // This point lies in the quad at x 30..38, the last of the four, which only the {4, 0} and {2,
    // 2} ranges include.
    EXPECT_EQ(pixelAt(34, 4), kGreen);
}

TEST_F(TextureAtlasTest, QuadsMoveWithInsertRemoveAndResize)
{
    // The label is stored as the quad's x position and read back from its top left corner. A quad
    // that was never written reads as 0, which is why 0 stands for a gap in the expected lists.
    auto labelled = [](int label) { return makeQuad(float(label), 0, 1, 1); };
    const struct {
        const char* name;
        int capacity;
        std::vector<int> before;
        // Every change receives the quad labelled 9; the changes that neither insert nor update
        // ignore it.
        std::function<void(TextureAtlas&, const Quad&)> change;
        std::vector<int> after;
        int capacityAfter;
    } cases[] = {
        {"insert at the start", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, 0); },
         {9, 1, 2, 3}, 4},
        {"insert in the middle", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, 1); },
         {1, 9, 2, 3}, 4},
        {"insert at the end", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, 3); },
         {1, 2, 3, 9}, 4},
        {"insert into a full atlas", 3, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, 0); },
         {1, 2, 3}, 3},
        {"insert past the count", 8, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, 4); },
         {1, 2, 3}, 8},
        {"insert before the start", 8, {1, 2, 3}, [](TextureAtlas& a, const Quad& q) { a.insertQuad(&q, -1); },
         {1, 2, 3}, 8},
        {"remove the first", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { a.removeQuadAtIndex(0); }, {2, 3}, 4},
        {"remove the last", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { a.removeQuadAtIndex(2); }, {1, 2}, 4},
        {"remove past the count", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { a.removeQuadAtIndex(3); },
         {1, 2, 3}, 4},
        {"remove before the start", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { a.removeQuadAtIndex(-1); },
         {1, 2, 3}, 4},
        {"remove everything", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { a.removeAllQuads(); }, {}, 4},
        {"update past the count", 5, {1, 2}, [](TextureAtlas& a, const Quad& q) { a.updateQuad(&q, 3); },
         {1, 2, 0, 9}, 5},
        {"update at the capacity", 4, {1, 2}, [](TextureAtlas& a, const Quad& q) { a.updateQuad(&q, 4); }, {1, 2}, 4},
        {"more quads than room", 4, {1, 2}, [](TextureAtlas& a, const Quad&) { a.increaseTotalQuadsWith(5); },
         {1, 2, 0, 0}, 4},
        {"fewer quads than none", 4, {1, 2}, [](TextureAtlas& a, const Quad&) { a.increaseTotalQuadsWith(-3); },
         {}, 4},
        {"resize smaller", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { EXPECT_TRUE(a.resizeCapacity(2)); },
         {1, 2}, 2},
        {"resize larger", 4, {1, 2, 3}, [](TextureAtlas& a, const Quad&) { EXPECT_TRUE(a.resizeCapacity(6)); },
         {1, 2, 3}, 6},
        {"resize larger then fill", 2, {1, 2},
         [](TextureAtlas& a, const Quad& q) {
             // The atlas starts full with two quads, so without the larger capacity the insert
             // would be refused, as in the full atlas case above.
             a.resizeCapacity(3);
             a.insertQuad(&q, 0);
         },
         {9, 1, 2}, 3},
        {"resize to nothing", 4, {1, 2}, [](TextureAtlas& a, const Quad&) { EXPECT_TRUE(a.resizeCapacity(0)); },
         {}, 0},
        // Vertices beyond 65,536 cannot be numbered by the 16-bit indices.
        {"resize past what can be drawn", 4, {1, 2},
         [](TextureAtlas& a, const Quad&) { EXPECT_FALSE(a.resizeCapacity(TextureAtlas::MAX_QUADS + 1)); }, {1, 2}, 4},
        {"resize to the most that can be drawn", 4, {1, 2},
         [](TextureAtlas& a, const Quad&) { EXPECT_TRUE(a.resizeCapacity(TextureAtlas::MAX_QUADS)); }, {1, 2},
         TextureAtlas::MAX_QUADS},
    };
    for (const auto& c : cases) {
        // No texture is needed, because these cases look only at the quad array and never draw.
        Held<TextureAtlas> atlas = makeAtlas(nullptr, c.capacity);
        for (size_t i = 0; i < c.before.size(); ++i) {
            const Quad quad = labelled(c.before[i]);
            atlas->updateQuad(&quad, int(i));
        }
        atlas->setDirty(false);
        const Quad nine = labelled(9);
        c.change(*atlas, nine);

        std::vector<int> labels;
        // The pointer is fetched after the change, since a resize may move the array. At capacity
        // 0 the total is 0 and the loop never reads through it.
        const Quad* quads = atlas->getQuads();
        for (int i = 0; i < atlas->getTotalQuads(); ++i)
            labels.push_back(int(quads[i].tl.vertices.x));
        EXPECT_EQ(labels, c.after) << c.name;
        EXPECT_EQ(atlas->getCapacity(), c.capacityAfter) << c.name;
    }
}

TEST_F(TextureAtlasTest, ABatchCommandSplitsTheQuadsAroundIt)
{
    Held<Texture2D> green = makeTexture2D(0, 255, 0, 255);
    Held<TextureAtlas> atlas = makeAtlas(green.get(), 1);
    // The atlas quad covers x 10..30 and overlaps the red quad at 0..20 and the blue one at
    // 20..40. Drawing out of order would therefore show in the overlaps.
    const Quad middle = makeQuad(10, 0, 20, 20);
    atlas->updateQuad(&middle, 0);

    Quad quads[3] = {makeQuad(0, 0, 20, 20, Color4B(255, 0, 0, 255)), makeQuad(40, 40, 10, 10),
                     makeQuad(20, 0, 20, 20, Color4B(0, 0, 255, 255))};
    QuadCommand commands[3];
    for (int i = 0; i < 3; ++i)
        initQuad(commands[i], quads[i]);
    BatchCommand batch;
    batch.init(view, 0, atlasProgram(), kAlphaBlend, atlas.get(), Mat4::IDENTITY, 0);

    // All four commands have the same global order, so the order of these calls decides what lies
    // on top.
    renderer->addCommand(&commands[0]);
    renderer->addCommand(&commands[1]);
    renderer->addCommand(&batch);
    renderer->addCommand(&commands[2]);
    renderer->render();
    // The two quads before it share a call, the one after gets its own.
    EXPECT_EQ(renderer->getDrawnBatches(), 3u);
    // Three single quads and the atlas's one make 4 * 6 = 24 vertices.
    EXPECT_EQ(renderer->getDrawnVertices(), 24u);
    EXPECT_EQ(pixelAt(5, 5), (Pixel{{255, 0, 0, 255}}));
    // Here the atlas lies over red, which was added before it. At x = 25 blue lies over the atlas,
    // because it was added after.
    EXPECT_EQ(pixelAt(15, 5), kGreen);
    EXPECT_EQ(pixelAt(25, 5), (Pixel{{0, 0, 255, 255}}));
    EXPECT_EQ(pixelAt(45, 45), (Pixel{{255, 255, 255, 255}}));
}

TEST_F(TextureAtlasTest, CapacitiesBeyondSixteenBitIndicesAreRefused)
{
    Held<TextureAtlas> atlas(new TextureAtlas());
    // A quad has four vertices, so 65,536 vertices are enough for 16,384 quads. The refused call
    // leaves the capacity at 0, and the same atlas can still be initialised afterwards.
    EXPECT_FALSE(atlas->initWithTexture(nullptr, TextureAtlas::MAX_QUADS + 1));
    EXPECT_EQ(atlas->getCapacity(), 0);
    EXPECT_TRUE(atlas->initWithTexture(nullptr, TextureAtlas::MAX_QUADS));
    EXPECT_EQ(atlas->getCapacity(), TextureAtlas::MAX_QUADS);
}

TEST_F(TextureAtlasTest, ABatchCommandWithoutAtlasDrawsNothing)
{
    BatchCommand batch;
    // A null atlas is accepted at init and in the queue; the render then makes no draw call for
    // it.
    batch.init(view, 0, atlasProgram(), kAlphaBlend, nullptr, Mat4::IDENTITY, 0);
    renderer->addCommand(&batch);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
}

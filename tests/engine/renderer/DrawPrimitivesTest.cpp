/*
 * Draws small shapes with the static drawing calls into a test window, then checks the pixels read
 * back and the renderer's counts of batches and vertices. Later cases run such calls under a
 * Recording, which puts them into a FrameRecord instead of on the screen, and compare the records
 * or replay the calls kept beside one. Draw colour, line width, point size, blending and smoothing
 * persist between calls, so a case that alters a width, a size or blending sets it back before it
 * ends.
 */
#include "RendererFixture.h"

#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/LineQuads.h"

#include <vector>

using namespace engine;

class DrawPrimitivesTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The draw colour outlasts a case, so it is set to white here; cases that set no colour of
        // their own expect kWhite.
        DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
        renderer->clearDrawStats();
    }
    void TearDown() override
    {
        // The drawing code gives up what it holds before the fixture is taken down, the reverse of
        // the order in SetUp.
        DrawPrimitives::free();
        RendererTest::TearDown();
    }

    static constexpr Pixel kBlack{{0, 0, 0, 255}};
    static constexpr Pixel kWhite{{255, 255, 255, 255}};
    static constexpr Pixel kRed{{255, 0, 0, 255}};
};

TEST_F(DrawPrimitivesTest, ASolidRectangleKeepsTheDrawColour)
{
    // Green is set before the red rectangle is drawn and the line afterwards must still come out
    // green, which fails if the rectangle's own colour is written into the draw colour.
    DrawPrimitives::setDrawColor4F(0, 1, 0, 1);
    DrawPrimitives::drawSolidRect(Vec2(0, 0), Vec2(10, 5), Color4F(1, 0, 0, 1));
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(renderer->getDrawnVertices(), 4u);
    EXPECT_EQ(pixelAt(5, 2), kRed);
    EXPECT_EQ(pixelAt(12, 2), kBlack);
    EXPECT_EQ(pixelAt(5, 6), kBlack);

    // Pixel row 20 spans y 20 to 21, so 20.5 runs through its centres; at a whole number the line
    // would lie on the border of two rows.
    DrawPrimitives::drawLine(Vec2(0, 20.5f), Vec2(64, 20.5f));
    EXPECT_EQ(pixelAt(30, 20), (Pixel{{0, 255, 0, 255}}));
}

TEST_F(DrawPrimitivesTest, ShapesDrawTheirPointsInOneCall)
{
    // A round shape has one point more than its segments, 5 for 4 and 9 for 8, and the line to the
    // centre adds a sixth to the first circle. The outline is four separate lines of two points,
    // hence 4 batches and 8 vertices.
    const struct {
        const char* name;
        void (*draw)();
        size_t batches;
        size_t vertices;
    } cases[] = {
        {"circle to the centre", [] { DrawPrimitives::drawCircle(Vec2(32, 32), 10, 0, 4, true, 1, 1); }, 1, 6},
        {"closed diamond", [] { DrawPrimitives::drawCircle(Vec2(32, 32), 10, 0, 4, false, 1, 1); }, 1, 5},
        {"solid circle", [] { DrawPrimitives::drawSolidCircle(Vec2(32, 32), 10, 0, 8, 1, 1); }, 1, 9},
        {"one-segment curve", [] { DrawPrimitives::drawQuadBezier(Vec2(0, 0), Vec2(5, 30), Vec2(10, 0), 1); }, 1, 2},
        {"rectangle outline", [] { DrawPrimitives::drawRect(Vec2(2, 2), Vec2(20, 20)); }, 4, 8},
        {"point", [] { DrawPrimitives::drawPoint(Vec2(3.5f, 3.5f)); }, 1, 1},
    };
    for (const auto& c : cases) {
        renderer->clearDrawStats();
        c.draw();
        EXPECT_EQ(renderer->getDrawnBatches(), c.batches) << c.name;
        EXPECT_EQ(renderer->getDrawnVertices(), c.vertices) << c.name;
    }
}

TEST_F(DrawPrimitivesTest, ShapesLandWhereTheirPointsAre)
{
    // A one-segment curve is the straight line between its ends.
    DrawPrimitives::drawQuadBezier(Vec2(0, 10.5f), Vec2(30, 60), Vec2(64, 10.5f), 1);
    EXPECT_EQ(pixelAt(32, 10), kWhite);
    EXPECT_EQ(pixelAt(32, 30), kBlack);

    DrawPrimitives::drawSolidCircle(Vec2(40, 40), 6, 0, 16, 1, 1);
    EXPECT_EQ(pixelAt(40, 40), kWhite);
    EXPECT_EQ(pixelAt(40, 48), kBlack);
    // Scaled twice as wide.
    DrawPrimitives::drawSolidCircle(Vec2(20, 50), 4, 0, 16, 2, 1);
    // The radius of 4 doubled in x reaches from 12 to 28, so x 26 is inside; in y it still ends at
    // 54, so row 56 stays black.
    EXPECT_EQ(pixelAt(26, 50), kWhite);
    EXPECT_EQ(pixelAt(20, 56), kBlack);

    const Vec2 triangles[] = {Vec2(0, 30), Vec2(10, 30), Vec2(0, 40)};
    DrawPrimitives::drawTriangles(triangles, 3, Color4F(1, 0, 0, 1));
    EXPECT_EQ(pixelAt(2, 32), kRed);

    DrawPrimitives::drawPoint(Vec2(60.5f, 60.5f));
    EXPECT_EQ(pixelAt(60, 60), kWhite);
}

TEST_F(DrawPrimitivesTest, TheModelViewOfTheCurrentViewMovesTheShapes)
{
    Mat4 moved;
    Mat4::createTranslation(30, 0, 0, &moved);
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, moved);
    DrawPrimitives::drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 0, 0, 1));
    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    EXPECT_EQ(pixelAt(5, 5), kBlack);
    EXPECT_EQ(pixelAt(35, 5), kRed);
}

TEST_F(DrawPrimitivesTest, PointSizesAreInPoints)
{
    director->setContentScaleFactor(1.5f);
    DrawPrimitives::setPointSize(2);
    // The draw comes before the uniform is read, so that the program holds the size this point was
    // drawn with: 2 points at a scale of 1.5 are 3 pixels.
    DrawPrimitives::drawPoint(Vec2(10, 10));
    const GLuint program = GLProgramCache::getInstance()->getGLProgram("ShaderPosition_uColor")->getProgram();
    GLfloat size = 0;
    // Uniform values belong to the program object, so this works whether or not the program is in
    // use.
    glGetUniformfv(program, glGetUniformLocation(program, "u_pointSize"), &size);
    EXPECT_EQ(size, 3.0f);
    DrawPrimitives::setPointSize(1);
}

// Pattern 0x6666 at factor 3: bits 0110 repeated, lowest first, so 3 units
// off, 6 on, 6 off, 6 on, ... from the origin.
TEST_F(DrawPrimitivesTest, AStippledLineIsDrawnWhereItsPatternsBitsAreSet)
{
    // 60 units at 3 a bit are 20 steps, and the 16-bit pattern starts again at step 16. Steps 1-2,
    // 5-6, 9-10, 13-14 and 17-18 are set, which makes five dashes of two end points each.
    DrawPrimitives::drawStippledLine(Vec2(0, 20.5f), Vec2(60, 20.5f), 3, 0x6666);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(renderer->getDrawnVertices(), 10u) << "five dashes";
    for (int x : {1, 10, 22, 34, 46, 58})
        EXPECT_EQ(pixelAt(x, 20), kBlack) << x;
    // Dividing by the factor gives the step: x 52 is in step 17, which wraps to bit 1 and is set,
    // while x 58 above is in step 19, bit 3, and is clear.
    for (int x : {4, 7, 16, 19, 28, 52})
        EXPECT_EQ(pixelAt(x, 20), kWhite) << x;

    renderer->clearDrawStats();
    DrawPrimitives::drawStippledLine(Vec2(5, 5), Vec2(5, 5), 3, 0x6666);
    DrawPrimitives::drawStippledLine(Vec2(0, 5), Vec2(60, 5), 0, 0x6666);
    DrawPrimitives::drawStippledLine(Vec2(0, 5), Vec2(60, 5), 3, 0);
    EXPECT_EQ(renderer->getDrawnBatches(), 0u) << "nothing to draw";
}

// Each shape of a coloured call keeps its own colour, later shapes cover
// earlier ones, all in one draw call; the draw colour stays.
TEST_F(DrawPrimitivesTest, ColouredShapesDrawInOneCallEachInItsColour)
{
    const Color4F red(1, 0, 0, 1);
    const Color4F green(0, 1, 0, 1);
    std::vector<DrawPrimitives::ColoredPoint> lines;
    const LineQuads quads(1, false);
    quads.append(Vec2(0, 10.5f), Vec2(64, 10.5f), red, lines);
    quads.append(Vec2(0, 20.5f), Vec2(64, 20.5f), green, lines);
    // Over the red line at x 30.
    quads.append(Vec2(30.5f, 0), Vec2(30.5f, 64), green, lines);
    DrawPrimitives::drawColoredTriangles(lines.data(), unsigned(lines.size()));
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(renderer->getDrawnVertices(), 18u) << "two triangles a line";
    EXPECT_EQ(pixelAt(10, 10), kRed);
    EXPECT_EQ(pixelAt(10, 20), (Pixel{{0, 255, 0, 255}}));
    EXPECT_EQ(pixelAt(30, 10), (Pixel{{0, 255, 0, 255}}));
    EXPECT_EQ(pixelAt(10, 30), kBlack);

    renderer->clearDrawStats();
    const Color4F blue(0, 0, 1, 1);
    // The long sides run where x + y is 100 for blue and 90 for red. The centre of pixel (42, 42)
    // sums to 85, inside both, so the later red wins; (54, 42) sums to 97 and is in the blue one
    // alone.
    const DrawPrimitives::ColoredPoint triangles[] = {
        {Vec2(40, 40), blue}, {Vec2(60, 40), blue}, {Vec2(40, 60), blue},
        // Over the first one's corner.
        {Vec2(40, 40), red}, {Vec2(50, 40), red}, {Vec2(40, 50), red},
    };
    DrawPrimitives::drawColoredTriangles(triangles, 6);
    DrawPrimitives::drawColoredTriangles(triangles, 0);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u) << "none for no points";
    EXPECT_EQ(pixelAt(42, 42), kRed);
    EXPECT_EQ(pixelAt(54, 42), (Pixel{{0, 0, 255, 255}}));

    DrawPrimitives::drawLine(Vec2(0, 5.5f), Vec2(64, 5.5f));
    EXPECT_EQ(pixelAt(10, 5), kWhite);
}

// Coloured shapes are written down with each point's colour, not drawn, so
// a batch whose one colour changed is a changed record.
TEST_F(DrawPrimitivesTest, ARecordingWritesColouredShapesWithTheirColours)
{
    const auto recorded = [](const Color4F& second) {
        const DrawPrimitives::ColoredPoint triangle[] = {
            {Vec2(0, 10.5f), Color4F(1, 0, 0, 1)}, {Vec2(64, 10.5f), Color4F(1, 0, 0, 1)}, {Vec2(0, 20.5f), second}};
        FrameRecord record;
        {
            // Recording lasts as long as this object does; the inner block ends it before the
            // record is handed back.
            const DrawPrimitives::Recording recording(record);
            DrawPrimitives::drawColoredTriangles(triangle, 3);
        }
        return record;
    };
    const FrameRecord green = recorded(Color4F(0, 1, 0, 1));
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    EXPECT_EQ(pixelAt(10, 10), kBlack);
    EXPECT_TRUE(recorded(Color4F(0, 1, 0, 1)).sameAs(green));
    EXPECT_FALSE(recorded(Color4F(0, 0, 1, 1)).sameAs(green));
}

// Under a recording the shapes and settings are written down, not drawn:
// the same drawing writes the same record, and each thing that would change
// the pixels changes the record.
TEST_F(DrawPrimitivesTest, ARecordingWritesTheShapesDownInsteadOfDrawingThem)
{
    struct Scene {
        Color4F colour{1, 1, 1, 1};
        Vec2 end{60, 10.5f};
        float width = 1;
        bool blending = false;
        bool smooth = false;
        float pointSize = 1;
        float shift = 0;
    };
    // Sets every setting before drawing, even those left at their defaults, so that no value from
    // an earlier scene gets into this scene's record.
    const auto draw = [&](const Scene& scene) {
        Mat4 moved;
        Mat4::createTranslation(scene.shift, 0, 0, &moved);
        director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, moved);
        DrawPrimitives::setLineWidth(scene.width);
        DrawPrimitives::setAlphaBlending(scene.blending);
        DrawPrimitives::setLineSmooth(scene.smooth);
        DrawPrimitives::setPointSize(scene.pointSize);
        DrawPrimitives::setDrawColor4F(scene.colour.r, scene.colour.g, scene.colour.b, scene.colour.a);
        DrawPrimitives::drawLine(Vec2(0, 10.5f), scene.end);
        DrawPrimitives::drawPoint(Vec2(3.5f, 3.5f));
        DrawPrimitives::drawSolidRect(Vec2(20, 20), Vec2(30, 30), Color4F(1, 0, 0, 1));
        director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    };
    const auto recorded = [&](const Scene& scene) {
        FrameRecord record;
        {
            const DrawPrimitives::Recording recording(record);
            EXPECT_TRUE(DrawPrimitives::isRecording());
            draw(scene);
        }
        EXPECT_FALSE(DrawPrimitives::isRecording());
        return record;
    };

    const FrameRecord plain = recorded(Scene{});
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    EXPECT_EQ(pixelAt(30, 10), kBlack);
    EXPECT_EQ(pixelAt(25, 25), kBlack);
    EXPECT_TRUE(recorded(Scene{}).sameAs(plain));

    const struct {
        const char* name;
        void (*change)(Scene&);
    } changes[] = {
        {"colour", [](Scene& s) { s.colour.g = 0.5f; }},
        {"a point of a line", [](Scene& s) { s.end.x = 59; }},
        {"line width", [](Scene& s) { s.width = 2; }},
        {"blending", [](Scene& s) { s.blending = true; }},
        {"smoothing", [](Scene& s) { s.smooth = true; }},
        {"point size", [](Scene& s) { s.pointSize = 2; }},
        {"model-view", [](Scene& s) { s.shift = 1; }},
    };
    for (const auto& c : changes) {
        Scene scene;
        c.change(scene);
        EXPECT_FALSE(recorded(scene).sameAs(plain)) << c.name;
    }

    // Recordings nest: the inner one ends back in the outer.
    FrameRecord outer, inner;
    {
        const DrawPrimitives::Recording outerRecording(outer);
        {
            // Opened and closed without drawing. The scene drawn after it must still go to the
            // outer record, which is then equal to the plain one with nothing missing or added.
            const DrawPrimitives::Recording innerRecording(inner);
        }
        draw(Scene{});
    }
    EXPECT_TRUE(outer.sameAs(plain));
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);

    // Afterwards the shapes are drawn again.
    draw(Scene{});
    EXPECT_EQ(pixelAt(30, 10), kWhite);
    EXPECT_EQ(pixelAt(25, 25), kRed);
    DrawPrimitives::setLineWidth(1);
    DrawPrimitives::setAlphaBlending(false);
    DrawPrimitives::setLineSmooth(false);
    DrawPrimitives::setPointSize(1);
}

// Written down in pieces, each shape tells the pixels it can touch; one that
// sets a line width stays drawn whenever any of the frame is, and a later
// one that draws with that width differs when the width does.
TEST_F(DrawPrimitivesTest, ARecordedPieceKnowsItsPixelsAndTheWidthItInherits)
{
    // The viewport and projection are given by hand, as a piece's pixels are worked out from them.
    // The projection is as wide and high as the window, so a unit is a pixel and areas compare
    // directly with the shapes' coordinates.
    const auto recorded = [](float width) {
        FrameRecord record;
        const int viewport[4] = {0, 0, kWidth, kHeight};
        record.pushViewport(viewport);
        Mat4 projection;
        Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &projection);
        record.setProjection(projection);
        const DrawPrimitives::Recording recording(record);
        record.beginPiece();
        DrawPrimitives::setLineWidth(width);
        DrawPrimitives::drawSolidRect(Vec2(10, 10), Vec2(20, 20), Color4F(1, 0, 0, 1));
        record.endPiece();
        record.beginPiece();
        DrawPrimitives::drawLine(Vec2(40, 40.5f), Vec2(50, 40.5f));
        record.endPiece();
        return record;
    };
    const FrameRecord thin = recorded(1);
    ASSERT_EQ(thin.pieces().size(), 2u);
    const FrameRecord::Piece& setter = thin.pieces()[0];
    EXPECT_TRUE(setter.keepsState);
    EXPECT_TRUE(setter.areaKnown);
    // The area may be larger than the shape but not smaller, hence the inequalities; the check
    // against 0 rules out an area that is simply the window.
    EXPECT_LE(setter.area.x0, 10);
    EXPECT_GE(setter.area.x1, 20);
    EXPECT_GT(setter.area.x0, 0) << "not the whole window";
    const FrameRecord::Piece& line = thin.pieces()[1];
    EXPECT_FALSE(line.keepsState);
    EXPECT_TRUE(line.areaKnown);
    EXPECT_LE(line.area.y0, 40);
    EXPECT_GE(line.area.y1, 41);
    EXPECT_GT(line.area.x0, 20) << "apart from the rectangle";

    // Piece 1 makes the same drawLine call in both records; with a width of 3 the difference comes
    // entirely from piece 0.
    EXPECT_TRUE(recorded(1).samePiece(1, thin, 1));
    EXPECT_FALSE(recorded(3).samePiece(1, thin, 1)) << "the inherited width changed";
    DrawPrimitives::setLineWidth(1);
}

// Calls kept under a recording draw, later and elsewhere in the drawing
// code's state, what the drawing drew: each shape with its own model-view,
// colour and point size, the settings in their place among the shapes.
TEST_F(DrawPrimitivesTest, KeptCallsDrawWhatTheDrawingDrew)
{
    // The widths 3 and 1, the size 4 and the blending each hold for one shape or a few, so a
    // replay that applied settings out of place would change the picture. The model-view is popped
    // halfway, so the later shapes use another one than the line and the point.
    const auto drawing = [&] {
        Mat4 moved;
        Mat4::createTranslation(4, 2, 0, &moved);
        director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, moved);
        DrawPrimitives::setDrawColor4F(0, 1, 0, 1);
        DrawPrimitives::setLineWidth(3);
        DrawPrimitives::drawLine(Vec2(0, 10.5f), Vec2(50, 10.5f));
        DrawPrimitives::setLineWidth(1);
        DrawPrimitives::setPointSize(4);
        DrawPrimitives::drawPoint(Vec2(40.5f, 40.5f));
        director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        DrawPrimitives::setAlphaBlending(true);
        DrawPrimitives::drawSolidRect(Vec2(20, 20), Vec2(30, 30), Color4F(1, 0, 0, 0.5f));
        DrawPrimitives::setAlphaBlending(false);
        std::vector<DrawPrimitives::ColoredPoint> line;
        LineQuads(1, false).append(Vec2(0, 50.5f), Vec2(60, 50.5f), Color4F(0, 0, 1, 1), line);
        DrawPrimitives::drawColoredTriangles(line.data(), unsigned(line.size()));
        DrawPrimitives::setPointSize(1);
    };
    // Reads the whole window. A row of four-byte pixels is a multiple of 4 bytes long, so the
    // default pack alignment adds no padding and the size is exact.
    const auto window = [] {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    drawing();
    const size_t calls = renderer->getDrawnBatches();
    const std::vector<unsigned char> drawn = window();

    // Without this clear the first drawing would still be on the window and the comparison of
    // pixels would pass with nothing replayed.
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->clearDrawStats();
    FrameRecord record;
    DrawPrimitives::CallList kept;
    {
        const DrawPrimitives::Recording recording(record, &kept);
        drawing();
    }
    EXPECT_EQ(renderer->getDrawnBatches(), 0u);
    // Elsewhere: another model-view, colour, width and point size in force.
    Mat4 elsewhere;
    Mat4::createTranslation(-7, 5, 0, &elsewhere);
    director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, elsewhere);
    // Colour, width and point size all differ from what the drawing sets for its shapes, so a call
    // that leaned on the state in force would show.
    DrawPrimitives::setDrawColor4F(1, 1, 1, 1);
    DrawPrimitives::setLineWidth(5);
    DrawPrimitives::setPointSize(9);
    kept.draw();
    director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    EXPECT_EQ(renderer->getDrawnBatches(), calls);
    EXPECT_TRUE(window() == drawn);

    kept.clear();
    EXPECT_TRUE(kept.empty());
    DrawPrimitives::setLineWidth(1);
    DrawPrimitives::setPointSize(1);
}

// A frame that differs from the last drawn one in a few places is drawn
// again only there, into the picture the renderer keeps; the window must
// then show exactly what drawing the whole frame would show. Each case
// draws a scene, changes it, draws it again (in part), reads the whole
// window back, then draws the same frame whole and compares.
#include "engine/renderer/RendererFixture.h"

#include "engine/core/Rect.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// Translucent shapes over an opaque background that covers the window, so
// that every redrawn box blends over what lies under it; the second one
// inside a group, the last ones inside a clip of the whole window.
struct DamageScene {
    Quad background = makeQuad(0, 0, 64, 64, Color4B(40, 40, 40, 255));
    Quad red = makeQuad(4, 4, 12, 12, Color4B(255, 0, 0, 128));
    Quad green = makeQuad(40, 40, 12, 12, Color4B(0, 255, 0, 128));
    Quad blue = makeQuad(10, 8, 30, 6, Color4B(0, 0, 255, 100));
    // Spans the window: any redrawn box meets it.
    Quad veil = makeQuad(0, 0, 64, 64, Color4B(255, 255, 255, 60));
    Quad clipped = makeQuad(30, 2, 8, 8, Color4B(255, 255, 0, 200));
    bool withBlue = true;
    bool blueFirst = false;
};

class RendererDamageTest : public RendererTest {
protected:
    void queue(DamageScene& scene)
    {
        initQuad(background, scene.background);
        initQuad(red, scene.red);
        initQuad(green, scene.green);
        initQuad(blue, scene.blue);
        initQuad(veil, scene.veil);
        initQuad(clipped, scene.clipped);
        if (scene.blueFirst && scene.withBlue)
            renderer->addCommand(&blue);
        renderer->addCommand(&background);
        renderer->addCommand(&red);
        group.init(0);
        renderer->addCommand(&group);
        renderer->pushGroup(group.getRenderQueueID());
        renderer->addCommand(&green);
        renderer->popGroup();
        if (!scene.blueFirst && scene.withBlue)
            renderer->addCommand(&blue);
        // A clipping node of the whole window that sets its box as it is:
        // that box must not widen a box being redrawn, or the veil would
        // blend twice outside it.
        beginClip.init(0, view);
        beginClip.func = [this](GLView* target) {
            restoreClip = target->isScissorEnabled();
            outerClip = target->getScissorRect();
            glEnable(GL_SCISSOR_TEST);
            target->setScissorInPoints(0, 0, kWidth, kHeight);
        };
        beginClip.describer = [](FrameRecord& record) { record.add(1); };
        endClip.init(0, view);
        endClip.func = [this](GLView* target) {
            if (restoreClip)
                target->setScissorInPoints(outerClip.origin.x, outerClip.origin.y, outerClip.size.width,
                                           outerClip.size.height);
            else
                glDisable(GL_SCISSOR_TEST);
        };
        endClip.describer = [](FrameRecord& record) { record.add(2); };
        renderer->addCommand(&beginClip);
        renderer->addCommand(&veil);
        renderer->addCommand(&clipped);
        renderer->addCommand(&endClip);
    }

    bool frame(DamageScene& scene)
    {
        renderer->beginFrame(true);
        queue(scene);
        renderer->render();
        return renderer->endFrame();
    }

    static std::vector<unsigned char> window()
    {
        glFinish();
        std::vector<unsigned char> pixels(size_t(kWidth * kHeight * 4));
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static long long drawnArea(const std::vector<PixelBox>& boxes)
    {
        long long area = 0;
        for (const PixelBox& box : boxes)
            area += box.area();
        return area;
    }

    QuadCommand background;
    QuadCommand red;
    QuadCommand green;
    QuadCommand blue;
    QuadCommand veil;
    QuadCommand clipped;
    GroupCommand group;
    CustomCommand beginClip;
    CustomCommand endClip;
    Rect outerClip;
    bool restoreClip = false;
};

struct Change {
    const char* name;
    std::function<void(DamageScene&)> apply;
};

TEST_F(RendererDamageTest, APartlyRedrawnFrameEqualsTheWholeFrame)
{
    const Change changes[] = {
        {"a shape moved", [](DamageScene& s) { s.green = makeQuad(44, 30, 12, 12, Color4B(0, 255, 0, 128)); }},
        {"a shape inside a group changed colour",
         [](DamageScene& s) { s.green = makeQuad(40, 40, 12, 12, Color4B(0, 0, 255, 200)); }},
        {"an overlapping shape went", [](DamageScene& s) { s.withBlue = false; }},
        {"an overlapping shape went under the background", [](DamageScene& s) { s.blueFirst = true; }},
        {"a shape under the clip changed", [](DamageScene& s) { s.red = makeQuad(4, 4, 12, 12, Color4B(9, 9, 9, 90)); }},
        {"a clipped shape moved", [](DamageScene& s) { s.clipped = makeQuad(20, 20, 6, 6, Color4B(255, 255, 0, 200)); }},
    };
    // A window that keeps its frames is drawn into in the boxes only; else
    // the kept picture is, and the window is given all of it.
    for (const bool keeps : {false, true}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + (keeps ? ", the window keeps its frames" : ", it swaps"));
            renderer->setWindowKeepsFrames(keeps);
            renderer->forgetLastFrame();
            DamageScene scene;
            ASSERT_TRUE(frame(scene));
            change.apply(scene);
            if (!keeps) {
                glClearColor(1, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            ASSERT_TRUE(frame(scene));
            const long long partArea = drawnArea(renderer->getDrawnBoxes());
            EXPECT_GT(partArea, 0);
            EXPECT_LT(partArea, kWidth * kHeight / 2) << "drawn in part";
            const std::vector<unsigned char> part = window();

            renderer->forgetLastFrame();
            ASSERT_TRUE(frame(scene));
            EXPECT_EQ(drawnArea(renderer->getDrawnBoxes()), kWidth * kHeight) << "drawn whole";
            EXPECT_TRUE(part == window());
        }
    }
}

// The window is read back whole after a frame drawn in part, and a frame
// that did not change leaves the window's picture as it was.
TEST_F(RendererDamageTest, TheWindowShowsTheWholePictureAfterAFrameDrawnInPart)
{
    DamageScene scene;
    ASSERT_TRUE(frame(scene));
    const std::vector<unsigned char> first = window();
    scene.red = makeQuad(4, 4, 12, 12, Color4B(255, 0, 0, 129));
    ASSERT_TRUE(frame(scene));
    EXPECT_LT(drawnArea(renderer->getDrawnBoxes()), kWidth * kHeight / 2);
    const std::vector<unsigned char> second = window();
    // Only the red square's pixels differ, and the rest is there.
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += first[i] != second[i];
    EXPECT_GT(differing, 0u);
    EXPECT_LE(differing, size_t(12 * 12 * 4));
    EXPECT_FALSE(frame(scene));
}

// A window whose back buffer keeps its frames is given only the boxes that
// changed: outside them it keeps what it held, inside it gets the new frame.
// A window that swaps its buffers is given the whole picture.
TEST_F(RendererDamageTest, OnlyAWindowThatKeepsItsFramesIsGivenJustTheChangedBoxes)
{
    for (const bool keeps : {true, false}) {
        SCOPED_TRACE(keeps ? "keeps its frames" : "swaps");
        renderer->setWindowKeepsFrames(keeps);
        renderer->forgetLastFrame();
        DamageScene scene;
        ASSERT_TRUE(frame(scene));
        scene.green = makeQuad(44, 30, 12, 12, Color4B(0, 255, 0, 128));
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(frame(scene));
        const std::vector<PixelBox> boxes = renderer->getDrawnBoxes();
        ASSERT_LT(drawnArea(boxes), kWidth * kHeight / 2);
        const std::vector<unsigned char> given = window();

        renderer->forgetLastFrame();
        ASSERT_TRUE(frame(scene));
        const std::vector<unsigned char> whole = window();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const PixelBox& box) {
                    return box.meets({x, y, x + 1, y + 1});
                });
                const size_t at = size_t(y * kWidth + x) * 4;
                const std::vector<unsigned char> pixel(given.begin() + long(at), given.begin() + long(at) + 4);
                const std::vector<unsigned char> expected =
                    keeps && !inside ? std::vector<unsigned char>{255, 0, 0, 255}
                                     : std::vector<unsigned char>(whole.begin() + long(at), whole.begin() + long(at) + 4);
                ASSERT_EQ(pixel, expected) << "at " << x << ", " << y;
            }
        }
    }
}

// A forgotten frame (exposed, resized, read back) and a change of the clear
// colour are drawn whole.
TEST_F(RendererDamageTest, AForgottenFrameOrANewClearColourIsDrawnWhole)
{
    const std::vector<std::function<void(DamageScene&)>> wholeChanges = {
        [this](DamageScene&) { renderer->forgetLastFrame(); },
        [this](DamageScene&) { renderer->setClearColor(Color4F(0, 0, 1, 1)); },
    };
    for (size_t i = 0; i < wholeChanges.size(); ++i) {
        SCOPED_TRACE(i);
        renderer->setClearColor(Color4F(0, 0, 0, 1));
        renderer->forgetLastFrame();
        DamageScene scene;
        ASSERT_TRUE(frame(scene));
        wholeChanges[i](scene);
        ASSERT_TRUE(frame(scene));
        EXPECT_EQ(drawnArea(renderer->getDrawnBoxes()), kWidth * kHeight);
    }
}

}  // namespace

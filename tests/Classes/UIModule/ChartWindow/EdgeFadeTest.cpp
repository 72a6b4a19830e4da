// A chart view's soft edges: the same pixels as the gradient layer they
// stand for, and one draw call for both edges of a view.

#include "ChartFixture.h"

#include "Classes/UIModule/ChartWindow/EdgeFade.h"
#include "engine/core/ChangeMark.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"

#include <GL/gl.h>

#include <vector>

using namespace engine;

namespace {

class EdgeFadeTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // A backdrop of bars in two colours, so that every blend shows.
        backdrop = Node::create();
        for (int i = 0; i < 8; ++i) {
            LayerColor* bar = LayerColor::create(i % 2 == 0 ? Color4B(20, 30, 40, 255) : Color4B(230, 220, 90, 255),
                                                 100, 600);
            bar->setPosition(float(i * 100), 0);
            backdrop->addChild(bar);
        }
        scene->addChild(backdrop, 5000);
    }

    void TearDown() override
    {
        backdrop->removeFromParent();
        ChartTest::TearDown();
    }

    // The colours of the whole window read back with these nodes over the
    // backdrop (the window's alpha follows the blend of the call that drew
    // a pixel, not what it shows).
    std::vector<unsigned char> frameWith(const std::vector<Node*>& nodes)
    {
        for (Node* node : nodes)
            backdrop->addChild(node, 1);
        // Drawn whole whatever the window showed before: it is read back.
        Renderer* renderer = director->getRendererForView(mainView);
        renderer->forgetLastFrame();
        ChangeMark::mark();
        director->drawScene();
        glFinish();
        calls = renderer->getDrawnBatches();
        std::vector<unsigned char> pixels(64 * 64 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        for (Node* node : nodes)
            node->removeFromParent();
        return pixels;
    }

    Node* backdrop = nullptr;
    size_t calls = 0;
};

}  // namespace

TEST_F(EdgeFadeTest, EachSideShowsWhatTheGradientLayerShowed)
{
    const struct {
        const char* name;
        EdgeFade::Side side;
        Vec2 along;
        Color3B colour;
        Size size;
        Vec2 at;
    } cases[] = {
        {"left, dark", EdgeFade::Side::kLeft, Vec2(1, 0), Color3B(16, 18, 24), Size(330, 600), Vec2(0, 0)},
        {"left, light", EdgeFade::Side::kLeft, Vec2(1, 0), Color3B(250, 128, 3), Size(700, 450), Vec2(60, 0)},
        {"top, dark", EdgeFade::Side::kTop, Vec2(0, -1), Color3B(16, 18, 24), Size(740, 260), Vec2(0, 0)},
        {"top, light", EdgeFade::Side::kTop, Vec2(0, -1), Color3B(250, 128, 3), Size(700, 600), Vec2(30, 0)},
    };
    const std::vector<unsigned char> bare = frameWith({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Color3B& k = c.colour;
        LayerGradient* layer = LayerGradient::create(Color4B(k.r, k.g, k.b, 255), Color4B(k.r, k.g, k.b, 0), c.along);
        EdgeFade* fade = EdgeFade::create(c.side, Color3B(1, 2, 3));
        ASSERT_NE(fade, nullptr);
        // Sized and coloured after it was made, as a view's skin and layout do.
        fade->setColor(k);
        for (Node* node : std::vector<Node*>{layer, fade}) {
            node->setContentSize(c.size);
            node->setPosition(c.at);
        }
        const std::vector<unsigned char> expected = frameWith({layer});
        const std::vector<unsigned char> shown = frameWith({fade});
        EXPECT_NE(shown, bare);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(EdgeFadeTest, AViewsTwoEdgesAreOneDrawCall)
{
    EdgeFade* left = EdgeFade::create(EdgeFade::Side::kLeft, Color3B(16, 18, 24));
    EdgeFade* top = EdgeFade::create(EdgeFade::Side::kTop, Color3B(16, 18, 24));
    left->setContentSize(Size(80, 600));
    top->setContentSize(Size(800, 80));
    top->setPosition(0, 520);
    frameWith({left});
    const size_t one = calls;
    frameWith({left, top});
    EXPECT_EQ(calls, one);
}

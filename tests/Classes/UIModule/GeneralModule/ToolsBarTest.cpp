/*
 * Checks a ToolsBar in two ways: through its getters and clicks in a running scene, and by drawing
 * one into a small window and reading pixels back. In the first way a bar is put in the scene,
 * filled through addTool with callbacks that record the pressed tool's tag, and asked for its
 * sizes, positions, tips, opacity, listening state and skin colours. The drawing test uses no
 * scene: it hands the bar its view, visits it and renders by itself.
 */
#include "WidgetFixture.h"
#include "engine/renderer/RendererFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/ToolsBar.h"
#include "engine/core/Configuration.h"
#include "engine/renderer/GPUInfoReader.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <vector>

using namespace engine;

namespace {

class ToolsBarTest : public WidgetTest {
protected:
    // The bar joins the running scene because clicks travel from the main view to the nodes there.
    ToolsBar* addBar(const Size& size, int orientation)
    {
        ToolsBar* bar = ToolsBar::create(size, orientation);
        scene->addChild(bar);
        return bar;
    }

    // Adds one tool for each size, in order. A second call appends, so a test can change a setting
    // of the bar between two calls. The callback notes tags, not indices.
    void addTools(ToolsBar* bar, const std::vector<Size>& sizes)
    {
        for (const Size& size : sizes)
            bar->addTool("btnTop.png", "btnTop_sel.png", Color3B(1, 2, 3), size,
                         [this](PanelButton* tool) { clicked.push_back(tool->getTag()); }, "openFolder");
    }

    // Relies on the stencil's first child being a Scale9Sprite, as the static cast checks nothing
    // at run time.
    static Scale9Sprite* stencilImage(ToolsBar* bar)
    {
        return static_cast<Scale9Sprite*>(bar->getStencil()->getChildren().at(0));
    }

    std::vector<int> clicked;
};

TEST_F(ToolsBarTest, AColumnGrowsDownwardsFromTheTop)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    ASSERT_NE(bar, nullptr);
    addTools(bar, {Size(40, 40), Size(40, 40), Size(40, 40)});
    // Three tools of 40 make the content 120 high, and the stencil and background follow it, while
    // the bar size keeps the 200 given at creation.
    EXPECT_TRUE(bar->getContentSize().equals(Size(40, 120)));
    EXPECT_TRUE(bar->getBarSize().equals(Size(40, 200)));
    EXPECT_TRUE(stencilImage(bar)->getContentSize().equals(Size(40, 120)));
    EXPECT_TRUE(bar->getBackground()->getContentSize().equals(Size(40, 120)));
    // The first centre lies half a tool below the top, 120 - 20 = 100, and the next ones 40 lower
    // each. Tags count from 1, indices from 0.
    const float ys[] = {100, 60, 20};
    for (int i = 0; i < 3; ++i) {
        PanelButton* tool = bar->getItem(i);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->getTag(), i + 1);
        EXPECT_TRUE(tool->getPosition().equals(Vec2(20, ys[i])));
    }
    // Tools are centred on their places: the middle one answers at its
    // centre.
    bar->setPosition(300, 200);
    // 300 + 20 and 200 + 60: the bar's position plus the middle tool's place.
    click(320, 260);
    EXPECT_EQ(clicked, (std::vector<int>{2}));
}

TEST_F(ToolsBarTest, ARowGrowsRightwardsFromTheLeft)
{
    ToolsBar* bar = addBar(Size(300, 30), ToolsBar::kRow);
    addTools(bar, {Size(30, 30), Size(50, 30)});
    // The widths add up, 30 + 50 = 80, and the second centre is the first width plus half its own,
    // 30 + 25 = 55.
    EXPECT_TRUE(bar->getContentSize().equals(Size(80, 30)));
    EXPECT_TRUE(bar->getItem(0)->getPosition().equals(Vec2(15, 15)));
    EXPECT_TRUE(bar->getItem(1)->getPosition().equals(Vec2(55, 15)));
}

TEST_F(ToolsBarTest, ItemsOutOfRangeAreNull)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    addTools(bar, {Size(40, 40), Size(40, 40), Size(40, 40)});
    EXPECT_EQ(bar->getItem(-1), nullptr);
    // Three tools have the indices 0 to 2, so 3 is the first one past the end although a tool has
    // the tag 3.
    EXPECT_EQ(bar->getItem(3), nullptr);
    EXPECT_EQ(bar->getTools().size(), 3u);
    // Appending a null tool is ignored and leaves no empty place in the list.
    bar->appendTool(nullptr, nullptr, "");
    EXPECT_EQ(bar->getTools().size(), 3u);
}

TEST_F(ToolsBarTest, TheBarsOpacityLeavesTheButtons)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    addTools(bar, {Size(40, 40)});
    bar->setOpacity(100);
    // The background takes the opacity. The displayed value of the button is checked too, since a
    // parent's opacity could reach it there without changing its own.
    EXPECT_EQ(bar->getBackground()->getOpacity(), 100);
    EXPECT_EQ(bar->getItem(0)->getOpacity(), 255);
    EXPECT_EQ(bar->getItem(0)->getDisplayedOpacity(), 255);
}

TEST_F(ToolsBarTest, ToolsShowTheirTooltipWhenTipsAreOn)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    addTools(bar, {Size(40, 40)});
    // The setting counts when a tool is added: the first tool keeps its tip, the second gets mode
    // 0 and no entry.
    bar->setTipsShown(0);
    addTools(bar, {Size(40, 40)});
    EXPECT_EQ(bar->getItem(0)->getTipsMode(), 1);
    ASSERT_NE(bar->getItem(0)->getTipsEntry(), nullptr);
    EXPECT_EQ(bar->getItem(0)->getTipsEntry()->getKey(), "openFolder");
    EXPECT_EQ(bar->getItem(1)->getTipsMode(), 0);
    EXPECT_EQ(bar->getItem(1)->getTipsEntry(), nullptr);
}

TEST_F(ToolsBarTest, HidingTheBarSwitchesItsButtonsOff)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    addTools(bar, {Size(40, 40), Size(40, 40)});
    bar->hideBar();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->isButtonsEnabled());
    EXPECT_FALSE(bar->getItem(1)->isTouchListening());
    bar->showBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->getItem(1)->isTouchListening());
    EXPECT_TRUE(bar->getItem(1)->isMouseListening());
}

TEST_F(ToolsBarTest, TheSkinColoursBackgroundFramesAndImages)
{
    ToolsBar* bar = addBar(Size(40, 200), ToolsBar::kColumn);
    addTools(bar, {Size(40, 40)});
    PanelButton* plain = PanelButton::createWithFiles("btnTop.png", "btnTop_sel.png", Color3B(1, 2, 3), Size(40, 40));
    plain->setImageColor(Color3B(9, 9, 9));
    // This button is made outside the bar, so it joins the tools but not the coloured ones.
    bar->appendTool(plain, nullptr, "");
    // The skin is applied after the button got its own image colour, so the pass had its chance to
    // overwrite it.
    SkinNode::applySkinToAll();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(bar->getBackground()->getColor() == skin[7]);
    for (PanelButton* tool : bar->getTools())
        EXPECT_TRUE(tool->getCaptionNode()->getColor() == skin[8]);
    EXPECT_TRUE(bar->getItem(0)->getNormalImage()->getColor() == skin[5]);
    EXPECT_TRUE(bar->getItem(0)->getSelectedImage()->getColor() == skin[5]);
    // Only the bar's own buttons follow the skin with their images.
    EXPECT_TRUE(plain->getNormalImage()->getColor() == Color3B(9, 9, 9));
    EXPECT_EQ(bar->getColoredTools().size(), 1u);
}

// Bars drawn into a real window of 64 x 64 pixels at one pixel a point,
// cleared to black, and read back.
class ToolsBarDrawTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The sheet's picture becomes a texture only within the context's
        // limits.
        Configuration::getInstance()->gatherGPUInfo(readGPUInfo());
        ASSERT_TRUE(loadImageSheet(1.0f));
    }
    void TearDown() override
    {
        // The frame and the sprite caches go before the base fixture takes down what they were
        // made with.
        clearFrame();
        releaseSpriteCaches();
        RendererTest::TearDown();
    }
};

TEST_F(ToolsBarDrawTest, EverythingIsClippedToTheRoundedShape)
{
    // A row of one 40 x 56 tool at (4, 4): the bar is as large.
    ToolsBar* bar = ToolsBar::create(Size(40, 56), ToolsBar::kRow);
    ASSERT_NE(bar, nullptr);
    bar->addTool("btnTop.png", "btnTop_sel.png", Color3B(1, 2, 3), Size(40, 56), nullptr, "");
    bar->setPosition(4, 4);
    bar->setGLView(view);
    bar->visit(renderer.get(), Mat4::IDENTITY, 0);
    renderer->render();

    const Color3B& colour = SkinDataBase::getCurColor(7);
    const Pixel background{{colour.r, colour.g, colour.b, 255}};
    const Pixel black{{0, 0, 0, 255}};
    // With a background close to black the corner checks below could not tell a clipped pixel from
    // a drawn one.
    ASSERT_FALSE(near(background, black));
    // Along the edges away from the corners the background shows; the
    // rounded corners and the window beside the bar keep the clear colour.
    for (const Vec2& edge : {Vec2(24, 5), Vec2(24, 58), Vec2(5, 30), Vec2(42, 30)})
        EXPECT_TRUE(near(pixelAt(int(edge.x), int(edge.y)), background)) << edge.x << ", " << edge.y;
    // The bar covers x 4 to 43 and y 4 to 59, so the first four points are its outermost corner
    // pixels and the last two lie outside it.
    for (const Vec2& corner : {Vec2(4, 4), Vec2(43, 4), Vec2(4, 59), Vec2(43, 59), Vec2(50, 30), Vec2(24, 62)})
        EXPECT_TRUE(near(pixelAt(int(corner.x), int(corner.y)), black)) << corner.x << ", " << corner.y;
}

}  // namespace

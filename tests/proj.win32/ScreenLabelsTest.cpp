// The labels the program tells the screen walk it shows: a plate drawn
// later hides what lies under it when too little shows through to read, and
// a label on such a plate inside a drawing view is a tag on its plate.

#include "Classes/ShellFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/MainScene.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "proj.win32/ScreenLabels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;

// Whether the lines name the text, and whether as a tag on its plate.
bool listed(const std::string& lines, const std::string& text, bool* onPlate = nullptr)
{
    const size_t at = lines.find('\t' + text + '\t');
    if (at == std::string::npos)
        return false;
    if (onPlate != nullptr)
        *onPlate = lines.compare(at + text.size() + 2, 1, "1") == 0;
    return true;
}

class ScreenLabelsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadMainFont());
        scene = MainScene::getInstance();
        director->pushScene(scene);
        director->drawScene();
    }

    engine::Label* label(const char* text, engine::Node* parent, Vec2 at)
    {
        engine::Label* made = engine::Label::createWithTTF(text, Quorvan::MainFontFile, 14);
        made->setAnchorPoint(Vec2(0, 0));
        made->setPosition(at);
        parent->addChild(made);
        return made;
    }

    MainScene* scene = nullptr;
};

// The chart's pointer price (its box at 220 of 255) over the last-price
// tag: the tag's figure is out of view and the pointer's is on its plate,
// listed with the plate's box; under a veil that lets half through the
// figure still shows.
TEST_F(ScreenLabelsTest, ANearlyOpaquePlateHidesTheLabelUnderIt)
{
    struct Case {
        uint8_t opacity;
        bool hides;
    };
    for (const Case c : {Case{220, true}, Case{255, true}, Case{128, false}}) {
        SCOPED_TRACE(int(c.opacity));
        DrawingView* view = DrawingView::create();
        view->setContentSize(engine::Size(400, 200));
        scene->addChild(view);
        label("2381.89", view, Vec2(100, 100));
        engine::Sprite* plate = engine::Sprite::create();
        plate->setTextureRect(engine::Rect(0, 0, 120, 40));
        plate->setOpacity(c.opacity);
        plate->setPosition(Vec2(90, 90));
        plate->setAnchorPoint(Vec2(0, 0));
        view->addChild(plate);
        label("2382.88", plate, Vec2(5, 5));

        const std::string lines = ScreenLabels::describeShownLabels();
        bool onPlate = false;
        EXPECT_EQ(listed(lines, "2381.89"), !c.hides) << lines;
        ASSERT_TRUE(listed(lines, "2382.88", &onPlate)) << lines;
        EXPECT_EQ(onPlate, c.hides) << lines;
        // A tag stands for its plate (120 x 40 at 90, 90 from the bottom of
        // the 600 high window), which covers more than its text.
        EXPECT_EQ(lines.find("90\t470\t120\t40\t") != std::string::npos, c.hides) << lines;
        view->removeFromParent();
    }
}

}  // namespace

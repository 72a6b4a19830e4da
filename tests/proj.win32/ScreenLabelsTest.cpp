// The labels the program tells the screen walk it shows: a plate drawn
// later hides what lies under it when too little shows through to read, a
// label on such a plate inside a drawing view is a tag on its plate, and a
// notification or a tooltip over the scene stands over it as a popup does.

#include "Classes/ShellFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/MainScene.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/PopuPanel/RemindTextPanel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "proj.win32/ScreenLabels.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// The popup a listed label stands in: its box and class name, or "-".
std::string popupOf(const std::string& lines, const std::string& text)
{
    const size_t end = lines.find('\t' + text + '\t');
    if (end == std::string::npos)
        return "";
    const size_t start = lines.rfind('\n', end) + 1;
    std::vector<std::string> fields;
    for (size_t at = start; at <= end; at = lines.find('\t', at) + 1)
        fields.push_back(lines.substr(at, lines.find('\t', at) - at));
    // left, top, width, height, colour, the popup's four, its name.
    return fields.size() >= 10 ? fields[5] + " " + fields[6] + " " + fields[7] + " " + fields[8] + " " + fields[9]
                               : "";
}

// A notification of the stack and the window's tooltip stand over the
// scene as popups: each its own, the tooltip's box its frame; a chart's
// tip inside a drawing view marks a bar and stays the window's.
TEST_F(ScreenLabelsTest, ANotificationAndATooltipStandOverTheSceneAsPopups)
{
    ASSERT_NO_FATAL_FAILURE(loadImageSheet());
    struct Case {
        const char* name;
        std::function<engine::Node*(const std::string& text)> make;
        bool inView;
        bool popup;
    };
    const Case cases[] = {
        {"a notification", [](const std::string& text) -> engine::Node* { return RemindTextPanel::create(text, 300); },
         false, true},
        {"a tooltip over the scene",
         [](const std::string& text) -> engine::Node* {
             TipFrameLabel* tip = TipFrameLabel::create("tipsArrow.png", "whiteFrame.png", 11, engine::Size(100, 20));
             if (tip != nullptr)
                 tip->showText(text, 2);
             return tip;
         },
         false, true},
        {"a chart's tip",
         [](const std::string& text) -> engine::Node* {
             TipFrameLabel* tip = TipFrameLabel::create("tipsArrow.png", "whiteFrame.png", 11, engine::Size(100, 20));
             if (tip != nullptr)
                 tip->showText(text, 2);
             return tip;
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingView* view = DrawingView::create();
        view->setContentSize(engine::Size(400, 200));
        scene->addChild(view);
        engine::Node* shown = c.make("2386.40");
        ASSERT_NE(shown, nullptr);
        shown->setPosition(Vec2(150, 100));
        (c.inView ? static_cast<engine::Node*>(view) : static_cast<engine::Node*>(scene))->addChild(shown, 100);

        const std::string lines = ScreenLabels::describeShownLabels();
        const std::string popup = popupOf(lines, "2386.40");
        ASSERT_FALSE(popup.empty()) << lines;
        EXPECT_EQ(popup.substr(popup.rfind(' ') + 1) != "-", c.popup) << popup;
        if (auto* tip = dynamic_cast<TipFrameLabel*>(shown); tip != nullptr && c.popup) {
            // The frame's box (the text's size and a margin), not the
            // tooltip's own empty one.
            const engine::Size frame = tip->getFrame()->getContentSize();
            int left = 0, top = 0, width = 0, height = 0;
            std::istringstream(popup) >> left >> top >> width >> height;
            EXPECT_NEAR(width, frame.width, 1) << popup;
            EXPECT_NEAR(height, frame.height, 1) << popup;
        }
        shown->removeFromParent();
        view->removeFromParent();
    }
}

}  // namespace

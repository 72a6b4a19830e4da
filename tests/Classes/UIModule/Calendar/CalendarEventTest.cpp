/*
 * Checks how CalendarEvent turns touches and mouse moves into press and hover state, and how
 * CaImageButton builds its two images and its click on them. LoggingNode writes each overridden
 * call into a log, so a test can compare the exact order of calls after a simulated press, release
 * or move. The button tests share a fixture that places a button of 40 by 20 at (200, 200) and
 * counts its clicks. The last id given out is static state, which the test that changes it sets
 * back.
 */
#include "DateControlsFixture.h"

#include "Classes/UIModule/Calendar/CaImageButton.h"
#include "Classes/UIModule/Calendar/CalendarEvent.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// Logs what reaches the overridable operations.
class LoggingNode : public CalendarEvent {
public:
    // The node is autoreleased, so a caller has to add it to the scene to keep it beyond the
    // current frame.
    static LoggingNode* make()
    {
        auto* node = new LoggingNode();
        node->init();
        node->autorelease();
        node->setContentSize(Size(50, 50));
        node->setPosition(100, 100);
        node->setTouchEnabled(true, false);
        node->setMouseEnabled(true);
        return node;
    }
    bool onHoverEnter(const Vec2&) override { return add("enter"); }
    void onHoverLeave(const Vec2&) override { add("leave"); }
    // Notes the verdict and then hands it to the base class, so the press goes on as it would
    // without the log.
    bool claimResult(engine::Touch* touch, engine::Event* event, bool hit) override
    {
        add(hit ? "hit" : "miss");
        return CalendarEvent::claimResult(touch, event, hit);
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { add("ended"); }

    bool add(const std::string& entry)
    {
        log.push_back(entry);
        return true;
    }
    std::vector<std::string> log;
};

// A sprite without a picture, which gets its size from the texture rect alone; the button tests
// rely on that size.
engine::Sprite* block(float width, float height)
{
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTextureRect(engine::Rect(0, 0, width, height));
    return sprite;
}

using CalendarEventTest = DateControlsTest;

TEST_F(CalendarEventTest, APressCountsOnlyOnTheVisibleNodeInsideAVisibleClipNode)
{
    enum Clip { kNoClip, kClip, kHiddenClip };
    struct Case {
        const char* name;
        bool visible;
        Clip clip;
        Vec2 at;
        std::vector<std::string> log;
    };
    // The log tells three outcomes apart. A press that counts gives "hit" and later "ended"; one
    // beside the node or on a hidden node still reaches claimResult, as "miss"; one refused
    // because of the clip node does not get that far and leaves the log empty.
    const std::vector<Case> cases = {
        {"inside", true, kNoClip, {125, 125}, {"hit", "ended"}},
        {"outside", true, kNoClip, {300, 300}, {"miss"}},
        {"hidden node", false, kNoClip, {125, 125}, {"miss"}},
        {"inside the clip node", true, kClip, {110, 110}, {"hit", "ended"}},
        {"outside the clip node", true, kClip, {140, 140}, {}},
        {"hidden clip node", true, kHiddenClip, {110, 110}, {}},
    };
    for (const Case& c : cases) {
        LoggingNode* node = LoggingNode::make();
        scene->addChild(node);
        engine::Node* clip = engine::Node::create();
        // Node and clip node both stand at (100, 100), 50 and 20 wide, so (110, 110) meets both,
        // while (140, 140) misses the clip node.
        clip->setContentSize(Size(20, 20));
        clip->setPosition(100, 100);
        scene->addChild(clip);
        if (c.clip != kNoClip)
            node->setClipNode(clip);
        clip->setVisible(c.clip != kHiddenClip);
        node->setVisible(c.visible);
        press(c.at.x, c.at.y);
        // Two entries occur just in the cases with "hit" and "ended", so the size of the expected
        // log also says whether the node should be pressed.
        EXPECT_EQ(node->isPressed(), c.log.size() == 2) << c.name;
        release(c.at.x, c.at.y);
        EXPECT_EQ(node->log, c.log) << c.name;
        EXPECT_FALSE(node->isPressed()) << c.name;
        // Both go before the next case, or the old node would receive its press as well.
        node->removeFromParent();
        clip->removeFromParent();
    }
}

TEST_F(CalendarEventTest, TheHoverFollowsThePointerEvenWhileHidden)
{
    LoggingNode* node = LoggingNode::make();
    scene->addChild(node);
    node->setVisible(false);
    moveMouse(120, 120);
    EXPECT_TRUE(node->isHovering());
    moveMouse(130, 130);
    moveMouse(300, 300);
    EXPECT_FALSE(node->isHovering());
    // Two moves inside give one "enter": the call marks the crossing of the edge, not each move.
    EXPECT_EQ(node->log, (std::vector<std::string>{"enter", "leave"}));
}

TEST_F(CalendarEventTest, IdsRunUpTo8000001ThenStartAgainAtOne)
{
    // The next id is the last one plus one, so the first node gets 8000001, the highest id, and
    // the second starts again at 1.
    CalendarEvent::setLastId(8000000);
    CalendarEvent last;
    CalendarEvent next;
    EXPECT_EQ(last.getId(), 8000001);
    EXPECT_EQ(next.getId(), 1);
    // The counter outlives this test, so it is set back for those that follow.
    CalendarEvent::setLastId(0);
}

class CaImageButtonTest : public DateControlsTest {
protected:
    void SetUp() override
    {
        DateControlsTest::SetUp();
        normal = block(40, 20);
        hover = block(40, 20);
        button = CaImageButton::create(normal, hover);
        ASSERT_NE(button, nullptr);
        button->setPosition(200, 200);
        scene->addChild(button);
        target = engine::Node::create();
        button->setClickCallback(target, [this](CaImageButton* clicked) {
            EXPECT_EQ(clicked, button);
            ++clicks;
        });
    }

    engine::Sprite* normal = nullptr;
    engine::Sprite* hover = nullptr;
    CaImageButton* button = nullptr;
    engine::Node* target = nullptr;
    int clicks = 0;
};

TEST_F(CaImageButtonTest, ItTakesTheNormalImagesSizeWithBothImagesCentred)
{
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    // Half of 40 by 20, in the button's own coordinates.
    EXPECT_EQ(normal->getPosition(), Vec2(20, 10));
    EXPECT_EQ(hover->getPosition(), Vec2(20, 10));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(hover->isVisible());
}

TEST_F(CaImageButtonTest, AReleaseOutsideRestoresTheNormalImageAndCallsNothing)
{
    press(210, 210);
    EXPECT_TRUE(hover->isVisible());
    EXPECT_FALSE(normal->isVisible());
    release(300, 300);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(hover->isVisible());
    EXPECT_EQ(clicks, 0);
}

TEST_F(CaImageButtonTest, AReleaseInsideCallsOnceAndShowsTheNormalImageUnderThePointer)
{
    moveMouse(210, 210);
    EXPECT_TRUE(hover->isVisible());
    click(210, 210);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(hover->isVisible());
    // The hover look comes back only after the pointer leaves and enters.
    moveMouse(215, 215);
    EXPECT_FALSE(hover->isVisible());
    moveMouse(300, 300);
    moveMouse(215, 215);
    EXPECT_TRUE(hover->isVisible());
}

TEST_F(CaImageButtonTest, WithoutATargetAClickCallsNothing)
{
    // The callback itself is valid here; the null target alone is enough to keep it from being
    // called.
    button->setClickCallback(nullptr, [this](CaImageButton*) { ++clicks; });
    click(210, 210);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CalendarEventTest, AnUnknownFrameGivesTheTipPicture)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Makes sure the tip frame is loaded, since the comparison below would mean nothing against a
    // null frame.
    ASSERT_NE(cache->getSpriteFrameByName("rili_event_tip.png"), nullptr);
    engine::Sprite* fallback = createSpriteWithFallback("no_such_frame.png");
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->isFrameDisplayed(cache->getSpriteFrameByName("rili_event_tip.png")));
    engine::Sprite* known = createSpriteWithFallback("whiteFrame.png");
    ASSERT_NE(known, nullptr);
    EXPECT_TRUE(known->isFrameDisplayed(cache->getSpriteFrameByName("whiteFrame.png")));
}

}  // namespace

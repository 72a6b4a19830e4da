/*
 * Drives a CPanelBase through HalfPanel, a subclass that claims presses over its upper half. The
 * panel and a listener behind it write into one log owned by the fixture, so the entries show who
 * received a press. A panel has to be in the scene before touch listening takes effect, and its
 * animations are checked after the test has moved the clock.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/CPanelBase.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A panel that claims the touches over its upper half and notes the sizes it
// is given.
class HalfPanel : public CPanelBase {
public:
    // Returns null when initPanel fails, deleting the panel directly because it has not been
    // autoreleased yet. On success the caller has to add the panel to a parent to keep it alive.
    static HalfPanel* create(Log& log, float width, float height)
    {
        auto* panel = new HalfPanel(log);
        if (!panel->initPanel(Color3B(30, 34, 40), width, height)) {
            delete panel;
            return nullptr;
        }
        panel->autorelease();
        return panel;
    }

    void initContent() override { log.push_back("content"); }
    // Records the size without handing it to the base class, so this call leaves the content size
    // used by the touch check unchanged.
    void setPanelSize(float width, float height) override { sizes.push_back(Size(width, height)); }
    bool onTouchBegan(Touch* touch, Event*) override
    {
        const Vec2 point = convertToNodeSpace(touch->getLocation());
        // The lower bounds count as inside and the upper ones do not: a 200 x 100 panel claims x
        // from 0 up to 200 and y from 50 up to 100.
        const bool claimed = point.x >= 0 && point.x < getContentSize().width && point.y >= getContentSize().height / 2 &&
                             point.y < getContentSize().height;
        if (claimed)
            log.push_back("panel");
        return claimed;
    }

    std::vector<Size> sizes;

private:
    explicit HalfPanel(Log& log) : log(log) {}
    Log& log;
};

class CPanelBaseTest : public WidgetTest {
protected:
    HalfPanel* addPanel()
    {
        HalfPanel* panel = HalfPanel::create(log, 200, 100);
        panel->setAnchorPoint(Vec2::ZERO);
        panel->setPosition(100, 100);
        scene->addChild(panel, 1);
        return panel;
    }

    void listenBeneath()
    {
        auto* listener = EventListenerTouchOneByOne::create(mainView);
        listener->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("beneath");
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, listener, 10);
    }

    Log log;
};

TEST_F(CPanelBaseTest, IsAPlainRectangleOfItsColourAndSize)
{
    HalfPanel* panel = addPanel();
    EXPECT_EQ(log, (Log{"content"}));
    EXPECT_TRUE(panel->getContentSize().equals(Size(200, 100)));
    EXPECT_TRUE(panel->getColor() == Color3B(30, 34, 40));
    EXPECT_TRUE(panel->isShown());
    panel->onHide();
    EXPECT_FALSE(panel->isShown());
    EXPECT_FALSE(panel->isVisible());
    panel->onShow();
    EXPECT_TRUE(panel->isShown());
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(CPanelBaseTest, ATouchItClaimsReachesNothingBeneath)
{
    HalfPanel* panel = addPanel();
    listenBeneath();
    panel->setTouchEnabled(true);
    log.clear();
    // With the panel's corner at (100, 100) this press is at (50, 80) inside it, above the middle
    // at 50. The later one is at (50, 20) and passes through.
    click(150, 180);
    EXPECT_EQ(log, (Log{"panel"}));
    log.clear();
    click(150, 120);
    EXPECT_EQ(log, (Log{"beneath"}));
}

TEST_F(CPanelBaseTest, ItKeepsNoWishForItsListener)
{
    HalfPanel* panel = HalfPanel::create(log, 200, 100);
    // Without a window nothing is registered or remembered.
    panel->setTouchEnabled(true);
    EXPECT_FALSE(panel->isTouchListening());
    scene->addChild(panel);
    // Adding the panel to the scene does not replay the earlier call, so touches have to be
    // enabled again.
    EXPECT_FALSE(panel->isTouchListening());
    panel->setTouchEnabled(true);
    EXPECT_TRUE(panel->isTouchListening());
    panel->setTouchEnabled(false);
    EXPECT_FALSE(panel->isTouchListening());
}

TEST_F(CPanelBaseTest, AnimatesToAPlaceAndASizeInWholePoints)
{
    HalfPanel* panel = addPanel();
    // Halfway from 200 to 101 is 150.5 and from 100 to 51 is 75.5, so whole sizes need rounding on
    // the way.
    panel->animateTo(0.2f, Vec2(300, 50), Size(101, 51));
    advance(0.3f, 0.05f);
    EXPECT_TRUE(panel->getPosition().equals(Vec2(300, 50)));
    ASSERT_FALSE(panel->sizes.empty());
    EXPECT_TRUE(panel->sizes.back().equals(Size(101, 51)));
    for (const Size& size : panel->sizes) {
        EXPECT_EQ(size.width, float(int(size.width)));
        EXPECT_EQ(size.height, float(int(size.height)));
    }
    // A second animation replaces the first.
    panel->animateTo(1.0f, Vec2(0, 0), Size(10, 10));
    panel->animateTo(1.0f, Vec2(0, 0), Size(10, 10));
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1);
}

}  // namespace

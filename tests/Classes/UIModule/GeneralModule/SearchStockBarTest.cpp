/*
 * Checks a stock search bar by sending text through the input method dispatcher, as a keyboard
 * would. The text reaches the bar's field only while the field is attached, so tests call onShow
 * before typing. Each accepted change then runs the bar's textCallback, which records the field's
 * text for comparison. onHide detaches the field and empties it.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/SearchStockBar.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class SearchStockBarTest : public WidgetTest {
protected:
    // The positions and sizes the layout test expects hold for this scale.
    float uiScale() const override { return 1.5f; }

    void TearDown() override
    {
        // A shown bar's field refuses to give up the focus, so it must be made closable before
        // closeAllIME can detach it. The check covers a test that ended before making a bar.
        if (bar)
            bar->getTextField()->setClosable(true);
        CCCursorTextField::closeAllIME();
        WidgetTest::TearDown();
    }

    // A 400 x 100 bar at the origin, its callback recording the texts.
    SearchStockBar* addBar()
    {
        bar = SearchStockBar::create(Color3B(1, 2, 3), 400, 100);
        EXPECT_NE(bar, nullptr);
        bar->setAnchorPoint(Vec2::ZERO);
        scene->addChild(bar);
        // Stores the whole text after a change rather than the keystroke, so the log reads as a
        // series of states.
        bar->textCallback = [this](CCCursorTextField* field) { texts.push_back(field->getString()); };
        return bar;
    }

    static void type(const std::string& text)
    {
        // Goes to the dispatcher and not to the field, so a field without the focus receives
        // nothing.
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }

    SearchStockBar* bar = nullptr;
    std::vector<std::string> texts;
};

TEST_F(SearchStockBarTest, LaysOutAFaintFrameTheIconTheFieldAndThePlaceholder)
{
    addBar();
    CCCursorTextField* field = bar->getTextField();
    EXPECT_EQ(field->maxLength, 16);
    EXPECT_TRUE(field->isNewlineRefused());
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_TRUE(field->getDimensions().equals(Size(400 - 195, 60)));
    EXPECT_TRUE(field->getPosition().equals(Vec2(60, 22)));
    EXPECT_TRUE(bar->getFrame()->getPosition().equals(Vec2(0, 42)));
    EXPECT_TRUE(bar->getFrame()->getContentSize().equals(Size(400, 60)));
    EXPECT_EQ(bar->getFrame()->getOpacity(), 100);
    EXPECT_TRUE(bar->getIcon()->getPosition().equals(Vec2(30, 42)));
    EXPECT_TRUE(bar->getPlaceholder()->getPosition().equals(Vec2(60, 42)));
    EXPECT_EQ(bar->getPlaceholder()->getOpacity(), 100);

    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(bar->getColor() == skin[7]);
    EXPECT_TRUE(bar->getIcon()->getColor() == skin[5]);

    // The argument is a fraction of the bar's height: 0.5 of 100 gives y = 50. The fraction is
    // kept, so the later height of 80 moves the field to 40.
    bar->setTextFieldPosition(0.5f);
    EXPECT_TRUE(field->getPosition().equals(Vec2(60, 50)));
    bar->setPanelSize(300, 80);
    EXPECT_TRUE(field->getPosition().equals(Vec2(60, 40)));
    EXPECT_TRUE(bar->getContentSize().equals(Size(300, 80)));
}

TEST_F(SearchStockBarTest, EveryChangeReachesTheOwnerAndThePlaceholderFollowsTheText)
{
    addBar();
    bar->onShow();
    type("a");
    EXPECT_FALSE(bar->getPlaceholder()->isVisible());
    type("b");
    // Two deletions take "ab" to "a" and then to "". Both are reported, and the placeholder
    // returns only with the empty text.
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_TRUE(bar->getPlaceholder()->isVisible());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab", "a", ""}));
}

TEST_F(SearchStockBarTest, ASeventeenthCharacterAndReturnReachNobody)
{
    addBar();
    bar->onShow();
    type("ABCDEFGHIJKLMNOP");
    // The sixteen letters fill maxLength. Clearing the log here means that whatever appears later
    // could only come from the "Q" or the newline.
    texts.clear();
    type("Q");
    type("\n");
    EXPECT_EQ(bar->getTextField()->getString(), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(texts.empty());
}

TEST_F(SearchStockBarTest, ShownItKeepsTheFocusHiddenItLetsGoAndForgetsTheText)
{
    addBar();
    bar->onShow();
    CCCursorTextField* field = bar->getTextField();
    EXPECT_TRUE(field->isAttachWithIME());
    // Neither a request to close every field nor a click at (700, 500), outside the 400 x 100 bar,
    // takes the focus while the bar is shown.
    CCCursorTextField::closeAllIME();
    click(700, 500);
    EXPECT_TRUE(field->isAttachWithIME());
    type("gold");

    // Hiding drops "gold" as well as the focus, so the next onShow starts with the placeholder
    // visible.
    bar->onHide();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(field->isAttachWithIME());
    EXPECT_FALSE(field->isTouchEnabled());
    EXPECT_EQ(field->getString(), "");

    bar->onShow();
    EXPECT_TRUE(bar->getPlaceholder()->isVisible());
    EXPECT_TRUE(field->isAttachWithIME());
}

TEST_F(SearchStockBarTest, ThePlaceholderShowsItsKeysText)
{
    addBar();
    bar->setPlaceholderKey("codeNameJianpin");
    // Compared with the language table and not with a literal, so the test does not depend on the
    // current language.
    EXPECT_EQ(bar->getPlaceholder()->getString(), LanguageDataBase::getText("codeNameJianpin"));
    bar->onShow();
    type("x");
    // Typing "x" hid the placeholder; clearing from code has to bring it back just as deleting
    // does.
    bar->clearText();
    EXPECT_EQ(bar->getTextField()->getString(), "");
    EXPECT_TRUE(bar->getPlaceholder()->isVisible());
}

}  // namespace

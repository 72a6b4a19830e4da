/*
 * Checks how an input row lays out its icon, title and text field, and how clicks and text reach
 * that field. The fixture puts a row into the widget fixture's scene; the tests then read its
 * children back, or drive it with clicks and the shared input dispatcher. The icon's width is
 * measured rather than assumed, so the expected positions follow from the row's size and the image
 * in use.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/IMEDispatcher.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

class IconTitleInputTest : public WidgetTest {
protected:
    void TearDown() override
    {
        // Input focus is kept outside the row, so editing is ended before the base fixture takes
        // the scene down.
        CCCursorTextField::closeAllIME();
        WidgetTest::TearDown();
    }

    // A 300 x 40 row centred at (250, 200).
    IconTitleInput* addRow(const std::string& title, const std::string& icon, float titleWidth = 0,
                           int mode = Any)
    {
        IconTitleInput* row =
            IconTitleInput::create(title, "pleaseInputText", Size(300, 40), 0, 8, titleWidth, icon, mode);
        // ASSERT_NE needs a function returning void, hence EXPECT_NE and a check of its own before
        // the row is used.
        EXPECT_NE(row, nullptr);
        if (row) {
            row->setPosition(250, 200);
            scene->addChild(row);
        }
        return row;
    }
};

TEST_F(IconTitleInputTest, TheFieldTakesTheRoomLeftByTheIconAndTheTitle)
{
    IconTitleInput* row = addRow("ok", "search.png");
    ASSERT_NE(row->getIcon(), nullptr);
    ASSERT_NE(row->getTitle(), nullptr);
    const float icon = std::floor(5 + row->getIcon()->getContentSize().width);
    EXPECT_EQ(row->getIcon()->getTag(), 33);
    EXPECT_TRUE(row->getIcon()->getPosition().equals(Vec2(10, 20)));
    EXPECT_EQ(row->getTitle()->getTag(), 1);
    EXPECT_TRUE(row->getTitle()->getPosition().equals(Vec2(10 + icon, 20)));
    CCCursorTextField* field = row->getTextField();
    EXPECT_EQ(field->getTag(), 111);
    EXPECT_EQ(field->getLocalZOrder(), 20);
    // With an icon offset of 25 the field is 300 - 86 - 25 - 40 = 149 wide, and its centre is at
    // 189 / 2 + 111 = 205.5.
    EXPECT_TRUE(field->getDimensions().equals(Size(300 - 86 - icon - 40, 15)));
    EXPECT_TRUE(field->getPosition().equals(Vec2((300 - 86 - icon) / 2 + 86 + icon, 20)));
    EXPECT_EQ(field->getPlaceHolder(), LanguageDataBase::getText("pleaseInputText"));
    EXPECT_EQ(field->maxLength, 8);
    EXPECT_TRUE(field->isNewlineRefused());
    EXPECT_EQ(row->getButton()->getTag(), 10);
    EXPECT_EQ(row->getButton()->getLocalZOrder(), -1);

    row->setRowSize(400, 60);
    EXPECT_TRUE(row->getIcon()->getPosition().equals(Vec2(12, 30)));
    EXPECT_TRUE(row->getTitle()->getPosition().equals(Vec2(12 + icon, 30)));
    EXPECT_TRUE(field->getDimensions().equals(Size(400 - 86 - icon - 40, 30)));
    // At this height the field sits 5.5 below the row's middle, at 24.5.
    EXPECT_TRUE(field->getPosition().equals(Vec2((400 - 86 - icon) / 2 + 86 + icon, 30 - 5.5f)));
}

TEST_F(IconTitleInputTest, WithoutIconOrTitleTheFieldSpansTheRow)
{
    IconTitleInput* row = addRow("", "", 120);
    EXPECT_EQ(row->getIcon(), nullptr);
    EXPECT_EQ(row->getTitle(), nullptr);
    EXPECT_FLOAT_EQ(row->getTitleWidth(), 120);
    // The title width of 120 is stored but takes no room without a title: 300 - 40 = 260.
    EXPECT_TRUE(row->getTextField()->getDimensions().equals(Size(260, 15)));
    EXPECT_TRUE(row->getTextField()->getPosition().equals(Vec2(150, 20)));
}

TEST_F(IconTitleInputTest, AClickAnywhereOnTheRowStartsEditingUnlessDisabled)
{
    IconTitleInput* row = addRow("ok", "", 0, Digits);
    CCCursorTextField* field = row->getTextField();
    // Left end of the row, over the title: outside the field.
    click(110, 200);
    EXPECT_TRUE(field->isAttachWithIME());
    // The letter is dropped and the digits around it are kept, although they arrive in one piece.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText("4a2", 3);
    EXPECT_EQ(row->getText(), "42");

    // Clearing also ends editing, so the disabled clicks below start from an unfocused field.
    row->clearInput();
    EXPECT_EQ(row->getText(), "");
    EXPECT_FALSE(field->isAttachWithIME());
    row->setEnabled(false);
    click(110, 200);
    // This one lands on the field itself, which spans x 206 to 380 in the scene.
    click(300, 200);
    EXPECT_FALSE(field->isAttachWithIME());
    row->setEnabled(true);
    click(110, 200);
    EXPECT_TRUE(field->isAttachWithIME());
}

TEST_F(IconTitleInputTest, TextLongerThanTheMaximumIsRefused)
{
    IconTitleInput* row = addRow("ok", "");
    // Nine characters against a maximum of eight: the whole text is refused, not cut to fit.
    row->setText("123456789");
    EXPECT_EQ(row->getText(), "");
    row->setText("12345678");
    EXPECT_EQ(row->getText(), "12345678");
}

}  // namespace

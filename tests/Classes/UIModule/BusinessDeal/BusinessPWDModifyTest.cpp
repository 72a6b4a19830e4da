#include "BankPanelFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify.h"
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify2.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"

#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// The two password popups opened from the login popup of a bound customer
// whose card ends in 3445; no trade link, so nothing reaches a bank.
class BusinessPWDModifyTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        manager()->parseCustomerDetail(parseJson(
            R"J({"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":1,"last_4_digits":"3445"})J"));
        BusinessLogin2::openPanel();
        ASSERT_NE(BusinessLogin2::getInstance(), nullptr);
        BusinessLogin2::getInstance()->onForget(nullptr);
        ASSERT_NE(first(), nullptr);
    }
    void TearDown() override
    {
        for (BusinessPanelBase* popup : {static_cast<BusinessPanelBase*>(BusinessPWDModify::getInstance()),
                                         static_cast<BusinessPanelBase*>(BusinessPWDModify2::getInstance())}) {
            if (popup != nullptr)
                popup->hide();
        }
        nextFrame();
        BankPanelTest::TearDown();
    }

    static BusinessPWDModify* first() { return BusinessPWDModify::getInstance(); }
    static BusinessPWDModify2* second() { return BusinessPWDModify2::getInstance(); }
    static PanelButton* button(Node* popup, int tag) { return dynamic_cast<PanelButton*>(popup->getChildByTag(tag)); }
    void dispatch(const char* name)
    {
        EventCustom event(name);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }
    static std::string typed(IconTitleInput* row, const std::string& text)
    {
        row->getTextField()->insertText(text.data(), text.size());
        return row->getText();
    }
    std::string codeCaption()
    {
        return static_cast<Label*>(first()->getSmsButton()->getChildByTag(BusinessLogin2::kSmsCaptionTag))
            ->getString();
    }
};

} // namespace

// One first popup at a time; its phone row shows the card's last digits and
// stays read-only; the code row takes six digits, never a leading 0.
TEST_F(BusinessPWDModifyTest, FirstStepRows)
{
    BusinessPWDModify* popup = first();
    BusinessLogin2::getInstance()->onForget(nullptr);
    EXPECT_EQ(first(), popup);
    ASSERT_EQ(popup->getInputs().size(), 3u);
    EXPECT_EQ(popup->getInputs()[1]->getText(), "* * * * * * *  3445");
    EXPECT_FALSE(popup->getInputs()[1]->getTextField()->isTouchEnabled());
    EXPECT_TRUE(popup->getInputs()[0]->getTextField()->isTouchEnabled());
    EXPECT_EQ(typed(popup->getInputs()[2], "0123456789"), "123456");
    EXPECT_EQ(typed(popup->getInputs()[0], std::string(30, 'X')), std::string(22, 'X'));
    // Signing in elsewhere closes the login popup, not this one.
    const uint8_t signedIn = 1;
    EventCustom event("onBusinessLoginSuccess");
    event.setUserData(const_cast<uint8_t*>(&signedIn));
    director->getEventDispatcher()->dispatchEvent(&event, mainView);
    nextFrame();
    EXPECT_EQ(BusinessLogin2::getInstance(), nullptr);
    EXPECT_EQ(first(), popup);
}

// Both popups' rows have a title column of 110 in Chinese and the row's
// own in English, at every interface scale.
TEST_F(BusinessPWDModifyTest, TheRowsTitleColumnFollowsTheLanguage)
{
    ScaleAndLanguageRestore restore;
    for (const ScaleAndLanguage& c : kScalesAndLanguages) {
        first()->hide();
        nextFrame();
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.language);
        BusinessPWDModify::showOnce();
        ASSERT_NE(first(), nullptr);
        dispatch("onBusinessPwdModify0");
        nextFrame();
        ASSERT_NE(second(), nullptr);
        BusinessPWDModify::showOnce();
        const float expected = c.language == LanguageDataBase::kEnglish ? 86 * c.scale : 110 * c.scale;
        for (BusinessPanelBase* popup : {static_cast<BusinessPanelBase*>(first()), static_cast<BusinessPanelBase*>(second())})
            for (IconTitleInput* row : popup->getInputs())
                EXPECT_EQ(row->getTitleWidth(), expected) << c.scale << " " << c.language;
        second()->hide();
        nextFrame();
    }
}

// Asking for the code needs the document number and starts the login
// popup's countdown; submitting needs both rows.
TEST_F(BusinessPWDModifyTest, CodeAndSubmitNeedTheirRows)
{
    clickOn(first()->getSmsButton());
    clickOn(button(first(), BusinessLogin2::kSubmitTag));
    first()->getInputs()[0]->setText("11010119900101123X");
    clickOn(button(first(), BusinessLogin2::kSubmitTag));
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"inputErr 5.0", "inputErr 5.0", "inputErr 5.0"}));
    EXPECT_TRUE(first()->getSmsButton()->isTouchListening());

    clickOn(first()->getSmsButton());
    EXPECT_FALSE(first()->getSmsButton()->isTouchListening());
    advance(1.25f, 0.25f);
    EXPECT_EQ(codeCaption(), LanguageDataBase::getText("GetVerification") + "(59)");
    advance(60.0f, 0.25f);
    EXPECT_TRUE(first()->getSmsButton()->isTouchListening());
    EXPECT_EQ(codeCaption(), LanguageDataBase::getText("GetVerification"));
}

// An accepted code hands over to the second popup; equal entries are needed
// there, and both take 22 characters. Each verification opens a fresh one.
TEST_F(BusinessPWDModifyTest, SecondStepAfterTheCode)
{
    dispatch("onBusinessPwdModify0");
    nextFrame();
    EXPECT_EQ(first(), nullptr);
    BusinessPWDModify2* popup = second();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getInputs().size(), 2u);
    for (IconTitleInput* row : popup->getInputs()) {
        EXPECT_TRUE(row->getTextField()->isSecureTextEntry());
        EXPECT_EQ(typed(row, std::string(25, 'p')), std::string(22, 'p'));
    }
    PanelButton* submit = button(popup, BusinessPWDModify2::kSubmitTag);
    ASSERT_NE(submit, nullptr);
    clickOn(submit);
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
    popup->getInputs()[1]->setText("abc124");
    clickOn(submit);
    popup->getInputs()[1]->setText("");
    clickOn(submit);
    EXPECT_EQ(fakes.notices.keyNotices, (std::vector<std::string>{"errPassword 5.0", "inputErr 5.0"}));

    dispatch("onBusinessPwdModify1");
    nextFrame();
    EXPECT_EQ(second(), nullptr);
    EXPECT_EQ(fakes.notices.keyNotices.back(), "resetPasswordComplete 5.0");

    BusinessLogin2::getInstance()->onForget(nullptr);
    dispatch("onBusinessPwdModify0");
    nextFrame();
    ASSERT_NE(second(), nullptr);
    EXPECT_EQ(second()->getInputs()[0]->getText(), "");
}

#include "BankPanelFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/BusinessDeal/BusinessQR.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class BusinessLogin2Test : public BankPanelTest {
protected:
    void TearDown() override
    {
        if (BusinessQR::exists())
            BusinessQR::getInstance()->hidePanel();
        BankPanelTest::TearDown();
    }

    static BusinessLogin2* popup() { return BusinessLogin2::getInstance(); }
    static std::string smsCaption()
    {
        auto* caption = static_cast<Label*>(popup()->getSmsButton()->getChildByTag(BusinessLogin2::kSmsCaptionTag));
        return caption->getString();
    }
    static std::string submitCaption()
    {
        for (Node* child : popup()->getSubmitButton()->getChildren()) {
            if (auto* label = dynamic_cast<LangLabelTTF*>(child))
                return label->getString();
        }
        return "";
    }
    static int childrenOf(Node* parent, const std::function<bool(Node*)>& kind)
    {
        int count = 0;
        for (Node* child : parent->getChildren())
            count += kind(child) ? 1 : 0;
        return count;
    }
    void dispatchLoginSuccess(const uint8_t* flag)
    {
        EventCustom event("onBusinessLoginSuccess");
        event.setUserData(const_cast<uint8_t*>(flag));
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }
};

struct FormCase {
    bool bound;
    float height;
    size_t rows;
    const char* submitKey;
    bool forget;
};

} // namespace

// The binding form for an account not bound yet, else the login form.
TEST_F(BusinessLogin2Test, FormFollowsTheNeedsBindingFlag)
{
    const FormCase cases[] = {{false, 465, 4, "Binding", false}, {true, 355, 2, "Login", true}};
    for (const FormCase& form : cases) {
        SCOPED_TRACE(form.submitKey);
        loadCustomer(form.bound);
        BusinessLogin2::openPanel();
        ASSERT_NE(popup(), nullptr);
        EXPECT_TRUE(popup()->getContentSize().equals(Size(487, form.height)));
        EXPECT_EQ(popup()->getInputs().size(), form.rows);
        EXPECT_EQ(submitCaption(), LanguageDataBase::getText(form.submitKey));
        EXPECT_EQ(popup()->getSmsButton() != nullptr, !form.bound);
        EXPECT_EQ(childrenOf(popup(), [](Node* n) { return dynamic_cast<LangLabelButton*>(n) != nullptr; }),
                  form.forget ? 1 : 0);
        // The password rows are masked; the login form starts with the
        // client id.
        EXPECT_TRUE(popup()->getInputs().back()->getTextField()->isPasswordMode());
        EXPECT_FALSE(popup()->getInputs()[0]->getTextField()->isPasswordMode());
        EXPECT_EQ(popup()->getInputs()[0]->getText(), form.bound ? "880001" : "");
        // Shown, the rows take input.
        EXPECT_TRUE(popup()->getInputs()[0]->getTextField()->isTouchEnabled());
        BusinessLogin2::closePanel();
        nextFrame();
        EXPECT_EQ(popup(), nullptr);
    }
}

// One popup at a time; hidden by any road, it is gone in the next frame.
TEST_F(BusinessLogin2Test, OnePopupAtATime)
{
    loadCustomer(true);
    BusinessLogin2::openPanel();
    BusinessLogin2* first = popup();
    BusinessLogin2::openPanel();
    EXPECT_EQ(BusinessLogin2::showWithCallback(nullptr), nullptr);
    EXPECT_EQ(popup(), first);
    EXPECT_EQ(childrenOf(PopupLayer::getInstance(), [](Node* n) { return dynamic_cast<BusinessLogin2*>(n); }), 1);

    // Hidden as Esc and a press outside hide it.
    first->hidePanel();
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->getInputs()[0]->getTextField()->isTouchEnabled());
    nextFrame();
    EXPECT_EQ(popup(), nullptr);
    BusinessLogin2::openPanel();
    EXPECT_NE(popup(), nullptr);
}

// Only a sign-in whose first byte is 1 closes the popup (and runs the
// callback it was opened with).
TEST_F(BusinessLogin2Test, ClosesOnlyOnASuccessfulSignIn)
{
    loadCustomer(true);
    int signedIn = 0;
    ASSERT_NE(BusinessLogin2::showWithCallback([&] { ++signedIn; }), nullptr);
    const uint8_t refused = 0;
    const uint8_t other = 2;
    const uint8_t accepted = 1;
    for (const uint8_t* flag : {static_cast<const uint8_t*>(nullptr), &refused, &other}) {
        dispatchLoginSuccess(flag);
        nextFrame();
        ASSERT_NE(popup(), nullptr);
        EXPECT_TRUE(popup()->isVisible());
    }
    EXPECT_EQ(signedIn, 0);
    dispatchLoginSuccess(&accepted);
    EXPECT_EQ(signedIn, 1);
    nextFrame();
    EXPECT_EQ(popup(), nullptr);
}

// Empty rows: "inputErr" and nothing sent; the SMS button stays enabled.
TEST_F(BusinessLogin2Test, EmptyRowsAreRefused)
{
    loadCustomer(false);
    BusinessLogin2::openPanel();
    typeInto(0, "600100");
    clickOn(popup()->getSmsButton());
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"inputErr 5.0"});
    EXPECT_TRUE(popup()->getSmsButton()->isTouchListening());
    EXPECT_EQ(popup()->getCountdown(), BusinessLogin2::kCountdownStart);

    typeInto(1, "110101199003070011");
    typeInto(2, "246810");
    clickOn(popup()->getSubmitButton());
    EXPECT_EQ(fakes.notices.keyNotices.size(), 2u);
    BusinessLogin2::closePanel();
    nextFrame();

    loadCustomer(true);
    BusinessLogin2::openPanel();
    clickOn(popup()->getSubmitButton());
    EXPECT_EQ(fakes.notices.keyNotices.size(), 3u);
}

// The buttons do nothing while the main window's loading overlay shows.
TEST_F(BusinessLogin2Test, ButtonsIgnoredWhileTheOverlayShows)
{
    loadCustomer(true);
    BusinessLogin2::openPanel();
    WaitingView::getInstance()->showLoading(4, true);
    popup()->onButton(popup()->getSubmitButton());
    EXPECT_TRUE(fakes.notices.keyNotices.empty());

    WaitingView::getInstance()->hideLoading();
    popup()->onButton(popup()->getSubmitButton());
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"inputErr 5.0"});
}

// A press asks for the code and counts down from 59 to 0 a second at a
// time; the tick after 0 brings back the plain text and the button.
TEST_F(BusinessLogin2Test, SmsButtonCountsDown)
{
    loadCustomer(false);
    BusinessLogin2::openPanel();
    typeInto(0, "600100");
    typeInto(1, "110101199003070011");
    const std::string plain = LanguageDataBase::getText("GetVerification");
    EXPECT_EQ(smsCaption(), plain);
    for (int round = 0; round < 2; ++round) {
        clickOn(popup()->getSmsButton());
        EXPECT_FALSE(popup()->getSmsButton()->isTouchListening());
        // The timer starts with the frame after the press.
        advance(1.25f, 0.25f);
        EXPECT_EQ(smsCaption(), plain + "(59)");
        // Pressing while it counts does nothing.
        clickOn(popup()->getSmsButton());
        advance(59.0f, 0.25f);
        EXPECT_EQ(smsCaption(), plain + "(0)");
        EXPECT_FALSE(popup()->getSmsButton()->isTouchListening());
        advance(1.0f, 0.25f);
        EXPECT_EQ(smsCaption(), plain);
        EXPECT_TRUE(popup()->getSmsButton()->isTouchListening());
        EXPECT_EQ(popup()->getCountdown(), BusinessLogin2::kCountdownStart);
    }
    EXPECT_TRUE(fakes.notices.keyNotices.empty());
}

// The QR-code sign-in: the popup stops closing on a press outside while it
// is open and closes so again after; none is opened twice.
TEST_F(BusinessLogin2Test, QrSignIn)
{
    loadCustomer(true);
    BusinessLogin2::openPanel();
    auto* button = dynamic_cast<PanelButton*>(popup()->getChildByTag(BusinessLogin2::kQrTag));
    ASSERT_NE(button, nullptr);
    clickOn(button);
    ASSERT_TRUE(BusinessQR::exists());
    BusinessQR* qr = BusinessQR::getInstance();
    EXPECT_FALSE(popup()->isAutoClose());
    clickOn(button);
    EXPECT_EQ(BusinessQR::getInstance(), qr);
    qr->hidePanel();
    EXPECT_TRUE(popup()->isAutoClose());
    nextFrame();
    EXPECT_FALSE(BusinessQR::exists());
}

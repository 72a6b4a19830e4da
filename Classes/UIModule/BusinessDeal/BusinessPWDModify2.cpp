/*
 * Runs the popup that takes a new password twice and requests the reset. init builds two masked
 * rows and subscribes to "onBusinessPwdModify1"; onButton compares the rows and sends the password
 * only when they match. The popup then stays open until that event reaches onPwdReset, which shows
 * a notice and hides it. Hiding also disables the inputs and removes the popup a frame later.
 */
#include "Classes/UIModule/BusinessDeal/BusinessPWDModify2.h"

#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

using namespace engine;
using namespace BankPanelKit;

BusinessPWDModify2* BusinessPWDModify2::s_instance = nullptr;

namespace {

constexpr float kWidth = 450;
constexpr float kHeight = 400;
constexpr float kRowHeight = 50;
constexpr int kAnyInput = 4;

} // namespace

void BusinessPWDModify2::showOnce()
{
    if (s_instance != nullptr)
        return;
    BusinessPWDModify2* popup = create();
    if (popup == nullptr)
        return;
    if (!hostPopup(popup)) {
        // Clears the pointer without waiting for the destructor, so the next showOnce can try
        // again.
        s_instance = nullptr;
        return;
    }
    popup->centerInWindow();
    popup->show();
}

BusinessPWDModify2* BusinessPWDModify2::create()
{
    auto* popup = new BusinessPWDModify2();
    s_instance = popup;
    return autoreleasedIf(popup, popup->init());
}

BusinessPWDModify2::~BusinessPWDModify2()
{
    // Null when init failed before subscribing; otherwise the listener would keep calling into a
    // destroyed popup.
    if (m_resetListener != nullptr)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_resetListener);
    if (s_instance == this)
        s_instance = nullptr;
}

Size BusinessPWDModify2::getPanelSize() const
{
    const float scale = Quorvan::UIScale;
    return Size(kWidth * scale, kHeight * scale);
}

bool BusinessPWDModify2::init()
{
    const float scale = Quorvan::UIScale;
    const Size size = getPanelSize();
    if (!initPanel(skinColour(7), size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    if (addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag) == nullptr)
        return false;
    addTitle(Size(size.width, 30 * scale), "changePassword", false, 14 * scale);
    // The order matters: onButton reads the first row as the password and the second as its
    // repetition.
    if (!addPasswordRow("informaionP", 300) || !addPasswordRow("informationR", 220))
        return false;
    if (addSubmitButton(this, kSubmitTag, [this](PanelButton* button) { onButton(button); }) == nullptr)
        return false;
    m_resetListener = listenInMainWindow("onBusinessPwdModify1", [this] { onPwdReset(); });
    applySkin();
    return true;
}

// A masked row with the eye that shows its text.
bool BusinessPWDModify2::addPasswordRow(const char* titleKey, float y)
{
    const float scale = Quorvan::UIScale;
    const Size size = getPanelSize();
    const Size rowSize(size.width - 20 * scale, kRowHeight * scale);
    IconTitleInput* row = createIconTitleInput("ic_pwd.png", titleKey, "inputPwd", rowSize, kPasswordLength, kAnyInput,
                                               nullptr, passwordTitleWidth());
    if (row == nullptr)
        return false;
    row->setPosition(size.width / 2, y * scale);
    row->getTextField()->setPasswordMode(true);
    // The position is relative to the row: unscaled, x is 430 - 30 = 400 and y 25, half the row
    // height. Without the eye button the row counts as failed and init gives up.
    return addSeeButton(Vec2(rowSize.width - 30 * scale, 25 * scale), row, row->getTextField()) != nullptr;
}

void BusinessPWDModify2::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    switch (button->getTag()) {
    case kSubmitTag: {
        const std::string password = getInputs()[0]->getText();
        const std::string repeated = getInputs()[1]->getText();
        // Emptiness is tested before equality, because two empty rows are equal and would
        // otherwise be sent. "abc" with "abd" gets the "errPassword" notice, and nothing goes out.
        if (password.empty() || repeated.empty())
            notice("inputErr");
        else if (password != repeated)
            notice("errPassword");
        else
            HandleIcbcMetalMsg::getInstance()->resetPassword(password);
        break;
    }
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}

void BusinessPWDModify2::hidePanel()
{
    BusinessPanelBase::hidePanel();
    setInputsEnabled(false);
    // Removal waits a frame because a hide can start in onButton, inside a callback of the popup's
    // own button, which must finish before the popup is destroyed.
    removeNextFrameOnce(this, m_removing);
}

void BusinessPWDModify2::onPwdReset()
{
    notice("resetPasswordComplete");
    hide();
}

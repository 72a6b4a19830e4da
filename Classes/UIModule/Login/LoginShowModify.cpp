/*
 * Lays out the password-reset page and routes its buttons. The base class supplies the rows, the
 * get-code button and the main button; pressing submit collects the row texts and passes them to
 * LoginController, which checks them and sends the request. The outcome comes back separately as
 * the "onModifySuccess" event, for which the page listens until it is hidden. Both ways out, the
 * close button and a successful reset, hide the page first and then open the tabbed panel.
 */
#include "Classes/UIModule/Login/LoginShowModify.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/Login/LoginViewPanel.h"
#include "engine/core/Ref.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"

using namespace engine;

namespace {

// Distances from the page's top to the row centres, in the order init adds the rows. The step of
// 65 leaves a gap of 15 between rows 50 high; on a page 510 high at scale 1 they lie at y = 370,
// 305, 240 and 175.
constexpr float kRowTops[] = {140, 205, 270, 335};
constexpr float kMainButtonY = 60;
constexpr float kTitleHeight = 30;
constexpr float kTitleFontSize = 14;
constexpr float kTextLeft = 21;
constexpr float kHeadlineTop = 60;
constexpr float kHeadlineFontSize = 14;
constexpr float kNoteTop = 80;
constexpr float kNoteFontSize = 11;

const Color3B& skin(int slot) { return SkinDataBase::getCurColor(slot); }

}  // namespace

LoginShowModify* LoginShowModify::create(const Color3B& colour, const Size& size)
{
    auto* page = new LoginShowModify();
    return autoreleasedIf(page, page->init(colour, size));
}

bool LoginShowModify::init(const Color3B& colour, const Size& size)
{
    if (!initPage(colour, size, kPop))
        return false;
    const float scale = Quorvan::UIScale;
    if (LangLabelTTF* title = addTitle(Size(size.width, kTitleHeight * scale), "forget", true, kTitleFontSize * scale)) {
        title->setLocalZOrder(2);
        title->setColor(skin(10));
    }
    // The close button shares onButton with the main button, so its tag has to differ from 1.
    if (PanelButton* close = addCloseButton([this](PanelButton* sender) { onButton(sender); }, kCloseTag)) {
        close->setLocalZOrder(2);
        close->setNormalImageColor(skin(12));
        close->setSelectedImageColor(skin(13));
    }
    createLangLabelAt("forgetPassword_1", kHeadlineFontSize * scale, skin(5),
                      Vec2(kTextLeft * scale, size.height - kHeadlineTop * scale), Vec2(0, 0.5f), 0, this, 1);
    createLangLabelAt("forgetPassword_0", kNoteFontSize * scale, skin(10),
                      Vec2(kTextLeft * scale, size.height - kNoteTop * scale), Vec2(0, 0.5f), 0, this, 1);
    const auto rowY = [&](int row) { return size.height - kRowTops[row] * scale; };
    IconTitleInput* phone = addInputRow("cellphone", "account", Integer, "ic_phone.png", rowY(0));
    IconTitleInput* code = addInputRow("smsCode", "inputSMSN", Digits, "ic_verification.png", rowY(1));
    // The chain runs left to right and stops at the first failure, which makes create return null.
    // Its order also fixes the indexes: the new password becomes row 2 and the confirmation row 3,
    // as onButton expects.
    if (phone == nullptr || code == nullptr ||
        addSmsCodeButton(phone->getTextField(), codeButtonPlace(code), code) == nullptr ||
        addPasswordRow("setPWD", "inputNewPwd", rowY(2)) == nullptr ||
        addPasswordRow("confirmPassword", "inputNewPwd", rowY(3)) == nullptr ||
        addMainButton("submit", kMainButtonY * scale) == nullptr)
        return false;
    // Registered last, so a page that could not be built never listens. The callback holds this
    // page, and hidePanel removes it.
    m_listeners.add("onModifySuccess", [this](EventCustom*) { onModifySuccess(); });
    return true;
}

void LoginShowModify::onButton(PanelButton* sender)
{
    // Has to come first: it turns away a null sender, which Enter can produce, before the tag is
    // read.
    if (!LoginController::acceptPress(sender))
        return;
    // The code is the second row on screen but the last argument, hence the order 0, 2, 3, 1.
    if (sender->getTag() == 1)
        LoginController::getInstance()->resetPasswordBySms(rowText(0), rowText(2), rowText(3), rowText(1));
    else if (sender->getTag() == kCloseTag)
        backToTabs();
}

void LoginShowModify::backToTabs()
{
    hidePanel();
    showLoginViewPanel();
}

void LoginShowModify::onModifySuccess()
{
    APPLOG(applog::LOG_LEVEL_INFO, "sign-in: password reset, back to the sign-in panel");
    hidePanel();
    // Done before the tabbed panel opens, so that the panel does not start from the remembered old
    // password.
    LoginController::getInstance()->forgetSavedAccount();
    showLoginViewPanel();
}

void LoginShowModify::hidePanel()
{
    LoginPanelBase::hidePanel();
    // A second call still runs the base's hiding but must not queue another removal.
    if (m_removing)
        return;
    m_removing = true;
    m_listeners.removeAll();
    // Removal waits for the action to run because hidePanel is called from the page's own button
    // and event callbacks, which still use the page after it returns.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

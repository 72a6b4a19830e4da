/*
 * Builds a four-row registration form and hands the rows' texts to LoginController when the button
 * with tag 1 is pressed. The rows are read back by position, so the order in which init adds them
 * must match the argument order in onButton: phone, password, nickname, code.
 */
#include "Classes/UIModule/Login/LoginShowRegister.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

// Distances from the page's top edge, 65 apart: at height 540 and scale 1 the rows sit at 380,
// 315, 250 and 185.
constexpr float kRowTops[] = {160, 225, 290, 355};
constexpr float kMainButtonY = 100;

}  // namespace

LoginShowRegister* LoginShowRegister::create(const Color3B& colour, const Size& size)
{
    auto* page = new LoginShowRegister();
    return autoreleasedIf(page, page->init(colour, size));
}

bool LoginShowRegister::init(const Color3B& colour, const Size& size)
{
    if (!initPage(colour, size, 0))
        return false;
    const float scale = Quorvan::UIScale;
    const auto rowY = [&](int row) { return size.height - kRowTops[row] * scale; };
    IconTitleInput* phone = addInputRow("cellphone", "account", Integer, "ic_phone.png", rowY(0));
    if (phone == nullptr || addPasswordRow("password", "inputPwd", rowY(1)) == nullptr ||
        addInputRow("changeNickName", "inputNick", Any, "ic_nick.png", rowY(2)) == nullptr)
        return false;
    IconTitleInput* code = addInputRow("smsCode", "inputSMSN", Digits, "ic_verification.png", rowY(3));
    // The code button takes the phone row's text field, so that row has to be made first.
    if (code == nullptr || addSmsCodeButton(phone->getTextField(), codeButtonPlace(code), code) == nullptr)
        return false;
    return addMainButton("registered", kMainButtonY * scale) != nullptr;
}

void LoginShowRegister::onButton(PanelButton* sender)
{
    if (!LoginController::acceptPress(sender))
        return;
    if (sender->getTag() == 1)
        LoginController::getInstance()->registerAccount(rowText(0), rowText(1), rowText(2), rowText(3));
}

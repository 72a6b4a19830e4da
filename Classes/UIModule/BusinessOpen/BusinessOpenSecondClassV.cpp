/*
 * Runs the step in which the user types the code received by text message. buildForm lays out a
 * fixed mobile number, a code field and the resend and submit buttons, and show starts the resend
 * countdown. submit passes the typed code to HandleIcbcMetalMsg along with texts that
 * BusinessManager keeps for the panels, and the outcome arrives later as a custom event handled by
 * onVerified. There are two ways out: hide also tells the second-class form to go, while close
 * leaves that form alone.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClassV.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

using namespace engine;
using namespace BankPanelKit;

namespace {

constexpr int kMobileRow = 1;
constexpr int kCodeRow = 2;
// The check waits for the bank's answer at least this long.
constexpr float kVerifySeconds = 5;

} // namespace

BusinessOpenSecondClassV* BusinessOpenSecondClassV::create(const Color3B& colour, const Size& size)
{
    auto* form = new BusinessOpenSecondClassV();
    return autoreleasedIf(form, form->initPanel(colour, size));
}

BusinessOpenSecondClassV::~BusinessOpenSecondClassV()
{
    // The listener's callback holds this object, so it has to be taken off before the object goes.
    // The pointer is still null when initPanel stopped early, and then there is nothing to remove.
    if (m_verifiedListener != nullptr)
        Director::getInstance()->getEventDispatcher()->removeEventListener(m_verifiedListener);
}

bool BusinessOpenSecondClassV::initPanel(const Color3B& colour, const Size& size)
{
    // buildForm copies this value into m_smsCountdown, so it is set before the base class starts
    // building.
    m_smsSeconds = kSmsSeconds;
    if (!BusinessOpenFirstClass::initPanel(colour, size, kBindMode))
        return false;
    // Reached only after the base class reports success, so a panel that failed to build registers
    // no callback.
    Director* director = Director::getInstance();
    m_verifiedListener = director->getEventDispatcher()->addCustomEventListener(
        director->getOpenGLView(), "onSecondClassVerificationSucess", [this](EventCustom* event) { onVerified(event); });
    return true;
}

bool BusinessOpenSecondClassV::buildForm()
{
    const float scale = Quorvan::UIScale;
    ScrollViewItem* header = addRow(0);
    LangLabelTTF* title = LangLabelTTF::create("verificationCode", Quorvan::MainFontFile, 14 * scale);
    if (header == nullptr || title == nullptr)
        return false;
    header->setContentSize(Size(getFormWidth(), 60 * scale));
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(0, 11 * scale);
    header->addChild(title);
    m_sectionLabels.push_back(title);

    ScrollViewItem* mobile = addRow(kMobileRow);
    ScrollViewItem* code = addRow(kCodeRow);
    // The rows are tested before buildTextRow receives them. The code field gives up 125 scaled
    // units of the form's width to the resend button sharing its row, and a negative result
    // abandons the form.
    if (mobile == nullptr || code == nullptr ||
        buildTextRow("businessOpen_title_7", kMobileRow, mobile, 0, kFieldLength) < 0 ||
        buildTextRow("businessOpen_title_8", kCodeRow, code, getFormWidth() - 125 * scale, kFieldLength) < 0)
        return false;
    m_fields[kMobileRow]->setInputMode(CursorTextFieldInputMode::Digits);
    m_fields[kMobileRow]->setString(BusinessManager::getInstance()->getPanelText(BusinessManager::kMobileNo));
    // The number comes from the manager and is shown for information; with touch off the user
    // cannot edit it.
    m_fields[kMobileRow]->setTouchEnabled(false);
    m_smsButton = addRowButton(code, kResendTag, "GetVerification", skinColour(4));
    if (m_smsButton == nullptr || buildSubmitRow(kSubmitTag) == nullptr)
        return false;
    // addRowButton returns the button alone, so its caption is fetched by tag. The cast relies on
    // that child being a LangLabelTTF.
    m_smsLabel = static_cast<LangLabelTTF*>(m_smsButton->getChildByTag(kCaptionTag));
    m_smsCountdown = m_smsSeconds;
    layoutRows();
    return true;
}

// The code has just gone out with the second-class data.
void BusinessOpenSecondClassV::show()
{
    BusinessPanelBase::show();
    // Set again after the base class has shown the panel, so the number stays read-only whatever
    // showing does to the fields.
    m_fields[kMobileRow]->setTouchEnabled(false);
    startSmsCountdown();
}

void BusinessOpenSecondClassV::hide()
{
    postCustomEventToAllViews("hideSecondClassView");
    close();
}

void BusinessOpenSecondClassV::close()
{
    BusinessOpenFirstClass::hide();
}

void BusinessOpenSecondClassV::onButton(PanelButton* button)
{
    if (!takePress(button))
        return;
    BusinessManager* manager = BusinessManager::getInstance();
    switch (button->getTag()) {
    case kResendTag:
        if (manager->checkNoResendReply()) {
            startSmsCountdown();
            HandleIcbcMetalMsg::getInstance()->resendSecondClassSms(
                manager->getPanelText(BusinessManager::kCorpSerno), manager->getPanelText(BusinessManager::kEventNo));
        } else {
            // close is used here instead of hide, because hide would post hideSecondClassView just
            // before the next line asks for that same form to be shown.
            close();
            postCustomEventToAllViews("showSecondClassView");
            BusinessManager::showKeyNotice("businessOpenResendLimit", kResendLimitSeconds);
        }
        break;
    case kSubmitTag:
        submit();
        break;
    case kHideTag:
        hide();
        break;
    default:
        break;
    }
}

void BusinessOpenSecondClassV::submit()
{
    const std::string code = m_fields[kCodeRow]->getText();
    if (!checkNotEmpty(kCodeRow, code))
        return;
    // The loading view goes up before the request leaves; onVerified takes it down when the answer
    // comes.
    WaitingView::getInstance()->showLoading(kVerifySeconds, true);
    BusinessManager* manager = BusinessManager::getInstance();
    HandleIcbcMetalMsg::getInstance()->verifySecondClass(manager->getPanelText(BusinessManager::kCorpSerno),
                                                         manager->getPanelText(BusinessManager::kEventNo),
                                                         manager->getPanelText(BusinessManager::kSmsSendNo), code);
}

void BusinessOpenSecondClassV::onVerified(EventCustom* event)
{
    WaitingView::getInstance()->switchLoading(false, 0, false);
    const auto* verified = event != nullptr ? static_cast<const BankOrderEvent*>(event->getUserData()) : nullptr;
    // With the flag false the wait ends but the form stays open, its code field untouched, so the
    // user can correct the code and submit again.
    if (verified == nullptr || verified->flag)
        hide();
}

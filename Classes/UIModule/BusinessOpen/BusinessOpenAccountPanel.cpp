/*
 * Opens and runs the large popup that holds the account-opening forms. openPanel raises the
 * manager's opening flag, records the single instance and builds it, undoing both marks if
 * building fails. initPanel puts in the first form by class, then the title and buttons, and last
 * registers for the bank's events. Those events either lay a further form over the current one or
 * close the host, and both buttons end in hide, which lowers the flag at once and leaves removal
 * to the next frame.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenAccountPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenFirstClass.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClass.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSecondClassV.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSelect.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpenSuccess.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"

using namespace engine;
using namespace BankPanelKit;

BusinessOpenAccountPanel* BusinessOpenAccountPanel::s_instance = nullptr;

namespace {

// The host sits under the top bar and beside the left column.
constexpr float kWidthLess = 60;
// The panel hangs by its top right corner 85 points under the window's top and is 115 shorter than
// the window, which leaves 30 points free beneath it. Change this together with kTopLess.
constexpr float kHeightLess = 115;
constexpr float kTopLess = 85;
constexpr int kSlideDown = 3;

} // namespace

Size BusinessOpenAccountPanel::hostSize()
{
    // The casts drop the fraction, so a width of 1280.5 gives 1220 and not 1220.5.
    const Size visible = Director::getInstance()->getVisibleSize();
    return Size(float(int(visible.width - kWidthLess)), float(int(visible.height - kHeightLess)));
}

void BusinessOpenAccountPanel::openPanel(uint8_t firstClass)
{
    // A host that is hidden but not yet destroyed still counts here, because the pointer is
    // cleared by the destructor and not by hide.
    if (s_instance != nullptr)
        return;
    BusinessManager::getInstance()->setAccountOpening(true);
    auto* host = new BusinessOpenAccountPanel();
    s_instance = host;
    // The host is offered to hostPopup only after initPanel has succeeded. Either failure must
    // take back both the pointer and the flag, or no later call could open a host.
    if (autoreleasedIf(host, host->initPanel(firstClass)) == nullptr || !hostPopup(host)) {
        s_instance = nullptr;
        BusinessManager::getInstance()->setAccountOpening(false);
        return;
    }
    host->show();
}

BusinessOpenAccountPanel::~BusinessOpenAccountPanel()
{
    // The listeners' callbacks capture this, so they must be gone before the object is.
    removeEventListeners();
    if (s_instance == this)
        s_instance = nullptr;
}

bool BusinessOpenAccountPanel::initPanel(uint8_t firstClass)
{
    // Stored first, because isFirstClass decides the form and the title further down.
    m_firstClass = firstClass;
    const float scale = Quorvan::UIScale;
    const Size size = hostSize();
    if (!PopuPanelBase::initPanel(skinColour(7), size, false))
        return false;
    setMaskShown(false);
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    setShowType(kSlideDown);
    setHideAnimated(true);
    // The anchor is the top right corner, which is the point onWindowResized places.
    setAnchorPoint(Vec2(1, 1));

    BusinessPanelBase* form = nullptr;
    if (isFirstClass())
        form = BusinessOpenFirstClass::create(getBgColor(), size, BusinessOpenFirstClass::kFirstClassMode);
    else
        form = BusinessOpenSecondClass::create(getBgColor(), size);
    if (form == nullptr)
        return false;
    addForm(form);

    addTitle(Size(size.width, 30 * scale), isFirstClass() ? "businessOpenFirst" : "businessOpenSecond", false,
             14 * scale);
    PanelButton* close = addCloseButton([this](PanelButton* button) { onButton(button); }, kCloseTag);
    if (close == nullptr)
        return false;
    // Forms that arrive later are added with the default order, so the raised order keeps the
    // close and reselect buttons above them.
    close->setLocalZOrder(10);
    m_reselect = RoundedButton::create("RoundedBg.png", Size(80 * scale, 32 * scale), "Reselect", int(11 * scale));
    if (m_reselect == nullptr)
        return false;
    m_reselect->setAnchorPoint(Vec2(0, 0.5f));
    m_reselect->setTag(kReselectTag);
    m_reselect->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(m_reselect);
    addChild(m_reselect, 10);
    addEventListeners();
    applySkin();
    // The arguments are ignored. The call comes last because it places the title and both buttons
    // relative to each other.
    onWindowResized(0, 0);
    return true;
}

void BusinessOpenAccountPanel::addForm(BusinessPanelBase* form)
{
    form->setAnchorPoint(Vec2(0, 0));
    form->setPosition(0, 0);
    addChild(form);
    form->show();
}

void BusinessOpenAccountPanel::applySkin()
{
    BusinessPanelBase::applySkin();
    // The button is made late in initPanel, so a skin pass before that ends after the base class's
    // part.
    if (m_reselect == nullptr)
        return;
    m_reselect->setColors(skinColour(8), skinColour(9), skinColour(4), skinColour(4));
}

void BusinessOpenAccountPanel::onWindowResized(float /*width*/, float /*height*/)
{
    const float scale = Quorvan::UIScale;
    const Size size = hostSize();
    setContentSize(size);
    PanelButton* close = getCloseButton();
    LangLabelTTF* title = getTitleLabel();
    if (close != nullptr && title != nullptr) {
        close->setAnchorPoint(Vec2(0, 0.5f));
        close->setPosition(20 * scale, size.height - 30 * scale);
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(close->getContentSize().width + 30 * scale, size.height - 30 * scale);
        // Only the title's width moves this button. At scale 1 a title 120 wide puts its left edge
        // at 200.
        if (m_reselect != nullptr)
            m_reselect->setPosition(80 * scale + title->getContentSize().width, size.height - 30 * scale);
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    setPosition(visible.width, visible.height - kTopLess);
}

void BusinessOpenAccountPanel::onButton(PanelButton* button)
{
    if (button == nullptr)
        return;
    playHover();
    switch (button->getTag()) {
    case kReselectTag:
        // Hiding only schedules the removal, so this object is still alive while the selection
        // panel opens, and the opening flag is already down by then.
        hide();
        BusinessOpenSelect::openPanel();
        break;
    case kCloseTag:
        hide();
        break;
    default:
        break;
    }
}

// Several paths lead here: the buttons, the success event and the bank's sign-out. m_removing is
// handed over so that repeated calls ask for one removal.
void BusinessOpenAccountPanel::hide()
{
    BusinessPanelBase::hide();
    BusinessManager::getInstance()->setAccountOpening(false);
    removeNextFrameOnce(this, m_removing);
}

void BusinessOpenAccountPanel::onBusinessLogout(EventCustom* /*event*/)
{
    hide();
}

void BusinessOpenAccountPanel::addEventListeners()
{
    // A filled list means the handlers are registered; adding them again would run each one twice
    // per event.
    if (!m_listeners.empty())
        return;
    m_listeners.push_back(listenInMainWindow("onOpenAccountSuccess", [this] {
        hide();
        BusinessOpenSuccess::openPanel();
    }));
    // The new form covers the earlier one, which stays a child of the host. If it can't be
    // created, the current form simply remains.
    m_listeners.push_back(listenInMainWindow("onSecondClassDataSucess", [this] {
        if (BusinessOpenSecondClassV* form = BusinessOpenSecondClassV::create(getBgColor(), hostSize()))
            addForm(form);
    }));
    Director* director = Director::getInstance();
    // Registered directly with the dispatcher because onVerified needs the event's payload, while
    // the callbacks given to listenInMainWindow take no argument.
    m_listeners.push_back(director->getEventDispatcher()->addCustomEventListener(
        director->getOpenGLView(), "onSecondClassVerificationSucess",
        [this](EventCustom* event) { onVerified(event); }));
}

void BusinessOpenAccountPanel::removeEventListeners()
{
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (EventListenerCustom* listener : m_listeners)
        if (listener != nullptr)
            events->removeEventListener(listener);
    // An empty list also lets addEventListeners register again.
    m_listeners.clear();
}

// A refused check leaves the host as it is: the bank manager has said why.
void BusinessOpenAccountPanel::onVerified(EventCustom* event)
{
    // The sender must attach a BankOrderEvent, as the cast checks nothing. Only a payload whose
    // flag is false stops here.
    const auto* verified = event != nullptr ? static_cast<const BankOrderEvent*>(event->getUserData()) : nullptr;
    if (verified != nullptr && !verified->flag)
        return;
    if (BusinessOpenFirstClass* form =
            BusinessOpenFirstClass::create(getBgColor(), hostSize(), BusinessOpenFirstClass::kBindMode))
        addForm(form);
}

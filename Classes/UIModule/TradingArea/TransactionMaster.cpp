/*
 * Builds the docked trading area: a shell with one page for the bank account and one for the demo
 * account, a transparent title bar, tool buttons and the history panels. The current kind decides
 * which page shows, and a switch goes through showCurrentPage, which hides the other page, adjusts
 * the buttons and title, and refreshes the lists. Button presses are told apart by tag and handed
 * to the page of the current kind. Custom events can also switch pages; a switch to the bank page
 * may wait in a pending flag until the account is ready. Size, skin and colour changes are passed
 * on from here, so children need no listeners for them in this shell.
 */
#include "Classes/UIModule/TradingArea/TransactionMaster.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessOpen/BusinessOpen.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LabelTabControl.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/TradingArea/BusinessHistoryPanel.h"
#include "Classes/UIModule/TradingArea/BusinessLayer.h"
#include "Classes/UIModule/TradingArea/SimulatedLayer.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "Classes/UIModule/TradingArea/TransactionLayer.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryLayer.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace engine;
using namespace TradingAreaKit;

namespace {

// The top bar and the tool buttons are added at 20, over the pages, which are added without an
// order. Inside the bar the title strip is also at 20, so it draws over the back button at 5.
constexpr int kTitleZOrder = 20;
constexpr int kBackZOrder = 5;
// Both sizes are unscaled; each use passes them through scaled().
constexpr float kDefaultWidth = 400;
constexpr float kTopBarHeight = 50;

void reportUse(const char* name) { SessionMgr::getInstance()->addFuncEvent(name); }

}  // namespace

TransactionMaster* TransactionMaster::create(const Color3B& colour, float width, float height)
{
    auto* panel = new TransactionMaster();
    return autoreleasedIf(panel, panel->init(colour, width, height));
}

// Sets the factory through which the scene obtains a trading area without depending on this class.
// It has to run before the scene asks for one.
void TransactionMaster::install()
{
    WorldNeighbours::tradingArea = [](const Color3B& colour, const Size& size) -> TradingArea* {
        return create(colour, size.width, size.height);
    };
}

// Some handlers capture this, so they must leave the dispatcher before the object goes. That also
// covers an init that stopped halfway, since the listeners are registered early in it.
TransactionMaster::~TransactionMaster()
{
    removeEventListeners();
}

// The order matters: the buttons and the filter caption come before the pages, which get this
// shell as owner and may call back into it. The closing calls use the finished children without
// null checks in places, so setResetMode, applySkin and setPanelSize stay at the end. A missing
// child makes init return false, while a missing page is tolerated.
bool TransactionMaster::init(const Color3B& colour, float width, float height)
{
    if (!initDockedPanel(colour, width, height, true))
        return false;
    // The dock shows it when asked.
    CPanelBase::onHide();
    addEventListeners();

    m_background = plainRect(Size(width - scaled(1), height), skin(7));
    m_topBar = plainRect(Size(width, scaled(kTopBarHeight)), Color3B::WHITE);
    if (m_background == nullptr || m_topBar == nullptr)
        return false;
    m_background->setAnchorPoint(Vec2::ZERO);
    addChild(m_background);
    m_topBar->setAnchorPoint(Vec2(0, 1));
    // The white bar itself is never seen; it only positions the title strip and the back button.
    // applySkin sets the opacity to 0 again.
    m_topBar->setOpacity(0);
    addChild(m_topBar, kTitleZOrder);
    addOverlay();

    m_resetButton = addToolButton("ic_reset.png", kResetTag);
    if (m_resetButton == nullptr)
        return false;
    m_resetButton->setTipsInfo("refreshTip", true);
    m_resetButton->setTipsMode(3);

    m_titleStrip = LabelTabControl::create();
    if (m_titleStrip == nullptr)
        return false;
    m_titleStrip->addTabs({"demoAccount"}, kTitleTag, nullptr, scaled(14));
    // The strip is a caption, not a switch: its single tab takes no clicks, and nameTitle changes
    // its text when the page changes.
    m_titleStrip->setTabsEnabled(false);
    m_titleStrip->setVisible(true);
    m_topBar->addChild(m_titleStrip, kTitleZOrder);

    m_timeFilterButton = addToolButton("ic_TimeFilter.png", kTimeFilterTag);
    if (m_timeFilterButton == nullptr)
        return false;
    m_timeFilterButton->setAnchorPoint(Vec2(0, 0.5f));
    m_timeFilterButton->setTipsInfo("riliSelect", true);
    m_filterCaption = createTextLabelAt("", scaled(11), skin(10), Vec2::ZERO, Vec2(0, 0.5f), 0, this, 1);
    if (m_filterCaption == nullptr)
        return false;
    m_filterCaption->setVisible(false);

    createPages();

    m_backButton = PanelButton::create("btnBack_sel.png", "btnBack_sel.png");
    if (m_backButton == nullptr)
        return false;
    m_backButton->setImageSize(Size(scaled(50), scaled(35)));
    m_backButton->setAnchorPoint(Vec2(0, 0.5f));
    m_backButton->setPosition(scaled(10), scaled(29));
    m_backButton->setTag(kBackTag);
    m_backButton->setTipsInfo("back", true);
    m_backButton->setTipsMode(4);
    m_backButton->setUserValue(6);
    m_backButton->clickCallback = [this](PanelButton* button) { onButtonClick(button); };
    m_topBar->addChild(m_backButton, kBackZOrder);

    setResetMode(m_resetMode);
    applySkin();
    setPanelSize(width, height);
    return true;
}

// Makes a framed 45 x 45 (scaled) button whose clicks reach onButtonClick, where the tag picks the
// action; a new button therefore needs its own tag and a case there. It is a child of the panel,
// not of the top bar, so setPanelSize places it from the panel's height. Returns null when the
// button can't be made.
PanelButton* TransactionMaster::addToolButton(const std::string& image, int tag)
{
    PanelButton* button =
        PanelButton::createWithBackground(image, image, "whiteFrame.png", Size(scaled(45), scaled(45)));
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->clickCallback = [this](PanelButton* pressed) { onButtonClick(pressed); };
    addChild(button, kTitleZOrder);
    return button;
}

// Pages start at the default width and get their real one from setPanelSize at the end of init. A
// kind without a page is skipped, so an index in m_pages is not a kind; look pages up by
// getPageKind. Each page is hidden at once, and showCurrentPage later shows one.
void TransactionMaster::createPages()
{
    const Size size(float(getDefaultWidth()), getContentSize().height);
    for (int kind = kBankPage; kind <= 2; ++kind) {
        TransactionLayer* page = createPage(kind, Vec2::ZERO, size);
        if (page == nullptr)
            continue;
        page->setPageKind(kind);
        page->setOwner(this);
        m_pages.push_back(page);
        addChild(page);
        page->hidePage();
    }
}

TransactionLayer* TransactionMaster::createPage(int kind, const Vec2& origin, const Size& size)
{
    if (kind == kBankPage)
        return BusinessLayer::create(origin, size);
    if (kind == kDemoPage)
        return SimulatedLayer::create(origin, size);
    return nullptr;
}

// Searches by page kind; null when that page was not created, which showBankPage checks before it
// switches.
TransactionLayer* TransactionMaster::pageOf(int kind) const
{
    const auto found = std::find_if(m_pages.begin(), m_pages.end(),
                                    [kind](const TransactionLayer* page) { return page->getPageKind() == kind; });
    return found != m_pages.end() ? *found : nullptr;
}

// The cast drops a fraction: a scaled width of 533.2 gives 533. setPanelSize clamps against the
// uncut value.
int TransactionMaster::getDefaultWidth() const
{
    return int(scaled(kDefaultWidth));
}

// ---- layout

void TransactionMaster::setPanelSize(float width, float height)
{
    APPLOG(applog::LOG_LEVEL_INFO, "TransactionMaster::resize");
    LeftPanelBase::setPanelSize(width, height);
    // In the main window available equals width, so the clamp below leaves any width as it is. In
    // a window of its own the area must leave 60 scaled units free. At scale 1, a 1000 wide window
    // gives 940, so the range is 400 to 940: a width of 1200 becomes 940 and 300 becomes 400. A
    // 360 wide window gives 300, and the range turns into 300 to 400.
    float available = width;
    if (!isInMainWindow())
        available = Director::getInstance()->getWinSizeForView(getGLView()).width - scaled(60);
    // A call that arrives before init has made the tool buttons only resizes the base; there is
    // nothing to lay out yet.
    if (m_resetButton == nullptr)
        return;
    m_resetButton->setTipsMode(SettingData::getInstance()->miniWindowOpen.get() ? 0 : 3);
    // Taking the smaller and the larger of the two keeps the lower bound from passing the upper
    // one, which std::clamp requires, when the window is narrower than the default width.
    const float least = std::min(available, scaled(kDefaultWidth));
    const float most = std::max(available, scaled(kDefaultWidth));
    const float w = std::clamp(width, least, most);

    setTextureRect(Rect(0, 0, w, height));
    setContentSize(Size(w, height));
    m_background->setPosition(0, 0);
    // The background ends one scaled unit short of the right edge, as in init; change both
    // together.
    m_background->setTextureRect(Rect(0, 0, w - scaled(1), height));
    m_topBar->setTextureRect(Rect(0, 0, w, scaled(kTopBarHeight)));
    // The bar is anchored at its top left, so y = height puts it against the panel's top edge.
    m_topBar->setPosition(0, height);
    m_titleStrip->setPosition(0, 0);
    m_titleStrip->layoutTabs(int(scaled(20)), 0);

    m_resetButton->setPosition(w - scaled(30), height - scaled(250));
    m_timeFilterButton->setPosition(w - scaled(110), height - scaled(250));
    m_filterCaption->setPosition(scaled(20), height - scaled(295));
    // Every layout hides the back button and turns its input off, the one that ends init included.
    m_backButton->setVisible(false);
    m_backButton->setEventsEnabled(false);
    // From here on the clamped w counts, not the width asked for, so pages and history panels
    // match the panel's real size.
    for (TransactionLayer* page : m_pages)
        page->setPageSize(w, height);
    if (SimulatedHistoryPanel* history = demoHistory()) {
        history->setPanelSize(w, height);
        history->setPosition(0, 0);
    }
    if (m_bankHistory != nullptr) {
        m_bankHistory->setPanelSize(w, height);
        m_bankHistory->setPosition(0, 0);
    }
}

// ---- showing

void TransactionMaster::onShow()
{
    LeftPanelBase::onShow();
    // Must precede showCurrentPage, which reads m_buttonsEnabled to decide whether the reset
    // button takes input.
    setButtonsEnabled(true);
    showCurrentPage();
    reportUse("dingdan");
}

// Hides every page as well as the panel, so that the next showing counts as a first one for the
// page and it loads and subscribes afresh. The current kind is kept, and onShow returns to the
// same account.
void TransactionMaster::onHide()
{
    CPanelBase::onHide();
    setButtonsEnabled(false);
    for (TransactionLayer* page : m_pages)
        page->hidePage();
    hideHistoryPanels();
}

// The demo history panel is a single shared instance that may hang under another parent. It counts
// as this area's only while it is a direct child; otherwise the result is null and callers leave
// it alone.
SimulatedHistoryPanel* TransactionMaster::demoHistory() const
{
    SimulatedHistoryPanel* history = SimulatedHistoryPanel::getInstance();
    return history != nullptr && history->getParent() == this ? history : nullptr;
}

void TransactionMaster::hideHistoryPanels()
{
    if (SimulatedHistoryPanel* history = demoHistory(); history != nullptr && history->isVisible())
        history->hidePanel();
    hideBankHistory();
}

void TransactionMaster::hideBankHistory()
{
    if (m_bankHistory != nullptr && m_bankHistory->isVisible())
        m_bankHistory->hidePanel();
}

// Remembers the state, because setResetMode and showCurrentPage combine it with their own
// conditions later. The time filter also needs reset mode, and the reset button must be visible,
// so enabling the panel doesn't give input to a button hidden on the demo page.
void TransactionMaster::setButtonsEnabled(bool enabled)
{
    m_buttonsEnabled = enabled;
    if (m_timeFilterButton != nullptr)
        m_timeFilterButton->setEventsEnabled(enabled && m_resetMode);
    if (m_resetButton != nullptr)
        m_resetButton->setEventsEnabled(enabled && m_resetButton->isVisible());
}

// The one caption names the account of the page on show: the user would
// otherwise read the bank page as the demo account.
void TransactionMaster::nameTitle(const std::string& key)
{
    const std::vector<LangLabelButton*>& tabs = m_titleStrip->getTabs();
    if (tabs.empty())
        return;
    // The new caption may have another width, so the strip is laid out again.
    tabs.front()->setLangKey(key);
    m_titleStrip->layoutTabs(int(scaled(20)), 0);
}

void TransactionMaster::showCurrentPage()
{
    if (m_currentKind > 2)
        return;
    BusinessManager* bank = BusinessManager::getInstance();
    // The balance request is withdrawn first and made again only for the bank page, so switching
    // to the demo page ends it.
    bank->setBalanceWanted(BusinessManager::kTradingArea, false);
    if (m_currentKind == kBankPage) {
        m_resetButton->setVisible(true);
        m_resetButton->setEventsEnabled(m_buttonsEnabled);
        m_titleStrip->selectTab(0);
        bank->setBalanceWanted(BusinessManager::kTradingArea, true);
    } else {
        m_resetButton->setVisible(false);
        m_resetButton->setEventsEnabled(false);
        m_titleStrip->selectTab(1);
    }
    nameTitle(m_currentKind == kBankPage ? "realAccount" : "demoAccount");
    // Cleared before the search: if the current kind has no page, the pointer stays null, the
    // other pages are hidden and nothing is refreshed.
    m_currentPage = nullptr;
    for (TransactionLayer* page : m_pages) {
        if (page->getPageKind() == m_currentKind)
            m_currentPage = page;
        else
            page->hidePage();
    }
    if (m_currentPage == nullptr)
        return;
    // The page is shown before its list is refreshed, as the first showing after a hide is what
    // selects the list.
    m_currentPage->showPage();
    m_currentPage->refreshCurrentList();
    if (SimulatedHistoryPanel* history = demoHistory())
        history->refreshIfVisible();
    if (m_bankHistory != nullptr)
        m_bankHistory->refreshIfVisible();
}

// Returns false, with the current kind and page unchanged, when the login check fails or the bank
// page doesn't exist. The kind is set only after both checks, so a refused switch leaves the user
// where they were.
bool TransactionMaster::showBankPage()
{
    if (!BusinessManager::getInstance()->checkLoginWithTips(SettingData::getInstance()->miniWindowOpen.get()))
        return false;
    if (pageOf(kBankPage) == nullptr)
        return false;
    reportUse("gongshang");
    m_currentKind = kBankPage;
    showCurrentPage();
    return true;
}

void TransactionMaster::showDemoPage()
{
    m_currentKind = kDemoPage;
    showCurrentPage();
    reportUse("moni");
}

// ---- the tool row

void TransactionMaster::onButtonClick(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    switch (button->getTag()) {
    case kResetTag:
        // Goes by the current kind, not by m_currentPage, which is null until a page has been
        // shown.
        for (TransactionLayer* page : m_pages)
            if (page->getPageKind() == m_currentKind)
                page->resetOrRefresh();
        break;
    case kTimeFilterTag:
        for (TransactionLayer* page : m_pages)
            if (page->getPageKind() == m_currentKind)
                page->openFilterPanel(button);
        break;
    case kBackTag:
        onHide();
        break;
    default:
        break;
    }
}

void TransactionMaster::setFilterShown(bool shown)
{
    m_filterShown = shown;
    m_filterCaption->setVisible(shown);
    const char* image = shown ? "ic_TimeFilter_sel.png" : "ic_TimeFilter.png";
    // Both button states get the same image, so the icon doesn't change back while it is pressed.
    m_timeFilterButton->setNormalImage(image);
    m_timeFilterButton->setSelectedImage(image);
}

void TransactionMaster::setFilterText(const std::string& text)
{
    m_filterCaption->setString(text);
}

// In reset mode the button carries the reset icon and the time filter is offered; otherwise it
// shows the refresh icon and the filter is hidden without input. The filter's condition is the
// same as in setButtonsEnabled, so the two may be called in either order.
void TransactionMaster::setResetMode(bool reset)
{
    m_resetMode = reset;
    const char* image = reset ? "ic_reset.png" : "ic_refresh.png";
    m_resetButton->setNormalImage(image);
    m_resetButton->setSelectedImage(image);
    m_resetButton->setTipsInfo(reset ? "refreshTip" : "refreshTip2", true);
    m_timeFilterButton->setVisible(reset);
    m_timeFilterButton->setEventsEnabled(reset && m_buttonsEnabled);
}

void TransactionMaster::showHistoryPanel(int kind)
{
    if (kind == kDemoPage)
        SimulatedHistoryPanel::open(this);
    else if (kind == kBankPage)
        openBankHistory();
}

void TransactionMaster::openBankHistory()
{
    // Created on first use and then kept as a hidden child between openings. If creation fails the
    // pointer stays null, and the next request tries again.
    if (m_bankHistory == nullptr) {
        m_bankHistory = BusinessHistoryPanel::create();
        if (m_bankHistory == nullptr)
            return;
        addChild(m_bankHistory, BusinessHistoryPanel::kZOrder);
    }
    m_bankHistory->showPanel();
    m_bankHistory->setAnchorPoint(Vec2::ZERO);
    // Sized on each opening, since a panel just created has missed the earlier setPanelSize calls.
    m_bankHistory->setPanelSize(getContentSize().width, getContentSize().height);
    m_bankHistory->setPosition(0, 0);
}

// ---- the scene's calls

void TransactionMaster::setColorsInverted(bool inverted)
{
    // Hidden pages are told too, so a later switch shows them in the right colours.
    for (TransactionLayer* page : m_pages)
        page->setColorInverted(inverted);
    if (SimulatedHistoryPanel* history = demoHistory())
        history->getPage()->setColorInverted(inverted);
    if (m_bankHistory != nullptr)
        m_bankHistory->setPagesColorInverted(inverted);
}

// Only the bank page contributes symbols; with the demo page current, codes is left untouched.
void TransactionMaster::collectSymbols(std::vector<std::string>& codes)
{
    if (m_currentKind == kBankPage)
        BusinessManager::getInstance()->getContractSymbols(codes);
}

void TransactionMaster::notifyPanels(bool inMainWindow)
{
    for (TransactionLayer* page : m_pages)
        page->onShellNotified(inMainWindow);
    hideHistoryPanels();
}

void TransactionMaster::resetPages()
{
    // Both stores are emptied before the pages reset, so the pages don't lay themselves out from
    // the old records.
    OrderRecordManager::getInstance()->clearAll();
    BusinessManager::getInstance()->clearLoginData();
    for (TransactionLayer* page : m_pages)
        page->resetOrRefresh();
}

void TransactionMaster::applySkin()
{
    // The null checks below allow a skin to be applied before init has made the children.
    LeftPanelBase::applySkin();
    if (m_background != nullptr)
        m_background->setColor(skin(7));
    if (m_topBar != nullptr)
        m_topBar->setOpacity(0);
    if (m_filterCaption != nullptr)
        m_filterCaption->setColor(skin(10));
    if (m_titleStrip != nullptr)
        m_titleStrip->setTabColors(skin(10), SkinDataBase::getInstance()->getCurSkinColor());
    // The white icons on the frame's own white were blank squares: the
    // frames take the skin's button colour.
    for (PanelButton* button : {m_resetButton, m_timeFilterButton}) {
        if (button != nullptr)
            button->setCaptionBgColor(Color4B::fromColor3B(skin(8), 255));
    }
}

// ---- events

void TransactionMaster::addEventListeners()
{
    // A second call would register every handler twice; the list is empty again only after
    // removeEventListeners.
    if (!m_listeners.empty())
        return;
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // The listeners are tied to the window that is current now, so an area has to be created while
    // its own window is current.
    GLView* view = GLView::getCurrentGLView();
    const auto listen = [&](const char* name, std::function<void(EventCustom*)> handler) {
        m_listeners.push_back(events->addCustomEventListener(view, name, std::move(handler)));
    };
    listen("onShowBusinessLogin", [this](EventCustom*) { onShowBusinessLogin(); });
    listen("onShowBusinessLogin2", [](EventCustom*) { BusinessLogin2::openPanel(); });
    listen("onHideBusinessLogin", [](EventCustom*) {
        BusinessLogin2::closePanel();
        BusinessOpen::closePanel();
    });
    listen("onHideTransactionInfo", [](EventCustom*) {});
    listen("clearDataCache", [this](EventCustom*) { showDemoPage(); });
    listen("onSwitchTransactionByInfo", [this](EventCustom* event) { onSwitchTransactionByInfo(event); });
    // Posted to the main window alone: only its area hears it.
    listen("switchBusiness", [this](EventCustom*) { onSwitchBusiness(); });
    listen("updateBusinessStatus", [this](EventCustom*) { onBusinessStatus(); });
}

void TransactionMaster::removeEventListeners()
{
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (EventListenerCustom* listener : m_listeners)
        if (listener != nullptr)
            events->removeEventListener(listener);
    m_listeners.clear();
}

void TransactionMaster::onShowBusinessLogin()
{
    // Not over an opening under way, and never to a member whose bank
    // account is signed in and usable.
    const BusinessManager* bank = BusinessManager::getInstance();
    if (!bank->isAccountOpening() && bank->getAccountState() != BusinessManager::kAccountReady)
        BusinessOpen::openPanel();
}

void TransactionMaster::onSwitchTransactionByInfo(EventCustom* event)
{
    const void* data = event != nullptr ? event->getUserData() : nullptr;
    if (data == nullptr)
        return;
    // The event data must point to at least four bytes holding an int32: 0 asks for the bank page,
    // any other value for the demo page. The copy avoids assuming that the untyped pointer is
    // aligned. An event without data is ignored.
    int32_t value = 0;
    std::memcpy(&value, data, sizeof(value));
    if (value != 0)
        showDemoPage();
    else
        showBankPage();
}

void TransactionMaster::onSwitchBusiness()
{
    // The main scene's own area answers; another one listening in the same
    // window leaves it alone.
    if (!WorldScene::exists() || WorldScene::getInstance()->getTradingArea() != this)
        return;
    // The accepted sign-in comes before the customer detail that makes the
    // account usable; asking for the bank page before it would offer the
    // sign-in once more.
    if (BusinessManager::getInstance()->getAccountState() != BusinessManager::kAccountReady) {
        // onBusinessStatus picks the request up when the account's status changes.
        m_bankSwitchPending = true;
        return;
    }
    switchToBankPage();
}

void TransactionMaster::onBusinessStatus()
{
    if (!m_bankSwitchPending)
        return;
    // One status event settles the request: the flag is cleared before the state is tested, so a
    // status that leaves the account not ready drops the switch.
    m_bankSwitchPending = false;
    if (BusinessManager::getInstance()->getAccountState() == BusinessManager::kAccountReady)
        switchToBankPage();
}

void TransactionMaster::switchToBankPage()
{
    // Needs an existing scene. onSwitchBusiness checks for one before it switches or sets the
    // pending flag, and onBusinessStatus gets here only with that flag set. The panel is brought
    // up before the page changes; if the login check then refuses, it stays open on its earlier
    // page.
    if (!isShown())
        WorldScene::getInstance()->switchLeftPanel(WorldScene::kTrading, true);
    showBankPage();
}

void TransactionMaster::onBusinessLogout(EventCustom*)
{
    m_bankSwitchPending = false;
    hideBankHistory();
    showDemoPage();
}

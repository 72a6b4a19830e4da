/*
 * Shows the bank funds page, with tabs for deposit, withdrawal and records and, once an electronic
 * account is bound, a block with its balance. openPanel keeps one page at a time through
 * s_instance, and isBound decides the height, the layout, the links and the polling. A tab press
 * runs selectTab, layoutForTab and setStatementLinks in that order. An accepted transfer arrives
 * as the onBusinessMoney event and sets a flag in BusinessManager, which makes onPollTick ask for
 * the balance more often for a while; updateElectronic then redraws it. hidePanel stops the
 * polling and removes the page in the next frame.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BankTexts.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessAccount.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessDeposit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronic.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessElectronicFunds.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessWithdrawal.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/MoneyHelp.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <rapidjson/document.h>

using namespace engine;
using namespace BankPanelKit;

// Set by the constructor and cleared by the destructor; it does not own the page.
BusinessMoney* BusinessMoney::s_instance = nullptr;

namespace {

// Sizes are in units of interface scale 1 and are multiplied by UIScale where they are used. The
// bound page is 650 - 480 = 170 higher, to make room for the electronic account block.
constexpr float kWidth = 520;
constexpr float kBoundHeight = 650;
constexpr float kHeight = 480;
constexpr float kStripHeight = 48;
constexpr float kBlockWidth = 480;
constexpr float kBlockHeight = 190;
constexpr float kIconSize = 47;
constexpr int kOverZ = 20;
constexpr int kHelpZ = 100;
// Serves both as the index of the records page and as the number of pages before it, so loops up
// to it cover just deposit and withdrawal.
constexpr int kRecordsPage = 2;

} // namespace

// An empty electronic account id means nothing is bound. It is read afresh at each call, so the
// answer can change while a page is open.
bool BusinessMoney::isBound()
{
    return !BusinessManager::getInstance()->getElectronicAccountId().empty();
}

void BusinessMoney::openPanel()
{
    // A page that has been hidden still counts until it is destroyed, so a call in between opens
    // nothing.
    if (s_instance != nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float height = (isBound() ? kBoundHeight : kHeight) * scale;
    BusinessMoney* page = create(skinColour(7), Size(kWidth * scale, height));
    if (page == nullptr)
        return;
    if (!hostPopup(page))
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    // Taller than the window (bound, at interface scale 2 or in a small
    // window), the page is shrunk to fit it.
    page->fitInside(visible);
    // The anchor is the middle of the top edge, so the top stays in place when layoutForTab
    // changes the height between tabs.
    page->setAnchorPoint(Vec2(0.5f, 1));
    // Centres the page by its top edge, using the height after shrinking. For a height of 650 at
    // base scale 1 in a window 720 high, the top is at (650 + 720) / 2 = 685, which leaves 35
    // above and below.
    page->setPosition(visible.width / 2, (height * page->getBaseScale() + visible.height) / 2);
    page->showPanel();
}

BusinessMoney* BusinessMoney::create(const Color3B& colour, const Size& size)
{
    auto* page = new BusinessMoney();
    return autoreleasedIf(page, page->init(colour, size));
}

void BusinessMoney::centerOpenPage()
{
    if (s_instance == nullptr)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    s_instance->fitInside(visible);
    s_instance->setPosition(visible.width / 2,
                            visible.height / 2 + kHeight / 2 * Quorvan::UIScale * s_instance->getBaseScale());
}

BusinessMoney::BusinessMoney()
{
    // Set here rather than in openPanel, so a page made directly through create is also the
    // current one.
    s_instance = this;
}

BusinessMoney::~BusinessMoney()
{
    // A page constructed later overwrites s_instance, and an older one going away must not clear
    // that.
    if (s_instance == this)
        s_instance = nullptr;
    // The listeners' callbacks hold this page, so they have to go with it. The director services
    // may already be gone, and then there is no dispatcher to ask.
    if (DirectorServices* director = getDirectorServices()) {
        for (EventListenerCustom* listener : m_listeners)
            director->getEventDispatcher()->removeEventListener(listener);
    }
}

// Builds the whole page. The order matters towards the end: the pages and the electronic block
// must exist before selectTab, which shows one and may show the other, and layoutForTab places the
// strip and the pages.
bool BusinessMoney::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(true);
    setSwallowMode(kSwallowAll);
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    const bool bound = isBound();
    auto onPress = [this](PanelButton* button) { onButton(button); };
    if (LangLabelTTF* title = addTitle(Size(w, 30 * scale), "TransferFunds", false, 14 * scale))
        title->setLocalZOrder(2);
    PanelButton* close = addCloseButton(onPress, kCloseTag);
    if (close == nullptr)
        return false;
    close->setLocalZOrder(2);

    // The help button is made only for a bound account. selectTab later takes its presence as the
    // sign that the electronic block may be shown.
    if (bound) {
        PanelButton* help = PanelButton::create("help_me.png", "help_me.png");
        if (help == nullptr)
            return false;
        help->setTag(kHelpTag);
        help->setImageOpacity(150);
        help->setImageColor(skinColour(5));
        help->setAnchorPoint(Vec2(0.5f, 0.5f));
        help->setPosition(w - 70 * scale, h - 15 * scale);
        help->clickCallback = onPress;
        addChildButton(help);
        addChild(help, kOverZ);
        m_helpButton = help;
    }

    m_tabStrip = Sprite::create();
    m_tabs = TabBgControl::create();
    if (m_tabStrip == nullptr || m_tabs == nullptr)
        return false;
    // The sprite has no image, so this rectangle gives it its size and the colour fills it.
    m_tabStrip->setTextureRect(Rect(0, 0, w, kStripHeight * scale));
    m_tabStrip->setColor(skinColour(8));
    m_tabStrip->setAnchorPoint(Vec2(0, 1));
    addChild(m_tabStrip, kOverZ);
    // The tabs are tagged from kDepositTab upwards in this order, which must match the order in
    // createPages, because onButton turns a tag into a page index by subtraction.
    m_tabs->addTabs({"Deposit", "Withdrawal", "runningWater"}, kDepositTab, onPress, 0);
    m_tabs->layout(Size(w, kStripHeight * scale));
    m_tabs->setAnchorPoint(Vec2::ZERO);
    m_tabs->setPosition(0, 0);
    m_tabStrip->addChild(m_tabs, kOverZ);
    for (PanelButton* tab : m_tabs->getButtons())
        addChildButton(tab);

    createPages(size);
    // createPages adds either all three pages or none, so this catches a failure of any one of
    // them.
    if (m_pages.size() != 3)
        return false;

    LangLabelButton* bind =
        addLink("acChangeTitle2", 11, kBindLinkTag, Vec2(1, 0.5f), Vec2(w - 10 * scale, 30 * scale));
    LangLabelTTF* bindCaption = LangLabelTTF::create("acChangeTitle1", Quorvan::MainFontFile, 11 * scale);
    if (bind == nullptr || bindCaption == nullptr)
        return false;
    bindCaption->setColor(skinColour(5));
    bindCaption->setAnchorPoint(Vec2(1, 0));
    // Ends 5 scaled units left of the link. As a child of the link it is hidden and shown with it.
    bindCaption->setPosition(-5 * scale, 0);
    bind->addChild(bindCaption);
    m_bindCaption = bindCaption;
    // The fee flow link sits at 340 scaled units, or at 310 when an account is bound.
    const float linkShift = bound ? 30 * scale : 0;
    if (addLink("DailyStatement_show_title_4", 14, kDailyStatementTag, Vec2(0, 0.5f), Vec2(20 * scale, 30 * scale)) ==
            nullptr ||
        addLink("crashFlow", 14, kFeeFlowTag, Vec2(1, 0), Vec2(w - 20 * scale, 340 * scale - linkShift)) == nullptr)
        return false;

    // addLink leaves each link hidden and off; this turns on those that apply to the first tab.
    setStatementLinks(true);
    // A zero size asks for the default block of 480 by 190.
    buildElectronicBlock(Size::ZERO);
    if (m_electronicBlock == nullptr)
        return false;
    selectTab(0);
    layoutForTab(false);

    if (DirectorServices* director = getDirectorServices()) {
        EventDispatcher* dispatcher = director->getEventDispatcher();
        GLView* view = director->getOpenGLView();
        // Kept so the destructor can remove them; neither is removed when the page is hidden.
        m_listeners.push_back(dispatcher->addCustomEventListener(
            view, "onBusinessMoney", [this](EventCustom* event) { onTransferResult(event); }));
        m_listeners.push_back(dispatcher->addCustomEventListener(view, "updateElectronic",
                                                                 [this](EventCustom*) { showElectronicBalance(); }));
    }
    applySkin();
    return true;
}

// Makes a text link that starts hidden and takes no presses until setStatementLinks turns it on.
// Links are found again by tag, in m_links.
LangLabelButton* BusinessMoney::addLink(const char* key, float fontSize, int tag, const Vec2& anchor,
                                        const Vec2& position)
{
    LangLabelButton* link = LangLabelButton::create(key, fontSize * Quorvan::UIScale, false, true);
    if (link == nullptr)
        return nullptr;
    link->setTextColor(skinColour(0), skinColour(0));
    link->setTag(tag);
    link->setAnchorPoint(anchor);
    link->setPosition(position);
    link->setVisible(false);
    link->setEventsEnabled(false);
    link->clickCallback = [this](LangLabelButton* button) { onButton(button); };
    addChild(link, kOverZ);
    m_links.push_back(link);
    return link;
}

// Gives the first link with this tag, or null when there is none.
LangLabelButton* BusinessMoney::getLink(int tag) const
{
    for (LangLabelButton* link : m_links) {
        if (link->getTag() == tag)
            return link;
    }
    return nullptr;
}

void BusinessMoney::createPages(const Size& size)
{
    const float scale = Quorvan::UIScale;
    // Deposit and withdrawal take the size of the whole page. Records always gets the unbound
    // height, since layoutForTab shrinks the page to that for its tab.
    BusinessPanelBase* pages[] = {
        BusinessDeposit::create(skinColour(7), size),
        BusinessWithdrawal::create(skinColour(7), size),
        BusinessAccount::create(skinColour(7), Size(kWidth * scale, kHeight * scale)),
    };
    // Checked before any page is added, so a failure leaves m_pages empty instead of partly filled
    // with shifted indexes.
    for (BusinessPanelBase* page : pages) {
        if (page == nullptr)
            return;
    }
    for (BusinessPanelBase* page : pages) {
        page->setAnchorPoint(Vec2(0.5f, 0.5f));
        page->setPosition(size.width / 2, size.height / 2);
        addChild(page);
        page->hide();
        m_pages.push_back(page);
    }
}

void BusinessMoney::setStatementLinks(bool on)
{
    const bool bound = isBound();
    for (LangLabelButton* link : m_links) {
        // Once an account is bound the binding link is passed over, so it keeps the hidden state
        // addLink gave it.
        if (link->getTag() == kBindLinkTag && bound)
            continue;
        link->setVisible(on);
        link->setEventsEnabled(on);
    }
}

// Builds the electronic account block, hidden, near the top of the page. A width or height of zero
// or less falls back to the default. It is made for an unbound page too, where selectTab never
// shows it.
void BusinessMoney::buildElectronicBlock(const Size& size)
{
    const float scale = Quorvan::UIScale;
    const float a = size.width > 0 ? size.width : kBlockWidth * scale;
    const float b = size.height > 0 ? size.height : kBlockHeight * scale;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    Scale9Sprite* block = Scale9Sprite::createWithSpriteFrameName("roundRect.png");
    if (block == nullptr)
        return;
    block->setContentSize(Size(a, b));
    block->setColor(skinColour(8));
    block->setAnchorPoint(Vec2::ZERO);
    // Centred across the page with its top 40 below the page's top. With the defaults the left
    // edge is at 520 / 2 - 480 / 2 = 20.
    block->setPosition(w / 2 - a / 2, h - 40 * scale - b);
    block->setVisible(false);
    addChild(block);
    m_electronicBlock = block;

    // The second frame stands in when the first is not loaded.
    const char* iconFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("cusinishIcon.png")
                                ? "cusinishIcon.png"
                                : "rili_g_defualt.png";
    if (Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame)) {
        // Scaled by its width, so either frame ends up 47 scaled units wide.
        icon->setScale(kIconSize * scale / icon->getContentSize().width);
        icon->setAnchorPoint(Vec2(0, 1));
        icon->setPosition(20 * scale, b - 10 * scale);
        icon->setTag(11);
        block->addChild(icon);
    }
    const struct {
        const char* key;
        float x;
        float y;
        float fontSize;
    } titles[] = {
        {"electronicTitle0", 80 * scale, b - 15 * scale, 14}, {"electronicTitle1", 80 * scale, b - 40 * scale, 11},
        {"electronicTitle2", 20 * scale, b - 65 * scale, 14}, {"electronicTitle3", 20 * scale, 45 * scale, 11},
        {"electronicTitle4", 20 * scale, 25 * scale, 11},
    };
    for (const auto& title : titles) {
        if (LangLabelTTF* label = LangLabelTTF::create(title.key, Quorvan::MainFontFile, title.fontSize * scale)) {
            label->setColor(skinColour(5));
            label->setAnchorPoint(Vec2(0, 1));
            label->setPosition(title.x, title.y);
            block->addChild(label);
        }
    }
    createTextLabelAt(maskBankAccount(BusinessManager::getInstance()->getElectronicAccountId()), 14 * scale,
                      skinColour(5), Vec2(a - 20 * scale, b - 40 * scale), Vec2(1, 1), 0, block, 0);
    m_balanceLabel =
        createTextLabelAt("", 14 * scale, skinColour(5), Vec2(20 * scale, b - 95 * scale), Vec2(0, 1), 0, block, 0);
    showElectronicBalance();
    const struct {
        const char* key;
        int tag;
        float x;
    } buttons[] = {{"recharge", kRechargeTag, a - 60 * scale}, {"withdraw", kWithdrawTag, a - 160 * scale}};
    for (const auto& entry : buttons) {
        PanelButton* button = captionedButton(skinColour(4), Size(80 * scale, 30 * scale), entry.key, 11 * scale,
                                              Color3B::WHITE, entry.tag);
        // A button that cannot be made is left out, and the block is still built.
        if (button == nullptr)
            continue;
        button->setPosition(entry.x, b - 90 * scale);
        button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
        addChildButton(button);
        block->addChild(button);
    }
}

void BusinessMoney::showElectronicBalance()
{
    if (m_balanceLabel == nullptr)
        return;
    const std::string text = FormatDouble2(BusinessManager::getInstance()->getElectronicBalance(), true);
    // The formatted text "0" is shown as dashes, the same as for a balance that has not been set
    // to anything else.
    m_balanceLabel->setString(text == "0" ? "--" : text);
}

// Shows one page and hides the others. An index out of range, or the tab already open, changes
// nothing.
void BusinessMoney::selectTab(int index)
{
    if (index < 0 || size_t(index) >= m_pages.size() || index == m_currentTab)
        return;
    m_currentTab = index;
    for (BusinessPanelBase* page : m_pages)
        page->hide();
    m_pages[size_t(index)]->show();
    m_tabs->selectTab(index);
    // Without a bound account m_helpButton is null, the cast gives null, and the block stays
    // hidden. With one, the block and the help button show on deposit and withdrawal but not on
    // records.
    if (auto* help = dynamic_cast<EventBaseNode*>(m_helpButton)) {
        const bool records = index == kRecordsPage;
        m_electronicBlock->setVisible(!records);
        help->setEventsEnabled(!records);
        help->setVisible(!records);
    }
}

// Sets the page height and moves the strip and pages to suit. Records uses 520 by 480 even when an
// account is bound.
void BusinessMoney::layoutForTab(bool records)
{
    const float scale = Quorvan::UIScale;
    if (records) {
        setContentSize(Size(kWidth * scale, kHeight * scale));
        m_tabStrip->setPosition(0, (kHeight - 45) * scale);
        // The middle of the 520 by 480 page, as the pages are anchored at their centres.
        m_pages[kRecordsPage]->setPosition(260 * scale, 240 * scale);
        return;
    }
    const bool bound = isBound();
    const Size size(kWidth * scale, (bound ? kBoundHeight : kHeight) * scale);
    setContentSize(size);
    // With an account bound, the block ends 40 + 190 = 230 below the top, so the strip starts at
    // 255 and leaves a gap of 25. Otherwise it starts at 45, just under the title.
    m_tabStrip->setPosition(0, size.height - (bound ? 255 : 45) * scale);
    for (size_t i = 0; i < kRecordsPage; ++i)
        m_pages[i]->setPosition(size.width / 2, size.height / 2);
}

void BusinessMoney::onButton(Node* sender)
{
    if (!takePress(sender))
        return;
    switch (sender->getTag()) {
    case kCloseTag:
        hidePanel();
        break;
    case kDepositTab:
    case kWithdrawalTab:
    case kRecordsTab: {
        // kDepositTab gives index 0, and the tabs after it count up from there.
        const int index = sender->getTag() - kDepositTab;
        selectTab(index);
        // Runs even when selectTab returned early for the tab already open; it only sets the same
        // layout again.
        layoutForTab(index == kRecordsPage);
        setStatementLinks(index != kRecordsPage);
        break;
    }
    case kHelpTag:
        openHelp();
        break;
    case kBindLinkTag:
        // The page is removed in the next frame, not here, so it is still valid while the binding
        // popup is opened.
        hidePanel();
        BusinessElectronic::showPanel(skinColour(7), Size(370 * Quorvan::UIScale, 355 * Quorvan::UIScale));
        break;
    case kRechargeTag:
    case kWithdrawTag:
        // Both transfers need a bound account to act on; without one the user gets a notice and
        // the page stays open.
        if (BusinessManager::getInstance()->getBoundMediumAt(0).empty())
            notice("electronicErr");
        else if (sender->getTag() == kRechargeTag)
            openElectronicIn();
        else
            openElectronicOut();
        break;
    case kDailyStatementTag:
    case kFeeFlowTag: {
        // Without the statement popups the page stays where the user is.
        BankStatementPopups* statements = BankNeighbours::statements();
        if (statements == nullptr) {
            notice("laterScreen");
            break;
        }
        hidePanel();
        // The sender belongs to the page just hidden and can still be read, because removal waits
        // for the next frame.
        if (sender->getTag() == kDailyStatementTag)
            statements->showDailyStatement();
        else
            statements->showFeeFlow();
        break;
    }
    default:
        break;
    }
}

void BusinessMoney::openHelp()
{
    const float scale = Quorvan::UIScale;
    MoneyHelp* help = MoneyHelp::create(skinColour(7), Size(600 * scale, 300 * scale));
    if (help == nullptr)
        return;
    const Size size = getContentSize();
    help->setPosition(size.width / 2, size.height / 2);
    // Auto-close is off while the help lies over the page, and the help's close callback turns it
    // on again.
    setAutoClose(false);
    help->setOpener(this);
    help->setCloseCallback([this] { setAutoClose(true); });
    addChild(help, kHelpZ);
    help->showPanel();
}

void BusinessMoney::openElectronicIn()
{
    const float scale = Quorvan::UIScale;
    // Direction 0 pays into the electronic account and direction 1, used below, takes money out of
    // it. The two popups differ in height, which BusinessElectronicFunds allows for in its layout.
    BusinessElectronicFunds::showPanel(skinColour(7), Size(450 * scale, 380 * scale), 0);
}

void BusinessMoney::openElectronicOut()
{
    const float scale = Quorvan::UIScale;
    BusinessElectronicFunds::showPanel(skinColour(7), Size(450 * scale, 350 * scale), 1);
}

// Acts only on a transfer the bank accepted: a refused one carries null.
void BusinessMoney::onTransferResult(EventCustom* event)
{
    const auto* json = static_cast<const rapidjson::Value*>(event->getUserData());
    if (json == nullptr || json->IsNull())
        return;
    // Clears the inputs of deposit and withdrawal only; the records page is left as it is.
    for (size_t i = 0; i < kRecordsPage && i < m_pages.size(); ++i)
        m_pages[i]->resetInputs();
    notice("icbcErr_3");
    // The new balance may take a while to show, so the flag makes onPollTick ask on each tick for
    // a limited number of ticks.
    if (isBound())
        BusinessManager::getInstance()->setElectronicFundsMoved(true);
}

void BusinessMoney::requestElectronicBalance()
{
    HandleIcbcMetalMsg::getInstance()->requestElectronicBalance();
}

// Asks for the balance every kTicksPerRequest ticks. While the moved flag is set it also asks on
// the ticks between, up to kRetriesAfterTransfer times; the next such tick resets the count and
// clears the flag. With a limit of 3, for example, three extra requests go out and the fourth tick
// ends it.
void BusinessMoney::onPollTick(float /*elapsed*/)
{
    if (++m_pollTicks >= kTicksPerRequest) {
        m_pollTicks = 0;
        requestElectronicBalance();
        // Returning here means a regular request does not use up one of the extra ones.
        return;
    }
    BusinessManager* manager = BusinessManager::getInstance();
    if (!manager->isElectronicFundsMoved())
        return;
    if (++m_pollRetries <= kRetriesAfterTransfer) {
        requestElectronicBalance();
        return;
    }
    m_pollRetries = 0;
    manager->setElectronicFundsMoved(false);
}

void BusinessMoney::showPanel()
{
    // A second call while shown would otherwise send another request and set up the polling again.
    if (m_shown)
        return;
    m_shown = true;
    PopuPanelBase::showPanel();
    if (isBound()) {
        BusinessManager::getInstance()->setElectronicRefresh(true);
        // The first request goes out at once, as the schedule only fires after kPollSeconds have
        // passed.
        requestElectronicBalance();
        schedule(scheduleSelector(&BusinessMoney::onPollTick), kPollSeconds);
    }
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(false);
}

void BusinessMoney::hidePanel()
{
    m_shown = false;
    PopuPanelBase::hidePanel();
    if (isBound())
        BusinessManager::getInstance()->setElectronicRefresh(false);
    // Done whether or not an account is bound now, because the binding may have changed since
    // showPanel started the polling.
    unschedule(scheduleSelector(&BusinessMoney::onPollTick));
    // m_removing keeps a repeated hidePanel from queuing the removal twice.
    removeNextFrameOnce(this, m_removing);
}

void BusinessMoney::applySkin()
{
    PopuPanelBase::applySkin();
    // The tabs are skinned separately, and m_tabs is null until init has made them.
    if (m_tabs != nullptr)
        m_tabs->applySkin();
}

void BusinessMoney::onWindowResized(float /*width*/, float /*height*/)
{
    // The page closes on a resize and is not laid out again; the next openPanel measures the new
    // window.
    hidePanel();
}

void BusinessMoney::onBusinessLogout(EventCustom* /*event*/)
{
    hidePanel();
}

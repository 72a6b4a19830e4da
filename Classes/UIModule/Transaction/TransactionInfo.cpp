/*
 * Builds a two-row account panel, fills the demo row from the order store and keeps bank data
 * requested while it is shown. init creates both rows before refreshDemoFigures and applySkin,
 * which look them up by tag; applySkin then hides the bank row. The login type decides which
 * children the demo row gets. Store, language and display events lead back to refreshDemoFigures,
 * while showPanel and hidePanel start and stop the balance poll. The listeners capture the panel,
 * so the destructor removes them.
 */
#include "Classes/UIModule/Transaction/TransactionInfo.h"

#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/TransactionTipPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr float kUpperRowY = 228.75f;
constexpr float kLowerRowY = 71.25f;
constexpr float kRowGap = 15;
constexpr float kFiguresWidth = 378;
constexpr float kFiguresHeight = 100;
const Color3B kCardColour(131, 136, 154);
constexpr const char* kHiddenFigure = "* * * *";
constexpr int kFigureCount = 4;

bool isVisitor()
{
    return UserData::getInstance()->getLoginType() != 0;
}

Node* child(Node* parent, int tag)
{
    return parent->getChildByTag(tag);
}

float widthOf(Node* parent, int tag)
{
    Node* node = child(parent, tag);
    return node != nullptr ? node->getContentSize().width : 0;
}

void placeAt(Node* parent, int tag, float x, float y)
{
    if (Node* node = child(parent, tag))
        node->setPosition(x, y);
}

}  // namespace

TransactionInfo* TransactionInfo::create(const Color3B& colour, const Size& size)
{
    auto* panel = new TransactionInfo();
    return autoreleasedIf(panel, panel->init(colour, size));
}

// The listeners hold a captured this, so they must be gone before the object is. In a destructor
// the virtual call runs this class's own version.
TransactionInfo::~TransactionInfo()
{
    removeEventListeners();
}

bool TransactionInfo::init(const Color3B& colour, const Size& size)
{
    const float s = Quorvan::UIScale;
    if (!initPanel(colour, size, false))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setShowType(0);
    // The row height is (300 - 15) / 2 = 142.5 before scaling, the same as kRowHeight; the cast to
    // unsigned drops the fraction, giving 142 at scale 1.
    m_list = MyScrollView::create(Size(kWidth * s, kHeight * s), unsigned((kHeight - kRowGap) * s / 2));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(MyScrollView::Direction::VERTICAL);
    m_list->setPosition(0, 0);
    m_list->setTouchEnabled(true);
    m_list->setMouseEnabled(true);
    addChild(m_list, 1);
    createBankRow();
    createDemoCard();
    // The row builders return nothing, so a row that could not be made shows up here, and init
    // fails.
    if (getRow(kBankRowTag) == nullptr || getRow(kDemoRowTag) == nullptr)
        return false;
    if (!BusinessManager::getInstance()->isLogin()) {
        getRow(kDemoRowTag)->setPositionY(kUpperRowY * s);
        getRow(kBankRowTag)->setPositionY(kLowerRowY * s);
    }
    // The store holds the demo account's figures already: the card shows
    // them at once, whichever half it stands in.
    refreshDemoFigures();
    applySkin();
    return true;
}

ScrollViewItem* TransactionInfo::addRow(int tag)
{
    const float s = Quorvan::UIScale;
    ScrollViewItem* row =
        ScrollViewItem::createWithColor(Size(kWidth * s, kRowHeight * s), SkinDataBase::getCurColor(8));
    if (row == nullptr)
        return nullptr;
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setTag(tag);
    row->setHighlightColor(SkinDataBase::getCurColor(9));
    m_list->addItem(row);
    // The bank's row takes the upper place while the bank is signed in.
    const bool upper = (tag == kBankRowTag) == BusinessManager::getInstance()->isLogin();
    // With the bank signed in, the bank tag gives true == true, upper, and the demo tag false ==
    // true, lower. Signed out, both results flip.
    row->setPosition(kWidth / 2 * s, (upper ? kUpperRowY : kLowerRowY) * s);
    return row;
}

ScrollViewItem* TransactionInfo::getRow(int tag) const
{
    for (ScrollViewItem* row : m_list->getItems())
        if (row->getTag() == tag)
            return row;
    return nullptr;
}

void TransactionInfo::createBankRow()
{
    addRow(kBankRowTag);
}

// The visitor branch makes no figure labels and no apply button, so m_applyMoneyButton stays null
// there. An image that cannot be made is skipped and the rest of the row is still built.
void TransactionInfo::createDemoCard()
{
    const float s = Quorvan::UIScale;
    ScrollViewItem* row = addRow(kDemoRowTag);
    if (row == nullptr)
        return;
    const auto onButtonPressed = [this](PanelButton* button) { onButton(button); };
    if (isVisitor()) {
        row->setClickable(false);
        if (Sprite* picture = Sprite::createWithSpriteFrameName("demoTNone.png")) {
            picture->setColor(kCardColour);
            picture->setScaleX(kFiguresWidth * s / picture->getContentSize().width);
            picture->setScaleY(kFiguresHeight * s / picture->getContentSize().height);
            picture->setPosition(209 * s, 60 * s);
            row->addChild(picture);
        }
        if (PanelButton* open = PanelButton::create("demoIOpen.png", "demoIOpen.png")) {
            open->setAnchorPoint(Vec2(0.5f, 0));
            open->setPosition(209 * s, 15 * s);
            open->setTag(kOpenButtonTag);
            open->clickCallback = onButtonPressed;
            row->addChild(open, 2);
        }
    } else {
        row->setClickCallback([this](ScrollViewItem* pressed) { onDemoCardPressed(pressed); });
        if (Scale9Sprite* card = Scale9Sprite::createWithSpriteFrameName("transaction_card_0.png")) {
            card->setContentSize(Size(392 * s, 114 * s));
            card->setColor(kCardColour);
            card->setPosition(209 * s, 60 * s);
            row->addChild(card);
            if (Sprite* pattern = Sprite::createWithSpriteFrameName("transaction_card_pattern.png")) {
                const Size cardSize = card->getContentSize();
                // One scale for both axes keeps the pattern's proportions: it becomes 114 - 14 =
                // 100 high in a card of 114, with its lower right corner 8 from the card's right
                // edge and 10 above its bottom.
                pattern->setScale((cardSize.height - 14 * s) / pattern->getContentSize().height);
                pattern->setAnchorPoint(Vec2(1, 0));
                pattern->setPosition(cardSize.width - 8 * s, 10 * s);
                card->addChild(pattern);
            }
        }
        // The order of the keys fixes the tags: the titles get 123, 125, 127 and 129, and the
        // values in refreshDemoFigures must follow the same order.
        createFigureLabels(row, {"Phone_Transaction_T_1_1", "Phone_Transaction_T_1_2", "demoTicketCount",
                                 "Phone_Transaction_T_1_3"});
        layoutFigureLabels(row, kFiguresWidth * s, kFiguresHeight * s);
        m_applyMoneyButton = RoundedButton::create("RoundedBg.png", Size(100 * s, 32 * s), "recordApplyMoney",
                                                   int(kFontSize * s));
        if (m_applyMoneyButton != nullptr) {
            m_applyMoneyButton->setAnchorPoint(Vec2(0.5f, 0.5f));
            m_applyMoneyButton->setPosition(338 * s, 82.5f * s);
            m_applyMoneyButton->setTag(kApplyMoneyTag);
            m_applyMoneyButton->clickCallback = onButtonPressed;
            row->addChild(m_applyMoneyButton, 2);
        }
        if (PanelButton* help = PanelButton::create("help_me.png", "help_me.png")) {
            help->setAnchorPoint(Vec2(0.5f, 1));
            help->setPosition(210 * s, 147.5f * s);
            help->setTag(kHelpTag);
            help->setImageColor(SkinDataBase::getCurColor(12));
            if (Node* normal = help->getNormalImage())
                normal->setOpacity(150);
            help->clickCallback = onButtonPressed;
            row->addChild(help, 20);
        }
    }
    m_cardTitle = createLangLabelAt("demoAccountI", kFontSize * s, SkinDataBase::getCurColor(5),
                                    Vec2(20 * s, kRowHeight * s), Vec2(0, 1), 0, row, 0);
}

// Makes a title and a value label for each key, with tags kFirstFigureTag + 2k and the one after
// it: the third key, k = 2, gets 127 and 128. They start at the origin until layoutFigureLabels
// places them.
void TransactionInfo::createFigureLabels(Node* parent, const std::vector<std::string>& keys)
{
    const float s = Quorvan::UIScale;
    for (size_t k = 0; k < keys.size(); ++k) {
        const int tag = kFirstFigureTag + 2 * int(k);
        createLangLabelAt(keys[k], kFontSize * s, Color3B::WHITE, Vec2::ZERO, Vec2(0, 0.5f), tag, parent, 10);
        createTextLabelAt("-", kFontSize * s, Color3B::WHITE, Vec2::ZERO, Vec2(0, 0.5f), tag + 1, parent, 10);
    }
}

// At scale 1 and a box of 378 by 100, m is 50: the profit title and value stand at y 100 and 78,
// the other titles at 50 and their values at 30. Labels are anchored at their left edge, so two of
// the columns depend on the current text widths, and the layout must be redone after a text
// changes.
void TransactionInfo::layoutFigureLabels(Node* parent, float width, float height)
{
    const float s = Quorvan::UIScale;
    const float m = height / 2;
    // The floating profit large above the others.
    placeAt(parent, 129, 40 * s, m + 50 * s);
    placeAt(parent, 130, 40 * s, m + 28 * s);
    placeAt(parent, 123, 40 * s, m);
    placeAt(parent, 124, 40 * s, m - 20 * s);
    // The wider label of the pair is centred and the other shares its left edge: widths 60 and 40
    // in a box of 378 give 189 - 30 = 159.
    const float middle = width / 2 - std::max(widthOf(parent, 125), widthOf(parent, 126)) / 2;
    placeAt(parent, 125, middle, m);
    placeAt(parent, 126, middle, m - 20 * s);
    const float right = width - 40 * s - std::max(widthOf(parent, 127), widthOf(parent, 128));
    placeAt(parent, 127, right, m);
    placeAt(parent, 128, right, m - 20 * s);
}

// Writes the store's figures into the value labels and lays the columns out again. It does nothing
// for visitors, whose row has no such labels, or before both rows are in the list.
void TransactionInfo::refreshDemoFigures()
{
    if (isVisitor() || m_list->getItems().size() < 2)
        return;
    ScrollViewItem* row = getRow(kDemoRowTag);
    if (row == nullptr)
        return;
    const OrderRecordManager* store = OrderRecordManager::getInstance();
    const bool hidden = SettingData::getInstance()->hideTransactionData.get();
    // Index k belongs to tag 123 + 2k + 1, so the margin goes to 124 and the floating profit to
    // 130. Hiding masks all four, the ticket count included.
    const std::string values[kFigureCount] = {FormatDouble2(store->getMargin(), false),
                                              FormatDouble2(store->getAmountA(), false),
                                              std::to_string(store->getCount()),
                                              FormatDouble2(store->getTotalFloatProfit(), false)};
    for (int k = 0; k < kFigureCount; ++k)
        if (auto* label = dynamic_cast<Label*>(child(row, kFirstFigureTag + 2 * k + 1)))
            label->setString(hidden ? kHiddenFigure : values[k]);
    const float s = Quorvan::UIScale;
    // The casts drop fractions: at scale 1.25 the width 472.5 becomes 472.
    layoutFigureLabels(row, float(int(kFiguresWidth * s)), float(int(kFiguresHeight * s)));
}

// The position symbols are switched on before requestPanelQuotes, so that the request is made with
// the new state. The first balance request goes out at once and does not wait for the poll.
void TransactionInfo::showPanel()
{
    PopuPanelBase::showPanel();
    BusinessManager* bank = BusinessManager::getInstance();
    bank->setPositionSymbols(true);
    bank->setBalanceWanted(BusinessManager::kTradeInformation, true);
    bank->requestBalance();
    // Unscheduling first keeps a single poll when the panel is shown twice in a row.
    unschedule(static_cast<ScheduleSelector>(&TransactionInfo::pollBalance));
    schedule(static_cast<ScheduleSelector>(&TransactionInfo::pollBalance), kPollSeconds);
    if (WorldScene::exists()) {
        WorldScene* world = WorldScene::getInstance();
        world->setSceneInputEnabled(false);
        if (!isVisitor())
            world->requestPanelQuotes();
    }
}

// Withdraws what showPanel asked of the bank before the quotes are requested again, and stops the
// poll.
void TransactionInfo::hidePanel()
{
    PopuPanelBase::hidePanel();
    BusinessManager* bank = BusinessManager::getInstance();
    bank->setPositionSymbols(false);
    bank->setBalanceWanted(BusinessManager::kTradeInformation, false);
    unschedule(static_cast<ScheduleSelector>(&TransactionInfo::pollBalance));
    if (WorldScene::exists())
        WorldScene::getInstance()->requestPanelQuotes();
    // The removal runs as an action, so the panel is not taken from its parent while this call is
    // still running.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void TransactionInfo::pollBalance(float /*elapsed*/)
{
    BusinessManager* bank = BusinessManager::getInstance();
    if (!bank->isBankPageShown())
        bank->requestBalance();
}

void TransactionInfo::onShortQuote(EventCustom* event)
{
    BusinessManager* bank = BusinessManager::getInstance();
    // The cast is unchecked, so the event's user data must be a std::string. The searched text may
    // stand anywhere in it.
    const auto* code = static_cast<const std::string*>(event->getUserData());
    if (bank->isLogin() && !bank->isBankPageShown() && code != nullptr && code->find("ICBCM") != std::string::npos)
        bank->updateProfitAndLoss();
}

void TransactionInfo::onBankOrdersUpdated(EventCustom* event)
{
    const auto* data = static_cast<const BankOrderEvent*>(event->getUserData());
    BusinessManager* bank = BusinessManager::getInstance();
    if (data != nullptr && data->kind == 0 && WorldScene::exists() && bank->isLogin() && !bank->isBankPageShown())
        WorldScene::getInstance()->requestPanelQuotes();
}

void TransactionInfo::onDemoCardPressed(ScrollViewItem* row)
{
    if (!WorldScene::exists())
        return;
    WorldScene* world = WorldScene::getInstance();
    if (isVisitor()) {
        world->showNoInformationTip();
        return;
    }
    world->switchLeftPanel(4, true);
    // Listeners get the address of this local, so they must read it during the dispatch and not
    // keep it. A call without a row reports the demo row.
    int32_t tag = row != nullptr ? row->getTag() : kDemoRowTag;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, kSwitchEvent, &tag);
    // The menu would otherwise stand over the page it just opened.
    if (m_closeAction)
        m_closeAction();
}

void TransactionInfo::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    switch (button->getTag()) {
    case kOpenButtonTag:
        if (WorldScene::exists())
            WorldScene::getInstance()->signOutAndRefresh();
        break;
    case kApplyMoneyTag:
        if (OrderRecordManager::getInstance()->canApplyMoney())
            CHandleTransactionMsg::getInstance()->requestMoreMoney();
        else if (NetNotices* notices = NetNeighbours::notices())
            notices->showKeyNotice("requestMontyTips", 5.0f, false);
        break;
    case kHelpTag: {
        const float s = Quorvan::UIScale;
        // The tip is built on the first press and kept for later ones; each press centres it again
        // for the current window size.
        if (m_tipPanel == nullptr) {
            m_tipPanel = TransactionTipPanel::create(SkinDataBase::getCurColor(7), Size(440 * s, 230 * s));
            if (m_tipPanel == nullptr)
                return;
            PopupLayer::getInstance()->addChild(m_tipPanel, kTipPanelZOrder, kTipPanelTag);
            // The tip lives in the popup layer: it goes with the summary that
            // made it, so that every opening of the menu leaves none behind.
            m_tipPanel->setOpener(this);
        }
        const Size window = Director::getInstance()->getWinSizeForView(nullptr);
        // Halving as an integer and doubling gives an even size, 1367 becoming 1366, so half of it
        // is a whole number.
        m_tipPanel->centerInWindow(int(window.width / 2) * 2, int(window.height / 2) * 2);
        m_tipPanel->showPanel();
        break;
    }
    default:
        break;
    }
}

// A second call adds nothing while listeners are registered, so no event runs its handler twice.
void TransactionInfo::addEventListeners()
{
    if (!m_listeners.empty())
        return;
    Director* director = Director::getInstance();
    EventDispatcher* events = director->getEventDispatcher();
    GLView* main = director->getOpenGLView();
    GLView* current = GLView::getCurrentGLView();
    const auto refresh = [this](EventCustom*) { refreshDemoFigures(); };
    // These three events share one handler, which rereads the store and the hide setting and
    // ignores the event's data.
    for (const char* name : {OrderRecordManager::kTotalDataEvent, "setLanguage", "onUpdateTransactionDataShow"})
        m_listeners.push_back(events->addCustomEventListener(main, name, refresh));
    m_listeners.push_back(
        events->addCustomEventListener(current, "updateBOrder", [this](EventCustom* e) { onBankOrdersUpdated(e); }));
    m_listeners.push_back(
        events->addCustomEventListener(current, "updateShortQuote", [this](EventCustom* e) { onShortQuote(e); }));
}

void TransactionInfo::removeEventListeners()
{
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    for (EventListenerCustom* listener : m_listeners)
        if (listener != nullptr)
            events->removeEventListener(listener);
    m_listeners.clear();
}

// Besides setting colours this keeps the bank row invisible and unclickable, so init must call it
// once the rows exist. Members not yet made are skipped.
void TransactionInfo::applySkin()
{
    PopuPanelBase::applySkin();
    tintBackground(SkinDataBase::getCurColor(8));
    if (m_cardTitle != nullptr)
        m_cardTitle->setColor(SkinDataBase::getCurColor(5));
    if (m_applyMoneyButton != nullptr)
        m_applyMoneyButton->setColors(Color3B::WHITE, Color3B::WHITE, SkinDataBase::getCurColor(10),
                                      SkinDataBase::getCurColor(10));
    if (m_list == nullptr)
        return;
    if (ScrollViewItem* bank = getRow(kBankRowTag)) {
        bank->setVisible(false);
        bank->setClickable(false);
    }
    if (ScrollViewItem* demo = getRow(kDemoRowTag))
        if (Sprite* highlight = demo->getHighlightNode())
            highlight->setColor(SkinDataBase::getCurColor(9));
}

// At scale 1, in a window 1000 by 800 with a top bar of 40, the position is (1000 - 213, 800 - 44)
// = (787, 756). Here 209 is half of kWidth and 4 the margin. Without a world the top bar counts as
// 0.
void TransactionInfo::centerInWindow(int width, int height)
{
    const float s = Quorvan::UIScale;
    const float topBar = WorldScene::exists() ? WorldScene::getInstance()->getTopBarHeight() : 0;
    setPosition(float(width) - 209 * s - 4 * s, float(height) - topBar - 4 * s);
}

void TransactionInfo::onWindowResized(float /*width*/, float /*height*/)
{
    // The popups are placed again by the popup base (centerInWindow).
}

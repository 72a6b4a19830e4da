/*
 * Shows the bank account's page: the account card with its figures, a chooser, and one list per
 * kind for positions, storage, orders and trades. Presses go out as requests to the bank managers,
 * mostly under a loading state; the answers come back as "updateBOrder" events, which end the
 * loading and reload the list through loadList. m_selectedListKey is the list on show and
 * m_currentListKey the one loadList will fill; switchList moves both together. Date ranges are
 * kept per kind as texts and go to the history managers in applyDateFilter. Closing a position
 * waits in the m_pending fields until its dialog is answered.
 */
#include "Classes/UIModule/TradingArea/BusinessLayer.h"

#include "Classes/Actions/EXDelayFuncB.h"
#include "Classes/Common/FillTextValue.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessDataPanel.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessOrderModify.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/TradingArea/TradingAreaKit.h"
#include "Classes/UIModule/TradingArea/TransactionMaster.h"
#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessExportHistory.h"
#include "Classes/UIModule/Transaction/BusinessCommissionScroll.h"
#include "Classes/UIModule/Transaction/BusinessHistoryScroll.h"
#include "Classes/UIModule/Transaction/BusinessInfoByCommission.h"
#include "Classes/UIModule/Transaction/BusinessInfoByHistory.h"
#include "Classes/UIModule/Transaction/BusinessInfoByPosition.h"
#include "Classes/UIModule/Transaction/BusinessInfoByStorage.h"
#include "Classes/UIModule/Transaction/BusinessPositionScroll.h"
#include "Classes/UIModule/Transaction/BusinessStorageScroll.h"
#include "Classes/UIModule/Transaction/OrderFilterView.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

#include <cmath>
#include <cstdio>

using namespace engine;
using namespace TradingAreaKit;

namespace {

constexpr int kListZOrder = 2;
constexpr int kCardZOrder = 2;
constexpr int kPatternZOrder = 5;
constexpr int kExportZOrder = 20;
constexpr const char* kBankExchange = "ICBCM";
// Indexed by list kind, 0 to 7, so the order must follow the kind constants.
const char* const kChooserKeys[] = {"Position",    "Storage",         "CommissionD",  "CommissionS",
                                    "HistoricalTransactionD", "HistoricalTransaction", "CommissionHD",
                                    "CommissionHS"};

// The header columns 1 to 3 of a list kind: inset (points) and anchor x.
struct TitleColumn {
    float inset;
    float anchorX;
};
// Row is the list kind, and column 1 is at index 0, since column 0 has a fixed place. The inset
// counts from the cell's right edge.
const TitleColumn kTitleColumns[][3] = {
    {{16, 1.0f}, {16, 0.8f}, {36, 1.0f}},  // positions
    {{16, 1.0f}, {16, 0.8f}, {36, 0.5f}},  // storage
    {{16, 0.8f}, {16, 0.8f}, {36, 1.0f}},  // current orders
    {{16, 0.8f}, {16, 0.8f}, {36, 1.0f}},
    {{20, 0.9f}, {26, 0.8f}, {36, 1.0f}},  // matched trades
    {{20, 0.9f}, {26, 0.8f}, {36, 1.0f}},
    {{20, 0.9f}, {16, 0.8f}, {36, 1.0f}},  // past orders
    {{20, 0.9f}, {16, 0.8f}, {36, 1.0f}},
};

BusinessManager* bank() { return BusinessManager::getInstance(); }

// "Ag(T+D)" becomes "Ag(T+D).ICBCM", the form under which StockData is asked; applyQuote takes the
// same form apart again.
std::string symbolOf(const std::string& contractId) { return contractId + "." + kBankExchange; }

// Month and day are padded to two digits: 5 March 2024 gives "2024-03-05". This is the text the
// history requests carry.
std::string dateText(const BankFilterDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date[OrderFilterView::kYear], date[OrderFilterView::kMonth],
                  date[OrderFilterView::kDay]);
    return text;
}

// The last price as a close order carries it: whole units for silver.
std::string lastPriceText(const std::string& contractId, const StockInfo& symbol)
{
    char text[48];
    // The cast cuts any fraction, so a silver price of 7812.9 would read "7812"; other contracts
    // keep two decimals.
    if (BusinessManager::isSilverContract(contractId))
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(symbol.quote.last));
    else
        std::snprintf(text, sizeof text, "%.2lf", double(symbol.quote.last));
    return text;
}

}  // namespace

void openBankOrderEntry(const std::string& contractId, bool onMainWindow)
{
    const std::string code = symbolOf(contractId);
    // An unknown contract or a missing world scene makes this a quiet no-op.
    if (StockData::getInstance()->getStockInfo(code) == nullptr || !WorldScene::exists())
        return;
    WorldScene::getInstance()->showBankOrderEntry({code}, onMainWindow, contractId);
}

BusinessLayer* BusinessLayer::create(const Vec2& origin, const Size& size)
{
    return createPage(new BusinessLayer(), origin, size);
}

BusinessLayer::BusinessLayer()
{
    // -1 means that no list has been chosen yet; showPage turns it into the positions.
    m_selectedListKey = -1;
    m_filterType = 0;
    // Only the four dated kinds, 4 to 7, have a range. An empty text stands for a date that is not
    // picked.
    for (int kind = kTradesD; kind <= kPastOrdersS; ++kind) {
        m_startTexts[kind] = "";
        m_endTexts[kind] = "";
    }
}

// The alive flag drops first, because a dialog shown by closePosition was handed it. The listeners
// go next, as they capture this page.
BusinessLayer::~BusinessLayer()
{
    *m_alive = false;
    removeEventListeners();
    if (m_closeDialog != nullptr) {
        // The callback is taken off before the close, so that closing cannot call onCloseConfirmed
        // on a page being destroyed.
        m_closeDialog->setCloseCallback(nullptr);
        m_closeDialog->closeAndRemove();
    }
}

std::string BusinessLayer::chooserName(int kind)
{
    return kind >= 0 && kind <= kPastOrdersS ? kChooserKeys[kind] : std::string();
}

bool BusinessLayer::initPage(const Vec2& origin, const Size& size)
{
    if (!TransactionLayer::initPage(origin, size))
        return false;
    // The lists are added in listKinds order, and fillListChooser adds its captions in the same
    // order, so a chooser index and a list index mean the same kind. None is selected here; the
    // first showPage does that.
    for (int kind : listKinds())
        addList(m_pageSize, kind, nullptr);
    createAccountCard();
    createFigureLabels({"Phone_Transaction_T_1_1", "Phone_Transaction_T_0_2", "Phone_Transaction_T_0_3",
                        "Phone_Transaction_T_0_0", "Phone_Transaction_T_0_4"});
    addEventListeners();
    return true;
}

// ---- the account card

void BusinessLayer::createAccountCard()
{
    const float s = Quorvan::UIScale;
    const Size size(m_pageSize.width - scaled(20), scaled(124));
    // The card may fail to be made; the code here and in layoutFigureLabels then goes on without
    // it.
    m_card = PanelButton::createWithSize("transaction_card_0.png", "transaction_card_0.png", size);
    if (m_card != nullptr) {
        m_card->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_card->setImageColor(skin(4));
        m_card->clickCallback = [this](PanelButton* sender) { openAccountDataPanel(sender); };
        addChild(m_card, kCardZOrder);
        if (Sprite* pattern = Sprite::createWithSpriteFrameName("transaction_card_pattern.png")) {
            pattern->setName("pattern");
            pattern->setAnchorPoint(Vec2(1, 0));
            pattern->setPosition(size.width - scaled(8), scaled(10));
            // Scaled to the card's height less 14 points: the card is 124 points high, so a
            // picture 55 points high is doubled to 110. The check keeps an empty picture from
            // dividing by zero.
            if (pattern->getContentSize().height > 0)
                pattern->setScale((size.height - scaled(14)) / pattern->getContentSize().height);
            m_card->addChild(pattern, kPatternZOrder);
        }
    }
    // The height of 0 is provisional. This label, the two buttons and the divider all get their
    // places from layoutFigureLabels, which follows the page size.
    m_riskLabel = createLangLabelAt("levelRisk_0", 14 * s, skin(10), Vec2(scaled(12), 0), Vec2(0, 0.5f), 0, this,
                                    0);
    m_exportButton = LangLabelButton::create("exportHistorycalOrders", 14 * s, false, true);
    if (m_exportButton != nullptr) {
        m_exportButton->setTag(kExportTag);
        m_exportButton->setAnchorPoint(Vec2(1, 0.5f));
        m_exportButton->setCaptionColorBoth(skin(0));
        m_exportButton->clickCallback = [this](LangLabelButton*) { openExportHistory(nullptr); };
        addChild(m_exportButton, kExportZOrder);
    }
    m_fundsButton = createColorButtonAt(kFundsTag, Vec2::ZERO, Vec2(0.5f, 0.5f), Size(80 * s, 30 * s), skin(1),
                                        skin(1), this, [this](PanelButton* sender) { onCardButton(sender); });
    // The caption is a child of the button, centred at 40 by 15 in its 80 by 30.
    if (m_fundsButton != nullptr)
        createLangLabelAt("discrepancy", 14 * s, Color3B::WHITE, Vec2(40 * s, 15 * s), Vec2(0.5f, 0.5f), 0,
                          m_fundsButton, 1);
    // A unit rectangle for now; layoutFigureLabels stretches it to the page width.
    m_divider = plainRect(Size(1, 1), skin(11), Vec2::ZERO);
    if (m_divider != nullptr)
        addChild(m_divider);
    addDataToggle();
}

void BusinessLayer::onCardButton(PanelButton* sender)
{
    // No button on the card reacts while a request is running.
    if (sender == nullptr || m_loadingFlag)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender->getTag() == kFundsTag)
        openFundsPanel();
}

void BusinessLayer::openFundsPanel()
{
    BusinessMoney::openPanel();
}

void BusinessLayer::openAccountDataPanel(PanelButton* sender)
{
    if (sender == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    BusinessDataPanel::openPanel();
}

void BusinessLayer::openExportHistory(PanelButton*)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    BusinessExportHistory::openPanel();
}

float BusinessLayer::getBarHeight() const
{
    return scaled(50);
}

void BusinessLayer::updateAccountFigures()
{
    if (!m_figuresCreated)
        return;
    // The balance holds hundredths, so 123456 shows as 1234.56. The floating profit and the equity
    // come in whole units and are not scaled.
    const BankBalance& balance = bank()->getBalance();
    const double floatProfit = bank()->getFloatProfitTotal();
    // A profit under a hundredth shows as "--", without a sign.
    std::string floatText = FormatDouble2(floatProfit, false);
    // Losses bring their own minus sign; only a gain that is large enough to show gets a plus.
    if (floatProfit > 0 && floatText != "--")
        floatText = "+" + floatText;
    // The even tags are the values; the odd ones just below each, 123 to 131, are their titles.
    const std::pair<int, std::string> values[] = {
        {124, FormatDouble2(double(balance.transactionBalance) * 0.01, false)},
        {126, FormatDouble2(double(balance.positionMargin) * 0.01, false)},
        {128, FormatDouble2(double(balance.freezeBalance) * 0.01, false)},
        {130, floatText},
        {132, FormatDouble2(bank()->getEquityTotal(), false)},
    };
    for (const auto& [tag, text] : values)
        if (auto* label = dynamic_cast<Label*>(getChildByTag(tag)))
            label->setString(m_dataHidden ? kHiddenFigures : text);
    // The risk level is worked out even when the figures are hidden, since it shows no amount.
    updateRiskLevel();
    layoutFigureLabels(m_pageSize.width, m_pageSize.height);
}

void BusinessLayer::updateRiskLevel()
{
    SimulatedOrderScroll* positions = listOf(kPositions);
    if (positions == nullptr || m_riskLabel == nullptr)
        return;
    const BankBalance& balance = bank()->getBalance();
    std::string key = "levelRisk_0";
    // Without positions or margin there is nothing at risk, and the label stays at level 0. The
    // margin check also keeps the division below from a zero divisor.
    if (positions->getRecordCount() > 0 && balance.positionMargin != 0) {
        // Only a loss counts, a gain is cut to 0. The factor of 100 brings it to the hundredths of
        // the balance fields.
        const double loss = std::min(bank()->getFloatProfitTotal(), 0.0) * 100;
        // With a balance of 50000, a margin of 100000 and a loss of 600.00, the sum is 50000 +
        // 100000 - 60000, the ratio 0.9 and the level 2. A loss of 300.00 gives 1.2 and level 1.
        // The limit of 1 is reached when the loss has used up the free balance.
        const double ratio = (double(balance.transactionBalance) + double(balance.positionMargin) + loss) /
                             double(balance.positionMargin);
        key = ratio >= 1.0 ? "levelRisk_1" : "levelRisk_2";
    }
    m_riskLabel->setLangKey(key, true);
}

void BusinessLayer::layoutFigureLabels(float width, float height)
{
    if (!m_figuresCreated)
        return;
    TransactionLayer::layoutFigureLabels(width, height);
    // The base for every height below. On a page 600 points high d is 460: the upper titles sit at
    // 517 with their values at 496, the lower titles at 466 with values at 447, the buttons at 402
    // and the divider at 380.
    const float d = height - scaled(140);
    const auto placeY = [this](int tag, float y) {
        if (Node* label = getChildByTag(tag))
            label->setPositionY(y);
    };
    for (int tag : {129, 131})
        placeY(tag, d + scaled(57));
    for (int tag : {130, 132})
        placeY(tag, d + scaled(36));
    for (int tag : {123, 125, 127})
        placeY(tag, d + scaled(6));
    for (int tag : {124, 126, 128})
        placeY(tag, d - scaled(13));
    if (m_riskLabel != nullptr)
        m_riskLabel->setPosition(scaled(12), d - scaled(58));
    if (m_exportButton != nullptr)
        m_exportButton->setPosition(width - scaled(110), d - scaled(58));
    if (m_fundsButton != nullptr)
        m_fundsButton->setPosition(width - scaled(52), d - scaled(58));
    if (m_divider != nullptr) {
        m_divider->setTextureRect(Rect(0, 0, width - scaled(20), scaled(1)));
        m_divider->setPosition(scaled(10), d - scaled(80));
    }
    if (m_card != nullptr) {
        m_card->setImageSize(Size(width - scaled(20), scaled(124)));
        // The card is centred 122 points below the top and is 124 high, so it covers the stretch
        // from 60 to 184 below the top, behind both rows of figures.
        m_card->setPosition(width / 2, height - scaled(122));
        if (m_dataToggle != nullptr)
            m_dataToggle->setPosition(width - scaled(90), scaled(80));
        // Only x follows the width; the card's height is fixed, so the picture keeps its y and
        // scale.
        if (Node* pattern = m_card->getChildByName("pattern"))
            pattern->setPositionX(m_card->getContentSize().width - scaled(8));
    }
}

void BusinessLayer::applySkin()
{
    TransactionLayer::applySkin();
    if (m_riskLabel != nullptr)
        m_riskLabel->setColor(skin(10));
    if (m_divider != nullptr)
        m_divider->setColor(skin(11));
}

// ---- showing

void BusinessLayer::showPage()
{
    if (!m_shown) {
        // Taken off first, so that the poll is scheduled once however often the page comes up.
        unschedule(scheduleSelector(&BusinessLayer::pollBalance));
        schedule(scheduleSelector(&BusinessLayer::pollBalance), kPollSeconds);
        bank()->setBankPageShown(true);
        bank()->updateProfitAndLoss();
        int kind = m_selectedListKey == -1 ? kPositions : m_selectedListKey;
        // The first show fetches the full account data and opens on the positions whatever was
        // selected. loadList clears m_firstShow when it fills the list.
        if (m_firstShow) {
            bank()->updateBusinessData();
            kind = kPositions;
        }
        // When the same list was selected before the hide, switchList returns at once, and the
        // list keeps what it holds until the next event.
        switchList(kind, 0);
    }
    TransactionLayer::showPage();
    // Outside the m_shown check, so a call on a page already shown also follows a change of the
    // mini window. The buttons lose input as well as visibility there.
    const bool mini = SettingData::getInstance()->miniWindowOpen.get();
    if (m_fundsButton != nullptr) {
        m_fundsButton->setVisible(!mini);
        m_fundsButton->setEventsEnabled(!mini);
    }
    if (m_exportButton != nullptr) {
        m_exportButton->setVisible(!mini);
        m_exportButton->setEventsEnabled(!mini);
    }
}

void BusinessLayer::hidePage()
{
    // The manager is told before the base hide that no bank page is on show, and the balance poll
    // ends with it.
    bank()->setBankPageShown(false);
    unschedule(scheduleSelector(&BusinessLayer::pollBalance));
    TransactionLayer::hidePage();
}

void BusinessLayer::pollBalance(float)
{
    // With a limit of N, N ticks ask for the balance alone, and the tick after them updates all
    // the account data and starts the count again.
    if (s_balancePollCount < kBalancePollsPerRefresh) {
        bank()->requestBalance();
        ++s_balancePollCount;
        return;
    }
    bank()->updateBusinessData();
    s_balancePollCount = 0;
}

void BusinessLayer::setControlsEnabled(bool enabled)
{
    TransactionLayer::setControlsEnabled(enabled);
    // The owner has one reset mode for its pages, so a page that gets its controls back states its
    // own again.
    if (enabled)
        notifyShellOfHistoryKind();
}

void BusinessLayer::onShellNotified(bool)
{
    SimulatedOrderScroll* list = listOf(m_selectedListKey);
    if (list == nullptr)
        return;
    // A close question must not outlive the change of state around it, so it goes before the list
    // is shown anew.
    if (m_closeDialog != nullptr)
        m_closeDialog->closeAndRemove();
    list->clearHoverItem();
    showOnlyList(m_selectedListKey);
}

void BusinessLayer::notifyShellOfHistoryKind()
{
    // Kinds 4 to 7 are the dated lists. For them the owner's button resets the range, for the
    // others it refreshes; resetOrRefresh reads this mode back.
    if (m_owner != nullptr)
        m_owner->setResetMode(m_selectedListKey >= kTradesD && m_selectedListKey <= kPastOrdersS);
}

// ---- the lists

SimulatedOrderScroll* BusinessLayer::addList(const Size& area, int kind, Node* parent)
{
    // The offset is added to the page height, so a negative one leaves room above the list.
    const float top = area.height + getListTopOffset();
    SimulatedOrderScroll* list =
        createListView(kind, Size(area.width - scaled(20), top), unsigned(std::floor(scaled(50))));
    if (list == nullptr)
        return nullptr;
    (parent != nullptr ? parent : this)->addChild(list, kListZOrder);
    list->setDirection(extension::ScrollView::Direction::BOTH);
    list->setPosition(scaled(10), 0);
    list->setItemSize(Size(area.width - scaled(20), scaled(50)));
    list->createScrollBar("slider_big.png", Size(scaled(14), scaled(50)));
    list->setScrollBarWanted(true);
    list->setScrollCallback([this](MyScrollView* view) { onListScrolled(view); });
    // The kind is carried in the tag, from which onListScrolled works out whose offset to save.
    list->setTag(kListTagBase + kind);
    list->setOwnerPanel(this);
    // The order matters: setHeaderTitles does nothing for a kind whose list is not appended, and
    // it fills a header that createListHeader must have made. The empty titles are ignored, since
    // the texts come from language keys.
    appendList(kind, list);
    createListHeader(area);
    setHeaderTitles(kind, {"", "", ""});
    return list;
}

SimulatedOrderScroll* BusinessLayer::createListView(int kind, const Size& size, unsigned rowHeight)
{
    SimulatedOrderScroll* list = nullptr;
    // Looks the list up when called, so it clears the list on show then, not the one that was
    // shown when the page was built.
    const auto hoverClears = [this](MyScrollView*) {
        if (SimulatedOrderScroll* shown = listOf(m_selectedListKey))
            shown->clearHoverItem();
    };
    switch (kind) {
    case kPositions:
        list = BusinessPositionScroll::create(size, rowHeight);
        if (list != nullptr) {
            list->setMenuCallback([this](Node* button) { onPositionRowButton(button); });
            list->setSecondCallback(hoverClears);
            list->setRowClickCallback([this](ScrollViewItem* row) { onPositionRowTouched(row); });
        }
        break;
    case kStorage:
        list = BusinessStorageScroll::create(size, rowHeight);
        if (list != nullptr)
            list->setMenuCallback([this](Node* button) { onStorageListButton(button); });
        break;
    case kOrdersD:
    case kOrdersS:
    case kPastOrdersD:
    case kPastOrdersS:
        // One class serves four kinds; setListType tells it which records are its own.
        if (auto* orders = BusinessCommissionScroll::create(size, rowHeight)) {
            orders->setListType(kind);
            // Only current orders can be cancelled. Past ones go to a handler that knows just the
            // "load more" button.
            const bool current = kind == kOrdersD || kind == kOrdersS;
            orders->setMenuCallback([this, kind, current](Node* button) {
                if (current)
                    onOrderListButton(kind, button);
                else
                    onDatedOrderListButton(kind, button);
            });
            if (current)
                orders->setSecondCallback(hoverClears);
            list = orders;
        }
        break;
    case kTradesD:
    case kTrades:
        if (auto* trades = BusinessHistoryScroll::create(size, rowHeight)) {
            trades->setListType(kind);
            trades->setMenuCallback([this, kind](Node* button) { onTradeListButton(kind, button); });
            list = trades;
        }
        break;
    // An unknown kind gives null, which addList passes on without adding anything.
    default:
        return nullptr;
    }
    if (list != nullptr)
        list->setRowHoverHandler([this, kind](ScrollViewItem* row) { showRowDetail(kind, row); });
    return list;
}

void BusinessLayer::showRowDetail(int kind, ScrollViewItem* row)
{
    SimulatedOrderScroll* list = listOf(kind);
    if (row == nullptr || list == nullptr)
        return;
    // A row's text is the key of its record. When the record has gone in the meantime, findRecord
    // finds none and no view opens.
    const std::string key = row->getText();
    const Vec2 point = OrderInfoBase::pointBeside(row);
    OrderInfoBase* view = nullptr;
    if (kind == kPositions) {
        if (const BankPosition* record = BusinessInfoByPosition::findRecord(key))
            if ((view = BusinessInfoByPosition::showInfo(record, point, list)) != nullptr)
                BusinessInfoByPosition::updateInfo(record);
    } else if (kind == kStorage) {
        if (const BankStorage* record = BusinessInfoByStorage::findRecord(key))
            if ((view = BusinessInfoByStorage::showInfo(record, point, list)) != nullptr)
                BusinessInfoByStorage::updateInfo(record);
    } else if (kind == kTradesD || kind == kTrades) {
        if (const BankTradeRecord* record = BusinessInfoByHistory::findRecord(key))
            if ((view = BusinessInfoByHistory::showInfo(record, point, list)) != nullptr)
                BusinessInfoByHistory::updateInfo(record);
    } else if (const BankOrderRecord* record = BusinessInfoByCommission::findRecord(key)) {
        if ((view = BusinessInfoByCommission::showInfo(record, point, list)) != nullptr)
            BusinessInfoByCommission::updateInfo(record);
    }
    if (view != nullptr)
        view->setCloseCallback([] {});
}

void BusinessLayer::onOrderListButton(int kind, Node* button)
{
    if (button == nullptr || m_loadingFlag)
        return;
    // The loading flag set here turns away further presses until the kind's answer comes in or the
    // time runs out.
    setLoading(true, kListActionSeconds);
    BusinessCommissionManager* orders = BusinessCommissionManager::getTypeInstance(kind);
    if (button->getTag() == kLoadMoreTag) {
        orders->requestPrevPage(*bank());
    } else if (button->getTag() == kCancelTag) {
        // The order is found from the pressed button's row, not from a selection. The cast and the
        // lookup can both give null, and then nothing is cancelled.
        auto* list = dynamic_cast<BusinessCommissionScroll*>(listOf(kind));
        if (const BankOrderRecord* order = list != nullptr ? list->orderOf(button) : nullptr)
            bank()->cancelOrder(order->orderType, order->orderNo);
    }
}

void BusinessLayer::onDatedOrderListButton(int kind, Node* button)
{
    if (button == nullptr || m_loadingFlag)
        return;
    setLoading(true, kListActionSeconds);
    // The manager of the kind keeps its own paging, so the handler only has to pick the right one.
    if (button->getTag() == kLoadMoreTag)
        BusinessCommissionManager::getTypeInstance(kind)->requestPrevPage(*bank());
}

void BusinessLayer::onTradeListButton(int kind, Node* button)
{
    if (button == nullptr || m_loadingFlag || button->getTag() != kLoadMoreTag)
        return;
    // The spot and the deferred trades have a manager each, with separate records and pages.
    BusinessHistoryManager* trades =
        kind == kTradesD ? BusinessHistoryManager::getInstance4() : BusinessHistoryManager::getInstance5();
    trades->requestPrevPage(*bank());
}

void BusinessLayer::onStorageListButton(Node* button)
{
    if (button == nullptr || m_loadingFlag || listOf(kStorage) == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // This key marks the row that asks for more storage; presses on other rows are ignored here.
    if (SimulatedOrderScroll::rowKeyOf(button) == "bStorageMore")
        bank()->requestStorage();
}

void BusinessLayer::onListScrolled(MyScrollView* list)
{
    // Every second notice is the same move seen again.
    const bool handle = !m_clickToggle;
    // Flipped on every call, also for a list that is not found, so that the pairing of notices
    // does not slip.
    m_clickToggle = !m_clickToggle;
    const int index = indexOf(list->getTag() - kListTagBase);
    // The saved offset is where a forced load or a new order puts the list back; see loadList.
    if (handle && index >= 0)
        m_savedOffsets[size_t(index)] = list->getContentOffset();
}

void BusinessLayer::selectList(int kind, int filterType, bool force)
{
    if (kind < 0 || kind > kPastOrdersS)
        return;
    // Has to be set before showList: loadList only fills the list whose kind is m_currentListKey.
    m_currentListKey = kind;
    m_filterType = filterType;
    showList(kind, filterType, force);
}

void BusinessLayer::showList(int kind, int filterType, bool force)
{
    // The open menu belongs to a row that the load may rebuild or remove, so it closes first.
    if (SimulatedOrderScroll* list = listOf(kind))
        list->closeRowMenu();
    loadList(kind, filterType, force);
    TransactionLayer::showList(kind, filterType, force);
}

void BusinessLayer::showListBase(int kind, int filterType, bool force)
{
    // The base display without a load, for onFilterDatesPicked, which has already loaded the list.
    TransactionLayer::showList(kind, filterType, force);
}

void BusinessLayer::loadList(int kind, int filterType, bool force)
{
    SimulatedOrderScroll* list = listOf(kind);
    if (kind == -1 || list == nullptr)
        return;
    // An update for a list that is not current only sets mode -1 and leaves its rows alone; it is
    // filled when it is selected.
    if (kind != m_currentListKey) {
        list->setListMode(-1);
        return;
    }
    const size_t index = size_t(indexOf(kind));
    bool reload = force || m_resetScroll;
    // A filter type of -1 means "keep the present filter" and always rebuilds the rows.
    if (filterType == -1) {
        filterType = m_filterType;
        reload = true;
    }
    // The wish to reset counts for one load only.
    m_resetScroll = false;
    // Read before the reload, so that a plain update can put the list back to where the user had
    // it.
    Vec2 offset = list->getContentOffset();
    list->setReloadNeeded(reload);
    list->setListMode(filterType);
    if (!list->closeMenuIfStale())
        list->reload(false);

    // Three cases for the offset: a forced or first load returns to the saved one, a new order
    // does so too unless the user is moving the list, and any other update keeps the present one.
    if (force || m_firstShow) {
        m_firstShow = false;
        offset = m_savedOffsets[index];
    } else if (OrderRecordManager* demo = OrderRecordManager::getInstance(); demo->hasNewOrder()) {
        // The mark is used up here even when a drag keeps the offset. A forced load does not get
        // this far and leaves it for the next one.
        demo->setNewOrder(false);
        if (!list->isDragging() && !list->isTouchMoved())
            offset = m_savedOffsets[index];
    }
    list->setContentOffset(offset, false);
    // The placeholder belongs to the page, so only the list on show may decide whether it appears.
    if (kind == m_selectedListKey)
        updateEmptyPlaceholder(list->getRecordCount());
}

void BusinessLayer::switchList(int kind, int)
{
    // Choosing the same list again neither reloads it nor moves it.
    if (kind == m_selectedListKey)
        return;
    // Set before the calls below, since notifyShellOfHistoryKind, reached through showOnlyList,
    // and the placeholder update in loadList both read it.
    m_selectedListKey = kind;
    setChooserCaption(kind);
    showOnlyList(kind);
    selectList(kind, 0, true);
}

void BusinessLayer::showOnlyList(int kind)
{
    TransactionLayer::showOnlyList(kind);
    if (kind == kPositions)
        if (SimulatedOrderScroll* positions = listOf(kPositions)) {
            // The positions get the mouse back on every showing and start without a row marked
            // from an earlier one.
            positions->setMouseEnabled(true);
            positions->clearHoverItem();
        }
    notifyShellOfHistoryKind();
}

void BusinessLayer::onChooserPicked(int index)
{
    // The map runs from kind to index, so the pick is looked up backwards; an index without a list
    // leaves -1 and is dropped.
    int kind = -1;
    for (const auto& [listKind, listIndex] : m_listIndexByKey)
        if (listIndex == index)
            kind = listKind;
    if (kind < 0 || kind > kPastOrdersS)
        return;
    // The order button makes sense for the live kinds 0 to 3 only, not for the history.
    if (m_emptyPlaceholder != nullptr)
        m_emptyPlaceholder->setButtonShown(kind <= kOrdersS);
    // Taken before switchList changes the selection. onChooserToggled may have switched hover off
    // on this list, and it must not stay off after the pick.
    SimulatedOrderScroll* previous = listOf(m_selectedListKey);
    if (SimulatedOrderScroll* list = listOf(kind))
        list->clearHoverItem();
    switchList(kind, 1);
    if (previous != nullptr)
        previous->setItemsHoverEnabled(true);
}

void BusinessLayer::onChooserToggled(int state)
{
    // State 0 takes hover away from the list on show and remembers its kind; any other state gives
    // it back.
    if (state == 0) {
        s_rememberedListKey = m_selectedListKey;
        if (SimulatedOrderScroll* shown = listOf(m_selectedListKey)) {
            shown->clearHoverItem();
            shown->setItemsHoverEnabled(false);
        }
        return;
    }
    // -1 means nothing is remembered, so a second call changes nothing. The remembered list is
    // used rather than the selected one, because a pick in between may have changed the selection.
    if (s_rememberedListKey == -1)
        return;
    if (SimulatedOrderScroll* remembered = listOf(s_rememberedListKey))
        remembered->setItemsHoverEnabled(true);
    s_rememberedListKey = -1;
}

void BusinessLayer::setChooserCaption(int kind)
{
    if (m_chooser != nullptr)
        m_chooser->setShowItem(chooserName(kind), DropList::kAlignLeft, "ic_type.png");
}

void BusinessLayer::fillListChooser()
{
    if (m_chooser == nullptr)
        return;
    // The same order as in initPage, so that onChooserPicked can turn the item's index into a
    // kind.
    for (int kind : listKinds())
        m_chooser->addItem(chooserName(kind));
}

// ---- headers

void BusinessLayer::setHeaderTitles(int kind, const std::vector<std::string>&)
{
    // The titles passed in are not used. The comparisons below rely on the kinds' order: once 0
    // and 1 are handled, up to kOrdersS means 2 and 3, and the rest are the history kinds.
    if (kind < 0 || kind > kPastOrdersS || listOf(kind) == nullptr)
        return;
    if (kind == kPositions)
        setPositionHeaderTitles();
    else if (kind == kStorage)
        setStorageHeaderTitles();
    else if (kind <= kOrdersS)
        setOrderHeaderTitles(kind);
    else
        setHistoryHeaderTitles(kind);
}

void BusinessLayer::setPositionHeaderTitles() { buildHeaderCells(kPositions); }
void BusinessLayer::setStorageHeaderTitles() { buildHeaderCells(kStorage); }
void BusinessLayer::setOrderHeaderTitles(int kind) { buildHeaderCells(kind); }
void BusinessLayer::setHistoryHeaderTitles(int kind) { buildHeaderCells(kind); }

void BusinessLayer::buildHeaderCells(int kind)
{
    MyScrollView* header = headerOf(kind);
    if (header == nullptr)
        return;
    const float cellWidth = header->getViewSize().width / 4;
    const Size cellSize(cellWidth, m_headerHeight);
    // The header is refreshed before cells are added, since this also runs on each new layout of a
    // header that already has some.
    header->refreshView();
    header->setItemSize(cellSize);
    char titleKey[32];
    for (int column = 0; column < 4; ++column) {
        ScrollViewItem* cell = addHeaderCell(cellSize, skin(7), 0, kHeaderCellAnchor, column, header);
        if (cell == nullptr)
            continue;
        // Kind 4 and column 2 give "BusinessTitle_4_2".
        std::snprintf(titleKey, sizeof titleKey, "BusinessTitle_%d_%d", kind, column);
        Vec2 position(scaled(16), m_headerHeight / 2);
        Vec2 anchor(0, 0.5f);
        // Column 0 starts 16 points from the left; the others are placed from the right. With a
        // header of 380 points a cell is 95 wide, so column 3 of the positions, inset 36 and
        // anchor 1, ends at 59.
        if (column > 0) {
            const TitleColumn& layout = kTitleColumns[kind][column - 1];
            position.x = cellWidth - scaled(layout.inset);
            anchor.x = layout.anchorX;
        }
        createLangLabelAt(titleKey, scaled(14), skin(10), position, anchor, 1, cell, 1);
    }
    header->relayout(false);
    header->setContentOffset(Vec2::ZERO, false);
}

void BusinessLayer::layoutHeaders()
{
    TransactionLayer::layoutHeaders();
    for (int kind : {kPositions, kStorage, kOrdersS, kOrdersD})
        if (listOf(kind) != nullptr)
            setHeaderTitles(kind, {});
}

// ---- layout

void BusinessLayer::setPageSize(float width, float height)
{
    TransactionLayer::setPageSize(width, height);
    // The filter was placed under a button that is about to move, so it is closed rather than left
    // behind.
    OrderFilterView::closeFilter();
    // English captions take one line where Chinese ones take two.
    const float r = LanguageDataBase::getCurLanguage() == LanguageDataBase::kEnglish ? 0 : scaled(20);
    layoutFigureLabels(width, height);
    // On a page of 600 points with an offset of -260 this leaves 340 points in English and 320 in
    // other languages.
    const Size listSize(width - scaled(10), height + getListTopOffset() - r);
    for (size_t i = 0; i < m_lists.size(); ++i) {
        SimulatedOrderScroll* list = m_lists[i];
        list->setViewSize(listSize);
        list->setContentSize(listSize);
        list->setItemSize(Size(width - scaled(10), scaled(50)));
        list->reload(false);
        list->layoutRows(false);
        list->setPosition(scaled(5), 0);
        // m_savedOffsets runs parallel to m_lists. The top is taken after the rows are laid out
        // with the new size; offsets saved for the old size would no longer fit, so every list
        // goes back to its top.
        m_savedOffsets[i] = topOffsetOf(list);
        list->setContentOffset(m_savedOffsets[i], false);
    }
}

void BusinessLayer::onLanguageChanged()
{
    updateAccountFigures();
    // The same size is set again because the room for the captions depends on the language.
    setPageSize(m_pageSize.width, m_pageSize.height);
}

// ---- events

void BusinessLayer::addEventListeners()
{
    // Guards against a second registration, which would handle each event twice.
    if (!m_pageListeners.empty())
        return;
    TransactionLayer::addEventListeners();
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    GLView* view = GLView::getCurrentGLView();
    // Each listener captures this page, so the destructor has to remove them before the page is
    // gone.
    m_pageListeners = {
        events->addCustomEventListener(view, "updateBOrder", [this](EventCustom* e) { onBankOrdersUpdated(e); }),
        events->addCustomEventListener(view, "updateBusinessBalance", [this](EventCustom*) { updateAccountFigures(); }),
        events->addCustomEventListener(view, "updateProfitAndLoss", [this](EventCustom*) { updateAccountFigures(); }),
        events->addCustomEventListener(view, "setLanguage", [this](EventCustom*) { onLanguageChanged(); }),
        events->addCustomEventListener(view, "onRefreshOrder", [this](EventCustom* e) { onRefreshOrder(e); }),
    };
}

void BusinessLayer::onBankOrdersUpdated(EventCustom* event)
{
    // The cast is unchecked: whoever sends this event must pass a BankOrderEvent as its user data.
    const auto* data = event != nullptr ? static_cast<const BankOrderEvent*>(event->getUserData()) : nullptr;
    if (data == nullptr || !isVisible())
        return;
    // Only an answer for the list on show ends the loading; one for another kind leaves the wait
    // as it is.
    if (data->kind == m_selectedListKey)
        setLoading(false, 0);
    // The event's value is the filter type and its flag forces the reload.
    loadList(data->kind, data->value, data->flag);
    if (data->kind == kPositions) {
        updateRiskLevel();
        if (bank()->isHeldContractsChanged()) {
            // Cleared before the subscription is renewed, so one change of the held contracts
            // leads to one renewal.
            bank()->setHeldContractsChanged(false);
            if (WorldScene::exists())
                WorldScene::getInstance()->setAdvSubscription(true);
        }
    }
}

void BusinessLayer::onRefreshOrder(EventCustom* event)
{
    const auto* data = event != nullptr ? static_cast<const BankOrderEvent*>(event->getUserData()) : nullptr;
    if (data == nullptr)
        return;
    // A new push cancels the refresh still waiting, so a burst of pushes ends in a single one. A
    // push without the flag only cancels.
    stopActionByTag(kRefreshActionTag);
    if (!data->flag)
        return;
    // A value of 1 selects the storage side, any other the positions side.
    Action* delayed =
        EXDelayFuncB::create(kRefreshDelaySeconds, &BusinessLayer::refreshListsAfterPush, data->value == 1);
    if (delayed == nullptr)
        return;
    delayed->setTag(kRefreshActionTag);
    runAction(delayed);
}

void BusinessLayer::refreshListsAfterPush(bool storageSide)
{
    // The spot orders (list 2) go with the storage, the deferred ones
    // (list 3) with the positions.
    if (storageSide) {
        BusinessCommissionManager::getTypeInstance2()->requestMore(*bank(), 1);
        bank()->requestStorageAgain();
    } else {
        BusinessCommissionManager::getTypeInstance3()->requestMore(*bank(), 1);
        bank()->requestPositionsAgain();
    }
}

// ---- quotes

bool BusinessLayer::applyQuote(const std::string& code, const QuoteRecord&, const void* entry)
{
    if (entry == nullptr)
        return false;
    // Split at the first dot: "Ag(T+D).ICBCM" gives the contract "Ag(T+D)". A code without a dot
    // or from another exchange is not for this page.
    const size_t dot = code.find('.');
    if (dot == std::string::npos || code.substr(dot + 1) != kBankExchange)
        return false;
    const std::string contractId = code.substr(0, dot);
    auto* positions = dynamic_cast<BusinessPositionScroll*>(listOf(kPositions));
    // Contracts of kind 1 are left out, and a quote matters only while the positions are the
    // current list.
    if (BusinessManager::getContractKind(contractId) == 1 || m_currentListKey != kPositions || positions == nullptr)
        return false;
    // Profits are worked out first, so the rows refreshed next show figures for the new price.
    bank()->updateProfitAndLoss();
    positions->refreshQuotes(contractId);
    if (m_closeDialog != nullptr) {
        // The dialog follows the contract it asks about, which need not be the one quoted. When
        // its symbol is not found, the old line stays.
        const std::string line = closePriceText(m_pendingClose.contractId);
        if (!line.empty())
            m_closeDialog->setDetailText(line);
    }
    return true;
}

// ---- positions

void BusinessLayer::onPlaceholderOrder(PanelButton* button)
{
    if (button == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // An empty page has no contract to offer, so the order entry opens with a fixed one.
    openBankOrderEntry("Ag(T+D)", inMainWindow());
}

void BusinessLayer::onPositionRowTouched(ScrollViewItem* row)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    auto* positions = dynamic_cast<BusinessPositionScroll*>(listOf(kPositions));
    if (positions == nullptr || row == nullptr)
        return;
    const auto& map = bank()->getPositions();
    // Rows that are no position, such as the one that loads more, are not in the map and get no
    // menu.
    if (map.find(row->getText()) == map.end())
        return;
    if (positions->toggleRowMenu(row))
        positions->clearHoverItem();
}

void BusinessLayer::onPositionRowButton(Node* button)
{
    SimulatedOrderScroll* positions = listOf(kPositions);
    if (button == nullptr || positions == nullptr)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // Checked before the map lookup, because the "load more" row has no position behind it.
    if (SimulatedOrderScroll::rowKeyOf(button) == "bPositionMore") {
        bank()->requestPositions();
        return;
    }
    const auto& map = bank()->getPositions();
    // The menu's buttons carry only an action name; the position they act on is the list's
    // selected key. It may have been closed since the menu opened, and then nothing happens.
    const auto found = map.find(positions->getSelectedKey());
    if (found == map.end())
        return;
    // A copy: the manager may rebuild its map while a popup opens.
    const BankPosition record = found->second;
    const std::string& action = button->getName();
    if (action == BusinessPositionScroll::kSendAction) {
        openBankOrderEntry(record.contractId, inMainWindow());
        positions->closeRowMenu();
    } else if (action == BusinessPositionScroll::kCloseAction) {
        closePosition(record);
    } else if (action == BusinessPositionScroll::kModifyAction) {
        BusinessOrderModify::open(record);
    }
}

std::string BusinessLayer::closePriceText(const std::string& contractId)
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(symbolOf(contractId));
    // An empty text tells applyQuote to keep the line it has.
    if (symbol == nullptr)
        return std::string();
    return LanguageDataBase::getText("transactionLimitPrice") + " " + lastPriceText(contractId, *symbol);
}

void BusinessLayer::closePosition(const BankPosition& position)
{
    if (StockData::getInstance()->getStockInfo(symbolOf(position.contractId)) == nullptr)
        return;
    // Hands already frozen by close orders cannot be closed twice: 10 held with 3 frozen leaves 7.
    const int available = position.position - position.offsetFrozen;
    if (available < 1) {
        BusinessManager::showKeyNotice("unableClose", 5, true);
        return;
    }
    // 2 closes a long position and 1 a short one. The same number picks the question's text,
    // "sbC_2" or "sbC_1", and goes into the order.
    const int direction = position.isLong ? 2 : 1;
    char key[16];
    std::snprintf(key, sizeof key, "sbC_%d", direction);
    const std::string line1 =
        FillTextValue(LanguageDataBase::getText(key), std::to_string(available)) + "  " + position.contractId;
    // One question at a time: an earlier dialog goes before the pending fields are set for the new
    // one.
    if (m_closeDialog != nullptr)
        m_closeDialog->closeAndRemove();
    m_closeDialog = MessagePanel::createTradeConfirm(
        Size(scaled(320), scaled(200)), line1, closePriceText(position.contractId), this,
        [this](MessagePanel* dialog, int answer) { onCloseConfirmed(dialog, answer); });
    if (m_closeDialog == nullptr)
        return;
    // The position is copied, so the answer does not depend on a record that may have changed. The
    // fields are set before the dialog is shown.
    m_pendingClose = position;
    m_pendingDirection = direction;
    m_pendingHands = available;
    TradingAreaKit::showDialog(m_closeDialog, m_alive);
}

void BusinessLayer::onCloseConfirmed(MessagePanel* dialog, int answer)
{
    TradingAreaKit::closeAnswered(m_closeDialog, dialog);
    const int direction = m_pendingDirection;
    // Cleared whatever the answer, so that a second answer to the same question finds -1 and sends
    // no order.
    m_pendingDirection = -1;
    if (answer != MessagePanel::kRightTag || direction == -1)
        return;
    const std::string& contractId = m_pendingClose.contractId;
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(symbolOf(contractId));
    if (symbol == nullptr)
        return;
    // The price is read again now, not taken from when the dialog opened. It goes through
    // lastPriceText, so the order carries the price rounded as the dialog shows it.
    const double price = bank()->priceToValue(lastPriceText(contractId, *symbol), contractId, false);
    // The number of hands is the one the user was asked about.
    bank()->sendLimitOrder(contractId, price, m_pendingHands, 1, 0, direction);
}

bool BusinessLayer::inMainWindow() const
{
    // A page without an owner counts as part of the main window.
    return m_owner == nullptr || m_owner->isInMainWindow();
}

// ---- refresh, reset and the date range

void BusinessLayer::resetOrRefresh()
{
    // The owner check also covers the isResetMode call below. A running request blocks both reset
    // and refresh.
    if (m_loadingFlag || m_owner == nullptr)
        return;
    TransactionLayer::resetOrRefresh();
    if (m_owner->isResetMode())
        resetDateFilter();
    else
        refreshBankData();
}

void BusinessLayer::refreshBankData()
{
    setLoading(true, kListActionSeconds);
    switch (m_selectedListKey) {
    case kOrdersS:
    case kOrdersD: {
        BusinessCommissionManager* orders = BusinessCommissionManager::getTypeInstance(m_selectedListKey);
        // The old orders are cleared before the request, so the answer starts from an empty set.
        orders->clearData(false);
        orders->requestCommission(*bank());
        break;
    }
    case kPositions:
        bank()->requestPositionsAgain();
        break;
    case kStorage:
        bank()->requestStorageAgain();
        break;
    // The history kinds have nothing to ask for here, as their queries need a range; only the
    // balance is renewed.
    default:
        break;
    }
    bank()->requestBalance();
}

void BusinessLayer::openFilterPanel(PanelButton* button)
{
    if (m_loadingFlag || button == nullptr)
        return;
    // The middle of the button's lower edge in world coordinates, where the filter is to open.
    const Vec2 below = button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, 0));
    OrderFilterView::show(m_currentListKey, m_filterType, true, below, nullptr,
                          [this](int kind, int filterType, bool force) {
                              onFilterDatesPicked(kind, filterType, force);
                          });
}

std::string BusinessLayer::getFilterCaption()
{
    const BankFilterDate start = OrderFilterView::getListStart(m_selectedListKey);
    const BankFilterDate end = OrderFilterView::getListEnd(m_selectedListKey);
    // A year of 0 is an unset date, as in a value-initialised BankFilterDate. Half a range gives
    // an empty caption.
    if (start[OrderFilterView::kYear] == 0 || end[OrderFilterView::kYear] == 0)
        return std::string();
    char text[64];
    // For display, without padding: "2024/3/5 ~ 2024/4/5". dateText writes the form for the
    // requests.
    std::snprintf(text, sizeof text, "%d/%d/%d ~ %d/%d/%d", start[OrderFilterView::kYear],
                  start[OrderFilterView::kMonth], start[OrderFilterView::kDay], end[OrderFilterView::kYear],
                  end[OrderFilterView::kMonth], end[OrderFilterView::kDay]);
    return text;
}

void BusinessLayer::onFilterDatesPicked(int kind, int filterType, bool force)
{
    loadList(kind, filterType, force);
    // The texts and dates below belong to the list on show, so a range for another kind stops
    // after its load.
    if (kind != m_selectedListKey)
        return;
    const BankFilterDate start = OrderFilterView::getListStart(kind);
    const BankFilterDate end = OrderFilterView::getListEnd(kind);
    if (start[OrderFilterView::kYear] == 0 || end[OrderFilterView::kYear] == 0)
        return;
    m_startTexts[m_selectedListKey] = dateText(start);
    m_endTexts[m_selectedListKey] = dateText(end);
    m_startDate = start;
    m_endDate = end;
    // Both ends are known here, so the query goes out without a look at the date flags.
    applyDateFilter();
    showListBase(kind, filterType, force);
}

void BusinessLayer::onDatePicked(const BankFilterDate& date, int id)
{
    if (id == kStartDateId) {
        // The two flags are bits, so the dates may come in either order: 1 after the start, 3 once
        // the end has come too. They stay at 3, and a later change of one date queries at once
        // unless the flags are cleared first.
        m_dateFlags |= 1;
        m_startTexts[m_selectedListKey] = dateText(date);
        m_startDate = date;
    } else if (id == kEndDateId) {
        m_dateFlags |= 2;
        m_endTexts[m_selectedListKey] = dateText(date);
        m_endDate = date;
        // The end takes in the whole of its last minute.
        m_endDate[OrderFilterView::kSecond] = 59;
    } else {
        return;
    }
    if (m_dateFlags == 3)
        applyDateFilter();
}

void BusinessLayer::applyDateFilter()
{
    setLoading(true, kListActionSeconds);
    const std::string start = m_startTexts[m_selectedListKey];
    const std::string end = m_endTexts[m_selectedListKey];
    if (start.empty() || end.empty())
        return;
    if (m_selectedListKey == kTradesD || m_selectedListKey == kTrades) {
        BusinessHistoryManager* trades = m_selectedListKey == kTradesD ? BusinessHistoryManager::getInstance4()
                                                                       : BusinessHistoryManager::getInstance5();
        // Records of the old range go first, so they do not mix with those of the new one.
        trades->clearData(false);
        trades->requestHistory(*bank(), start, end);
    } else if (m_selectedListKey == kPastOrdersD || m_selectedListKey == kPastOrdersS) {
        BusinessCommissionManager* orders = BusinessCommissionManager::getTypeInstance(m_selectedListKey);
        orders->clearData(false);
        // The order managers keep the range themselves and requestCommission takes no dates, so
        // both must be set before it. The trade managers get them as arguments.
        orders->setStartDate(start);
        orders->setEndDate(end);
        orders->requestCommission(*bank());
    }
}

void BusinessLayer::resetDateFilter()
{
    // Only the texts of the selected kind are cleared, while the flags and dates are shared by all
    // kinds of the page.
    m_dateFlags = 0;
    m_startDate = BankFilterDate{};
    m_endDate = BankFilterDate{};
    m_startTexts[m_selectedListKey].clear();
    m_endTexts[m_selectedListKey].clear();
    if (m_selectedListKey == kTradesD)
        BusinessHistoryManager::getInstance4()->clearData(true);
    else if (m_selectedListKey == kTrades)
        BusinessHistoryManager::getInstance5()->clearData(true);
    else if (m_selectedListKey == kPastOrdersD || m_selectedListKey == kPastOrdersS)
        BusinessCommissionManager::getTypeInstance(m_selectedListKey)->clearData(true);
    // The forced load makes the list follow the cleared records; no new query is sent from here.
    loadList(m_currentListKey, m_filterType, true);
}

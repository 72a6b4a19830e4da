#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/TradingArea/TransactionLayer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class LangLabelButton;
class LangLabelTTF;
class MessagePanel;

// The bank account's page of the trading area (page kind 0): the account
// card with five figures and a risk level, the chooser of the positions, the
// storage and the two lists of current entrusted orders, the lists' paging
// and cancel buttons, the position menu (order entry, close after a
// question, take-profit and stop-loss) and the buttons of the funds page and
// the history export. While shown it polls the balance every 15 seconds
// (every ninth poll the whole account again). The bank history page reuses
// the history and date-range half (list kinds 4 to 7). The page sends
// nothing itself: it calls the bank stores and redraws on their events.
// Main thread only.
class BusinessLayer : public TransactionLayer {
public:
    enum ListKind { kPositions = 0, kStorage = 1, kOrdersD = 2, kOrdersS = 3, kTradesD = 4, kTrades = 5,
                    kPastOrdersD = 6, kPastOrdersS = 7 };
    static constexpr int kFundsTag = 13;
    static constexpr int kExportTag = 60;
    // The tag of the delayed refresh after an order's push.
    static constexpr int kRefreshActionTag = 11122233;
    static constexpr float kPollSeconds = 15;
    static constexpr int kBalancePollsPerRefresh = 8;
    static constexpr float kListActionSeconds = 4;
    static constexpr float kRefreshDelaySeconds = 2;
    // The paging and cancel buttons of the order lists.
    static constexpr int kLoadMoreTag = 444;
    static constexpr int kCancelTag = 333;
    // The date ids of the history page's period buttons.
    static constexpr int kStartDateId = 2225;
    static constexpr int kEndDateId = 2226;

    // Autoreleased; null when it cannot be made.
    static BusinessLayer* create(const engine::Vec2& origin, const engine::Size& size);
    // The chooser's language key of the list kind; empty outside 0 to 7.
    static std::string chooserName(int kind);
    // The polls since the last whole refresh, shared by every bank page.
    static int getBalancePollCount() { return s_balancePollCount; }
    static void setBalancePollCount(int count) { s_balancePollCount = count; }

    bool initPage(const engine::Vec2& origin, const engine::Size& size) override;
    void showPage() override;
    void hidePage() override;
    void setControlsEnabled(bool enabled) override;
    bool applyQuote(const std::string& code, const QuoteRecord& quote, const void* entry) override;
    void setPageSize(float width, float height) override;
    void addEventListeners() override;
    void selectList(int kind, int filterType, bool force) override;
    void loadList(int kind, int filterType, bool force) override;
    void openFilterPanel(PanelButton* button) override;
    void resetOrRefresh() override;
    void showList(int kind, int filterType, bool force) override;
    std::string getFilterCaption() override;
    void onShellNotified(bool inMainWindow) override;
    void setChooserCaption(int kind) override;
    void fillListChooser() override;
    void onChooserPicked(int index) override;
    void switchList(int kind, int flag) override;
    void showOnlyList(int kind) override;
    SimulatedOrderScroll* addList(const engine::Size& area, int kind, engine::Node* parent) override;
    void setHeaderTitles(int kind, const std::vector<std::string>& titles) override;
    void layoutHeaders() override;
    void onChooserToggled(int state) override;
    void onPlaceholderOrder(PanelButton* button) override;
    void refreshAccountFigures() override { updateAccountFigures(); }
    void layoutFigureLabels(float width, float height) override;
    // The five figures from the bank's balance ("* * * *" while hidden),
    // then the risk level.
    void updateAccountFigures() override;
    void applySkin() override;

    // The list view of the kind with its handlers; null for other kinds.
    virtual SimulatedOrderScroll* createListView(int kind, const engine::Size& size, unsigned rowHeight);
    virtual void onPositionRowTouched(ScrollViewItem* row);
    virtual void onPositionRowButton(engine::Node* button);
    // The base's showList alone.
    virtual void showListBase(int kind, int filterType, bool force);
    // The order filter's answer: the list again and, for the selected kind
    // with both dates, the range applied.
    virtual void onFilterDatesPicked(int kind, int filterType, bool force);
    void clearDateFlags() { m_dateFlags = 0; }
    // A question before the position's available hands are sold (long) or
    // bought back (short); "unableClose" when none is available.
    void closePosition(const BankPosition& position);
    // The close question's answer: 2 sends the close, anything ends it.
    void onCloseConfirmed(MessagePanel* dialog, int answer);
    void onLanguageChanged();
    void onBankOrdersUpdated(engine::EventCustom* event);
    // An order's push: the lists of its contract kind again 2 s after the
    // last push that asks for it.
    virtual void onRefreshOrder(engine::EventCustom* event);
    void refreshListsAfterPush(bool storageSide);
    // The selected history kind's range asked for (it needs both texts).
    void applyDateFilter();
    // The selected list asked for again, with the balance.
    void refreshBankData();
    // The selected history kind's range forgotten and its list emptied.
    void resetDateFilter();
    void updateRiskLevel();
    void openFundsPanel();
    float getBarHeight() const;
    void openAccountDataPanel(PanelButton* sender);
    void openExportHistory(PanelButton* sender);
    // The shell's tool button resets the range on a history kind and
    // refreshes otherwise.
    void notifyShellOfHistoryKind();
    // The history page's period buttons: 2225 the start, 2226 the end (its
    // seconds 59); both picked apply the range.
    void onDatePicked(const BankFilterDate& date, int id);
    void pollBalance(float elapsed);

    LangLabelTTF* getRiskLabel() const { return m_riskLabel; }
    PanelButton* getFundsButton() const { return m_fundsButton; }
    LangLabelButton* getExportButton() const { return m_exportButton; }
    MessagePanel* getCloseDialog() const { return m_closeDialog; }
    int getPendingDirection() const { return m_pendingDirection; }
    int getPendingHands() const { return m_pendingHands; }
    int getDateFlags() const { return m_dateFlags; }
    const BankFilterDate& getStartDate() const { return m_startDate; }
    const BankFilterDate& getEndDate() const { return m_endDate; }
    const std::string& getStartText(int kind) { return m_startTexts[kind]; }
    const std::string& getEndText(int kind) { return m_endTexts[kind]; }

protected:
    BusinessLayer();
    ~BusinessLayer() override;

    // The kinds of the lists the page makes, in chooser order.
    virtual std::vector<int> listKinds() const { return {kPositions, kStorage, kOrdersD, kOrdersS}; }
    void createAccountCard();
    void setPositionHeaderTitles();
    void setStorageHeaderTitles();
    void setOrderHeaderTitles(int kind);
    void setHistoryHeaderTitles(int kind);

private:
    // The four "BusinessTitle_<kind>_<column>" cells with the kind's insets
    // and anchors.
    void buildHeaderCells(int kind);
    void onCardButton(PanelButton* sender);
    void showRowDetail(int kind, ScrollViewItem* row);
    void onOrderListButton(int kind, engine::Node* button);
    void onDatedOrderListButton(int kind, engine::Node* button);
    void onTradeListButton(int kind, engine::Node* button);
    void onStorageListButton(engine::Node* button);
    void onListScrolled(MyScrollView* list);
    // Line 2 of the close question: "transactionLimitPrice" and the last
    // price; empty when the symbol is unknown.
    static std::string closePriceText(const std::string& contractId);
    bool inMainWindow() const;

    LangLabelTTF* m_riskLabel = nullptr;
    PanelButton* m_fundsButton = nullptr;
    engine::Sprite* m_divider = nullptr;
    BankPosition m_pendingClose;
    int m_pendingDirection = -1;
    int m_pendingHands = 0;
    int m_dateFlags = 0;
    BankFilterDate m_startDate{};
    BankFilterDate m_endDate{};
    std::map<int, std::string> m_startTexts;
    std::map<int, std::string> m_endTexts;
    MessagePanel* m_closeDialog = nullptr;
    LangLabelButton* m_exportButton = nullptr;
    // Read by callbacks that may outlive the page.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    static inline int s_balancePollCount = 0;
    static inline int s_rememberedListKey = -1;
};

// The bank order entry on the contract's bank symbol; nothing when the
// symbol store does not know it.
void openBankOrderEntry(const std::string& contractId, bool onMainWindow);

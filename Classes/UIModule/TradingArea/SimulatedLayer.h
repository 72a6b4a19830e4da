#pragma once

#include "Classes/UIModule/TradingArea/TransactionLayer.h"
#include "Classes/UIModule/Transaction/DemoOrderRecord.h"

#include <memory>
#include <string>
#include <vector>

class MessagePanel;

// The demo account's page of the trading area (page kind 1): the account
// card with margin, amount, ticket count and floating profit, the chooser
// and its lists, the open tickets (key 2, first) and the positions (key 0).
// A ticket's menu opens the order entry on its symbol, changes its stops,
// closes a filled ticket or cancels a pending one after a question. The
// store's events redraw it; quotes move the tickets' floating profit. The
// same class pages in older tickets for the history list (key 1), which a
// page of the history shows alone. Main thread only.
class SimulatedLayer : public TransactionLayer {
public:
    enum ListKey { kPositionList = 0, kHistoryList = 1, kTicketList = 2 };
    static constexpr float kLoadMoreSeconds = 5;
    static constexpr const char* kUpdateOrderEvent = "updateOrder";
    static constexpr const char* kTotalDataEvent = "updateOrderTotalData";
    static constexpr const char* kHistoryHandleEvent = "onHistoryHandle";

    // Autoreleased; null when it cannot be made.
    static SimulatedLayer* create(const engine::Vec2& origin, const engine::Size& size);
    // The language key that names the list in the chooser; empty for other
    // keys.
    static std::string chooserName(int key);

    bool initPage(const engine::Vec2& origin, const engine::Size& size) override;
    void showPage() override;
    void setControlsEnabled(bool enabled) override;
    bool applyQuote(const std::string& code, const QuoteRecord& quote, const void* entry) override;
    void setPageSize(float width, float height) override;
    void addEventListeners() override;
    void selectList(int key, int filterType, bool force) override;
    void loadList(int key, int filterType, bool force) override;
    void resetOrRefresh() override;
    void showList(int key, int filterType, bool force) override;
    std::string getFilterCaption() override;
    void onShellNotified(bool inMainWindow) override;
    void setChooserCaption(int key) override;
    void fillListChooser() override;
    void onChooserPicked(int index) override;
    void switchList(int key, int flag) override;
    void showOnlyList(int key) override;
    SimulatedOrderScroll* addList(const engine::Size& area, int key, engine::Node* parent) override;
    void setHeaderTitles(int key, const std::vector<std::string>& titles) override;
    void layoutHeaders() override;
    void onPlaceholderOrder(PanelButton* button) override;
    void refreshAccountFigures() override { updateAccountFigures(); }
    void updateAccountFigures() override;

    void onUpdateOrder(engine::EventCustom* event);
    // A history range was asked for: the time-out starts again.
    void onHistoryHandle();
    // A button of a ticket's menu.
    void onRowAction(engine::Node* button);
    void onRowMenu(ScrollViewItem* row);
    // Resting on a ticket or a position opens its detail view beside it.
    void onRowHover(int key, ScrollViewItem* row);
    // The history's last row asks for the page before the oldest ticket.
    void onLoadMore(engine::Node* button);
    void onLoadMoreTimeout(float elapsed);
    // Every other click of a list keeps its scroll offset.
    void onListItemClicked(SimulatedOrderScroll* list);
    void confirmCloseOrCancel(const DemoOrderRecord& record);
    void onConfirmAnswer(MessagePanel* dialog, int answer);
    void modifyOrder(const DemoOrderRecord& record);

    MessagePanel* getConfirmDialog() const { return m_confirmDialog; }
    const DemoOrderRecord& getPendingAction() const { return m_pendingAction; }
    const std::vector<engine::Vec2>& getSavedOffsets() const { return m_savedOffsets; }

protected:
    SimulatedLayer();
    ~SimulatedLayer() override;

    // The keys of the lists the page makes, in chooser order.
    virtual std::vector<int> listKeys() const { return {kTicketList, kPositionList}; }
    // The list view of the key with its callbacks; null for other keys.
    SimulatedOrderScroll* createListView(int key, const engine::Size& size, unsigned rowHeight);

private:
    void createCard();
    // The header cells of the key's list: "SimulatedTitle_<key>_<column>".
    void setListTitles(int key);
    void fitListTitles(MyScrollView* header);
    // The page's dialogs go to the mini window while it is the program's
    // window, else over the running scene.
    bool inMainWindow() const;

    DemoOrderRecord m_pendingAction;
    MessagePanel* m_confirmDialog = nullptr;
    // Row clicks of the ticket list wait while the order entry changes a
    // ticket's stops.
    bool m_rowClicksOn = true;
    // Read by callbacks that may outlive the page.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

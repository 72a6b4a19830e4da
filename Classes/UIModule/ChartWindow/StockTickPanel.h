#pragma once

#include "Classes/DataBase/AdvanceQuote.h"
#include "Classes/DataBase/IcbcRecord.h"
#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine
class ChartWindow;
class LangLabelButton;
class StockFifthScrollView;
class StockInfo;
class StockTickScrollView;
class SubscribePanel;
struct TickPanelList;

// The side panel of a chart pane for its symbol: the recent ticks (tab 66),
// the order book (tab 67, from the symbol's first order-book quote on) and
// the long and short position distribution (tab 68, for symbols with the
// distribution flag). It follows the "updateAdvance" event of the main
// scene. Main thread only.
class StockTickPanel : public CPanelBase {
public:
    static constexpr int kTicksTab = 66;
    static constexpr int kBookTab = 67;
    static constexpr int kDistributionTab = 68;

    // Sizes in points of scale 1 are scaled here. Autoreleased, or null.
    static StockTickPanel* create(ChartWindow* pane, const engine::Color3B& colour, float width, float height);

    // Places the tabs, captions and views for the size; with
    // relayoutDistribution the distribution is sized again and its last
    // data applied again.
    virtual void layout(float width, float height, bool relayoutDistribution);
    virtual void setTabsEnabled(bool on);
    // Resets the panel for the symbol; null is ignored.
    virtual void setStock(StockInfo* symbol);
    // A quote of the symbol at the time: a tick, and for kinds 1 and 2 the
    // order book.
    virtual void onAdvanceQuote(uint32_t time, int kind);
    virtual StockInfo* getStock() const { return m_symbol; }
    virtual int getCurrentTab() const { return m_currentTab; }
    virtual void selectTab(int tag);
    virtual void buildTabs();
    virtual void onUpdateAdvance(engine::EventCustom* event);

    // The distribution of the symbol at the time (two lists of labels and
    // values); nothing for an empty list or a zero time.
    void setSubscribeData(const TickPanelList& first, const TickPanelList& second, uint32_t time);
    void setColorInverted(bool inverted);
    // A tab click: the click sound, the tab, and for the ticks and the
    // distribution new price-tick subscriptions of the panes.
    void onTabClick(int tag);

    StockTickScrollView* getTickList() const { return m_tickList; }
    StockFifthScrollView* getOrderBook() const { return m_orderBook; }
    SubscribePanel* getDistribution() const { return m_distribution; }
    LangLabelButton* getTab(int tag) const;
    bool isOrderBookAvailable() const { return m_bookAvailable; }
    bool isDistributionAvailable() const { return m_distributionAvailable; }
    int getBookKind() const { return m_bookKind; }
    const std::vector<std::string>& getRowLabels() const { return m_rowLabels; }

    void setPanelSize(float width, float height) override;
    void onShow() override;
    void onHide() override;
    void applySkin() override;

protected:
    StockTickPanel() = default;
    ~StockTickPanel() override;
    using CPanelBase::init;
    bool init(ChartWindow* pane, const engine::Color3B& colour, float width, float height);

private:
    void showTab(LangLabelButton* tab, bool enabled, bool shown);
    void setCaptionsVisible(bool visible);
    void setListShown(StockTickScrollView* list, bool shown);
    void setBookShown(bool shown);
    void setDistributionShown(bool shown);
    void applyDistribution();
    void renewTickSubscriptions();

    ChartWindow* m_pane = nullptr;
    StockInfo* m_symbol = nullptr;
    LangLabelButton* m_tabs[3] = {};
    int m_currentTab = kTicksTab;
    StockTickScrollView* m_tickList = nullptr;
    StockFifthScrollView* m_orderBook = nullptr;
    SubscribePanel* m_distribution = nullptr;
    engine::Sprite* m_distributionHeader = nullptr;
    engine::Label* m_headerLabels[3] = {};
    engine::Sprite* m_headerLine = nullptr;
    engine::Label* m_captions[3] = {};
    int m_bookKind = 1;
    AdvanceQuote m_five;
    IcbcRecord m_ten;
    float m_reference = 0;
    bool m_bookAvailable = false;
    bool m_distributionAvailable = false;
    bool m_shownOnce = false;
    bool m_tabsBuilt = false;
    bool m_colorInverted = false;
    // The last distribution and its minute.
    std::vector<int> m_values1;
    std::vector<std::string> m_labels1;
    std::vector<int> m_values2;
    std::vector<std::string> m_labels2;
    std::vector<std::string> m_rowLabels;
    uint32_t m_minute = 0;
    bool m_scrollToMiddle = true;
    engine::EventListenerCustom* m_advanceListener = nullptr;
};

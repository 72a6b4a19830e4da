#pragma once

#include "engine/scene/Node.h"

#include <cstdint>

namespace engine {
class EventListenerCustom;
}  // namespace engine
class ChartTradePanel;
class ChartWindow;
class StockInfo;
class StockTickPanel;
struct TickPanelList;

// The right column of a chart pane: the quick order panel at its top, while
// the user opened it and may trade the symbol, and the tick panel under it
// (or alone) while the setting "showTickPanel" is on and the column is high
// enough. A column that shows neither is hidden, and the pane's views take
// its width. Main thread only.
class ChartRightPanel : public engine::Node {
public:
    // Points of interface scale 1.
    static constexpr float kWidth = 150;
    static constexpr float kMargin = 5;
    // The lowest column that shows anything, and the room the tick panel
    // needs alone and under the quick order panel.
    static constexpr float kMinHeight = 270;
    static constexpr float kTickHeight = 250;
    static constexpr float kTradeMaxHeight = 360;
    static constexpr const char* kBusinessEvent = "updateBusinessStatus";

    // Autoreleased; null when a panel cannot be made.
    static ChartRightPanel* create(ChartWindow* pane);

    // Takes the size and decides what shows.
    void layout(float width, float height);
    void layoutWithCurrentSize();
    // The pane's trade state is computed again first.
    void relayout();
    // Both panels take the symbol (kept by the symbol store).
    void setStock(StockInfo* symbol);
    // Opens or closes the quick order panel; where the symbol cannot be
    // traded (or the user is a visitor) nothing changes and a notification
    // says so. Whether the panel is open now.
    bool toggleTradePanel();
    bool isTradePanelOpen() const { return m_tradeOpen; }
    void setColorsSwapped(bool swapped);
    // The tick panel shows the position distribution.
    bool isTickDetailShown() const;
    // The quick order panel's preview line follows the quote.
    void onAdvanceQuote();
    // The distribution of the symbol at the time.
    void updateTicks(const TickPanelList& first, const TickPanelList& second, uint32_t time);
    void hideAll();

    StockTickPanel* getTickPanel() const { return m_tickPanel; }
    ChartTradePanel* getTradePanel() const { return m_tradePanel; }
    // The pane keeps the column hidden (a capture shows it again).
    bool isHiddenByOwner() const { return m_hiddenByOwner; }
    void setHiddenByOwner(bool hidden) { m_hiddenByOwner = hidden; }

protected:
    ChartRightPanel() = default;
    ~ChartRightPanel() override;
    using engine::Node::init;
    bool init(ChartWindow* pane);

private:
    // Whether the pane's symbol may be traded by this user.
    bool tradeAllowed() const;
    void updateVisibility();
    void showTickPanel(bool shown);

    ChartWindow* m_pane = nullptr;
    StockTickPanel* m_tickPanel = nullptr;
    ChartTradePanel* m_tradePanel = nullptr;
    bool m_hiddenByOwner = false;
    bool m_tradeOpen = false;
    engine::EventListenerCustom* m_businessListener = nullptr;
};

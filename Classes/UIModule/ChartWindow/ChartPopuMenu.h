#pragma once

#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/PopupNeighbours.h"
#include "Classes/UIModule/PopuPanel/PopuMenu.h"

#include <string>
#include <utility>
#include <vector>

class ChartWindow;
class PopuMenuItem;

// The context menu of the chart panes, one for the program: favourites,
// order entry, contract information and the market forecast; sub-menus for
// the period, superimposed symbols, price alerts and layout templates; the
// tracking cross-hair, automatic zoom and the long/short gauge; candle
// colours and the jump to a time. Each showing binds it to a pane and sets
// the checks and enabled states from it. A copied layout template stays
// with the menu, so that it can be entered into another pane. Main thread
// only.
class ChartPopuMenu : public PopuMenu, public ChartMenuPopup {
public:
    // Main items by tag.
    enum Tag {
        kAddCustom = 1,
        kTransaction = 2,
        kMarketForecast = 4,
        kCopyLayout = 5,
        kEnterLayout = 6,
        kTrackingCross = 7,
        kAutoZoom = 10,
        kCandleColours = 12,
        kGotoDate = 13,
        kContractInformation = 14,
        kStockLayoutNew = 15,
        kApplyWindowTemplate = 16,
        kShowTradeLight = 20,
    };

    // Autoreleased, hidden; null when it cannot be made.
    static ChartPopuMenu* create(const engine::Size& itemSize);

    bool initMenu(const engine::Size& itemSize) override;
    // Binds the pane and shows the menu at the point (world space), kept in
    // the window, with the dimmer under it.
    void showForWindow(ChartWindow* pane, const engine::Vec2& point);
    // Set once "copyLayout" has stored a template.
    bool isTemplateCopied() const { return m_templateCopied; }
    void hideMenu(bool animated) override;

    ChartWindow* getChartWindow() const { return m_pane; }
    const ChartLayoutTemplate& getCopiedTemplate() const { return m_template; }
    PopuMenu* getSubMenu(const std::string& key) const;

    void onMenuItem(PopuMenuItem* item);
    void onPeriodItem(PopuMenuItem* item);
    void onSuperimposeItem(PopuMenuItem* item);
    void onAlertItem(PopuMenuItem* item);
    // "transaction" follows the bound pane's trade state.
    void onTradeStateChanged();

    // ---- as the popup layer keeps it

    engine::Node* getNode() override { return this; }
    void showForPane(ChartPane* pane, const engine::Vec2& point) override;
    std::string getSymbolCode() const override;

protected:
    ChartPopuMenu() = default;
    ~ChartPopuMenu() override;

private:
    // The sub-menu of the width (points of interface scale 1) with its rows.
    PopuMenu* makeSubMenu(float width, const std::vector<std::pair<std::string, int>>& rows,
                          void (ChartPopuMenu::*handler)(PopuMenuItem*));
    void refreshStates();
    void toggleTradeLight();

    bool m_templateCopied = false;
    ChartWindow* m_pane = nullptr;
    ChartLayoutTemplate m_template;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Node;
class Size;
class Vec2;
struct Color3B;
}  // namespace engine
class ChartPane;
class IndicatorBase;
class PopuPanelBase;
struct QuoteRecord;
class WarnInfo;

// What the popup layer asks of the popups it hosts that stand above it (the
// chart menu, the alert popups, the chart pickers and the chart
// windows', watch-list's and user centre's popups). They register through
// ShellNeighbours::setPopups and ShellNeighbours::setChartPopups when they
// exist; until then the layer goes without them. What every popup does is its popup base's (PopuPanelBase).

// The popups that the layer makes with a colour and a size of its choosing.
enum class PopupKind {
    AlertList,          // the price-alert list
    ContractInfo,       // the contract details
    UserNews,           // the user-news view
    Ranking,            // the profit ranking
    Information,        // the personal information (its own size)
    LayoutTemplates,    // the list of layout templates
    SaveLayout,         // saving the layout as a template
    ChartTypePicker,
    DrawingToolPicker,
    IndicatorPicker,
    PeriodPicker,
};

// The popups. A factory gives the popup autoreleased, or null when it
// cannot be made; the operations of a kind take a popup of that kind.
class PopupPanels {
public:
    virtual ~PopupPanels() = default;

    virtual PopuPanelBase* createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size) = 0;
    // The add-or-modify-alert popup for the symbol; null when the symbol is
    // not known.
    virtual PopuPanelBase* createAddAlertPanel(const engine::Color3B& colour, const engine::Size& size,
                                               const std::string& code) = 0;
    // The settings popup of an indicator type, to add one to the chart pane
    // or to edit the indicator; null for a type without one.
    virtual PopuPanelBase* createIndicatorSetting(ChartPane* pane, IndicatorBase* indicator, int type) = 0;
    // The ranking or information popup that exists now; null when none does.
    virtual PopuPanelBase* findPopup(PopupKind kind) = 0;
    // Whether a list of layout templates is open.
    virtual bool isLayoutTemplateListOpen() = 0;

    // The alert list: one alert's row refreshed or added, or removed (while
    // the alert is still stored); every row removed.
    virtual void updateWarnRow(PopuPanelBase* alertList, uint32_t warnId) = 0;
    virtual void removeWarnRow(PopuPanelBase* alertList, uint32_t warnId) = 0;
    virtual void clearList(PopuPanelBase* alertList) = 0;
    // The add-alert popup: a quote of the main scene; its symbol for the
    // subscriptions.
    virtual void onPriceUpdate(PopuPanelBase* addAlert, const std::string& code, const QuoteRecord& quote) = 0;
    // The add-alert popup switched to modifying the alert, filled from it.
    virtual void showModify(PopuPanelBase* addAlert, const WarnInfo& alert) = 0;
    virtual void getActiveOrder(PopuPanelBase* addAlert, std::vector<std::string>& codes) = 0;
    // The contract popup loads the symbol's contract details.
    virtual void requestInformation(PopuPanelBase* contract, const std::string& code, const std::string& exchange) = 0;
    // The user-news view shows the latest list.
    virtual void refreshUserNews(PopuPanelBase* view) = 0;
    // A picker or layout popup opens for the chart pane.
    virtual void openForChart(PopuPanelBase* popup, ChartPane* pane) = 0;

    // The user bulletins waiting to pop up: the next one in the bulletin
    // pop-up; all of them forgotten.
    virtual void showNextBulletin() = 0;
    virtual void clearWaitingBulletins() = 0;
};

// The chart menu, one for the program: made by the layer, kept hidden and
// shown for a chart pane.
class ChartMenuPopup {
public:
    virtual ~ChartMenuPopup() = default;
    virtual engine::Node* getNode() = 0;
    // Shown for the pane at the point (world space), kept in the window.
    virtual void showForPane(ChartPane* pane, const engine::Vec2& point) = 0;
    // The bare symbol code of the pane it is shown for; empty for none.
    virtual std::string getSymbolCode() const = 0;
    virtual void hideMenu(bool animated) = 0;
};

// The chart windows' own popups.
class ChartPopups {
public:
    virtual ~ChartPopups() = default;
    // The chart menu with items of the size (interface scale applied),
    // hidden; autoreleased, null when it cannot be made.
    virtual ChartMenuPopup* createChartMenu(const engine::Size& itemSize) = 0;
    // A jump-to-time popup, made for one opening; autoreleased, null when it
    // cannot be made. Opening binds it to the pane and shows it.
    virtual PopuPanelBase* createJumpToTime() = 0;
    virtual void openJumpToTime(PopuPanelBase* popup, ChartPane* pane) = 0;
};

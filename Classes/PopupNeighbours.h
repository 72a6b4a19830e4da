#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Size;
class Vec2;
struct Color3B;
}  // namespace engine
struct QuoteRecord;

// What the popup layer asks of the popups it hosts and of the chart windows
// (widget kit, chart windows, indicators, watch-list and user centre). They
// register through ShellNeighbours::setPopups and setCharts when they exist;
// until then the layer goes without them.

// The popups that the layer makes with a colour and a size of its choosing.
enum class PopupKind {
    AddStock,           // the add-symbol popup
    ChartMenu,          // the chart context menu (the size of one item)
    AlertList,          // the price-alert list
    ContractInfo,       // the contract details
    UserNews,           // the user-news view
    Ranking,            // the profit ranking
    Information,        // the personal information (its own size)
    LayoutTemplates,    // the list of layout templates
    SaveLayout,         // saving the layout as a template
    JumpToTime,         // jumping a chart to a time (its own size and colour)
    ChartTypePicker,
    DrawingToolPicker,
    IndicatorPicker,
    PeriodPicker,
};

// The popups. Each is a node that the layer adds as its child; a factory
// gives it autoreleased, or null when it cannot be made.
class PopupPanels {
public:
    virtual ~PopupPanels() = default;

    virtual engine::Node* createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size) = 0;
    // The add-or-modify-alert popup for the symbol; null when the symbol is
    // not known.
    virtual engine::Node* createAddAlertPanel(const engine::Color3B& colour, const engine::Size& size,
                                              const std::string& code) = 0;
    // The settings popup of an indicator type, to add one to the chart
    // window or to edit the indicator; null for a type without one.
    virtual engine::Node* createIndicatorSetting(engine::Node* chartWindow, engine::Node* indicator, int type) = 0;
    // The favourites-group picker for what the request event carries.
    virtual engine::Node* createFavGroupPicker(void* request) = 0;
    // The ranking or information popup that exists now; null when none does.
    virtual engine::Node* findPopup(PopupKind kind) = 0;
    // Whether a list of layout templates is open.
    virtual bool isLayoutTemplateListOpen() = 0;

    // What every popup does (its popup base).
    virtual void showPanel(engine::Node* popup) = 0;
    virtual void hidePanel(engine::Node* popup) = 0;
    // Centred in the main window of that size.
    virtual void centerInWindow(engine::Node* popup, int width, int height) = 0;
    // At the point, moved inside the main window.
    virtual void setPositionInWindow(engine::Node* popup, const engine::Vec2& point) = 0;
    // The touch priority of the popups made from now on.
    virtual void setDefaultTouchPriority(int priority) = 0;

    // The add-symbol popup: shows it with the callback that gets the chosen
    // symbol's code; the full codes of its visible rows.
    virtual void showWithCallback(engine::Node* addStock,
                                  const std::function<void(const std::string& code)>& onChosen) = 0;
    virtual void getVisibleCodes(engine::Node* addStock, std::vector<std::string>& codes) = 0;
    // The chart menu: shown for the chart window at the point; the code of
    // the symbol it is shown for.
    virtual void showChartMenu(engine::Node* menu, engine::Node* chartWindow, const engine::Vec2& point) = 0;
    virtual std::string getChartMenuSymbol(engine::Node* menu) = 0;
    // The alert list: one alert's row refreshed or added; every row removed.
    virtual void updateWarnRow(engine::Node* alertList, uint32_t warnId) = 0;
    virtual void clearList(engine::Node* alertList) = 0;
    // The add-alert popup: a quote of the main scene; its symbol for the
    // subscriptions.
    virtual void onPriceUpdate(engine::Node* addAlert, const std::string& code, const QuoteRecord& quote) = 0;
    virtual void getActiveOrder(engine::Node* addAlert, std::vector<std::string>& codes) = 0;
    // The contract popup loads the symbol's contract details.
    virtual void requestInformation(engine::Node* contract, const std::string& code, const std::string& exchange) = 0;
    // The user-news view shows the latest list.
    virtual void refreshUserNews(engine::Node* view) = 0;
    // A picker, layout popup or jump-to-time popup opens for the chart
    // window.
    virtual void openForChart(engine::Node* popup, engine::Node* chartWindow) = 0;

    // The user bulletins waiting to pop up: the next one in the bulletin
    // pop-up; all of them forgotten.
    virtual void showNextBulletin() = 0;
    virtual void clearWaitingBulletins() = 0;
};

// The chart windows (ChartWindowManager, ChartWindow, DrawingToolManager).
class ChartWindows {
public:
    virtual ~ChartWindows() = default;
    // The active chart window; null when none.
    virtual engine::Node* getCurrentChartWindow() = 0;
    // Shows the symbol in the chart window (null: the active one).
    virtual void addStock(const std::string& code, engine::Node* chartWindow) = 0;
    virtual void saveDrawingTools(engine::Node* chartWindow) = 0;
    // Ends the drawing-tool picking state of the chart window.
    virtual void resetDrawingState(engine::Node* chartWindow) = 0;
    // Adds an indicator of the type without settings.
    virtual void addIndicator(engine::Node* chartWindow, int type) = 0;
    // The full code of the symbol the chart window shows.
    virtual std::string getSymbolKey(engine::Node* chartWindow) = 0;
};

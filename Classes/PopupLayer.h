#pragma once

#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Layer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AddStockPanel;
class ChartMenuPopup;
class ChartPane;
class IndicatorBase;
class PopuPanelBase;
class PopupPanels;
enum class PopupKind;
struct QuoteRecord;
namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
}  // namespace engine

// The layer above the world scene in the main scene that hosts the main
// window's popups: the add-symbol popup, the chart menu, the price-alert
// list and the add-alert popup, the chart pickers, the indicator settings,
// the jump-to-time, layout, contract, information, ranking and user-news
// popups and the favourites-group picker. One shared dimmer darkens what lies
// under the popup on top; the popups that asked for it are remembered in the
// order they were shown, so that closing the top one puts the dimmer back
// under the next.
//
// The add-symbol popup and the favourites-group picker come from the popup
// kit below; the other popups come from the parts of the program that build
// them (ShellNeighbours::popups): the layer makes the ones it keeps when it
// is made, or on their first use when their makers came later; while those
// are missing the layer shows none of them.
class PopupLayer : public engine::Layer, public ReSizeNode, public WidgetPopupLayer, public GatewayPopups {
public:
    // What the event "updateEarlyWarning" carries: a reply of the alert
    // service.
    struct WarnReply {
        int kind = 0;        // 1 list, 2 set, 3 delete, 4 delete all, 50 not signed in
        uint16_t result = 0;
        std::string code;    // the symbol's full code, when the reply names one
        int64_t warnId = -1; // the alert's id, when the reply names one
    };

    static constexpr int kPopupZOrder = 8880;
    static constexpr int kAddAlertZOrder = 8879;
    static constexpr int kAlertListZOrder = 8878;
    static constexpr int kPickerZOrder = 8881;
    static constexpr int kChartMenuZOrder = 9990;
    static constexpr int kIndicatorSettingTag = 1005;
    static constexpr uint8_t kDimmerOpacity = 160;
    static constexpr int kPickerTouchPriority = -150;

    // Made and initialised on first use; the connecting stage puts it into
    // the main scene.
    static PopupLayer* getInstance();
    static bool exists();
    // Releases the instance (tests).
    static void destroyInstance();

    bool init() override;
    void onWindowResized(float width, float height) override;

    // The shared dimmer under the popup at the z-order (show), or released
    // by it (hide). The popups of the widget kit reach it while the layer
    // exists.
    void setDimmer(bool show, int zOrder) override;
    void hostPopup(engine::Node* popup) override;
    // A popup that takes replies closed: the world scene takes input again
    // once no other popup shows.
    void onPopupClosed();
    void hideInfoPanels();

    void postUpdateRanking(int value) override;
    virtual void refreshUserNews();

    // The add-symbol popup with its left edge at the point; the symbol
    // chosen there opens in the target chart pane (null: the selected one).
    void showAddStockPanel(ChartPane* targetChart, const engine::Vec2& point);
    void openSymbolInChart(const std::string& code);
    void refreshAddStockPanel(std::vector<std::string>& codes);
    void resetChartDrawingState(ChartPane* pane);

    void showChartPopuMenu(ChartPane* pane, const engine::Vec2& point);
    void hideChartPopuMenu();
    void hideChartPopuMenuFor(const std::string& code);
    // 1 chart type, 2 drawing tool, 3 indicator, 4 period.
    void showSelectPanel(int type, ChartPane* pane, const engine::Vec2& point);
    void showIndicatorSettingPanel(ChartPane* pane, IndicatorBase* indicator, int type);

    // Price alerts: the add-alert popup (null when it cannot be made), and
    // the alert service's replies.
    PopuPanelBase* showAddEarlyWarnPanel(const std::string& code);
    void updateEarlyWarning(int kind, int result, const std::string& code, int64_t warnId) override;
    // Every row of the alert list gone.
    void resetAlertList();
    // The alert's row leaves the list (the alert is still in the store).
    void removeWarnRow(uint32_t warnId);
    void forwardToCurrentPanel(const std::string& code, const QuoteRecord& quote);
    void getActiveOrders(std::vector<std::string>& codes);

    void showContractInfo(const std::string& code, const std::string& exchange);
    void showUserNewsView();
    void showInformationPanel();
    void showRankingPanel();
    void showJumpToTimePanel(ChartPane* pane);
    void showLayoutInfoPanel();
    void showStockLayoutInfoPanel();
    // Closes the template list and the save popup that are open (their
    // places belong to the window size they opened in).
    void closeLayoutPanels();

    engine::Sprite* getDimmer() const { return m_dimmer; }
    // The popups the layer keeps, made on first use when they could not be
    // made with the layer; null while they cannot be made.
    AddStockPanel* getAddStockPanel();
    ChartMenuPopup* getChartMenu();
    PopuPanelBase* getEarlyWarningPanel();
    PopuPanelBase* getUserNewsView() const { return m_userNewsView; }
    PopuPanelBase* getContractInfoPanel() const { return m_contractInfoPanel; }
    PopuPanelBase* getChartTypePicker() const { return m_pickers[0]; }
    PopuPanelBase* getDrawingToolPicker() const { return m_pickers[1]; }
    PopuPanelBase* getIndicatorPicker() const { return m_pickers[2]; }
    PopuPanelBase* getPeriodPicker() const { return m_pickers[3]; }
    PopuPanelBase* getCurrentPopup() const { return m_currentPopup; }
    const std::vector<int>& getDimmerStack() const { return m_dimmerStack; }

private:
    PopupLayer() = default;
    ~PopupLayer() override;

    // A popup made with the skin's panel colour and its size times the
    // interface scale, added at the z-order; null when it cannot be made.
    PopuPanelBase* addPopup(PopupKind kind, float width, float height, int zOrder);
    // The popup kept in the slot, made (hidden) when it is missing.
    PopuPanelBase* keptPopup(PopuPanelBase*& slot, PopupKind kind, float width, float height, int zOrder,
                             const std::optional<engine::Vec2>& anchor);
    void centre(PopuPanelBase* popup);
    // The middle of the layer, less the caption band.
    engine::Vec2 panelCentre() const;
    void setCurrentPopup(PopuPanelBase* popup);
    // The current popup while it is still in the layer.
    PopuPanelBase* liveCurrentPopup();
    void showLayoutPanel(PopupKind kind, float height);
    void onShowSelectGroupPanel(engine::EventCustom* event);

    engine::Sprite* m_dimmer = nullptr;
    AddStockPanel* m_addStockPanel = nullptr;
    // Where the symbol chosen in the add-symbol popup opens; the panes live
    // as long as the program.
    ChartPane* m_addStockTarget = nullptr;
    PopuPanelBase* m_userNewsView = nullptr;
    PopuPanelBase* m_contractInfoPanel = nullptr;
    // Chart type, drawing tool, indicator, period.
    PopuPanelBase* m_pickers[4] = {};
    ChartMenuPopup* m_chartMenu = nullptr;
    // The layout popups opened, tested with isPopupGone before use.
    std::vector<PopuPanelBase*> m_layoutPanels;
    // The add-alert popup that takes quotes and replies; retained while
    // remembered.
    PopuPanelBase* m_currentPopup = nullptr;
    PopuPanelBase* m_earlyWarningPanel = nullptr;
    std::vector<int> m_dimmerStack;
    engine::EventListenerCustom* m_groupListener = nullptr;
};

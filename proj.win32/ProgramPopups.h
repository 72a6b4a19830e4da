#pragma once

#include "Classes/PopupNeighbours.h"

// The popup layer's popups as the program makes them: each kind from the part
// that builds it. Kinds whose part has not come yet are not made, and the
// layer goes without them. Registered once at start-up for the whole run.
class ProgramPopups : public PopupPanels {
public:
    static void install();

    PopuPanelBase* createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size) override;
    PopuPanelBase* createAddAlertPanel(const engine::Color3B& colour, const engine::Size& size,
                                       const std::string& code) override;
    PopuPanelBase* createIndicatorSetting(ChartPane* pane, IndicatorBase* indicator, int type) override;
    PopuPanelBase* findPopup(PopupKind kind) override;
    bool isLayoutTemplateListOpen() override;

    void updateWarnRow(PopuPanelBase* alertList, uint32_t warnId) override;
    void removeWarnRow(PopuPanelBase* alertList, uint32_t warnId) override;
    void clearList(PopuPanelBase* alertList) override;
    void onPriceUpdate(PopuPanelBase* addAlert, const std::string& code, const QuoteRecord& quote) override;
    void showModify(PopuPanelBase* addAlert, const WarnInfo& alert) override;
    void getActiveOrder(PopuPanelBase* addAlert, std::vector<std::string>& codes) override;
    void requestInformation(PopuPanelBase* contract, const std::string& code, const std::string& exchange) override;
    void refreshUserNews(PopuPanelBase* view) override;
    void openForChart(PopuPanelBase* popup, ChartPane* pane) override;

    void showNextBulletin() override;
    void clearWaitingBulletins() override;
};

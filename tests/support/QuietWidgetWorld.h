#pragma once

// The main scene as the widget kit sees it, doing nothing: a test's fake
// overrides only what it notes.

#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

#include <string>

class QuietWidgetWorld : public WidgetWorld {
public:
    void setCursor(int, engine::Node*) override {}
    void setKeysEnabled(bool) override {}
    void setSceneInputEnabled(bool) override {}
    void requestPanelQuotes() override {}
    void setAdvSubscription(bool) override {}
    void confirmCloseChartWindow(ChartPane*) override {}
    void removeChartSymbol(ChartPane*, bool) override {}
    void showNewsImage(const std::string&, const std::string&) override {}
};

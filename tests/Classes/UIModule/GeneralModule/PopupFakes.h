#pragma once

// The popups' neighbours as tests see them: the main scene and the mini
// window write what they are asked into one log; the main window's popup
// layer is the real one, made for the test.

#include "Classes/PopupLayer.h"
#include "engine/core/Size.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

#include <string>
#include <vector>

using PopupLog = std::vector<std::string>;

class PopupWorld : public WidgetWorld {
public:
    explicit PopupWorld(PopupLog& log) : m_log(log) {}
    void setCursor(int shape, engine::Node*) override { m_log.push_back(shape == 0x36004 ? "hand" : "arrow"); }
    void setKeysEnabled(bool enabled) override { m_log.push_back(enabled ? "keys on" : "keys off"); }
    void setSceneInputEnabled(bool enabled) override { m_log.push_back(enabled ? "scene on" : "scene off"); }
    void confirmCloseChartWindow(ChartPane*) override { m_log.push_back("confirm close"); }
    void removeChartSymbol(ChartPane*, bool save) override { m_log.push_back(save ? "remove, saved" : "remove"); }
    void showNewsImage(const std::string& text, const std::string& imageAddress) override
    {
        m_log.push_back("image " + text + " " + imageAddress);
    }
    void requestPanelQuotes() override { m_log.push_back("panel quotes"); }
    void setAdvSubscription(bool checkConnecting) override
    {
        m_log.push_back(checkConnecting ? "subscribe, checked" : "subscribe");
    }

private:
    PopupLog& m_log;
};

class PopupMiniWindow : public WidgetMiniWindow {
public:
    explicit PopupMiniWindow(PopupLog& log) : m_log(log) {}
    void setDimmed(bool dimmed) override { m_log.push_back(dimmed ? "mini dimmed" : "mini undimmed"); }
    void showPanel(int type) override { m_log.push_back("mini panel " + std::to_string(type)); }
    void hide() override { m_log.push_back("mini hide"); }
    void hideAtExit() override { m_log.push_back("mini hide at exit"); }
    void setMiniMode(bool, bool) override {}
    engine::Size getSize() const override { return size; }
    void resize(const engine::Size& newSize) override { size = newSize; }
    engine::Scene* getScene() override { return scene; }

    engine::Size size;
    // The mini window's scene, set by the test.
    engine::Scene* scene = nullptr;

private:
    PopupLog& m_log;
};

// Registers the fakes for the test's life.
class PopupNeighboursScope {
public:
    PopupNeighboursScope() : world(log), mini(log)
    {
        WidgetNeighbours::setWorld(&world);
        WidgetNeighbours::setMiniWindow(&mini);
    }
    ~PopupNeighboursScope()
    {
        WidgetNeighbours::setWorld(nullptr);
        WidgetNeighbours::setMiniWindow(nullptr);
    }

    // The popup layer's dimmer requests in order, the z-order of each.
    static std::vector<int> dimmerStack() { return PopupLayer::getInstance()->getDimmerStack(); }

    PopupLog log;
    PopupWorld world;
    PopupMiniWindow mini;
};

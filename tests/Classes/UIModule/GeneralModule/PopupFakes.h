#pragma once

// The popups' neighbours as tests see them: the main scene, the popup
// layer's dimmer and the mini window write what they are asked into one log.

#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

#include <string>
#include <vector>

using PopupLog = std::vector<std::string>;

class PopupWorld : public WidgetWorld {
public:
    explicit PopupWorld(PopupLog& log) : m_log(log) {}
    void setCursor(int shape, engine::Node*) override { m_log.push_back(shape == 0x36004 ? "hand" : "arrow"); }
    void setKeyboardInputEnabled(bool enabled) override { m_log.push_back(enabled ? "keys on" : "keys off"); }
    void setSceneInputEnabled(bool enabled) override { m_log.push_back(enabled ? "scene on" : "scene off"); }

private:
    PopupLog& m_log;
};

class PopupDimmers : public WidgetPopupLayer, public WidgetMiniWindow {
public:
    explicit PopupDimmers(PopupLog& log) : m_log(log) {}
    void setDimmer(bool show, int zOrder) override
    {
        m_log.push_back(std::string(show ? "dimmer " : "undim ") + std::to_string(zOrder));
    }
    void close() override { m_log.push_back("mini close"); }
    void setDimmed(bool dimmed) override { m_log.push_back(dimmed ? "mini dimmed" : "mini undimmed"); }

private:
    PopupLog& m_log;
};

// Registers the fakes for the test's life.
class PopupNeighboursScope {
public:
    PopupNeighboursScope() : world(log), dimmers(log)
    {
        WidgetNeighbours::setWorld(&world);
        WidgetNeighbours::setPopupLayer(&dimmers);
        WidgetNeighbours::setMiniWindow(&dimmers);
    }
    ~PopupNeighboursScope()
    {
        WidgetNeighbours::setWorld(nullptr);
        WidgetNeighbours::setPopupLayer(nullptr);
        WidgetNeighbours::setMiniWindow(nullptr);
    }

    PopupLog log;
    PopupWorld world;
    PopupDimmers dimmers;
};

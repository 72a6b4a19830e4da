#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine
class ChartWindows;
class PopupPanels;

// What the main scene, the background layer and the popup layer ask of the
// parts of the program that stand above them: the world scene, the popups
// and chart windows, and the connecting stage. Each part registers itself
// here when it exists (ShellNeighbours::set...); until then the shell goes
// without it.

// The world scene: the main window's main layer. It exists from its
// registration on.
class ShellWorldScene {
public:
    virtual ~ShellWorldScene() = default;
    // The world scene as drawn: what a screenshot of the window shows.
    virtual engine::Node* getNode() = 0;
    // Asks the user to confirm the exit, unless an exit is under way.
    virtual void confirmExit() = 0;
    // Hidden while a popup covers the whole window.
    virtual void setHidden(bool hidden) = 0;
    // The main window's keyboard shortcuts on or off.
    virtual void setSceneInputEnabled(bool enabled) = 0;
    // Makes the chart window the active one.
    virtual void showChartWindow(engine::Node* chartWindow) = 0;
    // The notice that a visitor account has no ranking.
    virtual void showNoInformationTip() = 0;
};

// The start-up layer of version check and sign-in (ConnectingLayer).
class ConnectingStage {
public:
    virtual ~ConnectingStage() = default;
    // The layer, made on first use.
    virtual engine::Node* getConnectingLayer() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class ShellNeighbours {
public:
    static ShellWorldScene* world() { return s_world; }
    static void setWorld(ShellWorldScene* world) { s_world = world; }
    static ConnectingStage* connecting() { return s_connecting; }
    static void setConnecting(ConnectingStage* connecting) { s_connecting = connecting; }
    static PopupPanels* popups() { return s_popups; }
    static void setPopups(PopupPanels* popups) { s_popups = popups; }
    static ChartWindows* charts() { return s_charts; }
    static void setCharts(ChartWindows* charts) { s_charts = charts; }

private:
    static inline ShellWorldScene* s_world = nullptr;
    static inline ConnectingStage* s_connecting = nullptr;
    static inline PopupPanels* s_popups = nullptr;
    static inline ChartWindows* s_charts = nullptr;
};

#pragma once

#include "engine/core/Color3B.h"

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class ChartWindows;
class PopupPanels;

// What the main scene, the background layer and the popup layer ask of the
// parts of the program that stand above them: the world scene and its frame
// panels, the widget kit's notices and the connecting stage. Each part
// registers itself here when it exists (ShellNeighbours::set...); until then
// the shell goes without it.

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

// The main window's caption buttons (CaptionPanel), a node of the frame
// panels.
class CaptionButtons {
public:
    virtual ~CaptionButtons() = default;
    // The panel as drawn.
    virtual engine::Node* getNode() = 0;
    // True shows the restore button and hides the maximise button; false the
    // reverse.
    virtual void showRestoreButton(bool restore) = 0;
    // The restore button while the main window is maximised, else the
    // maximise button.
    virtual void updateMaximizeButton() = 0;
    // The floating-window button's tooltip: the text of the language key,
    // shown in the tooltip mode.
    virtual void setFloatingButtonTips(const std::string& key, int mode) = 0;
};

// The widget kit and frame panels as the main window's frame uses them.
class ShellWidgets {
public:
    virtual ~ShellWidgets() = default;
    // The caption buttons, autoreleased; null when they cannot be made.
    virtual CaptionButtons* createCaptionPanel() = 0;
    // The window's hover tooltip, on the scene at z-order 9999 (ShowTipsNode).
    virtual void initTips(engine::Scene* scene) = 0;
    // The selection frames in the focused or unfocused style (SelectNode).
    virtual void setFrameStyle(bool anyWindowFocused) = 0;
    // A notification of the stack with the text of the language key
    // (RemindManagerPanel::showTip).
    virtual void showTip(const std::string& key, float seconds) = 0;
    // A toast with a link (the text of the language key) at its right end;
    // pressing the link calls onLink (MessageBoxExW::showMessageWithButton).
    virtual void showMessageWithButton(const std::string& text, const engine::Color3B& colour,
                                       const std::string& linkKey, float seconds,
                                       const std::function<void()>& onLink) = 0;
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
    static ShellWidgets* widgets() { return s_widgets; }
    static void setWidgets(ShellWidgets* widgets) { s_widgets = widgets; }
    static ConnectingStage* connecting() { return s_connecting; }
    static void setConnecting(ConnectingStage* connecting) { s_connecting = connecting; }
    static PopupPanels* popups() { return s_popups; }
    static void setPopups(PopupPanels* popups) { s_popups = popups; }
    static ChartWindows* charts() { return s_charts; }
    static void setCharts(ChartWindows* charts) { s_charts = charts; }

private:
    static inline ShellWorldScene* s_world = nullptr;
    static inline ShellWidgets* s_widgets = nullptr;
    static inline ConnectingStage* s_connecting = nullptr;
    static inline PopupPanels* s_popups = nullptr;
    static inline ChartWindows* s_charts = nullptr;
};

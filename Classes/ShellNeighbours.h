#pragma once

#include "engine/core/Color3B.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}  // namespace engine
class PopupPanels;

// What the main scene, the background layer, the popup layer and the world
// scene ask of the parts of the program that come later: the widget kit's
// notices, the connecting stage and the popup layer's popups. Each part
// registers itself here when it exists (ShellNeighbours::set...); until then
// the shell goes without it.

// The widget kit's notices and toasts as the main window uses them.
class ShellWidgets {
public:
    virtual ~ShellWidgets() = default;
    // A notification of the stack with the text of the language key
    // (RemindManagerPanel::showTip).
    virtual void showTip(const std::string& key, float seconds) = 0;
    // The notice of a lost quote link, until it is hidden
    // (RemindManagerPanel::showReconnect, hideReconnect).
    virtual void showReconnect() = 0;
    virtual void hideReconnect() = 0;
    // A toast (MessageBoxExW::showMessage).
    virtual void showMessage(const std::string& text, const engine::Color3B& colour, float seconds) = 0;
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
    // Whether the layer exists; it goes once the first connect sequence
    // completed.
    virtual bool exists() const = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class ShellNeighbours {
public:
    static ShellWidgets* widgets() { return s_widgets; }
    static void setWidgets(ShellWidgets* widgets) { s_widgets = widgets; }
    static ConnectingStage* connecting() { return s_connecting; }
    static void setConnecting(ConnectingStage* connecting) { s_connecting = connecting; }
    static PopupPanels* popups() { return s_popups; }
    static void setPopups(PopupPanels* popups) { s_popups = popups; }

private:
    static inline ShellWidgets* s_widgets = nullptr;
    static inline ConnectingStage* s_connecting = nullptr;
    static inline PopupPanels* s_popups = nullptr;
};

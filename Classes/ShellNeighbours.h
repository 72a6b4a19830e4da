#pragma once

namespace engine {
class Node;
}  // namespace engine
class ChartPopups;
class PopupPanels;

// What the main scene, the background layer, the popup layer and the world
// scene ask of the parts of the program that come later: the connecting
// stage and the popup layer's popups. Each part registers itself here when
// it exists (ShellNeighbours::set...); until then the shell goes without it.

// The start-up layer of version check and sign-in (ConnectingLayer).
class ConnectingStage {
public:
    virtual ~ConnectingStage() = default;
    // The layer, made on first use.
    virtual engine::Node* getConnectingLayer() = 0;
    // Whether the layer exists; it goes once the first connect sequence
    // completed.
    virtual bool exists() const = 0;
    // The first connect sequence completed: the layer is told, before the
    // main scene fades it out.
    virtual void markConnected() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class ShellNeighbours {
public:
    static ConnectingStage* connecting() { return s_connecting; }
    static void setConnecting(ConnectingStage* connecting) { s_connecting = connecting; }
    static PopupPanels* popups() { return s_popups; }
    static void setPopups(PopupPanels* popups) { s_popups = popups; }
    static ChartPopups* chartPopups() { return s_chartPopups; }
    static void setChartPopups(ChartPopups* popups) { s_chartPopups = popups; }

private:
    static inline ConnectingStage* s_connecting = nullptr;
    static inline PopupPanels* s_popups = nullptr;
    static inline ChartPopups* s_chartPopups = nullptr;
};

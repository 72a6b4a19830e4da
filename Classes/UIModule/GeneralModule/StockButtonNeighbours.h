#pragma once

#include <string>

class StockButton;

// What a chart window's symbol tab (StockButton) asks of the chart windows
// and the main scene, which stand above the widget kit. Each registers
// itself when it exists; until then the tab goes without it.

// A chart window (ChartWindow) as its tab sees it.
class StockButtonChart {
public:
    virtual ~StockButtonChart() = default;
    // printf format of the symbol's prices ("%.2f" without a symbol).
    virtual std::string getPriceFormat() const = 0;
    // The window's colour-inversion flag.
    virtual bool isColorInverted() const = 0;
    // The window keeps the tab as its own.
    virtual void registerStockButton(StockButton* button) = 0;
};

// The main scene (WorldScene) and its popup layer.
class StockButtonWorld {
public:
    virtual ~StockButtonWorld() = default;
    // Asks the user to confirm closing the chart window.
    virtual void confirmCloseChartWindow(StockButtonChart* window) = 0;
    // Removes the symbol from the chart window and renews the subscription.
    virtual void removeChartSymbol(StockButtonChart* window, bool save) = 0;
    // A popup is showing on the popup layer.
    virtual bool isPopupShowing() const = 0;
};

class StockButtonNeighbours {
public:
    static StockButtonWorld* world() { return s_world; }
    static void setWorld(StockButtonWorld* world) { s_world = world; }

private:
    static inline StockButtonWorld* s_world = nullptr;
};

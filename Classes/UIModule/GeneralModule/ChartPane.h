#pragma once

#include "Classes/DataBase/ChartLayoutSource.h"

#include <string>

class StockButton;

// A chart pane (ChartWindow) as the widget kit, the popup layer and the main
// scene see it, beside what the layout records read of it; the chart panes
// implement it.
class ChartPane : public ChartLayoutSource {
public:
    // printf format of the symbol's prices ("%.2f" without a symbol).
    virtual std::string getPriceFormat() const = 0;
    // The pane's colour-inversion flag.
    virtual bool isColorInverted() const = 0;
    // The pane keeps the symbol tab as its own.
    virtual void registerStockButton(StockButton* button) = 0;
    // The full code of the symbol the pane shows.
    virtual std::string getSymbolKey() const = 0;
    // Saves the drawings of the pane's symbol and period.
    virtual void saveDrawingTools() = 0;
    // Ends the drawing-tool picking state.
    virtual void resetDrawingState() = 0;
    // Adds an indicator of the type, without settings.
    virtual void addIndicator(int type) = 0;
    // The pane's selection frame.
    virtual void setSelected(bool selected) = 0;
    virtual bool isShown() const = 0;
    virtual void showWindow() = 0;
};

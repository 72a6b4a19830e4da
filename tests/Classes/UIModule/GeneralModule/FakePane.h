/*
 * A ChartPane that answers from public fields a test can set beforehand, and records what it is
 * asked to do either in those fields or as lines in calls.
 */
#pragma once

#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/UIModule/GeneralModule/ChartPane.h"

#include <string>
#include <vector>

// A chart pane as the widget kit, the popup layer and the main scene see it;
// what it is asked is noted as text.
class FakePane : public ChartPane {
public:
    explicit FakePane(std::string paneName = "pane") : name(std::move(paneName)) {}

    // Only the code is filled in; the rest of the record stays as the caller left it.
    void fillLayoutTemplate(ChartLayoutTemplate& record) override { record.code = symbol; }
    bool isSelectedWindow() const override { return selected; }
    std::string getPriceFormat() const override { return format; }
    bool isColorInverted() const override { return inverted; }
    // Remembers the last button without owning it, so the pointer is good only while the button
    // lives.
    void registerStockButton(StockButton* button) override { registered = button; }
    std::string getSymbolKey() const override { return symbol; }
    void saveDrawingTools() override { calls.push_back("saveDrawingTools " + name); }
    void resetDrawingState() override { calls.push_back("resetDrawingState " + name); }
    void addIndicator(int type) override { calls.push_back("addIndicator " + name + " " + std::to_string(type)); }
    void setSelected(bool on) override { selected = on; }
    bool isShown() const override { return shown; }
    void showWindow() override { shown = true; }

    std::string name;
    std::string symbol;
    std::string format = "%.3f";
    bool inverted = false;
    bool selected = false;
    bool shown = false;
    StockButton* registered = nullptr;
    // Requests in the order they came, each with the pane's name, as in "addIndicator pane 3".
    std::vector<std::string> calls;
};

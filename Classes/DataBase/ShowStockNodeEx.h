#pragma once

#include "engine/core/Color3B.h"

#include <functional>
#include <string>

namespace engine {
class Node;
}

// What one quote update made of a display binding: the texts of its labels,
// the colour they took and whether the highlight over the price label's
// parent flashed.
struct QuoteDisplay {
    std::string percentText;
    std::string changeText;
    std::string priceText;
    std::string comboText; // price text + "(" + percent text + ")"
    engine::Color3B color;
    bool flash = false;
};

// One display binding of a symbol: labels (and one more node that is only
// coloured) that follow the symbol's quotes. Each bound node is retained
// while it is bound, so a binding never points at a freed node.
class ShowStockNodeEx {
public:
    using ChangeCallback = std::function<void(ShowStockNodeEx& binding, float change)>;

    // The grey of a binding whose percent did not change sign from 0.
    static constexpr engine::Color3B kUnchangedColor{166, 166, 166};

    ShowStockNodeEx(engine::Node* priceLabel, engine::Node* percentLabel, engine::Node* changeLabel,
                    engine::Node* comboLabel, engine::Node* extraNode);
    ~ShowStockNodeEx();
    ShowStockNodeEx(const ShowStockNodeEx&) = delete;
    ShowStockNodeEx& operator=(const ShowStockNodeEx&) = delete;

    engine::Node* priceLabel() const { return m_priceLabel; }
    engine::Node* percentLabel() const { return m_percentLabel; }
    engine::Node* changeLabel() const { return m_changeLabel; }
    engine::Node* comboLabel() const { return m_comboLabel; }
    engine::Node* extraNode() const { return m_extraNode; }

    int userValue = 0;
    // Called on every update with the change; empty unless the binder sets it.
    ChangeCallback onChange;
    bool flashEnabled = false;
    bool keepPercentColor = false;
    bool keepPriceColor = false;
    bool keepChangeColor = false;
    float lastPercent = 0;
    bool colorPercent = true;

    // One update with the change, the percent and the price, printed with the
    // symbol's price format: remembers the percent, writes the labels' texts,
    // calls onChange, colours the bound nodes and tells whether the binding
    // flashes (only when flashing is enabled and allowed, the percent moved,
    // the price label has a parent and is shown with all its ancestors, and
    // its window is not minimised).
    QuoteDisplay update(float change, float percent, float price, const std::string& format, bool flashAllowed);
    // What the last update made of the bound labels.
    const QuoteDisplay& shown() const { return m_shown; }
    // The rise, fall or unchanged colour of the remembered percent.
    engine::Color3B color() const;
    // Colours the bound nodes with color(), leaving out the kept ones.
    void applyColor();

private:
    engine::Node* m_priceLabel;
    engine::Node* m_percentLabel;
    engine::Node* m_changeLabel;
    engine::Node* m_comboLabel;
    engine::Node* m_extraNode;
    QuoteDisplay m_shown;
};

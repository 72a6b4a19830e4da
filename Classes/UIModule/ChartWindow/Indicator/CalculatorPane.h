#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

#include <functional>

// An indicator whose per-bar values come from one calculator over the
// chart's bars: a live bar, every bar again and a new bar vector (which
// empties the values) all go to it. The indicator keeps the calculator.
class CalculatorPane : public IndicatorBase {
public:
    void computeBar(KLineNode* node) override;
    void computeAll() override;
    void clearValues() override;

    const IndicatorCalculator& getValues() const { return *m_values; }

protected:
    // The calculator is only kept here, so it may be made after this base.
    explicit CalculatorPane(IndicatorCalculator& values) : m_values(&values) {}

    // Whether the bar at the index has values.
    bool hasValuesAt(int index) const { return index >= 0 && index < m_values->getBarCount(); }
    // Each visible bar that has values and gives a point of the lines (the
    // first, the last and those on the K-line view's point step), in order,
    // with its candle centre x.
    void forEachPointBar(const std::function<void(const KLineNode& node, float x)>& visit) const;

    IndicatorCalculator* const m_values;
};

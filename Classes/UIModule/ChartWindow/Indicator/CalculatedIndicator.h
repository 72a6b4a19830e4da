#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

// A pane of one type whose values come from its calculator: computing a
// bar, all bars or none goes to the calculator with the chart pane's bar
// vector. It makes the pane of the type, which names this base its friend.
template <class Indicator, class Calculator, int Type>
class CalculatedIndicator : public IndicatorBase {
public:
    static Indicator* create(DrawingKLine* klineView, int width, int height,
                             const std::vector<IndicatorLineSetting>& settings)
    {
        auto* indicator = new Indicator();
        return engine::autoreleasedIf(indicator, indicator->init(klineView, width, height, settings));
    }

    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override
    {
        return initPane(klineView, width, height, Type, settings);
    }

    const Calculator& getCalculator() const { return m_calculator; }

    void computeBar(KLineNode* node) override
    {
        if (node != nullptr && m_nodes != nullptr)
            m_calculator.computeBar(*m_nodes, node->index);
    }
    void computeAll() override
    {
        if (m_nodes != nullptr)
            m_calculator.computeAll(*m_nodes);
        else
            m_calculator.clear();
    }
    void clearValues() override { m_calculator.clear(); }

protected:
    // The first `count` lines of the calculator, for the points.
    std::vector<const std::vector<float>*> valueLines(int count) const
    {
        std::vector<const std::vector<float>*> lines;
        for (int line = 0; line < count; ++line)
            lines.push_back(&m_calculator.getLine(line));
        return lines;
    }

    // The value labels of the bar: label i reads prefixes[i] and the value
    // of line i; labels beyond the prefixes are empty.
    void showLineValues(KLineNode* node, const std::vector<std::string>& prefixes)
    {
        showValueLabels(node, m_calculator.getBarCount(), [&](int label, int index) {
            if (size_t(label) >= prefixes.size())
                return std::string();
            return formatIndicatorValue(prefixes[size_t(label)], double(m_calculator.getValue(label, index)));
        });
    }

    Calculator m_calculator;
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"
#include "Classes/UIModule/ChartWindow/Indicator/OnBalanceVolumeCalculator.h"

#include <string>
#include <vector>

// A sub-pane of on-balance volume lines, whole numbers throughout: the range
// runs from the smallest to the largest OBV on screen (the averages may
// leave the pane), the bottom and the top axis labels show them, the middle
// one hides; the value labels read "<name>:<value>" and the value box shows
// the value at the cursor height with fewer decimals for larger values.
template <int Type>
class OnBalancePane : public CalculatedIndicator<OnBalanceVolumeCalculator, Type> {
    using Base = CalculatedIndicator<OnBalanceVolumeCalculator, Type>;

public:
    void computeScale(float barZoom, float halfWidth) override
    {
        if (!this->keepScaleArguments(barZoom, halfWidth))
            return;
        const OnBalanceSpan span = this->m_calculator.findSpan(*this->m_visibleNodes, m_highFromZero);
        this->setRange(double(span.high), double(span.low));
        this->updateInfo(0, std::to_string(span.low).c_str());
        this->updateInfo(1, nullptr);
        this->updateInfo(2, std::to_string(span.high).c_str());
    }
    void formatValue(float y) override { this->showCursorValueShortened(y); }
    void updateValueLabels(KLineNode* node) override
    {
        const OnBalanceVolumeCalculator& values = this->m_calculator;
        this->showValueLabels(node, values.getBarCount(), [&](int label, int index) {
            if (size_t(label) >= m_names.size())
                return std::string();
            return m_names[size_t(label)] + ":" +
                   std::to_string(values.getAverage(OnBalanceVolumeCalculator::Line(label), index));
        });
    }

protected:
    // The first lines drawn and named; with `highFromZero` the top of the
    // range is never below 0.
    OnBalancePane(std::vector<std::string> names, bool highFromZero)
        : Base(int(names.size())), m_names(std::move(names)), m_highFromZero(highFromZero)
    {
        this->m_cycle = 1;
    }

private:
    std::vector<std::string> m_names;
    bool m_highFromZero;
};

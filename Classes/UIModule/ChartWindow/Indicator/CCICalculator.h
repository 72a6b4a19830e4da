#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The commodity channel index over N bars: the typical price (high, low and
// close averaged) against the average close of the N bars before the bar,
// over 0.015 times their mean distance from their own averages, kept within
// -1000 to 1000. Bars below N have the average 0 and the distance 1.
class CCICalculator : public IndicatorCalculator {
public:
    enum Line { CCI = 0, AVERAGE = 1 };
    static constexpr float kLimit = 1000;

    CCICalculator();

    // At least 1.
    void setPeriod(int period);
    int getPeriod() const { return m_period; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_period = 14;
};

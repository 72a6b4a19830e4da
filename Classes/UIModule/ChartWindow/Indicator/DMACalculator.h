#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The difference of a short and a long simple average of the close (the
// shorter of the two periods minus the longer, 0 until both have their
// bars) and AMA, its mean over M bars, 0 below M - 1.
class DMACalculator : public IndicatorCalculator {
public:
    enum Line { DMA = 0, AMA = 1 };

    DMACalculator();

    // Each at least 1.
    void setCycles(int first, int second, int average);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_short = 12;
    int m_long = 50;
    int m_average = 14;
};

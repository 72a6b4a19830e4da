#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The rate of change of the close over N bars in percent, and its simple
// average over M bars. A bar below N reads 0 (and counts as 0 in the
// average); a reference close of 0 is taken as 1.
class ROCCalculator : public IndicatorCalculator {
public:
    enum Line { ROC = 0, AVERAGE = 1 };

    ROCCalculator();

    // Each at least 1.
    void setCycles(int change, int average);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_change = 12;
    int m_average = 6;
};

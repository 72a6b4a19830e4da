#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The relative-strength index of the closes over three cycles, one line
// each, from 0 to 100: r / (r + 1) x 100 with r the average gain over the
// average loss. A bar with fewer than `cycle` bars before it reads 0.
class RSICalculator : public IndicatorCalculator {
public:
    RSICalculator();

    void setCycles(int first, int second, int third);
    int getCycle(int line) const { return m_cycles[line]; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_cycles[3] = {6, 14, 24};
};

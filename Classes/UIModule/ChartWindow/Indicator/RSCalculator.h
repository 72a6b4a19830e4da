#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The plain relative strength of the closes over two cycles, one line each:
// the average gain over the average loss. A bar with fewer than `cycle`
// bars before it reads 0.
class RSCalculator : public IndicatorCalculator {
public:
    RSCalculator();

    void setCycles(int first, int second);
    int getCycle(int line) const { return m_cycles[line]; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_cycles[2] = {5, 14};
};

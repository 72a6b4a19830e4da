#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <vector>

// Simple moving averages of a price (the close unless told otherwise), one
// line per cycle: the mean of the prices of the bar and the cycle − 1 bars
// before it, summed and divided in double precision; 0 until a whole cycle
// of bars is there. The first bar keeps 0 for every cycle, so a live update
// of it agrees with a full recomputation.
class MACalculator : public IndicatorCalculator {
public:
    explicit MACalculator(int lineCount)
        : IndicatorCalculator(lineCount), m_cycles(size_t(lineCount), 1), m_prices(size_t(lineCount), &KLineNode::close)
    {
    }

    // One cycle per line, each at least 1; values are recomputed by the
    // caller.
    void setCycles(const std::vector<int>& cycles);
    // The price that each line averages.
    void setPrices(const std::vector<float KLineNode::*>& prices);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    std::vector<int> m_cycles;
    std::vector<float KLineNode::*> m_prices;
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

#include <array>

// The bull-and-bear index: the mean of four simple averages of the close,
// 0 until the longest of them has its bars, with the close beside it.
class BBICalculator : public IndicatorCalculator {
public:
    enum Line { BBI = 0, CLOSE = 1 };

    BBICalculator();

    void setCycles(const std::array<int, 4>& cycles) { m_cycles = cycles; }

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    std::array<int, 4> m_cycles{24, 12, 6, 3};
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// Directional movement over N bars: PDI and MDI, the upward and downward
// moves over the true range in percent (each sum starting at 1, the range
// too, so a window without moves reads 100), ADX, the mean of
// |MDI - PDI| / (MDI + PDI) x 100 over M bars, and ADXR, the mean of ADX and
// the ADX M bars before. Bars below N - 1 read 1 and 1; ADX and ADXR are 0
// below M - 1.
class DMICalculator : public IndicatorCalculator {
public:
    enum Line { PDI = 0, MDI = 1, ADX = 2, ADXR = 3 };

    DMICalculator();

    // The directional cycle N and the ADX cycle M, each at least 1.
    void setCycles(int directional, int average);

protected:
    // ADX reads the directional indicators of the bars before from their
    // lines: the same values it would get computing them again, at a cost of
    // N + M steps a bar instead of N x M.
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_directional = 14;
    int m_average = 6;
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorCalculator.h"

// The volume ratio over N bars: the volume of the bars closing above the
// bar before over the volume of the others, in percent (the others' volume
// taken as 1 when it is 0). A bar whose window reaches back to the first bar
// reads 0.
class VRCalculator : public IndicatorCalculator {
public:
    VRCalculator();

    // At least 1.
    void setPeriod(int period);

protected:
    void computeAt(const std::vector<KLineNode*>& bars, int index) override;

private:
    int m_period = 26;
};

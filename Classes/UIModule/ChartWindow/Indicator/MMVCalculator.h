#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/RunningStateCalculator.h"

// A smoothed trend of the close: the least-squares line through the closes
// of the last M bars (at positions 1 to M) read at position 10, smoothed as
// ((N - 1) x previous + 2 x trend) / (N + 1) from the first bar's close.
// Bars 0 to M - 1 have no trend: they show their close and leave the
// smoothing alone.
class MMVCalculator : public RunningStateCalculator<float> {
public:
    MMVCalculator();

    // Each at least 1.
    void setCycles(int smoothing, int window);

    // The trend value of the bar at the index; false below the window.
    bool trendValue(const std::vector<KLineNode*>& bars, int index, float& trend) const;

protected:
    void step(const std::vector<KLineNode*>& bars, int index, float& smoothed) override;

private:
    int m_smoothing = 55;
    int m_window = 22;
};

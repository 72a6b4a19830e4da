#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMACD.h"

// The OSMA pane: the MACD pane's histogram, range and cursor value, but its
// bars show the MACD value less its mean over the signal cycle, no line is
// drawn and the value row reads "OSMA:" alone.
class IndicatorOSMA : public IndicatorMACD {
public:
    // Made by makeIndicator.
    IndicatorOSMA();

    void updateValueLabels(KLineNode* node) override;

protected:
    std::string labelText(int label, int index) const override;

};

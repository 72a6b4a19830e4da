/*
 * Reuses the MACD pane with another calculator and histogram line, changing only the label texts
 * and the place of the third label.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorOSMA.h"

#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"
#include "engine/scene/Label.h"

IndicatorOSMA::IndicatorOSMA() : IndicatorMACD(INDICATOR_OSMA, std::make_unique<OSMACalculator>(), OSMACalculator::kOsma)
{
}

std::string IndicatorOSMA::labelText(int label, int index) const
{
    // The first two labels keep their blank texts.
    if (label < 2)
        return m_valueLabels[label]->getString();
    return formatIndicatorValue("OSMA:", double(m_values->getValue(m_histogramLine, index)));
}

void IndicatorOSMA::updateValueLabels(KLineNode* node)
{
    IndicatorMACD::updateValueLabels(node);
    // Done after the base call has updated the labels, so the third starts where the first one's
    // current width ends.
    m_valueLabels[2]->setPositionX(m_valueLabels[0]->getContentSize().width);
}

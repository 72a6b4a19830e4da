/*
 * Forwards computing and clearing to the calculator and drops the shown values after each, so that
 * labels cannot keep outdated numbers. Point bars are then picked from the visible bars.
 */
#include "Classes/UIModule/ChartWindow/Indicator/CalculatorPane.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorPointBars.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

void CalculatorPane::computeBar(KLineNode* node)
{
    if (node != nullptr && m_nodes != nullptr)
        m_values->computeBar(*m_nodes, node->index);
    forgetShownValues();
}

void CalculatorPane::computeAll()
{
    // Without a bar vector the old values belong to no bars, so they are emptied.
    if (m_nodes != nullptr)
        m_values->computeAll(*m_nodes);
    else
        m_values->clear();
    forgetShownValues();
}

void CalculatorPane::clearValues()
{
    m_values->clear();
    forgetShownValues();
}

void CalculatorPane::forEachPointBar(const std::function<void(const KLineNode& node, float x)>& visit) const
{
    if (!hasVisibleNodes())
        return;
    const int step = int(pointStep());
    const std::vector<KLineNode*>& visible = *m_visibleNodes;
    // Values are looked up by the bar's own index, the point step by its place among the visible
    // bars.
    for (size_t i = 0; i < visible.size(); ++i)
        if (hasValuesAt(visible[i]->index) && isPointBar(visible, i, step))
            visit(*visible[i], visible[i]->points[KLineNode::WickTop].x);
}

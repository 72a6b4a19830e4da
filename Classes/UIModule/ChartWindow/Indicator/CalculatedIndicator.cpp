/*
 * Passes the computing and clearing of values on to the pane's calculator; both computations are
 * skipped while no bar vector is set.
 */
#include "Classes/UIModule/ChartWindow/Indicator/CalculatedIndicator.h"

#include "Classes/UIModule/ChartWindow/KLineNode.h"

void CalculatedIndicator::computeBar(KLineNode* node)
{
    if (node != nullptr && m_nodes != nullptr)
        m_values->computeBar(*m_nodes, node->index);
}

void CalculatedIndicator::computeAll()
{
    if (m_nodes != nullptr)
        m_values->computeAll(*m_nodes);
}

void CalculatedIndicator::clearValues()
{
    m_values->clear();
}

#include "Classes/UIModule/ChartWindow/ChartOptionPanel.h"

#include "Classes/UIModule/ChartWindow/ChartWindow.h"

ChartOptionPanel::~ChartOptionPanel()
{
    setTarget(nullptr);
}

void ChartOptionPanel::hidePanel()
{
    ChoicePanel::hidePanel();
    setTarget(nullptr);
}

void ChartOptionPanel::setTarget(ChartWindow* window)
{
    if (window != nullptr)
        window->retain();
    if (m_target != nullptr)
        m_target->release();
    m_target = window;
}

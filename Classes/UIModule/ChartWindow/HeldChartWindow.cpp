/*
 * Swaps the held reference, retaining the new window before releasing the old one, so resetting to
 * the window already held cannot free it.
 */
#include "Classes/UIModule/ChartWindow/HeldChartWindow.h"

#include "Classes/UIModule/ChartWindow/ChartWindow.h"

void HeldChartWindow::reset(ChartWindow* window)
{
    if (window != nullptr)
        window->retain();
    if (m_window != nullptr)
        m_window->release();
    m_window = window;
}

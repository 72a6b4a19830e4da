/*
 * Keeps the target through the base hide, then releases it.
 */
#include "Classes/UIModule/ChartWindow/ChartOptionPanel.h"

void ChartOptionPanel::hidePanel()
{
    ChoicePanel::hidePanel();
    setTarget(nullptr);
}

/*
 * Computes the zoom's current value and the bars' positions: base 500, step 8 and extra step 2 put
 * index 3 at 470.
 */
#include "Classes/Actions/KLineScaleTween.h"

void KLineScaleTween::update(float t)
{
    done = t >= 1;
    current = from + (to - from) * t;
}

float KLineScaleTween::offsetAt(float index) const
{
    const float stepWidth = extraStep ? step + *extraStep : step;
    return basePosition - stepWidth * index;
}

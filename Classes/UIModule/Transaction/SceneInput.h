#pragma once

#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

// The order filters and their date picker stand beside the lists they
// filter: while they show, the main scene keeps taking input.
inline void keepSceneInputOn()
{
    if (WidgetWorld* world = WidgetNeighbours::world())
        world->setSceneInputEnabled(true);
}

/*
 * Starts the info box position from the interface scale: 2 gives 84 and 100.
 */
#include "Classes/DataBase/ChartLayoutTemplate.h"

#include "Classes/Common/UIScale.h"

ChartLayoutTemplate::ChartLayoutTemplate() : infoPosAnchX(42 * Quorvan::UIScale), infoPosAnchY(50 * Quorvan::UIScale) {}

#pragma once

#include "floater/ui/KitTypes.h"

namespace floater::kit {

// The point moved so that a window of the size lies in the area: a left or
// top edge before the area's goes to it, else a right or bottom edge beyond
// it is pulled back.
KitPoint clampToArea(KitPoint point, KitPoint size, const KitRect& area);

}  // namespace floater::kit

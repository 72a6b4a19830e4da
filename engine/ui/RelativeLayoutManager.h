#pragma once

#include "engine/ui/LayoutManager.h"

namespace engine::ui {

// Places the child widgets with relative parameters against the layout's
// edges or beside named siblings. A widget placed beside a sibling waits
// until that sibling is placed; one pass per such widget places them all.
class RelativeLayoutManager : public LayoutManager {
public:
    static RelativeLayoutManager* create();

    void doLayout(LayoutProtocol* layout) override;
};

}  // namespace engine::ui

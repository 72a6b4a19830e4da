#pragma once

#include "engine/ui/LayoutManager.h"

namespace engine::ui {

// Stacks the child widgets from the layout's top down, each on the left,
// the right or in the middle by its gravity, with its left and top margins;
// the bottom margin spaces it from the next.
class LinearVerticalLayoutManager : public LayoutManager {
public:
    static LinearVerticalLayoutManager* create();

    void doLayout(LayoutProtocol* layout) override;
};

}  // namespace engine::ui

#pragma once

#include "engine/ui/LayoutManager.h"

namespace engine::ui {

// Lines the child widgets up from the layout's left edge, each at the top,
// the bottom or in the middle by its gravity, with its left and top margins;
// the right margin spaces it from the next.
class LinearHorizontalLayoutManager : public LayoutManager {
public:
    static LinearHorizontalLayoutManager* create();

    void doLayout(LayoutProtocol* layout) override;
};

}  // namespace engine::ui

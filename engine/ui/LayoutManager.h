#pragma once

#include "engine/core/Ref.h"

namespace engine::ui {

class LayoutProtocol;

// Places the child widgets of a layout by their layout parameters.
class LayoutManager : public Ref {
public:
    virtual void doLayout(LayoutProtocol* layout) = 0;
};

}  // namespace engine::ui

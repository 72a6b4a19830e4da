#pragma once

#include "floater/ui/Control.h"

namespace floater::kit {

// A control that shows its text ("Label", also written "Text").
class LabelUI : public Control {
public:
    std::string getClass() const override { return "Label"; }
};

}  // namespace floater::kit

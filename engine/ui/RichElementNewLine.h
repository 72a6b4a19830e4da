#pragma once

#include "engine/ui/RichElement.h"

namespace engine::ui {

// Ends the current row.
class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, const Color3B& color, uint8_t opacity);

private:
    RichElementNewLine() : RichElement(Type::NEWLINE) {}
};

}  // namespace engine::ui

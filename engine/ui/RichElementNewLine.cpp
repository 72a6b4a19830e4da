/*
 * Builds the element that ends a row; it returns null when memory runs out and is otherwise
 * autoreleased.
 */
#include "engine/ui/RichElementNewLine.h"

#include <new>

namespace engine::ui {

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity)
{
    auto* element = new (std::nothrow) RichElementNewLine();
    if (!element)
        return nullptr;
    element->init(tag, color, opacity);
    element->autorelease();
    return element;
}

}  // namespace engine::ui

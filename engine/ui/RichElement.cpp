/*
 * Stores the tag, colour and opacity shared by the element kinds.
 */
#include "engine/ui/RichElement.h"

namespace engine::ui {

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity)
{
    m_tag = tag;
    m_color = color;
    m_opacity = opacity;
    return true;
}

}  // namespace engine::ui

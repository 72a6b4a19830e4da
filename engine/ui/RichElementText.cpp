/*
 * Builds a text element by storing the whole style in it, and returns null when memory runs out.
 */
#include "engine/ui/RichElementText.h"

#include <new>

namespace engine::ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize, uint32_t flags,
                                         const std::string& url, const Color3B& outlineColor, int outlineSize,
                                         const Color3B& shadowColor, const Size& shadowOffset, int shadowBlurRadius,
                                         const Color3B& glowColor)
{
    auto* element = new (std::nothrow) RichElementText();
    if (!element)
        return nullptr;
    // The result needs no check, as the base init returns true in every case.
    element->init(tag, color, opacity);
    element->m_text = text;
    element->m_fontName = fontName;
    element->m_fontSize = fontSize;
    // Effect colours, sizes and offsets are stored whether or not their flag is set; the flags
    // decide later which of them reach a label.
    element->m_flags = flags;
    element->m_url = url;
    element->m_outlineColor = outlineColor;
    element->m_outlineSize = outlineSize;
    element->m_shadowColor = shadowColor;
    element->m_shadowOffset = shadowOffset;
    element->m_shadowBlurRadius = shadowBlurRadius;
    element->m_glowColor = glowColor;
    element->autorelease();
    return element;
}

}  // namespace engine::ui

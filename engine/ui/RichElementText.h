/*
 * Describes a run of text with its font, style flags, link and effect settings. The factory fills
 * these in once and the class offers only getters for them, which RichText reads when it builds
 * labels.
 */
#pragma once

#include "engine/core/Size.h"
#include "engine/ui/RichElement.h"

#include <string>

namespace engine::ui {

// A run of text in one font, size and style.
class RichElementText : public RichElement {
public:
    // Style flags.
    static constexpr uint32_t ITALICS_FLAG = 1;
    // Each flag is a bit of its own, so styles combine with OR: bold and underlined is 2 | 4 = 6.
    static constexpr uint32_t BOLD_FLAG = 2;
    static constexpr uint32_t UNDERLINE_FLAG = 4;
    static constexpr uint32_t STRIKETHROUGH_FLAG = 8;
    // RichText makes a link only when this flag is set and the URL is not empty.
    static constexpr uint32_t URL_FLAG = 16;
    static constexpr uint32_t OUTLINE_FLAG = 32;
    static constexpr uint32_t SHADOW_FLAG = 64;
    static constexpr uint32_t GLOW_FLAG = 128;

    // The font name is a TrueType file name or the name of a system font.
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, uint32_t flags = 0,
                                   const std::string& url = "", const Color3B& outlineColor = Color3B::WHITE,
                                   int outlineSize = -1, const Color3B& shadowColor = Color3B::BLACK,
                                   const Size& shadowOffset = Size(2.0f, -2.0f), int shadowBlurRadius = 0,
                                   const Color3B& glowColor = Color3B::WHITE);

    float getFontSize() const { return m_fontSize; }
    const std::string& getText() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    uint32_t getFlags() const { return m_flags; }
    const std::string& getUrl() const { return m_url; }
    const Color3B& getOutlineColor() const { return m_outlineColor; }
    int getOutlineSize() const { return m_outlineSize; }
    const Color3B& getShadowColor() const { return m_shadowColor; }
    const Size& getShadowOffset() const { return m_shadowOffset; }
    int getShadowBlurRadius() const { return m_shadowBlurRadius; }
    const Color3B& getGlowColor() const { return m_glowColor; }

private:
    RichElementText() : RichElement(Type::TEXT) {}

    float m_fontSize = 0;
    std::string m_text;
    std::string m_fontName;
    // Zero means plain text, without effects or a link.
    uint32_t m_flags = 0;
    std::string m_url;
    Color3B m_outlineColor;
    // Stays -1 unless the caller gives a size, and goes to the label's outline call unchanged.
    int m_outlineSize = -1;
    Color3B m_shadowColor;
    // Reaches a label only with SHADOW_FLAG set, like the shadow's colour and blur radius.
    Size m_shadowOffset;
    int m_shadowBlurRadius = 0;
    Color3B m_glowColor;
};

}  // namespace engine::ui

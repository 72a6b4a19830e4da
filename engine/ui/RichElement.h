#pragma once

#include "engine/core/Color3B.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine::ui {

// One piece of a rich text's content: a run of text, an image, a ready-made
// node or a line break, with the colour and opacity it is shown in.
class RichElement : public Ref {
public:
    enum class Type {
        TEXT = 0,
        IMAGE = 1,
        CUSTOM = 2,
        NEWLINE = 3,
    };

    bool init(int tag, const Color3B& color, uint8_t opacity);

    bool equalType(Type type) const { return m_type == type; }
    Type getType() const { return m_type; }
    int getTag() const { return m_tag; }
    void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    uint8_t getOpacity() const { return m_opacity; }

protected:
    explicit RichElement(Type type) : m_type(type) {}

    Type m_type;
    int m_tag = 0;
    Color3B m_color;
    uint8_t m_opacity = 255;
};

}  // namespace engine::ui

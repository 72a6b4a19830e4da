#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Margin.h"

namespace engine::ui {

// How a child widget wants to be placed by a layout: the margin kept around
// it here, and more in the derived kinds. A widget holds one per kind.
class LayoutParameter : public Ref {
public:
    enum class Type {
        NONE = 0,
        LINEAR = 1,
        RELATIVE = 2,
    };

    static LayoutParameter* create();

    // A new parameter of the same kind with the same settings, autoreleased.
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    virtual void copyProperties(LayoutParameter* model);

    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    Type getLayoutType() const { return m_layoutType; }

protected:
    LayoutParameter() = default;
    explicit LayoutParameter(Type type) : m_layoutType(type) {}

    Margin m_margin;
    Type m_layoutType = Type::NONE;
};

}  // namespace engine::ui

#pragma once

#include "engine/ui/LayoutParameter.h"

#include <string>

namespace engine::ui {

// Where a child of a relative layout sits: against an edge or the centre of
// the layout, or beside a sibling that it names by the sibling's relative
// name.
class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign {
        NONE = 0,
        PARENT_TOP_LEFT = 1,
        PARENT_TOP_CENTER_HORIZONTAL = 2,
        PARENT_TOP_RIGHT = 3,
        PARENT_LEFT_CENTER_VERTICAL = 4,
        CENTER_IN_PARENT = 5,
        PARENT_RIGHT_CENTER_VERTICAL = 6,
        PARENT_LEFT_BOTTOM = 7,
        PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
        PARENT_RIGHT_BOTTOM = 9,
        ABOVE_LEFT_ALIGN = 10,
        ABOVE_CENTER = 11,
        ABOVE_RIGHT_ALIGN = 12,
        LEFT_OF_TOP_ALIGN = 13,
        LEFT_OF_CENTER = 14,
        LEFT_OF_BOTTOM_ALIGN = 15,
        RIGHT_OF_TOP_ALIGN = 16,
        RIGHT_OF_CENTER = 17,
        RIGHT_OF_BOTTOM_ALIGN = 18,
        BELOW_LEFT_ALIGN = 19,
        BELOW_CENTER = 20,
        BELOW_RIGHT_ALIGN = 21,
    };

    static RelativeLayoutParameter* create();

    LayoutParameter* createCloneInstance() override;
    // The placed mark is not copied.
    void copyProperties(LayoutParameter* model) override;

    void setAlign(RelativeAlign align) { m_relativeAlign = align; }
    RelativeAlign getAlign() const { return m_relativeAlign; }
    // The sibling this widget is placed against.
    void setRelativeToWidgetName(const std::string& name) { m_relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return m_relativeWidgetName; }
    // The name by which siblings refer to this widget.
    void setRelativeName(const std::string& name) { m_relativeLayoutName = name; }
    const std::string& getRelativeName() const { return m_relativeLayoutName; }
    // Set by the relative layout manager once it placed the widget.
    void setPut(bool put) { m_put = put; }
    bool isPut() const { return m_put; }

protected:
    RelativeLayoutParameter() : LayoutParameter(Type::RELATIVE) {}

    RelativeAlign m_relativeAlign = RelativeAlign::NONE;
    std::string m_relativeWidgetName;
    std::string m_relativeLayoutName;
    bool m_put = false;
};

}  // namespace engine::ui

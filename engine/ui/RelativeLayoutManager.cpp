/*
 * Positions child widgets by alignment code, either against the layout's edges and centre or
 * against a sibling found by name. The layout call gathers the children that carry relative
 * parameters and clears their placed marks, then sweeps over them repeatedly. For a widget that is
 * ready, it works out the aligned position and adds the margins. The placed mark in the parameter
 * is the state the sweeps share: it makes a dependent widget wait until its sibling's boundaries
 * are final.
 */
#include "engine/ui/RelativeLayoutManager.h"

#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace engine::ui {

namespace {

using Align = RelativeLayoutParameter::RelativeAlign;

// Pairs a widget with its parameter already cast, so the sweeps need no further casts. Both
// pointers are borrowed; the entry frees neither.
struct Entry {
    Widget* widget;
    RelativeLayoutParameter* parameter;
};

// Codes 10 to 21 need a sibling, while 0 to 9 depend on the layout's size alone. The range check
// relies on the numbering of the enum.
bool placesBesideSibling(Align align) { return int(align) >= 10 && int(align) <= 21; }

// The sibling (not the widget itself) that carries the name as its relative
// name, or null.
const Entry* findSibling(const std::vector<Entry>& entries, const Widget* widget, const std::string& name)
{
    // Widgets without a relative name hold an empty string, so an empty search would otherwise
    // match the first unnamed one.
    if (name.empty())
        return nullptr;
    // When several siblings share a name, the first in child order wins.
    for (const Entry& entry : entries) {
        if (entry.widget != widget && entry.parameter->getRelativeName() == name)
            return &entry;
    }
    return nullptr;
}

// The position by alignment before the margins; the sibling is null for
// the alignments against the layout (and when the named one is missing).
Vec2 alignedPosition(Align align, Widget* widget, Widget* sibling, const Size& layoutSize)
{
    const Size size = widget->getContentSize();
    const float w = size.width;
    const float h = size.height;
    const Vec2 anchor = widget->getAnchorPoint();
    const float W = layoutSize.width;
    const float H = layoutSize.height;

    // With its sibling missing, the widget goes to the origin; the caller still adds the margins
    // to that.
    if (placesBesideSibling(align) && !sibling)
        return Vec2::ZERO;
    float L = 0, R = 0, T = 0, B = 0, SW = 0, SH = 0;
    if (sibling) {
        L = sibling->getLeftBoundary();
        R = sibling->getRightBoundary();
        T = sibling->getTopBoundary();
        B = sibling->getBottomBoundary();
        SW = sibling->getContentSize().width;
        SH = sibling->getContentSize().height;
    }
    // These six place the anchor point so that the widget's edges come out right. With W = 200, w
    // = 40 and anchor.x = 0.25, centreX is 100 - 0.25 * 40 = 90, so the widget spans 80 to 120.
    const float left = w * anchor.x;
    const float centreX = W / 2 - (0.5f - anchor.x) * w;
    const float right = W - (1 - anchor.x) * w;
    // y grows upwards, so the layout's top edge lies at H and its bottom edge at 0.
    const float top = H - (1 - anchor.y) * h;
    const float centreY = H / 2 - (0.5f - anchor.y) * h;
    const float bottom = h * anchor.y;

    switch (int(align)) {
    case 0:
    case 1:
        return Vec2(left, top);
    case 2:
        return Vec2(centreX, top);
    case 3:
        return Vec2(right, top);
    case 4:
        return Vec2(left, centreY);
    case 5:
        return Vec2(centreX, centreY);
    case 6:
        return Vec2(right, centreY);
    case 7:
        return Vec2(left, bottom);
    case 8:
        return Vec2(centreX, bottom);
    case 9:
        return Vec2(right, bottom);
    case 10:
        // From here on the sibling's boundaries take the place of the layout's edges. With T =
        // 100, h = 20 and anchor.y = 0.5, y is 110, so the widget's bottom rests on the sibling's
        // top.
        return Vec2(L + w * anchor.x, T + h * anchor.y);
    case 11:
        return Vec2(L + SW / 2 - w / 2 + w * anchor.x, T + h * anchor.y);
    case 12:
        return Vec2(R - (1 - anchor.x) * w, T + h * anchor.y);
    case 13:
        return Vec2(L - (1 - anchor.x) * w, T - (1 - anchor.y) * h);
    case 14:
        // Centred on the sibling's middle: B = 100, SH = 60, h = 20 and anchor.y = 0 give 100 + 30
        // - 10 = 120, so the widget spans 120 to 140 around 130.
        return Vec2(L - (1 - anchor.x) * w, B + SH / 2 - h / 2 + h * anchor.y);
    case 15:
        return Vec2(L - (1 - anchor.x) * w, B + h * anchor.y);
    case 16:
        return Vec2(R + w * anchor.x, T - (1 - anchor.y) * h);
    case 17:
        return Vec2(R + w * anchor.x, B + SH / 2 - h / 2 + h * anchor.y);
    case 18:
        return Vec2(R + w * anchor.x, B + h * anchor.y);
    case 19:
        return Vec2(L + w * anchor.x, B - (1 - anchor.y) * h);
    case 20:
        return Vec2(L + SW / 2 - w / 2 + w * anchor.x, B - (1 - anchor.y) * h);
    case 21:
        return Vec2(R - (1 - anchor.x) * w, B - (1 - anchor.y) * h);
    default:
        return Vec2::ZERO;
    }
}

// The margins an alignment applies: which sides move the widget.
Vec2 marginShift(Align align, const Margin& margin)
{
    // Per alignment: +left, -right, -top, +bottom.
    struct Sides {
        bool left, right, top, bottom;
    };
    // Indexed by alignment code, so the rows must stay in the enum's order. Code 9 with a right
    // margin of 5 and a bottom margin of 3 shifts by (-5, +3); the centred code 5 ignores all four
    // margins.
    static const Sides table[22] = {
        {true, false, true, false},   // 0
        {true, false, true, false},   // 1
        {false, false, true, false},  // 2
        {false, true, true, false},   // 3
        {true, false, false, false},  // 4
        {false, false, false, false}, // 5
        {false, true, false, false},  // 6
        {true, false, false, true},   // 7
        {false, false, false, true},  // 8
        {false, true, false, true},   // 9
        {true, false, false, true},   // 10
        {false, false, false, true},  // 11
        {false, true, false, true},   // 12
        {false, true, true, false},   // 13
        {false, true, false, false},  // 14
        {false, true, false, true},   // 15
        {true, false, true, false},   // 16
        {true, false, false, false},  // 17
        {true, false, false, true},   // 18
        {true, false, true, false},   // 19
        {false, false, true, false},  // 20
        {false, true, true, false},   // 21
    };
    const int code = int(align);
    // Keeps a number outside the enum from indexing past the table.
    if (code < 0 || code > 21)
        return Vec2::ZERO;
    const Sides& sides = table[code];
    Vec2 shift;
    if (sides.left)
        shift.x += margin.left;
    if (sides.right)
        shift.x -= margin.right;
    if (sides.top)
        shift.y -= margin.top;
    if (sides.bottom)
        shift.y += margin.bottom;
    return shift;
}

}  // namespace

RelativeLayoutManager* RelativeLayoutManager::create()
{
    auto* manager = new RelativeLayoutManager();
    manager->autorelease();
    return manager;
}

void RelativeLayoutManager::doLayout(LayoutProtocol* layout)
{
    std::vector<Entry> entries;
    const Vector<Node*>& children = layout->getLayoutElements();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* widget = dynamic_cast<Widget*>(children.at(i));
        if (!widget)
            continue;
        if (auto* parameter = dynamic_cast<RelativeLayoutParameter*>(widget->getLayoutParameter())) {
            // A mark left from an earlier layout would make the sweeps skip this widget and let
            // others align to its old position.
            parameter->setPut(false);
            entries.push_back({widget, parameter});
        }
    }

    const Size layoutSize = layout->getLayoutContentSize();
    size_t unplaced = entries.size();
    // Each sweep places at least one widget unless the rest wait on each other, so this many
    // sweeps suffice. A chain listed as C, B, A, where C needs B and B needs A, takes three.
    // Widgets that name each other in a circle are left where they were.
    for (size_t pass = 0; pass < entries.size() && unplaced > 0; ++pass) {
        for (const Entry& entry : entries) {
            if (entry.parameter->isPut())
                continue;
            const Align align = entry.parameter->getAlign();
            const Entry* sibling = findSibling(entries, entry.widget, entry.parameter->getRelativeToWidgetName());
            // Only a sibling that exists and is still unplaced causes a wait; a missing one would
            // otherwise block the widget in every sweep.
            if (placesBesideSibling(align) && sibling && !sibling->parameter->isPut())
                continue;
            const Vec2 position = alignedPosition(align, entry.widget, sibling ? sibling->widget : nullptr, layoutSize);
            entry.widget->setPosition(position + marginShift(align, entry.parameter->getMargin()));
            entry.parameter->setPut(true);
            --unplaced;
        }
    }
}

}  // namespace engine::ui

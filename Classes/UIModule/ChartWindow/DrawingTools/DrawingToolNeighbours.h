#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
class Vec2;
}  // namespace engine
class DrawingKLine;

// What the drawing-tool manager asks of parts that come later: the pane's
// drawing tip and the colour and line-width pickers of the property bar.
// Each part registers itself here when it exists; until then a manager goes
// without it. Main thread only.

// The drawing tip of the view's pane: the button that ends a tool of many
// points (tag 1, "end") or builds the forecast's bars (tag 2,
// "buildKline").
class DrawingTip {
public:
    virtual ~DrawingTip() = default;
    virtual void show(DrawingKLine& view) = 0;
    virtual void setTag(DrawingKLine& view, int tag) = 0;
    virtual void hide(DrawingKLine& view) = 0;
    // The tip's centre, given in the view's coordinates.
    virtual void moveTo(DrawingKLine& view, const engine::Vec2& point) = 0;
};

class DrawingToolNeighbours {
public:
    // A picker of the view, hidden, whose choice (a palette or a width
    // index) goes to the callback; null when none is made.
    using PickerMaker = std::function<engine::Node*(DrawingKLine& view, int skinSlot, const engine::Size& size,
                                                    const std::function<void(int index)>& chosen)>;
    static inline PickerMaker colorPicker;
    static inline PickerMaker widthPicker;

    static DrawingTip* tip() { return s_tip; }
    static void setTip(DrawingTip* tip) { s_tip = tip; }

private:
    static inline DrawingTip* s_tip = nullptr;
};

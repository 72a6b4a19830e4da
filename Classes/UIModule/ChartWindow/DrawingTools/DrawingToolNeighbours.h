#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
class Vec2;
}  // namespace engine
class DrawingBase;
class DrawingKLine;
class DrawingToolManager;
class WarnInfo;

// What the drawing-tool manager asks of parts that come later: the pane's
// drawing tip, the colour and line-width pickers of the property bar, and
// the alert lines. Each part
// registers itself here when it exists; until then a manager goes without
// it. Main thread only.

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

// The price-alert lines: one line per alert of the pane's code.
class AlertLines {
public:
    virtual ~AlertLines() = default;
    // A line for the alert on the view, null when none can be made.
    virtual DrawingBase* create(DrawingKLine& view, const WarnInfo& alert) = 0;
    virtual void update(DrawingBase& line, const WarnInfo& alert) = 0;
    virtual void markTriggered(DrawingBase& line) = 0;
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
    static AlertLines* alertLines() { return s_alertLines; }
    static void setAlertLines(AlertLines* lines) { s_alertLines = lines; }

private:
    static inline DrawingTip* s_tip = nullptr;
    static inline AlertLines* s_alertLines = nullptr;
};

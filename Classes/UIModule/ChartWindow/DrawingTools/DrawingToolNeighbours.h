#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
class Size;
}  // namespace engine
class DrawingKLine;

// What the drawing-tool manager asks of parts that come later: the colour
// and line-width pickers of the property bar. Each registers itself here
// when it exists; until then a manager goes without it. Main thread only.

class DrawingToolNeighbours {
public:
    // A picker of the view, hidden, whose choice (a palette or a width
    // index) goes to the callback; null when none is made.
    using PickerMaker = std::function<engine::Node*(DrawingKLine& view, int skinSlot, const engine::Size& size,
                                                    const std::function<void(int index)>& chosen)>;
    static inline PickerMaker colorPicker;
    static inline PickerMaker widthPicker;

};

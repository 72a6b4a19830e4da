#pragma once

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/DrawPrimitives.h"

#include <functional>

namespace engine {

class FrameRecord;
class GLView;
class Renderer;

// A render command whose drawing is made of DrawPrimitives calls only. A
// held frame runs the drawing once, to write it down for the comparison
// with the last frame, and keeps its calls; each box of the window the
// frame then draws again draws those of the calls that can touch the box,
// not the drawing (a chart pane's shapes are worked out once a frame
// however many boxes meet it, and a box over its price pointer draws the
// few shapes there, not every candle).
// A frame drawn as it comes runs the drawing.
class PrimitiveCommand {
public:
    // drawing makes the calls; head writes into the record what else they
    // depend on (the transform they are made with).
    PrimitiveCommand(std::function<void()> drawing, std::function<void(FrameRecord&)> head);
    PrimitiveCommand(const PrimitiveCommand&) = delete;
    PrimitiveCommand& operator=(const PrimitiveCommand&) = delete;

    // Queues the command for the frame being visited.
    void queue(Renderer* renderer, float globalZOrder, GLView* view);

private:
    CustomCommand m_command;
    std::function<void()> m_drawing;
    std::function<void(FrameRecord&)> m_head;
    DrawPrimitives::CallList m_calls;
    // The renderer of the frame queued last: it tells the box being drawn.
    Renderer* m_renderer = nullptr;
    // The calls are those of the frame queued last.
    bool m_callsOfThisFrame = false;
};

}  // namespace engine

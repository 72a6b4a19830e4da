#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

// The two-point segment, and the base of most tools: the first click
// places point 0, the next pointer event adds point 1, which then follows
// the pointer (Shift turns it onto a multiple of 30 degrees about point 0)
// until the second click completes the tool.
class DrawingLine : public DrawingBase {
public:
    DrawingLine();

    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    // Exactly two points: the header and both points.
    void serialize(CCmdPacket& stream) const override;
    // The point projects onto the segment and lies within 20 of it.
    bool hitTest(const engine::Vec2& point) const override;

protected:
    DrawingLine(int type, int maxPoints);
    // The second point while Shift is held: turned about point 0 onto the
    // nearest multiple of 30 degrees.
    virtual void snapSecondPoint(uint32_t* time, float* price) const;
};

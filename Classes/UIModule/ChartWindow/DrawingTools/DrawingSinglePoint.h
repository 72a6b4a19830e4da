#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

// A tool of one point, placed by one click and stored as the header and
// that point.
class DrawingSinglePoint : public DrawingBase {
public:
    bool addPoint(uint32_t time, float price, bool click) override;
    // Exactly one point: the header and the point.
    void serialize(CCmdPacket& stream) const override;

protected:
    explicit DrawingSinglePoint(int type) : DrawingBase(type, 1) {}
    // The press test of a line that spans the view: within reach of the
    // point along one axis the whole line grabs its point, which the tool
    // then moves to the pointer along the other axis (moveToPointer).
    bool pickAlong(const engine::Vec2& point, bool vertical);
    virtual void moveToPointer(const engine::Vec2& point) = 0;
};

#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

// A channel: points 0 and 1 give its centre line, point 2 (kept on the
// vertical through the centre line's middle) its half width; two parallel
// lines with a shaded band between them.
class DrawingParallelLine : public DrawingBase {
public:
    DrawingParallelLine();

    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    void refreshGeometry(bool xChanged) override;
    // Exactly three points: the header and the points.
    void serialize(CCmdPacket& stream) const override;
    // Inside the band.
    bool hitTest(const engine::Vec2& point) const override;
    // The middle of points 0 and 1.
    void layoutHandle() override;
    // Upper start, upper end, lower end, lower start.
    const engine::Vec2* getBand() const { return m_band; }

private:
    engine::Vec2 m_band[4];
};

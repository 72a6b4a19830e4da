#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

namespace engine {
class Sprite;
}  // namespace engine

// The marks: one click puts a picture at a bar and price of the view (an
// arrow to the left here; the other arrows and the flag choose another
// picture). The mark draws no lines and has no shape to hit: it is found
// and moved only through its control point, and its colour is its
// picture's. Also the base of the text tools, whose picture is a text box.
class DrawingLeftArrow : public DrawingLine {
public:
    static constexpr uint8_t kMarkerOpacity = 160;

    DrawingLeftArrow();
    // The picture leaves the view with the tool.
    ~DrawingLeftArrow() override;

    void draw(const engine::Mat4& /*transform*/) override {}
    // One click places point 0 and the picture and completes the mark;
    // anything else changes nothing. Always true.
    bool addPoint(uint32_t time, float price, bool click) override;
    // The picture is centred on the point.
    void refreshGeometry(bool xChanged) override;
    // Refused above 11 or before the picture exists; index 7 follows the
    // skin's text colour (skin colour 5), any other is its palette colour.
    bool setColorIndex(int index) override;
    // Exactly one point: the header and the point, nothing after it.
    void serialize(CCmdPacket& stream) const override;
    bool hitTest(const engine::Vec2& /*point*/) const override { return false; }
    void applyTextSkin() override;
    void setVisible(bool visible) override;
    // Makes the picture, adds it to the view and runs the skin step.
    virtual void createMarker();

    engine::Sprite* getMarker() const { return m_marker; }

protected:
    explicit DrawingLeftArrow(int type);
    // The picture of the frame as the marker, then the skin step.
    void createMarkerFrom(const char* frameName);
    // The picture, added to the view at opacity 160 and z-order 10; the
    // old one leaves the view.
    void setMarker(engine::Sprite* marker);
    // The picture in skin colour 5 for index 7, else in the palette colour.
    void tintMarker(int index);

private:
    engine::Sprite* m_marker = nullptr;
};

#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingText.h"

// A price label: a pointer just above the point with a box over it that
// shows the point's price ("%g"), updated whenever the price changes. It
// opens no popup and stores only its point.
class DrawingPriceLabel : public DrawingText {
public:
    DrawingPriceLabel();

    void refreshGeometry(bool xChanged) override;
    void setText(const std::string& text) override;
    void serialize(CCmdPacket& stream) const override { DrawingLeftArrow::serialize(stream); }
    void showSelectedLook(bool on, bool pressed) override { DrawingBase::showSelectedLook(on, pressed); }
    void applyTextSkin() override;
    void createMarker() override;

private:
    float m_shownPrice = 0;
};

#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPositionMath.h"

namespace engine {
class Label;
}  // namespace engine
class FrameLabel;

// A long position: an entry price with a target above and a stop below
// over a span of time. The first click places the entry, the pointer then
// drags the span's end (target and stop at 0.3 of the visible price range
// from the entry), and a second click completes it. It shades the profit
// and loss zones, walks the span's bars from the entry to where the trade
// would have ended, and labels the distances, their percentages and the
// reward-to-risk ratio while hovered or selected. Its four points stay
// consistent: the end keeps the entry price, and the target and stop
// stand at the entry's time and move with it. Also the base of the short
// position and the forecast.
class DrawingLongPos : public DrawingBase {
public:
    enum Point { kEntry = 0, kEnd = 1, kUpper = 2, kLower = 3 };

    DrawingLongPos();
    // The six labels leave the view.
    ~DrawingLongPos() override;

    void applySkin() override;
    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    void refreshGeometry(bool xChanged) override;
    void onPointMoved(DrawingCtrlPoint& point) override;
    // The zone colours swap with the view's red-green inversion.
    void setInverted(bool inverted) override;
    // Exactly four points: the header and the four points.
    void serialize(CCmdPacket& stream) const override;
    // Inside the zones' rectangle.
    bool hitTest(const engine::Vec2& point) const override;
    void showHoverLook(bool on) override;
    void showSelectedLook(bool on, bool pressed) override;
    void attachToView(DrawingKLine* view) override;
    void setColor(const engine::Color4F& colour) override;
    // The middle of the entry line.
    void layoutHandle() override;
    virtual void createLabels();
    virtual void updateLabelTexts();
    virtual void computeResult();

    // A stored position into the tool: null (the tool deleted) for a record
    // without exactly four points.
    static DrawingBase* createFromRecord(DrawingLongPos* tool, DrawingKLine& view, const DrawingToolRecord& record);

    bool hasResult() const { return m_hasResult; }
    const engine::Vec2& getResultStart() const { return m_resultStart; }
    const engine::Vec2& getResultEnd() const { return m_resultEnd; }
    const engine::Color4F& getResultColor() const { return m_resultColour; }
    const engine::Color4F& getUpperColor() const { return m_upperColour; }
    const engine::Color4F& getLowerColor() const { return m_lowerColour; }
    FrameLabel* getUpperLabel() const { return m_upperLabel; }
    FrameLabel* getEntryLabel() const { return m_entryLabel; }
    FrameLabel* getLowerLabel() const { return m_lowerLabel; }
    engine::Label* getUpperPriceLabel() const { return m_upperPrice; }
    engine::Label* getEntryPriceLabel() const { return m_entryPrice; }
    engine::Label* getLowerPriceLabel() const { return m_lowerPrice; }
    float getDirection() const { return m_direction; }

protected:
    DrawingLongPos(int type, int maxPoints, float direction);

    // The zones, the result and the entry line.
    void drawPosition();
    // The four points from the entry, the end's time and the offsets.
    void placeBox(uint32_t entryTime, float entry, uint32_t endTime);
    // Where the entry label stands.
    virtual float entryLabelY() const;
    void setDirection(float direction);
    void setLabelsVisible(bool visible);
    bool hasBox() const { return m_points.size() == 4; }

    float m_upperOffset = 0;
    float m_lowerOffset = 0;

private:
    void placeLabels();
    void setResultColour();

    FrameLabel* m_upperLabel = nullptr;
    FrameLabel* m_entryLabel = nullptr;
    FrameLabel* m_lowerLabel = nullptr;
    engine::Label* m_upperPrice = nullptr;
    engine::Label* m_entryPrice = nullptr;
    engine::Label* m_lowerPrice = nullptr;
    engine::Vec2 m_resultStart;
    engine::Vec2 m_resultEnd;
    engine::Color4F m_resultColour;
    engine::Color4F m_upperColour;
    engine::Color4F m_lowerColour;
    bool m_hasResult = false;
    float m_direction;
    DrawingPositionMath::Captions m_captions;
};

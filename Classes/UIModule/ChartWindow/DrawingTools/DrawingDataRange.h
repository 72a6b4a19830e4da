#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLine.h"

#include <array>
#include <string>

namespace engine {
class Label;
class Node;
class Scale9Sprite;
}  // namespace engine

// The bar-and-time range between two points: the rectangle they span,
// filled, with its vertical edges, a horizontal arrow at mid height and a
// box hanging under the lower edge that reads "97 bars, 2d 30m". The price
// range and the combined range build on it.
class DrawingDataRange : public DrawingLine {
public:
    // The arrows' head strokes, in pixels (not scaled).
    static constexpr float kHeadLength = 12;

    DrawingDataRange();
    ~DrawingDataRange() override;

    // The labels in skin colour 3 and the box in skin colour 8.
    void applySkin() override;
    void draw(const engine::Mat4& transform) override;
    // Arrows, texts, box, then the corners.
    void refreshGeometry(bool xChanged) override;
    bool hitTest(const engine::Vec2& point) const override;
    // Makes the box and the labels on the view.
    void attachToView(DrawingKLine* view) override;
    // The colour tints the edges only: the labels keep the skin's.
    void setColor(const engine::Color4F& colour) override;
    // The box shows with the tool once it has both points.
    void setVisible(bool visible) override;

    // The arrows, the texts and the box for the points.
    virtual void layoutLabels();
    virtual void createPriceLabel() {}
    virtual void createRangeLabel();

    engine::Scale9Sprite* getBox() const { return m_box; }
    engine::Label* getRangeLabel() const { return m_rangeLabel; }
    virtual engine::Label* getPriceLabel() const { return nullptr; }
    // Tail, tip and the two head ends.
    const std::array<engine::Vec2, 4>& getTimeArrow() const { return m_timeArrow; }

protected:
    explicit DrawingDataRange(int type);
    // A label of the box, at its centre, or null without a box.
    engine::Label* addBoxLabel();
    // The box's content size around one label, which moves to its centre.
    void fitBoxTo(engine::Label* label);
    void layoutTimeArrow();
    // The rectangle's edges in the tool style.
    virtual void drawEdges() const;
    // The grey arrows.
    virtual void drawArrows() const;
    static void drawArrow(const std::array<engine::Vec2, 4>& arrow);
    static std::array<engine::Vec2, 4> arrowFrom(const engine::Vec2& tail, const engine::Vec2& tip);

    std::array<engine::Vec2, 4> m_corners;

private:
    std::array<engine::Vec2, 4> m_timeArrow;
    engine::Scale9Sprite* m_box = nullptr;
    engine::Label* m_rangeLabel = nullptr;
};

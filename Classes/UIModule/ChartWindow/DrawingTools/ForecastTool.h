#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLongPos.h"

#include <memory>
#include <vector>

class KLineNode;

// The forecast: the user sketches the future price as a line of up to 15
// points right of the newest bar (phase 1), the drawing tip turns the
// sketch into a position box (2), the points may then be moved between
// their neighbours (3), and the tip's second press fits the box to the
// sketch and fills the sketch with bars copied from randomly chosen real
// bars (4). One per view; never stored. Its bars widen the view's price
// range and the room right of the last bar.
class ForecastTool : public DrawingLongPos {
public:
    enum Phase { kPlacing = 1, kBuilding = 2, kAdjusting = 3, kDone = 4 };
    // The sketch keeps at most this many points.
    static constexpr int kMaxSketchPoints = 15;

    ForecastTool();
    ~ForecastTool() override;

    int getPhase() const { return m_phase; }
    // 2 builds the box from the sketch (refused with fewer than two
    // points); 4 removes the sketch's handles, fits the box, makes the bars
    // and locks the tool. Returns whether the phase changed.
    bool setPhase(int phase);
    // A sketch point: the first click takes it, later events move the
    // pending point, and a click keeps it when it lies right of the last.
    void addForecastPoint(uint32_t time, float price, bool click);

    void draw(const engine::Mat4& transform) override;
    bool addPoint(uint32_t time, float price, bool click) override;
    // While adjusting: a sketch point but the first within reach.
    bool pickAt(const engine::Vec2& point) override;
    // The grabbed sketch point, only strictly between its neighbours' times.
    bool dragPoint(uint32_t time, float price) override;
    DrawingCtrlPoint* getDraggedPoint() override;
    void updatePointsX(float originX, float barWidth) override;
    void updatePointsY(float scale, float originY, float centrePrice) override;
    void updateBarPositions() override;
    bool isValid() const override { return m_phase == kDone; }
    // Only the move from placing to building.
    bool canFinish() override;
    int getPointCount() const override;
    engine::Vec2 getLastPoint() const override;
    void relayoutBars() override;
    // The bars are numbered again after the newest real bar.
    void onBarsReloaded(bool flag) override;
    void setVisible(bool visible) override;
    void applySkin() override;
    void showHoverLook(bool on) override;
    void showSelectedLook(bool on, bool pressed) override;

    // The bars made, and those of them inside the view.
    const std::vector<std::unique_ptr<KLineNode>>& getGeneratedBars() const { return m_bars; }
    const std::vector<KLineNode*>& getVisibleBars() const { return m_visibleBars; }
    const std::vector<DrawingCtrlPoint>& getSketch() const { return m_sketch; }
    int getAcceptedCount() const { return m_accepted; }
    // The highest high and the lowest low of the bars inside the view;
    // false when none is.
    bool getVisibleRange(float& high, float& low) const;
    int getBarCount() const { return int(m_bars.size()); }

protected:
    float entryLabelY() const override;

private:
    bool buildBox();
    void finish();
    // The box from the first to the last sketch point, spanning the
    // sketch's highest and lowest prices.
    void fitBox();
    void generateBars();
    void collectVisibleBars();
    void addSketchPoint(uint32_t time, float price);
    void moveSketchPoint(size_t index, uint32_t time, float price);
    void removeSketchSprites();
    void showSketch(bool shown);

    int m_phase = kPlacing;
    std::vector<DrawingCtrlPoint> m_sketch;
    int m_accepted = 0;
    int m_grabbedSketch = -1;
    std::vector<std::unique_ptr<KLineNode>> m_bars;
    std::vector<KLineNode*> m_visibleBars;
    // The start time of the newest real bar when the bars were made.
    uint32_t m_anchorTime = 0;
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/LineOverlay.h"

#include <memory>

// Moving-average lines over the K-line view, one per line setting, in the
// view's price mapping: the common body of the simple and the exponential
// averages. The overlay has no scale, axis or time labels of its own; its
// row of value labels ("MA<n>:<value>") stands in the view's header.
class AverageOverlay : public LineOverlay {
public:
    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    // Defaults for a vector of the wrong length, cycles clamped, labels in
    // the line colours, title, every bar again; the number of lines, 0 when
    // they cannot be taken.
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void setViewSize(int width, int height) override;
    void computePoints(int mode, float progress) override;
    void updateValueLabels(KLineNode* node) override;
    // "(5,10,20)": the cycles.
    std::string getParamText() const override;

    const std::vector<int>& getCycles() const { return m_cycles; }
    // The label of each line, the chained fourth included.
    const std::vector<engine::Label*>& getLineLabels() const { return m_lineLabels; }

protected:
    // The type's table row gives the number of lines; the cycles are
    // clamped to lowest ... highest.
    AverageOverlay(int type, int lowestCycle, int highestCycle, std::unique_ptr<IndicatorCalculator> calculator);

    // The calculator takes the clamped cycles.
    virtual void applyCycles() = 0;
    // Whether line `line` of the bar at the index gives a point at y.
    virtual bool keepsPoint(size_t line, int index, float y) const = 0;
    // The number that a line's label shows after "MA".
    virtual int labelNumber(size_t line) const = 0;

    std::vector<int> m_cycles;

private:
    const int m_averageType;
    const int m_lowestCycle;
    const int m_highestCycle;
    std::unique_ptr<IndicatorCalculator> m_calculator;
    std::vector<engine::Label*> m_lineLabels;
};

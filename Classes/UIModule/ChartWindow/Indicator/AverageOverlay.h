#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/LineOverlay.h"

#include <memory>

// Average lines over the K-line view, one per line of its calculator, in the
// view's price mapping: the common body of the simple and the exponential
// averages, the bands, the waterfall, the rail and the weighted and smoothed
// averages. The overlay has no scale, axis or time labels of its own; its
// row of value labels ("MA<n>:<value>" and the like) stands in the view's
// header.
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
    // "(5,10,20)": the cycles the rule shows there.
    std::string getParamText() const override;

    const std::vector<int>& getCycles() const { return m_cycles; }
    // The value label of each line, the chained ones from the fourth on
    // included.
    const std::vector<engine::Label*>& getLineLabels() const { return m_lineLabels; }

protected:
    // How an overlay takes its lines' cycles and shows them.
    struct CycleRule {
        // The cycles of the first `usedCycles` lines are clamped to lowest
        // ... highest and used; the others are kept as they are.
        int lowest;
        int highest;
        int usedCycles;
        // The cycles that the title and the parameter text show.
        int titleCycles;
        int paramCycles;
        // The value labels, one per drawn line by default.
        int labels;
    };

    // The type's table row gives the number of lines.
    AverageOverlay(int type, const CycleRule& rule, std::unique_ptr<IndicatorCalculator> calculator);

    // The calculator takes the clamped cycles.
    virtual void applyCycles() = 0;
    // Whether line `line` of the bar at the index gives a point at y; by
    // default the points above the view's foot.
    virtual bool keepsPoint(size_t line, int index, float y) const;
    // What a line's label shows before its value ("MA5:").
    virtual std::string labelPrefix(size_t line) const = 0;

    // The used cycles, clamped.
    std::vector<int> m_cycles;

private:
    const int m_averageType;
    const CycleRule m_rule;
    std::unique_ptr<IndicatorCalculator> m_calculator;
    std::vector<engine::Label*> m_lineLabels;
};

#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"

// The pane of a type whose own arithmetic is not part of the program: it has
// the type's kind, lines (the settings given, else the type's defaults),
// axis labels, title and parameter text, but no values, so it draws its
// grid and cursor lines only.
class PlainIndicator : public IndicatorBase {
public:
    static IndicatorBase* create(DrawingKLine* klineView, int width, int height, int type,
                                 const std::vector<IndicatorLineSetting>& settings);

    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override;
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override;
    void computePoints(int mode, float progress) override;
    void onDraw(const engine::Mat4& transform, uint32_t flags) override;
    // The cycles of the lines, "(5,10,20)"; empty without lines.
    std::string getParamText() const override;

private:
    explicit PlainIndicator(int type) : m_plainType(type) {}

    int m_plainType;
    std::vector<std::vector<engine::Vec2>> m_points;
};

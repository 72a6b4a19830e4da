#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/CalculatorPane.h"
#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/VisibleValueSpan.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// A sub-pane of one type whose values come from its calculator (computing a
// bar, all bars or none goes to it, see CalculatorPane); the first lines of
// the calculator are drawn (with level lines under them where the pane has
// them) and the value box shows the value at the cursor height.
template <class Calculator, int Type> class CalculatedIndicator : public CalculatorPane {
public:
    using IndicatorBase::init;
    bool init(DrawingKLine* klineView, int width, int height,
              const std::vector<IndicatorLineSetting>& settings) override
    {
        return initPane(klineView, width, height, Type, settings);
    }

    void computePoints(int mode, float progress) override
    {
        makePoints(mode, progress, valueLines(), m_points, firstPointIndex());
    }
    void addShapes() override { addLines(m_points, m_levels); }
    using IndicatorBase::setViewSize;
    // The base layout; the level lines and their labels stay beside each
    // other.
    void setViewSize(int width, int height) override
    {
        IndicatorBase::setViewSize(width, height);
        if (!m_levels.empty())
            placeLevelsAfterLayout();
    }
    void formatValue(float y) override { showCursorValue(y); }

    const Calculator& getCalculator() const { return m_calculator; }
    const std::vector<std::vector<engine::Vec2>>& getPoints() const { return m_points; }
    // The upper and the lower level line, or none.
    const std::vector<LevelLine>& getLevelLines() const { return m_levels; }

protected:
    // Draws the calculator's first `drawnLines` lines.
    explicit CalculatedIndicator(int drawnLines) : CalculatorPane(m_calculator), m_drawnLines(drawnLines) {}

    // The first bar index with points.
    virtual int firstPointIndex() const { return m_cycle; }
    // The level lines after a layout: where they were, unless the pane
    // places them by the drawing height.
    virtual void placeLevelsAfterLayout() { placeLevels(lowerLevelY(), upperLevelY()); }

    // The smallest cycle of the first `count` lines.
    int smallestCycle(int count) const
    {
        int smallest = m_lineSettings.empty() ? 0 : m_lineSettings[0].day;
        for (int i = 1; i < count && size_t(i) < m_lineSettings.size(); ++i)
            smallest = std::min(smallest, int(m_lineSettings[size_t(i)].day));
        return smallest;
    }
    // "RS(5):": the name and the cycle of each of the first `count` lines.
    std::vector<std::string> cyclePrefixes(int count) const
    {
        std::vector<std::string> prefixes;
        for (int i = 0; i < count && size_t(i) < m_lineSettings.size(); ++i)
            prefixes.push_back(getName() + "(" + std::to_string(m_lineSettings[size_t(i)].day) + "):");
        return prefixes;
    }

    // The drawn lines of the calculator.
    std::vector<const std::vector<float>*> valueLines() const
    {
        std::vector<const std::vector<float>*> lines;
        for (int line = 0; line < m_drawnLines; ++line)
            lines.push_back(&m_calculator.getLine(line));
        return lines;
    }

    // The value labels of the bar: label i reads prefixes[i] and the value
    // of line i; labels beyond the prefixes are empty.
    void showLineValues(KLineNode* node, const std::vector<std::string>& prefixes)
    {
        showValueLabels(node, m_calculator.getBarCount(), [&](int label, int index) {
            if (size_t(label) >= prefixes.size())
                return std::string();
            return formatIndicatorValue(prefixes[size_t(label)], double(m_calculator.getValue(label, index)));
        });
    }

    // A range symmetric about 0, from -m to m with "0" in the middle of the
    // axis, where m is the largest size of the lines' values on the first
    // visible bar and on the visible bars from the cycle on.
    void applySymmetricRange(const std::vector<const std::vector<float>*>& lines)
    {
        const VisibleValueSpan span = findVisibleValueSpan(*m_visibleNodes, lines, m_cycle, true);
        const double m = std::max(std::fabs(span.high), std::fabs(span.low));
        applyRange(m, -m, false);
        updateInfo(1, "0");
    }
    // The value box shows the value at the cursor height with fewer decimals
    // for larger values.
    void showCursorValueShortened(float y)
    {
        m_valueBox->setPositionY(y);
        m_valueBoxLabel->setString(formatIndicatorValue("", valueAtY(m_cursorPoint.y)));
    }

    // The pane has an upper and a lower level line in these colours.
    void setLevelColours(const engine::Color4F& upper, const engine::Color4F& lower)
    {
        m_levels = {{0, 0, upper}, {0, 0, lower}};
    }
    // The level lines at their heights, axis labels 0 and 1 beside them.
    void placeLevels(float lowerY, float upperY)
    {
        const float endX = placeLevelLabels(lowerY, upperY);
        m_levels[0].y = upperY;
        m_levels[1].y = lowerY;
        m_levels[0].endX = m_levels[1].endX = endX;
    }
    float upperLevelY() const { return m_levels[0].y; }
    float lowerLevelY() const { return m_levels[1].y; }

    Calculator m_calculator;
    std::vector<std::vector<engine::Vec2>> m_points;

private:
    int m_drawnLines;
    std::vector<LevelLine> m_levels;
};

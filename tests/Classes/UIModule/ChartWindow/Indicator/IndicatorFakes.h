/*
 * Stands in for the world scene's cursor and for a real indicator, so that tests drive a pane with
 * known numbers. A test makes the indicator through create, fills one row of values per line,
 * indexed by bar, and calls computeScale before computePoints, since the points are laid out with
 * the scale found first. A row may be shorter than the bar list: bars past its end are left out of
 * the range and get an empty label text.
 */
#pragma once

#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/QuietWidgetWorld.h"

#include <algorithm>
#include <string>
#include <vector>

// The world scene's cursor.
class CursorWorld : public QuietWidgetWorld {
public:
    // Keeps the last request, so a test can tell which shape was asked for and by whom; the node
    // is a plain pointer and is not kept alive.
    void setCursor(int newShape, engine::Node* node) override
    {
        shape = newShape;
        owner = node;
    }

    int shape = 0;
    engine::Node* owner = nullptr;
};

// An indicator of the type whose lines show the values a test gives: the
// framework's scale, points, value box and drawing around them.
class ValuesIndicator : public IndicatorBase {
public:
    static ValuesIndicator* create(DrawingKLine* view, int width, int height, int type,
                                   const std::vector<IndicatorLineSetting>& settings = {})
    {
        auto* indicator = new ValuesIndicator(type);
        // The autorelease comes after init has succeeded, so a pane that fails is still owned here
        // and has to be deleted by hand.
        if (!indicator->init(view, width, height, settings)) {
            delete indicator;
            return nullptr;
        }
        indicator->autorelease();
        return indicator;
    }

    using IndicatorBase::init;
    bool init(DrawingKLine* view, int width, int height, const std::vector<IndicatorLineSetting>& settings) override
    {
        return initPane(view, width, height, m_valuesType, settings);
    }
    int initSetting(const std::vector<IndicatorLineSetting>& settings) override
    {
        const int count = IndicatorBase::initSetting(checkedSettings(settings, "ValuesIndicator::initSetting"));
        // Leaves one empty row per line and drops what was filled before, so a test fills its
        // values after the settings are loaded.
        values.assign(size_t(count), {});
        return count;
    }
    void computeScale(float barZoom, float halfWidth) override
    {
        setLastBarZoom(barZoom);
        setLastHalfWidth(halfWidth);
        if (!hasVisibleNodes() || values.empty())
            return;
        // The starting extremes lie far outside the test values, so the first covered bar replaces
        // both. The range spans the lines together: flat lines at 0, 10 and 5 give 0 to 10.
        double high = -1e30, low = 1e30;
        for (const KLineNode* node : *m_visibleNodes)
            for (const std::vector<float>& line : values)
                if (size_t(node->index) < line.size()) {
                    high = std::max(high, double(line[size_t(node->index)]));
                    low = std::min(low, double(line[size_t(node->index)]));
                }
        applyRange(high, low, showMiddle);
    }
    void computePoints(int mode, float progress) override
    {
        std::vector<const std::vector<float>*> lines;
        for (const std::vector<float>& line : values)
            lines.push_back(&line);
        makePoints(mode, progress, lines, points);
    }
    void formatValue(float y) override
    {
        m_valueBox->setPositionY(y);
        m_valueBoxLabel->setString(formatIndicatorValue("", valueAtY(y)));
    }
    void addShapes() override { addLines(points); }
    void updateValueLabels(KLineNode* node) override
    {
        const int count = values.empty() ? 0 : int(values[0].size());
        showValueLabels(node, count, [this](int label, int index) {
            // Counts label texts built, not calls, so one bar shown in three labels adds 3.
            ++labelWrites;
            if (size_t(label) >= values.size() || size_t(index) >= values[size_t(label)].size())
                return std::string();
            return formatIndicatorValue("L" + std::to_string(label + 1) + ":", values[size_t(label)][size_t(index)]);
        });
    }

    std::vector<std::vector<float>> values;
    std::vector<std::vector<engine::Vec2>> points;
    bool showMiddle = false;
    int labelWrites = 0;

private:
    explicit ValuesIndicator(int type) : m_valuesType(type) {}

    int m_valuesType;
};

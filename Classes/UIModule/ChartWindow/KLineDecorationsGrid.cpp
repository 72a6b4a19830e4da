/*
 * Builds and draws the chart's grid and decides which labels give way to others. buildTimeGrid and
 * buildPriceGrid fill the line lists and reuse pooled labels, hiding the ones a pass does not
 * need. drawGrid then turns the lists into shapes, and relies on the axis width measured by
 * buildPriceGrid. Both builders end in keepLabelsClear, which lifts the earlier covers and lays
 * new ones from the boxes as they stand now. Code that sets a label's visibility itself first
 * makes m_covered forget that label.
 */
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

// Grid spacing by zoom: the band [lower, upper), a major line every d bars,
// a line every f bars, a major one where the bar offset divides by w.
struct GridRow {
    float lower;
    float upper;
    // Equals w where w is above 1, and f otherwise. The major lines are picked with w; this value
    // only enters the alignment of the time grid.
    int d;
    int f;
    int w;
};

// The bands run downwards and share their bounds; being half-open, they put a zoom of exactly 24
// in the second row alone. Keep them without gaps, since a zoom that fits no band gets row 0, the
// densest.
constexpr GridRow kGridRows[] = {
    {25, 32, 2, 1, 2},  {24, 25, 2, 2, 1},    {18, 24, 4, 2, 4},   {15, 18, 4, 4, 1},
    {12, 15, 8, 4, 8},  {9, 12, 8, 8, 1},     {6, 9, 16, 8, 16},   {4, 6, 16, 16, 1},
    {2.5f, 4, 32, 16, 32}, {1.8f, 2.5f, 32, 32, 1}, {0.995f, 1.8f, 64, 32, 64},
};

// The row whose band, times the base, holds the zoom; row 0 beyond them.
const GridRow& gridRow(float zoom, float base)
{
    for (const GridRow& row : kGridRows)
        if (zoom >= row.lower * base && zoom < row.upper * base)
            return row;
    return kGridRows[0];
}

// Periods whose labels end in a fixed ":00" instead of the minutes.
bool isHourPeriod(int period)
{
    return period == 4 || (period >= 16 && period <= 21);
}

}  // namespace

// Adding the offset and reading the sum with gmtime_r gives the clock time of the chosen zone
// without the machine's own. For time 5400 and an offset of 28800 the sum is 34200, shown as
// "09:30", or as "09:00" for an hour period. Daily labels ignore withDate, as they consist of the
// date.
std::string KLineDecorations::formatTimeLabel(uint32_t time, int period, bool withDate)
{
    const time_t shifted = time_t(int64_t(time) + getTimeZoneOffset());
    std::tm fields{};
    gmtime_r(&shifted, &fields);
    const char* format = "%H:%M";
    if (ChartPeriods::isDaily(period))
        format = "%Y/%m/%d";
    else if (isHourPeriod(period))
        format = withDate ? "%m/%d %H:00" : "%H:00";
    else if (withDate)
        format = "%m/%d %H:%M";
    char text[32];
    std::strftime(text, sizeof text, format, &fields);
    return text;
}

void KLineDecorations::buildTimeGrid()
{
    // The pass says anew which figures show.
    for (const Label* label : m_timeLabels)
        m_covered.forget(label);
    m_verticalLines.clear();
    const std::vector<KLineNode*>& visible = m_view.getVisibleNodes();
    size_t used = 0;
    if (!visible.empty()) {
        const float s = Quorvan::UIScale;
        const GridRow& row = gridRow(m_view.getZoom(), Quorvan::ChartScale);
        const float e = m_view.getBarSpacing();
        const float width = m_view.getContentSize().width;
        const int count = int(width / e + 1);
        // Lines closer than 50 scaled units leave too little room, so only every second major line
        // gets a label: 2 bars of 20 units make 40, which is not enough at scale 1.
        const bool labelEvery = float(row.f) * e > 50 * s;
        const int minutes = std::max(1, m_view.getMinutesPerBar());
        // For bars shorter than 360 minutes this is the length of d bars in seconds: 4 bars of 5
        // minutes give 1200.
        const int64_t align = minutes >= 360 ? int64_t(row.d) * minutes * 4 : int64_t(row.d) * minutes * 60;
        const float firstX = visible.front()->points[KLineNode::WickTop].x;
        float u = firstX;
        // The first visible bar whose time is a multiple of align anchors the pattern, so the
        // lines stay on the same bars while the chart scrolls. If none matches, the pattern starts
        // at the first visible bar.
        for (const KLineNode* node : visible) {
            if (align > 0 && node->time % align == 0) {
                u = node->points[KLineNode::WickTop].x;
                break;
            }
        }
        // Goes back from the anchor in whole line gaps, so a line still passes through it: with
        // the first bar at 5, the anchor at 35 and a gap of 10, u ends at 5.
        while (u > 0 && u > firstX)
            u -= float(row.f) * e;
        int majors = 0;
        uint32_t lastLabelled = 0;
        // No day has the number -1, so the first label of each pass carries its date.
        int lastDay = -1;
        for (int k = 0; k <= count; k += row.f) {
            const float x = float(k) * e + u;
            if (k % row.w != 0) {
                m_verticalLines.push_back({x, 0, m_minorColour, -1});
            } else {
                const uint32_t time = m_view.timeAtXExtended(x);
                m_verticalLines.push_back({x, int32_t(time), m_majorColour, -1});
                // Times have to rise strictly, so a time that repeats gets no second label. As
                // lastLabelled starts at 0, a time of 0 gets none either.
                if ((labelEvery || majors % 2 == 0) && time > lastLabelled && time < kLastLabelTime) {
                    placeTimeLabel(used++, time, x, lastDay);
                    lastLabelled = time;
                }
                ++majors;
            }
            // Checked after the line is stored, so one line beyond the right edge may remain in
            // the list.
            if (x > width)
                break;
        }
    }
    for (size_t i = used; i < m_timeLabels.size(); ++i)
        m_timeLabels[i]->setVisible(false);
    if (m_pane != nullptr) {
        // The indicator panes get a copy of text, place and visibility, taken before
        // keepLabelsClear covers labels under this view's own boxes.
        std::vector<KLineTimeLabel> labels;
        for (Label* label : m_timeLabels)
            labels.push_back({label->getString(), label->getPosition(), label->isVisible(),
                              label->getTTFConfig().fontSize});
        for (IndicatorPane* indicator : m_pane->getIndicators())
            indicator->updateTimeLabels(labels);
    }
    keepLabelsClear();
}

void KLineDecorations::placeTimeLabel(size_t index, uint32_t time, float x, int& lastDay)
{
    const float s = Quorvan::UIScale;
    // The pool grows by one label at a time, so callers have to pass indices without gaps.
    // m_timeLabelKeys grows along with it and must keep the same length.
    if (index >= m_timeLabels.size()) {
        Label* made = makeLabel("null", 11);
        made->setName("time");
        made->setOpacity(150);
        made->setPositionY(m_timeAxisHeight / 2);
        m_view.addChild(made, 5);
        m_timeLabels.push_back(made);
        m_timeLabelKeys.push_back(0);
    }
    Label* label = m_timeLabels[index];
    label->setOpacity(255);
    label->setColor(SkinDataBase::getCurColor(10));
    label->setPosition(std::trunc(x), m_timeBox->getPositionY());
    label->setVisible(x >= 90 * s);
    const time_t shifted = time_t(int64_t(time) + getTimeZoneOffset());
    std::tm fields{};
    gmtime_r(&shifted, &fields);
    // Month and day in one number, so 15 March is 315; a change against lastDay means the label
    // has to show the date.
    const int day = (fields.tm_mon + 1) * 100 + fields.tm_mday;
    const bool withDate = day != lastDay;
    lastDay = day;
    // The key holds the time and whether the date shows: a label moves to
    // the first place of a pass with its time unchanged.
    const uint64_t key = (uint64_t(time) << 1) | (withDate ? 1u : 0u);
    // A new label's key is 0, which no labelled time yields, because buildTimeGrid passes only
    // times above 0; so its first text is always set.
    if (m_timeLabelKeys[index] != key) {
        m_timeLabelKeys[index] = key;
        label->setString(formatTimeLabel(time, m_view.getPeriod(), withDate));
    }
}

void KLineDecorations::buildPriceGrid()
{
    for (const Label* label : m_priceLabels)
        m_covered.forget(label);
    m_horizontalLines.clear();
    m_priceAxisWidth = 0;
    const GridRow& row = gridRow(m_view.getZoom(), 1);
    const float d = m_view.getBarSpacing();
    const float height = m_view.getContentSize().height;
    size_t used = 0;
    // Guards the division below. Without a spacing or a height no line is made, and the labels
    // left from earlier passes are hidden.
    if (d > 0 && height > 0) {
        const int count = int(height / d + 1);
        for (int k = 0; k <= count; k += row.f) {
            // Prices are spaced by the bar width too, so the cells follow the horizontal zoom; the
            // price is then read back from the height.
            const float y = float(k) * d;
            const float price = m_view.yToPrice(y);
            m_horizontalLines.push_back({y, 0, k % row.w == 0 ? m_majorColour : m_minorColour, price});
            m_priceAxisWidth = std::max(m_priceAxisWidth, placePriceLabel(used++, price, y));
            if (y > height)
                break;
        }
    }
    for (size_t i = used; i < m_priceLabels.size(); ++i)
        m_priceLabels[i]->setVisible(false);
    // The first label belongs to y = 0, the bottom edge, where drawGrid draws no price line
    // either.
    if (!m_priceLabels.empty())
        m_priceLabels.front()->setVisible(false);
    // In a narrow pane the name and price reach over the axis' top: the
    // prices there are left out rather than drawn under them.
    const Rect headline = headlineBox();
    for (size_t i = 0; i < used && i < m_priceLabels.size(); ++i)
        if (boxesOverlap(windowBoxOf({m_priceLabels[i]}), headline))
            m_priceLabels[i]->setVisible(false);
    keepLabelsClear();
}

// The node is forgotten before its visibility is set, so that a cover laid earlier no longer has a
// say in it.
void KLineDecorations::setShown(Node* node, bool shown)
{
    m_covered.forget(node);
    node->setVisible(shown);
}

// Safe to repeat after each move: it starts by lifting all covers and then works in two stages.
// First the high and low tips and the price tags cover axis labels; then the cursor's time, price
// and info boxes cover labels anywhere below the root. Hidden or null nodes yield an empty Rect.
void KLineDecorations::keepLabelsClear()
{
    m_covered.uncover();
    const auto boxOf = [](const Node* node) { return node != nullptr && node->isVisible() ? windowBoxOf({node}) : Rect(); };
    const auto coverUnder = [this](const std::vector<Label*>& labels, const std::vector<Rect>& covers) {
        for (Label* label : labels) {
            const Rect box = windowBoxOf({label});
            if (std::any_of(covers.begin(), covers.end(), [&](const Rect& cover) { return boxesOverlap(box, cover); }))
                m_covered.cover(label);
        }
    };
    // A low bar's tip reaches down over the time axis.
    const Rect highTip = m_highTip != nullptr && m_highTip->isVisible() ? boxOf(m_highTip->getFrame()) : Rect();
    const Rect lowTip = m_lowTip != nullptr && m_lowTip->isVisible() ? boxOf(m_lowTip->getFrame()) : Rect();
    coverUnder(m_timeLabels, {highTip, lowTip});
    coverUnder(m_priceLabels,
               {m_tagPriced && m_pointerVisible ? boxOf(m_lastTag) : Rect(), boxOf(m_tradeTag), highTip, lowTip});

    // The view shows only what lies inside it: of a box at its edge only
    // that part stands over anything.
    const Rect view = windowBoxOf({&m_view});
    std::vector<Rect> boxes;
    for (const Node* box : {static_cast<const Node*>(m_timeBox), static_cast<const Node*>(m_priceBox),
                            static_cast<const Node*>(m_infoLabel)}) {
        // Clips the box to the view: in a view from 0 to 800, a box from 780 to 840 counts as 780
        // to 800. A box wholly outside has no positive width or height left and is dropped.
        const Rect shown = boxOf(box);
        const float left = std::max(shown.origin.x, view.origin.x);
        const float right = std::min(shown.getMaxX(), view.getMaxX());
        const float bottom = std::max(shown.origin.y, view.origin.y);
        const float top = std::min(shown.getMaxY(), view.getMaxY());
        if (left < right && bottom < top)
            boxes.emplace_back(left, bottom, right - left, top - bottom);
    }
    if (boxes.empty())
        return;
    // Nodes that are covered as a whole: a label found inside one of them takes the entire node
    // with it.
    std::vector<const Node*> units{m_highTip, m_lowTip, m_lastTag, m_tradeTag};
    units.insert(units.end(), m_indicatorRows.begin(), m_indicatorRows.end());
    // A superimposed view's boxes stay within it; its host's cover the pane.
    Node* root = m_pane != nullptr && !m_view.isSuperimposed() ? static_cast<Node*>(m_pane) : &m_view;
    coverLabelsUnder(root, boxes, units);
}

// Walks the tree below node and skips hidden branches. The three cursor boxes are skipped as well,
// because their own labels would otherwise count as lying under them. Empty labels are passed
// over, but their children are still visited.
void KLineDecorations::coverLabelsUnder(Node* node, const std::vector<Rect>& boxes,
                                        const std::vector<const Node*>& units)
{
    if (!node->isVisible() || node == m_timeBox || node == m_priceBox || node == m_infoLabel)
        return;
    if (auto* label = dynamic_cast<Label*>(node); label != nullptr && !label->getString().empty()) {
        Node* unit = unitOf(label, units);
        // A label on a plate stands for its plate.
        const Node* plate = unit != label ? label->getParent() : nullptr;
        const Rect box = windowBoxOf({label, plate});
        if (std::any_of(boxes.begin(), boxes.end(), [&](const Rect& cover) { return boxesOverlap(box, cover); })) {
            m_covered.cover(unit);
            return;
        }
    }
    for (Node* child : node->getChildren())
        coverLabelsUnder(child, boxes, units);
}

// Climbs from the label towards the view and returns the first node listed in units, the label
// itself included; without a match the label stands alone.
Node* KLineDecorations::unitOf(Label* label, const std::vector<const Node*>& units) const
{
    for (Node* node = label; node != nullptr && node != &m_view; node = node->getParent())
        if (std::find(units.begin(), units.end(), node) != units.end())
            return node;
    return label;
}

// Returns the width of the text just set, from which buildPriceGrid takes the largest. The anchor
// is at the right, so each label ends 10 units from the view's edge whatever its length.
float KLineDecorations::placePriceLabel(size_t index, float price, float y)
{
    if (index >= m_priceLabels.size()) {
        Label* made = makeLabel(" ", 11);
        made->setAnchorPoint(Vec2(1, 0.5f));
        made->setOpacity(150);
        m_view.addChild(made, -1);
        m_priceLabels.push_back(made);
    }
    Label* label = m_priceLabels[index];
    label->setPosition(std::trunc(m_view.getContentSize().width) - 10, std::trunc(y));
    label->setColor(SkinDataBase::getCurColor(10));
    label->setVisible(true);
    char text[64];
    std::snprintf(text, sizeof text, priceFormat("%g").c_str(), double(price));
    label->setString(text);
    return label->getContentSize().width;
}

void KLineDecorations::drawGrid(ShapeGathering& shapes)
{
    const float s = Quorvan::UIScale;
    const Size& size = m_view.getContentSize();
    // Fades the time lines and the axis as the chart is zoomed out: with ChartScale 1 a zoom of 24
    // gives 0.75 of their alpha, and it never drops below half. Price lines keep their full alpha.
    const float g = std::clamp(m_view.getZoom() / (32 * Quorvan::ChartScale), 0.5f, 1.0f);
    // Ends the lines before the price labels; m_priceAxisWidth is the widest label of the last
    // buildPriceGrid, so that pass has to run first.
    const float right = size.width - m_priceAxisWidth - 15 * s;
    const float left = std::max(0.0f, m_view.getPlotOrigin().x);
    shapes.setLineWidth(s);
    shapes.setLineSmooth(false);
    shapes.setBlending(true);
    // The time lines, the price lines over them, the axis last.
    for (const GridLineRecord& line : m_verticalLines) {
        if (line.position >= right)
            continue;
        shapes.addLine(Vec2(line.position, m_timeAxisHeight), Vec2(line.position, size.height),
                      Color4F(line.color.r, line.color.g, line.color.b, line.color.a * g));
    }
    // Starts at 1 to leave out the line at the view's bottom edge.
    for (size_t i = 1; i < m_horizontalLines.size(); ++i) {
        const GridLineRecord& line = m_horizontalLines[i];
        shapes.addLine(Vec2(left, line.position), Vec2(right, line.position), line.color);
    }
    shapes.addLine(Vec2(left, m_timeAxisHeight), Vec2(size.width, m_timeAxisHeight),
                  Color4F(m_majorColour.r, m_majorColour.g, m_majorColour.b, m_majorColour.a * g));
    shapes.setBlending(false);
}

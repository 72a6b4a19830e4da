/*
 * Lays out and draws two series of bars back to back around a centre column. initWithSize builds a
 * fixed pool of hidden labels; setData then turns values into bar rectangles and fills, moves or
 * hides the labels, and onDraw paints the stored rectangles in each frame. Bars and labels are
 * therefore only as fresh as the last setData or clear. m_labelledRows carries the number of rows
 * in use from one update to the next, so that leftovers of a longer data set are hidden.
 */
#include "Classes/UIModule/ChartWindow/DrawingSubscriRect.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/TickPanelColours.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr int kLabelZOrder = 99;
const Color4F kLeftBarColour(237 / 255.0f, 84 / 255.0f, 69 / 255.0f, 1.0f);
const Color4F kRightBarColour(39 / 255.0f, 188 / 255.0f, 64 / 255.0f, 1.0f);

// The position of the label among the row labels; 0 when it is none of them.
size_t rowOf(const std::vector<std::string>& rowLabels, const std::string& label)
{
    // With duplicate row labels the first one wins.
    auto it = std::find(rowLabels.begin(), rowLabels.end(), label);
    return it == rowLabels.end() ? 0 : size_t(it - rowLabels.begin());
}

// The bar length per unit of the series: 0 when its largest value is not
// above 0, so that such a series draws nothing.
float unitLength(const std::vector<int>& values, float longest)
{
    int largest = 0;
    for (int value : values)
        largest = std::max(largest, value);
    return largest > 0 ? longest / float(largest) : 0.0f;
}

Label* makeLabel(Node* parent, const Vec2& anchor, int colourSlot)
{
    Label* label = Label::createWithTTF("", Quorvan::MainFontFile, TickPanelColour::RowFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setColor(SkinDataBase::getCurColor(colourSlot));
    // Labels stay hidden until setData gives them a text and a place.
    label->setVisible(false);
    parent->addChild(label, kLabelZOrder);
    return label;
}

}  // namespace

DrawingSubscriRect* DrawingSubscriRect::create(float width, float height)
{
    auto* view = new DrawingSubscriRect();
    return autoreleasedIf(view, view->initWithSize(width, height));
}

bool DrawingSubscriRect::initWithSize(float width, float height)
{
    const float s = Quorvan::UIScale;
    // Calls the base version directly because the column does not exist yet; it gets its size and
    // place below.
    DrawingView::setContentSize(Size(width, height));
    m_column = Sprite::create();
    if (m_column == nullptr)
        return false;
    m_column->setTextureRect(Rect(0, 0, kColumnWidth * s, height));
    m_column->setAnchorPoint(Vec2(0.5f, 0.0f));
    m_column->setColor(SkinDataBase::getCurColor(TickPanelColour::Column));
    m_column->setOpacity(0);
    // The column itself is fully transparent, but the centre labels are its children: with
    // cascading on they would vanish with it.
    m_column->setCascadeOpacityEnabled(false);
    m_column->setPosition(width / 2, 0);
    addChild(m_column);
    for (int row = 0; row < kMaxRows; ++row) {
        Label* centre = makeLabel(m_column, Vec2(0.5f, 0.5f), TickPanelColour::Value);
        Label* left = makeLabel(this, Vec2(0.0f, 0.5f), TickPanelColour::Up);
        Label* right = makeLabel(this, Vec2(1.0f, 0.5f), TickPanelColour::Down);
        // Returning before the push_backs keeps the three label vectors equally long, which
        // applySkin relies on when it uses one index for all of them.
        if (centre == nullptr || left == nullptr || right == nullptr)
            return false;
        m_centreLabels.push_back(centre);
        m_leftLabels.push_back(left);
        m_rightLabels.push_back(right);
    }
    return true;
}

void DrawingSubscriRect::setViewSize(int width, int height)
{
    setContentSize(Size(float(width), float(height)));
}

void DrawingSubscriRect::setContentSize(const Size& size)
{
    DrawingView::setContentSize(size);
    if (m_column == nullptr)
        return;
    // Only the column, with the centre labels in it, follows a new size here; bars and outer
    // labels are placed from the size found by the next setData.
    m_column->setTextureRect(Rect(0, 0, kColumnWidth * Quorvan::UIScale, size.height));
    m_column->setPosition(size.width / 2, 0);
}

void DrawingSubscriRect::showLabel(Label* label, const std::string& text, float x, float y)
{
    label->setString(text);
    label->setPosition(x, y);
    label->setVisible(true);
}

void DrawingSubscriRect::hideLabel(Label* label)
{
    label->setString("");
    label->setVisible(false);
}

void DrawingSubscriRect::setData(const std::vector<int>& values1, const std::vector<int>& values2,
                                 const std::vector<std::string>& rowLabels, const std::vector<std::string>& labels2)
{
    const float s = Quorvan::UIScale;
    const float width = getContentSize().width;
    const float height = getContentSize().height;
    const float centre = std::trunc(width) / 2;
    const float rowStep = kRowStep * s;
    const float barHeight = kBarHeight * s;
    // Bars start at the centre line, and the longest stops half a column plus the margin short of
    // the outer edge. At scale 1 and width 300 that is 150 - 22.5 - 5 = 122.5.
    const float longest = centre - kColumnWidth / 2 * s - kMargin * s;
    m_leftBars.clear();
    m_rightBars.clear();

    const size_t count1 = values1.size();
    if (const float unit = unitLength(values1, longest); unit > 0) {
        for (size_t k = 0; k < count1; ++k) {
            const float top = height - rowStep * float(k);
            // Row 0 takes the last value. With longest 122.5 and values 10, 50, 20 the unit is
            // 2.45, so row 0 shows 20 as a bar 49 long, from x 101 to 150.
            m_leftBars.push_back({centre - float(values1[count1 - 1 - k]) * unit, top - barHeight, centre, top});
        }
    }
    // The row of each second-series value, from the last value down.
    std::vector<size_t> rows2;
    // rows2[k] belongs to values2[size - 1 - k]; the bars and the labels below both depend on this
    // pairing. A value without an entry in labels2 goes to row 0.
    for (size_t j = values2.size(); j-- > 0;)
        rows2.push_back(j < labels2.size() ? rowOf(rowLabels, labels2[j]) : 0);
    if (const float unit = unitLength(values2, longest); unit > 0) {
        for (size_t k = 0; k < rows2.size(); ++k) {
            const float top = height - rowStep * float(rows2[k]);
            m_rightBars.push_back({centre, top - barHeight, centre + float(values2[values2.size() - 1 - k]) * unit, top});
        }
    }

    // Half of the bar height of 12: labels are anchored at their middle, so this centres them on
    // the bar.
    const float labelOffset = 6 * s;
    // Rows past both the new data and the last labelled row are hidden
    // already: a quote's update need not visit all of them.
    const size_t labelled = std::min(size_t(kMaxRows), std::max({count1, rows2.size(), rowLabels.size()}));
    // Visits the old rows as well as the new: going from 30 rows to 10 visits 30 and hides labels
    // 10 to 29.
    const size_t visited = std::max(labelled, m_labelledRows);
    m_labelledRows = labelled;
    for (size_t k = 0; k < visited; ++k) {
        if (k < count1)
            showLabel(m_leftLabels[k], std::to_string(values1[count1 - 1 - k]), 2 * s,
                      height - labelOffset - rowStep * float(k));
        else
            hideLabel(m_leftLabels[k]);
        // Right label k is a pool entry, not row k: it is placed in row rows2[k], whereas left and
        // centre labels sit in row k.
        if (k < rows2.size())
            showLabel(m_rightLabels[k], std::to_string(values2[values2.size() - 1 - k]), width - 2 * s,
                      height - labelOffset - rowStep * float(rows2[k]));
        else
            hideLabel(m_rightLabels[k]);
        if (k < rowLabels.size())
            showLabel(m_centreLabels[k], rowLabels[k], kColumnWidth / 2 * s,
                      height - labelOffset - rowStep * float(k));
        else
            hideLabel(m_centreLabels[k]);
    }
}

void DrawingSubscriRect::clear()
{
    m_leftBars.clear();
    m_rightBars.clear();
    // Labels from m_labelledRows on are hidden already, so the count must be reset only after this
    // loop.
    for (size_t k = 0; k < m_labelledRows; ++k) {
        hideLabel(m_centreLabels[k]);
        hideLabel(m_leftLabels[k]);
        hideLabel(m_rightLabels[k]);
    }
    m_labelledRows = 0;
}

void DrawingSubscriRect::onDraw(const Mat4& transform, uint32_t /*flags*/)
{
    if ((m_leftBars.empty() && m_rightBars.empty()) || !isVisible())
        return;
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    // The bars are in this view's own coordinates, so its transform has to be loaded before the
    // rectangles are drawn; the matching pop restores the matrix for whatever is drawn next.
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
    for (const Bar& bar : m_leftBars)
        DrawPrimitives::drawSolidRect(Vec2(bar.x1, bar.y1), Vec2(bar.x2, bar.y2), kLeftBarColour);
    for (const Bar& bar : m_rightBars)
        DrawPrimitives::drawSolidRect(Vec2(bar.x1, bar.y1), Vec2(bar.x2, bar.y2), kRightBarColour);
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

void DrawingSubscriRect::applySkin()
{
    // Only the column and label colours come from the skin; the bars use constants.
    if (m_column != nullptr)
        m_column->setColor(SkinDataBase::getCurColor(TickPanelColour::Column));
    for (size_t k = 0; k < m_centreLabels.size(); ++k) {
        m_centreLabels[k]->setColor(SkinDataBase::getCurColor(TickPanelColour::Value));
        m_leftLabels[k]->setColor(SkinDataBase::getCurColor(TickPanelColour::Up));
        m_rightLabels[k]->setColor(SkinDataBase::getCurColor(TickPanelColour::Down));
    }
}

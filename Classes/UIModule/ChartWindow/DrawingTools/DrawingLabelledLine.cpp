/*
 * Keeps one text label per level or ray in step with a two-point tool. The constructor only
 * reserves empty slots, and the labels are made once a view is attached, so each loop here skips
 * empty slots. Colour and visibility changes go to the base first and then to the labels.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLabelledLine.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "engine/core/Color3B.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;

}  // namespace

// The label count must be read before the texts are moved away; this holds because m_labels is
// declared ahead of m_texts.
DrawingLabelledLine::DrawingLabelledLine(int type, std::vector<std::string> texts)
    : DrawingLine(type, 2), m_labels(texts.size(), nullptr), m_texts(std::move(texts))
{
    setLineWidth(1);
    setHandleAllowed(true);
}

DrawingLabelledLine::~DrawingLabelledLine()
{
    for (Label* label : m_labels)
        if (label != nullptr)
            label->removeFromParent();
}

void DrawingLabelledLine::attachToView(DrawingKLine* view)
{
    DrawingLine::attachToView(view);
    if (view == nullptr)
        return;
    for (size_t i = 0; i < m_labels.size(); ++i) {
        // A filled slot keeps its label, so attaching again adds no second one.
        if (m_labels[i] != nullptr)
            continue;
        m_labels[i] = Label::createWithTTF(m_texts[i], Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
        if (m_labels[i] == nullptr)
            continue;
        m_labels[i]->setAnchorPoint(Vec2(1, 0.5f));
        m_labels[i]->setVisible(false);
        view->addChild(m_labels[i], kSpriteZOrder);
    }
    setColorIndex(getColorIndex());
}

void DrawingLabelledLine::setColor(const Color4F& colour)
{
    DrawingLine::setColor(colour);
    const Color3B bytes = Color3B::fromColor4F(colour);
    for (Label* label : m_labels)
        if (label != nullptr)
            label->setColor(bytes);
}

void DrawingLabelledLine::setVisible(bool visible)
{
    DrawingLine::setVisible(visible);
    for (Label* label : m_labels)
        if (label != nullptr)
            label->setVisible(visible && m_points.size() == 2);
}

void DrawingLabelledLine::refreshGeometry(bool xChanged)
{
    DrawingLine::refreshGeometry(xChanged);
    // The point count may have changed, and labels show only with exactly two points.
    setVisible(isVisible());
}

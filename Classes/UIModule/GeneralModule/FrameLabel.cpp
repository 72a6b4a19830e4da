/*
 * Keeps a nine-slice frame fitted to one centred label. Creation sizes the frame first and then
 * hands it the label; after that setText gives the label its string, wraps it if it is too wide,
 * and fitToLabel passes text size plus margins to setContentSize, which centres the label again.
 * The maximum width is only stored until the next setText with resize, so it has to be set before
 * the text it should limit.
 */
#include "Classes/UIModule/GeneralModule/FrameLabel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr int kLabelZ = 2;
constexpr float kNoMaximum = 0.000001f;

}  // namespace

FrameLabel::FrameLabel() : m_marginX(10 * Quorvan::UIScale), m_marginY(8 * Quorvan::UIScale) {}

FrameLabel* FrameLabel::create(const std::string& frameName, const Size& size)
{
    auto* frame = new FrameLabel();
    return autoreleasedIf(frame, frame->initWithFrame(frameName, size));
}

bool FrameLabel::initFrame(const std::string& frameName, const Size& size)
{
    if (!initWithSpriteFrameName(frameName))
        return false;
    setPreferredSize(size);
    return true;
}

bool FrameLabel::initWithFrame(const std::string& frameName, const Size& size)
{
    if (!initFrame(frameName, size))
        return false;
    Label* label = Label::create("", Quorvan::MainFontFile, 14 * Quorvan::UIScale, Size::ZERO, TextHAlignment::LEFT,
                                 TextVAlignment::TOP);
    if (!label)
        return false;
    placeLabel(label);
    return true;
}

void FrameLabel::placeLabel(Label* label)
{
    m_label = label;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    centreLabel();
    addChild(label, kLabelZ);
}

void FrameLabel::centreLabel()
{
    // Null when the frame is sized before placeLabel has run.
    if (!m_label)
        return;
    const Size& size = getContentSize();
    // The cast keeps the label on whole points: a frame 101 wide puts it at 50.
    m_label->setPosition(float(int(size.width / 2)), float(int(size.height / 2)));
}

void FrameLabel::setContentSize(const Size& size)
{
    Scale9Sprite::setContentSize(size);
    centreLabel();
}

void FrameLabel::fitToLabel()
{
    const Size text = m_label->getContentSize();
    setContentSize(Size(text.width + m_marginX, text.height + m_marginY));
}

void FrameLabel::setText(const std::string& text, bool resize)
{
    if (!m_label)
        return;
    m_label->setString(text);
    if (!resize)
        return;
    // With a margin of 10, setMaxWidth(200) stores 190 and wrapping starts above 180;
    // setMaxWidth(0) stores -10, which fails the first test.
    if (m_maxWidth > kNoMaximum && m_label->getContentSize().width > m_maxWidth - m_marginX) {
        m_label->setDimensions(m_maxWidth - m_marginX, 0);
        // The height of 0 above is left open, so the label grows by lines at a fixed width.
        m_label->setOverflow(Label::Overflow::RESIZE_HEIGHT);
    }
    fitToLabel();
}

void FrameLabel::setMargins(float horizontal, float vertical)
{
    m_marginX = horizontal;
    m_marginY = vertical;
    // Setting the same string again repeats the wrap test and the fit with the new margins.
    if (m_label)
        setText(m_label->getString(), true);
}

void FrameLabel::setMaxWidth(float width)
{
    if (m_label)
        m_label->setAlignment(TextHAlignment::CENTER, m_label->getVerticalAlignment());
    m_maxWidth = width - m_marginX;
}

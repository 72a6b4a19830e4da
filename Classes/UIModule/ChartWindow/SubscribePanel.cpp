/*
 * Wraps one drawing node in a vertical scroll view and keeps the node sized to the content. Data
 * passes straight to the drawing through setData, while layout sets the sizes and starts at the
 * middle. The panel starts hidden and without input until setShown turns it on.
 */
#include "Classes/UIModule/ChartWindow/SubscribePanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingSubscriRect.h"

using namespace engine;

namespace {

// The rows that the content holds before data sizes it.
constexpr float kLayoutRows = 150;

}  // namespace

SubscribePanel* SubscribePanel::create(const Size& viewSize, unsigned rowHeight)
{
    auto* panel = new SubscribePanel();
    return autoreleasedIf(panel, panel->initWithViewSize(viewSize, rowHeight));
}

SubscribePanel::~SubscribePanel()
{
    // Balances the retain in initWithViewSize; the pointer is null when init failed before the
    // drawing existed.
    if (m_drawing != nullptr)
        m_drawing->release();
}

bool SubscribePanel::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    if (!MyScrollView::initWithViewSize(viewSize, rowHeight))
        return false;
    setDirection(Direction::VERTICAL);
    m_drawing = DrawingSubscriRect::create(viewSize.width, viewSize.height);
    if (m_drawing == nullptr)
        return false;
    m_drawing->setAnchorPoint(Vec2::ZERO);
    m_drawing->setPosition(0, 0);
    // Kept across refreshView, which empties the container.
    m_drawing->retain();
    getContainer()->addChild(m_drawing);
    setScrollCallback([this](MyScrollView*) { storeScrollRatio(); });
    setVisible(false);
    setTouchEnabled(false);
    setMouseEnabled(false);
    return true;
}

void SubscribePanel::storeScrollRatio()
{
    // The ratio is 0 at offset 0 and 1 at the lowest offset: -100 of -400 gives 0.25. A lowest
    // offset of 0 keeps the previous ratio and avoids dividing by zero.
    const float lowest = minContainerOffset().y;
    if (lowest != 0)
        m_scrollRatio = getContentOffset().y / lowest;
}

void SubscribePanel::setData(const std::vector<int>& values1, const std::vector<int>& values2,
                             const std::vector<std::string>& rowLabels, const std::vector<std::string>& labels2)
{
    m_drawing->setVisible(true);
    m_drawing->setData(values1, values2, rowLabels, labels2);
}

void SubscribePanel::layout(float width, float height)
{
    const float s = Quorvan::UIScale;
    setViewSize(Size(width, height));
    setContentSize(Size(width, (DrawingSubscriRect::kRowStep * kLayoutRows + 3) * s));
    // Comes after both sizes, from which the lowest offset follows; half of it centres the
    // content, so -400 gives -200.
    setContentOffset(Vec2(0, 0.5f * minContainerOffset().y), false);
}

void SubscribePanel::setShown(bool on)
{
    setVisible(on);
    setTouchEnabled(on);
    setMouseEnabled(on);
}

void SubscribePanel::refreshView()
{
    // The base call detaches the drawing along with the other children, so it is cleared and added
    // again afterwards.
    MyScrollView::refreshView();
    if (m_drawing == nullptr)
        return;
    m_drawing->clear();
    if (m_drawing->getParent() == nullptr)
        getContainer()->addChild(m_drawing);
}

void SubscribePanel::setContentSize(const Size& size)
{
    MyScrollView::setContentSize(size);
    // The drawing does not exist yet while the base init runs, hence the check. Fractions are cut
    // off, so a width of 300.8 becomes 300.
    if (m_drawing != nullptr)
        m_drawing->setViewSize(int(size.width), int(size.height));
}

/*
 * Hosts the form's rows so that touches on their fields and buttons still get through, and jumps
 * to a row by its tag.
 */
#include "Classes/UIModule/BusinessOpen/BusinessOpenScrollView.h"

#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"

using namespace engine;

BusinessOpenScrollView* BusinessOpenScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new BusinessOpenScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

bool BusinessOpenScrollView::initWithViewSize(const Size& viewSize, unsigned rowHeight)
{
    if (!MyScrollView::initWithViewSize(viewSize, rowHeight))
        return false;
    setSwallowsTouches(false);
    return true;
}

bool BusinessOpenScrollView::onTouchBegan(Touch* touch, Event* event)
{
    MyScrollView::onTouchBegan(touch, event);
    return true;
}

void BusinessOpenScrollView::scrollToRow(int tag)
{
    if (tag == 0)
        return;
    for (ScrollViewItem* row : getItems()) {
        if (row->getTag() != tag)
            continue;
        // The top edge whatever the anchor: y 300, height 50 and anchor 0 give 350, so a view 200
        // high gets the offset -150, which puts that edge at its upper border.
        const float top = row->getPositionY() + (1 - row->getAnchorPoint().y) * row->getContentSize().height;
        setContentOffset(Vec2(minContainerOffset().x, getViewSize().height - top), false);
        return;
    }
}

/*
 * Turns month names or years into text rows of a scroll view and passes clicks on to the function
 * given to setOwner. A row's tag carries its value, the month number or the year, so whoever
 * handles the click can read the choice from the row alone. Rows are added at height 0, and
 * MonthYearSelectPanel calls relayout once they are all in. The owner is also asked to hide when a
 * press ends outside the view.
 */
#include "Classes/UIModule/Calendar/MonthYearScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

constexpr int kLabelTag = 1;

const Color3B& labelColour()
{
    return SkinDataBase::getInstance()->getCurSkinColor()[5];
}

}  // namespace

MonthYearScrollView* MonthYearScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new MonthYearScrollView();
    return autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight));
}

void MonthYearScrollView::setOwner(MonthYearSelectPanel* owner, const RowCallback& handler)
{
    m_owner = owner;
    m_handler = handler;
}

void MonthYearScrollView::addMonthItems(const std::vector<std::string>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        addRow(int(i) + 1, names[i]);
}

void MonthYearScrollView::addYearItems(const std::vector<int>& years)
{
    for (int year : years)
        addRow(year, std::to_string(year));
}

void MonthYearScrollView::addRow(int tag, const std::string& text)
{
    const float width = getViewSize().width;
    const float height = float(getRowHeight());
    ScrollViewItem* row = ScrollViewItem::create(Size(width, height));
    // A row that cannot be made is skipped; the remaining rows are still added with their own
    // tags.
    if (row == nullptr)
        return;
    row->useSkinHighlight();
    row->setTag(tag);
    row->setText(text);
    row->setClickCallback([this](ScrollViewItem* clicked) { onItemClicked(clicked); });
    row->setAnchorPoint(Vec2(0.5f, 0.5f));
    row->setPosition(float(int(width * 0.5f)), 0);
    addItem(row);
    if (Label* label = Label::create(text, Quorvan::MainFontFile, 14 * Quorvan::UIScale)) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(float(int(width * 0.5f)), height / 2);
        label->setColor(labelColour());
        // The tag is how applySkin finds the label again to recolour it, since the view keeps no
        // pointers to its labels.
        label->setTag(kLabelTag);
        row->addChild(label);
    }
}

void MonthYearScrollView::onItemClicked(ScrollViewItem* row)
{
    // Clicks are dropped until setOwner has supplied both an owner and a handler.
    if (m_owner != nullptr && m_handler)
        m_handler(row);
}

void MonthYearScrollView::onTouchEnded(Touch* touch, Event* event)
{
    MyScrollView::onTouchEnded(touch, event);
    const Vec2 location = touch->getLocation();
    // The isShown test keeps an already hidden panel from being hidden twice, which would restart
    // its closing time.
    if (m_owner != nullptr && m_owner->isShown() && !hitTest(int(location.x), int(location.y)))
        m_owner->hidePanel();
}

void MonthYearScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (ScrollViewItem* row : getItems())
        if (Node* label = row->getChildByTag(kLabelTag))
            label->setColor(labelColour());
}

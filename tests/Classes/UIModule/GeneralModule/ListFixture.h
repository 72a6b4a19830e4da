#pragma once

// Lists in the widget fixture's window: a MyScrollView whose inner state the
// tests read, rows that count their draws, and a list of plain rows laid
// out top-down.

#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewBG.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/director/Director.h"

#include <string>
#include <vector>

// A child that counts how often it was drawn.
class DrawCounter : public engine::Node {
public:
    static DrawCounter* create()
    {
        auto* node = new DrawCounter();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer*, const engine::Mat4& transform, uint32_t) override
    {
        ++draws;
        drawnAt = engine::Vec2(transform.m[12], transform.m[13]);
    }

    int draws = 0;
    // Where the last draw put the node's origin.
    engine::Vec2 drawnAt;
};

// A list with its inner state open to the tests. Its dragged copy is a
// plain row in the container, which is all edit mode asks of it.
class ProbeList : public MyScrollView {
public:
    static ProbeList* create(const engine::Size& viewSize, unsigned rowHeight)
    {
        auto* list = new ProbeList();
        if (!list->initWithViewSize(viewSize, rowHeight)) {
            delete list;
            return nullptr;
        }
        list->autorelease();
        return list;
    }

    ScrollViewItem* makeDraggedCopy(ScrollViewItem* pressed) override
    {
        ScrollViewItem* row = ScrollViewItem::create(m_itemSize);
        row->setItemData(pressed->getItemData());
        m_container->addChild(row);
        ++builtRows;
        return row;
    }

    using MyScrollView::dragEditedItem;
    using MyScrollView::m_dragging;
    using MyScrollView::m_maxInset;
    using MyScrollView::m_minInset;
    using MyScrollView::m_scrollDistance;
    using MyScrollView::onLongPressTick;

    int builtRows = 0;

private:
    ProbeList() = default;
};

class ListTest : public WidgetTest {
protected:
    static constexpr float kRowHeight = 20;
    static constexpr float kViewWidth = 300;
    static constexpr float kViewHeight = 200;
    // The list's lower-left corner in the window.
    static constexpr float kLeft = 100;
    static constexpr float kBottom = 100;

    // A vertical list in the scene with the rows (text "row<i>"), laid out.
    ProbeList* makeList(int rows, engine::extension::ScrollView::Direction direction =
                                      engine::extension::ScrollView::Direction::VERTICAL)
    {
        ProbeList* list = ProbeList::create(engine::Size(kViewWidth, kViewHeight), unsigned(kRowHeight));
        list->setPosition(kLeft, kBottom);
        list->setDirection(direction);
        list->setItemSize(engine::Size(kViewWidth, kRowHeight));
        scene->addChild(list);
        for (int i = 0; i < rows; ++i)
            addRow(list, "row" + std::to_string(i));
        list->relayout(false);
        return list;
    }

    ScrollViewItem* addRow(MyScrollView* list, const std::string& text,
                           const engine::Size& size = engine::Size(kViewWidth, kRowHeight))
    {
        ScrollViewItem* row = ScrollViewItem::create(size);
        row->setAnchorPoint(engine::Vec2(0, 0.5f));
        row->setText(text);
        row->setClickCallback([this](ScrollViewItem* clicked) { clicks.push_back(clicked->getText()); });
        row->setLongPressCallback([this](ScrollViewItem* held) { longPresses.push_back(held->getText()); });
        list->addItem(row);
        return row;
    }

    // The texts of the list's rows in list order.
    static std::vector<std::string> order(const MyScrollView* list)
    {
        std::vector<std::string> texts;
        for (ScrollViewItem* row : list->getItems())
            texts.push_back(row->getText());
        return texts;
    }

    // The window point at the middle of row i as laid out at the current
    // offset (rows of kRowHeight from the content's top).
    static engine::Vec2 rowPoint(MyScrollView* list, int i)
    {
        ScrollViewItem* row = list->getItems()[size_t(i)];
        return row->getParent()->convertToWorldSpace(
            engine::Vec2(row->getPositionX() + 10, row->getPositionY()));
    }

    // Shows the list's first rows.
    static void showTop(MyScrollView* list)
    {
        list->setContentOffset(engine::Vec2(0, list->minContainerOffset().y), false);
    }

    std::vector<std::string> clicks;
    std::vector<std::string> longPresses;
};

#pragma once

#include "floater/ui/Container.h"

#include <string>

namespace floater::kit {

// The pictures of a vertical scroll bar.
struct ScrollBarImages {
    std::string thumbNormal;
    std::string thumbHot;
    std::string thumbPushed;
    std::string track;
};

// A vertical list of rows ("ListContainerElement") that scrolls within its
// area. Its vertical scroll bar exists only while enabled.
class ListUI : public Container {
public:
    ListUI() : Container(Flow::Vertical) {}

    std::string getClass() const override { return "List"; }
    void setAttribute(const std::string& name, const std::string& value, float factor) override;
    void setManager(PaintManager* manager) override;

    // Creates (vertical) or drops the vertical scroll bar; a new bar takes
    // the window's default scroll bar pictures.
    virtual void enableScrollBar(bool vertical, bool horizontal);
    // Shows or hides the bar that exists.
    virtual void showScrollBar(bool show, bool ignored);
    bool hasVerticalScrollBar() const { return m_hasScrollBar; }
    bool isScrollBarVisible() const { return m_scrollBarVisible; }
    const ScrollBarImages& getScrollBarImages() const { return m_scrollBarImages; }
    void setScrollBarImages(const ScrollBarImages& images) { m_scrollBarImages = images; }

    // Scroll position and range, vertical in y; positions are kept within
    // the range.
    KitPoint getScrollPos() const { return m_scrollPos; }
    KitPoint getScrollRange() const { return m_scrollRange; }
    void setScrollPos(KitPoint pos);

    void setPos(const KitRect& pos) override;
    // A wheel notch moves the list by one line; the rest goes to the parent.
    void doEvent(const KitEvent& event) override;

    // A double click on a row: "itemactivate" from the row. A press on a
    // row: "selectchanged" from the list when it picks another row.
    int getCurSel() const { return m_curSel; }
    void selectItem(int index);

private:
    static constexpr int kLineSize = 8;

    bool m_hasScrollBar = false;
    bool m_scrollBarVisible = true;
    ScrollBarImages m_scrollBarImages;
    KitPoint m_scrollPos;
    KitPoint m_scrollRange;
    int m_curSel = -1;
};

// One row of a list: a stack container that reports presses and double
// clicks to its list.
class ListContainerElement : public Container {
public:
    std::string getClass() const override { return "ListContainerElement"; }
    void doEvent(const KitEvent& event) override;
};

}  // namespace floater::kit

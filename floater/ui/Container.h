#pragma once

#include "floater/ui/Control.h"

#include <memory>
#include <vector>

namespace floater::kit {

// A control that holds others and owns them. "Container" stacks its items
// over its whole area; "VerticalLayout" and "HorizontalLayout" put them one
// after the other, fixed lengths first and the rest shared equally.
class Container : public Control {
public:
    enum class Flow { Stack, Vertical, Horizontal };

    explicit Container(Flow flow = Flow::Stack) : m_flow(flow) {}
    ~Container() override;

    std::string getClass() const override;
    void setAttribute(const std::string& name, const std::string& value, float factor) override;
    void setManager(PaintManager* manager) override;

    // Each answers whether it took the item; an item taken is owned, one
    // refused stays the caller's. Removing destroys the item.
    virtual bool add(Control* item);
    virtual bool addAt(Control* item, int index);
    virtual bool remove(Control* item);
    virtual bool removeAt(int index);
    virtual void removeAll();

    int getCount() const { return static_cast<int>(m_items.size()); }
    Control* getItemAt(int index) const;
    int getItemIndex(const Control* item) const;
    const KitRect& getInset() const { return m_inset; }

    void setPos(const KitRect& pos) override;
    Control* findControl(const std::string& name) override;
    Control* findControlAt(KitPoint point) override;

protected:
    // The rectangle left for the items: the position less the inset.
    KitRect innerRect() const;
    // Places the items in the rectangle, moved up by the offset (a list's
    // scroll position); answers the length the flow needs.
    int arrangeItems(const KitRect& area, int offset);

    Flow m_flow;
    KitRect m_inset;
    int m_childPadding = 0;
    std::vector<std::unique_ptr<Control>> m_items;
};

}  // namespace floater::kit

#pragma once

#include "engine/scene/Node.h"

// The container of a MyScrollView: every row is its child. Its visit draws
// only the children that lie inside the list's view along the axis the list
// scrolls, and tells each row whether it was drawn, so that a list of
// thousands of rows costs what its visible rows cost.
class ScrollViewBG : public engine::Node {
public:
    // Cull modes: the list's direction.
    enum CullMode { kCullHorizontal = 0, kCullVertical = 1, kCullBoth = 2 };
    // Sub-modes of kCullBoth: which scroll bars are shown.
    enum CullSubMode { kOnlyVerticalBar = 0, kOnlyHorizontalBar = 1, kNoBar = 2, kBothBars = 3 };

    static ScrollViewBG* create();

    virtual engine::Size getViewSize() const { return m_viewSize; }
    virtual void setViewSize(const engine::Size& size) { m_viewSize = size; }
    virtual int getCullMode() const { return m_cullMode; }
    virtual void setCullMode(int mode) { m_cullMode = mode; }
    virtual int getCullSubMode() const { return m_cullSubMode; }
    virtual void setCullSubMode(int mode) { m_cullSubMode = mode; }

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform, uint32_t parentFlags) override;

    // Whether the child, placed in the view by its position plus the
    // container's, lies inside the view by the current cull mode.
    bool isChildInView(const engine::Node* child) const;

protected:
    ScrollViewBG() = default;

private:
    engine::Size m_viewSize;
    int m_cullMode = kCullHorizontal;
    int m_cullSubMode = kNoBar;
};

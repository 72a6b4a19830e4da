#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>

class MyScrollView;
class ScrollViewItem;

// The demo order entry's choice of order kind: two rows (market, limit)
// whose tags are 0 and 1. At most one lives at a time; it removes itself a
// frame after it hides, so getInstance answers null again. Main thread
// only.
class SelectTransctionPanel : public PopuPanelBase {
public:
    using RowCallback = std::function<void(ScrollViewItem* row)>;

    static constexpr float kRowHeight = 45;

    static SelectTransctionPanel* create(const engine::Color3B& colour, const engine::Size& size,
                                         const RowCallback& callback);
    // The live one, or null.
    static SelectTransctionPanel* getInstance() { return s_instance; }

    void showPanel() override;
    void hidePanel() override;

protected:
    SelectTransctionPanel();
    ~SelectTransctionPanel() override;

    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, const RowCallback& callback);
    // A vertical list of the size with rows of the height at (x, y), z 1.
    MyScrollView* addList(MyScrollView* list, const engine::Vec2& position, float rowHeight);

    MyScrollView* m_list = nullptr;

private:
    static SelectTransctionPanel* s_instance;
};

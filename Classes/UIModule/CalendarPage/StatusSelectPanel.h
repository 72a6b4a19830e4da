#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>

class ScrollViewItem;
class StatusSelectScrollView;

// The calendar's status popup: the list of statuses the release badges speak
// of, at most two ticked. The choice lives in the calendar store while the
// popup shows and goes to the settings when it closes; the popup removes
// itself a frame later. Main thread only.
class StatusSelectPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 0;
    static constexpr float kRowHeight = 35;

    // Autoreleased; null when it cannot be made.
    static StatusSelectPanel* create(const engine::Color3B& colour, const engine::Size& size);

    // Run with the pressed row after every press in the list.
    void setCallback(std::function<void(ScrollViewItem* row)> callback) { m_change = std::move(callback); }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void hidePanel() override;
    // It stays where the page put it.
    void centerInWindow(int /*width*/, int /*height*/) override {}

    StatusSelectScrollView* getList() const { return m_list; }

private:
    StatusSelectPanel() = default;
    bool initStatus(const engine::Color3B& colour, const engine::Size& size);

    StatusSelectScrollView* m_list = nullptr;
    std::function<void(ScrollViewItem* row)> m_change;
    bool m_closed = false;
};

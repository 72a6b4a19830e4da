#pragma once

#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>

class MyScrollView;

// The notice on take-profit and stop-loss orders: a title and a body in a
// list that scrolls when the body is taller, starting at the title. Closed
// by Esc or a press outside it, which runs its opener's close callback; it
// goes in the next frame. At most one exists. Main thread only.
class BusinessNotification : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr float kWidth = 480;
    static constexpr float kHeight = 500;
    static constexpr int kZOrder = 8880;

    // Opens the notice unless one is open; the callback (when given) runs
    // when the notice that exists then is hidden. An opener makes the notice
    // its own: it closes, without the callback, when the opener goes.
    static void showPanel(const std::function<void()>& callback, PopuPanelBase* opener = nullptr);
    // A new notice centred on the popup layer, shown; null when it cannot
    // be made.
    static BusinessNotification* showNew();
    static BusinessNotification* create();
    // The open notice, or null.
    static BusinessNotification* getInstance() { return s_instance; }

    void hidePanel() override;
    void onWindowResized(float, float) override {}

    MyScrollView* getList() const { return m_list; }

protected:
    BusinessNotification();
    ~BusinessNotification() override;
    bool init() override;

private:
    MyScrollView* m_list = nullptr;
    bool m_removing = false;

    static BusinessNotification* s_instance;
};

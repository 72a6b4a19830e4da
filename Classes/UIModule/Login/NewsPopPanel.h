#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/Login/SignInListeners.h"

#include <string>

struct UserNewsItem;

// The pop-up that shows the waiting bulletins one after another: kind name,
// caption, title, content and a button reading "nextNews" while more wait,
// else "btnClose". It keeps the id of the bulletin it shows, never the
// item; when the server deletes that bulletin the pop-up goes on to the next
// waiting one, or hides. It never lands over an open dialog: the bulletins
// wait until none is open. One at most, in the popup layer, removed when
// it hides. Main thread only.
class NewsPopPanel : public PopuPanelBase {
public:
    static constexpr int kContentTag = 111;
    static constexpr int kKindTag = 98461;
    static constexpr int kCaptionTag = 98451;
    static constexpr int kTitleTag = 98471;
    static constexpr int kTextTag = 98431;
    static constexpr int kIconTag = 558745;
    static constexpr int kButtonTag = 1122;
    static constexpr int kButtonLabelTag = 1;

    // Seconds between two looks for the dialogs' end.
    static constexpr float kWaitSeconds = 0.25f;

    // Nothing while no bulletin waits; opens the pop-up with the next one
    // (once no dialog shows), or tells the open one that more wait.
    static void showNext();
    static NewsPopPanel* getCurrent() { return s_current; }
    // The open pop-up to the middle of a window of that size.
    static void setCenter(float width, float height);

    const std::string& getNewsId() const { return m_newsId; }

    void hidePanel() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

protected:
    NewsPopPanel() = default;
    ~NewsPopPanel() override;

private:
    static NewsPopPanel* create();
    bool init() override;
    // Fills and lays out the panel for the item; null hides it.
    void showNews(const UserNewsItem* item);
    void refreshButton();
    void onButton();
    // The server deleted a bulletin: when it was the shown one, the next
    // waiting one shows, or none.
    void onNewsRemoved();

    std::string m_newsId;
    SignInListeners m_listeners;
    static NewsPopPanel* s_current;
};

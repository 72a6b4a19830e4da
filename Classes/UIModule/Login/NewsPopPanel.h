#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>

struct UserNewsItem;

// The pop-up that shows the waiting bulletins one after another: kind name,
// caption, title, content and a button reading "nextNews" while more wait,
// else "btnClose". It keeps the id of the bulletin it shows, never the
// item, so a bulletin removed meanwhile leaves it nothing to point at. One
// at most, in the popup layer, removed when it hides. Main thread only.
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

    // Nothing while no bulletin waits; opens the pop-up with the next one,
    // or tells the open one that more wait.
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

    std::string m_newsId;
    static NewsPopPanel* s_current;
};

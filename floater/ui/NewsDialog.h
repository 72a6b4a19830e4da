#pragma once

#include "floater/data/SkinBase.h"
#include "floater/ui/PaintManager.h"

#include <memory>
#include <string>

class MainProgramLink;
class NewsDelegate;

namespace floater::kit {
class KitWindow;
}

// The news popup: a 300 x 170 window that slides in at the bottom right of
// the work area, shows one item's time and text for a while and slides out
// again. A click on its body opens the item in the main program (or starts
// the main program with it). Its slide runs on the kit timer of
// "newsContent", one step every 30 ms. Main thread only.
class NewsDialog : public floater::kit::NotifyReceiver, public SkinBase {
public:
    static constexpr int TIMER_NEWS_SLIDE = 28;
    static constexpr int kStepMs = 30;
    static constexpr int kDefaultDisplayLimit = 200;
    // Steps after an accepted click during which further clicks are ignored.
    static constexpr int kClickGuardSteps = 50;
    static constexpr const char* kWindowClass = "NewsDialog";
    static constexpr const char* kLayout = "skin2/news_frame.xml";

    enum State { Placing = 0, SlidingIn = 1, SlidingOut = 2, Shown = 3, Closing = 4, Created = 5 };

    // Builds the controls from the skin archive's layout; the window comes
    // with setWindow.
    NewsDialog(float dpiFactor, MainProgramLink* mainProgram);
    ~NewsDialog() override;

    floater::kit::PaintManager& paintManager() { return m_manager; }
    // Takes the window made for the paint manager.
    void setWindow(std::unique_ptr<floater::kit::KitWindow> window);
    floater::kit::KitWindow* window() const { return m_window.get(); }

    void setDelegate(NewsDelegate* delegate) { m_delegate = delegate; }
    NewsDelegate* getDelegate() const { return m_delegate; }

    void setContent(const std::string& id, const std::wstring& time, const std::wstring& content, int kind,
                    bool bold);
    void applySkin() override;
    // Starts the slide in from one width right of the resting place.
    void placeWindow();
    void setDisplayLimit(int steps);
    void startClose();
    // A release of the button at the point of the window.
    void onNewsClick(floater::kit::KitPoint point);
    // Tells the delegate and closes the window; the owner deletes the
    // dialog later.
    void close(int returnCode);

    void notify(const floater::kit::KitNotify& msg) override;

    State getState() const { return m_state; }
    int getShownSteps() const { return m_shownSteps; }
    int getDisplayLimit() const { return m_displayLimit; }
    const std::string& getNewsId() const { return m_newsId; }
    floater::kit::KitPoint getTarget() const { return {m_targetX, m_targetY}; }
    bool isClosed() const { return m_closed; }

private:
    void onWindowInit();
    void onTimer();

    floater::kit::PaintManager m_manager;
    std::unique_ptr<floater::kit::KitWindow> m_window;
    MainProgramLink* m_mainProgram;
    NewsDelegate* m_delegate = nullptr;
    int m_shownSteps = 0;
    int m_displayLimit = kDefaultDisplayLimit;
    int m_targetX = 0;
    int m_targetY = 0;
    State m_state = Created;
    std::string m_newsId;
    int m_clickSteps = 0;
    bool m_clicked = false;
    bool m_closed = false;
};

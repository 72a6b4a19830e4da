#pragma once

#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/director/SubWindow.h"

#include <vector>

namespace engine {
class Event;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Layer;
class Node;
class Sprite;
class Touch;
}  // namespace engine
class CalendarPage;
class CaptionPanel;
class DockedPanel;
class LangLabelButton;
class LeftPanelMaster;
class NewsFlash;
class QuoteWall;
class TradingArea;
class WatchList;

// The small second top-level window of mini-window mode: a caption band
// with the window buttons, a row of five tabs (favourites, news, calendar,
// trading area, quote wall) and below them the content area, which the
// dock host with its docked panels or the quote wall fills. The dock host,
// its panels and the quote wall move between this window and the main
// scene when the mode changes; they are moved, never made again. Closing
// the window only hides it. It draws its own scene with its own tooltip and
// takes the popups and notices that open in mini-window mode. One per
// process, made on first use. Main thread only.
class MiniWindow : public engine::SubWindow, public ShowTipsNode, public WidgetMiniWindow {
public:
    // Tab tags; a tab's tag is the left-panel type it opens.
    enum TabTag { kFavoritesTab = 0, kNewsTab = 1, kCalendarTab = 2, kQuoteWallTab = 3, kTradingTab = 4 };
    static constexpr int kTabCount = 5;

    // Native window limits and the size of a first start, in pixels.
    static constexpr float kDefaultWidth = 510;
    static constexpr float kDefaultHeight = 600;
    static constexpr float kMaxWidth = 1920;
    static constexpr float kMaxHeight = 1040;

    // z-orders in the root layer.
    static constexpr int kTabZOrder = 1;
    static constexpr int kTabLineZOrder = 5;
    static constexpr int kQuoteWallZOrder = 8878;
    static constexpr int kDockZOrder = 8879;
    static constexpr int kDimmedZOrder = 9999;
    static constexpr int kCaptionZOrder = 10001;
    static constexpr int kTabLineTag = 2002;
    // In the main scene, where the dock host and the quote wall go back.
    static constexpr int kMainDockZOrder = 4;
    static constexpr int kMainQuoteWallZOrder = 3;
    // The calendar's reminder popup, which does not move with the mode.
    static constexpr int kReminderPopupTag = 512487;

    // Points of interface scale 1.
    static constexpr float kCaptionHeight = 25;
    static constexpr float kTabHeight = 30;
    static constexpr float kTabGap = 2;
    static constexpr float kTabMargin = 50;
    static constexpr float kCaptionButtonsWidth = 180;
    static constexpr float kDockedPanelWidth = 380;
    static constexpr float kDockHeightMargin = 110;
    static constexpr float kPanelHeightMargin = 135;

    static constexpr uint8_t kDimmedOpacity = 150;
    static constexpr float kDimSeconds = 0.3f;
    static constexpr float kSwitchGuardSeconds = 0.5f;
    static constexpr int kTouchPriority = -999;
    static constexpr float kNoticeSeconds = 5;

    // The window, made and built on first use; null (and tried again next
    // time) when its native window cannot be made.
    static MiniWindow* getInstance();
    static bool exists();
    // The window when it was made, else null; never makes it.
    static MiniWindow* ifMade();
    // Closes the window for good (the program's end and tests).
    static void destroyInstance();

    // ---- the window

    // The native window hidden; in mini-window mode the news and calendar
    // flags go off and the quote wall hides; the main scene subscribes again.
    void hide() override;
    // hide() as the program ends, the main window left off the screen.
    void hideAtExit() override;
    // Shown and re-skinned; the first show of the process puts it at the
    // screen's top-left corner.
    void show() override;
    // Closing the window only hides it.
    void requestClose() override;
    // Minimising takes the window off the screen alone: the panels and
    // their flags stay for its return. Standing in for the main window it
    // goes to the taskbar, as the main window would, and the main window
    // stays away: restoring brings back this window at its size.
    void minimize() override;
    // The native window hidden, nothing else.
    void hideWindowOnly();
    // Closes the front auto-close popup of this window that the touch
    // misses; never takes the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void applySkin() override;

    // ---- the content

    // Lays the window out for its current size and stores that size
    // divided by the interface scale.
    void relayout();
    // Presses the tab of a left-panel type as a click does (a press
    // toggles); nothing for another type.
    void showPanel(int type) override;
    // The tab of every shown docked panel selected and its left-column
    // button on; with none shown the favourites tab is pressed.
    void syncTabs();
    void onTabClicked(LangLabelButton* tab);
    // The content area darkens to 150 over 0.3 s under the caption buttons
    // (on) or clears (off).
    void setDimmed(bool on) override;
    // Enters or leaves mini-window mode, moving the dock host, its panels
    // and the quote wall; a second call within 0.5 s does nothing. The
    // director's main-view flag follows the mode, and the main window
    // leaves the screen while this window stands in for it.
    void setMiniMode(bool on, bool withPanel) override;
    bool isSwitchGuarded() const { return m_switchGuard; }

    // ---- what the rest of the program asks of it

    engine::Size getSize() const override { return getWinSize(); }
    // The native window at the size (pixels), kept within the window's
    // limits and where it stands.
    void resize(const engine::Size& size) override;
    // The size within the native window's limits.
    static engine::Size clampedSize(const engine::Size& size);
    engine::Scene* getScene() override { return m_scene; }
    engine::Layer* getRootLayer() const { return m_root; }
    QuoteWall* getQuoteWallLayer() const { return m_quoteWall; }
    LeftPanelMaster* getLeftPanelMaster() const { return m_dockHost; }
    NewsFlash* getNewsPanel() const { return m_news; }
    CalendarPage* getCalendarView() const { return m_calendar; }
    WatchList* getFavoritePanel() const { return m_favorites; }
    TradingArea* getTransactionMaster() const { return m_trading; }
    const std::vector<LangLabelButton*>& getTabs() const { return m_tabs; }
    CaptionPanel* getCaptionPanel() const { return m_captionPanel; }
    engine::Sprite* getDimmer() const { return m_dimmer; }
    engine::Sprite* getTopBand() const { return m_topBand; }
    const engine::Size& getCreationSize() const { return m_creationSize; }

private:
    MiniWindow();
    ~MiniWindow() override;

    bool init();
    void buildContent();
    void buildTabs();
    void listenToWindow();
    // The docked panel of a tab (null for the quote wall's or a panel that
    // does not exist).
    DockedPanel* panelOfTab(int tag) const;
    // The quote wall hidden and the left column's quote-wall button off.
    void hideQuoteWall();
    // The dock host shown when it holds a shown panel.
    void showDockHost();
    // Every docked panel marked for its window and sized to the dock's
    // width at its height; news, calendar and trading keep their visibility,
    // favourites hide.
    void prepareMovedPanels(bool inMainWindow);
    void enterMiniMode(bool withPanel);
    void leaveMiniMode(bool withPanel);
    void releaseSwitchGuard(float elapsed);
    // In mini-window mode the main window is off the screen while this
    // window is on it or minimised (then with a taskbar entry of its own);
    // whenever this window goes otherwise, the main window comes back, so
    // the program is never left without a window to reach.
    void followMainWindow();
    bool standsInForMainWindow() const;
    // hide(), and the main window back unless the program is ending.
    void hideWindow(bool mainBack);
    // Null when the window holds no tab of the tag.
    LangLabelButton* tabByTag(int tag) const;

    QuoteWall* m_quoteWall = nullptr;
    engine::Layer* m_root = nullptr;
    engine::Scene* m_scene = nullptr;
    engine::Size m_creationSize;
    std::string m_title;
    std::vector<LangLabelButton*> m_tabs;
    LeftPanelMaster* m_dockHost = nullptr;
    WatchList* m_favorites = nullptr;
    NewsFlash* m_news = nullptr;
    CalendarPage* m_calendar = nullptr;
    TradingArea* m_trading = nullptr;
    engine::Sprite* m_dimmer = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::EventListenerCustom* m_resizeListener = nullptr;
    CaptionPanel* m_captionPanel = nullptr;
    engine::Sprite* m_topBand = nullptr;
    engine::Sprite* m_tabLine = nullptr;
    bool m_switchGuard = false;
    bool m_shownBefore = false;
    bool m_minimizing = false;
    // The main window is off the screen because of this window.
    bool m_mainHidden = false;
};

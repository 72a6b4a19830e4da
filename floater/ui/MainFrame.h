#pragma once

#include "floater/data/QuotesDelegate.h"
#include "floater/data/SkinBase.h"
#include "floater/ui/BorderDelegate.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/NewsDelegate.h"
#include "floater/ui/PaintManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CQuotesUI;
class MainProgramLink;
class NewsDialog;
class BorderDialog;
class TrayMenu;

namespace os {
class TrayIcon;
}

namespace floater::kit {
class KitWindow;
}

// The floater's main window: the quote rows of the favourites or of the
// main program's chart symbols, the news popups, the window messages of the
// main program and the opening of a row's symbol there. Every timer runs on
// the control "logo". Main thread only.
class MainFrame : public floater::kit::NotifyReceiver,
                  public floater::kit::ControlFactory,
                  public QuotesDelegate,
                  public NewsDelegate,
                  public BorderDelegate,
                  public SkinBase {
public:
    static constexpr int TIMER_RESPONSE_PUMP = 18;
    static constexpr int TIMER_QUOTE_PUMP = 1;
    static constexpr int TIMER_LAUNCH_GUARD = 30;
    static constexpr int TIMER_NEWS_SHOW = 29;
    static constexpr int TIMER_REDOCK = 31;
    enum DockSide { DockNone = 0, DockTop = 1, DockLeft = 2, DockRight = 3 };
    static constexpr unsigned MSG_FLOATER_RELOAD_FAVORITES = 1026;
    static constexpr unsigned MSG_FLOATER_CLOSE = 1027;
    static constexpr unsigned MSG_FLOATER_RELOAD_CHART_WINDOWS = 1033;
    static constexpr int TRAY_DOUBLE_CLICK = 515;
    static constexpr int TRAY_RIGHT_PRESS = 516;
    // The tray menu's commands.
    static constexpr int IDM_TRAY_AUTOSTART = 4004;
    static constexpr int IDM_TRAY_NEWS_POPUP = 4005;
    static constexpr int IDM_TRAY_OPEN_MAIN = 40003;
    static constexpr int IDM_TRAY_EXIT = 40002;
    static constexpr const char* kTrayTip = "Quorvan浮动报价";
    static constexpr const char* kTrayPicture = "trayIcon.png";
    // Steps a popup stays once another item waits.
    static constexpr int kNewsLimitWhenQueued = 120;
    // The opacity slider goes no lower (percent).
    static constexpr int kMinOpacity = 40;
    static constexpr const char* kWindowClass = "QuorvanFloater";
    static constexpr const char* kLayout = "skin2/main_frame.xml";

    // Makes the native window of a popup for its paint manager.
    using WindowMaker = std::function<std::unique_ptr<floater::kit::KitWindow>(floater::kit::PaintManager*)>;

    // Builds the controls from the skin archive's layout; the window comes
    // with setWindow. The strips of the edge docking get their windows from
    // stripWindowMaker (none without it).
    MainFrame(float dpiFactor, MainProgramLink* mainProgram, WindowMaker newsWindowMaker,
              WindowMaker stripWindowMaker = nullptr);
    ~MainFrame() override;

    floater::kit::PaintManager& paintManager() { return m_manager; }
    void setWindow(std::unique_ptr<floater::kit::KitWindow> window);
    floater::kit::KitWindow* window() const { return m_window.get(); }

    // The top-right corner 30 pixels (times the factor) inside the work
    // area's.
    void placeWindow();
    void initWindow();
    void setWindowSize(int width, int height);
    void applyWindowSize(int width, int height);
    void expand();
    void putAway();
    void updateNewCode(const std::vector<std::string>& keys);
    void updateQuoteList(bool force);
    std::wstring getQuoteIcon(const std::string& code, const std::string& exchange);
    // A double click on a row of the list.
    void openSymbol(floater::kit::Control* sender);
    void onClose();
    void UpdateNewsShow();
    // The main program's window messages; always 0.
    int64_t handleCustomMessage(unsigned message);

    // Builds the tray menu (its windows from menuWindowMaker), the autostart
    // item saying whether the entry is set, and adds the icon with its
    // picture and tip when one is given. Whether a tray docked the icon.
    bool createTrayIcon(os::TrayIcon* icon, WindowMaker menuWindowMaker);
    // A mouse message of the tray icon with the pointer's screen position:
    // a double click ends the docking, shows the window and brings the main
    // program forward (the floater right below it) when it runs; a right
    // press opens the tray menu there.
    void onTrayIcon(int mouseMessage, floater::kit::KitPoint cursor = {});
    // The tray menu's answer (0 when it was dismissed).
    void onTrayCommand(int command);
    // Gives the tray menu's items the texts of their states in the language
    // in force.
    void updateTrayTexts();
    TrayMenu* trayMenu() const { return m_trayMenu.get(); }

    // Moves the clocks of the window and its popup on, paints both and lets
    // a closed popup go.
    void advance(int64_t ms);
    bool isClosed() const { return m_closed; }
    // How long the windows may wait until a timer of theirs falls due; -1
    // when none runs. The pumps' timers do not count: what they pump wakes
    // the loop, which then calls pumpArrivals.
    int64_t untilNextTimer() const;
    // Hands on the quotes and HTTP responses that arrived, as the pumps'
    // timers do.
    void pumpArrivals();
    // Destroys the popup and the window (the floater ends).
    void destroyWindows();

    // The end of a caption drag with the pointer there: near the left or
    // right edge of the screen (all monitors) or its top, the window hides
    // into a strip at that edge.
    void dockToEdge(int cursorX, int cursorY);
    // A new strip at the dock edge, in place of the last one.
    void showBorder();
    // The pointer over the window (any part of it) keeps a docked window in
    // view; leaving it hides the window again after 100 ms.
    void onPointerOver();
    // The page of opacity, top-most and source in place of the list.
    void showSettingsPage(bool on);
    void updateTopMostButtons();
    void updateSourceButtons();
    void applySkin() override;

    void notify(const floater::kit::KitNotify& msg) override;
    floater::kit::Control* createControl(const std::string& tag) override;
    void onQuoteAdded(const std::string& key) override;
    void onQuoteChanged(const std::string& key) override;
    void onNewsClosed() override;
    void onBorderHovered() override;

    NewsDialog* newsPopup() const { return m_newsPopup.get(); }
    CQuotesUI* quoteList() const;
    const std::vector<std::string>& currentKeys() const { return m_currentKeys; }
    bool isExpanded() const { return m_expanded; }
    bool isLaunching() const { return m_launching; }
    int dockSide() const { return m_dockSide; }
    bool isDocked() const { return m_docked; }
    BorderDialog* strip() const;
    bool isSettingsPage() const { return m_settingsPage; }
    bool isTopMost() const { return m_topMost; }
    int opacity() const { return m_opacity; }
    const std::map<std::wstring, std::wstring>& iconCache() const { return m_iconCache; }

private:
    void onButtonClick(floater::kit::Control* sender);
    void onTimer(int id);
    void quoteRowChanged(const std::string& key, bool added);
    void onMouseMove();
    void onMouseLeave();
    void endDocking();
    void closeStrip();
    void setTopMost(bool on);
    void selectSource(int mode);
    void onOpacityChanged(floater::kit::Control* sender);
    void setVisible(const char* name, bool visible);
    int scaled(int length) const;

    floater::kit::PaintManager m_manager;
    std::unique_ptr<floater::kit::KitWindow> m_window;
    MainProgramLink* m_mainProgram;
    WindowMaker m_newsWindowMaker;
    int m_backgroundIndex = 0;
    bool m_expanded = false;
    std::vector<std::string> m_currentKeys;
    std::map<std::wstring, std::wstring> m_iconCache;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
    std::unique_ptr<NewsDialog> m_newsPopup;
    // A popup that has closed, deleted on the next advance (never from
    // inside its own handling).
    std::unique_ptr<NewsDialog> m_closedPopup;
    bool m_launching = false;
    int m_expandedHeight = 0;
    // The height last asked of the window until it has it (0 then).
    int m_requestedHeight = 0;
    bool m_topMost = true;
    bool m_closed = false;
    // The list's mode when it was last built; -1 before the first call.
    int m_rememberedMode = -1;
    WindowMaker m_stripWindowMaker;
    // The strip's window outlives the strip, which uses it to its end.
    struct Strip {
        std::unique_ptr<floater::kit::KitWindow> window;
        std::unique_ptr<BorderDialog> dialog;
    };
    Strip m_strip;
    // A strip that has closed, deleted on the next advance.
    Strip m_closedStrip;
    // Sizes the strip's window before the strip's own controls exist.
    floater::kit::PaintManager m_stripSizing;
    int m_dockSide = DockNone;
    floater::kit::KitPoint m_dockPos{-1, -1};
    bool m_docked = false;
    bool m_settingsPage = false;
    int m_opacity = 100;
    std::unique_ptr<TrayMenu> m_trayMenu;
    // What the autostart item names: the entry as it was at start, or as the
    // last switch that succeeded left it.
    bool m_autostartOn = false;
    bool m_autostartSwitched = false;
    WindowMaker m_menuWindowMaker;
};

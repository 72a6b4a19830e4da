/*
 * Implements the popup, chart window, layout and chart menu interfaces in memory, so that shell
 * code can run without the real ones. ShellFakes owns the fakes and registers their addresses with
 * ShellNeighbours and WorldNeighbours, through which the code under test reaches them. Tests steer
 * the answers through public flags and fields, then read back the recorded strings, pointers and
 * counters. Nothing here empties those records, so they grow as long as the fake lives. Panes
 * whose names are recorded are cast to FakePane unchecked, so tests must pass FakePane objects.
 */
#pragma once

#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/PopupNeighbours.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"
#include "UIModule/GeneralModule/FakePane.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Node.h"

#include <map>
#include <utility>
#include <string>
#include <vector>

// Stand-ins for the parts of the program that the main scene, the background
// layer, the popup layer and the world scene call; each notes what it was
// asked, in order.

// Popups are plain popup bases; what the layer asks of them is noted as
// text.
class FakePopups : public PopupPanels {
public:
    // What createPopup was asked for, with the touch priority read right after creation; a later
    // change of the popup's priority does not show here.
    struct Made {
        PopupKind kind;
        engine::Size size;
        int touchPriority;
    };

    // Gives back the reference that makeExisting took with retain. Popups from the create methods
    // are not retained by the fake, so there is nothing to release for them.
    ~FakePopups() override
    {
        for (auto& entry : existing)
            entry.second->release();
    }

    PopuPanelBase* createPopup(PopupKind kind, const engine::Color3B& colour, const engine::Size& size) override
    {
        // A refusal returns before anything is recorded, so made and kinds hold only popups really
        // handed out. The flag affects this method alone, not the other create methods.
        if (refuse)
            return nullptr;
        PopuPanelBase* popup = PopuPanelBase::create(colour, size, false);
        made.push_back({kind, size, popup->getTouchPriority()});
        // The key is a bare address that keeps no popup alive. If a new popup gets the address of
        // a deleted one, its kind replaces the old entry.
        kinds[popup] = kind;
        return popup;
    }
    PopuPanelBase* createAddAlertPanel(const engine::Color3B& colour, const engine::Size& size,
                                       const std::string& code) override
    {
        // An empty code gives null and leaves no note, which lets a test reach the caller's
        // handling of a missing panel.
        if (code.empty())
            return nullptr;
        calls.push_back("addAlert " + code);
        // This panel goes into neither made nor kinds, so madeOf and popupOf do not see it; the
        // note in calls is its only trace.
        return PopuPanelBase::create(colour, size, false);
    }
    PopuPanelBase* createIndicatorSetting(ChartPane*, IndicatorBase*, int type) override
    {
        // Type 99 is the one for which this fake makes no panel and no note; type 3, say, is noted
        // as "indicatorSetting 3".
        if (type == 99)
            return nullptr;
        calls.push_back("indicatorSetting " + std::to_string(type));
        return PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(10, 10), false);
    }
    PopuPanelBase* findPopup(PopupKind kind) override
    {
        // Looks only in existing: a popup from createPopup is not found here unless the test also
        // puts it in that map.
        auto found = existing.find(kind);
        return found != existing.end() ? found->second : nullptr;
    }
    bool isLayoutTemplateListOpen() override { return layoutListOpen; }

    void updateWarnRow(PopuPanelBase*, uint32_t warnId) override
    {
        calls.push_back("updateWarnRow " + std::to_string(warnId));
    }
    void removeWarnRow(PopuPanelBase*, uint32_t warnId) override
    {
        calls.push_back("removeWarnRow " + std::to_string(warnId));
    }
    void clearList(PopuPanelBase*) override { calls.push_back("clearList"); }
    void onPriceUpdate(PopuPanelBase*, const std::string& code, const QuoteRecord&) override
    {
        calls.push_back("onPriceUpdate " + code);
    }
    void showModify(PopuPanelBase*, const WarnInfo& alert) override
    {
        calls.push_back("showModify " + std::to_string(alert.warnId));
    }
    // Appends one fixed code and keeps what the caller had in the list, so the code can be
    // recognised in whatever the caller builds from it. The request itself is not noted.
    void getActiveOrder(PopuPanelBase*, std::vector<std::string>& codes) override { codes.push_back("ALERT.CODE"); }
    void requestInformation(PopuPanelBase*, const std::string& code, const std::string& exchange) override
    {
        calls.push_back("requestInformation " + code + " " + exchange);
    }
    void refreshUserNews(PopuPanelBase*) override { calls.push_back("refreshUserNews"); }
    // Keeps only the latest pane for each popup and does not show the popup.
    void openForChart(PopuPanelBase* popup, ChartPane* pane) override { openedFor[popup] = pane; }
    void showNextBulletin() override { calls.push_back("showNextBulletin"); }
    void clearWaitingBulletins() override { calls.push_back("clearWaitingBulletins"); }

    // A popup of the kind that exists already, held by the fake.
    PopuPanelBase* makeExisting(PopupKind kind)
    {
        PopuPanelBase* popup = PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(10, 10), false);
        // This reference keeps the popup alive although no parent holds it; the destructor's
        // release matches it.
        popup->retain();
        existing[kind] = popup;
        return popup;
    }
    // The popup of that kind made last; null when none was.
    PopuPanelBase* popupOf(PopupKind kind) const
    {
        PopuPanelBase* found = nullptr;
        for (const auto& entry : kinds) {
            if (entry.second == kind)
                found = entry.first;
        }
        return found;
    }
    // Each comparison adds 0 or 1, so popups of kinds A, B and A give 2 for A. Refused requests
    // are not counted, since they never reach made.
    size_t madeOf(PopupKind kind) const
    {
        size_t count = 0;
        for (const Made& popup : made)
            count += popup.kind == kind;
        return count;
    }

    bool refuse = false;
    bool layoutListOpen = false;
    std::vector<Made> made;
    std::map<PopuPanelBase*, PopupKind> kinds;
    std::map<PopupKind, PopuPanelBase*> existing;
    std::vector<std::string> calls;
    std::map<PopuPanelBase*, ChartPane*> openedFor;
};

// The pane pool; the panes are the test's.
class FakePanePool : public ChartWindows {
public:
    void createWindowPool(WorldScene*) override { calls.push_back("createWindowPool"); }
    ChartPane* getCurrentChartWindow() override { return current; }
    // Leaves no note in calls: a test sees the selection in current, which getCurrentChartWindow
    // then returns.
    void selectWindow(ChartPane* pane) override { current = pane; }
    void addStock(const std::string& code, ChartPane* pane) override
    {
        // The pane is optional here: its name is added only when one is given, and a null pane
        // leaves just the code.
        calls.push_back("addStock " + code + (pane != nullptr ? " " + static_cast<FakePane*>(pane)->name : ""));
    }
    bool openStock(const std::string& code, const engine::Vec2&) override
    {
        // Noted before the answer is chosen, so a refused opening appears in calls as well.
        calls.push_back("openStock " + code);
        return !refuseOpening;
    }
    bool removeStock(ChartPane* pane, bool save) override
    {
        // The pane must not be null, as its name is read at once. The panes list stays unchanged
        // even on success, so a test that needs the pane gone must take it out itself.
        calls.push_back(std::string("removeStock ") + static_cast<FakePane*>(pane)->name + (save ? " saved" : ""));
        return !refuseRemoval;
    }
    void getAllWindows(std::vector<ChartLayoutSource*>& windows) override
    {
        // Adds to the caller's list without clearing it.
        windows.insert(windows.end(), panes.begin(), panes.end());
    }
    void saveAllDrawingTools() override { calls.push_back("saveAllDrawingTools"); }
    void resetAllWindows() override { calls.push_back("resetAllWindows"); }
    void refreshOrderMarkers() override { calls.push_back("refreshOrderMarkers"); }
    void showWindowPanels() override { calls.push_back("showWindowPanels"); }
    void hideWindowPanels() override { calls.push_back("hideWindowPanels"); }
    void setTrackingCross(bool on) override { calls.push_back(std::string("setTrackingCross ") + (on ? "1" : "0")); }
    void refreshAllWindows() override { calls.push_back("refreshAllWindows"); }
    void requestAllLatestHistory() override { calls.push_back("requestAllLatestHistory"); }
    void collectPaneSymbols(std::vector<std::string>& codes) override
    {
        codes.insert(codes.end(), paneSymbols.begin(), paneSymbols.end());
    }
    void updateTickPanels(const std::string& code, const TickPanelList&, const TickPanelList&, uint32_t value) override
    {
        // Only the code and the number are noted; the contents of the two tick lists leave no
        // trace.
        calls.push_back("updateTickPanels " + code + " " + std::to_string(value));
    }
    void onDrawingToolKey(int keyCode) override { calls.push_back("toolKey " + std::to_string(keyCode)); }
    // The second argument is dropped, so two calls that differ only there give the same note.
    void onKey(int keyCode, int) override { calls.push_back("key " + std::to_string(keyCode)); }
    void onViewAction(int action) override { calls.push_back("viewAction " + std::to_string(action)); }
    void copyChartInfo() override { calls.push_back("copyChartInfo"); }
    void captureSelectedWindow() override { calls.push_back("captureSelectedWindow"); }
    void exportSelectedCsv() override { calls.push_back("exportSelectedCsv"); }
    int countShownWindows() const override { return int(panes.size()); }
    ChartPane* getShownWindow(int index) const override
    {
        // The bounds are checked before the element is touched: with two panes, -1 and 2 both give
        // null. The run-time cast also gives null for a layout source that is not a chart pane.
        return index >= 0 && index < int(panes.size()) ? dynamic_cast<ChartPane*>(panes[size_t(index)]) : nullptr;
    }

    ChartPane* current = nullptr;
    bool refuseOpening = false;
    bool refuseRemoval = false;
    std::vector<ChartLayoutSource*> panes;
    // What collectPaneSymbols gives.
    std::vector<std::string> paneSymbols;
    std::vector<std::string> calls;
};

// The chart layouts: what was brought into view.
class FakeLayouts : public ChartLayouts {
public:
    void setLayout(int id, bool createWindows) override
    {
        // Layout 4 with windows to create is noted as "setLayout 4 create", without them as
        // "setLayout 4".
        calls.push_back("setLayout " + std::to_string(id) + (createWindows ? " create" : ""));
    }
    void layoutChartWindows(bool, float, bool) override
    {
        // The hook is optional, and calling an empty std::function would throw, hence the check.
        if (onLayout)
            onLayout();
    }
    bool showChartWindow(ChartPane* pane, bool) override
    {
        // Reports success for whatever pane it is given; shown keeps the order and any repeats.
        shown.push_back(pane);
        return true;
    }
    void setFullScreenWindow(ChartPane* pane) override
    {
        // A null pane is allowed and noted as "none".
        calls.push_back(std::string("fullScreen ") + (pane != nullptr ? static_cast<FakePane*>(pane)->name : "none"));
    }
    void reorderChartWindows(const std::vector<StockButton*>&, ChartPane*) override {}
    void restoreLayout() override { ++restored; }
    void layoutFullScreenWindow(float, float, float) override {}
    void fitFullScreenWindow(float) override {}
    // Answers from the flag alone: panes passed to showChartWindow do not turn it on, so the test
    // must set it.
    bool hasShownWindows() const override { return shownWindows; }

    // Whether the layouts say panes show, and what each layout of the panes
    // does besides.
    bool shownWindows = false;
    std::function<void()> onLayout;
    std::vector<ChartPane*> shown;
    int restored = 0;
    std::vector<std::string> calls;
};

// The chart menu as a plain node that notes the pane it is shown for.
class FakeChartMenu : public engine::Node, public ChartMenuPopup {
public:
    static FakeChartMenu* create(const engine::Size& itemSize)
    {
        auto* menu = new FakeChartMenu();
        menu->init();
        menu->setContentSize(itemSize);
        // Hands over the reference from new: whoever wants to keep the menu must add it to a
        // parent or retain it.
        menu->autorelease();
        return menu;
    }
    engine::Node* getNode() override { return this; }
    void showForPane(ChartPane* pane, const engine::Vec2&) override
    {
        setVisible(true);
        // Stays set after hideMenu, so whether the menu is open must be read from the node's
        // visibility, not from this pointer.
        shownFor = pane;
        shows.push_back(pane);
    }
    std::string getSymbolCode() const override { return symbolCode; }
    void hideMenu(bool) override { setVisible(false); }

    ChartPane* shownFor = nullptr;
    // Every pane it was shown for, in order.
    std::vector<ChartPane*> shows;
    std::string symbolCode;
};

// The chart windows' popups: the menu above, and plain popup bases for the
// jump to a time, noting the pane each opened for.
class FakeChartPopups : public ChartPopups {
public:
    ChartMenuPopup* createChartMenu(const engine::Size& itemSize) override
    {
        ++menusMade;
        // Remembers only the newest menu and does not retain it, so the pointer is good only while
        // something else holds the menu.
        return menu = FakeChartMenu::create(itemSize);
    }
    PopuPanelBase* createJumpToTime() override
    {
        return PopuPanelBase::create(engine::Color3B::WHITE, engine::Size(320, 420), false);
    }
    void openJumpToTime(PopuPanelBase* popup, ChartPane* pane) override
    {
        // Really shows the popup, so code that looks at the panel's state afterwards finds it as
        // showPanel left it.
        popup->showPanel();
        jumpsOpened.emplace_back(popup, pane);
    }

    FakeChartMenu* menu = nullptr;
    int menusMade = 0;
    std::vector<std::pair<PopuPanelBase*, ChartPane*>> jumpsOpened;
};

// Registers every fake for the life of the object.
struct ShellFakes {
    // The members are fully built before this body runs, so the registered addresses belong to
    // usable fakes.
    ShellFakes()
    {
        ShellNeighbours::setPopups(&popups);
        ShellNeighbours::setChartPopups(&chartPopups);
        WorldNeighbours::setCharts(&charts);
        WorldNeighbours::setLayouts(&layouts);
    }
    // Runs before the members are destroyed, so the neighbours do not keep the address of a dead
    // fake. It sets null rather than an earlier registration, so only one ShellFakes should live
    // at a time.
    ~ShellFakes()
    {
        ShellNeighbours::setPopups(nullptr);
        ShellNeighbours::setChartPopups(nullptr);
        WorldNeighbours::setCharts(nullptr);
        WorldNeighbours::setLayouts(nullptr);
    }
    // A copy would not be registered itself, yet its destructor would unregister the original's
    // fakes.
    ShellFakes(const ShellFakes&) = delete;
    ShellFakes& operator=(const ShellFakes&) = delete;

    FakePopups popups;
    FakeChartPopups chartPopups;
    FakePanePool charts;
    FakeLayouts layouts;
};

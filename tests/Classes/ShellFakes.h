#pragma once

#include "Classes/PopupNeighbours.h"
#include "Classes/ShellNeighbours.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Node.h"

#include <map>
#include <string>
#include <vector>

// Stand-ins for the parts of the program that the main scene, the background
// layer and the popup layer call; each notes what it was asked, in order.

// Keeps nodes alive for the fake's life, as their real owners would.
class HeldNodes {
public:
    ~HeldNodes()
    {
        for (engine::Node* node : m_nodes)
            node->release();
    }
    engine::Node* make()
    {
        engine::Node* node = engine::Node::create();
        node->retain();
        m_nodes.push_back(node);
        return node;
    }

private:
    std::vector<engine::Node*> m_nodes;
};

class FakeWorld : public ShellWorldScene {
public:
    engine::Node* getNode() override { return node; }
    void confirmExit() override { calls.push_back("confirmExit"); }
    void setHidden(bool hidden) override { calls.push_back(std::string("setHidden ") + (hidden ? "1" : "0")); }
    void setSceneInputEnabled(bool enabled) override
    {
        calls.push_back(std::string("setSceneInputEnabled ") + (enabled ? "1" : "0"));
    }
    void showChartWindow(engine::Node* chartWindow) override { shownCharts.push_back(chartWindow); }
    void showNoInformationTip() override { calls.push_back("showNoInformationTip"); }

    engine::Node* node = nullptr;
    std::vector<std::string> calls;
    std::vector<engine::Node*> shownCharts;
};

// Popups are plain nodes; what the layer asks of them is noted as text.
class FakePopups : public PopupPanels {
public:
    struct Made {
        PopupKind kind;
        engine::Size size;
        int touchPriority;
    };

    engine::Node* createPopup(PopupKind kind, const engine::Color3B&, const engine::Size& size) override
    {
        if (refuse)
            return nullptr;
        engine::Node* popup = engine::Node::create();
        popup->setContentSize(size);
        made.push_back({kind, size, touchPriority});
        kinds[popup] = kind;
        return popup;
    }
    engine::Node* createAddAlertPanel(const engine::Color3B&, const engine::Size& size, const std::string& code) override
    {
        if (code.empty())
            return nullptr;
        engine::Node* popup = engine::Node::create();
        popup->setContentSize(size);
        calls.push_back("addAlert " + code);
        return popup;
    }
    engine::Node* createIndicatorSetting(engine::Node*, engine::Node*, int type) override
    {
        if (type == 99)
            return nullptr;
        calls.push_back("indicatorSetting " + std::to_string(type));
        return engine::Node::create();
    }
    engine::Node* createFavGroupPicker(void* request) override
    {
        calls.push_back("favGroup " + *static_cast<std::string*>(request));
        return engine::Node::create();
    }
    engine::Node* findPopup(PopupKind kind) override
    {
        auto found = existing.find(kind);
        return found != existing.end() ? found->second : nullptr;
    }
    bool isLayoutTemplateListOpen() override { return layoutListOpen; }

    void showPanel(engine::Node* popup) override
    {
        popup->setVisible(true);
        shown.push_back(popup);
    }
    void hidePanel(engine::Node* popup) override
    {
        popup->setVisible(false);
        hidden.push_back(popup);
    }
    void centerInWindow(engine::Node* popup, int width, int height) override
    {
        popup->setPosition(float(width / 2), float(height / 2));
    }
    void setPositionInWindow(engine::Node* popup, const engine::Vec2& point) override { popup->setPosition(point); }
    void setDefaultTouchPriority(int priority) override { touchPriority = priority; }

    void showWithCallback(engine::Node* addStock, const std::function<void(const std::string&)>& onChosen) override
    {
        addStock->setVisible(true);
        chosen = onChosen;
    }
    void getVisibleCodes(engine::Node*, std::vector<std::string>& codes) override
    {
        codes.insert(codes.end(), visibleCodes.begin(), visibleCodes.end());
    }
    void showChartMenu(engine::Node* menu, engine::Node* chartWindow, const engine::Vec2&) override
    {
        menu->setVisible(true);
        menuChart = chartWindow;
    }
    std::string getChartMenuSymbol(engine::Node*) override { return menuSymbol; }
    void updateWarnRow(engine::Node*, uint32_t warnId) override { calls.push_back("updateWarnRow " + std::to_string(warnId)); }
    void clearList(engine::Node*) override { calls.push_back("clearList"); }
    void onPriceUpdate(engine::Node*, const std::string& code, const QuoteRecord&) override
    {
        calls.push_back("onPriceUpdate " + code);
    }
    void getActiveOrder(engine::Node*, std::vector<std::string>& codes) override { codes.push_back("ALERT.CODE"); }
    void requestInformation(engine::Node*, const std::string& code, const std::string& exchange) override
    {
        calls.push_back("requestInformation " + code + " " + exchange);
    }
    void refreshUserNews(engine::Node*) override { calls.push_back("refreshUserNews"); }
    void openForChart(engine::Node* popup, engine::Node* chartWindow) override { openedFor[popup] = chartWindow; }
    void showNextBulletin() override { calls.push_back("showNextBulletin"); }
    void clearWaitingBulletins() override { calls.push_back("clearWaitingBulletins"); }

    // The popup of that kind made last; null when none was.
    engine::Node* popupOf(PopupKind kind) const
    {
        engine::Node* found = nullptr;
        for (const auto& entry : kinds) {
            if (entry.second == kind)
                found = entry.first;
        }
        return found;
    }
    size_t madeOf(PopupKind kind) const
    {
        size_t count = 0;
        for (const Made& popup : made)
            count += popup.kind == kind;
        return count;
    }

    bool refuse = false;
    bool layoutListOpen = false;
    int touchPriority = -140;
    std::vector<Made> made;
    std::map<engine::Node*, PopupKind> kinds;
    std::map<PopupKind, engine::Node*> existing;
    std::vector<engine::Node*> shown;
    std::vector<engine::Node*> hidden;
    std::vector<std::string> calls;
    std::vector<std::string> visibleCodes;
    std::function<void(const std::string&)> chosen;
    engine::Node* menuChart = nullptr;
    std::string menuSymbol;
    std::map<engine::Node*, engine::Node*> openedFor;
};

class FakeCharts : public ChartWindows {
public:
    engine::Node* getCurrentChartWindow() override { return current; }
    void addStock(const std::string& code, engine::Node* chartWindow) override
    {
        calls.push_back("addStock " + code + (chartWindow != nullptr ? " " + chartWindow->getName() : ""));
    }
    void saveDrawingTools(engine::Node* chartWindow) override { calls.push_back("saveDrawingTools " + chartWindow->getName()); }
    void resetDrawingState(engine::Node* chartWindow) override
    {
        calls.push_back("resetDrawingState " + chartWindow->getName());
    }
    void addIndicator(engine::Node* chartWindow, int type) override
    {
        calls.push_back("addIndicator " + chartWindow->getName() + " " + std::to_string(type));
    }
    std::string getSymbolKey(engine::Node*) override { return symbolKey; }

    engine::Node* current = nullptr;
    std::string symbolKey;
    std::vector<std::string> calls;
};

// Registers every fake for the life of the object.
struct ShellFakes {
    ShellFakes()
    {
        ShellNeighbours::setWorld(&world);
        ShellNeighbours::setPopups(&popups);
        ShellNeighbours::setCharts(&charts);
    }
    ~ShellFakes()
    {
        ShellNeighbours::setWorld(nullptr);
        ShellNeighbours::setPopups(nullptr);
        ShellNeighbours::setCharts(nullptr);
    }
    ShellFakes(const ShellFakes&) = delete;
    ShellFakes& operator=(const ShellFakes&) = delete;

    FakeWorld world;
    FakePopups popups;
    FakeCharts charts;
};

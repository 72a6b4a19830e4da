#pragma once

#include "Classes/DataBase/ChartLayoutSource.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "engine/core/Color3B.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The parts of a pane that come later, as fakes that note what the pane asks
// of them. Each holds the node it gives the pane.
class FakePart {
public:
    FakePart() : m_node(engine::Node::create()) { m_node->retain(); }
    virtual ~FakePart() { m_node->release(); }
    FakePart(const FakePart&) = delete;
    FakePart& operator=(const FakePart&) = delete;
    engine::Node* node() const { return m_node; }

    std::vector<std::string> calls;

private:
    engine::Node* m_node;
};

class FakeDrawingTools : public DrawingToolManager {
public:
    void saveDrawingTools(bool alsoServer) override { calls.push_back(alsoServer ? "save server" : "save"); }
    void startDrawing(int type) override { calls.push_back("start " + std::to_string(type)); }
    void onServerFileResponse(const std::string& body) override { serverFiles.push_back(body); }
    int writeTools(std::string& stream) override
    {
        stream = changed;
        return changedCount;
    }
    void loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries) override
    {
        calls.push_back("list " + std::to_string(version) + " " + std::to_string(entries.size()));
    }
    void loadLocalFile() override { calls.push_back("local"); }
    void onUploadReply(uint64_t version) override { calls.push_back("uploaded " + std::to_string(version)); }
    void onModifyDone(uint64_t version) override { calls.push_back("modified " + std::to_string(version)); }
    void onDeleteReply(uint64_t version) override { calls.push_back("deleted " + std::to_string(version)); }
    void triggerWarn(const WarnInfo&) override { calls.push_back("trigger"); }
    void updateWarn(const WarnInfo&) override { calls.push_back("update warn"); }
    void removeWarn(uint32_t id) override { calls.push_back("remove warn " + std::to_string(id)); }
    void initWarn() override { calls.push_back("init warn"); }
    void removeDrawToolByType(int type) override { calls.push_back("remove type " + std::to_string(type)); }

    std::vector<std::string> calls;
    std::vector<std::string> serverFiles;
    std::string changed;
    int changedCount = 0;
};

class FakeKLineView : public DrawingKLine, public FakePart {
public:
    engine::Node* getNode() override { return node(); }
    void setViewSize(const engine::Size& size) override
    {
        viewSize = size;
        node()->setContentSize(size);
    }
    void setNodes(std::vector<KLineNode*>* list) override { nodes = list; }
    void resetView() override { calls.push_back("reset"); }
    void setMinutesPerBar(int value) override { minutes = value; }
    int getMinutesPerBar() const override { return minutes; }
    void setChartPeriod(int value) override { period = value; }
    int getChartPeriod() const override { return period; }
    void onPeriodChanged() override { calls.push_back("period changed"); }
    void setChartType(int) override {}
    void setLoadingMarkerColour(const engine::Color3B& colour) override { marker = colour; }
    void setCrosshairEnabled(bool enabled) override { crosshair = enabled; }
    void applyViewSettings(bool, bool, bool) override {}
    void setColourSwapped(bool) override {}
    void setCandleColor(const engine::Color4F&, int index) override { calls.push_back("candle " + std::to_string(index)); }
    void setSelected(bool) override {}
    void setEventsEnabled(bool) override {}
    void showView() override {}
    void hideView() override {}
    bool isShowingLatestBar() const override { return latest; }
    void scrollToFraction(float fraction) override { calls.push_back("scroll " + std::to_string(fraction)); }
    void refreshAskBid() override {}
    void updateLastPrice(float price, bool) override { lastPrice = price; }
    const std::vector<KLineNode*>& getVisibleNodes() const override { return visible; }
    void onBarsAdded(int, bool) override { ++loads; }
    void onBarPushed(KLineNode*, bool) override { ++pushes; }
    bool jumpToTime(uint32_t) override { return false; }
    void setTopIndicator(IndicatorBase* indicator) override { top = indicator; }
    void initMarOrderInfo() override { calls.push_back("orders"); }
    void loadInfoTemplates() override {}
    void refreshCalendarNews() override {}
    void onKey(int, int) override {}
    void onToolBarButton(int) override {}
    DrawingToolManager* getDrawingToolManager() override { return &tools; }

    engine::Size viewSize;
    std::vector<KLineNode*>* nodes = nullptr;
    int minutes = 0;
    int period = -1;
    engine::Color3B marker;
    bool crosshair = false;
    bool latest = false;
    float lastPrice = 0;
    std::vector<KLineNode*> visible;
    int loads = 0;
    int pushes = 0;
    IndicatorBase* top = nullptr;
    FakeDrawingTools tools;
};

class FakeIndicator : public IndicatorBase, public FakePart {
public:
    FakeIndicator(float ratio, bool overlay) : ratio(ratio), overlay(overlay) {}
    engine::Node* getNode() override { return node(); }
    bool isOverlay() const override { return overlay; }
    float getHeightRatio() const override { return ratio; }
    void setViewSize(const engine::Size& size) override { viewSize = size; }
    void setNeighbours(IndicatorBase* newBelow, IndicatorBase* newAbove) override
    {
        below = newBelow;
        above = newAbove;
    }
    void onShow() override {}
    void onHide() override {}

    float ratio;
    bool overlay;
    engine::Size viewSize;
    IndicatorBase* below = nullptr;
    IndicatorBase* above = nullptr;
};

class FakeRightPanel : public ChartRightPanel, public FakePart {
public:
    engine::Node* getNode() override { return node(); }
    void resize(const engine::Size& size) override { node()->setContentSize(size); }
    void setStock(StockInfo*) override {}
    void onAdvanceQuote() override { ++quotes; }
    bool isTickPanelShown() const override { return true; }
    void setShowTickPanel(bool) override {}
    void setColourSwapped(bool) override {}
    void updateTicks(const TickPanelList&, const TickPanelList&, uint32_t) override {}
    void clear() override {}

    int quotes = 0;
};

class FakeGauge : public EmptyPercentage, public FakePart {
public:
    engine::Node* getNode() override { return node(); }
    void layout(float, float) override {}
    void setTradeable(bool) override {}
    void setLongShortRatio(uint32_t first, uint32_t second) override
    {
        calls.push_back("ratio " + std::to_string(first) + " " + std::to_string(second));
    }
    void setColourSwapped(bool) override {}
    void setEventsEnabled(bool) override {}
    void refresh() override {}
    void applySkin() override {}
};

// The symbol tabs: a tab per pane, made as the strip would.
class FakeTabs : public StockButtonPanel {
public:
    StockButton* addWindowButton(ChartWindow*, const std::string& name, float, float) override
    {
        StockButton* button = StockButton::create();
        if (button != nullptr)
            button->retain();
        added.push_back(name);
        return button;
    }
    void removeWindowButton(StockButton* button) override
    {
        ++removed;
        button->release();
    }
    void selectButton(StockButton*) override { ++selected; }

    std::vector<std::string> added;
    int removed = 0;
    int selected = 0;
};

// A pane as the settings saved it.
class SavedPane : public ChartLayoutSource {
public:
    SavedPane(const ChartLayoutTemplate& record) : m_record(record) {}
    void fillLayoutTemplate(ChartLayoutTemplate& record) override { record = m_record; }
    bool isSelectedWindow() const override { return false; }

private:
    ChartLayoutTemplate m_record;
};

inline ChartLayoutTemplate savedRecord(const std::string& code, bool inUse)
{
    ChartLayoutTemplate record;
    record.code = code;
    record.inUse = inUse;
    return record;
}

// The settings keep the records and the layout as a save left them.
inline void saveLayout(const std::vector<ChartLayoutTemplate>& records, int layout)
{
    std::vector<SavedPane> saved(records.begin(), records.end());
    std::vector<ChartLayoutSource*> sources;
    for (SavedPane& pane : saved)
        sources.push_back(&pane);
    SettingData* settings = SettingData::getInstance();
    ASSERT_TRUE(settings->setWindowsLayout(&sources, layout));
    settings->layutType.set(layout);
}

// Registers makers of the fakes for the panes made from now on; the fakes
// live as long as the kit.
class FakeChartParts {
public:
    FakeChartParts()
    {
        ChartNeighbours::klineView = [this](ChartWindow& pane) { return make(views, pane); };
        ChartNeighbours::rightPanel = [this](ChartWindow& pane) { return make(rightPanels, pane); };
        ChartNeighbours::gauge = [this](ChartWindow& pane) { return make(gauges, pane); };
        ChartNeighbours::setTabs(&tabs);
    }
    ~FakeChartParts()
    {
        ChartNeighbours::klineView = nullptr;
        ChartNeighbours::rightPanel = nullptr;
        ChartNeighbours::gauge = nullptr;
        ChartNeighbours::setTabs(nullptr);
    }
    FakeChartParts(const FakeChartParts&) = delete;
    FakeChartParts& operator=(const FakeChartParts&) = delete;

    FakeKLineView& viewOf(const ChartWindow* pane) { return *views.at(pane); }
    FakeGauge& gaugeOf(const ChartWindow* pane) { return *gauges.at(pane); }

    std::map<const ChartWindow*, std::unique_ptr<FakeKLineView>> views;
    std::map<const ChartWindow*, std::unique_ptr<FakeRightPanel>> rightPanels;
    std::map<const ChartWindow*, std::unique_ptr<FakeGauge>> gauges;
    FakeTabs tabs;

private:
    template <class Part>
    static Part* make(std::map<const ChartWindow*, std::unique_ptr<Part>>& parts, ChartWindow& pane)
    {
        auto& part = parts[&pane];
        part = std::make_unique<Part>();
        return part.get();
    }
};

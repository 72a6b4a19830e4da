#pragma once

#include "Classes/DataBase/ChartLayoutSource.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/ChartWindow/KLineAxisMarks.h"
#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "engine/core/Color3B.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The parts of a pane that come later, as fakes that note what the pane asks
// of them. Each holds the node it gives the pane.
class FakePart {
public:
    // The extra reference keeps the node alive after the pane has removed it, so node() stays
    // valid for the life of the fake. The destructor gives it back.
    FakePart() : m_node(engine::Node::create()) { m_node->retain(); }
    virtual ~FakePart() { m_node->release(); }
    // A copy would share the node without a reference of its own and release it a second time.
    FakePart(const FakePart&) = delete;
    FakePart& operator=(const FakePart&) = delete;
    engine::Node* node() const { return m_node; }

    std::vector<std::string> calls;

private:
    engine::Node* m_node;
};

// Writes many of the calls as short texts into one list, so that a test can check their arguments
// and their order together. The queries answer from the fields below, which a test may change at
// any time.
class FakeDrawingTools : public KLineDrawingTools {
public:
    void saveDrawingTools(bool alsoServer) override { calls.push_back(alsoServer ? "save server" : "save"); }
    bool startDrawing(int type) override
    {
        calls.push_back("start " + std::to_string(type));
        return true;
    }
    bool canStartAction() override { return canStart; }
    // The value of the assignment is the new state, so the first call returns true here, and false
    // for the lock, which starts as true.
    bool toggleAllVisible() override { return allShown = !allShown; }
    bool toggleAllLocked() override { return allLocked = !allLocked; }
    bool isAllShown() const override { return allShown; }
    bool isAllLocked() const override { return allLocked; }
    void removeAllDrawings() override { calls.push_back("remove all"); }
    void setColorInverted(bool inverted) override { colourSwapped = inverted; }
    void onServerFileResponse(bool received, const std::string& body) override
    {
        // A failed request is noted as "(none)", which keeps it apart from a file that arrived
        // empty.
        serverFiles.push_back(received ? body : "(none)");
    }
    int writeTools(std::string& stream) override
    {
        // The text and the count are set separately by the test; nothing checks that they agree.
        // By default there is no text and a count of 0.
        stream = changed;
        return changedCount;
    }
    void loadServerList(uint32_t version, const std::map<uint64_t, std::string>& entries) override
    {
        // Keeps the number of entries, not their contents: version 3 with two entries is noted as
        // "list 3 2".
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
    int toolTypeAt(const engine::Vec2&) const override { return hoverType; }
    bool onMouseDown(const engine::Vec2& point) override
    {
        // Noted before the answer, so presses that the tools turn down are listed as well.
        presses.push_back(point);
        return takesPresses;
    }
    bool onDrag(const engine::Vec2&) override { return takesPresses; }
    bool onMouseUp(const engine::Vec2&) override { return takesPresses; }
    void onHover(const engine::Vec2&) override { ++hovers; }
    void deselectAll() override { calls.push_back("left"); }
    bool isBusy() const override { return busy; }
    void updateToolsX(float originX, float spacing) override
    {
        toolsOriginX = originX;
        toolsSpacing = spacing;
    }
    void updateToolsY(float, float, float) override {}
    // Adds up over calls: two rebinds of 3 and 2 bars leave 5.
    void rebindToBars(int addedCount) override { rebound += addedCount; }
    void drawTools(const engine::Mat4&, uint32_t, ShapeGathering&) override {}
    void update(float) override {}
    // Infinity means that no work is ever due, so the fake never gives the pane a reason to wake
    // up for it.
    float secondsUntilWork() const override { return std::numeric_limits<float>::infinity(); }
    void resize(int, int) override {}
    int getForecastBarCount() const override { return forecastBars; }
    // Without forecast bars it returns false and leaves high and low as the caller had them, so a
    // caller must look at the result first.
    bool getForecastRange(float& high, float& low) const override
    {
        if (forecastBars == 0)
            return false;
        high = forecastHigh;
        low = forecastLow;
        return true;
    }
    void onKey(int) override {}
    void onTipConfirm() override { calls.push_back("tip confirm"); }
    void onTipBuildKline() override { calls.push_back("tip build"); }
    void setPeriodKey(int value) override { minutes = value; }
    void beginLoad() override {}
    void enablePropertyBar() override {}
    void disablePropertyBar() override {}
    void resetState() override {}

    std::vector<std::string> calls;
    std::vector<std::string> serverFiles;
    std::vector<engine::Vec2> presses;
    int hoverType = 0;
    std::string changed;
    int changedCount = 0;
    bool takesPresses = false;
    bool canStart = true;
    bool busy = false;
    float toolsOriginX = 0;
    float toolsSpacing = 0;
    int rebound = 0;
    int hovers = 0;
    bool allShown = false;
    bool allLocked = true;
    bool colourSwapped = false;
    int minutes = 0;
    int forecastBars = 0;
    float forecastHigh = 0;
    float forecastLow = 0;
};

// Calculates nothing. Setters keep the last value, repeated passes are counted, and calls whose
// order or argument matters are collected in lists.
class FakeIndicator : public IndicatorPane, public FakePart {
public:
    FakeIndicator(float ratio, bool overlay, int type = 0) : ratio(ratio), overlay(overlay), type(type) {}
    engine::Node* getNode() override { return node(); }
    bool isOverlay() const override { return overlay; }
    int getType() const override { return type; }
    float getHeightRatio() const override { return ratio; }
    void setHeightRatio(float value) override { ratio = value; }
    void getLineSettings(std::vector<IndicatorLineSetting>& out) const override { out = lines; }
    void setIndex(int value) override { index = value; }
    // Keeps the address and never reads through it, so a test can check which list the pane handed
    // over. The list itself stays with its owner.
    void setVisibleNodes(const std::vector<KLineNode*>* nodes) override { visibleNodes = nodes; }
    void setNodes(std::vector<KLineNode*>* nodes) override { storeNodes = nodes; }
    void computeAll() override { ++computed; }
    void computeBar(KLineNode* node) override { barsComputed.push_back(node); }
    void resetScale() override { ++scaleResets; }
    void playSweep(float x) override { sweeps.push_back(x); }
    bool setProductCode(const std::string& code) override
    {
        // The code is noted even when the answer is a refusal, so a test can see that the pane
        // asked.
        productCodes.push_back(code);
        return servesSymbols;
    }
    void clearLines() override { ++linesCleared; }
    // Whether the pane let it go while it was still on the pane.
    void leaveKLineView() override { leftWhileOnPane.push_back(node()->getParent() != nullptr); }
    void setViewSize(const engine::Size& size) override
    {
        viewSize = size;
        // The node takes the size too, so that code reading the node's content size agrees with
        // viewSize.
        node()->setContentSize(size);
    }
    void setClearLeft(float width) override { clearLeft = width; }
    void setNeighbours(IndicatorPane* newBelow, IndicatorPane* newAbove) override
    {
        below = newBelow;
        above = newAbove;
    }
    void onShow() override { ++shows; }
    void onHide() override {}
    void applyScale(float, float halfWidth) override { scaledHalfWidth = halfWidth; }
    void computePoints(int, float) override { ++pointPasses; }
    void updateTimeLabels(const std::vector<KLineTimeLabel>& labels) override { timeLabels = labels; }
    void updateValueLabels(KLineNode* node) override { valuesAt = node; }
    void fitTitleRow() override {}

    float ratio;
    bool overlay;
    int type;
    std::vector<IndicatorLineSetting> lines;
    // Stays at -1 until the pane numbers the indicator, which tells "never numbered" from position
    // 0.
    int index = -1;
    const std::vector<KLineNode*>* visibleNodes = nullptr;
    std::vector<KLineNode*>* storeNodes = nullptr;
    int computed = 0;
    std::vector<KLineNode*> barsComputed;
    int scaleResets = 0;
    std::vector<float> sweeps;
    bool servesSymbols = true;
    std::vector<std::string> productCodes;
    int linesCleared = 0;
    int shows = 0;
    std::vector<bool> leftWhileOnPane;
    engine::Size viewSize;
    IndicatorPane* below = nullptr;
    IndicatorPane* above = nullptr;
    float clearLeft = 0;
    float scaledHalfWidth = 0;
    int pointPasses = 0;
    std::vector<KLineTimeLabel> timeLabels;
    KLineNode* valuesAt = nullptr;
};

// The demo account's records that a pane marks on its bars, as a test sets them;
// notes the codes asked for.
class FakeOrderRecords : public ChartOrderRecords {
public:
    // Registers its own address, which is why copying is ruled out. The destructor sets the hook
    // to null and doesn't restore an earlier source, so two of these must not overlap.
    FakeOrderRecords() { ChartNeighbours::setOrderRecords(this); }
    ~FakeOrderRecords() override { ChartNeighbours::setOrderRecords(nullptr); }
    FakeOrderRecords(const FakeOrderRecords&) = delete;
    FakeOrderRecords& operator=(const FakeOrderRecords&) = delete;
    std::vector<DemoOrderReport> demoOrders(const std::string& code) override
    {
        // The same list is returned for every code; a test that cares about the symbol checks what
        // was asked for.
        asked.push_back("demo " + code);
        return demo;
    }

    std::vector<DemoOrderReport> demo;
    std::vector<std::string> asked;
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
    // Fields not set here keep the record's defaults.
    ChartLayoutTemplate record;
    record.code = code;
    record.inUse = inUse;
    return record;
}

// The settings keep the records and the layout as a save left them.
inline void saveLayout(const std::vector<ChartLayoutTemplate>& records, int layout)
{
    // Must be complete before the addresses below are taken, because growing the vector would move
    // its elements. Both lists end with this function, so the settings may use the pointers during
    // the call but not keep them.
    std::vector<SavedPane> saved(records.begin(), records.end());
    std::vector<ChartLayoutSource*> sources;
    for (SavedPane& pane : saved)
        sources.push_back(&pane);
    SettingData* settings = SettingData::getInstance();
    // A failed assertion leaves this function alone: the layout setting below is not written, but
    // the calling test goes on unless it checks for the failure.
    ASSERT_TRUE(settings->setWindowsLayout(&sources, layout));
    settings->layutType.set(layout);
}

// Registers makers of the fakes for the panes made from now on; the fakes
// live as long as the kit.
class FakeChartParts {
public:
    // Both callbacks capture this kit, so it has to stay at one address, and they must be cleared
    // before it goes. Panes that already have their parts are not affected.
    FakeChartParts()
    {
        ChartNeighbours::drawingTools = [this](DrawingKLine&, ChartWindow& pane) {
            auto* made = new FakeDrawingTools;
            // Notes a borrowed pointer by pane. A pane without an entry makes toolsOf throw, and a
            // new pane at a reused address replaces the old entry.
            tools[&pane] = made;
            return made;
        };
        ChartNeighbours::indicator = [this](ChartWindow&, int type, const std::vector<IndicatorLineSetting>& lines) {
            // Unlike the tools, the indicators belong to the kit and the pane gets a bare pointer.
            // Holding each by unique_ptr keeps that pointer valid when the vector grows. Whether
            // one is an overlay is settled here, so later changes to overlayTypes reach just the
            // indicators made after them: type 26 is an overlay by default, type 14 is not.
            indicators.push_back(std::make_unique<FakeIndicator>(0.0f, overlayTypes.count(type) > 0, type));
            indicators.back()->lines = lines;
            // Copied at making; to change the answer of an indicator that exists, set the field on
            // the indicator itself.
            indicators.back()->servesSymbols = servesSymbols;
            return indicators.back().get();
        };
    }
    // The body runs before the members are destroyed, so the indicators are still alive while the
    // panes drop them. In the other order the panes would be left with dangling pointers.
    ~FakeChartParts()
    {
        // Panes that outlive the fakes let go of their indicators first.
        for (ChartWindow* pane : ChartWindow::registry())
            if (!pane->getIndicators().empty())
                pane->removeAllIndicators();
        // From here on the makers would reach into a destroyed kit, so both hooks are emptied.
        ChartNeighbours::drawingTools = nullptr;
        ChartNeighbours::indicator = nullptr;
        if (tabs != nullptr)
            tabs->release();
    }
    FakeChartParts(const FakeChartParts&) = delete;
    FakeChartParts& operator=(const FakeChartParts&) = delete;

    // The view owns them: valid while the pane lives.
    FakeDrawingTools& toolsOf(const ChartWindow* pane) { return *tools.at(pane); }

    std::map<const ChartWindow*, FakeDrawingTools*> tools;
    // Every indicator made, in order; those of the overlay types draw on the
    // K-line view; a technical-levels indicator serves the symbols or not.
    std::vector<std::unique_ptr<FakeIndicator>> indicators;
    std::set<int> overlayTypes{26};
    bool servesSymbols = true;
    // The real strip of symbol tabs, out of any scene; made once the
    // pictures are there.
    void makeTabs()
    {
        // Call this at most once per kit: the destructor releases the one strip that tabs points
        // to then.
        tabs = StockButtonPanel::create(engine::Size(1200, 56));
        ASSERT_NE(tabs, nullptr);
        // Holds the strip without a parent scene; the destructor gives this reference back.
        tabs->retain();
    }
    StockButtonPanel* tabs = nullptr;

    // The panes of the tabs, in tab order.
    std::vector<ChartWindow*> tabPanes() const
    {
        // Needs makeTabs first. A tab whose window isn't a ChartWindow yields a null entry, so
        // positions in the result still match the tabs.
        std::vector<ChartWindow*> panes;
        for (StockButton* tab : tabs->getButtons())
            panes.push_back(dynamic_cast<ChartWindow*>(tab->getChartWindow()));
        return panes;
    }
};

// A pane's features on top of its bars: indicators and the time-sharing
// set, superimposed symbols, layout templates, the commands of the chart
// menu, the jump to a time, drawings and their tip, the alert flash and the
// tick hand-off.

#include "ChartFixture.h"

#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/KLineBar.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindowPopups.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/JumpToTimePanel.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/PoolManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Label.h"
#include "Classes/WorldFakes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Size;
using engine::Vec2;

// Type codes passed to addIndicator. Types 3 and 4 take a share of the pane's height, while 26 is
// an overlay whose ratio stays 0, so tests about heights need both kinds.
constexpr int kMACD = 3;
constexpr int kKDJ = 4;
constexpr int kTCPoint = 26;
// The time of bar 0 in a filled pane, on a whole minute. Bars are 60 seconds apart, so bar n
// starts at this value plus 60 * n.
constexpr uint32_t kFirstBar = 1700000040;

class ChartWindowFeaturesTest : public ChartTest {
protected:
    // Keeps the order of the pane's list, so comparing the result checks the order and the
    // duplicates as well as which types are present.
    static std::vector<int> typesOf(const ChartWindow* pane)
    {
        std::vector<int> types;
        for (const IndicatorPane* indicator : pane->getIndicators())
            types.push_back(indicator->getType());
        return types;
    }

    // Overlays are included with their ratio of 0 rather than skipped, so index i here is index i
    // in the pane's indicator list.
    static std::vector<float> ratiosOf(const ChartWindow* pane)
    {
        std::vector<float> ratios;
        for (const IndicatorPane* indicator : pane->getIndicators())
            ratios.push_back(indicator->getHeightRatio());
        return ratios;
    }

    // Finds the caption by its child name. A missing child, or one of another class, gives an
    // empty string, so the comparison fails instead of the test crashing. The tip itself must
    // exist.
    static std::string tipCaption(const ChartWindow* pane)
    {
        auto* label = dynamic_cast<LangLabelTTF*>(pane->getDrawingTip()->getChildByName("labText"));
        return label != nullptr ? label->getString() : "";
    }
};

// ---- indicators

TEST_F(ChartWindowFeaturesTest, RefusedIndicatorsLeaveTheLayoutAsItWas)
{
    struct Case {
        const char* name;
        std::vector<int> present;
        int added;
        const char* notice; // null: refused without one
    };
    // Ten entries fill the list, so the eleventh is refused whatever its type. Type 30 is part of
    // the time-sharing set, which makes 31 the first value above a type known to be accepted.
    const Case cases[] = {
        {"an eleventh", std::vector<int>(10, kMACD), kKDJ, "tooManyIndex"},
        {"a second TCPOINT", {kTCPoint}, kTCPoint, "onlyAddOne"},
        {"type 0", {}, 0, nullptr},
        {"type 31", {}, 31, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty indicator list in a new pane. The notices are not reset
        // between cases, which is why they are counted as a difference.
        ChartWindow* pane = goldPane();
        // A small explicit ratio keeps room for the view: ten panes at 0.05 take 0.5 of the
        // height. Automatic heights would bring the squeezing rule into a test that is not about
        // it.
        for (int type : c.present)
            ASSERT_NE(pane->addIndicator(type, {}, 0.05f), nullptr) << c.name;
        // Measured after the present indicators are in, so a later difference can only come from
        // the refused one.
        const Size viewSize = pane->getKLineView()->getContentSize();
        const size_t noticesBefore = notices().size();
        EXPECT_EQ(pane->addIndicator(c.added, {}, 0), nullptr) << c.name;
        EXPECT_EQ(typesOf(pane), c.present) << c.name;
        EXPECT_EQ(pane->getKLineView()->getContentSize(), viewSize) << c.name;
        // The count and the text are both needed: the text alone could be left from an earlier
        // notice, and the count alone would accept the wrong message.
        if (c.notice != nullptr) {
            ASSERT_EQ(notices().size(), noticesBefore + 1) << c.name;
            EXPECT_EQ(notices().back(), c.notice) << c.name;
        } else {
            EXPECT_EQ(notices().size(), noticesBefore) << c.name;
        }
        pane->removeFromParent();
    }
}

// Covers how a ratio of 0 is resolved. A new sub-pane normally gets 0.2. If that would take the
// total past 0.75 it gets 0.15 instead, and that 0.15 is collected in equal parts from the
// indicators already present.
TEST_F(ChartWindowFeaturesTest, AutomaticHeightsSqueezeThePresentSubPanesPastThreeQuarters)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> present; // type, ratio given (0 automatic)
        std::vector<float> after;                   // every ratio once one more is added
    };
    // In the fourth case 0.6 + 0.2 = 0.8 is past 0.75, so each of the three gives 0.15 / 3 = 0.05
    // and drops to 0.15. Beside an overlay the divisor is 4, so each sub-pane gives only 0.0375
    // and ends at 0.1625. With a given 0.5 the total is 0.7, and nothing is squeezed.
    const Case cases[] = {
        {"the first", {}, {0.2f}},
        {"a second", {{kMACD, 0}}, {0.2f, 0.2f}},
        {"a fourth past 0.75", {{kMACD, 0}, {kKDJ, 0}, {kMACD, 0}}, {0.15f, 0.15f, 0.15f, 0.15f}},
        // Overlays count among the n that share the 0.15 but keep their
        // own ratio.
        {"beside an overlay", {{kTCPoint, 0}, {kMACD, 0}, {kKDJ, 0}, {kMACD, 0}},
         {0, 0.2f - 0.0375f, 0.2f - 0.0375f, 0.2f - 0.0375f, 0.15f}},
        {"a given ratio", {{kMACD, 0.5f}}, {0.5f, 0.2f}},
    };
    for (const Case& c : cases) {
        ChartWindow* pane = goldPane();
        for (const auto& [type, ratio] : c.present)
            ASSERT_NE(pane->addIndicator(type, {}, ratio), nullptr) << c.name;
        // The added indicator goes to the end of the list, so its ratio is the last entry of the
        // expected values.
        ASSERT_NE(pane->addIndicator(kKDJ, {}, 0), nullptr) << c.name;
        const std::vector<float> ratios = ratiosOf(pane);
        // Has to stop the test on a mismatch, because the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(ratios.size(), c.after.size()) << c.name;
        // Feeds the check on the view's height: the pane is 500 high and 36 is kept back. With one
        // sub-pane at 0.2 the view gets 0.8 * 500 - 36 = 364.
        float total = 0;
        for (size_t i = 0; i < ratios.size(); ++i) {
            EXPECT_NEAR(ratios[i], c.after[i], 1e-5) << c.name << " " << i;
            total += ratios[i];
        }
        // The K-line view takes what the sub-panes leave.
        EXPECT_NEAR(pane->getKLineView()->getContentSize().height, (1 - total) * 500 - 36, 1) << c.name;
        pane->removeFromParent();
    }
}

TEST_F(ChartWindowFeaturesTest, IndicatorsFollowTheBarsOfTheirPane)
{
    ChartWindow* pane = goldPane();
    fill(pane, 5);
    // The fixture supplies fake indicators that record the calls they receive. The cast is
    // unchecked, so it relies on the pane getting its indicators from there.
    auto* indicator = static_cast<FakeIndicator*>(pane->addIndicator(kMACD, {}, 0));
    ASSERT_NE(indicator, nullptr);
    KLineBar bar;
    // The time of the last of the five bars. The first push therefore lands on an existing bar and
    // the second, 60 seconds later, on a new one, so both kinds of push are covered.
    bar.time = kFirstBar + 4 * 60;
    bar.open = bar.high = bar.low = bar.close = 2310;
    for (int push = 0; push < 2; ++push) {
        pane->onKLinePush(bar);
        // One computation per push, no more and no fewer. The assertion also protects the back()
        // call on the next line from an empty list.
        ASSERT_EQ(indicator->barsComputed.size(), size_t(push + 1));
        EXPECT_EQ(indicator->barsComputed.back(), pane->getStore().nodes()->back()) << "the pushed bar, live";
        bar.time += 60;
    }

    // The store's calls: bars added, and the bar list replaced.
    const int before = indicator->computed;
    // Called directly in place of the store. The computations are compared as a difference, since
    // adding the indicator has already caused one.
    pane->onBarsFinished(3, true);
    EXPECT_EQ(indicator->computed, before + 1) << "bars added recompute every value";
    // The pointer was already set when the indicator was added. Clearing it first means the check
    // passes only if onStoreReplaced hands the list over again.
    indicator->storeNodes = nullptr;
    pane->onStoreReplaced(pane->getStore().nodes());
    EXPECT_EQ(indicator->storeNodes, pane->getStore().nodes());
}

TEST_F(ChartWindowFeaturesTest, AnIndicatorIsComputedOverTheStoreAndNumberedInTheList)
{
    ChartWindow* pane = goldPane();
    fill(pane, 5);
    // Each setting is a colour index followed by a day count, here colour 2 with 12 days and
    // colour 3 with 26.
    std::vector<IndicatorLineSetting> lines{IndicatorLineSetting(2, 12), IndicatorLineSetting(3, 26)};
    auto* first = static_cast<FakeIndicator*>(pane->addIndicator(kMACD, lines, 0));
    auto* second = static_cast<FakeIndicator*>(pane->addIndicator(kKDJ, {}, 0));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->lines.size(), 2u);
    EXPECT_EQ(first->storeNodes, pane->getStore().nodes());
    // Compared by address: the indicator must refer to the view's own list of visible bars, not to
    // a copy that would go stale when the view moves.
    EXPECT_EQ(first->visibleNodes, &pane->getKLineView()->getVisibleNodes());
    // Adding an indicator to a pane that already has bars computes and shows it exactly once.
    EXPECT_EQ(first->computed, 1);
    EXPECT_EQ(first->shows, 1);
    EXPECT_EQ(first->getNode()->getParent(), pane);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(second->index, 1);

    // With two indicators the valid indexes are 0 and 1. An index on either side of that range is
    // ignored and leaves the list unchanged.
    pane->removeIndicator(5);
    pane->removeIndicator(-1);
    EXPECT_EQ(pane->getIndicators().size(), 2u);
    pane->removeIndicator(0);
    EXPECT_EQ(typesOf(pane), std::vector<int>{kKDJ});
    EXPECT_EQ(second->index, 0) << "renumbered";
    // Removal has two steps: the indicator leaves the list and its node is hidden at once, but the
    // node is detached only when the next frame runs.
    EXPECT_FALSE(first->getNode()->isVisible());
    advance(0);
    EXPECT_EQ(first->getNode()->getParent(), nullptr) << "gone on the next frame";
    EXPECT_EQ(pane->indicatorAt(0), second);
    // An index past the end gives null, so callers can probe without checking the size first.
    EXPECT_EQ(pane->indicatorAt(1), nullptr);
}

// An overlay's value row lives on the K-line view, and the indicator may
// outlive the pane (a pending removal, the frame's pool): every way the pane
// lets an indicator go hands it back its row first, while the view is there.
TEST_F(ChartWindowFeaturesTest, AnIndicatorLeavesTheKLineViewBeforeThePaneLetsItGo)
{
    const struct {
        const char* name;
        std::function<void(ChartWindow*)> letGo;
    } cases[] = {
        {"removed by its index", [](ChartWindow* pane) { pane->removeIndicator(0); }},
        {"removed by its type", [](ChartWindow* pane) { pane->removeIndicatorsOfType(kTCPoint); }},
        {"all removed", [](ChartWindow* pane) { pane->removeAllIndicators(); }},
        {"the pane freed", [](ChartWindow* pane) { pane->removeFromParent(); }},
    };
    // The four ways out share one check, so a new way of dropping indicators from a pane belongs
    // in this table too.
    for (const auto& c : cases) {
        ChartWindow* pane = goldPane();
        auto* overlay = static_cast<FakeIndicator*>(pane->addIndicator(kTCPoint, {}, 0));
        ASSERT_NE(overlay, nullptr) << c.name;
        ASSERT_TRUE(overlay->isOverlay()) << c.name;
        // Only the scene holds the pane now.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        c.letGo(pane);
        // The whole vector is compared, so the overlay must be told to leave exactly once, and
        // while it is still on the pane. A second call would add an entry and fail.
        EXPECT_EQ(overlay->leftWhileOnPane, std::vector<bool>{true}) << c.name;
        // Runs one frame without passing time, so removals still pending are finished before the
        // next case builds its pane.
        advance(0);
    }
}

TEST_F(ChartWindowFeaturesTest, ADraggedBorderTurnsTheSubPaneHeightsIntoRatios)
{
    ChartWindow* pane = goldPane();
    IndicatorPane* overlay = pane->addIndicator(kTCPoint, {}, 0);
    IndicatorPane* lower = pane->addIndicator(kMACD, {}, 0.2f);
    IndicatorPane* upper = pane->addIndicator(kKDJ, {}, 0.2f);
    ASSERT_TRUE(overlay != nullptr && lower != nullptr && upper != nullptr);
    // Stands in for a finished drag by setting the node heights directly. Over a pane height of
    // 500, 50 becomes 0.1 and 150 becomes 0.3.
    lower->getNode()->setContentSize(Size(650, 50));
    upper->getNode()->setContentSize(Size(650, 150));
    // A height of 300 would be a ratio of 0.6 if overlays were counted, so the 0 expected below
    // shows that they are left out.
    overlay->getNode()->setContentSize(Size(650, 300));
    pane->recomputeHeightRatios();
    EXPECT_FLOAT_EQ(lower->getHeightRatio(), 0.1f);
    EXPECT_FLOAT_EQ(upper->getHeightRatio(), 0.3f);
    EXPECT_FLOAT_EQ(overlay->getHeightRatio(), 0) << "an overlay takes no room";
    // The view gets the remainder, 1 - 0.1 - 0.3 = 0.6, not a ratio measured from its own height.
    EXPECT_FLOAT_EQ(pane->getKLineView()->getHeightRatio(), 0.6f);
}

TEST_F(ChartWindowFeaturesTest, TimeSharingSwapsInItsSetAndBringsTheIndicatorsBack)
{
    ChartWindow* pane = goldPane();
    // Line settings and a ratio of 0.3 that differ from the automatic values, so a restored
    // indicator can be told from one created afresh.
    std::vector<IndicatorLineSetting> lines{IndicatorLineSetting(4, 9)};
    ASSERT_NE(pane->addIndicator(kMACD, lines, 0.3f), nullptr);
    ASSERT_NE(pane->addIndicator(kTCPoint, {}, 0), nullptr);
    pane->addSuperimCharWindow(symbol("EURUSD.FXCM"));
    ASSERT_EQ(pane->getSuperimposed().size(), 1u);

    pane->setChartPeriod(ChartPeriods::kTimeSharing);
    EXPECT_EQ(pane->getChartType(), 2);
    // Type 3 is both in the user's set and in the time-sharing set. Its ratio, 0.2 here against
    // the user's 0.3, shows that it belongs to the swapped-in set.
    EXPECT_EQ(typesOf(pane), (std::vector<int>{30, kMACD, 2}));
    EXPECT_EQ(ratiosOf(pane), (std::vector<float>{0.2f, 0.2f, 0.2f}));
    EXPECT_TRUE(pane->getSuperimposed().empty());

    pane->setChartPeriod(5);
    EXPECT_EQ(pane->getChartType(), 0);
    EXPECT_EQ(typesOf(pane), (std::vector<int>{kMACD, kTCPoint}));
    // Compared exactly, without a tolerance: the ratios must come back as they were saved, not be
    // worked out again from pixel heights.
    EXPECT_EQ(ratiosOf(pane), (std::vector<float>{0.3f, 0}));
    auto* back = static_cast<FakeIndicator*>(pane->indicatorAt(0));
    ASSERT_EQ(back->lines.size(), 1u);
    EXPECT_EQ(back->lines[0].colorIndex, 4);
    EXPECT_EQ(back->lines[0].day, 9);
}

TEST_F(ChartWindowFeaturesTest, TechnicalLevelsFollowTheSymbolOrGo)
{
    // The same symbol change is run twice. The flag decides whether the fake accepts the new
    // symbol, and only a refusal makes the pane drop that indicator.
    for (const bool served : {true, false}) {
        parts->servesSymbols = served;
        ChartWindow* pane = goldPane();
        auto* levels = static_cast<FakeIndicator*>(pane->addIndicator(kTCPoint, {}, 0));
        ASSERT_NE(levels, nullptr);
        ASSERT_NE(pane->addIndicator(kMACD, {}, 0), nullptr);
        pane->setStock(symbol("EURUSD.FXCM"), false);
        // The indicator is asked about the new code once in both runs, so the pane acts on its
        // answer rather than deciding from the type alone.
        EXPECT_EQ(levels->productCodes, std::vector<std::string>{"EURUSD.FXCM"});
        if (served) {
            EXPECT_EQ(typesOf(pane), (std::vector<int>{kTCPoint, kMACD}));
            // An indicator that stays must lose the lines drawn for the previous symbol, otherwise
            // old levels would remain over the new bars.
            EXPECT_EQ(levels->linesCleared, 1);
        } else {
            EXPECT_EQ(typesOf(pane), std::vector<int>{kMACD});
        }
        pane->removeFromParent();
    }
}

// ---- superimposed symbols

TEST_F(ChartWindowFeaturesTest, SuperimposedSymbolsAreRefusedWithANotification)
{
    struct Case {
        const char* name;
        int period;
        std::vector<const char*> present;
        const char* added;
        const char* notice;
    };
    const Case cases[] = {
        {"a third", 1, {"EURUSD.FXCM", "DXY.NYF"}, "000001.SH", "haveMoreVarieties"},
        {"in time-sharing", ChartPeriods::kTimeSharing, {}, "EURUSD.FXCM", "canNotSuperVariety"},
        {"the pane's own", 1, {}, "XAUUSD.GOODS", "canNotSupOneself"},
        {"one shown already", 1, {"EURUSD.FXCM"}, "EURUSD.FXCM", "haveVarieties"},
    };
    for (const Case& c : cases) {
        ChartWindow* pane = goldPane();
        // The period is set before any symbol is added, because entering time-sharing also clears
        // the superimposed ones.
        pane->changePeriod(c.period, false);
        for (const char* code : c.present)
            pane->addSuperimCharWindow(symbol(code));
        // Confirms that the setup was accepted. Otherwise a refusal during the setup could be
        // mistaken for the one under test.
        ASSERT_EQ(pane->getSuperimposed().size(), c.present.size()) << c.name;
        pane->addSuperimCharWindow(symbol(c.added));
        EXPECT_EQ(pane->getSuperimposed().size(), c.present.size()) << c.name;
        ASSERT_FALSE(notices().empty()) << c.name;
        EXPECT_EQ(notices().back(), c.notice) << c.name;
        pane->removeFromParent();
    }
    // No symbol: only a log line.
    ChartWindow* pane = goldPane();
    const size_t before = notices().size();
    // A null symbol is tolerated: nothing is added and, unlike the refusals above, the user is not
    // notified.
    pane->addSuperimCharWindow(nullptr);
    EXPECT_EQ(notices().size(), before);
    EXPECT_TRUE(pane->getSuperimposed().empty());
}

TEST_F(ChartWindowFeaturesTest, SuperimposedPanesLineUpTheirCloseButtonsAlongTheTop)
{
    ChartWindow* pane = goldPane();
    pane->addSuperimCharWindow(symbol("EURUSD.FXCM"));
    pane->addSuperimCharWindow(symbol("DXY.NYF"));
    ASSERT_EQ(pane->getSuperimposed().size(), 2u);
    // The list keeps the order of adding, and that order decides the slot index and the place
    // along the top.
    SuperimCharWindow* euro = pane->getSuperimposed()[0];
    SuperimCharWindow* dollar = pane->getSuperimposed()[1];
    EXPECT_EQ(euro->getParent(), pane);
    EXPECT_EQ(euro->getCode(), "EURUSD.FXCM");
    EXPECT_EQ(euro->getHostWindow(), pane);
    EXPECT_FALSE(euro->isTouchSelect()) << "its panels are off";
    EXPECT_FALSE(euro->getKLineView()->isMouseListening()) << "the host's view takes the pointer";
    EXPECT_FALSE(euro->getKLineView()->isTouchListening());
    ASSERT_NE(euro->getCloseButton(), nullptr);
    ASSERT_NE(euro->getNameLabel(), nullptr);
    EXPECT_EQ(euro->getNameLabel()->getString(), symbol("EURUSD.FXCM")->name);
    // From x = 43 at the host's top; the next one after the button, the
    // name and a gap of 10.
    EXPECT_EQ(euro->getCloseButton()->getPosition(), Vec2(46 - 3, 500 - 105));
    // Built from the measured widths rather than fixed numbers, so the expectation holds whatever
    // the font makes of the name.
    const float next = 46 - 3 + euro->getCloseButton()->getContentSize().width +
                       euro->getNameLabel()->getContentSize().width + 10;
    EXPECT_EQ(dollar->getCloseButton()->getPosition(), Vec2(next, 500 - 105));
    EXPECT_EQ(dollar->getSlotIndex(), 1);

    std::vector<std::pair<std::string, uint16_t>> subscriptions;
    // Gives one pair of code and period for each superimposed symbol, in slot order. The host's
    // own symbol is not among them.
    pane->collectSuperimposedSubscriptions(subscriptions);
    const uint16_t period = uint16_t(pane->getDataPeriod());
    EXPECT_EQ(subscriptions, (std::vector<std::pair<std::string, uint16_t>>{{"EURUSD.FXCM", period},
                                                                             {"DXY.NYF", period}}));

    pane->removeSuperimposed("EURUSD.FXCM");
    ASSERT_EQ(pane->getSuperimposed().size(), 1u);
    // Removing a symbol closes the gap: the ones after it are placed and numbered again from the
    // first slot.
    EXPECT_EQ(dollar->getCloseButton()->getPosition(), Vec2(46 - 3, 500 - 105)) << "moved up to the first place";
    EXPECT_EQ(dollar->getSlotIndex(), 0);
    pane->clearSuperimposedCharts();
    EXPECT_TRUE(pane->getSuperimposed().empty());
}

// ---- layout templates

TEST_F(ChartWindowFeaturesTest, ATemplateFilledFromOnePaneSetsUpAnother)
{
    // The source is given values that differ from a new pane's in each part checked below, so a
    // field that was not copied shows up.
    ChartWindow* source = goldPane();
    source->changePeriod(5, false);
    source->setChartType(1);
    source->setInfoAnchor(42, 50);
    std::vector<IndicatorLineSetting> lines{IndicatorLineSetting(1, 5)};
    ASSERT_NE(source->addIndicator(kMACD, lines, 0.25f), nullptr);
    source->getKLineView()->setZoom(9, source->getKLineView()->getVerticalScale());
    source->getKLineView()->setCandleColor(engine::Color3B(10, 20, 30), 0);
    ChartLayoutTemplate record;
    source->fillLayoutTemplate(record);
    EXPECT_EQ(record.code, "XAUUSD.GOODS");
    EXPECT_EQ(record.timeT, 5);
    EXPECT_EQ(record.chartT, 1);
    EXPECT_TRUE(record.inUse);
    EXPECT_FLOAT_EQ(record.scaleX, 9);
    EXPECT_FLOAT_EQ(record.infoPosAnchX, 42);
    ASSERT_EQ(record.indicators.size(), 1u);
    EXPECT_EQ(record.indicators[0].type, kMACD);
    EXPECT_FLOAT_EQ(record.indicators[0].hPercent, 0.25f);
    EXPECT_EQ(record.indicators[0].lines.size(), 1u);
    // The record holds the colour as floats. Converting back to bytes before comparing avoids a
    // mismatch from rounding.
    EXPECT_EQ(engine::Color3B::fromColor4F(record.barup), engine::Color3B(10, 20, 30));

    // The target starts with another symbol, another indicator and a different width, so matching
    // values can only have come from the record.
    ChartWindow* target = newPane();
    target->setStock(symbol("EURUSD.FXCM"), false);
    ASSERT_NE(target->addIndicator(kKDJ, {}, 0), nullptr);
    target->layoutChildren(800, 500);
    target->applyLayoutTemplate(record, true, false);
    EXPECT_EQ(target->getChartPeriod(), 5);
    EXPECT_EQ(target->getChartType(), 1);
    // Applying a template replaces the indicators already there; the one added above must be gone,
    // not joined by the new one.
    EXPECT_EQ(typesOf(target), std::vector<int>{kMACD});
    EXPECT_EQ(ratiosOf(target), std::vector<float>{0.25f});
    EXPECT_FLOAT_EQ(target->getKLineView()->getZoom(), 9);
    EXPECT_EQ(engine::Color3B::fromColor4F(target->getKLineView()->getCandleColor(0)), engine::Color3B(10, 20, 30));

    // A template for any period, or a record without one, keeps the
    // pane's, even when forced.
    for (const int period : {-1, 0}) {
        record.timeT = period;
        target->applyLayoutTemplate(record, true, true);
        EXPECT_EQ(target->getChartPeriod(), 5) << period;
    }
}

// ---- commands

TEST_F(ChartWindowFeaturesTest, TheOrderEntryCommandOpensTheEntryOfTheAccountThatTradesTheSymbol)
{
    WorldFakes world;
    // The order entry opens in the world scene, so the command would have nothing to show without
    // this step.
    ASSERT_NO_FATAL_FAILURE(enterWorldScene(engine::FileUtils::getInstance()->getWritablePath(), 1200, 800));
    struct Case {
        const char* name;
        bool visitor;
        bool tradeable;
        const char* expected; // the entry opened, "" none
    };
    // Only the member with a tradeable symbol gets an entry. The visitor is refused with a notice,
    // the untradeable symbol silently, which is why the expected notice count depends on the
    // visitor flag alone.
    const Case cases[] = {
        {"a member", false, true, "XAUUSD.GOODS"},
        {"a visitor", true, true, ""},
        {"an untradeable symbol", false, false, ""},
    };
    for (const Case& c : cases) {
        UserData::getInstance()->setLoginType(c.visitor ? 1 : 0);
        StockInfo* gold = symbol("XAUUSD.GOODS");
        // The symbol record is shared beyond this case, so the flag is saved here and put back
        // before the pane goes.
        const bool wasTrade = gold->isTrade;
        gold->isTrade = c.tradeable;
        ChartWindow* pane = goldPane();
        // Cleared for each case; otherwise the entry opened for the member would still be found in
        // the two cases that expect none.
        world.demoEntry = nullptr;
        const size_t before = notices().size();
        pane->onContextCommand(2);
        EXPECT_EQ(world.demoEntry != nullptr ? world.demoEntry->symbol : "", c.expected) << c.name;
        EXPECT_EQ(notices().size(), before + (c.visitor ? 1 : 0)) << c.name;
        gold->isTrade = wasTrade;
        pane->removeFromParent();
    }
    // The login type lives in a singleton and would carry over into later tests.
    UserData::getInstance()->setLoginType(0);
}

TEST_F(ChartWindowFeaturesTest, TheOtherCommandsReachTheirTools)
{
    ChartWindow* pane = goldPane();
    FakeDrawingTools& tools = parts->toolsOf(pane);
    tools.calls.clear();
    pane->onContextCommand(3);
    EXPECT_TRUE(tools.calls.empty()) << "no drawing without bars";
    fill(pane, 5);
    // Cleared again so that only calls made by the commands are recorded, not those that filling
    // the pane may cause.
    tools.calls.clear();
    pane->onContextCommand(3);
    pane->onContextCommand(4);
    pane->onContextCommand(99);
    // Command 3 starts tool 28 and command 4 starts tool 29. The unknown command 99 adds nothing
    // to the list.
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"start 28", "start 29"}));

    // Stretching puts the view into free vertical mode, and the assertion below confirms it, so
    // that command 10 has something to undo.
    pane->getKLineView()->stretchVertically(1.5f);
    ASSERT_TRUE(pane->getKLineView()->isFreeVertical());
    pane->onContextCommand(10);
    EXPECT_FALSE(pane->getKLineView()->isFreeVertical());

    // The letter t reaches the drawing tools first, then opens the order
    // entry (nothing here: no world scene).
    tools.calls.clear();
    pane->onKey(143, 0);
    EXPECT_TRUE(tools.calls.empty());
}

TEST_F(ChartWindowFeaturesTest, TheJumpToATimeOpensItsPopupForThePane)
{
    ChartWindow* pane = goldPane();
    scene->addChild(PopupLayer::getInstance());
    ChartWindowPopups popups;
    // Replaces the fixture's fake popups with real ones for this test. The object is local, so the
    // fake is put back at the end, before it goes out of scope.
    ShellNeighbours::setChartPopups(&popups);
    pane->onContextCommand(13);
    JumpToTimePanel* panel = nullptr;
    // The panel is found by its class among the popup layer's children, since the command returns
    // nothing to hold on to.
    for (engine::Node* child : PopupLayer::getInstance()->getChildren())
        if (auto* jump = dynamic_cast<JumpToTimePanel*>(child))
            panel = jump;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getChartWindow(), pane);
    EXPECT_TRUE(panel->isVisible());
    panel->hidePanel();
    ShellNeighbours::setChartPopups(&fakes.chartPopups);
}

// ---- the jump to a time

TEST_F(ChartWindowFeaturesTest, AFoundJumpTargetIsRecentredFourTimesThenDropped)
{
    ChartWindow* pane = goldPane();
    fill(pane, 200);
    DrawingKLine* view = pane->getKLineView();
    // Within bar 50.
    const uint32_t target = kFirstBar + 60 * 50 + 30;
    pane->jumpToTime(target);
    EXPECT_EQ(pane->getJumpTarget(), target);
    EXPECT_EQ(pane->getJumpAttempts(), 0);
    view->setOriginX(0, false);
    // The origin that puts bar 50 in the middle. For a view 600 wide with bars 8 apart it would be
    // 300 - 400 = -100, and bar 50 is then drawn at -100 + 400 = 300.
    const float centred = view->getContentSize().width / 2 - 50 * view->getBarSpacing();
    const float away = centred - 200;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        // Moves the view off the target before each tick, so a recentring shows as a change. This
        // call leaves the pending jump alone, unlike a user's move of the view.
        view->setOriginX(away, false);
        advance(ChartWindow::kTimerSeconds);
        EXPECT_FLOAT_EQ(view->getPlotOrigin().x, centred) << attempt;
        // The counter reads 1, 2 and 3 after the first three ticks. The fourth clears both the
        // counter and the target, which leaves the pane ready for a new jump.
        EXPECT_EQ(pane->getJumpAttempts(), attempt == 4 ? 0 : attempt) << attempt;
        EXPECT_EQ(pane->getJumpTarget(), attempt == 4 ? 0u : target) << attempt;
    }
    view->setOriginX(away, false);
    advance(ChartWindow::kTimerSeconds);
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, away) << "dropped after the fourth";
}

TEST_F(ChartWindowFeaturesTest, AUserMoveOfTheViewCancelsAPendingJump)
{
    ChartWindow* pane = goldPane();
    fill(pane, 200);
    pane->jumpToTime(kFirstBar + 60 * 50);
    // Reports a user action on the view. The jump is dropped at once, without waiting for a timer
    // tick, so the view is not pulled back from where the user moved it.
    pane->getKLineView()->onViewAction(1, false);
    EXPECT_EQ(pane->getJumpTarget(), 0u);
    EXPECT_EQ(pane->getJumpAttempts(), 0);
}

TEST_F(ChartWindowFeaturesTest, ATargetOutsideTheBarsIsKeptWhileNoBarIsFound)
{
    ChartWindow* pane = goldPane();
    fill(pane, 20);
    // One hour before the first bar, so no bar in the pane contains it.
    const uint32_t target = kFirstBar - 3600;
    pane->jumpToTime(target);
    for (int i = 0; i < 5; ++i)
        advance(ChartWindow::kTimerSeconds);
    EXPECT_EQ(pane->getJumpTarget(), target);
    // Five ticks are one more than the four that end a found jump. The counter stays at 0 because
    // only ticks that find the bar count, so the target can still be reached once older bars
    // arrive.
    EXPECT_EQ(pane->getJumpAttempts(), 0);
}

// ---- drawings and the tip

TEST_F(ChartWindowFeaturesTest, TheDrawingTipEndsOrBuildsAndHides)
{
    ASSERT_TRUE(loadTexts({{"end", "Done"}, {"buildKline", "Build bars"}}));
    ChartWindow* pane = goldPane();
    PanelButton* tip = pane->getDrawingTip();
    ASSERT_NE(tip, nullptr);
    pane->showDrawingTip();
    EXPECT_TRUE(tip->isVisible());
    // The tag tells the tip's two roles apart: 1 for ending a drawing, 2 for building bars. It
    // changes together with the caption.
    EXPECT_EQ(tip->getTag(), 1);
    EXPECT_EQ(tip->getPosition(), Vec2(-99999, -99999)) << "out of sight until placed";
    EXPECT_EQ(tipCaption(pane), "Done");
    pane->moveDrawingTip(Vec2(100, 40));
    // The given point is relative to the K-line view, while the tip is placed in the pane's
    // coordinates, so the view's own position is added.
    EXPECT_EQ(tip->getPosition(), pane->getKLineView()->getPosition() + Vec2(100, 40));
    pane->setDrawingTipText(2);
    EXPECT_EQ(tip->getTag(), 2);
    EXPECT_EQ(tipCaption(pane), "Build bars");
    pane->clearDrawingTools();
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(parts->toolsOf(pane).calls.back(), "remove all");
}

TEST_F(ChartWindowFeaturesTest, TheDrawingTogglesActOnTheViewsTools)
{
    ChartWindow* pane = goldPane();
    FakeDrawingTools& tools = parts->toolsOf(pane);
    // A new pane starts with its drawings locked and, as checked below, not marked visible, so
    // each toggle is tested from a known state.
    EXPECT_TRUE(pane->areDrawingToolsLocked());
    pane->toggleDrawingToolsLocked();
    EXPECT_FALSE(pane->areDrawingToolsLocked());
    EXPECT_FALSE(pane->areDrawingToolsVisible());
    pane->toggleDrawingToolsVisible();
    // The toggle has to reach the tools themselves as well as change the state that the pane
    // reports.
    EXPECT_TRUE(tools.allShown);
    EXPECT_TRUE(pane->areDrawingToolsVisible());
    EXPECT_FALSE(pane->startDrawingTool(31));
}

// ---- the alert flash and the background

TEST_F(ChartWindowFeaturesTest, TheAlertFlashCoversTheViewForTenSeconds)
{
    ChartWindow* pane = goldPane();
    pane->flashAlert();
    engine::Sprite* flash = pane->getAlertFlash();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getParent(), pane);
    EXPECT_EQ(flash->getLocalZOrder(), 999);
    // Laid out after the flash has started, to check that a resize carries the flash along. It is
    // stretched by its scale, so the covered size is content size times scale.
    pane->layoutChildren(600, 400);
    const Size& view = pane->getKLineView()->getContentSize();
    EXPECT_FLOAT_EQ(flash->getContentSize().width * flash->getScaleX(), view.width);
    EXPECT_FLOAT_EQ(flash->getContentSize().height * flash->getScaleY(), view.height);
    // A second alert starts it again.
    pane->flashAlert();
    // The earlier sprite is taken off the pane at once, so two flashes never lie over each other.
    EXPECT_EQ(flash->getParent(), nullptr);
    flash = pane->getAlertFlash();
    // The two steps bracket the limit: 9.9 seconds after the second alert the flash is still
    // there, at 10.1 it is over. The extra empty frame lets the removal finish.
    advance(9.9f);
    EXPECT_EQ(pane->getAlertFlash(), flash);
    advance(0.2f);
    advance(0);
    EXPECT_EQ(pane->getAlertFlash(), nullptr);
}

TEST_F(ChartWindowFeaturesTest, TheBackgroundFollowsItsSettingWithinThreePictures)
{
    engine::Texture2D* first = nullptr;
    engine::Texture2D* second = nullptr;
    ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/chart_bg0.png", &first));
    ASSERT_NO_FATAL_FAILURE(loadPackImage("res/bg/chart_bg1.png", &second));
    ChartWindow* pane = goldPane();
    engine::Sprite* background = nullptr;
    // The background has no accessor used here, so it is recognised among the children by the
    // texture it shows at the start.
    for (engine::Node* child : pane->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite != nullptr && sprite->getTexture() == first)
            background = sprite;
    ASSERT_NE(background, nullptr);
    // Tags 7 and -1 are out of range and fall back to the first picture. Each follows a valid tag
    // 1, so the fallback must really change the texture and cannot pass on one left from before.
    for (const auto& [tag, picture] : {std::pair<int, engine::Texture2D*>{1, second}, {7, first}, {1, second},
                                      {-1, first}}) {
        SettingData::getInstance()->backGroundTag.set(tag);
        pane->setBackgroundImage();
        EXPECT_EQ(background->getTexture(), picture) << tag;
    }
    // The setting is shared through a singleton, so it is put back for the tests that follow.
    SettingData::getInstance()->backGroundTag.set(0);
}

TEST_F(ChartWindowFeaturesTest, FavouritesFollowThePaneSymbol)
{
    ChartWindow* pane = goldPane();
    EXPECT_FALSE(pane->isFavourite());
    pane->addFavorites(true);
    EXPECT_TRUE(pane->isFavourite());
    pane->addFavorites(false);
    EXPECT_FALSE(pane->isFavourite());
    // A pane without a symbol has nothing to mark, so the call must do nothing and the pane must
    // still report false.
    ChartWindow* empty = newPane();
    empty->addFavorites(true);
    EXPECT_FALSE(empty->isFavourite());
}

}  // namespace

// What the K-line view shows around its bars, in the running scene over a
// real window: the time grid by zoom, the axis labels by period, the hidden
// labels, the last-price pointer, the quick order previews, the high and low
// tips, the jump line and the cross-hair's boxes.

#include "DrawingKLineFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ScaleAndLanguage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

using namespace engine;

namespace {

class KLineDecorationsTest : public DrawingKLineTest {
protected:
    // Bars of the period, seconds apart, from a Monday 00:00 of the
    // displayed calendar on.
    void fillPeriod(int count, int period, int seconds)
    {
        const uint32_t start = uint32_t(1704067200 - getTimeZoneOffset()); // 2024-01-01
        for (int i = 0; i < count; ++i) {
            const float base = 100.0f + float(i % 7);
            auto node = std::make_unique<KLineNode>(start + uint32_t(seconds * i), base, base + 5, base - 5,
                                                    base + 1, 10, base, false);
            node->index = i;
            nodes.push_back(node.get());
            owned.push_back(std::move(node));
        }
        view->setPeriod(period);
        view->setMinutesPerBar(seconds / 60);
        view->setNodes(&nodes);
    }

    // A narrow pane (a window 940 wide) with a quote in its headline, its
    // last-price tag placed and settled; no pane when it does not come.
    struct QuotedPane {
        ChartWindow* pane = nullptr;
        DrawingKLine* chart = nullptr;
        Sprite* tag = nullptr;
        Sprite* pointer = nullptr;
        Rect headline;
    };
    QuotedPane narrowPaneWithAQuote()
    {
        QuotedPane quoted;
        ChartWindow* pane = paneWithBars(220, 300, 1);
        if (pane == nullptr)
            return quoted;
        ChartTopPanel* top = pane->getTopPanel();
        top->getPriceLabel()->setString("2749.82");
        top->getChangeLabel()->setString("49.82");
        top->getPercentLabel()->setString("1.85%");
        top->layoutQuoteFields();
        quoted.chart = pane->getKLineView();
        quoted.tag = quoted.chart->getDecorations().getLastPriceTag();
        quoted.pointer = quoted.chart->getDecorations().getLastPricePointer();
        if (!framesUntil([&] { return quoted.tag->getPositionY() > 0; }))
            return quoted;
        framesUntil([] { return false; }, 0.5f);
        quoted.headline = top->headlineBox();
        quoted.pane = pane;
        return quoted;
    }

    void showAt(float zoom)
    {
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // The texts of the time labels in view, left to right.
    std::vector<std::string> shownTimeLabels() const
    {
        std::vector<std::pair<float, std::string>> shown;
        for (Label* label : decorations->getTimeLabels())
            if (label->isVisible())
                shown.emplace_back(label->getPositionX(), label->getString());
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> texts;
        for (const auto& entry : shown)
            texts.push_back(entry.second);
        return texts;
    }

    // A pane of gold of the size in use, with 300 bars a minute apart whose
    // prices change by the step each, laid out and settled; null when the
    // bars do not settle.
    // The bars step up or down from one to the next; the bar at the peak
    // index (none for -1) stands out above all of them.
    ChartWindow* paneWithBars(float width, float height, float step, int peak = -1)
    {
        ChartWindow* pane = newPane(width, height);
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
        pane->layoutChildren(int(width), int(height));
        std::vector<KLineBar> bars;
        for (int i = 0; i < 300; ++i) {
            KLineBar bar;
            bar.time = 1700000040 + uint32_t(60 * i);
            bar.open = bar.close = 2450 + step * float(i);
            bar.high = bar.open + (i == peak ? 40 : 2);
            bar.low = bar.open - 2;
            bars.push_back(bar);
        }
        pane->getStore().setAllHours(true);
        pane->onKLineList(bars);
        DrawingKLine* chart = pane->getKLineView();
        const bool settled = chart != nullptr && framesUntil([&] {
            return chart->getActionByTag(DrawingKLine::kRangeTag) == nullptr && !chart->getVisibleNodes().empty();
        });
        return settled ? pane : nullptr;
    }

    // A node's box in window coordinates.
    static Rect windowBox(const Node* node)
    {
        const Rect box = node->getBoundingBox();
        const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
        return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }

    // The high tip at the view's right edge, where the price box goes; its
    // frame's middle and top in view coordinates.
    static TipFrameLabel* highTipAtTheRight(DrawingKLine* chart, float& middle, float& top)
    {
        TipFrameLabel* tip = chart->getDecorations().getHighTip();
        tip->setPosition(chart->getContentSize().width - 45, chart->getContentSize().height / 2);
        const Rect frame = windowBoxOf({tip->getFrame()});
        middle = chart->convertToNodeSpace(Vec2(frame.origin.x, frame.origin.y + frame.size.height / 2)).y;
        top = chart->convertToNodeSpace(Vec2(frame.origin.x, frame.getMaxY())).y;
        return tip;
    }

    static bool showsFrame(Sprite* sprite, const char* name)
    {
        return sprite->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

TEST_F(KLineDecorationsTest, TheTimeGridSpacingFollowsTheZoomRows)
{
    fill(400);
    // Zoom, then the lines' spacing in bars: 32 lies beyond the table and
    // takes its first row.
    const struct {
        float zoom;
        int every;
    } cases[] = {{32, 1}, {24.5f, 2}, {20, 2}, {16, 4}, {7, 8}, {3, 16}, {1.2f, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        ASSERT_NO_FATAL_FAILURE(showAt(c.zoom));
        const auto& lines = decorations->getVerticalLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NEAR(lines[1].position - lines[0].position, float(c.every) * view->getBarSpacing(), 1e-3);
        // Major lines carry their time and the stronger colour.
        for (const auto& line : lines)
            EXPECT_FLOAT_EQ(line.color.a, line.time != 0 ? 0.5f : 0.3f);
    }
}

TEST_F(KLineDecorationsTest, AnHourChartDatesItsFirstLabelAndEachNewDay)
{
    fillPeriod(300, 4, 3600);
    ASSERT_NO_FATAL_FAILURE(showAt(3));
    const std::vector<std::string> texts = shownTimeLabels();
    ASSERT_GE(texts.size(), 3u);
    const std::regex dated(R"(\d\d/\d\d \d\d:00)");
    const std::regex hour(R"(\d\d:00)");
    int datedLater = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_TRUE(std::regex_match(texts[i], dated) || std::regex_match(texts[i], hour));
        if (i > 0 && std::regex_match(texts[i], dated))
            ++datedLater;
    }
    // Labels that are visible come after the hidden first one, which carries
    // the date: the dated ones later are the new days.
    EXPECT_GT(datedLater, 0);
    EXPECT_EQ(KLineDecorations::formatTimeLabel(1704067200 - getTimeZoneOffset() + 5 * 3600, 4, true),
              "01/01 05:00");
    EXPECT_EQ(KLineDecorations::formatTimeLabel(1704067200 - getTimeZoneOffset() + 5 * 3600, 4, false), "05:00");
}

TEST_F(KLineDecorationsTest, LabelsFollowTheirPeriod)
{
    const uint32_t at = uint32_t(1704067200 - getTimeZoneOffset() + 14 * 3600 + 35 * 60);
    const struct {
        int period;
        bool withDate;
        const char* text;
    } cases[] = {{6, false, "2024/01/01"}, {6, true, "2024/01/01"},  {5, false, "2024/01/01"},
                 {17, false, "14:00"},     {17, true, "01/01 14:00"}, {1, false, "14:35"},
                 {1, true, "01/01 14:35"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(KLineDecorations::formatTimeLabel(at, c.period, c.withDate), c.text);
    }
}

TEST_F(KLineDecorationsTest, ADailyChartLabelsWholeDates)
{
    fillPeriod(300, 6, 86400);
    ASSERT_NO_FATAL_FAILURE(showAt(3));
    const std::vector<std::string> texts = shownTimeLabels();
    ASSERT_FALSE(texts.empty());
    for (const std::string& text : texts)
        EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}/\d\d/\d\d)"))) << text;
}

TEST_F(KLineDecorationsTest, LabelsLeftOfNinetyPointsAndTheBottomPriceLabelStayHidden)
{
    fill(400);
    ASSERT_NO_FATAL_FAILURE(showAt(10));
    int left = 0;
    for (Label* label : decorations->getTimeLabels()) {
        if (label->getPositionX() < 90) {
            ++left;
            EXPECT_FALSE(label->isVisible()) << label->getPositionX();
        }
    }
    EXPECT_GT(left, 0);
    const auto& prices = decorations->getPriceLabels();
    ASSERT_GE(prices.size(), 3u);
    EXPECT_FALSE(prices.front()->isVisible());
    EXPECT_TRUE(prices[1]->isVisible());
    // The axis is as wide as its widest label.
    float widest = 0;
    for (Label* label : prices)
        widest = std::max(widest, label->getContentSize().width);
    EXPECT_FLOAT_EQ(decorations->getPriceAxisWidth(), widest);
}

// A pane's view gets its zoom from a stored layout before its bars arrive,
// and a symbol change resets the view: the price scale must still show
// several labels inside a pane of a 2 x 2 layout, whatever the zoom.
TEST_F(KLineDecorationsTest, APaneSizedViewShowsItsPriceScaleAtAStoredZoom)
{
    view->setViewSize(567, 405);
    fill(400);
    for (const float zoom : {1.0f, 3.0f, 6.0f, 10.0f, 20.0f, 30.0f}) {
        for (const bool resetAfter : {false, true}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << (resetAfter ? ", reset after" : ""));
            view->setZoom(zoom, view->getVerticalScale());
            if (resetAfter)
                view->resetView();
            // The spacing is already the zoom's.
            const float spacing = view->getBarSpacing();
            view->applyZoom(nullptr);
            EXPECT_FLOAT_EQ(view->getBarSpacing(), spacing);
            view->scrollToFraction(0.8f);
            ASSERT_NO_FATAL_FAILURE(settle());
            int inside = 0;
            for (Label* label : decorations->getPriceLabels()) {
                if (!label->isVisible())
                    continue;
                EXPECT_GT(label->getPositionX(), 500);
                EXPECT_LE(label->getPositionX(), 567);
                if (label->getPositionY() >= 0 && label->getPositionY() <= 405)
                    ++inside;
            }
            EXPECT_GE(inside, 2);
        }
    }
}

TEST_F(KLineDecorationsTest, TheLastPriceTakesTheColourOfItsDirection)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    const Color3B rising = SkinDataBase::getCurColor(1);
    const Color3B falling = SkinDataBase::getCurColor(2);
    decorations->updateLastPrice(150, true);
    EXPECT_TRUE(showsFrame(decorations->getLastPricePointer(), "pointer_red.png"));
    EXPECT_EQ(decorations->getLastPriceTag()->getColor(), rising);
    EXPECT_FLOAT_EQ(decorations->getLastPriceLineColor().a, 0.5f);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "150");
    decorations->updateLastPrice(149.5f, false);
    EXPECT_TRUE(showsFrame(decorations->getLastPricePointer(), "pointer_green.png"));
    EXPECT_EQ(decorations->getLastPriceTag()->getColor(), falling);
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "149.5");
    // The pointer reaches the newest bar's close, and the tag follows it.
    const Vec2 close = nodes.back()->points[KLineNode::CloseMark];
    Sprite* pointer = decorations->getLastPricePointer();
    ASSERT_TRUE(framesUntil([&] { return std::fabs(pointer->getPositionY() - close.y) < 0.01f; }));
    EXPECT_NEAR(pointer->getPositionX(), close.x, 1);
    scheduler()->update(1.0f / 60);
    EXPECT_FLOAT_EQ(decorations->getLastPriceTag()->getPositionY(),
                    decorations->getLastPricePointer()->getPositionY());
}

// The tag at the price axis shows only with a price in it: laid out bars
// before the first price, or a change of the candle colours, leave no
// empty (white, untinted) box at the right edge; the next price brings it
// back in its colour.
TEST_F(KLineDecorationsTest, TheLastPriceTagNeverShowsEmpty)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    Sprite* tag = decorations->getLastPriceTag();
    const auto inView = [&] { return tag->getPositionY() >= 0 && tag->getPositionY() <= view->getContentSize().height; };
    for (int frame = 0; frame < 20; ++frame)
        scheduler()->update(1.0f / 60);
    EXPECT_FALSE(inView()) << "no price yet: " << tag->getPositionY();

    decorations->updateLastPrice(150, true);
    ASSERT_TRUE(framesUntil(inView));
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "150");
    EXPECT_EQ(tag->getColor(), SkinDataBase::getCurColor(1));

    decorations->setColourSwapped(true);
    for (int frame = 0; frame < 20; ++frame)
        scheduler()->update(1.0f / 60);
    EXPECT_FALSE(inView()) << "emptied by the colour change";
    decorations->updateLastPrice(150, false);
    ASSERT_TRUE(framesUntil(inView));
    EXPECT_EQ(decorations->getLastPriceLabel()->getString(), "150");
    EXPECT_EQ(tag->getColor(), SkinDataBase::getCurColor(2));
    decorations->setColourSwapped(false);
}

// The blink's opacity on the scheduler's clock: lit at whole periods of
// 1.6 s, out half a period later, half lit in steps of 0.4 s between.
TEST_F(KLineDecorationsTest, ThePointersBlinkGoesOutAndComesBackLitOnTheClock)
{
    const struct {
        double time;
        int opacity;
    } cases[] = {{0, 180}, {0.39, 180}, {0.4, 90}, {0.79, 90}, {0.8, 0}, {1.19, 0}, {1.2, 90}, {1.6, 180}, {16.0, 180}, {16.8, 0}};
    for (const auto& at : cases) {
        SCOPED_TRACE(at.time);
        EXPECT_EQ(int(KLineDecorations::blinkOpacity(at.time)), at.opacity);
    }
}

// The pointer blinks for ever once its price changed; its price taken away
// (the pane reloads its bars) stops it lit, and the same price coming back
// does not start it again, a new one does.
TEST_F(KLineDecorationsTest, ThePointerBlinksForEverOnceItsPriceChanged)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    Sprite* pointer = decorations->getLastPricePointer();
    EXPECT_FALSE(decorations->isPointerBlinking()) << "no price yet";

    decorations->updateLastPrice(150, true);
    ASSERT_TRUE(decorations->isPointerBlinking());
    int outs = 0;
    int lits = 0;
    bool out = false;
    for (int frame = 0; frame < 600; ++frame) {
        scheduler()->update(1.0f / 60);
        const int opacity = pointer->getOpacity();
        if (!out && opacity < 30)
            ++outs;
        else if (out && opacity > 150)
            ++lits;
        out = opacity < 30 || (out && opacity <= 150);
    }
    EXPECT_GE(outs, 5) << "ten seconds of blinking";
    EXPECT_GE(lits, 5);
    decorations->updateLastPrice(150, true);
    EXPECT_TRUE(decorations->isPointerBlinking());

    decorations->hideLastPrice();
    EXPECT_FALSE(decorations->isPointerBlinking());
    EXPECT_EQ(pointer->getOpacity(), KLineDecorations::kPointerLit);
    decorations->updateLastPrice(150, true);
    EXPECT_FALSE(decorations->isPointerBlinking());
    decorations->updateLastPrice(150.5f, true);
    EXPECT_TRUE(decorations->isPointerBlinking());
}

TEST_F(KLineDecorationsTest, BuyAndSellPreviewsLieOnEitherSideOfTheirPrice)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    LayerGradient* gradient = decorations->getTradeGradient();
    const float y = view->priceToY(150);
    decorations->showBuyPreview("150");
    EXPECT_TRUE(decorations->getTradePriceTag()->isVisible());
    EXPECT_EQ(decorations->getTradePriceLabel()->getString(), "150");
    EXPECT_NEAR(gradient->getPositionY(), y, 1e-3);
    EXPECT_EQ(gradient->getStartOpacity(), 0);
    EXPECT_EQ(gradient->getEndOpacity(), 60);
    EXPECT_TRUE(decorations->getBuyArrow()->isVisible());
    EXPECT_EQ(decorations->getTradePriceColor(), SkinDataBase::getCurColor(1));

    decorations->showSellPreview("150");
    EXPECT_NEAR(gradient->getPositionY(), y - 300, 1e-3);
    EXPECT_EQ(gradient->getStartOpacity(), 60);
    EXPECT_EQ(gradient->getEndOpacity(), 0);
    EXPECT_FALSE(decorations->getBuyArrow()->isVisible());
    EXPECT_TRUE(decorations->getSellArrow()->isVisible());
    EXPECT_EQ(decorations->getTradePriceColor(), SkinDataBase::getCurColor(2));
    // Hiding the buy preview leaves the sell preview shown.
    decorations->hideBuyPreview();
    EXPECT_TRUE(decorations->getTradePriceTag()->isVisible());
    EXPECT_TRUE(gradient->isVisible());
    decorations->hideSellPreview();
    EXPECT_FALSE(decorations->getTradePriceTag()->isVisible());
    EXPECT_FALSE(gradient->isVisible());
    EXPECT_FALSE(decorations->getSellArrow()->isVisible());

    // Swapped colours: buying in the falling colour; an empty price shows
    // nothing.
    decorations->setColourSwapped(true);
    decorations->showBuyPreview("150");
    EXPECT_EQ(decorations->getTradePriceColor(), SkinDataBase::getCurColor(2));
    decorations->hideBuyPreview();
    decorations->showBuyPreview("");
    EXPECT_FALSE(decorations->getTradePriceTag()->isVisible());
}

TEST_F(KLineDecorationsTest, TheTipsMarkTheHighestAndLowestBarsInView)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    const KLineNode* highest = *std::max_element(visible.begin(), visible.end(),
                                                 [](const KLineNode* a, const KLineNode* b) { return a->high < b->high; });
    TipFrameLabel* high = decorations->getHighTip();
    ASSERT_TRUE(high->isVisible());
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(highest->high));
    EXPECT_EQ(high->getLabel()->getString(), text);
    EXPECT_EQ(high->getArrowSide(), 2);
    EXPECT_EQ(decorations->getLowTip()->getArrowSide(), 4);
    EXPECT_FLOAT_EQ(high->getPositionY(), highest->points[KLineNode::WickTop].y);
    decorations->setInfoLabelsVisible(false);
    EXPECT_FALSE(high->isVisible());
    EXPECT_FALSE(decorations->getLowTip()->isVisible());
}

// Rising bars put the lowest bar first in view and the highest last: their
// tips' frames slide inside the view (the view clips them; a low tip at
// the left edge showed only its last digits), the arrows stay on the wicks.
// A tip with room stays centred on its bar.
TEST_F(KLineDecorationsTest, TheTipsOfBarsByTheEdgesStayWholeInsideTheView)
{
    fill(100);
    for (float fraction : {0.0f, 0.8f, 1.0f}) {
        SCOPED_TRACE(fraction);
        zoomAt(6);
        view->scrollToFraction(fraction);
        ASSERT_NO_FATAL_FAILURE(settle());
        const std::vector<KLineNode*>& visible = view->getVisibleNodes();
        const float viewLeft = view->convertToWorldSpace(Vec2::ZERO).x;
        const float viewRight = view->convertToWorldSpace(Vec2(view->getContentSize().width, 0)).x;
        for (TipFrameLabel* tip : {decorations->getLowTip(), decorations->getHighTip()}) {
            ASSERT_TRUE(tip->isVisible());
            Node* frame = tip->getLabel()->getParent();
            const Rect box = frame->getBoundingBox();
            const float left = tip->convertToWorldSpace(box.origin).x;
            const float right = tip->convertToWorldSpace(Vec2(box.getMaxX(), box.origin.y)).x;
            EXPECT_GE(left, viewLeft - 0.01f);
            EXPECT_LE(right, viewRight + 0.01f);
        }
        const KLineNode* lowest = visible.front();
        const KLineNode* highest = visible.back();
        EXPECT_FLOAT_EQ(decorations->getLowTip()->getPositionX(), lowest->points[KLineNode::WickBottom].x);
        EXPECT_FLOAT_EQ(decorations->getHighTip()->getPositionX(), highest->points[KLineNode::WickTop].x);
    }

    // A bar in the middle of the view tops the range: its tip is centred.
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    KLineNode* middle = visible[visible.size() / 2];
    middle->high += 50;
    view->setNodes(&nodes);
    ASSERT_NO_FATAL_FAILURE(settle());
    TipFrameLabel* high = decorations->getHighTip();
    ASSERT_FLOAT_EQ(high->getPositionX(), middle->points[KLineNode::WickTop].x);
    const Rect box = high->getLabel()->getParent()->getBoundingBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 0, 0.01f);
}

// In a view too short for a tip above the highest wick and one under the
// lowest (a short pane of nine at 150 %), each tip points at its wick from
// inside instead of passing the view's top or foot; in a tall view they
// stand outside the bars again.
TEST_F(KLineDecorationsTest, TheTipsOfAShortViewStayInsideItTopAndFoot)
{
    fill(100);
    for (const float height : {70.0f, 300.0f}) {
        SCOPED_TRACE(height);
        view->setViewSize(800, int(height));
        ASSERT_NO_FATAL_FAILURE(showAt(6));
        for (TipFrameLabel* tip : {decorations->getHighTip(), decorations->getLowTip()}) {
            ASSERT_TRUE(tip->isVisible());
            const Rect box = windowBox(tip->getFrame());
            EXPECT_GE(box.origin.y, view->convertToWorldSpace(Vec2::ZERO).y - 0.01f) << tip->getLabel()->getString();
            EXPECT_LE(box.getMaxY(), view->convertToWorldSpace(Vec2(0, height)).y + 0.01f)
                << tip->getLabel()->getString();
        }
        if (height > 100) {
            EXPECT_EQ(decorations->getHighTip()->getArrowSide(), 2);
            EXPECT_EQ(decorations->getLowTip()->getArrowSide(), 4);
        }
    }
}

// A pane of the 3 x 3 layout with falling bars: the highest bar is the
// first in view, under the pane's close and maximise buttons. The high tip's
// frame moves right of the buttons, its arrow still on the wick; with the
// buttons not allowed (a single pane) it lies at the view's edge again.
TEST_F(KLineDecorationsTest, TheHighTipKeepsClearOfThePanesTopButtons)
{
    ChartWindow* pane = paneWithBars(520, 300, -1);
    ASSERT_NE(pane, nullptr);
    DrawingKLine* chart = pane->getKLineView();
    ChartLeftPanel* left = pane->getLeftPanel();
    left->setTopButtonsAllowed(true);
    chart->getDecorations().onVerticalLayout();
    TipFrameLabel* high = chart->getDecorations().getHighTip();
    ASSERT_TRUE(framesUntil([&] { return high->isVisible(); }));

    const Rect buttons = left->buttonsBox();
    auto frameBox = [&] { return windowBox(high->getFrame()); };
    const KLineNode* highest = chart->getVisibleNodes().front();
    // In the symbol's two decimals, as every price of the pane.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(highest->high));
    EXPECT_EQ(high->getLabel()->getString(), text);
    const Vec2 wick = chart->convertToWorldSpace(highest->points[KLineNode::WickTop]);
    ASSERT_LT(wick.x, buttons.getMaxX()) << "the highest bar stands under the buttons";
    Rect box = frameBox();
    ASSERT_TRUE(box.origin.y < buttons.getMaxY() && box.getMaxY() > buttons.origin.y)
        << "the tip's frame is at the buttons' height";
    EXPECT_GE(box.origin.x, buttons.getMaxX() - 0.01f);
    EXPECT_FLOAT_EQ(high->getPositionX(), highest->points[KLineNode::WickTop].x);
    const float viewRight = chart->convertToWorldSpace(Vec2(chart->getContentSize().width, 0)).x;
    EXPECT_LE(box.getMaxX(), viewRight + 0.01f);

    left->setTopButtonsAllowed(false);
    EXPECT_LT(left->buttonsBox().getMaxY(), box.origin.y) << "the tool buttons alone stand lower";
    chart->getDecorations().onVerticalLayout();
    box = frameBox();
    EXPECT_NEAR(box.origin.x, chart->convertToWorldSpace(Vec2::ZERO).x, 0.01f);
}

// The favourite, alert and trade buttons that the pointer brings under the
// pane's name: the high tip of a bar under them moves clear of them, and
// back once they go.
TEST_F(KLineDecorationsTest, TheHighTipKeepsClearOfTheButtonsThePointerBrings)
{
    ChartWindow* pane = paneWithBars(520, 300, -1);
    ASSERT_NE(pane, nullptr);
    ChartTopPanel* top = pane->getTopPanel();
    TipFrameLabel* high = pane->getKLineView()->getDecorations().getHighTip();
    ASSERT_TRUE(framesUntil([&] { return high->isVisible(); }));
    const Rect before = windowBox(high->getFrame());
    const auto meetsButtons = [&] {
        for (const PanelButton* button : {top->getFavoriteButton(), top->getAlertButton(), top->getTradeButton()})
            if (button->isVisible() && windowBox(button).intersectsRect(windowBox(high->getFrame())))
                return true;
        return false;
    };
    top->setButtonsVisible(true);
    EXPECT_FALSE(meetsButtons());
    top->setButtonsVisible(false);
    EXPECT_TRUE(windowBox(high->getFrame()).equals(before));
}

// The high and low tips and the axis' prices at the panes the layouts
// make, bars rising (the high at the right) or falling (the high at the
// left, under the pane's buttons): the high tip's frame keeps clear of the
// name and price and of the column's buttons, the low tip's of the buttons,
// both whole inside the view, each arrow still on its wick; no price of the
// axis is drawn under the name and price.
TEST_F(KLineDecorationsTest, TheMarksKeepClearOfTheNameAndPriceAndTheButtons)
{
    ScaleAndLanguageRestore restore;
    const struct {
        float scale;
        float width;
        float height;
        float step;
    } cases[] = {
        {1, 520, 300, -1}, {1, 520, 300, 1}, {1, 200, 160, -1}, {1, 200, 160, 1},
        {2, 330, 400, -1}, {2, 330, 400, 1}, {2, 700, 800, -1},
    };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return b.size.width > 0 && a.origin.x < b.getMaxX() - 0.01f && a.getMaxX() > b.origin.x + 0.01f &&
               a.origin.y < b.getMaxY() - 0.01f && a.getMaxY() > b.origin.y + 0.01f;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", " << c.width << " x " << c.height << ", step " << c.step);
        Quorvan::UIScale = c.scale;
        ChartWindow* pane = paneWithBars(c.width, c.height, c.step);
        ASSERT_NE(pane, nullptr);
        DrawingKLine* chart = pane->getKLineView();
        pane->getLeftPanel()->setTopButtonsAllowed(true);
        pane->getTopPanel()->layoutQuoteFields();
        chart->getDecorations().onVerticalLayout();
        const Rect headline = pane->getTopPanel()->headlineBox();
        const Rect buttons = pane->getLeftPanel()->buttonsBox();
        const float viewLeft = chart->convertToWorldSpace(Vec2::ZERO).x;
        const float viewRight = chart->convertToWorldSpace(Vec2(chart->getContentSize().width, 0)).x;
        TipFrameLabel* high = chart->getDecorations().getHighTip();
        TipFrameLabel* low = chart->getDecorations().getLowTip();
        for (TipFrameLabel* tip : {high, low}) {
            const Rect box = windowBox(tip->getFrame());
            SCOPED_TRACE(tip->getLabel()->getString());
            EXPECT_FALSE(overlap(box, buttons));
            EXPECT_GE(box.origin.x, viewLeft - 0.01f);
            EXPECT_LE(box.getMaxX(), viewRight + 0.01f);
            // No figure of either axis shows half under a tip.
            for (const auto* axis : {&chart->getDecorations().getTimeLabels(), &chart->getDecorations().getPriceLabels()})
                for (const Label* figure : *axis) {
                    if (figure->isVisible()) {
                        EXPECT_FALSE(overlap(windowBox(figure), box)) << figure->getString();
                    }
                }
        }
        EXPECT_FALSE(overlap(windowBox(high->getFrame()), headline));
        for (const Label* price : chart->getDecorations().getPriceLabels()) {
            if (price->isVisible()) {
                EXPECT_FALSE(overlap(windowBox(price), headline)) << price->getString();
            }
        }
        float highest = -1e9f;
        for (const KLineNode* node : chart->getVisibleNodes())
            highest = std::max(highest, node->high);
        for (const KLineNode* node : chart->getVisibleNodes())
            if (node->high == highest) {
                EXPECT_FLOAT_EQ(high->getPositionX(), node->points[KLineNode::WickTop].x);
                break;
            }
        pane->removeFromParent();
    }
}

// A quote that widens the price and its change moves their box over where
// the high tip stood beside them: the tip moves on at once, without waiting
// for the bars' next vertical layout.
TEST_F(KLineDecorationsTest, TheHighTipKeepsClearOfTheNameAndPriceWhenAQuoteWidensThem)
{
    ScaleAndLanguageRestore restore;
    const auto overlap = [](const Rect& a, const Rect& b) {
        return b.size.width > 0 && a.origin.x < b.getMaxX() - 0.01f && a.getMaxX() > b.origin.x + 0.01f &&
               a.origin.y < b.getMaxY() - 0.01f && a.getMaxY() > b.origin.y + 0.01f;
    };
    const auto showQuote = [](ChartTopPanel* top, const char* price, const char* change, const char* percent) {
        top->getPriceLabel()->setString(price);
        top->getChangeLabel()->setString(change);
        top->getPercentLabel()->setString(percent);
        top->layoutQuoteFields();
    };
    for (const float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(::testing::Message() << "scale " << scale);
        Quorvan::UIScale = scale;
        const float width = 700 * scale;
        const float height = 300 * scale;
        // Flat bars first, to find the bar whose wick stands just past the
        // short quote's end; then the same bars with that one standing out.
        ChartWindow* flat = paneWithBars(width, height, 0);
        ASSERT_NE(flat, nullptr);
        showQuote(flat->getTopPanel(), "1.5", "0.1", "1%");
        const float end = flat->getTopPanel()->headlineBox().getMaxX();
        int peak = -1;
        for (const KLineNode* node : flat->getKLineView()->getVisibleNodes())
            if (flat->getKLineView()->convertToWorldSpace(node->points[KLineNode::WickTop]).x > end + 40 * scale) {
                peak = node->index;
                break;
            }
        flat->removeFromParent();
        ASSERT_GE(peak, 0);

        ChartWindow* pane = paneWithBars(width, height, 0, peak);
        ASSERT_NE(pane, nullptr);
        DrawingKLine* chart = pane->getKLineView();
        ChartTopPanel* top = pane->getTopPanel();
        showQuote(top, "1.5", "0.1", "1%");
        chart->getDecorations().onVerticalLayout();
        TipFrameLabel* high = chart->getDecorations().getHighTip();
        const Rect before = windowBox(high->getFrame());
        ASSERT_FALSE(overlap(before, top->headlineBox()));
        showQuote(top, "12345678.25", "-1234567.75", "-12.34%");
        const Rect wide = top->headlineBox();
        ASSERT_TRUE(overlap(before, wide)) << "the wider quote reaches where the tip stood";
        EXPECT_FALSE(overlap(windowBox(high->getFrame()), wide));
        pane->removeFromParent();
    }
}

// A narrow pane (a window 940 wide): the symbol's name and price stand over
// the view's top right up to its right edge. A last price at their height
// (a tick above the range, the newest bar scrolled out of view) has its tag
// under them, the pointer staying on the price; elsewhere the tag is on the
// price.
TEST_F(KLineDecorationsTest, TheLastPriceTagKeepsClearOfThePanesName)
{
    const auto [pane, chart, tag, pointer, headline] = narrowPaneWithAQuote();
    ASSERT_NE(pane, nullptr);
    ASSERT_LT(windowBox(tag).origin.x, headline.getMaxX()) << "the tag stands below the name";
    const float tagHeight = windowBox(tag).size.height;

    const struct {
        const char* name;
        float y; // the pointer's height in the window
        bool moved;
    } cases[] = {
        {"in the name", headline.origin.y + headline.size.height / 2, true},
        {"touching the name's bottom", headline.origin.y - tagHeight / 2 + 1, true},
        {"just under the name", headline.origin.y - tagHeight / 2 - 1, false},
        {"far under the name", headline.origin.y - 5 * tagHeight, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pointer->setPosition(chart->convertToNodeSpace(Vec2(0, c.y)).x, chart->convertToNodeSpace(Vec2(0, c.y)).y);
        chart->getDecorations().update(0);
        const Rect box = windowBox(tag);
        EXPECT_NEAR(pointer->getParent()->convertToWorldSpace(pointer->getPosition()).y, c.y, 0.01f);
        EXPECT_LE(box.getMaxY(), headline.origin.y + 0.01f);
        if (c.moved)
            EXPECT_NEAR(box.getMaxY(), headline.origin.y, 0.01f);
        else
            EXPECT_NEAR(box.origin.y + box.size.height / 2, c.y, 0.01f);
    }
}

// Minimised, the window's frames place no tag: a pointer moved under the
// name leaves the tag where it stood until the first frame shown, which
// places it under the name before anything is drawn. Shown again with
// nothing changed since, a frame leaves it where it was placed.
TEST_F(KLineDecorationsTest, TheLastPriceTagWaitsForTheWindowToShowAgain)
{
    const auto [pane, chart, tag, pointer, headline] = narrowPaneWithAQuote();
    ASSERT_NE(pane, nullptr);
    KLineDecorations& marks = chart->getDecorations();

    fakeView(0)->showing = false;
    const Vec2 before = tag->getPosition();
    const float y = headline.origin.y + headline.size.height / 2;
    pointer->setPosition(chart->convertToNodeSpace(Vec2(0, y)));
    marks.update(0);
    EXPECT_EQ(tag->getPosition(), before) << "placed while minimised";

    fakeView(0)->showing = true;
    marks.update(0);
    EXPECT_NEAR(windowBox(tag).getMaxY(), headline.origin.y, 0.01f) << "not placed on the first frame shown";
    const Vec2 placed = tag->getPosition();
    marks.update(0);
    EXPECT_EQ(tag->getPosition(), placed);
}

// A new last price glides the pointer to it while the window shows; while
// it is minimised the pointer stands on it after one frame, with nothing
// left running to ask for more frames.
TEST_F(KLineDecorationsTest, ANewLastPriceMovesThePointerAtOnceWhileMinimised)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    Sprite* pointer = decorations->getLastPricePointer();
    decorations->updateLastPrice(nodes.back()->close, true);
    const auto onClose = [&] {
        return std::fabs(pointer->getPositionY() - nodes.back()->points[KLineNode::CloseMark].y) < 0.01f;
    };
    ASSERT_TRUE(framesUntil(onClose));
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "minimised");
        fakeView(0)->showing = shown;
        nodes.back()->close -= 3;
        view->updateNode(nodes.back(), false);
        decorations->updateLastPrice(nodes.back()->close, false);
        scheduler()->update(1.0f / 60);
        EXPECT_EQ(pointer->getNumberOfRunningActions() > 0, shown);
        EXPECT_EQ(onClose(), !shown);
        EXPECT_TRUE(framesUntil(onClose));
    }
}

TEST_F(KLineDecorationsTest, AJumpCentresTheBarOfTheTimeAndFindsNoneOutside)
{
    fill(400);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    KLineNode* found = decorations->jumpToTime(nodes[100]->time + 30);
    ASSERT_EQ(found, nodes[100]);
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 500 - 100 * view->getBarSpacing());
    EXPECT_FLOAT_EQ(decorations->getCursorX(), 500);
    EXPECT_EQ(decorations->jumpToTime(nodes.back()->time + 600), nullptr);
    EXPECT_EQ(decorations->jumpToTime(nodes.front()->time - 600), nullptr);
}

// The cross-hair's price box over a figure of the price axis and its time
// box over one of the time axis hide them while they stand there, and
// nothing else; the figures come back once the boxes go. A price tag does
// the same to the figure at its height.
TEST_F(KLineDecorationsTest, TheCursorBoxesAndThePriceTagsHideTheAxisFiguresUnderThem)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    const auto shownFigures = [this] {
        std::vector<const Label*> shown;
        for (const std::vector<Label*>* axis : {&decorations->getPriceLabels(), &decorations->getTimeLabels()})
            for (const Label* label : *axis)
                if (label->isVisible())
                    shown.push_back(label);
        return shown;
    };
    const std::vector<const Label*> before = shownFigures();
    const Label* price = nullptr;
    for (const Label* label : decorations->getPriceLabels())
        if (label->isVisible() && label->getPositionY() > 100 && label->getPositionY() < 250)
            price = label;
    const Label* time = nullptr;
    for (const Label* label : decorations->getTimeLabels())
        if (label->isVisible() && label->getPositionX() > 200 && label->getPositionX() < 600)
            time = label;
    ASSERT_TRUE(price != nullptr && time != nullptr);

    const Vec2 window = view->convertToWorldSpace(Vec2(time->getPositionX(), price->getPositionY() + 3));
    view->onMouseMoveAt(window.x, window.y);
    ASSERT_TRUE(decorations->getPriceBox()->isVisible() && decorations->getTimeBox()->isVisible());
    const std::vector<const Label*> covered = shownFigures();
    for (const Label* figure : before) {
        const bool under = boxesOverlap(windowBox(figure), windowBox(decorations->getPriceBox())) ||
                           boxesOverlap(windowBox(figure), windowBox(decorations->getTimeBox()));
        EXPECT_EQ(std::count(covered.begin(), covered.end(), figure) == 0, under) << figure->getString();
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), price), 0);
    EXPECT_EQ(std::count(covered.begin(), covered.end(), time), 0);

    const Vec2 outside = view->convertToWorldSpace(Vec2(400, 700));
    view->onMouseMoveAt(outside.x, outside.y);
    EXPECT_EQ(shownFigures(), before);

    // A trade price at the figure's price: its tag stands over it until
    // the preview goes.
    decorations->showBuyPreview(price->getString());
    const Sprite* tag = decorations->getTradePriceTag();
    ASSERT_TRUE(tag->isVisible());
    EXPECT_TRUE(boxesOverlap(windowBox(price), windowBox(tag)));
    EXPECT_FALSE(price->isVisible());
    for (const Label* figure : decorations->getPriceLabels()) {
        if (figure != price && std::count(before.begin(), before.end(), figure) != 0) {
            EXPECT_EQ(figure->isVisible(), !boxesOverlap(windowBox(figure), windowBox(tag))) << figure->getString();
        }
    }
    decorations->hideBuyPreview();
    EXPECT_EQ(shownFigures(), before);
}

// The labels of a pane on view, with their boxes in window coordinates: a
// label shows when it and all above it do.
std::vector<std::pair<const Label*, Rect>> shownLabelsOf(const Node* node)
{
    std::vector<std::pair<const Label*, Rect>> shown;
    if (!node->isVisible())
        return shown;
    if (const auto* label = dynamic_cast<const Label*>(node); label != nullptr && !label->getString().empty())
        shown.emplace_back(label, windowBoxOf({label}));
    for (const Node* child : node->getChildren()) {
        const auto below = shownLabelsOf(child);
        shown.insert(shown.end(), below.begin(), below.end());
    }
    return shown;
}

bool isWithin(const Node* node, const Node* unit)
{
    for (; node != nullptr; node = node->getParent())
        if (node == unit)
            return true;
    return false;
}

// Whatever label of a pane the cross-hair's boxes stand over hides while
// they do, whole with its tip or legend row, and nothing else does; it
// shows again once the boxes move on, and everything shows once the
// cross-hair goes. Each case puts a label where a box will stand.
TEST_F(KLineDecorationsTest, WhatTheCrossHairsBoxesStandOverHidesWhileTheyDo)
{
    struct Rest {
        Node* unit = nullptr;
        Vec2 at;
        // Where the boxes stand clear of the unit; none for the bar's
        // readout, which stays while the pointer is over the view.
        bool movesAway = true;
        Vec2 away;
    };
    struct Case {
        const char* name;
        std::function<Rest(DrawingKLine*)> place;
    };
    const auto frameOf = [](TipFrameLabel* tip) { return windowBoxOf({tip->getFrame()}); };
    const auto inView = [](DrawingKLine* chart, const Vec2& window) { return chart->convertToNodeSpace(window); };
    const Case cases[] = {
        {"a tip whole under the price box",
         [&](DrawingKLine* chart) {
             float middle = 0, top = 0;
             TipFrameLabel* tip = highTipAtTheRight(chart, middle, top);
             const float x = chart->getContentSize().width / 2;
             return Rest{tip, Vec2(x, middle), true, Vec2(x, middle - 80)};
         }},
        {"a tip the price box reaches in part",
         [&](DrawingKLine* chart) {
             float middle = 0, top = 0;
             TipFrameLabel* tip = highTipAtTheRight(chart, middle, top);
             // The box stands 10 over the pointer: 3 of it over the frame.
             const float x = chart->getContentSize().width / 2;
             return Rest{tip, Vec2(x, top + 7), true, Vec2(x, top + 47)};
         }},
        {"the low tip under the bar's readout",
         [&](DrawingKLine* chart) {
             TipFrameLabel* tip = chart->getDecorations().getLowTip();
             const Rect readout = windowBoxOf({chart->getDecorations().getInfoLabel()});
             const Rect frame = frameOf(tip);
             tip->setPosition(tip->getPosition() + Vec2(readout.getMaxX() - frame.getMaxX() + 10,
                                                        readout.getMaxY() - frame.getMaxY() - 10));
             const Size size = chart->getContentSize();
             return Rest{tip, Vec2(size.width / 2, size.height / 2), false, {}};
         }},
        {"a legend row reaching under the price box",
         [&](DrawingKLine* chart) {
             Node* row = Node::create();
             Label* legend = Label::createWithTTF(std::string(160, 'M'), Quorvan::MainFontFile, 11);
             legend->setAnchorPoint(Vec2(0, 0.5f));
             row->addChild(legend);
             chart->getDecorations().addOverlayIndicator(row);
             const Rect box = windowBoxOf({legend});
             const float y = inView(chart, Vec2(0, box.origin.y + box.size.height / 2)).y;
             const Size size = chart->getContentSize();
             return Rest{row, Vec2(size.width / 2, y), true, Vec2(size.width / 2, y - 60)};
         }},
        {"a figure of the time axis the time box reaches in part",
         [&](DrawingKLine* chart) {
             Label* figure = nullptr;
             for (Label* label : chart->getDecorations().getTimeLabels())
                 if (label->isVisible() && label->getPositionX() > 100 &&
                     label->getPositionX() < chart->getContentSize().width - 200)
                     figure = label;
             std::ostringstream at;
             for (Label* label : chart->getDecorations().getTimeLabels())
                 at << label->getPositionX() << (label->isVisible() ? " " : "h ");
             EXPECT_NE(figure, nullptr) << at.str();
             if (figure == nullptr)
                 return Rest{};
             // The box is 125 wide about the pointer: 3 of it over the figure.
             const float right = inView(chart, Vec2(windowBoxOf({figure}).getMaxX(), 0)).x;
             const float y = chart->getContentSize().height / 2;
             return Rest{figure, Vec2(right + 62.5f - 3, y), true, Vec2(right + 200, y)};
         }},
    };
    const auto point = [](DrawingKLine* chart, const Vec2& at) {
        const Vec2 window = chart->convertToWorldSpace(at);
        chart->onMouseMoveAt(window.x, window.y);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow* pane = paneWithBars(700, 300, 1);
        ASSERT_NE(pane, nullptr);
        DrawingKLine* chart = pane->getKLineView();
        KLineDecorations& marks = chart->getDecorations();
        const Size size = chart->getContentSize();
        const auto before = shownLabelsOf(pane);
        // The pointer's coming marks the pane, whose name and price take
        // their place anew, and the high tip with them: the labels are put
        // in place once it is there.
        point(chart, Vec2(size.width / 3, size.height * 0.8f));
        const Rest rest = c.place(chart);
        ASSERT_NE(rest.unit, nullptr);
        ASSERT_TRUE(rest.unit->isVisible());

        point(chart, rest.at);
        ASSERT_TRUE(marks.getPriceBox()->isVisible() && marks.getTimeBox()->isVisible() &&
                    marks.getInfoLabel()->isVisible());
        EXPECT_FALSE(rest.unit->isVisible());
        const Rect view = windowBoxOf({chart});
        const auto underABox = [&](const Rect& box) {
            for (const Node* cover : {static_cast<const Node*>(marks.getPriceBox()),
                                      static_cast<const Node*>(marks.getTimeBox()),
                                      static_cast<const Node*>(marks.getInfoLabel())})
                if (boxesOverlap(box, windowBoxOf({cover})) && boxesOverlap(box, view))
                    return true;
            return false;
        };
        const auto during = shownLabelsOf(pane);
        for (const auto& [label, box] : before) {
            if (isWithin(label, rest.unit) || underABox(box) || isWithin(label, marks.getPriceBox()) ||
                isWithin(label, marks.getTimeBox()))
                continue;
            EXPECT_TRUE(std::any_of(during.begin(), during.end(), [&](const auto& shown) { return shown.first == label; }))
                << "hidden though clear of the boxes: " << label->getString();
        }

        if (rest.movesAway) {
            point(chart, rest.away);
            EXPECT_TRUE(rest.unit->isVisible()) << "the boxes moved on";
        }
        point(chart, Vec2(size.width / 2, size.height + 400));
        ASSERT_FALSE(marks.getPriceBox()->isVisible() || marks.getInfoLabel()->isVisible());
        EXPECT_TRUE(rest.unit->isVisible()) << "the cross-hair went";
        const auto after = shownLabelsOf(pane);
        for (const auto& [label, box] : before)
            EXPECT_TRUE(std::any_of(after.begin(), after.end(), [&](const auto& shown) { return shown.first == label; }))
                << "still hidden: " << label->getString();
        pane->removeFromParent();
    }
}

// A tip the owner hides while a box stands over it stays hidden once the box
// moves on; shown again by its owner, it hides under the box again.
TEST_F(KLineDecorationsTest, ATipItsOwnerHidesUnderABoxStaysHiddenWhenTheBoxGoes)
{
    ChartWindow* pane = paneWithBars(700, 300, 1);
    ASSERT_NE(pane, nullptr);
    DrawingKLine* chart = pane->getKLineView();
    KLineDecorations& marks = chart->getDecorations();
    const Size size = chart->getContentSize();
    const Vec2 middle = chart->convertToWorldSpace(Vec2(size.width / 3, size.height * 0.8f));
    chart->onMouseMoveAt(middle.x, middle.y);
    float frameMiddle = 0, frameTop = 0;
    TipFrameLabel* tip = highTipAtTheRight(chart, frameMiddle, frameTop);
    const Vec2 under = chart->convertToWorldSpace(Vec2(size.width / 2, frameMiddle));
    chart->onMouseMoveAt(under.x, under.y);
    ASSERT_FALSE(tip->isVisible());

    marks.setInfoLabelsVisible(false);
    chart->onMouseMoveAt(middle.x, middle.y);
    EXPECT_FALSE(tip->isVisible());

    marks.setInfoLabelsVisible(true);
    EXPECT_TRUE(tip->isVisible());
    chart->onMouseMoveAt(under.x, under.y);
    EXPECT_FALSE(tip->isVisible());
    pane->removeFromParent();
}

TEST_F(KLineDecorationsTest, TheCursorShowsItsBarTimeAndPrice)
{
    fill(100);
    ASSERT_NO_FATAL_FAILURE(showAt(6));
    const Vec2 window = view->convertToWorldSpace(Vec2(400, 250));
    view->onMouseMoveAt(window.x, window.y);
    EXPECT_TRUE(decorations->getTimeBox()->isVisible());
    EXPECT_TRUE(decorations->getPriceBox()->isVisible());
    EXPECT_TRUE(decorations->isInfoShowingBar());
    char price[32];
    std::snprintf(price, sizeof price, "%.2f", double(view->yToPrice(250)));
    EXPECT_EQ(decorations->getPriceLabel()->getString(), price);
    // The bar's open, high, low and close, one a line, wholly inside the
    // view and clear of the time axis along its bottom.
    Label* info = decorations->getInfoLabel();
    EXPECT_TRUE(info->isVisible());
    std::vector<std::string> lines;
    std::istringstream text(info->getString());
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << info->getString();
    for (const std::string& line : lines)
        EXPECT_FALSE(line.empty()) << info->getString();
    const Rect box = info->getBoundingBox();
    EXPECT_GE(box.origin.y, 40.0f) << box.origin.y;
    EXPECT_LE(box.getMaxY(), view->getContentSize().height);

    // Out of the view: the boxes go.
    const Vec2 outside = view->convertToWorldSpace(Vec2(400, 700));
    view->onMouseMoveAt(outside.x, outside.y);
    EXPECT_FALSE(decorations->getTimeBox()->isVisible());
    EXPECT_FALSE(decorations->getPriceBox()->isVisible());
    EXPECT_FALSE(decorations->getInfoLabel()->isVisible());

}

}  // namespace

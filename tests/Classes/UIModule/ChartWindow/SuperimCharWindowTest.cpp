// A symbol drawn over another pane: its own bars at the host's period, the
// host's zoom, the alignment by time, the trim to the host's bar count, the
// colours of its slot and the question before it goes.

#include "ChartFixture.h"

#include "Classes/DataBase/DataBaseTestSupport.h"
#include "Classes/DataBase/KLineBar.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/Common/UIScale.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

using engine::Color3B;
using engine::Size;
using engine::Vec2;

namespace {

const std::string kDollar = "DXY.NYF";
// A minute's start.
constexpr uint32_t kFirstTime = 1700000040;
// One step of the scheduler, in seconds, at 60 frames a second.
constexpr float kFrame = 1.0f / 60;

// Minute bars from the time on, rising and falling in turn around the base.
std::vector<KLineBar> minuteBars(uint32_t first, int count, float base)
{
    std::vector<KLineBar> bars;
    for (int i = 0; i < count; ++i) {
        KLineBar bar;
        // The last of n bars stands at first + (n - 1) * 60. Tests that need a given last bar
        // count back from it: 80 bars ending at hostLast start at hostLast - 79 * 60.
        bar.time = first + uint32_t(i) * 60;
        bar.open = base + float(i % 7) * 0.1f;
        // Even bars close above their open and odd ones below. With a base of 2000, bar 8 opens at
        // 2000.1 (8 % 7 is 1), closes at 2000.15 and reaches from 2000.0 to 2000.25. Over any
        // number of bars the prices stay between 0.15 below and 0.75 above the base.
        bar.close = bar.open + (i % 2 == 0 ? 0.05f : -0.05f);
        bar.high = std::max(bar.open, bar.close) + 0.1f;
        bar.low = std::min(bar.open, bar.close) - 0.1f;
        bar.volume = 1;
        bars.push_back(bar);
    }
    return bars;
}

Color3B bytesOf(const engine::Color4F& colour)
{
    // The conversion cuts the fraction off instead of rounding: a channel of 0.75 gives 191.25 and
    // so 191. The expected bytes in the tests depend on this.
    return Color3B(uint8_t(int(colour.r * 255)), uint8_t(int(colour.g * 255)), uint8_t(int(colour.b * 255)));
}

// Builds a host pane with bars of its own and lays overlays of other symbols over it. An overlay
// gets its bars straight through onKLineList(), and frames() then lets it follow the host, so most
// checks come after a few frames.
class SuperimCharWindowTest : public ChartTest {
protected:
    // A gold pane of all hours at the minute period with its bars.
    ChartWindow* goldHost(int bars)
    {
        ChartWindow* host = newPane(800, 500);
        host->setInUse(true);
        host->getStore().setAllHours(true);
        host->setStock(symbol(kGold), false);
        host->layoutChildren(800, 500);
        host->onKLineList(minuteBars(kFirstTime, bars, 2000));
        return host;
    }

    static SuperimCharWindow* overlayOf(ChartWindow* host, const std::string& code)
    {
        host->addSuperimCharWindow(symbol(code));
        // The newest overlay is the last in the list. When an earlier one is already there, a
        // refused symbol would give that earlier one back, so a test with two overlays has to
        // compare the pointers as well.
        return host->getSuperimposed().empty() ? nullptr : host->getSuperimposed().back();
    }

    void frames(int count)
    {
        // Each step lasts one sixtieth of a second, so 30 frames stand for half a second of
        // animation.
        for (int i = 0; i < count; ++i)
            scheduler()->update(kFrame);
    }

    // Clicks the overlay's close button: the dialog it opened in the scene.
    MessagePanel* askToClose(SuperimCharWindow* overlay)
    {
        // The callback is called directly with the button as its sender, so no mouse event or hit
        // test is involved.
        overlay->getCloseButton()->clickCallback(overlay->getCloseButton());
        MessagePanel* dialog = nullptr;
        // The loop runs to the end and keeps the last match, so of several dialogs in the scene
        // the one latest in the child order is returned. Without a dialog the result is null.
        for (engine::Node* child : scene->getChildren())
            if (auto* panel = dynamic_cast<MessagePanel*>(child); panel != nullptr && panel->getParent() != nullptr)
                dialog = panel;
        return dialog;
    }

    static float lastBarX(ChartWindow* pane)
    {
        const KLineNode* last = pane->getStore().sortedNodes().back();
        // Only x is used, so the price passed along with the bar's index does not matter.
        return pane->getKLineView()->pointOfBar(float(last->index), 0).x;
    }
};

// Bars are matched by time and not by index. In the case with 80 bars of its own the overlay's
// last index is 79 and the host's is 59, yet both have to stand at the same x.
TEST_F(SuperimCharWindowTest, TheOverlaysLastBarStandsAsManyBarsFromTheHostsAsTheirTimesDiffer)
{
    struct Case {
        const char* name;
        int64_t lastOffsetSeconds;
        int ownBars;
        int barsRight;
    };
    // The distance is the time difference divided by 60 and cut towards zero. 150 seconds are 2.5
    // bars and count as 2; -30 seconds are -0.5 bars and count as 0, where rounding down would
    // give -1.
    const Case cases[] = {
        {"three bars later", 3 * 60, 40, 3},
        {"the same last bar", 0, 80, 0},
        {"two bars earlier", -2 * 60, 60, -2},
        {"two and a half bars later counts two", 150, 50, 2},
        {"half a bar earlier counts none", -30, 50, 0},
    };
    for (const Case& c : cases) {
        ChartWindow* host = goldHost(60);
        SuperimCharWindow* overlay = overlayOf(host, kEuro);
        ASSERT_NE(overlay, nullptr) << c.name;
        const uint32_t hostLast = kFirstTime + 59 * 60;
        // The sum is made in 64 signed bits because the offset can be negative while the times are
        // unsigned.
        const uint32_t ownLast = uint32_t(int64_t(hostLast) + c.lastOffsetSeconds);
        overlay->onKLineList(minuteBars(ownLast - uint32_t(c.ownBars - 1) * 60, c.ownBars, 1.1f));
        ASSERT_EQ(overlay->getStore().sortedNodes().size(), size_t(c.ownBars)) << c.name;
        // The overlay takes over the host's spacing and position as frames pass, so positions are
        // read only after some have run.
        frames(3);

        DrawingKLine* hostView = host->getKLineView();
        DrawingKLine* ownView = overlay->getKLineView();
        EXPECT_FLOAT_EQ(ownView->getBarSpacing(), hostView->getBarSpacing()) << c.name;
        // This compares the positions the two views compute for their last bars; the check further
        // down compares the points stored in the laid-out nodes, with a wider tolerance of one
        // unit.
        EXPECT_NEAR(lastBarX(overlay) - lastBarX(host), float(c.barsRight) * hostView->getBarSpacing(), 0.01f)
            << c.name;
        // The laid-out candles agree with it.
        const KLineNode* ownNewest = overlay->getStore().sortedNodes().back();
        const KLineNode* hostNewest = host->getStore().sortedNodes().back();
        EXPECT_NEAR(ownNewest->points[KLineNode::WickTop].x - hostNewest->points[KLineNode::WickTop].x,
                    float(c.barsRight) * hostView->getBarSpacing(), 1.0f)
            << c.name;
        // Each case builds its own host, so the old one leaves the scene before the next comes.
        host->removeFromParent();
    }
}

TEST_F(SuperimCharWindowTest, TheOverlaysViewTakesTheHostViewsPlaceAndSize)
{
    ChartWindow* host = goldHost(30);
    SuperimCharWindow* overlay = overlayOf(host, kEuro);
    ASSERT_NE(overlay, nullptr);
    DrawingKLine* hostView = host->getKLineView();
    DrawingKLine* ownView = overlay->getKLineView();
    for (const Size& size : {Size(640, 480), Size(900, 300)}) {
        // No frame runs between the layout and the checks: laying out the host has to place the
        // overlay's view at once.
        host->layoutChildren(int(size.width), int(size.height));
        EXPECT_EQ(ownView->getContentSize(), hostView->getContentSize()) << size.width;
        EXPECT_EQ(ownView->getPosition(), hostView->getPosition()) << size.width;
    }
    // An indicator sub-pane lifts the host's view: the overlay's goes along.
    ASSERT_NE(host->addIndicator(3, {}, 0.25f), nullptr);
    host->layoutChildren(900, 300);
    EXPECT_GT(hostView->getPositionY(), 36);
    EXPECT_EQ(ownView->getPosition(), hostView->getPosition());
    EXPECT_EQ(ownView->getContentSize(), hostView->getContentSize());
    // The size of the overlay pane itself, unlike that of its view, is checked only after frames
    // have passed.
    frames(2);
    EXPECT_EQ(overlay->getContentSize(), host->getContentSize());
}

TEST_F(SuperimCharWindowTest, ARightClickOverAnOverlayOpensTheHostsMenu)
{
    ChartWindow* host = goldHost(30);
    SuperimCharWindow* overlay = overlayOf(host, kEuro);
    ASSERT_NE(overlay, nullptr);
    overlay->onKLineList(minuteBars(kFirstTime, 30, 1.1f));
    frames(3);
    // The point is taken inside the overlay's view and turned into world coordinates, since the
    // event carries a position in the window. Both panes lie under it, and exactly one menu has to
    // open, with the host as its pane.
    const Vec2 point = overlay->getKLineView()->convertToWorldSpace(Vec2(300, 200));
    engine::EventMouse click(engine::EventMouse::MouseEventType::MOUSE_DOWN, mainView);
    click.setCursorPosition(point.x, point.y);
    click.setMouseButton(engine::EventMouse::kButtonRight);
    director->getEventDispatcher()->dispatchEvent(&click, mainView);
    ASSERT_NE(fakes.chartPopups.menu, nullptr);
    EXPECT_EQ(fakes.chartPopups.menu->shows, std::vector<ChartPane*>{host}) << "never for the overlay";
}

TEST_F(SuperimCharWindowTest, ZoomingTheHostRescalesTheOverlayInTheSameFrameWithinTheSameClamp)
{
    ChartWindow* host = goldHost(120);
    SuperimCharWindow* overlay = overlayOf(host, kEuro);
    ASSERT_NE(overlay, nullptr);
    // Both panes have 120 bars, but the overlay's start three minutes later, so its last bar
    // belongs three spacings to the right of the host's at any zoom.
    overlay->onKLineList(minuteBars(kFirstTime + 3 * 60, 120, 1.1f));
    frames(30);
    DrawingKLine* hostView = host->getKLineView();
    DrawingKLine* ownView = overlay->getKLineView();
    const float before = hostView->getBarSpacing();

    // An animated zoom: every frame of it the overlay has the host's spacing
    // and its last bar three of them to the right.
    hostView->onViewAction(3, true);
    // The checks sit inside the loop because an overlay that lags one frame behind would still
    // agree with the host once the animation has ended.
    for (int frame = 0; frame < 20; ++frame) {
        scheduler()->update(kFrame);
        ASSERT_FLOAT_EQ(ownView->getZoom(), hostView->getZoom()) << "frame " << frame;
        ASSERT_FLOAT_EQ(ownView->getBarSpacing(), hostView->getBarSpacing()) << "frame " << frame;
        ASSERT_NEAR(lastBarX(overlay) - lastBarX(host), 3 * hostView->getBarSpacing(), 0.01f) << "frame " << frame;
    }
    EXPECT_GT(hostView->getBarSpacing(), before);

    // Beyond either end the host's clamp holds for both.
    for (float asked : {100.0f, 0.01f}) {
        // 100 lies beyond the upper end and 0.01 below the lower one. The zoom is set on the host
        // alone; the overlay has to pick up the clamped value in the next frame.
        hostView->setZoom(asked, hostView->getVerticalScale());
        hostView->applyZoom(nullptr);
        scheduler()->update(kFrame);
        EXPECT_FLOAT_EQ(ownView->getZoom(), hostView->getZoom()) << asked;
        EXPECT_FLOAT_EQ(ownView->getBarSpacing(), hostView->getBarSpacing()) << asked;
    }
    // The last value asked for was 0.01, so what remains is the lower end of the clamp.
    EXPECT_FLOAT_EQ(ownView->getZoom(), 0.995f * Quorvan::ChartScale);
}

// The trim waits until the host's history is complete, because until then the host's bar count can
// still grow and bars dropped early would be lacking.
TEST_F(SuperimCharWindowTest, OnceTheHostHasAllItsHistoryTheOverlayDropsItsOldestBarsToTheHostsCount)
{
    ChartWindow* host = goldHost(50);
    SuperimCharWindow* overlay = overlayOf(host, kEuro);
    ASSERT_NE(overlay, nullptr);
    const uint32_t hostLast = kFirstTime + 49 * 60;
    // The overlay's 80 bars end with the host's last one and reach 30 minutes further back than
    // the host's 50.
    overlay->onKLineList(minuteBars(hostLast - 79 * 60, 80, 1.1f));
    frames(2);
    EXPECT_EQ(overlay->getStore().sortedNodes().size(), 80u) << "the host may still load older bars";

    host->getStore().setHistoryComplete(true);
    frames(2);
    const auto& nodes = overlay->getStore().sortedNodes();
    // 80 bars shrink to 50 by losing the 30 oldest. The first one kept is at hostLast - 49 * 60,
    // which is kFirstTime, the host's own first bar.
    ASSERT_EQ(nodes.size(), 50u);
    EXPECT_EQ(nodes.front()->time, hostLast - 49 * 60) << "the newest are kept";
    EXPECT_EQ(nodes.back()->time, hostLast);
    for (size_t i = 0; i < nodes.size(); ++i)
        ASSERT_EQ(nodes[i]->index, int32_t(i));
    // The lookup by time has to forget the dropped nodes too, not just the sorted list. This is
    // the time right before the first bar kept.
    EXPECT_EQ(overlay->findNode(hostLast - 50 * 60), nullptr) << "a dropped bar is no longer found";
    EXPECT_FALSE(overlay->getKLineView()->getLoadingMarker()->isVisible());
    EXPECT_NEAR(lastBarX(overlay), lastBarX(host), 0.01f);

    // A new bar of the overlay alone: it outgrew the host once more.
    KLineBar next = minuteBars(hostLast + 60, 1, 1.2f).front();
    overlay->onKLinePush(next);
    // The push itself only appends; the trim follows in a later frame. That is why 51 bars are
    // expected here and 50 after the frames.
    ASSERT_EQ(overlay->getStore().sortedNodes().size(), 51u);
    frames(2);
    EXPECT_EQ(overlay->getStore().sortedNodes().size(), 50u);
    // The trim goes by count and not by time: the new bar stays although the host has none at that
    // minute, and one more old bar goes in its place.
    EXPECT_EQ(overlay->getStore().sortedNodes().back()->time, hostLast + 60);

    // Fewer bars than the host: nothing is dropped.
    ChartWindow* other = goldHost(50);
    other->getStore().setHistoryComplete(true);
    SuperimCharWindow* short_ = overlayOf(other, kDollar);
    ASSERT_NE(short_, nullptr);
    short_->onKLineList(minuteBars(hostLast - 29 * 60, 30, 90));
    frames(2);
    EXPECT_EQ(short_->getStore().sortedNodes().size(), 30u);
}

// While the overlay's first bar stands right of the left edge, each frame is a chance to ask for
// older files. The loader must not get the same question again and again, so a time is asked for
// once and a new question needs an older first bar.
TEST_F(SuperimCharWindowTest, AnOverlayHeldRightOfItsEdgeAsksForHistoryOnlyWhenSomethingNewCanCome)
{
    struct Case {
        const char* name;
        int ownBars;
        bool fewBars; // only the newest files are asked for
    };
    // The host has 20 bars. Twelve overlay bars lead to a question for older files; eight are so
    // few that only the newest files are asked for.
    const Case cases[] = {{"older bars", 12, false}, {"few bars", 8, true}};
    for (const Case& c : cases) {
        ChartWindow* host = goldHost(20);
        const uint32_t hostLast = kFirstTime + 19 * 60;
        const uint32_t ownFirst = hostLast - uint32_t(c.ownBars - 1) * 60;
        // The text outlives the inner block, so the capture has ended before the log is checked.
        std::string log;
        {
            AppLogCapture capture;
            SuperimCharWindow* overlay = overlayOf(host, kEuro);
            ASSERT_NE(overlay, nullptr) << c.name;
            const HistoryFileLoader& history = overlay->getHistory();
            // Answered without files: queries may go again, the view stays.
            auto answerWithoutFiles = [&] {
                // The reply names the time asked for last and brings no file names. It frees the
                // loader for another question but leaves the store as it was.
                overlay->onGetHistoryFileName({}, false, history.askedTimes().back(), HistoryFileLoader::kBackward);
                ASSERT_TRUE(history.isRequestAllowed());
                frames(5);
            };
            overlay->onKLineList(minuteBars(ownFirst, c.ownBars, 1.1f));
            frames(5);
            // A positive origin means that the plot starts inside the view, with empty room left
            // of the oldest bar.
            ASSERT_GT(overlay->getKLineView()->getPlotOrigin().x, 0) << c.name;
            // The newest files, asked for as the overlay came, are still on
            // their way.
            EXPECT_EQ(history.askedTimes(), std::vector<uint32_t>{BarStore::kNewestTime}) << c.name;
            // The first answer lets the question for older bars go out. The second shows that the
            // same question is not put again while the first bar is unchanged.
            answerWithoutFiles();
            answerWithoutFiles();
            std::vector<uint32_t> asked = {BarStore::kNewestTime};
            if (!c.fewBars)
                asked.push_back(ownFirst - 1);
            EXPECT_EQ(history.askedTimes(), asked) << c.name;
            if (!c.fewBars) {
                // Older bars came: the time before them is new.
                overlay->getStore().addBars(minuteBars(ownFirst - 5 * 60, 5, 1.0f), 1, 0);
                frames(5);
                // The five bars added start five minutes before ownFirst, so the next question is
                // for one second before that new first bar.
                asked.push_back(ownFirst - 5 * 60 - 1);
                EXPECT_EQ(history.askedTimes(), asked) << c.name;
            }
            log = capture.text();
        }
        // With twelve bars the three searches are the newest files, those before ownFirst and
        // those before the added bars. With eight bars there is just the first.
        EXPECT_EQ(countOf(log, "findHistoryFile:" + std::string(kEuro)), c.fewBars ? 1 : 3) << c.name;
        EXPECT_EQ(countOf(log, std::string(kEuro) + " history K line["), 0) << c.name << ": no repeat reaches the loader";
        host->removeFromParent();
    }
}

TEST_F(SuperimCharWindowTest, EachSlotDrawsInItsColoursAndTheSecondLiesBelowTheFirst)
{
    ChartWindow* host = goldHost(30);
    SuperimCharWindow* first = overlayOf(host, kEuro);
    SuperimCharWindow* second = overlayOf(host, kDollar);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    struct Case {
        SuperimCharWindow* overlay;
        Color3B candles;
        Color3B name;
        float infoY;
        int z;
    };
    // Both slots are checked with their own candle and name colours. The info line of the second
    // slot is 15 units further along than the first's (41 and 56 before scaling), and its lower z
    // order puts it beneath the first.
    const Case cases[] = {
        {first, Color3B(40, 191, 204), Color3B(41, 192, 204), 26 + 15, 3},
        {second, Color3B(153, 68, 191), Color3B(180, 50, 200), 26 + 30, 2},
    };
    for (const Case& c : cases) {
        DrawingKLine* view = c.overlay->getKLineView();
        // A slot uses one colour for all three candle kinds, so rising and falling bars of an
        // overlay do not differ in colour.
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(bytesOf(view->getCandleColor(index)), c.candles) << c.overlay->getCode() << " " << index;
        EXPECT_EQ(c.overlay->getNameLabel()->getColor(), c.name) << c.overlay->getCode();
        engine::Label* info = view->getDecorations().getInfoLabel();
        EXPECT_EQ(info->getColor(), c.name) << c.overlay->getCode();
        EXPECT_FLOAT_EQ(info->getPositionY(), c.infoY * Quorvan::UIScale) << c.overlay->getCode();
        EXPECT_FALSE(info->isVisible());
        EXPECT_EQ(c.overlay->getLocalZOrder(), c.z) << c.overlay->getCode();
    }
    // Over the host's bars it shows no bar info and no axes of its own.
    first->onKLineList(minuteBars(kFirstTime, 30, 1.1f));
    frames(3);
    KLineDecorations& decorations = first->getKLineView()->getDecorations();
    // Bar info is asked for outright here, with a valid node, so a label that stays hidden shows
    // that the overlay's decorations refuse it and not that nobody asked.
    decorations.showBarInfo(first->getStore().sortedNodes().back(), kFirstTime);
    EXPECT_FALSE(decorations.getInfoLabel()->isVisible());
    EXPECT_FALSE(decorations.getTimeBox()->isVisible());
    EXPECT_TRUE(decorations.getTimeLabels().empty() || !decorations.getTimeLabels().front()->isVisible());
    EXPECT_TRUE(decorations.getVerticalLines().empty());
    EXPECT_FALSE(host->getKLineView()->getDecorations().getVerticalLines().empty()) << "the host has its grid";
    EXPECT_FALSE(first->getKLineView()->getVisibleNodes().empty()) << "its bars are laid out";
}

TEST_F(SuperimCharWindowTest, TheCloseButtonAsksAndOnlyDeleteRemovesTheOverlay)
{
    ChartWindow* host = goldHost(30);
    SuperimCharWindow* overlay = overlayOf(host, kEuro);
    ASSERT_NE(overlay, nullptr);
    // The order of the tags matters: the left button cancels and keeps the overlay, so the same
    // pointer can be asked again for the right button, which deletes it.
    for (int tag : {MessagePanel::kLeftTag, MessagePanel::kRightTag}) {
        MessagePanel* dialog = askToClose(overlay);
        ASSERT_NE(dialog, nullptr) << tag;
        EXPECT_EQ(dialog->getLocalZOrder(), 9999);
        EXPECT_EQ(dialog->getContentSize(), Size(300 * Quorvan::UIScale, 200 * Quorvan::UIScale));
        EXPECT_EQ(messageOf(dialog), LanguageDataBase::getText("deleteSuperVariety"));
        press(dialog, tag);
        frames(2);
        EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog goes after either answer";
        if (tag == MessagePanel::kLeftTag) {
            ASSERT_EQ(host->getSuperimposed().size(), 1u) << "cancel keeps it";
            EXPECT_EQ(host->getSuperimposed().front(), overlay);
        }
    }
    EXPECT_TRUE(host->getSuperimposed().empty());

    // Let go while the question was open: a later overlay of the same symbol
    // stays when the old question is answered.
    SuperimCharWindow* old = overlayOf(host, kEuro);
    ASSERT_NE(old, nullptr);
    MessagePanel* dialog = askToClose(old);
    ASSERT_NE(dialog, nullptr);
    // The host lets the overlay go while its dialog stays open. From here on the old pointer is
    // not used any more.
    host->clearSuperimposedCharts();
    frames(2);
    SuperimCharWindow* later = overlayOf(host, kEuro);
    ASSERT_NE(later, nullptr);
    press(dialog, MessagePanel::kRightTag);
    frames(2);
    ASSERT_EQ(host->getSuperimposed().size(), 1u);
    // Both overlays show the same symbol, so a deletion that looked the overlay up by its code
    // would take the wrong one.
    EXPECT_EQ(host->getSuperimposed().front(), later);
}

}  // namespace

/*
 * Runs the floater's main window against recording doubles: a FakeKitWindow notes what the frame
 * asks of a native window, a FakeMainProgram what it asks of the main program. Tests write the
 * source files before start(), because the frame reads them at its first paint; then
 * notifications, messages or pointer events go in, and controls, rows and records are compared.
 * Time passes only through advance and advanceClock. QuotesManager, NewsManager and QuorvanData
 * are shared instances, so their state carries over when a test builds several frames. The windows
 * belong to the frame, and the fixture holds borrowed pointers.
 */
#include "FakeKitWindow.h"
#include "FakeMainProgram.h"
#include "FloaterUiFixture.h"

#include "floater/ui/BorderDialog.h"
#include "floater/ui/ButtonUI.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/SliderUI.h"
#include "floater/ui/Control.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/TrayMenu.h"
#include "support/TempFolder.h"

using namespace floater::kit;

namespace {

const char* const kImportantNews =
    R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "%s", "time": "2026-12-16 09:30:00",)"
    R"( "data": {"content": "Gold breaks out", "pic": ""}})";

// Swaps the mark %s by plain text replacement, with no printf involved, so the id goes in as it is
// and has to be valid inside a JSON string.
std::string news(const std::string& id)
{
    std::string text = kImportantNews;
    text.replace(text.find("%s"), 2, id);
    return text;
}

// A main window on a recorded native window in a work area below a 40-pixel
// panel, its popups on recorded windows too.
class MainFrameTest : public FloaterUiTest {
protected:
    void SetUp() override
    {
        FloaterUiTest::SetUp();
        makeFrame(1.0f);
    }
    void TearDown() override
    {
        frame.reset();
        FloaterUiTest::TearDown();
    }

    void makeFrame(float factor)
    {
        // Assigning alone would build the new frame while the old one still lives, so the old one
        // is ended first. The pointers to its popup, strip and menu windows are stale from then
        // on, until new windows are made.
        frame.reset();
        // The frame calls these factories when it needs a popup or a strip, and each notes a
        // borrowed pointer before handing the window over. The strip takes the size found in the
        // sizing manager, the popup a fixed 300 by 170, the size of the news layout.
        frame = std::make_unique<MainFrame>(factor, &mainProgram, [this](PaintManager*) {
            auto popup = std::make_unique<FakeKitWindow>(KitPoint{300, 170});
            popupWindow = popup.get();
            return popup;
        }, [this](PaintManager* sizing) {
            auto strip = std::make_unique<FakeKitWindow>(sizing->windowInfo().size);
            stripWindow = strip.get();
            return strip;
        });
        auto owned = std::make_unique<FakeKitWindow>(KitPoint{320, 73});
        owned->area = {0, 40, 1920, 1040};
        window = owned.get();
        frame->setWindow(std::move(owned));
    }

    // The window's first paint.
    void start() { frame->paintManager().initWindow(); }

    // Reads the keys from the rows on display, not from QuotesManager, so a reload that reached
    // only the manager shows as a difference. Without a list the result is empty.
    std::vector<std::wstring> rowKeys() const
    {
        std::vector<std::wstring> keys;
        CQuotesUI* list = frame->quoteList();
        for (int i = 0; list && i < list->getCount(); ++i)
            keys.push_back(list->getItemAt(i)->getUserData());
        return keys;
    }

    Control* row(int index) const { return frame->quoteList()->getItemAt(index); }

    // The tray menu built, its windows recorded.
    TrayMenu* makeTrayMenu()
    {
        // The factory runs when the menu opens, not here, so menuWindow is set only by an opening,
        // and each opening brings a new window. After a second call use the menu pointer it
        // returns.
        frame->createTrayIcon(nullptr, [this](PaintManager* manager) {
            auto menu = std::make_unique<FakeKitWindow>(manager->windowInfo().size);
            menu->area = {0, 0, 1920, 1040};
            menuWindow = menu.get();
            return menu;
        });
        return frame->trayMenu();
    }

    // Declared before the frame, which is given its address, so that it is destroyed after the
    // frame.
    FakeMainProgram mainProgram;
    std::unique_ptr<MainFrame> frame;
    FakeKitWindow* menuWindow = nullptr;
    FakeKitWindow* window = nullptr;
    FakeKitWindow* popupWindow = nullptr;
    FakeKitWindow* stripWindow = nullptr;
};

TEST_F(MainFrameTest, StartsThirtyPixelsInsideTheTopRightCornerOfTheWorkArea)
{
    // The margin grows with the factor, 30 x 1.5 = 45, while the recorded window stays 320 wide
    // whatever the factor. So x is 1920 - 320 - 45 = 1555 and y is 40 + 45 = 85.
    const struct {
        float factor;
        KitPoint expected;
    } cases[] = {{1.0f, {1920 - 320 - 30, 40 + 30}}, {1.5f, {1920 - 320 - 45, 40 + 45}}};
    for (const auto& c : cases) {
        makeFrame(c.factor);
        frame->placeWindow();
        ASSERT_EQ(window->moves.size(), 1u);
        EXPECT_EQ(window->moves[0].x, c.expected.x) << c.factor;
        EXPECT_EQ(window->moves[0].y, c.expected.y) << c.factor;
    }
    // A work area narrower than the window keeps its left edge in view.
    window->area = {100, 0, 300, 1000};
    // 300 - 320 - 30 = -50 would start left of the area, so x is held at the area's left edge,
    // 100.
    frame->placeWindow();
    EXPECT_EQ(window->moves.back().x, 100);
}

TEST_F(MainFrameTest, WithoutFavouritesTheFourBuiltInRowsShowWhateverTheChartWindowsHold)
{
    // A chart file alone must not fill the list: the favourites are the source shown, and having
    // none the frame falls back to its own four rows.
    writeSource("chart_window.json", "[" + symbol("XAUUSD", "GOODS", "伦敦金") + "]");
    start();
    EXPECT_EQ(rowKeys(), (std::vector<std::wstring>{L"DXY.NYF", L"UKOIL.GOODS", L"USOIL.GOODS", L"Ag(T+D).ICBCM"}));
    std::vector<std::string> names;
    for (const QuoteRow& quote : QuotesManager::getInstance()->getQuotes())
        names.push_back(quote.name);
    EXPECT_EQ(names, (std::vector<std::string>{"美元指数", "布伦特原油", "WTI原油", "黄金延期"}));
    // Collapsed, fixed, above the others and off the taskbar.
    EXPECT_EQ(window->size.x, 320);
    EXPECT_EQ(window->size.y, 73);
    EXPECT_TRUE(window->topMost);
    EXPECT_EQ(window->minSize.y, window->maxSize.y);
    EXPECT_EQ(window->taskbar, std::vector<bool>{false});
    Control* logo = frame->paintManager().findControl("logo");
    // The frame hangs its timers on the logo control and tells them apart by id, so a check for a
    // timer has to name that control.
    for (int id : {MainFrame::TIMER_RESPONSE_PUMP, MainFrame::TIMER_QUOTE_PUMP, MainFrame::TIMER_LAUNCH_GUARD,
                   MainFrame::TIMER_NEWS_SHOW})
        EXPECT_TRUE(frame->paintManager().hasTimer(logo, id)) << id;
}

TEST_F(MainFrameTest, TheFavouritesGiveTheRowsWithTheirIcons)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + ", " +
                                     symbol("000001", "SZ", "平安银行") + ", " + symbol("600000", "SH", "浦发银行") +
                                     "]}");
    start();
    EXPECT_EQ(rowKeys(), (std::vector<std::wstring>{L"XAUUSD.GOODS", L"000001.SZ", L"600000.SH"}));
    // Three outcomes of the lookup: a picture under the symbol alone, one under the whole key, and
    // none, which gives the default. The cache is filled as the rows are built, by the whole key.
    EXPECT_EQ(frame->iconCache(), (std::map<std::wstring, std::wstring>{{L"XAUUSD.GOODS", L"icon/XAUUSD.png"},
                                                                        {L"000001.SZ", L"icon/000001.SZ.png"},
                                                                        {L"600000.SH", L"icon/defualt.png"}}));
}

TEST_F(MainFrameTest, AnIconIsLookedUpOncePerKey)
{
    EXPECT_EQ(frame->getQuoteIcon("EURUSD", "FXCM"), L"icon/defualt.png");
    EXPECT_EQ(frame->getQuoteIcon("XAUUSD", "GOODS"), L"icon/XAUUSD.png");
    // Without the archive the names found before still stand.
    SkinArchive::close();
    // With the archive closed a new lookup could not find this picture, so the answer has to come
    // from the cache. The default for EURUSD proves less, since a failed lookup gives the same.
    EXPECT_EQ(frame->getQuoteIcon("XAUUSD", "GOODS"), L"icon/XAUUSD.png");
    EXPECT_EQ(frame->getQuoteIcon("EURUSD", "FXCM"), L"icon/defualt.png");
}

TEST_F(MainFrameTest, ADoubleClickOpensTheSymbolInTheRunningMainProgram)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("DXY", "NYF", "") + ", " +
                                     symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    start();
    mainProgram.running = true;
    // Rows count from 0, so this is the second favourite. Its key travels with message 66, and as
    // the main program is running, nothing is started.
    frame->paintManager().sendNotify(row(1), "itemactivate");
    using Sent = std::vector<std::pair<unsigned, std::string>>;
    EXPECT_EQ(mainProgram.sent, (Sent{{66u, "XAUUSD.GOODS"}}));
    EXPECT_EQ(mainProgram.forwards, 1);
    EXPECT_TRUE(mainProgram.starts.empty());
    // Only rows of the list open anything.
    frame->paintManager().sendNotify(frame->paintManager().findControl("logo"), "itemactivate");
    EXPECT_EQ(mainProgram.sent.size(), 1u);
}

TEST_F(MainFrameTest, WithoutTheMainProgramTwoDoubleClicksStartItOnceUntilTheGuardTicks)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + ", " +
                                     symbol("DXY", "NYF", "") + "]}");
    start();
    frame->paintManager().sendNotify(row(0), "itemactivate");
    frame->paintManager().sendNotify(row(1), "itemactivate");
    using Starts = std::vector<std::vector<std::string>>;
    // The fake does not start running by itself, so only the frame's launch guard holds back the
    // second start. The first key is the one passed on; the second is dropped, not kept for later,
    // as the count of two starts below confirms.
    EXPECT_EQ(mainProgram.starts, (Starts{{"-favorite", "XAUUSD.GOODS"}}));
    frame->paintManager().advanceClock(4000);
    EXPECT_FALSE(frame->isLaunching());
    frame->paintManager().sendNotify(row(1), "itemactivate");
    EXPECT_EQ(mainProgram.starts.size(), 2u);
    EXPECT_EQ(mainProgram.starts.back(), (std::vector<std::string>{"-favorite", "DXY.NYF"}));
}

TEST_F(MainFrameTest, ReloadMessagesRebuildTheRowsOnlyForTheSourceShown)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    start();
    writeSource("chart_window.json", "[" + symbol("DXY", "NYF", "") + "]");
    // The chart list is read again but is not the one shown, so the rows stay. Switching the
    // manager to mode 1 proves that the reading took place; mode 0 has to be restored before the
    // favourites are reloaded.
    EXPECT_EQ(frame->handleCustomMessage(MainFrame::MSG_FLOATER_RELOAD_CHART_WINDOWS), 0);
    EXPECT_EQ(rowKeys(), std::vector<std::wstring>{L"XAUUSD.GOODS"});
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->setMode(1);
    EXPECT_EQ(quotes->getCurrentKeys(), std::vector<std::string>{"DXY.NYF"});
    quotes->setMode(0);

    writeSource("favorite.json", R"({"favorite": [)" + symbol("DXY", "NYF", "") + ", " +
                                     symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_RELOAD_FAVORITES);
    EXPECT_EQ(rowKeys(), (std::vector<std::wstring>{L"DXY.NYF", L"XAUUSD.GOODS"}));
    EXPECT_EQ(frame->currentKeys(), (std::vector<std::string>{"DXY.NYF", "XAUUSD.GOODS"}));
}

TEST_F(MainFrameTest, CloseMessageClosesWithoutTellingTheMainProgramTheButtonTellsItWithoutBringingItForward)
{
    start();
    mainProgram.running = true;
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_CLOSE);
    EXPECT_TRUE(frame->isClosed());
    // A close asked for by message sends nothing back, while the button below reports it with
    // message 68 and an empty text. Both close the window with 1.
    EXPECT_EQ(window->closes, std::vector<int>{1});
    EXPECT_TRUE(mainProgram.sent.empty());

    makeFrame(1.0f);
    start();
    frame->paintManager().sendNotify(frame->paintManager().findControl("closebtn"), "click");
    using Sent = std::vector<std::pair<unsigned, std::string>>;
    EXPECT_EQ(mainProgram.sent, (Sent{{68u, ""}}));
    EXPECT_EQ(mainProgram.forwards, 0);
    EXPECT_EQ(window->closes, std::vector<int>{1});
}

TEST_F(MainFrameTest, ExpandLetsTheUserDragTheHeightAndPutAwayFixesItAgain)
{
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("expand"), "click");
    EXPECT_TRUE(frame->isExpanded());
    // The first expansion opens at 324. The lower limit of 100 and the 0 for the upper one leave
    // the height to the user, who goes up to 400 below.
    EXPECT_EQ(window->size.y, 324);
    EXPECT_EQ(window->minSize.y, 100);
    EXPECT_EQ(window->maxSize.y, 0);
    EXPECT_FALSE(manager.findControl("expand")->isVisible());
    EXPECT_TRUE(manager.findControl("putAway")->isVisible());
    // The dragged height is kept for the next expansion.
    window->size.y = 400;
    // Lets the frame see the dragged height before the list is collapsed, so that it has 400 to
    // come back to.
    frame->advance(30);
    manager.sendNotify(manager.findControl("putAway"), "click");
    EXPECT_EQ(window->size.y, 73);
    EXPECT_EQ(window->minSize.y, 73);
    manager.sendNotify(manager.findControl("expand"), "click");
    EXPECT_EQ(window->size.y, 400);
}

TEST_F(MainFrameTest, QueuedNewsPopsUpOneAtATimeAndAWaitingItemShortensTheStay)
{
    start();
    NewsManager* newsManager = NewsManager::getInstance();
    newsManager->recvNews(news("7"));
    ASSERT_FALSE(newsManager->isNewsEmpty());
    frame->advance(1000);
    NewsDialog* popup = frame->newsPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getNewsId(), "7");
    EXPECT_EQ(popup->getState(), NewsDialog::SlidingIn);
    ASSERT_NE(popupWindow, nullptr);
    EXPECT_FALSE(popupWindow->placed.empty());

    newsManager->recvNews(news("8"));
    // The second item does not replace the popup on screen; it waits and cuts the first one's stay
    // to kNewsLimitWhenQueued.
    frame->advance(1000);
    EXPECT_EQ(frame->newsPopup(), popup);
    EXPECT_EQ(popup->getDisplayLimit(), MainFrame::kNewsLimitWhenQueued);

    // The first leaves, then the second comes.
    for (int i = 0; i < 200 && frame->newsPopup() == popup; ++i)
        frame->advance(30);
    // The loop ends at the step in which the first popup goes, and in that step none takes its
    // place. The popup may be destroyed by now, so its pointer is only compared, not read.
    EXPECT_EQ(frame->newsPopup(), nullptr);
    // The counts bound the waiting: 200 x 30 = 6000 ms for the first popup to leave, 40 x 30 =
    // 1200 ms for the next to come.
    for (int i = 0; i < 40 && !frame->newsPopup(); ++i)
        frame->advance(30);
    ASSERT_NE(frame->newsPopup(), nullptr);
    EXPECT_EQ(frame->newsPopup()->getNewsId(), "8");
}

TEST_F(MainFrameTest, NoPopupWhilePopupsAreOff)
{
    start();
    NewsManager::getInstance()->recvNews(news("7"));
    // Makes sure that an item waits, or the missing popup below would prove nothing.
    ASSERT_FALSE(NewsManager::getInstance()->isNewsEmpty());
    QuorvanData::getInstance()->setNewsPopupEnabled(false);
    frame->UpdateNewsShow();
    EXPECT_EQ(frame->newsPopup(), nullptr);
}

} // namespace

TEST_F(MainFrameTest, AMoveEndingNearAnOuterEdgeOfTheScreenDocksThere)
{
    const KitRect oneMonitor{0, 0, 1920, 1080};
    // Two monitors side by side, the left one starting left of the origin.
    const KitRect twoMonitors{-1920, 0, 1920, 1080};
    // A pointer 23 pixels from the left or right edge docks, 24 does not; at the top 19 does and
    // 20 does not. In the corner left wins over top. With two monitors only the outer edge counts,
    // so x = -1 and 0, at the seam between them, do nothing. Docked at a side, the window is moved
    // flush, on the right to 1920 - 320 = 1600, and keeps its y; at the top it stays where it was.
    const struct {
        KitRect screen;
        KitPoint cursor;
        int side;
        KitPoint place;  // where the window is afterwards
        KitPoint stripAt;
    } cases[] = {
        {oneMonitor, {23, 500}, MainFrame::DockLeft, {0, 300}, {0, 300}},
        {oneMonitor, {24, 500}, MainFrame::DockNone, {800, 300}, {}},
        {oneMonitor, {0, 0}, MainFrame::DockLeft, {0, 300}, {0, 300}},
        {oneMonitor, {1897, 500}, MainFrame::DockRight, {1600, 300}, {1918, 300}},
        {oneMonitor, {1896, 500}, MainFrame::DockNone, {800, 300}, {}},
        {oneMonitor, {900, 19}, MainFrame::DockTop, {800, 300}, {800, 0}},
        {oneMonitor, {900, 20}, MainFrame::DockNone, {800, 300}, {}},
        {twoMonitors, {-1910, 500}, MainFrame::DockLeft, {-1920, 300}, {-1920, 300}},
        {twoMonitors, {0, 500}, MainFrame::DockNone, {800, 300}, {}},
        {twoMonitors, {-1, 500}, MainFrame::DockNone, {800, 300}, {}},
    };
    for (const auto& c : cases) {
        makeFrame(1.0f);
        start();
        // Still points to a strip of the frame just replaced; cleared so that a case without
        // docking can show that none was made.
        stripWindow = nullptr;
        window->screen = c.screen;
        window->moveTo(800, 300);
        window->visible = true;
        frame->dockToEdge(c.cursor.x, c.cursor.y);
        const std::string where = std::to_string(c.cursor.x) + "," + std::to_string(c.cursor.y);
        EXPECT_EQ(frame->dockSide(), c.side) << where;
        EXPECT_EQ(frame->isDocked(), c.side != MainFrame::DockNone) << where;
        EXPECT_EQ(window->visible, c.side == MainFrame::DockNone) << where;
        EXPECT_EQ(window->position.x, c.place.x) << where;
        EXPECT_EQ(window->position.y, c.place.y) << where;
        if (c.side == MainFrame::DockNone) {
            EXPECT_EQ(stripWindow, nullptr) << where;
            continue;
        }
        ASSERT_NE(stripWindow, nullptr) << where;
        stripWindow->paint();
        // The strip goes through its first paint before its place is checked.
        frame->strip()->paintManager().initWindow();
        ASSERT_FALSE(stripWindow->placed.empty()) << where;
        EXPECT_EQ(stripWindow->placed.back().x, c.stripAt.x) << where;
        EXPECT_EQ(stripWindow->placed.back().y, c.stripAt.y) << where;
        // Only the strip's 2 pixels make its window.
        const KitPoint stripSize = c.side == MainFrame::DockTop ? KitPoint{320, 2} : KitPoint{2, 73};
        EXPECT_EQ(stripWindow->size.x, stripSize.x) << where;
        EXPECT_EQ(stripWindow->size.y, stripSize.y) << where;
        // The manager given to the factory serves only for the size; afterwards the window has to
        // paint from the strip's own.
        EXPECT_EQ(stripWindow->attached, &frame->strip()->paintManager()) << where;
    }
}

TEST_F(MainFrameTest, ADockedWindowComesBackOverItsStripAndHidesAgainWhenThePointerLeaves)
{
    start();
    window->moveTo(800, 300);
    frame->dockToEdge(5, 500);
    ASSERT_TRUE(frame->isDocked());
    BorderDialog* strip = frame->strip();
    ASSERT_NE(strip, nullptr);
    // The strip ignores the pointer for its first second.
    strip->onMouseMove();
    EXPECT_FALSE(window->visible);
    frame->advance(1000);
    strip->onMouseMove();
    EXPECT_TRUE(window->visible);
    // The strip is gone, so the local pointer to it is not used any more, yet the frame still
    // counts as docked: that is what lets it hide again when the pointer leaves.
    EXPECT_EQ(frame->strip(), nullptr);
    EXPECT_TRUE(frame->isDocked());
    frame->advance(30);

    // Leaving and coming back within 100 ms keeps the window in view.
    PaintManager& manager = frame->paintManager();
    Control* logo = manager.findControl("logo");
    manager.mouseLeaveWindow();
    // Leaving starts a timer instead of hiding at once. The pointer's return kills it, so even 200
    // ms later the window is still there.
    EXPECT_TRUE(manager.hasTimer(logo, MainFrame::TIMER_REDOCK));
    frame->onPointerOver();
    EXPECT_FALSE(manager.hasTimer(logo, MainFrame::TIMER_REDOCK));
    frame->advance(200);
    EXPECT_TRUE(window->visible);

    // Leaving for good hides it into a new strip.
    stripWindow = nullptr;
    manager.mouseLeaveWindow();
    frame->advance(100);
    EXPECT_FALSE(window->visible);
    // The timer is taken off when it has done its work, or it would go on firing for a window
    // already hidden.
    EXPECT_FALSE(manager.hasTimer(logo, MainFrame::TIMER_REDOCK));
    ASSERT_NE(frame->strip(), nullptr);
    EXPECT_NE(stripWindow, nullptr);
    EXPECT_EQ(BorderDialog::current(), frame->strip());

    // A move that ends in the middle ends the docking: strip closed, no
    // more hiding.
    FakeKitWindow* lastStrip = stripWindow;
    frame->dockToEdge(900, 500);
    EXPECT_FALSE(frame->isDocked());
    EXPECT_EQ(lastStrip->closes, std::vector<int>{1});
    manager.mouseLeaveWindow();
    EXPECT_FALSE(manager.hasTimer(logo, MainFrame::TIMER_REDOCK));
}

TEST_F(MainFrameTest, TheSettingsPageTakesTheListsPlaceAndGivesBackItsSize)
{
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("expand"), "click");
    window->size.y = 400;
    frame->advance(30);
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    EXPECT_TRUE(frame->isSettingsPage());
    EXPECT_EQ(window->size.x, 320);
    EXPECT_EQ(window->size.y, 200);
    for (const char* shown : {"settingTitleBg", "sliderBg"})
        EXPECT_TRUE(manager.findControl(shown)->isVisible()) << shown;
    for (const char* hidden : {"titleBg", "listBg"})
        EXPECT_FALSE(manager.findControl(hidden)->isVisible()) << hidden;
    manager.sendNotify(manager.findControl("returnbtn"), "click");
    EXPECT_FALSE(frame->isSettingsPage());
    EXPECT_EQ(window->size.y, 400);
    EXPECT_TRUE(manager.findControl("listBg")->isVisible());
    EXPECT_FALSE(manager.findControl("sliderBg")->isVisible());
}

TEST_F(MainFrameTest, TheSettingsPageOverAnExpandedListIsFixedAndReturnGivesBackTheDraggedHeight)
{
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("expand"), "click");
    window->size.y = 400;
    frame->advance(30);
    // The window takes each new size a while after it was asked for, as
    // on the X server: frames go by meanwhile.
    window->lagging = true;
    // Equal limits of 320 by 200 fix the page's size. With lagging set the window goes on
    // measuring 400 until settle, so the frame meanwhile sees a size that differs from the one it
    // asked for.
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    EXPECT_EQ(window->minSize.x, 320);
    EXPECT_EQ(window->minSize.y, 200);
    EXPECT_EQ(window->maxSize.x, 320);
    EXPECT_EQ(window->maxSize.y, 200);
    // No size box: the page cannot be resized.
    EXPECT_EQ(manager.windowInfo().sizeBox.bottom, 0);
    frame->advance(30);
    window->settle();
    // Three frames pass at 200 with the page open; if the frame took that for a dragged height,
    // the list would come back at 200.
    for (int frames = 0; frames < 3; ++frames)
        frame->advance(30);
    EXPECT_EQ(window->size.y, 200);

    manager.sendNotify(manager.findControl("returnbtn"), "click");
    // The list is shown again but the window still measures 200: here too the old size must not be
    // kept as the dragged one.
    frame->advance(30);
    window->settle();
    frame->advance(30);
    EXPECT_EQ(window->size.y, 400);
    EXPECT_EQ(window->minSize.y, 100);
    manager.sendNotify(manager.findControl("putAway"), "click");
    window->settle();
    frame->advance(30);
    manager.sendNotify(manager.findControl("expand"), "click");
    window->settle();
    // Collapsing and expanding once more brings out the remembered height itself, not just the
    // size the window happens to have.
    EXPECT_EQ(window->size.y, 400);
}

TEST_F(MainFrameTest, TheOpacitySliderChangesTheWindowWhileDraggedAndStopsAtForty)
{
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    auto* slider = dynamic_cast<SliderUI*>(manager.findControl("sliderOpacity"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getMinValue(), 40);
    EXPECT_EQ(slider->getValue(), 100);
    slider->setPos({120, 50, 286, 66});
    // Pressed at the right end and dragged past the left one.
    slider->doEvent({KitEvent::ButtonDown, 0, {286, 58}});
    slider->doEvent({KitEvent::MouseMove, 0, {0, 58}});
    // x = 0 lies left of the track, which starts at 120, and is held at the smallest value: 40 x
    // 255 / 100 = 102 = 0x66. The press at the right end added no record, since the value was
    // already 100.
    EXPECT_EQ(frame->opacity(), 40);
    EXPECT_EQ(window->opacity, std::vector<uint8_t>{0x66});
    slider->doEvent({KitEvent::MouseMove, 0, {286, 58}});
    slider->doEvent({KitEvent::ButtonUp, 0, {286, 58}});
    // Dragging back sets 0xFF during the move, and the release sets the same value again, hence
    // the third entry.
    EXPECT_EQ(window->opacity, (std::vector<uint8_t>{0x66, 0xFF, 0xFF}));
    // 41 % is 104.55 of 255, cut to 104.
    slider->setValue(41);
    manager.sendNotify(slider, "valuechanged", 41);
    EXPECT_EQ(window->opacity.back(), 104);
    // The page opens again on the value chosen.
    manager.sendNotify(manager.findControl("returnbtn"), "click");
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    EXPECT_EQ(slider->getValue(), 41);
}

TEST_F(MainFrameTest, TopMostAndSourceButtonsShowTheStateInTheSkinAndLanguage)
{
    // Three buttons stand for each switch, one of them visible: the name with a lone 1 is the
    // switch turned on, 00 and 01 the switch turned off in skin 0 and skin 1. In mode 0 the left
    // group is on and the right one off; in mode 1 it is the other way round.
    const struct {
        int skin;
        int language;
        bool topMost;
        int mode;
        const char* topButton;
        const char* leftButton;
        const char* rightButton;
        const wchar_t* leftText;
        const wchar_t* rightText;
    } cases[] = {
        {0, 1, true, 0, "setTopBtn1", "showBtnL1", "showBtnR00", L"显示自选", L"显示图表"},
        {0, 1, false, 1, "setTopBtn00", "showBtnL00", "showBtnR1", L"显示自选", L"显示图表"},
        {1, 1, false, 1, "setTopBtn01", "showBtnL01", "showBtnR1", L"显示自选", L"显示图表"},
        {1, 2, false, 0, "setTopBtn01", "showBtnL1", "showBtnR01", L"Show preferences", L"Show chart"},
    };
    for (const auto& c : cases) {
        // The mode lives in the shared QuotesManager and would carry over from a case that chose
        // 1.
        QuotesManager::getInstance()->setMode(0);
        makeFrame(1.0f);
        start();
        PaintManager& manager = frame->paintManager();
        QuorvanData::getInstance()->setLanguage(c.language);
        applySkinToAll(c.skin);
        manager.sendNotify(manager.findControl("settingbtn"), "click");
        // A new frame starts above the other windows, so one click turns that off. Each click goes
        // to the button that is visible at that moment.
        if (!c.topMost)
            manager.sendNotify(manager.findControl("setTopBtn1"), "click");
        if (c.mode == 1)
            manager.sendNotify(manager.findControl(c.skin == 0 ? "showBtnR00" : "showBtnR01"), "click");
        const std::string label = std::to_string(c.skin) + "/" + std::to_string(c.language);
        EXPECT_EQ(frame->isTopMost(), c.topMost) << label;
        EXPECT_EQ(window->topMost, c.topMost) << label;
        for (const char* name : {"setTopBtn00", "setTopBtn01", "setTopBtn1"})
            EXPECT_EQ(manager.findControl(name)->isVisible(), std::string(name) == c.topButton) << label << name;
        for (const char* name : {"showBtnL00", "showBtnL01", "showBtnL1"}) {
            EXPECT_EQ(manager.findControl(name)->isVisible(), std::string(name) == c.leftButton) << label << name;
            // All three of a group get the text, visible or not, so switching does not bring up
            // one in the old language.
            EXPECT_EQ(manager.findControl(name)->getText(), c.leftText) << label << name;
        }
        for (const char* name : {"showBtnR00", "showBtnR01", "showBtnR1"}) {
            EXPECT_EQ(manager.findControl(name)->isVisible(), std::string(name) == c.rightButton) << label << name;
            EXPECT_EQ(manager.findControl(name)->getText(), c.rightText) << label << name;
        }
        EXPECT_EQ(manager.findControl("settingTop01")->isVisible(), c.language == 1) << label;
        EXPECT_EQ(manager.findControl("showQuote02")->isVisible(), c.language != 1) << label;
        // The button shown switches the other way.
        manager.sendNotify(manager.findControl(c.topButton), "click");
        EXPECT_EQ(window->topMost, !c.topMost) << label;
    }
}

TEST_F(MainFrameTest, ASourceChosenOnThePageShowsWhenThePageCloses)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    writeSource("chart_window.json", "[" + symbol("DXY", "NYF", "") + "]");
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("settingbtn"), "click");
    manager.sendNotify(manager.findControl("showBtnR00"), "click");
    manager.sendNotify(manager.findControl("showBtnL00"), "click");
    manager.sendNotify(manager.findControl("returnbtn"), "click");
    // Going to the charts and back before leaving the page ends at the source shown before, so the
    // rows stay as they were.
    EXPECT_EQ(rowKeys(), std::vector<std::wstring>{L"XAUUSD.GOODS"});

    manager.sendNotify(manager.findControl("settingbtn"), "click");
    manager.sendNotify(manager.findControl("showBtnR00"), "click");
    // The click leaves the rows alone; they and the frame's current keys change when the page
    // closes.
    EXPECT_EQ(rowKeys(), std::vector<std::wstring>{L"XAUUSD.GOODS"});
    manager.sendNotify(manager.findControl("returnbtn"), "click");
    EXPECT_EQ(rowKeys(), std::vector<std::wstring>{L"DXY.NYF"});
    EXPECT_EQ(frame->currentKeys(), std::vector<std::string>{"DXY.NYF"});
}

TEST_F(MainFrameTest, TheSkinGivesTheWindowItsColoursPicturesAndLanguage)
{
    // Skin 2 shares skin 1's colours and close button but has a slider track of its own. In
    // language 1 the logo is quorvanLogo_ with the skin's number; in language 2 it is
    // quorvanLogo_0_ with 0 or 1, so skin 2 ends in _0_1.
    const struct {
        int skin;
        int language;
        uint32_t top;
        uint32_t border;
        uint32_t line;
        uint32_t text;
        const char* logo;
        const char* close;
        const char* track;
    } cases[] = {
        {0, 1, 0xFF171E31, 0xFF323845, 0xFF323845, 0xFFFFFFFF, "quorvanLogo_0.png", "btn_close_normal_0.png",
         "slider_di_0.png"},
        {1, 1, 0xFFEBEEF1, 0xFFA9A9A9, 0xFFE2E4E7, 0xFF3D3E3F, "quorvanLogo_1.png", "btn_close_normal_1.png",
         "slider_di_1.png"},
        {0, 2, 0xFF171E31, 0xFF323845, 0xFF323845, 0xFFFFFFFF, "quorvanLogo_0_0.png", "btn_close_normal_0.png",
         "slider_di_0.png"},
        {2, 2, 0xFFEBEEF1, 0xFFA9A9A9, 0xFFE2E4E7, 0xFF3D3E3F, "quorvanLogo_0_1.png", "btn_close_normal_1.png",
         "slider_di_2.png"},
    };
    start();
    PaintManager& manager = frame->paintManager();
    // One frame goes through all the cases, so each skin has to set everything again; whatever it
    // left out would keep the previous look.
    for (const auto& c : cases) {
        QuorvanData::getInstance()->setLanguage(c.language);
        applySkinToAll(c.skin);
        const std::string label = std::to_string(c.skin) + "/" + std::to_string(c.language);
        EXPECT_EQ(manager.findControl("topBg")->getBkColor(), c.top) << label;
        EXPECT_EQ(manager.findControl("borderBg")->getBkColor(), c.border) << label;
        EXPECT_EQ(manager.findControl("settingLine2")->getBkColor(), c.line) << label;
        EXPECT_EQ(manager.findControl("settingTitle2")->getTextColor(), c.text) << label;
        EXPECT_EQ(manager.findControl("logo")->getBkImage().file, c.logo) << label;
        EXPECT_EQ(dynamic_cast<ButtonUI*>(manager.findControl("closebtn"))->getNormalImage().file, c.close) << label;
        EXPECT_EQ(manager.findControl("sliderOpacity")->getBkImage().file, c.track) << label;
        EXPECT_EQ(manager.findControl("settingTitle")->isVisible(), c.language == 1) << label;
        EXPECT_EQ(manager.findControl("settingTitle01")->isVisible(), c.language != 1) << label;
    }
}

TEST_F(MainFrameTest, TheFavouritesSkinAndLanguageReachTheWindowAtStartAndOnReload)
{
    // Skin and language travel in the favourites file, so no other call sets them here: skin 1
    // with language 2 selects quorvanLogo_0_1.png at the start, and the reload message changes to
    // skin 0 with language 1.
    writeSource("favorite.json",
                R"({"skin": 1, "language": 2, "favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    start();
    PaintManager& manager = frame->paintManager();
    EXPECT_EQ(manager.findControl("logo")->getBkImage().file, "quorvanLogo_0_1.png");
    writeSource("favorite.json",
                R"({"skin": 0, "language": 1, "favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_RELOAD_FAVORITES);
    EXPECT_EQ(manager.findControl("logo")->getBkImage().file, "quorvanLogo_0.png");
    EXPECT_EQ(manager.findControl("topBg")->getBkColor(), 0xFF171E31u);
}

TEST_F(MainFrameTest, TheTrayIconsDoubleClickBringsTheMainProgramForwardAndEndsTheDocking)
{
    start();
    window->moveTo(800, 300);
    frame->dockToEdge(5, 500);
    FakeKitWindow* strip = stripWindow;
    ASSERT_NE(strip, nullptr);
    // A right press leaves the docking alone; the double click below is what ends it.
    frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS);
    EXPECT_TRUE(frame->isDocked());
    frame->onTrayIcon(MainFrame::TRAY_DOUBLE_CLICK);
    EXPECT_FALSE(frame->isDocked());
    EXPECT_EQ(strip->closes, std::vector<int>{1});
    EXPECT_EQ(mainProgram.forwards, 0);
    // Shown even without the main program, which cannot bring it back.
    EXPECT_TRUE(window->visible);

    mainProgram.running = true;
    frame->onTrayIcon(MainFrame::TRAY_DOUBLE_CLICK);
    EXPECT_EQ(mainProgram.forwards, 1);
}

// The autostart entry written into a configuration folder of the case's own.
class TrayMenuCommandTest : public MainFrameTest {
protected:
    // Both members exist before SetUp builds the frame, so the variable already names this folder
    // by then. Their order matters: the second needs the first one's path, and is destroyed before
    // it.
    TempFolder config;
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().c_str()};
};

TEST_F(TrayMenuCommandTest, ARightPressOpensTheMenuAtThePointerWithItsItemsInOrder)
{
    start();
    TrayMenu* menu = makeTrayMenu();
    ASSERT_NE(menu, nullptr);
    // Texts are compared exactly: the autostart item of a new menu ends in a blank, which it loses
    // once it is switched.
    const struct {
        int command;
        std::wstring text;
    } items[] = {{MainFrame::IDM_TRAY_AUTOSTART, L"开机自启动 "},
                 {MainFrame::IDM_TRAY_NEWS_POPUP, L"关闭快讯弹窗"},
                 {MainFrame::IDM_TRAY_OPEN_MAIN, L"打开Quorvan"},
                 {MainFrame::IDM_TRAY_EXIT, L"退出"}};
    for (const auto& item : items)
        EXPECT_EQ(menu->getItemText(item.command), item.text) << item.command;

    // From a tray at the bottom right the menu opens up and to the left.
    frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS, {1900, 1030});
    ASSERT_TRUE(menu->isOpen());
    ASSERT_NE(menuWindow, nullptr);
    const KitPoint size = menuWindow->size;
    ASSERT_EQ(menuWindow->placed.size(), 1u);
    // The menu's area ends at 1920 by 1040, so at (1900, 1030) only 20 pixels remain to the right
    // and 10 below. The menu is placed with its lower right corner on the pointer instead.
    EXPECT_EQ(menuWindow->placed[0].x, 1900 - size.x);
    EXPECT_EQ(menuWindow->placed[0].y, 1030 - size.y);
    EXPECT_TRUE(menuWindow->dismiss);

    // The items stand in order, the separator between "open" and "exit".
    menu->paintManager().resize(size.x, size.y);
    int lastTop = -1;
    // The items' controls are named after their command numbers, 40002 being "exit". lastTop
    // starts at -1 so that the first item may stand at 0.
    for (const char* name : {"4004", "4005", "40003", "separator", "40002"}) {
        Control* control = menu->paintManager().findControl(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_GT(control->getPos().top, lastTop) << name;
        lastTop = control->getPos().top;
    }

    // A click on "exit" answers 40002: the floater closes.
    const KitRect exitPos = menu->paintManager().findControl("40002")->getPos();
    const KitPoint inExit{(exitPos.left + exitPos.right) / 2, (exitPos.top + exitPos.bottom) / 2};
    menu->paintManager().mouseMove(inExit);
    menu->paintManager().buttonDown(inExit);
    menu->paintManager().buttonUp(inExit);
    EXPECT_FALSE(menu->isOpen());
    // The menu window closes with the chosen command as its code, and the frame acts on it. The
    // dismiss handler goes too, so a later press outside finds nothing to close.
    EXPECT_EQ(menuWindow->closes, std::vector<int>{MainFrame::IDM_TRAY_EXIT});
    EXPECT_FALSE(menuWindow->dismiss);
    EXPECT_TRUE(frame->isClosed());
    EXPECT_EQ(window->closes, std::vector<int>{1});
    EXPECT_TRUE(mainProgram.sent.empty());
}

TEST_F(TrayMenuCommandTest, EscapeOrAPressOutsideAnswersZeroAndChangesNothing)
{
    start();
    TrayMenu* menu = makeTrayMenu();
    frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS, {300, 200});
    ASSERT_NE(menuWindow, nullptr);
    EXPECT_EQ(menuWindow->placed[0].x, 300);
    EXPECT_EQ(menuWindow->placed[0].y, 200);
    ASSERT_TRUE(menuWindow->dismiss);
    FakeKitWindow* first = menuWindow;
    first->dismiss();
    EXPECT_FALSE(menu->isOpen());
    // 0 is none of the commands, so the frame does nothing: it stays open, and news popups,
    // autostart and the main program are as before.
    EXPECT_EQ(first->closes, std::vector<int>{0});
    EXPECT_FALSE(frame->isClosed());
    EXPECT_TRUE(QuorvanData::getInstance()->isNewsPopupEnabled());
    EXPECT_FALSE(QuorvanData::getInstance()->isAutoStart());
    EXPECT_TRUE(mainProgram.starts.empty());

    // It opens again, in a new window, painted as the frame moves on.
    frame->onTrayIcon(MainFrame::TRAY_RIGHT_PRESS, {300, 200});
    EXPECT_TRUE(menu->isOpen());
    // The window of the first opening is not used again. The frame paints the new one as part of
    // its own advance.
    ASSERT_NE(menuWindow, first);
    const int paints = menuWindow->paints;
    frame->advance(30);
    EXPECT_GT(menuWindow->paints, paints);
}

TEST_F(TrayMenuCommandTest, TheAutostartItemFollowsOnlyASwitchThatSucceeded)
{
    start();
    TrayMenu* menu = makeTrayMenu();
    QuorvanData* data = QuorvanData::getInstance();
    frame->onTrayCommand(MainFrame::IDM_TRAY_AUTOSTART);
    EXPECT_TRUE(data->isAutoStart());
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_AUTOSTART), L"关闭开机自启动");
    frame->onTrayCommand(MainFrame::IDM_TRAY_AUTOSTART);
    EXPECT_FALSE(data->isAutoStart());
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_AUTOSTART), L"开机自启动");

    // Set when the menu is built: the start's own text with its blank.
    ASSERT_TRUE(data->setAutoStart());
    // The text is chosen from the actual state when the menu is built, and these first texts
    // differ from the ones a switch sets: both end in a blank.
    menu = makeTrayMenu();
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_AUTOSTART), L"关闭开机自动启动 ");
    ASSERT_TRUE(data->removeAutoStart());

    // A folder that cannot take the entry: the switch fails, the text stays.
    menu = makeTrayMenu();
    std::filesystem::remove_all(config.path("autostart"));
    // A plain file now has the name of the folder that the entry goes into, so writing fails.
    // State and text then have to stay at off together.
    config.write("autostart", "not a folder");
    frame->onTrayCommand(MainFrame::IDM_TRAY_AUTOSTART);
    EXPECT_FALSE(data->isAutoStart());
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_AUTOSTART), L"开机自启动 ");
}

// The menu speaks the language the main program writes with the favourites,
// also when that language changes while the floater runs, and keeps each
// item's state through the change.
TEST_F(TrayMenuCommandTest, TheItemsFollowTheFavouritesLanguageAndKeepTheirStates)
{
    const auto favourites = [this](int language) {
        writeSource("favorite.json", R"({"skin": 0, "language": )" + std::to_string(language) +
                                         R"(, "favorite": [)" + symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    };
    favourites(0);
    start();
    TrayMenu* menu = makeTrayMenu();
    // Works on the one menu pointer throughout, so the reloads have to change the menu in place.
    // The languages 0 and 2 give the English texts here, 1 the Chinese ones.
    const auto texts = [menu] {
        std::vector<std::wstring> shown;
        for (int command : {MainFrame::IDM_TRAY_AUTOSTART, MainFrame::IDM_TRAY_NEWS_POPUP,
                            MainFrame::IDM_TRAY_OPEN_MAIN, MainFrame::IDM_TRAY_EXIT})
            shown.push_back(menu->getItemText(command));
        return shown;
    };
    const std::vector<std::wstring> english{L"Enable autostart", L"Hide news pop-ups", L"Open Quorvan", L"Exit"};
    EXPECT_EQ(texts(), english);

    frame->onTrayCommand(MainFrame::IDM_TRAY_AUTOSTART);
    frame->onTrayCommand(MainFrame::IDM_TRAY_NEWS_POPUP);
    const std::vector<std::wstring> switched{L"Disable autostart", L"Show news pop-ups", L"Open Quorvan", L"Exit"};
    EXPECT_EQ(texts(), switched);

    favourites(1);
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_RELOAD_FAVORITES);
    // Both switched items appear in their switched form, not in that of a new menu, whose
    // autostart text would end in a blank.
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"关闭开机自启动", L"显示快讯弹窗", L"打开Quorvan", L"退出"}));

    favourites(2);
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_RELOAD_FAVORITES);
    EXPECT_EQ(texts(), switched);
}

TEST_F(TrayMenuCommandTest, PopupsSwitchedOffCloseTheShownOneAndDropTheQueueOnlyThen)
{
    start();
    TrayMenu* menu = makeTrayMenu();
    NewsManager* newsManager = NewsManager::getInstance();
    QuorvanData* data = QuorvanData::getInstance();

    // None shown: the waiting item stays.
    newsManager->recvNews(news("7"));
    frame->onTrayCommand(MainFrame::IDM_TRAY_NEWS_POPUP);
    EXPECT_FALSE(data->isNewsPopupEnabled());
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_NEWS_POPUP), L"显示快讯弹窗");
    // Switching off with no popup on screen keeps the queue, so item 7 is still there to be shown
    // once popups are switched on again.
    EXPECT_FALSE(newsManager->isNewsEmpty());
    frame->advance(1000);
    EXPECT_EQ(frame->newsPopup(), nullptr);

    frame->onTrayCommand(MainFrame::IDM_TRAY_NEWS_POPUP);
    EXPECT_TRUE(data->isNewsPopupEnabled());
    EXPECT_EQ(menu->getItemText(MainFrame::IDM_TRAY_NEWS_POPUP), L"关闭快讯弹窗");
    frame->advance(1000);
    ASSERT_NE(frame->newsPopup(), nullptr);
    FakeKitWindow* shown = popupWindow;

    // One shown and one waiting: both go.
    newsManager->recvNews(news("8"));
    frame->onTrayCommand(MainFrame::IDM_TRAY_NEWS_POPUP);
    EXPECT_EQ(frame->newsPopup(), nullptr);
    EXPECT_EQ(shown->closes, std::vector<int>{1});
    // With a popup on screen the same switch also empties the queue, so item 8 is lost and not
    // shown later.
    EXPECT_TRUE(newsManager->isNewsEmpty());
}

TEST_F(TrayMenuCommandTest, OpenBringsTheRunningMainProgramForwardOrStartsIt)
{
    start();
    makeTrayMenu();
    frame->onTrayCommand(MainFrame::IDM_TRAY_OPEN_MAIN);
    // One start with an empty argument list: the inner braces are the arguments. A double click on
    // a row passes -favorite and a key instead.
    EXPECT_EQ(mainProgram.starts, std::vector<std::vector<std::string>>{{}});
    EXPECT_EQ(mainProgram.forwards, 0);
    mainProgram.running = true;
    frame->onTrayCommand(MainFrame::IDM_TRAY_OPEN_MAIN);
    EXPECT_EQ(mainProgram.forwards, 1);
    EXPECT_EQ(mainProgram.starts.size(), 1u);
    EXPECT_FALSE(frame->isClosed());
}

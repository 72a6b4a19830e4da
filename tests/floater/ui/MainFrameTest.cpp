#include "FakeKitWindow.h"
#include "FakeMainProgram.h"
#include "FloaterUiFixture.h"

#include "floater/ui/CQuotesUI.h"
#include "floater/ui/Control.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/NewsDialog.h"

using namespace floater::kit;

namespace {

const char* const kImportantNews =
    R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "%s", "time": "2026-12-16 09:30:00",)"
    R"( "data": {"content": "Gold breaks out", "pic": ""}})";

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
        frame.reset();
        frame = std::make_unique<MainFrame>(factor, &mainProgram, [this](PaintManager*) {
            auto popup = std::make_unique<FakeKitWindow>(KitPoint{300, 170});
            popupWindow = popup.get();
            return popup;
        });
        auto owned = std::make_unique<FakeKitWindow>(KitPoint{320, 73});
        owned->area = {0, 40, 1920, 1040};
        window = owned.get();
        frame->setWindow(std::move(owned));
    }

    // The window's first paint.
    void start() { frame->paintManager().initWindow(); }

    std::vector<std::wstring> rowKeys() const
    {
        std::vector<std::wstring> keys;
        CQuotesUI* list = frame->quoteList();
        for (int i = 0; list && i < list->getCount(); ++i)
            keys.push_back(list->getItemAt(i)->getUserData());
        return keys;
    }

    Control* row(int index) const { return frame->quoteList()->getItemAt(index); }

    FakeMainProgram mainProgram;
    std::unique_ptr<MainFrame> frame;
    FakeKitWindow* window = nullptr;
    FakeKitWindow* popupWindow = nullptr;
};

TEST_F(MainFrameTest, StartsThirtyPixelsInsideTheTopRightCornerOfTheWorkArea)
{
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
    frame->placeWindow();
    EXPECT_EQ(window->moves.back().x, 100);
}

TEST_F(MainFrameTest, WithoutFavouritesTheFourBuiltInRowsShowWhateverTheChartWindowsHold)
{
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
    EXPECT_EQ(frame->getQuoteIcon("XAUUSD", "GOODS"), L"icon/XAUUSD.png");
    EXPECT_EQ(frame->getQuoteIcon("EURUSD", "FXCM"), L"icon/defualt.png");
}

TEST_F(MainFrameTest, ADoubleClickOpensTheSymbolInTheRunningMainProgram)
{
    writeSource("favorite.json", R"({"favorite": [)" + symbol("DXY", "NYF", "") + ", " +
                                     symbol("XAUUSD", "GOODS", "伦敦金") + "]}");
    start();
    mainProgram.running = true;
    frame->paintManager().sendNotify(row(1), "itemactivate");
    using Sent = std::vector<std::pair<unsigned, std::string>>;
    EXPECT_EQ(mainProgram.sent, (Sent{{66u, "XAUUSD.GOODS"}}));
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

TEST_F(MainFrameTest, CloseMessageClosesWithoutTellingTheMainProgramTheButtonTellsIt)
{
    start();
    mainProgram.running = true;
    frame->handleCustomMessage(MainFrame::MSG_FLOATER_CLOSE);
    EXPECT_TRUE(frame->isClosed());
    EXPECT_EQ(window->closes, std::vector<int>{1});
    EXPECT_TRUE(mainProgram.sent.empty());

    makeFrame(1.0f);
    start();
    frame->paintManager().sendNotify(frame->paintManager().findControl("closebtn"), "click");
    using Sent = std::vector<std::pair<unsigned, std::string>>;
    EXPECT_EQ(mainProgram.sent, (Sent{{68u, ""}}));
    EXPECT_EQ(window->closes, std::vector<int>{1});
}

TEST_F(MainFrameTest, ExpandLetsTheUserDragTheHeightAndPutAwayFixesItAgain)
{
    start();
    PaintManager& manager = frame->paintManager();
    manager.sendNotify(manager.findControl("expand"), "click");
    EXPECT_TRUE(frame->isExpanded());
    EXPECT_EQ(window->size.y, 324);
    EXPECT_EQ(window->minSize.y, 100);
    EXPECT_EQ(window->maxSize.y, 0);
    EXPECT_FALSE(manager.findControl("expand")->isVisible());
    EXPECT_TRUE(manager.findControl("putAway")->isVisible());
    // The dragged height is kept for the next expansion.
    window->size.y = 400;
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
    frame->advance(1000);
    EXPECT_EQ(frame->newsPopup(), popup);
    EXPECT_EQ(popup->getDisplayLimit(), MainFrame::kNewsLimitWhenQueued);

    // The first leaves, then the second comes.
    for (int i = 0; i < 200 && frame->newsPopup() == popup; ++i)
        frame->advance(30);
    EXPECT_EQ(frame->newsPopup(), nullptr);
    for (int i = 0; i < 40 && !frame->newsPopup(); ++i)
        frame->advance(30);
    ASSERT_NE(frame->newsPopup(), nullptr);
    EXPECT_EQ(frame->newsPopup()->getNewsId(), "8");
}

TEST_F(MainFrameTest, NoPopupWhilePopupsAreOff)
{
    start();
    NewsManager::getInstance()->recvNews(news("7"));
    ASSERT_FALSE(NewsManager::getInstance()->isNewsEmpty());
    QuorvanData::getInstance()->setNewsPopupEnabled(false);
    frame->UpdateNewsShow();
    EXPECT_EQ(frame->newsPopup(), nullptr);
}

} // namespace

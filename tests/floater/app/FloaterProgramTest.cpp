// GoogleTest and the fixtures before Xlib, whose macros clash with them.
#include "Classes/DataBase/ConfigPairs.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/NewsService.h"
#include "support/TempHome.h"

#include "engine/window/layer/WindowLayer.h"
#include "floater/app/FloaterEntry.h"
#include "floater/data/CHandleMsg.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/Control.h"
#include "floater/ui/DpiFactor.h"
#include "floater/ui/KitLayerWindow.h"
#include "floater/ui/MainFrame.h"
#include "floater/ui/MainProgramLink.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/SkinArchive.h"
#include "floater/util/FileUtilsWin32.h"
#include "os/Folders.h"
#include "os/InstanceLock.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The main program's message channel, served on a thread of its own (the
// floater's sends wait for the answer), recording what arrives.
class MainProgramStandIn {
public:
    MainProgramStandIn()
    {
        // The channel is opened before the thread starts, so opening and polling never overlap.
        // The handler locks because the test thread reads the list meanwhile.
        m_open = m_channel.open(os::MAIN_WINDOW_CLASS, [this](const os::ChannelMessage& message) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.push_back(message);
            return std::int64_t{1};
        });
        m_thread = std::thread([this] {
            while (!m_stop) {
                m_channel.poll();
                // The pause keeps the thread from spinning while still answering a waiting sender
                // within a few milliseconds.
                std::this_thread::sleep_for(2ms);
            }
        });
    }
    ~MainProgramStandIn()
    {
        // The order matters: the flag ends the loop, the join waits for the last poll, and only
        // then is the channel closed. Destroying a thread that is still joinable would end the
        // process.
        m_stop = true;
        m_thread.join();
        m_channel.close();
    }
    bool isOpen() const { return m_open; }
    // Returns a copy made under the lock, so callers can index it while new messages arrive.
    // Messages of other kinds are left out, so positions count copy-data messages only.
    std::vector<os::ChannelMessage> copyData() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<os::ChannelMessage> copies;
        for (const os::ChannelMessage& message : m_received)
            if (message.kind == os::ChannelMessage::Kind::CopyData)
                copies.push_back(message);
        return copies;
    }

private:
    os::MessageChannel m_channel;
    bool m_open = false;
    // Atomic because the destructor sets it while the polling thread reads it.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // Guards m_received; mutable so that the const copyData can lock it.
    mutable std::mutex m_mutex;
    std::vector<os::ChannelMessage> m_received;
};

class FloaterProgramTest : public testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    // Runs before and after each case, as the state lives in singletons and in a file that outlast
    // a fixture object. The handler and the two managers are destroyed, while QuorvanData is kept
    // and has its values set back one by one.
    static void reset()
    {
        floater::CHandleMsg::destroyInstance();
        NewsManager::destroyInstance();
        QuotesManager::destroyInstance();
        // A favourites file of an earlier case may have set the language,
        // which the tray menu's texts follow.
        QuorvanData* data = QuorvanData::getInstance();
        data->setLanguage(1);
        data->setInverseColor(false);
        data->setSkin(0);
        data->setNewsPopupEnabled(true);
        loadConfigPairs({});
        bool ready = false;
        // The result is ignored because a missing file is fine here.
        std::remove((os::writableFolder(&ready) + "favorite.json").c_str());
    }
};

TEST_F(FloaterProgramTest, ASecondStartSaysSoAndEndsWithZero)
{
    // The first copy holds the lock.
    os::InstanceLock first("quorvanFloater");
    ASSERT_TRUE(first.held());
    ScopedEnv headless("QUORVAN_HEADLESS", "1");
    EXPECT_EQ(floaterWinMain(), 0);
    // The second start must leave no floater channel behind.
    EXPECT_FALSE(os::MessageChannel::exists(os::FLOATER_WINDOW_CLASS));
}

TEST_F(FloaterProgramTest, TheCloseMessageIsAnsweredOnceTheFloaterHasGone)
{
    // Both flags are written by the updater thread and read here after the join.
    std::atomic<bool> answered{false};
    std::atomic<bool> goneWhenAnswered{false};
    // floaterWinMain keeps this thread until the floater closes, so the request has to come from
    // another one.
    std::thread updater([&] {
        // Polls for the floater's channel, giving up after 20 seconds so that the wait cannot go
        // on for ever.
        const auto limit = std::chrono::steady_clock::now() + 20s;
        while (!os::MessageChannel::exists(os::FLOATER_WINDOW_CLASS) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(10ms);
        // The window has had time for its first paint.
        std::this_thread::sleep_for(300ms);
        os::ChannelMessage close;
        close.id = MainFrame::MSG_FLOATER_CLOSE;
        std::int64_t answer = -1;
        answered = os::MessageChannel::send(os::FLOATER_WINDOW_CLASS, close, &answer, 20000);
        // Looked up directly after send returns: if the answer came before the channel was gone,
        // this would be false.
        goneWhenAnswered = !os::MessageChannel::exists(os::FLOATER_WINDOW_CLASS);
    });
    EXPECT_EQ(floaterWinMain(), 0);
    // Joined before the flags are checked, since floaterWinMain may return before the updater has
    // stored them.
    updater.join();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(goneWhenAnswered);
    // The lock went with the program.
    EXPECT_TRUE(os::InstanceLock("quorvanFloater").held());
}

// The floater's windows on the X server with the main program's channel
// answering, against the market peer on ports of the system's choosing.
class FloaterAgainstPeerTest : public FloaterProgramTest {
protected:
    void SetUp() override
    {
        // The reset comes first so that the window layer and the skin start from clean singletons.
        // If an ASSERT here fails, GoogleTest skips the case body but still calls TearDown.
        FloaterProgramTest::SetUp();
        ASSERT_TRUE(wndInit());
        ASSERT_TRUE(floater::kit::SkinArchive::open(FileUtilsWin32::getInstance()->getAppPath() +
                                                    "floater_skin.zip"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order.
        floater::kit::SkinArchive::close();
        wndTerminate();
        FloaterProgramTest::TearDown();
    }

    // Runs the window as the program's loop does until the condition
    // holds; false after 15 s.
    static bool runUntil(MainFrame& frame, const std::function<bool()>& done)
    {
        const auto limit = std::chrono::steady_clock::now() + 15s;
        auto last = std::chrono::steady_clock::now();
        // The condition is tested before any work, so one that already holds returns at once
        // without handling events.
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > limit)
                return false;
            wndPollEvents();
            // Passes the milliseconds that really went by since the last turn, so the frame's
            // timing follows the clock even when a turn takes longer than the 30 ms pause.
            frame.advance(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            last = now;
            std::this_thread::sleep_for(30ms);
        }
        return true;
    }
};

TEST_F(FloaterAgainstPeerTest, QuotesMoveARowOpensItsSymbolAndAPushedNewsItemReachesTheMainProgram)
{
    peers::MarketPeer::Options options;
    // Pushes every 100 ms instead of every 2 s.
    options.linkSettings.timeScale = 20;
    options.priceTick = 200ms;
    peers::MarketPeer peer(options);
    ASSERT_TRUE(peer.isRunning());
    // Must stay in scope for the whole case, as connections to the peer may be made at any time
    // while the frame runs.
    ScopedEnv authority("QUORVAN_CA_FILE", peer.caFile().c_str());
    ASSERT_TRUE(loadConfigPairs({{"shortQuoteUrl", peer.webAddress("/shortQuote.txt")}}));
    bool ready = false;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the frame is built. Code and exchange are joined later into keys such as
    // "XAUUSD.GOODS".
    std::ofstream(os::writableFolder(&ready) + "favorite.json")
        << R"({"favorite": [{"cn": "伦敦金", "code": "XAUUSD", "exchange": "GOODS", "decimal": 2},)"
           R"( {"cn": "美元指数", "code": "DXY", "exchange": "NYF", "decimal": 3}]})";
    MainProgramStandIn mainProgram;
    ASSERT_TRUE(mainProgram.isOpen());

    // Declared before the frame, which receives its address, and therefore destroyed after it.
    MainProgramLink link;
    // The lambda supplies the window for the news popup, so the popup gets a real layer window
    // here.
    MainFrame frame(floater::kit::readDpiFactor(), &link, [](floater::kit::PaintManager* manager) {
        return std::make_unique<floater::kit::KitLayerWindow>(NewsDialog::kWindowClass, "NewsDialog", manager);
    });
    // The window needs the frame's paint manager, so the frame is built first and the window is
    // then handed over to it.
    auto window = std::make_unique<floater::kit::KitLayerWindow>(MainFrame::kWindowClass, "Quorvan",
                                                                &frame.paintManager());
    ASSERT_TRUE(window->isValid());
    frame.setWindow(std::move(window));
    frame.placeWindow();
    frame.window()->show();

    QuotesManager* quotes = QuotesManager::getInstance();
    // The row may not exist yet or may still have no price, so both are checked before going on.
    ASSERT_TRUE(runUntil(frame, [quotes] {
        const QuoteRow* gold = quotes->findQuote("XAUUSD.GOODS");
        return gold && gold->price != 0;
    }));
    CQuotesUI* list = frame.quoteList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 2);
    floater::kit::Control* goldRow = list->getItemAt(0);
    // A copy, not a reference, since the cached text is expected to change and the next wait
    // compares against the old one.
    const std::wstring firstPrice = list->getItemCache().at(L"XAUUSD.GOODS").priceText;
    EXPECT_NE(firstPrice, L"--");
    ASSERT_TRUE(runUntil(frame, [list, &firstPrice] {
        return list->getItemCache().at(L"XAUUSD.GOODS").priceText != firstPrice;
    }));

    // A double click on the row, as the window hands it on.
    const floater::kit::KitRect& rowPos = goldRow->getPos();
    // A point 20 to the right of the row's left edge and halfway down, so that it falls inside the
    // row whatever the scaling.
    const floater::kit::KitPoint inRow{rowPos.left + 20, rowPos.top + rowPos.height() / 2};
    frame.paintManager().doubleClick(inRow);
    ASSERT_TRUE(runUntil(frame, [&mainProgram] { return !mainProgram.copyData().empty(); }));
    // Copies the message, because the vector returned by copyData is gone at the end of the
    // statement.
    os::ChannelMessage opened = mainProgram.copyData()[0];
    EXPECT_EQ(opened.id, 66u);
    EXPECT_EQ(opened.bytes, "XAUUSD.GOODS");
    // 6 + 1 + 5 characters: the name travels without a terminating zero.
    EXPECT_EQ(opened.bytes.size(), 12u);

    EXPECT_EQ(peer.news().pushNews(R"({"channel": [1], "action": 1, "type": 0, "important": 1, "id": "7 --x",)"
                                   R"( "time": "2026-12-16 09:30:00", "data": {"content": "Gold breaks out",)"
                                   R"( "pic": ""}})"),
              1);
    // newsPopup is tested for null first because there may be no popup until the news item
    // arrives.
    ASSERT_TRUE(runUntil(frame, [&frame] {
        return frame.newsPopup() && frame.newsPopup()->getState() == NewsDialog::Shown;
    }));
    NewsDialog* popup = frame.newsPopup();
    EXPECT_EQ(popup->paintManager().findControl("newsContent")->getText(), L"Gold breaks out");
    // Press and release at the same point make a click on the popup.
    popup->paintManager().buttonDown({150, 100});
    popup->paintManager().buttonUp({150, 100});
    // The double click's message is still in the list, so the news message is the second one, at
    // index 1.
    ASSERT_TRUE(runUntil(frame, [&mainProgram] { return mainProgram.copyData().size() == 2; }));
    EXPECT_EQ(mainProgram.copyData()[1].id, 67u);
    // The id has to arrive unchanged, with its space and dashes.
    EXPECT_EQ(mainProgram.copyData()[1].bytes, "7 --x");
    frame.destroyWindows();
}

} // namespace

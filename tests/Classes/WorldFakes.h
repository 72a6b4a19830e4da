/*
 * Lets a test run the world scene against recording fakes and then check what the scene asked of
 * them. Building a WorldFakes fills the static slots of WorldNeighbours and WidgetNeighbours; when
 * the scene calls a maker slot, a fake is built, handed over autoreleased and also remembered in a
 * member for the test. The quote wall, login, calendar, news history and mini window exist from
 * the start. Most fakes write to the log inside WorldFakes through a pointer or reference, so they
 * must not be asked anything after it is gone. Code lists and counters are answered directly and
 * leave no log entry.
 */
#pragma once

#include "Classes/LeftPanel.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/Color3B.h"
#include "engine/core/Size.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Stand-ins for the classes that the world scene makes and calls and that
// come later: frame panels, docked panels, quote wall, popups, dialogs and
// requests. Each notes what it was asked into one log, in order.

using WorldLog = std::vector<std::string>;

// Matches a whole entry, not a part of it, and says nothing about its place in the order. Tests of
// order compare the log itself.
inline bool logged(const WorldLog& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// The left column's button of the docked panel type shows its "on" frame.
inline bool columnButtonOn(WorldScene* world, int type)
{
    // The first button with this tag decides. A type without a button counts as off.
    for (PanelButton* button : world->getLeftPanel()->getButtons())
        if (button->getTag() == type)
            return button->isCaptionShown();
    return false;
}

// A fake just made: it notes into the log and keeps its colour.
template <class Fake>
Fake* madeFake(Fake* fake, WorldLog& log, const engine::Color3B& colour)
{
    // The log pointer is null until here, so an override that notes must not run during the fake's
    // init. The autorelease leaves ownership to whoever retains the fake or adds it as a child.
    fake->log = &log;
    fake->colour = colour;
    fake->autorelease();
    return fake;
}

// A node of the interface, made as its maker makes it.
template <class Interface>
class FakeNode : public engine::Node, public Interface {
public:
    engine::Node* getNode() override { return this; }

    // The concrete fake has to be named by the caller, since this base knows only the interface.
    // The node is initialised and sized before madeFake connects it to the log.
    template <class Fake>
    static Fake* make(WorldLog& log, const engine::Color3B& colour, const engine::Size& size)
    {
        auto* node = new Fake();
        node->init();
        node->setContentSize(size);
        return madeFake(node, log, colour);
    }

    // Needs the log pointer that make sets; a fake built directly with new has none.
    void note(const std::string& text) { log->push_back(text); }

    WorldLog* log = nullptr;
    engine::Color3B colour;
};

class FakeTopBar : public FakeNode<TopBar> {
public:
    // The size is applied for real but not noted, so a test reads it from the node and not from
    // the log.
    void setPanelSize(float width, float height) override { setContentSize(engine::Size(width, height)); }
    void resetUserArea() override { note("topBar resetUserArea"); }
    void setBalance(const std::string& text) override { note("topBar balance " + text); }
    void clearSymbolTabs() override { note("topBar clearSymbolTabs"); }
    void showAddSymbolPanel() override { note("topBar showAddSymbolPanel"); }
};

// A docked panel, made as its maker makes it.
template <class Interface>
class FakeDocked : public LeftPanelBase, public Interface {
public:
    LeftPanelBase* getPanel() override { return this; }

    // Runs the real set-up of a docked panel with the given colour and size, so the world scene
    // can place and show the fake like a real one. The colour is kept a second time for the test
    // to read.
    template <class Fake>
    static Fake* make(WorldLog& log, const engine::Color3B& colour, const engine::Size& size)
    {
        auto* panel = new Fake();
        panel->initDockedPanel(colour, size.width, size.height, true);
        return madeFake(panel, log, colour);
    }

    void note(const std::string& text) { log->push_back(text); }

    WorldLog* log = nullptr;
    engine::Color3B colour;
};

class FakeNewsFlash : public FakeDocked<NewsFlash> {
public:
    void recvNews(const std::string& json) override { note("news " + json); }
    void refresh() override { note("news refresh"); }
    void scrollToTop() override { note("news scrollToTop"); }
};

class FakeCalendarPage : public FakeDocked<CalendarPage> {
public:
    void refresh() override { note("calendar refresh"); }
    void updateDataItemFromNews(const std::vector<std::string>& fields) override
    {
        // The entry carries the eleventh field, index 10. With ten fields or fewer it is just
        // "calendar release " with its trailing space, instead of a read past the end.
        note("calendar release " + (fields.size() > 10 ? fields[10] : std::string()));
    }
};

class FakeWatchList : public FakeDocked<WatchList> {
public:
    void clearList() override { note("watchList clearList"); }
    // Each source of symbols adds a fixed code of its own, here WATCH.X and in the trading area
    // TRADE.X, so a test can tell from a collected list who was asked.
    void collectSymbols(std::vector<std::string>& codes) override { codes.push_back("WATCH.X"); }
};

class FakeTradingArea : public FakeDocked<TradingArea> {
public:
    // Flags are logged as digits: true gives "trading inverted 1".
    void setColorsInverted(bool inverted) override { note(std::string("trading inverted ") + (inverted ? "1" : "0")); }
    void collectSymbols(std::vector<std::string>& codes) override { codes.push_back("TRADE.X"); }
    void notifyPanels(bool inMainWindow) override { note(std::string("trading in main ") + (inMainWindow ? "1" : "0")); }
    void resetPages() override { note("trading reset"); }
};

// Calls are noted but nothing opens: even after show there is no login view, and the two view
// methods agree on that.
class FakeLogin : public FakeNode<LoginPopup> {
public:
    void show() override { note("login show"); }
    void close() override { note("login close"); }
    PopuPanelBase* getLoginView() override { return nullptr; }
    bool hasLoginView() const override { return false; }
};

// A popup of the interface, made as its maker makes it.
template <class Interface>
class FakePopup : public PopuPanelBase, public Interface {
public:
    PopuPanelBase* getPanel() override { return this; }

    // Sets the log itself instead of going through madeFake, which also writes a colour member
    // that this template does not declare. The colour goes to initPanel alone.
    template <class Fake>
    static Fake* make(WorldLog& log, const engine::Color3B& colour, const engine::Size& size)
    {
        auto* popup = new Fake();
        popup->initPanel(colour, size, false);
        popup->log = &log;
        popup->autorelease();
        return popup;
    }

    void note(const std::string& text) { log->push_back(text); }

    WorldLog* log = nullptr;
};

// Answers with two different codes, WALL.X for a quote subscription and WALL.TILE for the shown
// codes, so the two paths stay distinguishable.
class FakeQuoteWall : public FakePopup<QuoteWall> {
public:
    // Each subscription of the advanced quotes asks the shown wall once.
    void onQuotes(std::vector<std::string>& codes) override
    {
        codes.push_back("WALL.X");
        ++collected;
    }
    void collectShownCodes(std::vector<std::string>& codes) override { codes.push_back("WALL.TILE"); }
    void relayout(float width, float height) override
    {
        // The casts drop fractions: 300.7 by 200 is noted as "300x200".
        note("wall relayout " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }
    void attachToWindow(bool inMainWindow) override { note(std::string("wall in main ") + (inMainWindow ? "1" : "0")); }
    // The wall fills its window's chart or content area: centring leaves it
    // where its window put it.
    void centerInWindow(int, int) override {}

    // Counts the calls of onQuotes; collectShownCodes does not add to it.
    int collected = 0;
};

class FakeSettingsPopup : public FakePopup<SettingsPopup> {
public:
    void refreshValues() override { note("settings refreshValues"); }
    // Noted only; the popup's visibility does not change.
    void hideQuietly() override { note("settings hideQuietly"); }
    void initLayout(float width, float height) override
    {
        note("settings layout " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }
};

class FakeBindAccount : public FakePopup<BindAccountPopup> {
public:
    void refresh() override { note("bind refresh"); }
    void bindSuccess() override { note("bind success"); }
};

class FakeCandleColours : public FakePopup<CandleColourPopup> {
public:
    // Unlike most fakes this one also acts: the popup is really shown after the note. The chart
    // pane is ignored.
    void openFor(ChartPane*) override
    {
        note("candle openFor");
        showPanel();
    }
};

class FakeNewsImage : public FakePopup<NewsImagePopup> {
public:
    void setLinkUrl(const std::string& link) override { note("image link " + link); }
    void addImage(const std::string& url) override { note("image " + url); }
};

// Keeps the last symbol it was given, by ticket or by setSymbol, and reports it when symbols are
// collected. A test can so follow a symbol from the order entry into the subscription.
class FakeDemoEntry : public FakePopup<DemoOrderEntry> {
public:
    bool isOnMainWindow() const override { return onMainWindow; }
    int getMode() const override { return mode; }
    // The callback is dropped without being called, so nothing that waits for it will happen. The
    // note shows the ticket's id, while the symbol kept is its key.
    void fillTicket(const DemoTicket& ticket, const std::function<void()>&) override
    {
        note("demo ticket " + ticket.id);
        symbol = ticket.key;
    }
    void setSymbol(const std::string& code, const std::string& hands) override
    {
        note("demo symbol " + code + " " + hands);
        symbol = code;
    }
    // Leaves the symbol as it is, so collectSymbols goes on reporting it.
    void resetInputs() override { note("demo reset"); }
    // Adds an entry even before a symbol is set; it is then an empty text.
    void collectSymbols(std::vector<std::string>& codes) override { codes.push_back(symbol); }

    bool onMainWindow = true;
    int mode = 0;
    std::string symbol;
};

class FakeBankEntry : public FakePopup<BankOrderEntry> {
public:
    bool isOnMainWindow() const override { return onMainWindow; }
    void setContract(const std::vector<std::string>& symbols, const std::string& code) override
    {
        // Notes the chosen code and how many symbols came with it, for instance "bank contract ABC
        // of 3". Only the code is kept for collectSymbols.
        note("bank contract " + code + " of " + std::to_string(symbols.size()));
        contract = code;
    }
    void collectSymbols(std::vector<std::string>& codes) override { codes.push_back(contract); }

    bool onMainWindow = true;
    std::string contract;
};

// Has a log of its own, so its entries are not in WorldFakes::log and their order against the
// other fakes cannot be read.
class FakeCalendarRequests : public CalendarRequests {
public:
    void requestData(int year, int month, int day, bool force, bool notify) override
    {
        // Both flags are appended only when set: 5 March 2024 with force gives "data 2024-3-5
        // force".
        log.push_back("data " + date(year, month, day) + (force ? " force" : "") + (notify ? " notify" : ""));
    }
    void requestEvent(int year, int month, int day) override { log.push_back("event " + date(year, month, day)); }
    void requestHoliday(int year, int month, int day) override
    {
        log.push_back("holiday " + date(year, month, day));
    }
    // Months and days are not padded with zeros, so expected entries must read 2024-3-5 and not
    // 2024-03-05.
    static std::string date(int year, int month, int day)
    {
        return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    }
    WorldLog log;
};

class FakeNewsHistory : public NewsHistory {
public:
    void reloadFirstPage() override { ++reloads; }
    int reloads = 0;
};

// The mini window: what it is asked goes into the log; it draws a scene of
// its own.
class FakeMiniWindow : public WidgetMiniWindow {
public:
    // The scene is made with the view the Director holds at this moment. It comes back
    // autoreleased, so it is retained here and released in the destructor.
    explicit FakeMiniWindow(WorldLog& log) : m_log(log)
    {
        scene = engine::Scene::create(engine::Director::getInstance()->getOpenGLView());
        scene->retain();
    }
    ~FakeMiniWindow() override { scene->release(); }

    void setDimmed(bool dimmed) override { m_log.push_back(dimmed ? "mini dimmed" : "mini undimmed"); }
    void showPanel(int type) override { m_log.push_back("mini panel " + std::to_string(type)); }
    void hide() override { m_log.push_back("mini hide"); }
    void hideAtExit() override { m_log.push_back("mini hide at exit"); }
    void setMiniMode(bool on, bool withPanel) override
    {
        // The two digits are the mode and the panel flag: "mini mode 10" means on, without a
        // panel.
        m_log.push_back(std::string("mini mode ") + (on ? "1" : "0") + (withPanel ? "1" : "0"));
    }
    engine::Size getSize() const override { return size; }
    // The new size is stored as well as noted, so a following getSize answers with it. Before any
    // resize it is 500 by 400.
    void resize(const engine::Size& newSize) override
    {
        size = newSize;
        m_log.push_back("mini resize " + std::to_string(int(newSize.width)) + "x" +
                        std::to_string(int(newSize.height)));
    }
    engine::Scene* getScene() override { return scene; }

    engine::Size size{500, 400};
    engine::Scene* scene = nullptr;

private:
    WorldLog& m_log;
};

// Every maker and made-once object of the world scene registered for the
// fake's life; what the makers made is kept for the test.
struct WorldFakes {
    // Fills a slot with a maker that builds the fake and stores it in made. Both log and made are
    // captured by reference, so the slot must be emptied before the WorldFakes they belong to goes
    // away. A second call overwrites made: the test sees the latest fake, not the first.
    template <class Fake, class Interface>
    static void maker(WorldNeighbours::Maker<Interface>& slot, WorldLog& log, Fake*& made)
    {
        slot = [&log, &made](const engine::Color3B& colour, const engine::Size& size) -> Interface* {
            made = Fake::template make<Fake>(log, colour, size);
            return made;
        };
    }

    // Has to run before the world scene asks for its parts, since the slots are filled here.
    // Makers whose arguments differ from colour and size cannot use the maker helper and are
    // written out.
    WorldFakes()
    {
        maker(WorldNeighbours::topBar, log, topBar);
        WorldNeighbours::shiftKeyDown = [this](bool down) { log.push_back(down ? "shift down" : "shift up"); };
        maker(WorldNeighbours::newsPanel, log, newsPanel);
        maker(WorldNeighbours::calendarPanel, log, calendarPanel);
        maker(WorldNeighbours::favoritePanel, log, favoritePanel);
        maker(WorldNeighbours::tradingArea, log, tradingArea);
        maker(WorldNeighbours::bindAccount, log, bindAccount);
        maker(WorldNeighbours::settings, log, settings);
        // This slot gets no colour or size, so fixed ones are used.
        WorldNeighbours::candleColours = [this] {
            candleColours = FakeCandleColours::make<FakeCandleColours>(log, engine::Color3B::WHITE,
                                                                       engine::Size(480, 380));
            return candleColours;
        };
        WorldNeighbours::newsImage = [this](const engine::Size& window) {
            newsImage = FakeNewsImage::make<FakeNewsImage>(log, engine::Color3B::WHITE, window);
            return newsImage;
        };
        WorldNeighbours::demoOrderEntry = [this](const engine::Color3B& colour, const engine::Size& size,
                                                 bool onMainWindow, int mode, const std::string&) {
            demoEntry = FakeDemoEntry::make<FakeDemoEntry>(log, colour, size);
            // Set after make, which knows nothing of these two; the entry answers isOnMainWindow
            // and getMode from them.
            demoEntry->onMainWindow = onMainWindow;
            demoEntry->mode = mode;
            return demoEntry;
        };
        WorldNeighbours::bankOrderEntry = [this](bool onMainWindow) {
            bankEntry = FakeBankEntry::make<FakeBankEntry>(log, engine::Color3B::WHITE, engine::Size(460, 540));
            bankEntry->onMainWindow = onMainWindow;
            return bankEntry;
        };
        // The wall and the login are registered as finished objects, not as makers, so they are
        // built now. make autoreleases them, and without the retain they could be deleted at the
        // next emptying of the pool while still registered.
        quoteWall = FakeQuoteWall::make<FakeQuoteWall>(log, engine::Color3B::WHITE, engine::Size(300, 200));
        quoteWall->retain();
        login = FakeLogin::make<FakeLogin>(log, engine::Color3B::WHITE, engine::Size(100, 100));
        login->retain();
        WorldNeighbours::setQuoteWall(quoteWall);
        WorldNeighbours::setLogin(login);
        WorldNeighbours::setCalendar(&calendar);
        WorldNeighbours::setNewsHistory(&newsHistory);
        WidgetNeighbours::setMiniWindow(&mini);
    }
    // Empties the slots first, because their lambdas point into this object, and releases the wall
    // and the login only once nothing registered refers to them.
    ~WorldFakes()
    {
        WorldNeighbours::topBar = nullptr;
        WorldNeighbours::shiftKeyDown = nullptr;
        // The constructor does not fill this slot; clearing it keeps one set by a test from
        // reaching the next.
        WorldNeighbours::drawingColourIndex = nullptr;
        WorldNeighbours::newsPanel = nullptr;
        WorldNeighbours::calendarPanel = nullptr;
        WorldNeighbours::favoritePanel = nullptr;
        WorldNeighbours::tradingArea = nullptr;
        WorldNeighbours::bindAccount = nullptr;
        WorldNeighbours::settings = nullptr;
        WorldNeighbours::candleColours = nullptr;
        WorldNeighbours::newsImage = nullptr;
        WorldNeighbours::demoOrderEntry = nullptr;
        WorldNeighbours::bankOrderEntry = nullptr;
        WorldNeighbours::setQuoteWall(nullptr);
        WorldNeighbours::setLogin(nullptr);
        WorldNeighbours::setCalendar(nullptr);
        WorldNeighbours::setNewsHistory(nullptr);
        WidgetNeighbours::setMiniWindow(nullptr);
        quoteWall->release();
        login->release();
    }
    // The lambdas hold this and the addresses of members, so a copy would leave the slots pointing
    // at the original.
    WorldFakes(const WorldFakes&) = delete;
    WorldFakes& operator=(const WorldFakes&) = delete;

    // Declared before mini, which takes a reference to it when constructed; it is also destroyed
    // after mini.
    WorldLog log;
    // The pointers filled by makers stay null until the scene has asked for the part. They own
    // nothing, so one may dangle once the scene has dropped its fake.
    FakeTopBar* topBar = nullptr;
    FakeNewsFlash* newsPanel = nullptr;
    FakeCalendarPage* calendarPanel = nullptr;
    FakeWatchList* favoritePanel = nullptr;
    FakeTradingArea* tradingArea = nullptr;
    FakeBindAccount* bindAccount = nullptr;
    FakeSettingsPopup* settings = nullptr;
    FakeCandleColours* candleColours = nullptr;
    FakeNewsImage* newsImage = nullptr;
    FakeDemoEntry* demoEntry = nullptr;
    FakeBankEntry* bankEntry = nullptr;
    FakeQuoteWall* quoteWall = nullptr;
    FakeLogin* login = nullptr;
    FakeCalendarRequests calendar;
    FakeNewsHistory newsHistory;
    FakeMiniWindow mini{log};
};

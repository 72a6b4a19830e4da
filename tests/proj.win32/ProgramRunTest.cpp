// Runs of the program itself on an X server of the test's own, each in a home
// of its own, with the built pack or a damaged one beside a copy of the
// program.
#include "ProgramRunFixture.h"

namespace {

// Against the market peer, the window comes up with the title of the
// language table and shows what the program draws: the connecting stage's
// start screen. The root is white first, so a window that nothing drew
// would not pass for it.
TEST_F(ProgramRunTest, AgainstTheMarketPeerTheWindowShowsItsTitleAndADrawnFrame)
{
    const std::string title = titleOfLanguageTable();
    ASSERT_FALSE(title.empty());
    ASSERT_NO_FATAL_FAILURE(whitenRoot());
    usePack(builtPack());

    const Peer peer = startPeer();
    ASSERT_TRUE(peer.program);
    writeWholeFile(home.path("data/Quorvan/exconfig.xc"), exconfigForPorts(peer.web, peer.quote, peer.trade));

    auto run = start();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    EXPECT_EQ(utf8Property(window, "_NET_WM_NAME"), title);

    EXPECT_TRUE(waitForDrawnFrame(*run, window)) << run->output();
    EXPECT_FALSE(run->finished()) << run->output();
    EXPECT_FALSE(peer.program->finished()) << peer.program->output();

    // The first scene's background layer fetched the peer's symbol list and
    // cached it for the next start.
    const auto listParsed = [&] { return programLog().find("parse symble list success.") != std::string::npos; };
    for (int round = 0; round < 3000 && !listParsed() && !run->finished(); ++round)
        usleep(10000);
    EXPECT_TRUE(listParsed()) << programLog();
    const std::string cache = home.path("data/Quorvan/symbolist_300.bin");
    EXPECT_TRUE(fs::exists(cache) && fs::file_size(cache) > 0);

    // Without a stored pair the stage finished (the version check cannot
    // be pointed at a peer elsewhere, so it fails and goes on) and the
    // program waits under the sign-in layer, whose picture covers the start
    // screen, while nobody signs in.
    EXPECT_TRUE(waitForLog(*run, "connecting layer finished!!!")) << programLog();
    EXPECT_TRUE(waitForLog(*run, "sign-in layer shown")) << programLog();
    EXPECT_EQ(programLog().find("login gateway ok"), std::string::npos) << "nobody signed in";
    EXPECT_FALSE(run->finished()) << run->output();

    // The program took the overrides that point it at the peer.
    const std::string log = programLog();
    EXPECT_NE(log.find("exconfig data count:"), std::string::npos) << log;
    EXPECT_EQ(log.find("damaged exconfig"), std::string::npos) << log;
}

// With a stored pair the start screen shows, the program signs in with it
// without a sign-in popup, the gateway accepts the login and, once the first
// connect sequence is through, the stage goes and the world scene shows.
TEST_F(ProgramRunTest, AStoredPairSignsInUnderTheStartScreen)
{
    ASSERT_NO_FATAL_FAILURE(whitenRoot());
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_TRUE(signedIn.run);
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_NE(window, 0u) << run->output();
    EXPECT_TRUE(waitForDrawnFrame(*run, window)) << run->output();
    EXPECT_TRUE(waitForLog(*run, "login gateway ok")) << programLog();
    EXPECT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();
    const std::string log = programLog();
    const size_t finished = log.find("connecting layer finished!!!");
    ASSERT_NE(finished, std::string::npos) << log;
    EXPECT_LT(finished, log.find("login gateway ok"));
    EXPECT_EQ(log.find("demo1234"), std::string::npos) << "no password in the log";
    EXPECT_FALSE(run->finished()) << run->output();
}

// The sign-in layer on fresh homes against the market peer, through clicks
// and keys: a visitor's sign-in; then a registration, a reset of the new
// account's password by the text-message code and its sign-in with the new
// password; the next run signs in with the stored pair without the layer.
// Points of the 1600 x 1000 window (scale 1) count from its bottom: the
// tabbed panel's top is at 770 (a 540-high panel centred), x 540 to 1060.
TEST_F(ProgramRunTest, TheSignInLayerSignsInAVisitorAndARegisteredMemberAfterAReset)
{
    const Peer peer = startPeer();
    ASSERT_TRUE(peer.program);
    usePack(packForPorts(peer.web, peer.quote, peer.trade));
    const auto px = [](int pointY) { return kScreenHeight - pointY; };
    const int tabY = px(701), linkY = px(400);

    {
        auto run = start();
        const Window window = waitForSignInLayer(*run);
        ASSERT_NE(window, 0u);
        // "quickLogin" at the panel's bottom left, then "yesTrade" once its
        // dialog has popped up.
        const Screenshot before = pictureOf(window);
        clickAt(window, 580, linkY);
        ASSERT_TRUE(waitForChangeThenStill(window, before)) << "no dialog held still";
        clickAt(window, 875, px(450));
        ASSERT_TRUE(waitForLog(*run, "sign-in: visitor")) << programLog();
        EXPECT_TRUE(waitForLog(*run, "login gateway ok")) << programLog();
        EXPECT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();
    }
    // A fresh home again: nothing stored.
    fs::remove_all(home.path("data/Quorvan"));
    fs::create_directories(home.path("data/Quorvan"));
    auto run = start();
    const Window window = waitForSignInLayer(*run);
    ASSERT_NE(window, 0u);

    // The "registered" tab; phone, password, nickname, the peer's code, Enter.
    clickAt(window, 887, tabY);
    clickAt(window, 700, px(610));
    typeRows(window, {"13900139000", "first-pw", "tester", "246810"});
    ASSERT_TRUE(waitForLog(*run, "sign-in: registration")) << programLog();
    ASSERT_TRUE(waitForLog(*run, "sign-in: registered, back to the log-in tab")) << programLog();
    ASSERT_TRUE(waitUntilStill(window)) << "the log-in tab never held still";

    // The "Login" tab (410 high again), "forget"; the reset page (520 x 510,
    // centred): phone, code, new password, confirmation, Enter.
    clickAt(window, 713, tabY);
    ASSERT_TRUE(waitUntilStill(window)) << "the log-in tab never held still";
    const Screenshot beforeReset = pictureOf(window);
    clickAt(window, 1020, linkY);
    ASSERT_TRUE(waitForLog(*run, "sign-in: reset page")) << programLog();
    ASSERT_TRUE(waitForChangeThenStill(window, beforeReset)) << "the reset page never held still";
    clickAt(window, 700, px(615));
    typeRows(window, {"13900139000", "246810", "second-pw", "second-pw"});
    ASSERT_TRUE(waitForLog(*run, "sign-in: password reset, back to the sign-in panel")) << programLog();
    ASSERT_TRUE(waitUntilStill(window)) << "the sign-in panel never held still";

    // The log-in page: phone, the new password, Enter.
    clickAt(window, 700, px(610));
    typeRows(window, {"13900139000", "second-pw"});
    ASSERT_TRUE(waitForLog(*run, "sign-in: member")) << programLog();
    EXPECT_TRUE(waitForLog(*run, "login gateway ok")) << programLog();
    EXPECT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();
    const std::string log = programLog();
    for (const char* secret : {"first-pw", "second-pw", "246810"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log";
    run.reset();

    // The next run signs in with the stored pair; the layer stays away.
    const size_t before = programLog().size();
    auto next = start();
    ASSERT_NE(waitForWindow(*next), 0u) << next->output();
    EXPECT_TRUE(waitForLogAfter(*next, "login gateway ok", before)) << programLog();
    EXPECT_TRUE(waitForLogAfter(*next, "ConnectingLayer removed", before)) << programLog();
    EXPECT_EQ(programLog().find("sign-in layer shown", before), std::string::npos);
}

// Signed in, the world scene shows the default layout's four chart panes
// with candles from the peer's history and live bars, a symbol tab for each
// pane, and the status bar with its clock and network icon; the newest
// candles move with the peer's pushes, and the last-price pointers blink.
TEST_F(ProgramRunTest, SignedInTheChartsTheirTabsAndTheStatusBarShow)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_TRUE(signedIn.run);
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();

    // The chart area of the 2 x 2 layout: below the caption band and the top
    // bar, above the status bar, right of the left column.
    const Geometry shown = geometry(window);
    const int top = kTopBarBottom, bottom = shown.height - 30, left = kLeftColumnWidth;
    const int middleX = (left + shown.width) / 2, middleY = (top + bottom) / 2;
    const std::vector<Box> panes = {{left, top, middleX - left, middleY - top},
                                    {middleX, top, shown.width - middleX, middleY - top},
                                    {left, middleY, middleX - left, bottom - middleY},
                                    {middleX, middleY, shown.width - middleX, bottom - middleY}};
    const auto everyPaneHasCandles = [&] {
        Screenshot picture(display, window, shown.width, shown.height);
        return std::all_of(panes.begin(), panes.end(), [&](const Box& pane) {
            return picture.count(pane, kRiseColour) > 20 && picture.count(pane, kFallColour) > 20;
        });
    };
    bool candles = false;
    for (int round = 0; round < 300 && !candles && !run->finished(); ++round) {
        candles = everyPaneHasCandles();
        if (!candles)
            usleep(100000);
    }
    EXPECT_TRUE(candles) << programLog();

    // One tab per pane: the list that the tabs write names four symbols.
    const std::string list = readWholeFile(home.path("data/Quorvan/chart_window.json"));
    EXPECT_EQ(std::count(list.begin(), list.end(), '{'), 4) << list;

    // The status bar: the clock's text and the network icon are drawn at its
    // right, and the clock moves on.
    const Box status{shown.width / 2, bottom, shown.width / 2, 30};
    Screenshot first(display, window, shown.width, shown.height);
    const uint32_t statusColour = first.pixel(shown.width / 2, bottom + 2);
    EXPECT_GT(first.countOther(status, statusColour), 200);
    // The newest candles move with the pushed bars; the pointer's blink on
    // the newest close is no move.
    bool moved = false, ticked = false;
    std::vector<Box> blinking;
    for (int round = 0; round < 100 && !(moved && ticked) && !run->finished(); ++round) {
        usleep(100000);
        const Screenshot later = pictureLeavingOut(window, blinking);
        ticked = ticked || later.differs(first, status);
        moved = moved || std::any_of(panes.begin(), panes.end(), [&](const Box& pane) {
                    // The newest bar stands at 80 % of the view's width.
                    const Box newest{pane.x + pane.width * 7 / 10, pane.y, pane.width / 5, pane.height};
                    return later.differs(first, newest, blinking);
                });
    }
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(moved);

    // The panes' last-price pointers blink on the screen where the window
    // names them, each inside a pane: within two seconds (more than a
    // blink) the boxes show other pictures. A pane still taking its
    // history may hide its pointer meanwhile, so not every box need blink.
    std::vector<Box> pointers;
    ASSERT_TRUE(waitFor([&] { return (pointers = recolouredBoxes(window)).size() >= panes.size(); }))
        << pointers.size() << " blinking boxes";
    const Screenshot lit = pictureOf(window);
    std::vector<bool> blinked(pointers.size(), false);
    for (int round = 0; round < 20; ++round) {
        usleep(100000);
        const Screenshot shot = pictureOf(window);
        for (size_t at = 0; at < pointers.size(); ++at)
            blinked[at] = blinked[at] || shot.differs(lit, pointers[at]);
    }
    for (size_t at = 0; at < pointers.size(); ++at) {
        const Box& box = pointers[at];
        EXPECT_TRUE(std::any_of(panes.begin(), panes.end(), [&](const Box& pane) {
            return box.x >= pane.x && box.y >= pane.y && box.x + box.width <= pane.x + pane.width &&
                   box.y + box.height <= pane.y + pane.height;
        })) << "a pointer's box outside the panes: " << box.x << "," << box.y;
    }
    EXPECT_GE(std::count(blinked.begin(), blinked.end(), true), 2) << "the pointers do not blink";
    EXPECT_FALSE(run->finished()) << run->output();
}

// The left column's quote-wall button covers the chart area with the board
// of the file that the market peer serves; its tiles change as the peer's
// prices move; the band's switch shows the list instead and back; a tile
// opens its symbol in the chart pane and closes the wall; shown again, text
// typed into the type bar's search box lists its matches over the board.
TEST_F(ProgramRunTest, TheQuoteWallShowsLiveTilesTheListAndTheSearchAndATileOpensItsSymbol)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;

    const Geometry shown = geometry(window);
    const int top = kTopBarBottom, bottom = shown.height - 30, left = kLeftColumnWidth;
    const Box charts{left, top, shown.width - left, bottom - top};
    const int area = charts.width * charts.height;
    const auto picture = [&] { return Screenshot(display, window, shown.width, shown.height); };
    // Waits up to 5 s for the condition on the window's picture.
    const auto waitFor = [&](const auto& holds) {
        for (int round = 0; round < 50 && !run->finished(); ++round) {
            if (holds(picture()))
                return true;
            usleep(100000);
        }
        return false;
    };
    // The board's own colour, below the few tiles of its fourth column.
    const auto boardShare = [&](const Screenshot& shot) {
        return shot.count(charts, shot.pixel(left + 1240 + 200, top + 400));
    };
    // The news column opens beside the charts at start; closed, the charts
    // reach the left column again, and the board's colour covers more of the
    // area (the candles change a few pixels of it all the time).
    const int withNews = boardShare(picture());
    clickAt(window, 30, top + 90);
    ASSERT_TRUE(waitForSettledChange([&] { return boardShare(picture()); }, withNews, area / 100))
        << "the news column never went";
    const int chartsShare = boardShare(picture());
    const auto wallShown = [&](const Screenshot& shot) { return boardShare(shot) > chartsShare + area / 10; };
    const auto openWall = [&] {
        // The fourth button of the left column.
        clickAt(window, 30, top + 210);
        return waitFor(wallShown);
    };
    ASSERT_TRUE(openWall()) << programLog();

    // The first big tile, gold, follows the peer's quotes.
    const Box gold{left + 10, top + 10, 400, 150};
    const Screenshot board = picture();
    EXPECT_TRUE(waitFor([&](const Screenshot& shot) { return shot.differs(board, gold); }));
    // The tile's own background, where it shows no text.
    const uint32_t tileColour = board.pixel(gold.x + 200, gold.y + 100);
    const auto tilesCovered = [&](const Screenshot& shot) {
        return shot.count(gold, tileColour) < gold.width * gold.height / 10;
    };
    ASSERT_FALSE(tilesCovered(board));

    // The band at the bottom, its switch at its left end.
    const int bandY = bottom - 2, centre = left + charts.width / 2;
    const uint32_t bandColour = board.pixel(centre, bandY);
    int bandLeft = centre;
    while (bandLeft > left && board.pixel(bandLeft - 1, bandY) == bandColour)
        --bandLeft;
    clickAt(window, bandLeft + 8, bottom - 15);
    EXPECT_TRUE(waitFor(tilesCovered)) << "the list instead of the tiles";
    clickAt(window, bandLeft + 8, bottom - 15);
    EXPECT_TRUE(waitFor([&](const Screenshot& shot) { return !tilesCovered(shot); })) << "the tiles again";

    // The first small tile, silver, under the big one.
    clickAt(window, left + 10 + 97, top + 10 + 160 + 35);
    EXPECT_TRUE(waitFor([&](const Screenshot& shot) { return !wallShown(shot); }));
    bool opened = false;
    for (int round = 0; round < 50 && !opened; ++round, usleep(100000))
        opened = readWholeFile(home.path("data/Quorvan/chart_window.json")).find("XAGUSD") != std::string::npos;
    EXPECT_TRUE(opened) << readWholeFile(home.path("data/Quorvan/chart_window.json"));

    // The band opens the type bar, whose search box takes the keys.
    ASSERT_TRUE(openWall()) << programLog();
    // The band rises over the type bar.
    ASSERT_TRUE(clickThenStill(window, centre, bottom - 15, Box{centre - 100, bottom - 30, 200, 30}));
    for (const char* key : {"e", "u", "r"})
        pressKey(window, key);
    EXPECT_TRUE(waitFor(tilesCovered)) << "the results over the board";
    EXPECT_FALSE(run->finished()) << run->output();
}

// The left column's trading button opens the trading area on the demo
// account's page: the member has no ticket yet, so the page shows its empty
// list's placeholder, and the dock beside the left column is drawn anew.
TEST_F(ProgramRunTest, TheTradingButtonShowsTheDemoTradingPage)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;

    const Geometry shown = geometry(window);
    const int top = kTopBarBottom, bottom = shown.height - 30, left = kLeftColumnWidth;
    const Box dock{left, top, 400, bottom - top};
    const Screenshot before(display, window, shown.width, shown.height);
    const size_t logged = programLog().size();
    // The fifth button of the left column.
    clickAt(window, 30, top + 270);
    EXPECT_TRUE(waitForLogAfter(*run, "TransactionMaster::resize", logged)) << programLog();
    EXPECT_TRUE(waitForLogAfter(*run, "TransactionOrderEmpty::show", logged)) << programLog();
    bool drawn = false;
    for (int round = 0; round < 50 && !drawn && !run->finished(); ++round, usleep(100000))
        drawn = Screenshot(display, window, shown.width, shown.height).differs(before, dock);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(run->finished()) << run->output();
}

// The top bar's account button, right of the symbol tabs, opens the trading
// user menu with the demo account's card once the trade gateway signed the
// member in.
TEST_F(ProgramRunTest, TheAccountButtonOpensTheTradingUserMenu)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();

    const Geometry shown = geometry(window);
    // The menu hangs from the button's foot, its right edge under the
    // button's middle, 40 points from the window's.
    const int buttonX = shown.width - 40, barBottom = kAccountButtonFoot;
    const Box menu{buttonX - 598, barBottom, 598, 360};
    const Screenshot before(display, window, shown.width, shown.height);
    const size_t logged = programLog().size();
    clickAt(window, buttonX, barBottom - 30);
    EXPECT_TRUE(waitForLogAfter(*run, "OrderUserPanel::showPanel", logged)) << programLog();
    bool drawn = false;
    for (int round = 0; round < 50 && !drawn && !run->finished(); ++round, usleep(100000))
        drawn = Screenshot(display, window, shown.width, shown.height).differs(before, menu);
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(run->finished()) << run->output();
}

// A member signs out through the user menu, by real clicks: its last item
// asks, the question's "exit" signs out and the sign-in layer comes; the
// window's close button then asks to leave, and that question's exit button
// ends the program.
TEST_F(ProgramRunTest, ExitInTheUserMenuSignsOutAndTheCloseButtonThenAsksToLeave)
{
    StoredPairRun signedIn = startWithStoredPair();
    ASSERT_NO_FATAL_FAILURE(waitForWorld(signedIn));
    SpawnedProgram* run = signedIn.run.get();
    const Window window = signedIn.window;
    ASSERT_TRUE(waitForLog(*run, "login transaction gateway ok")) << programLog();

    const Geometry shown = geometry(window);
    const int buttonX = shown.width - 40;
    const Box menu{buttonX - 598, kAccountButtonFoot, 598, 360};
    ASSERT_TRUE(clickThenStill(window, buttonX, kAccountButtonFoot - 30, menu)) << "no user menu";
    // The sign-out item, the last of the column at the menu's right: its
    // middle 300 points under the menu's top. Both questions (300 x 200,
    // centred) dim the window and have their exit button on the right, 50
    // points above their bottom edge.
    const Box question{shown.width / 2 - 150, shown.height / 2 - 100, 300, 200};
    const int exitX = shown.width / 2 + 75, exitY = shown.height / 2 + 50;
    ASSERT_TRUE(clickThenStill(window, buttonX - 90, kAccountButtonFoot + 300, question)) << "no sign-out question";
    const size_t logged = programLog().size();
    clickAt(window, exitX, exitY);
    ASSERT_TRUE(waitForLogAfter(*run, "sign-in layer shown", logged)) << programLog();
    ASSERT_TRUE(waitUntilStill(window, question)) << "the sign-in layer never held still";

    const Screenshot beforeClose = pictureOf(window);
    pressCloseButton(window);
    // The question dims the whole box; a caret blinking under it would not.
    ASSERT_TRUE(waitFor([&] {
        return pictureOf(window).countDiffering(beforeClose, question) > question.width * question.height / 20;
    }) && waitUntilStill(window, question))
        << "the close button asked nothing";
    EXPECT_FALSE(run->finished()) << "the program left without asking: " << run->output();
    // The window goes away with the program after the click.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    clickAt(window, exitX, exitY);
    const bool ended = run->waitServing([] {});
    XSetErrorHandler(nullptr);
    ASSERT_TRUE(ended) << programLog();
    EXPECT_EQ(run->exitCode(), 0) << run->output();
}

// The window's close button over the start screen: once the stage has put
// the world scene in place, the scene asks first ("Leave Quorvan?" above the
// stage); its exit button ends the program, in order.
TEST_F(ProgramRunTest, TheCloseButtonEndsTheProgram)
{
    ASSERT_NO_FATAL_FAILURE(whitenRoot());
    usePack(builtPack());
    // Under the address checker: the GL driver leaks a block when the display
    // closes and is unloaded before the leak check could name it, so this
    // run's end is not leak-checked (the test programs are).
    const char* checker = std::getenv("ASAN_OPTIONS");
    const std::string checkerOptions = checker != nullptr ? checker : "";
    if (checker != nullptr)
        setenv("ASAN_OPTIONS", (checkerOptions + ":detect_leaks=0").c_str(), 1);
    auto run = start();
    if (checker != nullptr)
        setenv("ASAN_OPTIONS", checkerOptions.c_str(), 1);
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForDrawnFrame(*run, window)) << run->output();
    ASSERT_TRUE(waitForLog(*run, "connecting layer finished!!!")) << programLog();

    pressCloseButton(window);
    // The dialog (300 x 200, centred) has its exit button on the right, 50
    // points above its bottom edge; pressed until the program ends.
    const Geometry shown = geometry(window);
    const int x = shown.width / 2 + 75, y = shown.height / 2 + 50;
    int round = 0;
    // The window goes away with the program between two clicks.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool ended = run->waitServing([&] {
        if (round++ % 100 == 50)
            clickAt(window, x, y);
    });
    XSetErrorHandler(nullptr);
    ASSERT_TRUE(ended) << run->output();
    EXPECT_EQ(run->exitCode(), 0) << run->output();
}

// Signed in, the status bar's settings button opens the settings dialog
// under the top bar at the right, as wide as the window allows; its language
// picker switches the program to Chinese and back to English (the floater's
// file follows), and a new interface scale with "reload" ends the program
// and starts it again at that scale. Points count from the window's top.
TEST_F(ProgramRunTest, TheSettingsSwitchTheLanguageAndRestartAtANewScale)
{
    const Peer peer = startPeer();
    ASSERT_TRUE(peer.program);
    usePack(packForPorts(peer.web, peer.quote, peer.trade));
    engine::FileUtils::getInstance()->setWritablePath(home.path("data/Quorvan/"));
    engine::UserDefault::destroyInstance();
    UserData::getInstance()->saveAccount("13800138000", "demo1234", false);
    engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
    // No bank business here: the bank's sign-in offer stays away.
    engine::UserDefault::getInstance()->setBoolForKey("pcShowBusinessLoginNo", true);
    engine::UserDefault::getInstance()->flush();
    auto started = start();
    SpawnedProgram* run = started.get();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();
    const Geometry shown = geometry(window);
    // The member's bulletin pops up after the sign-in: its green "Close"
    // goes first; then the settings button at the status bar's right.
    const Box close{940, 600, 60, 25};
    ASSERT_TRUE(waitFor([&] { return pictureOf(window).count(close, kButtonColour) > close.width * close.height / 2; }))
        << "no bulletin";
    ASSERT_TRUE(pressUntilGone(window, close, 970, 612)) << "the bulletin stayed";
    // The list's left edge stands at 626; a row of the general section
    // (460 points high, at the list's top) at its height above the
    // section's bottom. The section's clock row, above the language row,
    // moves every second: the boxes waited on keep below it.
    const int list = 626;
    const auto row = [](int sectionY) { return 580 - sectionY; };
    const Box languageButton{list + 20, row(284) - 15, 200, 30};
    ASSERT_TRUE(clickThenStill(window, shown.width - 25, shown.height - 13, languageButton)) << "no settings";
    const std::string favorites = home.path("data/Quorvan/favorite.json");
    struct Pick {
        const char* logged;
        const char* floater;
        int below;
    };
    // The picker hangs under the language button: Chinese, then English.
    const Box picker{list + 20, row(284) + 20, 200, 90};
    for (const Pick& pick : {Pick{"set language:0", "\"language\": 1", 40}, Pick{"set language:1", "\"language\": 0", 85}}) {
        ASSERT_TRUE(clickThenStill(window, list + 120, row(284), picker)) << "no language picker";
        // The section is written anew in the language picked.
        ASSERT_TRUE(clickThenStill(window, list + 120, row(284) + pick.below,
                                   Box{list + 20, row(284) - 15, 200, 125}));
        EXPECT_TRUE(waitForLog(*run, pick.logged)) << programLog();
        EXPECT_TRUE(waitFor([&] { return readWholeFile(favorites).find(pick.floater) != std::string::npos; }))
            << readWholeFile(favorites);
    }
    EXPECT_FALSE(utf8Property(window, "_NET_WM_NAME").empty());

    // 150 %: the scale list's second row (the list's texts on the section's
    // own background); then "reload" above the scale and the question's
    // "reload" on its right.
    ASSERT_TRUE(clickThenStill(window, list + 235, row(124), Box{list + 210, row(124) + 30, 50, 90}))
        << "no scale list";
    ASSERT_TRUE(clickThenStill(window, list + 235, row(124) + 72, Box{list + 342, row(159) - 12, 60, 24}))
        << "no reload button";
    ASSERT_TRUE(clickThenStill(window, list + 372, row(159),
                               Box{shown.width / 2 + 45, shown.height / 2 + 38, 60, 24}))
        << "no question";
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int round = 0;
    for (int wait = 0; wait < 3 && !run->finished(); ++wait)
        run->waitServing([&] {
            if (round++ % 300 == 150)
                clickAt(window, shown.width / 2 + 75, shown.height / 2 + 50);
        });
    XSetErrorHandler(nullptr);
    ASSERT_TRUE(run->finished()) << programLog();
    const std::string defaults = readWholeFile(home.path("data/Quorvan/UserDefault_300.xml"));
    EXPECT_NE(defaults.find("<winScale>1</winScale>"), std::string::npos) << defaults;

    // The program comes back at the new scale; it ends by its id.
    Window again = 0;
    for (int wait = 0; wait < 3000 && again == 0; ++wait, usleep(10000))
        again = shownWindowOfClass("Quorvan");
    EXPECT_NE(again, 0u) << programLog();
    const pid_t successor = copyRunningFrom(program());
    ASSERT_NE(successor, 0) << "no copy runs from " << program();
    endProcess(successor);
}

// The peer offers build 1118 with a package for the copy installed in the
// case's folder: the copy downloads it, puts its files in place, ends, and
// the new copy starts from the same folder once the first let its lock go.
TEST_F(ProgramRunTest, TheUpdaterReplacesTheInstalledCopyAndItsSuccessorStarts)
{
    const std::string package = home.path("update-package.zip");
    ASSERT_NO_FATAL_FAILURE(writeZip(package, {{"Quorvan", readWholeFile(QUORVAN_PROGRAM), 0755},
                                               {"release/notes.txt", "build 1118", 0644}}));
    Peer peer;
    peer.web = freePort();
    peer.quote = freePort();
    peer.trade = freePort();
    const std::string authority = home.path("peer-ca.pem");
    peer.program = std::make_unique<SpawnedProgram>(std::vector<std::string>{
        MARKET_PEER, "--web-port", std::to_string(peer.web), "--quote-port", std::to_string(peer.quote),
        "--trade-port", std::to_string(peer.trade), "--ca-file", authority, "--update-package", package});
    ASSERT_TRUE(peer.program->waitForOutput("account 13800138000")) << peer.program->output();
    setenv("QUORVAN_CA_FILE", authority.c_str(), 1);
    usePack(packForPorts(peer.web, peer.quote, peer.trade));
    // The copy is told apart from the package's program by its size.
    writeWholeFile(program(), readWholeFile(QUORVAN_PROGRAM) + std::string(16, '\0'));
    fs::permissions(program(), fs::perms(0755));

    auto run = start();
    const Window first = waitForWindow(*run);
    ASSERT_NE(first, 0u) << run->output();
    ASSERT_TRUE(waitForLog(*run, "server ver:1118")) << programLog();
    // "update", 90 points right of the window's centre and 220 below it,
    // pressed until the download starts; a package of the program's size
    // then takes a while to fetch and write.
    const Geometry shown = geometry(first);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int round = 0;
    for (int wait = 0; wait < 4 && !run->finished(); ++wait)
        run->waitServing([&] {
            if (round++ % 200 == 100 && programLog().find("zfile:") == std::string::npos)
                clickAt(first, shown.width / 2 + 90, shown.height / 2 + 220);
        });
    XSetErrorHandler(nullptr);
    ASSERT_TRUE(run->finished()) << run->output() << programLog();
    EXPECT_EQ(run->exitCode(), 0) << run->output();
    const std::string log = programLog();
    EXPECT_NE(log.find("save new file success:" + home.path("program/Quorvan")), std::string::npos) << log;
    EXPECT_EQ(readWholeFile(home.path("program/release/notes.txt")), "build 1118");
    EXPECT_EQ(fs::file_size(program()), fs::file_size(QUORVAN_PROGRAM)) << "the package's program is in place";
    struct stat info {};
    ASSERT_EQ(::stat(program().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
    EXPECT_FALSE(fs::exists(home.path("data/Quorvan/update.zip")));

    // The successor: its window, then its own end, by its id.
    Window window = 0;
    for (int round = 0; round < 3000 && window == 0; ++round, usleep(10000))
        window = shownWindowOfClass("Quorvan");
    EXPECT_NE(window, 0u) << programLog();
    const pid_t successor = copyRunningFrom(program());
    ASSERT_NE(successor, 0) << "no copy runs from " << program();
    // The first copy never left its connecting stage; the successor, told
    // of no newer build, does.
    ASSERT_TRUE(waitForLogCount("connecting layer finished!!!", 1)) << programLog();
    endProcess(successor);
}

// A package that is no zip: the offer's "update" downloads it, the install
// fails, the user is told and the start goes on with the installed copy.
TEST_F(ProgramRunTest, AnUpdateThatCannotBeInstalledKeepsTheProgramRunning)
{
    const std::string package = home.path("update-package.zip");
    writeWholeFile(package, "this is not a zip file");
    Peer peer = startPeer({"--update-package", package});
    ASSERT_TRUE(peer.program);
    usePack(packForPorts(peer.web, peer.quote, peer.trade));
    const std::string installed = readWholeFile(program());

    auto run = start();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForLog(*run, "server ver:1118")) << programLog();
    const Geometry shown = geometry(window);
    // "update", 90 points right of the window's centre and 220 below it,
    // pressed until the download starts.
    bool failed = false;
    for (int round = 0; round < 3000 && !failed && !run->finished(); ++round, usleep(10000)) {
        const std::string log = programLog();
        if (round % 40 == 20 && log.find("zfile:") == std::string::npos)
            clickAt(window, shown.width / 2 + 90, shown.height / 2 + 220);
        failed = log.find("update package cannot be opened") != std::string::npos;
    }
    ASSERT_TRUE(failed) << run->output() << programLog();
    EXPECT_TRUE(waitForLog(*run, "connecting layer finished!!!")) << programLog();
    EXPECT_FALSE(run->finished()) << run->output();
    EXPECT_EQ(readWholeFile(program()), installed);
}

// What a member made outlives the program and the exchange, as with
// scripts/run: signed in, the member picks the 3 x 3 layout by its icon in
// the layout picker and stars the ninth pane's symbol, then leaves through
// the exit dialog; the next start, against a new peer on the same data
// folder, shows nine panes with the star and the window maximised again.
// Points of the 1600 x 1000 window at scale 1, from its top.
TEST_F(ProgramRunTest, TheLayoutAStarAndTheMaximisedWindowComeBackAtTheNextStart)
{
    const std::string peerData = home.path("peer-data");
    const std::vector<std::string> keptData{"--data-folder", peerData};
    engine::FileUtils::getInstance()->setWritablePath(home.path("data/Quorvan/"));
    engine::UserDefault::destroyInstance();
    UserData::getInstance()->saveAccount("13800138000", "demo1234", false);
    engine::UserDefault::getInstance()->setBoolForKey("Visitor_Users", false);
    engine::UserDefault::getInstance()->setBoolForKey("pcShowBusinessLoginNo", true);
    engine::UserDefault::getInstance()->flush();
    const std::string panes = home.path("data/Quorvan/chart_window.json");
    const auto paneCount = [&] {
        const std::string list = readWholeFile(panes);
        return std::count(list.begin(), list.end(), '{');
    };
    // The ninth pane's star, at the top of the bottom right pane.
    const Box star{1303, 732, 26, 26};
    // A point on that pane's chart.
    const Box ninthChart{1400, 860, 1, 1};
    const auto starPicture = [&](Window window) {
        const Screenshot shot(display, window, kScreenWidth, kScreenHeight);
        std::vector<uint32_t> pixels;
        for (int y = star.y; y < star.y + star.height; ++y)
            for (int x = star.x; x < star.x + star.width; ++x)
                pixels.push_back(shot.pixel(x, y));
        return pixels;
    };
    std::vector<uint32_t> plainStar;
    {
        const Peer peer = startPeer(keptData);
        ASSERT_TRUE(peer.program);
        usePack(packForPorts(peer.web, peer.quote, peer.trade));
        auto run = start();
        const Window window = waitForWindow(*run);
        ASSERT_NE(window, 0u) << run->output();
        ASSERT_TRUE(waitForLog(*run, "ConnectingLayer removed")) << programLog();
        EXPECT_TRUE(waitFor([&] { return maximised(window); }));
        // The layout button right of the logo, then the 3 x 3 icon, the last
        // of the picker's bottom row, once the picker has popped up over it.
        const Box icon{467, 361, 40, 40};
        const Screenshot beforePicker = pictureOf(window);
        clickAt(window, 190, 55);
        ASSERT_TRUE(waitForChangeThenStill(window, beforePicker, icon)) << "no layout picker held still";
        const Screenshot beforeLayout = pictureOf(window);
        clickAt(window, 487, 381);
        ASSERT_TRUE(waitFor([&] { return paneCount() == 9; })) << readWholeFile(panes);
        ASSERT_TRUE(waitUntilStill(window, star)) << "the ninth pane never held still";
        // The star shows while the pointer is over the pane's chart.
        const Screenshot unhovered = pictureOf(window);
        moveTo(window, ninthChart.x, ninthChart.y);
        ASSERT_TRUE(waitForChangeThenStill(window, unhovered, star)) << "the ninth pane's star never showed";
        plainStar = starPicture(window);
        clickAt(window, star.x + star.width / 2, star.y + star.height / 2);
        // The pointer leaves the star for the chart: its hover look is not
        // the star's.
        moveTo(window, ninthChart.x, ninthChart.y);
        bool starred = false;
        for (int round = 0; round < 100 && !starred; ++round, usleep(100000))
            starred = starPicture(window) != plainStar;
        EXPECT_TRUE(starred) << "the star is drawn on";
        // The peer has the member's favourite before the program leaves.
        const auto keptByPeer = [&] {
            if (!fs::exists(peerData))
                return false;
            for (const auto& file : fs::directory_iterator(peerData))
                if (readWholeFile(file.path().string()).find("000001.SH") != std::string::npos)
                    return true;
            return false;
        };
        bool kept = false;
        for (int round = 0; round < 100 && !kept; ++round, usleep(100000))
            kept = keptByPeer();
        EXPECT_TRUE(kept) << "the peer keeps the star";

        // Leaving: the window's close, then the exit dialog's button.
        pressCloseButton(window);
        int round = 0;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const bool ended = run->waitServing([&] {
            if (round++ % 100 == 50)
                clickAt(window, kScreenWidth / 2 + 75, kScreenHeight / 2 + 50);
        });
        XSetErrorHandler(nullptr);
        ASSERT_TRUE(ended) << run->output();
        EXPECT_EQ(run->exitCode(), 0) << run->output();
    }

    const size_t before = programLog().size();
    const Peer peer = startPeer(keptData);
    ASSERT_TRUE(peer.program);
    usePack(packForPorts(peer.web, peer.quote, peer.trade));
    auto run = start();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForLogAfter(*run, "ConnectingLayer removed", before)) << programLog();
    EXPECT_TRUE(waitFor([&] { return maximised(window); }));
    const Geometry shown = geometry(window);
    EXPECT_EQ(shown.width, kScreenWidth);
    EXPECT_EQ(shown.height, kScreenHeight);
    EXPECT_EQ(paneCount(), 9) << readWholeFile(panes);
    bool starred = false;
    for (int round = 0; round < 100 && !starred; ++round, usleep(100000))
        starred = starPicture(window) != plainStar;
    EXPECT_TRUE(starred) << "the star is drawn on again";
    EXPECT_FALSE(run->finished()) << run->output();
}

struct WindowCase {
    const char* name;
    const char* defaults;
    bool maximised;
    int x, y, width, height;
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class MainWindowSize : public ProgramRunTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(MainWindowSize, FollowsTheStoredSize)
{
    const WindowCase& expected = GetParam();
    storeDefaults(expected.defaults);
    usePack(builtPack());

    auto run = start();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    const Geometry wanted{expected.x, expected.y, expected.width, expected.height};
    for (int round = 0; round < 1000 && !(geometry(window) == wanted && maximised(window) == expected.maximised);
         ++round)
        usleep(10000);
    const Geometry shown = geometry(window);
    EXPECT_EQ(maximised(window), expected.maximised);
    EXPECT_EQ(shown.x, expected.x);
    EXPECT_EQ(shown.y, expected.y);
    EXPECT_EQ(shown.width, expected.width);
    EXPECT_EQ(shown.height, expected.height);

    // The window manager is told the limits of the window's size.
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, window, &hints, &supplied));
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, 940);
    EXPECT_EQ(hints.min_height, 520);
    EXPECT_EQ(hints.max_width, 8000);
    EXPECT_EQ(hints.max_height, 6000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowSize,
    testing::Values(
        // Nothing stored: "maxSize" is true by default.
        WindowCase{"nothingStored", "", true, 0, 0, kScreenWidth, kScreenHeight},
        WindowCase{"storedSizeCentred",
                   "<winWidth>1000</winWidth><winHeight>600</winHeight><maxSize>false</maxSize>", false, 300, 200,
                   1000, 600},
        WindowCase{"coversTheMonitor",
                   "<winWidth>1600</winWidth><winHeight>1000</winHeight><maxSize>false</maxSize>", true, 0, 0,
                   kScreenWidth, kScreenHeight}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// A second start says so and brings the first copy's window forward, above
// the window that covered it.
TEST_F(ProgramRunTest, ASecondStartSaysSoAndBringsTheFirstForward)
{
    usePack(builtPack());
    auto first = start();
    const Window window = waitForWindow(*first);
    ASSERT_NE(window, 0u) << first->output();
    ASSERT_TRUE(waitForDrawnFrame(*first, window)) << first->output();
    const Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kScreenWidth, kScreenHeight,
                                             0, 0, WhitePixel(display, DefaultScreen(display)));
    XMapRaised(display, cover);
    XSync(display, False);
    ASSERT_TRUE(above(cover, window));

    // The box speaks the language the running copy shows: English, which it
    // starts in, until the favourites file it shares says Chinese.
    auto second = start({"-favorite", "XAUUSD.GOODS"});
    ASSERT_TRUE(second->waitServing([] {}));
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_NE(second->output().find("Quorvan is already running."), std::string::npos) << second->output();
    for (int round = 0; round < 3000 && !above(window, cover); ++round)
        usleep(10000);
    EXPECT_TRUE(above(window, cover));
    EXPECT_FALSE(first->finished());
    XDestroyWindow(display, cover);

    writeWholeFile(home.path("data/Quorvan/favorite.json"), "{\"favorite\": [], \"language\": 1}");
    auto third = start();
    ASSERT_TRUE(third->waitServing([] {}));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_NE(third->output().find("Quorvan已经在运行."), std::string::npos) << third->output();
    EXPECT_FALSE(first->finished());
}

// A window that was covered and is uncovered shows its frame again.
TEST_F(ProgramRunTest, AnUncoveredWindowIsDrawnAgain)
{
    ASSERT_NO_FATAL_FAILURE(whitenRoot());
    usePack(builtPack());
    auto run = start();
    const Window window = waitForWindow(*run);
    ASSERT_NE(window, 0u) << run->output();
    ASSERT_TRUE(waitForDrawnFrame(*run, window)) << run->output();
    // Without a stored pair the sign-in layer comes over the start screen.
    ASSERT_TRUE(waitForLog(*run, "sign-in layer shown")) << programLog();
    const Geometry shown = geometry(window);
    // Whatever the program drew: no longer the white of the cover.
    const auto redrawn = [&] {
        for (int round = 0; round < 3000 && !run->finished(); ++round) {
            if (shareOfColour(window, shown.width, shown.height, kCaptionBand, 0xFFFFFF) < 0.05)
                return true;
            usleep(10000);
        }
        return false;
    };
    for (int round = 0; round < 3; ++round) {
        const Window cover =
            XCreateSimpleWindow(display, DefaultRootWindow(display), shown.x, shown.y, unsigned(shown.width),
                                unsigned(shown.height), 0, 0, WhitePixel(display, DefaultScreen(display)));
        XMapRaised(display, cover);
        XSync(display, False);
        XDestroyWindow(display, cover);
        XSync(display, False);
        EXPECT_TRUE(redrawn()) << "round " << round << run->output();
    }
}

// The first copy's lock goes with its process, however it ends.
TEST_F(ProgramRunTest, AKilledFirstCopyLeavesNoLockBehind)
{
    usePack(builtPack());
    {
        auto first = start();
        ASSERT_NE(waitForWindow(*first), 0u) << first->output();
    }  // killed
    auto second = start();
    EXPECT_NE(waitForWindow(*second), 0u) << second->output();
}

struct BrokenPack {
    const char* name;
    std::string (*bytes)();
    // What the log names after "init config failed!".
    const char* failedStep;
    // The file the one box names.
    const char* namedFile;
};
void PrintTo(const BrokenPack& c, std::ostream* out) { *out << c.name; }

class BrokenStart : public ProgramRunTest, public testing::WithParamInterface<BrokenPack> {};

// The configuration cannot load: one box that names the file and says to
// reinstall, no window, a non-zero status, and the log says which file or
// step failed.
TEST_P(BrokenStart, SaysInitConfigFailedWithoutAWindow)
{
    if (GetParam().bytes)
        usePack(GetParam().bytes());
    auto run = start();
    ASSERT_TRUE(run->waitServing([] {})) << run->output();
    EXPECT_GT(run->exitCode(), 0);
    // The box ends with the file, once; before the language table it speaks
    // both languages.
    const std::string named = std::string("\n") + GetParam().namedFile;
    const size_t shown = run->output().find(named);
    ASSERT_NE(shown, std::string::npos) << run->output();
    EXPECT_EQ(run->output().find(named, shown + 1), std::string::npos) << "one box: " << run->output();
    EXPECT_NE(run->output().find("Please reinstall it."), std::string::npos) << run->output();
    EXPECT_EQ(run->output().find("null"), std::string::npos) << run->output();
    EXPECT_EQ(run->output().find("init config failed!!!"), std::string::npos) << run->output();
    // A window's GL context announces itself; none was made.
    EXPECT_EQ(run->output().find("Ready for"), std::string::npos) << run->output();

    const std::string log = programLog();
    const size_t failed = log.find("init config failed!");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find(std::string("init config failed at: ") + GetParam().failedStep, failed), std::string::npos)
        << log;
}

std::string packWithDamaged(const std::string& name)
{
    auto entries = packEntries(builtPack());
    for (auto& entry : entries)
        if (entry.first == name)
            entry.second.resize(entry.second.size() / 3);
    return packBytes(entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenStart,
    testing::Values(BrokenPack{"noPack", nullptr, "the resource pack res.ext", "res.ext"},
                    BrokenPack{"emptyPack", [] { return std::string(); }, "the resource pack res.ext", "res.ext"},
                    BrokenPack{"truncatedPack", [] { return builtPack().substr(0, builtPack().size() / 2); },
                               "the resource pack res.ext", "res.ext"},
                    BrokenPack{"noLanguageTable", [] { return packWithout(DataBaseFiles::kLanguage); },
                               DataBaseFiles::kLanguage, DataBaseFiles::kLanguage},
                    BrokenPack{"noTcCodes", [] { return packWithout(DataBaseFiles::kTcCode); },
                               DataBaseFiles::kTcCode, DataBaseFiles::kTcCode},
                    BrokenPack{"damagedSkinColours", [] { return packWithDamaged(DataBaseFiles::kSkinColor); },
                               DataBaseFiles::kSkinColor, DataBaseFiles::kSkinColor}),
    [](const testing::TestParamInfo<BrokenPack>& info) { return std::string(info.param.name); });

// With someone to answer them: every box of a failed start is shown on its
// own, the main window (when the start got that far) is gone before the box
// comes, and once the boxes are answered the program ends with a non-zero
// status, without an error of the X connection.
struct FailingStart {
    const char* name;
    std::string (*bytes)();
    int boxes;
    // The failure line of the log, then what it names after it.
    const char* failure;
    const char* failedAt;
    // What the last box says.
    const char* boxText;
};
void PrintTo(const FailingStart& c, std::ostream* out) { *out << c.name; }

class FailureBoxes : public ProgramRunTest, public testing::WithParamInterface<FailingStart> {
protected:
    // The box on the screen: a shown top-level window with a title but
    // without the class of the program's own windows.
    Window shownBox()
    {
        return shownTopLevel([this](Window window, const char* shownClass) {
            return shownClass == nullptr && !utf8Property(window, "_NET_WM_NAME").empty();
        });
    }
};

TEST_P(FailureBoxes, EachBoxAloneThenACleanEnd)
{
    unsetenv("QUORVAN_HEADLESS");
    // Boxes come and go while the test looks at them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    usePack(GetParam().bytes());
    auto run = start();
    int boxes = 0;
    Window last = 0;
    for (int round = 0; round < 3000 && !run->finished(); ++round) {
        const Window box = shownBox();
        if (box == 0 || box == last) {
            usleep(10000);
            continue;
        }
        ++boxes;
        last = box;
        EXPECT_EQ(shownWindowOfClass("Quorvan"), 0u) << "a main window beside box " << boxes;
        pressEnter(display, box);
    }
    ASSERT_TRUE(run->waitServing([] {})) << run->output();
    XSetErrorHandler(nullptr);
    EXPECT_EQ(boxes, GetParam().boxes) << run->output();
    EXPECT_GT(run->exitCode(), 0) << run->output();
    EXPECT_NE(run->output().find(GetParam().boxText), std::string::npos) << run->output();
    // A damaged pack's box says what to do, whichever part of it is damaged.
    EXPECT_NE(run->output().find("Please reinstall it."), std::string::npos) << run->output();
    EXPECT_EQ(run->output().find("init config failed!!!"), std::string::npos) << run->output();
    EXPECT_EQ(run->output().find("X Error"), std::string::npos) << run->output();

    const std::string log = programLog();
    const size_t failed = log.find(GetParam().failure);
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_NE(log.find(GetParam().failedAt, failed), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureBoxes,
    testing::Values(
        // "Loading failed", naming the file; nothing after it.
        FailingStart{"damagedDatabase", [] { return packWithDamaged(DataBaseFiles::kSkinColor); }, 1,
                     "init config failed!", "init config failed at: res/database/SkinColor.xc",
                     "\nres/database/SkinColor.xc"},
        FailingStart{"damagedSheetPicture", [] { return packWithDamaged("res/plist/image.png"); }, 1,
                     "init resources failed!", "init resources failed at: res/plist/image.plist",
                     "\nres/plist/image.plist"},
        FailingStart{"damagedSheetDescription", [] { return packWithDamaged("res/plist/image.plist"); }, 1,
                     "init resources failed!", "init resources failed at: res/plist/image.plist",
                     "\nres/plist/image.plist"},
        FailingStart{"damagedBackground", [] { return packWithDamaged("res/bg/login_bg.png"); }, 1,
                     "init resources failed!", "init resources failed at: res/bg/login_bg.png",
                     "\nres/bg/login_bg.png"},
        // A face FreeType cannot open, and none at all: the program cannot
        // write a word.
        FailingStart{"damagedFont", [] { return packWithDamaged("res/fonts/pheav.ttf"); }, 1,
                     "init resources failed!", "init resources failed at: res/fonts/pheav.ttf",
                     "\nres/fonts/pheav.ttf"},
        FailingStart{"missingFont", [] { return packWithout("res/fonts/pheav.ttf"); }, 1, "init resources failed!",
                     "init resources failed at: res/fonts/pheav.ttf", "\nres/fonts/pheav.ttf"}),
    [](const testing::TestParamInfo<FailingStart>& info) { return std::string(info.param.name); });

// A damaged settings file: the start tells the user where it was set aside
// and goes on with a fresh file.
TEST_F(ProgramRunTest, ADamagedSettingsFileIsSetAsideWithANoticeAndSavingGoesOn)
{
    usePack(builtPack());
    const std::string settings = home.path("data/Quorvan/UserDefault_300.xml");
    writeWholeFile(settings, "<userDefaultRoot><winWidth>1000</winWid");
    auto run = start();
    ASSERT_NE(waitForWindow(*run), 0u) << run->output();
    EXPECT_NE(run->output().find("The settings file was damaged."), std::string::npos) << run->output();
    EXPECT_NE(run->output().find("\n" + settings + ".damaged-"), std::string::npos) << run->output();
    const std::string fresh = readWholeFile(settings);
    EXPECT_NE(fresh.find("<userDefaultRoot"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("<winWidth>1000</winWid"), std::string::npos) << fresh;
}

// A data folder that cannot be made: the box names it, and the start ends
// with a non-zero status before any window.
TEST_F(ProgramRunTest, AnUnwritableDataFolderIsNamedAndEndsTheStart)
{
    usePack(builtPack());
    writeWholeFile(home.path("in-the-way"), "a file where a folder should be");
    setenv("XDG_DATA_HOME", home.path("in-the-way/data").c_str(), 1);
    auto run = start();
    ASSERT_TRUE(run->waitServing([] {})) << run->output();
    EXPECT_GT(run->exitCode(), 0) << run->output();
    EXPECT_NE(run->output().find("The data folder cannot be written:\n" + home.path("in-the-way/data/Quorvan/")),
              std::string::npos)
        << run->output();
    EXPECT_EQ(run->output().find("Ready for"), std::string::npos) << run->output();
}

// Without an X display the program says so in one line, once.
TEST_F(ProgramRunTest, WithoutADisplayOneLineSaysSo)
{
    usePack(builtPack());
    for (const char* name : {"", ":79"}) {
        SCOPED_TRACE(name);
        if (*name)
            setenv("DISPLAY", name, 1);
        else
            unsetenv("DISPLAY");
        auto run = start();
        ASSERT_TRUE(run->waitServing([] {})) << run->output();
        EXPECT_GT(run->exitCode(), 0) << run->output();
        const std::string& output = run->output();
        const std::string reason = *name ? "no X display could be opened (DISPLAY=:79)"
                                         : "no X display could be opened (DISPLAY is not set)";
        const size_t said = output.find(reason);
        ASSERT_NE(said, std::string::npos) << output;
        EXPECT_EQ(output.find("no X display could be opened", said + 1), std::string::npos) << output;
        // The caption, then the reason, on one line of its own.
        const size_t lineStart = output.rfind('\n', said) == std::string::npos ? 0 : output.rfind('\n', said) + 1;
        EXPECT_EQ(output.substr(lineStart, output.find('\n', said) - lineStart), "启动程序失败: X11: " + reason)
            << output;
        EXPECT_EQ(output.find("MORVIKError"), std::string::npos) << output;
    }
}

}  // namespace


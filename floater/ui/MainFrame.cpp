/*
 * Runs the floating quote window: it fills the quote list, docks the window at a screen edge,
 * shows news popups and answers the tray menu. Kit events enter through notify and the mouse
 * handlers, the main program's requests through handleCustomMessage, and tray events through
 * onTrayIcon. Timers on the "logo" control pace the work, while advance moves the clocks and
 * refreshes the windows. m_expanded and m_settingsPage decide how the window may be sized, so they
 * change before a size is applied. A strip or popup that ends is parked in a "closed" member and
 * destroyed by the next advance.
 */
#include "floater/ui/MainFrame.h"

#include "floater/data/CHandleMsg.h"
#include "floater/ui/BorderDialog.h"
#include "floater/ui/ButtonUI.h"
#include "floater/ui/SliderUI.h"
#include "floater/data/NewsManager.h"
#include "floater/data/QuorvanData.h"
#include "floater/data/QuotesManager.h"
#include "floater/ui/CQuotesUI.h"
#include "floater/ui/Control.h"
#include "floater/ui/KitWindow.h"
#include "floater/ui/MainProgramLink.h"
#include "floater/ui/NewsDialog.h"
#include "floater/ui/PlaceInWorkArea.h"
#include "floater/ui/SkinArchive.h"
#include "floater/ui/TrayMenu.h"
#include "floater/ui/TrayMenuTexts.h"
#include "floater/util/FloaterLog.h"
#include "floater/util/TextConversion.h"
#include "floater/util/TextFormat.h"
#include "engine/core/Image.h"
#include "os/TrayIcon.h"

#include <algorithm>

using floater::kit::Control;
using floater::kit::KitPoint;
using floater::kit::KitRect;

MainFrame::MainFrame(float dpiFactor, MainProgramLink* mainProgram, WindowMaker newsWindowMaker,
                     WindowMaker stripWindowMaker)
    : m_manager(dpiFactor),
      m_mainProgram(mainProgram),
      m_newsWindowMaker(std::move(newsWindowMaker)),
      m_stripWindowMaker(std::move(stripWindowMaker)),
      m_stripSizing(dpiFactor)
{
    std::string layout;
    floater::kit::LayoutBuilder builder;
    // When the layout cannot be read or parsed there is no tree; the lookups by name in the other
    // methods then have to cope with null. This object is the factory, for the "QuoteList" tag.
    if (floater::kit::SkinArchive::read(kLayout, &layout) && builder.parse(layout))
        m_manager.attachRoot(builder.create(&m_manager, this));
    m_manager.addNotifier(this);
    // Any movement over the window first cancels a pending return to the edge, then brings the
    // list's scroll bar back.
    m_manager.setMouseMoveHandler([this](KitPoint) {
        onPointerOver();
        onMouseMove();
    });
    m_manager.setMouseLeaveHandler([this] { onMouseLeave(); });
}

MainFrame::~MainFrame()
{
    // The windows go first, while the managers they paint from still exist. The quotes manager is
    // a shared instance, so it must let go of this delegate before the object is gone.
    destroyWindows();
    m_manager.removeNotifier(this);
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->setDelegate(nullptr);
}

void MainFrame::setWindow(std::unique_ptr<floater::kit::KitWindow> window)
{
    m_window = std::move(window);
}

void MainFrame::destroyWindows()
{
    // The menu, strips and popups are dropped before the main window. Calling this a second time
    // does nothing, since each member is then empty.
    m_trayMenu.reset();
    m_closedStrip = {};
    m_strip = {};
    m_closedPopup.reset();
    m_newsPopup.reset();
    m_window.reset();
}

int MainFrame::scaled(int length) const
{
    // The fraction is cut off: 73 at a factor of 1.25 is 91.25 and gives 91.
    return static_cast<int>(static_cast<float>(length) * m_manager.getDpiFactor());
}

CQuotesUI* MainFrame::quoteList() const
{
    // Looked up on each call; null when the layout has no control of that name or it is of another
    // class.
    return dynamic_cast<CQuotesUI*>(m_manager.findControl("quotes"));
}

Control* MainFrame::createControl(const std::string& tag)
{
    // Null makes the layout builder leave the element out.
    return tag == "QuoteList" ? new CQuotesUI(&m_manager) : nullptr;
}

void MainFrame::placeWindow()
{
    if (!m_window)
        return;
    const KitRect area = m_window->workArea();
    const KitPoint size = m_window->clientSize();
    const float margin = 30 * m_manager.getDpiFactor();
    // Top right corner of the work area, one margin in from both edges. For an area from 0 to
    // 1920, a width of 320 and factor 1, x is 1920 - 320 - 30 = 1570 and y is 30. The clamp then
    // deals with areas too small for that.
    const KitPoint wanted{static_cast<int>(static_cast<float>(area.right - size.x) - margin),
                          static_cast<int>(static_cast<float>(area.top) + margin)};
    const KitPoint place = floater::kit::clampToArea(wanted, size, area);
    m_window->moveTo(place.x, place.y);
}

// Runs on the "windowinit" notification. The collapsed size is set first, then the looks, then the
// quotes, and the timers start last.
void MainFrame::initWindow()
{
    if (Control* bg = m_manager.findControl("bg"))
        bg->setBkImage(formatString("bg%d.png", m_backgroundIndex));
    setWindowSize(scaled(320), scaled(73));
    if (m_window)
        m_window->setTaskbarButton(false);
    applySkin();
    QuotesManager* quotes = QuotesManager::getInstance();
    // Set before any quote is added, so that no onQuoteAdded call can be missed.
    quotes->setDelegate(this);
    if (quotes->loadSymbolSources()) {
        updateNewCode(quotes->getCurrentKeys());
    } else {
        // Without symbol sources the built-in symbols are used, in their table's order.
        // updateNewCode relies on that order.
        std::vector<std::string> keys;
        for (const QuotesManager::BuiltInSymbol& symbol : QuotesManager::getBuiltInSymbols())
            keys.emplace_back(symbol.key);
        updateNewCode(keys);
    }
    // The timers hang on this control and notify accepts timer events from it alone, so a layout
    // without "logo" runs none of them.
    if (Control* logo = m_manager.findControl("logo")) {
        m_manager.setTimer(logo, TIMER_RESPONSE_PUMP, 100);
        m_manager.setTimer(logo, TIMER_QUOTE_PUMP, 100);
        m_manager.setTimer(logo, TIMER_LAUNCH_GUARD, 4000);
        m_manager.setTimer(logo, TIMER_NEWS_SHOW, 1000);
    }
    NewsManager::getInstance()->pickQuoteServer();
}

// Remembers the size as the one to return to when the settings page closes. applyWindowSize alone
// changes the window without remembering.
void MainFrame::setWindowSize(int width, int height)
{
    m_savedWidth = width;
    m_savedHeight = height;
    applyWindowSize(width, height);
}

void MainFrame::applyWindowSize(int width, int height)
{
    floater::kit::WindowInfo& info = m_manager.windowInfo();
    // The settings page keeps its size over an expanded list too.
    if (!m_expanded || m_settingsPage) {
        // Equal minimum and maximum sizes and an empty size box leave the user nothing to drag.
        info.minInfo = {width, height};
        info.maxInfo = {width, height};
        info.sizeBox = {};
    } else {
        // The user may drag the height.
        info.minInfo = {width, scaled(100)};
        // The width is the same in both limits and so stays fixed; a height of 0 means no upper
        // limit.
        info.maxInfo = {width, 0};
        const int box = scaled(4);
        info.sizeBox = {box, box, box, box};
    }
    if (!m_window)
        return;
    // The limits go first, since the new size can lie outside the old ones: a collapsed window is
    // held at exactly 73 (times the factor) and could not grow to 324.
    m_window->setSizeLimits(info.minInfo, info.maxInfo);
    m_window->resize(width, height, m_topMost);
    // Not zero while the window has yet to take the height asked for. advance uses this to tell a
    // late resize from a drag by the user.
    m_requestedHeight = m_window->clientSize().y == height ? 0 : height;
}

void MainFrame::expand()
{
    if (Control* button = m_manager.findControl("expand"))
        button->setVisible(false);
    if (Control* button = m_manager.findControl("putAway"))
        button->setVisible(true);
    if (CQuotesUI* list = quoteList())
        list->enableScrollBar(true, false);
    // Has to change before setWindowSize, because applyWindowSize chooses between fixed and
    // draggable limits by it. m_expandedHeight is 0 until advance has recorded a height; the
    // default of 324 applies until then.
    m_expanded = !m_expanded;
    setWindowSize(scaled(320), m_expandedHeight != 0 ? m_expandedHeight : scaled(324));
}

void MainFrame::putAway()
{
    if (Control* button = m_manager.findControl("expand"))
        button->setVisible(true);
    if (Control* button = m_manager.findControl("putAway"))
        button->setVisible(false);
    if (CQuotesUI* list = quoteList())
        list->enableScrollBar(false, false);
    m_expanded = !m_expanded;
    // Overwrites the saved height but not m_expandedHeight, so the next expand brings back the
    // height the user had dragged to.
    setWindowSize(scaled(320), scaled(73));
}

void MainFrame::onMouseMove()
{
    CQuotesUI* list = quoteList();
    if (m_expanded && list && !list->isScrollBarShown())
        list->showScrollBar(true, false);
}

void MainFrame::onMouseLeave()
{
    // A docked window that was called out by its strip goes back to the edge shortly after the
    // pointer leaves. onPointerOver stops the timer if the pointer returns in time.
    if (m_docked) {
        if (Control* logo = m_manager.findControl("logo"))
            m_manager.setTimer(logo, TIMER_REDOCK, 100);
    }
    CQuotesUI* list = quoteList();
    if (m_expanded && list && list->isScrollBarShown())
        list->showScrollBar(false, false);
}

// Replaces all quotes by those of the given keys, in their order, and subscribes to the ones that
// were kept.
void MainFrame::updateNewCode(const std::vector<std::string>& keys)
{
    QuotesManager* quotes = QuotesManager::getInstance();
    quotes->clearQuotes();
    m_currentKeys.clear();
    const auto& builtIn = QuotesManager::getBuiltInSymbols();
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        // A key that occurs twice gets one quote, at its first place.
        if (std::find(m_currentKeys.begin(), m_currentKeys.end(), key) != m_currentKeys.end())
            continue;
        // With a loaded source the name and price format come from its stock information, and a
        // key it does not know is dropped.
        if (quotes->isCurrentSourceLoaded()) {
            const floater::StockInfo* info = quotes->findStockInfo(key);
            if (!info)
                continue;
            m_currentKeys.push_back(key);
            quotes->addQuote(info->getName(), key, info->getPriceFormat());
        } else if (i < builtIn.size()) {
            // The built-in entry is chosen by position, which fits the list that initWindow makes
            // from the same table. Keys past the table's end are dropped.
            m_currentKeys.push_back(key);
            quotes->addQuote(ansiToUtf8(builtIn[i].name), builtIn[i].key, builtIn[i].priceFormat);
        }
    }
    floaterLog("MainFrame::updateNewCode");
    floater::CHandleMsg::getInstance()->subscribeQuotes(m_currentKeys, false);
}

void MainFrame::updateQuoteList(bool force)
{
    QuotesManager* quotes = QuotesManager::getInstance();
    // A negative value means that no mode has been seen yet. The first unforced call therefore
    // just records the mode and returns.
    if (m_rememberedMode < 0)
        m_rememberedMode = quotes->getMode();
    // Opening the settings page records, say, mode 0. If the user then picks mode 1, closing the
    // page finds 1 against 0 and rebuilds the list; otherwise the list stays as it is.
    if (!force && quotes->getMode() == m_rememberedMode)
        return;
    m_rememberedMode = quotes->getMode();
    CQuotesUI* list = quoteList();
    if (!list)
        return;
    const std::vector<std::string> keys = quotes->getCurrentKeys();
    updateNewCode(keys);
    list->rebuild();
    m_currentKeys = keys;
    floater::CHandleMsg::getInstance()->subscribeQuotes(m_currentKeys, true);
}

void MainFrame::onQuoteAdded(const std::string& key)
{
    quoteRowChanged(key, true);
}

void MainFrame::onQuoteChanged(const std::string& key)
{
    quoteRowChanged(key, false);
}

// Copies the quote's current state into a list item, then adds it or updates the row with the same
// key. Nothing happens when the list is missing or the quote is no longer held.
void MainFrame::quoteRowChanged(const std::string& key, bool added)
{
    CQuotesUI* list = quoteList();
    QuotesManager* quotes = QuotesManager::getInstance();
    const QuoteRow* row = quotes->findQuote(key);
    if (!list || !row)
        return;
    QuoteItem item;
    // Without stock information the item's icon stays empty.
    if (const floater::StockInfo* info = quotes->findStockInfo(row->code))
        item.icon = getQuoteIcon(info->getCode(), info->getExchange());
    // A new row shows as rising until its first quote.
    item.rising = added ? 1 : row->rising;
    item.key = utf8ToWide(row->code);
    item.name = utf8ToWide(row->name);
    item.priceText = utf8ToWide(row->priceText);
    item.percentText = utf8ToWide(row->percentText);
    if (added)
        list->addItem(item);
    else
        list->updateItemByKey(item);
}

std::wstring MainFrame::getQuoteIcon(const std::string& code, const std::string& exchange)
{
    // Code 000001 on SH gives "icon/000001.SH.png", while code ABC on another exchange gives
    // "icon/ABC.png". The cache uses code and exchange in both cases.
    const std::string key = code + "." + exchange;
    // Shanghai and Shenzhen codes are numbers that both may use.
    std::string name = exchange == "SH" || exchange == "SZ" ? "icon/" + key + ".png" : "icon/" + code + ".png";
    const std::wstring wideKey = utf8ToWide(key);
    const auto cached = m_iconCache.find(wideKey);
    if (cached != m_iconCache.end())
        return cached->second;
    std::string picture;
    // The bytes are not used here; reading them only shows whether the archive has the picture.
    if (!floater::kit::SkinArchive::read(name, &picture))
        name = "icon/defualt.png";
    // The default picture is cached too, so the archive is asked once for each code and exchange,
    // found or not.
    return m_iconCache[wideKey] = utf8ToWide(name);
}

void MainFrame::openSymbol(Control* sender)
{
    CQuotesUI* list = quoteList();
    // "itemactivate" can come from other controls, so only a row directly inside the quote list
    // counts. Its user data carries the symbol's key.
    if (!list || !sender || sender->getParent() != list || sender->getClass() != "ListContainerElement" ||
        !m_mainProgram)
        return;
    const std::string key = wideToUtf8(sender->getUserData());
    if (m_mainProgram->isRunning()) {
        m_mainProgram->sendCopyData(MainProgramLink::COPYDATA_OPEN_SYMBOL, key, true);
    } else if (!m_launching) {
        // Timer 30 clears it, so a second double click during the start
        // does not start a second main program.
        m_launching = true;
        m_mainProgram->start({"-favorite", key});
    }
}

void MainFrame::onClose()
{
    // Of the ways to close the floater, this is the one that tells the main program; the tray's
    // exit and the main program's own close message do not.
    if (m_mainProgram && m_mainProgram->isRunning())
        m_mainProgram->sendCopyData(MainProgramLink::COPYDATA_FLOATER_CLOSED, std::string(), false);
    // Set before the close, because advance stops refreshing the window once this is true.
    m_closed = true;
    if (m_window)
        m_window->close(1);
}

// Goes by the control's name. Names ending in 00 and 01 are the dark and the light version of one
// button, so both lead to the same action. Other names are ignored.
void MainFrame::onButtonClick(Control* sender)
{
    const std::string& name = sender->getName();
    if (name == "closebtn")
        onClose();
    else if (name == "expand")
        expand();
    else if (name == "putAway")
        putAway();
    else if (name == "settingbtn")
        showSettingsPage(true);
    else if (name == "returnbtn")
        showSettingsPage(false);
    else if (name == "setTopBtn00" || name == "setTopBtn01")
        setTopMost(true);
    else if (name == "setTopBtn1")
        setTopMost(false);
    else if (name == "showBtnL00" || name == "showBtnL01")
        selectSource(0);
    else if (name == "showBtnR00" || name == "showBtnR01")
        selectSource(1);
}

void MainFrame::notify(const floater::kit::KitNotify& msg)
{
    std::string type = msg.type;
    // Types are compared in lower case, so "WindowInit" and "windowinit" are the same. The
    // unsigned char parameter matters: std::tolower is undefined for negative values other than
    // EOF.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == "windowinit")
        initWindow();
    else if (type == "click" && msg.sender)
        onButtonClick(msg.sender);
    else if (type == "timer" && msg.sender && msg.sender->getName() == "logo")
        onTimer(msg.wParam);
    else if (type == "itemactivate")
        openSymbol(msg.sender);
    else if (type == "valuechanged" && msg.sender && msg.sender->getName() == "sliderOpacity" &&
             msg.sender->getClass() == "Slider")
        onOpacityChanged(msg.sender);
}

void MainFrame::onTimer(int id)
{
    switch (id) {
    case TIMER_RESPONSE_PUMP: {
        NewsManager* news = NewsManager::getInstance();
        // The first tick only ends the start; responses are pumped from the second tick on.
        // pumpArrivals keeps to the same rule.
        if (news->isStarting())
            news->setStarting(false);
        else
            news->pumpHttpResponses();
        break;
    }
    case TIMER_QUOTE_PUMP:
        floater::CHandleMsg::getInstance()->processMessages();
        break;
    case TIMER_LAUNCH_GUARD:
        // This timer runs on its own, not from the moment of the launch, so the guard ends at the
        // next tick, up to 4000 after it was set.
        m_launching = false;
        break;
    case TIMER_NEWS_SHOW:
        UpdateNewsShow();
        break;
    case TIMER_REDOCK:
        if (m_docked) {
            // The timer would repeat, so it is stopped on its first tick. The strip then takes the
            // window's place at the edge.
            m_manager.killTimer(m_manager.findControl("logo"), TIMER_REDOCK);
            showBorder();
            if (m_window)
                m_window->hide();
        }
        break;
    default:
        break;
    }
}

void MainFrame::UpdateNewsShow()
{
    NewsManager* news = NewsManager::getInstance();
    // The emptiness test also protects popNews below, which needs a waiting item.
    if (!QuorvanData::getInstance()->isNewsPopupEnabled() || news->isNewsEmpty())
        return;
    // One popup at a time: the waiting item stays in the queue, and the popup on show gets the
    // display limit for a queue instead. This repeats on each tick until onNewsClosed empties
    // m_newsPopup.
    if (m_newsPopup) {
        floaterLog("MainFrame::UpdateNewsShow() set limit");
        m_newsPopup->setDisplayLimit(kNewsLimitWhenQueued);
        return;
    }
    const PushedNews item = news->popNews();
    auto popup = std::make_unique<NewsDialog>(m_manager.getDpiFactor(), m_mainProgram);
    if (m_newsWindowMaker)
        popup->setWindow(m_newsWindowMaker(&popup->paintManager()));
    popup->setDelegate(this);
    popup->setContent(item.id, utf8ToWide(item.time), utf8ToWide(item.content), item.kind, item.bold != 0);
    // Stored before it is placed, so that a close reported from then on finds it in m_newsPopup.
    m_newsPopup = std::move(popup);
    m_newsPopup->placeWindow();
}

void MainFrame::onNewsClosed()
{
    // Moved rather than destroyed, because the popup can still be in the middle of its own call
    // when it reports the close. The next advance frees it.
    m_closedPopup = std::move(m_newsPopup);
}

void MainFrame::onBorderHovered()
{
    // m_docked stays true: the window is only out for a visit, and onMouseLeave sends it back.
    if (m_window)
        m_window->show();
    // The strip closes itself once this returns.
    m_closedStrip = std::move(m_strip);
}

BorderDialog* MainFrame::strip() const
{
    return m_strip.dialog.get();
}

void MainFrame::closeStrip()
{
    BorderDialog::closeCurrent();
    // Parked like a strip that closes itself, and freed by the next advance.
    m_closedStrip = std::move(m_strip);
}

// Leaves the docked state for good, unlike a hover. The timer is stopped too, so that no return to
// the edge is left pending.
void MainFrame::endDocking()
{
    closeStrip();
    m_docked = false;
    if (Control* logo = m_manager.findControl("logo"))
        m_manager.killTimer(logo, TIMER_REDOCK);
}

void MainFrame::onPointerOver()
{
    if (m_docked) {
        if (Control* logo = m_manager.findControl("logo"))
            m_manager.killTimer(logo, TIMER_REDOCK);
    }
}

void MainFrame::dockToEdge(int cursorX, int cursorY)
{
    // Measured once: a later change of the monitors is not followed.
    static const int sideThreshold = static_cast<int>(24 * m_manager.getDpiFactor());
    // Scaled like the side threshold, and likewise kept from the first call on.
    static const int topThreshold = static_cast<int>(20 * m_manager.getDpiFactor());
    KitRect frame;
    KitRect screen;
    // When the window or the screen cannot be measured, the docking in force stays untouched.
    if (!m_window || !m_window->getWindowRect(&frame) || !m_window->virtualScreen(&screen))
        return;
    // The drag that ends here started a new docking.
    endDocking();
    m_dockSide = DockNone;
    // Starts as the present position, so that an edge that sets no new one leaves the window where
    // it is.
    KitPoint moveTo{frame.left, frame.top};
    // The sides are tested before the top, so a corner counts as a side. At factor 1 on a screen
    // from 0 to 1920, a cursor below 24 docks left and one above 1896 docks right; a frame 320
    // wide then moves to x = 1600.
    if (cursorX < screen.left + sideThreshold) {
        m_dockSide = DockLeft;
        m_dockPos = {screen.left, frame.top};
        moveTo = {screen.left, frame.top};
    } else if (cursorX > screen.right - sideThreshold) {
        m_dockSide = DockRight;
        m_dockPos = {screen.right, frame.top};
        moveTo = {screen.right - frame.width(), frame.top};
    } else if (cursorY < screen.top + topThreshold) {
        m_dockSide = DockTop;
        m_dockPos = {frame.left, screen.top};
    } else {
        // Away from the edges the window stays visible and undocked.
        m_dockPos = {-1, -1};
        return;
    }
    // Hidden before it is moved, so the user does not see it jump to the edge. The strip needs
    // only the window's size and m_dockPos, so it can be made before the move.
    m_window->hide();
    showBorder();
    if (moveTo.x != frame.left || moveTo.y != frame.top)
        m_window->moveTo(moveTo.x, moveTo.y);
    m_docked = true;
}

void MainFrame::showBorder()
{
    closeStrip();
    if (!m_window || !m_stripWindowMaker)
        return;
    const KitPoint size = m_window->clientSize();
    const KitRect place =
        BorderDialog::stripRect(m_dockSide, m_dockPos.x, m_dockPos.y, size.x, size.y, m_manager.getDpiFactor());
    // The window maker wants a manager before the strip's dialog can exist, since the dialog needs
    // the window. m_stripSizing supplies the size for that moment; attach below hands the window
    // to the dialog's own manager.
    m_stripSizing.windowInfo().size = {place.width(), place.height()};
    Strip strip;
    strip.window = m_stripWindowMaker(&m_stripSizing);
    // Built in a local object, so a window that cannot be made leaves m_strip empty.
    if (!strip.window)
        return;
    strip.dialog = std::make_unique<BorderDialog>(strip.window.get(), m_manager.getDpiFactor());
    strip.window->attach(&strip.dialog->paintManager());
    // The delegate is set before the strip shows, so that a hover reaches onBorderHovered from the
    // start.
    strip.dialog->setDelegate(this);
    strip.dialog->show(m_dockSide, m_dockPos.x, m_dockPos.y, size.x, size.y);
    m_strip = std::move(strip);
}

void MainFrame::setVisible(const char* name, bool visible)
{
    // Names that the layout lacks are passed over.
    if (Control* control = m_manager.findControl(name))
        control->setVisible(visible);
}

void MainFrame::showSettingsPage(bool on)
{
    // Set first, because applyWindowSize gives the settings page fixed limits by this flag, even
    // over an expanded list.
    m_settingsPage = on;
    updateTopMostButtons();
    updateQuoteList(false);
    setVisible("titleBg", !on);
    setVisible("settingTitleBg", on);
    setVisible("listBg", !on);
    setVisible("sliderBg", on);
    // The slider takes up the current opacity each time, and reports changes during a drag so that
    // the window follows at once.
    if (auto* slider = dynamic_cast<floater::kit::SliderUI*>(m_manager.findControl("sliderOpacity"))) {
        slider->setChangedWhileDragging(true);
        slider->setMinValue(kMinOpacity);
        slider->setValue(m_opacity);
    }
    if (on) {
        // Not remembered: closing the page gives back the list's size.
        applyWindowSize(scaled(320), scaled(200));
    } else {
        // The flag is off by now, so an expanded window also gets its draggable limits back.
        setWindowSize(m_savedWidth, m_savedHeight);
    }
}

void MainFrame::onOpacityChanged(Control* sender)
{
    auto* slider = dynamic_cast<floater::kit::SliderUI*>(sender);
    if (!slider)
        return;
    m_opacity = slider->getValue();
    // Turns a percentage into an 8-bit alpha, cutting off the fraction: 100 gives 255, and 50
    // gives 127.5 and so 127.
    if (m_window)
        m_window->setOpacity(static_cast<uint8_t>(m_opacity * 0.01 * 255));
}

void MainFrame::setTopMost(bool on)
{
    // Kept even without a window; applyWindowSize passes it on with each resize.
    m_topMost = on;
    updateTopMostButtons();
    if (m_window) {
        m_window->setTopMost(on);
        m_window->show();
    }
}

void MainFrame::selectSource(int mode)
{
    // Changes the mode and the buttons only. The list follows when the settings page closes and
    // updateQuoteList finds the mode changed.
    QuotesManager::getInstance()->setMode(mode);
    updateSourceButtons();
}

void MainFrame::updateTopMostButtons()
{
    QuorvanData* data = QuorvanData::getInstance();
    const bool dark = data->getSkin() == 0;
    // One of the three buttons shows at a time: the dark or light one while the window is not on
    // top, and "setTopBtn1" while it is.
    setVisible("setTopBtn00", !m_topMost && dark);
    setVisible("setTopBtn01", !m_topMost && !dark);
    setVisible("setTopBtn1", m_topMost);
    setVisible("settingTop01", data->getLanguage() == 1);
    setVisible("settingTop02", data->getLanguage() != 1);
}

void MainFrame::updateSourceButtons()
{
    QuorvanData* data = QuorvanData::getInstance();
    const int mode = QuotesManager::getInstance()->getMode();
    const bool chinese = data->getLanguage() == 1;
    const bool dark = data->getSkin() == 0;
    const std::wstring left = chinese ? L"显示自选" : L"Show preferences";
    const std::wstring right = chinese ? L"显示图表" : L"Show chart";
    // All three versions get the text, hidden ones too, so whichever is shown later already has
    // the right language.
    for (const char* name : {"showBtnL00", "showBtnL01", "showBtnL1"}) {
        if (Control* button = m_manager.findControl(name))
            button->setText(left);
    }
    for (const char* name : {"showBtnR00", "showBtnR01", "showBtnR1"}) {
        if (Control* button = m_manager.findControl(name))
            button->setText(right);
    }
    setVisible("showQuote01", chinese);
    setVisible("showQuote02", !chinese);
    // The side of the active mode shows its "1" button, which onButtonClick does not act on; the
    // other side shows the clickable one for the skin. In mode 0 with the dark skin these are
    // "showBtnL1" and "showBtnR00".
    setVisible("showBtnL00", mode == 1 && dark);
    setVisible("showBtnL01", mode == 1 && !dark);
    setVisible("showBtnL1", mode == 0);
    setVisible("showBtnR00", mode == 0 && dark);
    setVisible("showBtnR01", mode == 0 && !dark);
    setVisible("showBtnR1", mode == 1);
}

// Applies skin and language to the controls by name. Skin 0 is dark and any other value counts as
// light, except for the slider's picture, whose name takes the skin number itself.
void MainFrame::applySkin()
{
    QuorvanData* data = QuorvanData::getInstance();
    const int skin = data->getSkin();
    const bool dark = skin == 0;
    const bool chinese = data->getLanguage() == 1;
    if (Control* slider = m_manager.findControl("sliderOpacity"))
        slider->setBkImage(formatString("slider_di_%d.png", skin));
    updateTopMostButtons();
    updateSourceButtons();
    updateTrayTexts();
    setVisible("settingTitle", chinese);
    setVisible("settingTitle2", chinese);
    setVisible("settingTitle01", !chinese);
    setVisible("settingTitle02", !chinese);
    for (const char* name : {"settingLine0", "settingLine1", "settingLine2"}) {
        if (Control* line = m_manager.findControl(name))
            line->setBkColor(dark ? 0xFF323845 : 0xFFE2E4E7);
    }
    for (const char* name : {"showQuote01", "showQuote02", "settingTop01", "settingTop02", "settingTitle",
                             "settingTitle2", "settingTitle01", "settingTitle02"}) {
        if (Control* label = m_manager.findControl(name))
            label->setTextColor(dark ? 0xFFFFFFFF : 0xFF3D3E3F);
    }
    // Background colours as opaque ARGB, one pair for each control. A new area that should follow
    // the skin needs a row here.
    const struct {
        const char* name;
        uint32_t dark;
        uint32_t light;
    } colours[] = {{"topBg", 0xFF171E31, 0xFFEBEEF1},
                   {"bottomBg", 0xFF1C2538, 0xFFFFFFFF},
                   {"contentBg", 0xFF1C2538, 0xFFFFFFFF},
                   {"borderBg", 0xFF323845, 0xFFA9A9A9}};
    for (const auto& colour : colours) {
        if (Control* control = m_manager.findControl(colour.name))
            control->setBkColor(dark ? colour.dark : colour.light);
    }
    const struct {
        const char* name;
        const char* image;
    } buttons[] = {{"settingbtn", "btn_setting_normal_%d.png"},
                   {"returnbtn", "btn_return_normal_%d.png"},
                   {"expand", "btn_expand_normal_%d.png"},
                   {"putAway", "btn_putaway_normal_%d.png"},
                   {"closebtn", "btn_close_normal_%d.png"}};
    for (const auto& button : buttons) {
        // Each picture name holds one %d, filled with 0 for dark and 1 for light. The cast skips a
        // control that is no button, since the normal image is set through ButtonUI.
        if (auto* control = dynamic_cast<floater::kit::ButtonUI*>(m_manager.findControl(button.name)))
            control->setNormalImage(formatString(button.image, dark ? 0 : 1));
    }
    if (Control* logo = m_manager.findControl("logo"))
        logo->setBkImage(chinese ? formatString("quorvanLogo_%d.png", dark ? 0 : 1)
                                 : formatString("quorvanLogo_0_%d.png", dark ? 0 : 1));
}

int64_t MainFrame::handleCustomMessage(unsigned message)
{
    QuotesManager* quotes = QuotesManager::getInstance();
    switch (message) {
    case MSG_FLOATER_RELOAD_FAVORITES:
        quotes->loadFavorites();
        // Forced, because the mode is unchanged while the symbols behind it are new.
        updateQuoteList(true);
        break;
    case MSG_FLOATER_CLOSE:
        // The main program is not told: it asked.
        m_closed = true;
        if (m_window)
            m_window->close(1);
        break;
    case MSG_FLOATER_RELOAD_CHART_WINDOWS:
        // Loaded in either mode, so the symbols are up to date when the user switches, but the
        // list is rebuilt only while it shows them.
        quotes->loadChartWindowSymbols();
        if (quotes->getMode() == 1)
            updateQuoteList(true);
        break;
    default:
        break;
    }
    return 0;
}

namespace {

// The tray icon's picture from the skin archive; empty when it cannot be read.
os::TrayPicture readTrayPicture()
{
    os::TrayPicture picture;
    std::string bytes;
    if (!floater::kit::SkinArchive::read(MainFrame::kTrayPicture, &bytes))
        return picture;
    // The image is given back with release() at the end, so there must be no return in between.
    auto* image = new engine::Image();
    const bool read = image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<ptrdiff_t>(bytes.size()));
    const engine::PixelFormat format = read ? image->getRenderFormat() : engine::PixelFormat::NONE;
    // A failed read counts as format NONE. That and any other pixel format leave the picture
    // empty.
    if (format == engine::PixelFormat::RGBA8888 || format == engine::PixelFormat::RGB888) {
        const size_t channels = format == engine::PixelFormat::RGBA8888 ? 4 : 3;
        picture.width = image->getWidth();
        picture.height = image->getHeight();
        const unsigned char* data = image->getData();
        const bool premultiplied = image->hasPremultipliedAlpha();
        picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
        for (size_t i = 0; i < static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height); ++i) {
            const unsigned char* rgba = data + i * channels;
            // Three-channel pictures have no alpha and count as opaque.
            const uint32_t alpha = channels == 4 ? rgba[3] : 255;
            uint32_t pixel = alpha << 24;
            for (int c = 0; c < 3; ++c) {
                uint32_t value = rgba[c];
                // Undoes the multiplication by alpha: a value of 64 at alpha 128 becomes 64 * 255
                // / 128 = 127. The limit of 255 keeps a value larger than its alpha from spilling
                // into the next channel, and alpha 0 is left out to avoid dividing by it.
                if (premultiplied && alpha != 0)
                    value = std::min<uint32_t>(255, value * 255 / alpha);
                // Red moves up by 16 bits, green by 8 and blue by 0, which gives ARGB together
                // with the alpha in the top byte.
                pixel |= value << (16 - 8 * c);
            }
            picture.pixels.push_back(pixel);
        }
    }
    image->release();
    return picture;
}

}  // namespace

bool MainFrame::createTrayIcon(os::TrayIcon* icon, WindowMaker menuWindowMaker)
{
    m_menuWindowMaker = std::move(menuWindowMaker);
    // The menu and the autostart state have to be in place before updateTrayTexts, which does
    // nothing without a menu. They are set up even when there is no icon.
    m_trayMenu = std::make_unique<TrayMenu>(m_manager.getDpiFactor());
    m_autostartOn = QuorvanData::getInstance()->isAutoStart();
    m_autostartSwitched = false;
    updateTrayTexts();
    if (!icon)
        return false;
    // The icon is asked whether it is docked only after it was added. Its callback holds this
    // object, so the icon must not call it once the frame is gone.
    return icon->add(kTrayTip, readTrayPicture(),
                     [this](int message, int x, int y) { onTrayIcon(message, {x, y}); }) &&
           icon->isDocked();
}

void MainFrame::onTrayCommand(int command)
{
    QuorvanData* data = QuorvanData::getInstance();
    switch (command) {
    case IDM_TRAY_EXIT:
        // As after the main program's close message: it is not told.
        m_closed = true;
        if (m_window)
            m_window->close(1);
        break;
    case IDM_TRAY_OPEN_MAIN:
        if (!m_mainProgram)
            break;
        // A running main program is brought forward rather than started a second time.
        if (m_mainProgram->isRunning())
            m_mainProgram->bringForward();
        else
            m_mainProgram->start({});
        break;
    case IDM_TRAY_AUTOSTART:
        // The text follows the entry only when the switch succeeded.
        if (data->isAutoStart()) {
            if (data->removeAutoStart()) {
                m_autostartOn = false;
                m_autostartSwitched = true;
            }
        } else if (data->setAutoStart()) {
            m_autostartOn = true;
            m_autostartSwitched = true;
        }
        updateTrayTexts();
        break;
    case IDM_TRAY_NEWS_POPUP: {
        const bool enabled = !data->isNewsPopupEnabled();
        // Stored first, because updateTrayTexts reads the setting back for the menu's text.
        data->setNewsPopupEnabled(enabled);
        updateTrayTexts();
        // The waiting items go only with a popup that shows.
        if (!enabled && m_newsPopup) {
            // The close can lead to onNewsClosed, which empties m_newsPopup, so the pointer is not
            // used after this.
            m_newsPopup->close(1);
            NewsManager::getInstance()->clearNews();
        }
        break;
    }
    default:
        break;
    }
}

void MainFrame::updateTrayTexts()
{
    // applySkin calls this too, possibly before createTrayIcon has made the menu.
    if (!m_trayMenu)
        return;
    QuorvanData* data = QuorvanData::getInstance();
    const bool chinese = data->getLanguage() == 1;
    m_trayMenu->setItemText(IDM_TRAY_AUTOSTART, TrayMenuTexts::autostart(m_autostartOn, m_autostartSwitched, chinese));
    m_trayMenu->setItemText(IDM_TRAY_NEWS_POPUP, TrayMenuTexts::newsPopup(data->isNewsPopupEnabled(), chinese));
    m_trayMenu->setItemText(IDM_TRAY_OPEN_MAIN, TrayMenuTexts::openMain(chinese));
    m_trayMenu->setItemText(IDM_TRAY_EXIT, TrayMenuTexts::exit(chinese));
}

void MainFrame::onTrayIcon(int mouseMessage, KitPoint cursor)
{
    if (mouseMessage == TRAY_RIGHT_PRESS) {
        // A second right press while the menu is open does nothing. The chosen command comes back
        // through onTrayCommand.
        if (m_trayMenu && m_menuWindowMaker && !m_trayMenu->isOpen())
            m_trayMenu->track(m_menuWindowMaker(&m_trayMenu->paintManager()), cursor,
                              [this](int command) { onTrayCommand(command); });
        return;
    }
    if (mouseMessage != TRAY_DOUBLE_CLICK)
        return;
    // Ends the docking first; otherwise a pending timer could hide the window again right after it
    // is shown.
    endDocking();
    // Shown in any case: a window hidden at an edge would otherwise stay
    // out of reach until the floater starts again.
    if (m_window)
        m_window->show();
    if (m_mainProgram && m_mainProgram->isRunning())
        m_mainProgram->bringForward();
}

int64_t MainFrame::untilNextTimer() const
{
    // -1 stands for no timer at all. take keeps the smallest wait that is not negative: with 4000
    // so far, a manager that answers 16 makes it 16, and one that answers -1 changes nothing.
    int64_t wait = -1;
    const auto take = [&wait](const floater::kit::PaintManager& manager) {
        const int64_t next = manager.untilNextTimer();
        if (next >= 0 && (wait < 0 || next < wait))
            wait = next;
    };
    // The two pump timers are left out, since they tick every 100 and would keep the wait short at
    // all times. pumpArrivals does their work when something has arrived.
    const int64_t own = m_manager.untilNextTimer([](const Control*, int id) {
        return id != TIMER_QUOTE_PUMP && id != TIMER_RESPONSE_PUMP;
    });
    if (own >= 0)
        wait = own;
    if (m_newsPopup)
        take(m_newsPopup->paintManager());
    if (m_strip.dialog)
        take(m_strip.dialog->paintManager());
    if (m_trayMenu)
        take(m_trayMenu->paintManager());
    return wait;
}

void MainFrame::pumpArrivals()
{
    floater::CHandleMsg::getInstance()->processMessages();
    NewsManager* news = NewsManager::getInstance();
    // The first tick of the response pump only ends the start.
    if (!news->isStarting())
        news->pumpHttpResponses();
}

void MainFrame::advance(int64_t ms)
{
    // Frees what closed since the last call, here rather than inside the callbacks that reported
    // it.
    m_closedPopup.reset();
    m_closedStrip = {};
    if (m_trayMenu)
        m_trayMenu->advance(ms);
    if (m_strip.dialog)
        m_strip.dialog->paintManager().advanceClock(ms);
    // A popup that the window's timer opens now starts its slide next time.
    if (m_newsPopup)
        m_newsPopup->paintManager().advanceClock(ms);
    // The main clock runs after those of the menu, strip and popup, as its timers may open or
    // replace a strip or popup.
    m_manager.advanceClock(ms);
    if (m_expanded && !m_settingsPage && m_window) {
        // The height the user dragged is kept while expanded; the window
        // takes a height asked for some time later, and until then it is no
        // user's.
        const int height = m_window->clientSize().y;
        // After expanding from 73 to 324 the window may still report 73: that matches neither
        // branch, so nothing is stored. Once it reports 324 the request is settled, and a later
        // 400 can only be the user's and is kept.
        if (m_requestedHeight != 0 && height == m_requestedHeight)
            m_requestedHeight = 0;
        else if (m_requestedHeight == 0 && height > 0)
            m_expandedHeight = m_savedHeight = height;
    }
    // Each window draws only when its look changed or the screen lost it.
    if (m_window && !m_closed)
        m_window->refresh();
    // A popup has no window when no window maker was given.
    if (m_newsPopup && m_newsPopup->window())
        m_newsPopup->window()->refresh();
    if (m_strip.window)
        m_strip.window->refresh();
}

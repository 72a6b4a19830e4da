/*
 * Drives a popup through its states with one repeating kit timer. placeWindow works out the
 * resting point, puts the window one width to the right of it and starts the timer; onTimer then
 * slides the window in, counts the steps it is shown, slides it out and calls close. A click on
 * the body hands the stored news id to the main program. setWindow has to come before placeWindow,
 * which does nothing without a window.
 */
#include "floater/ui/NewsDialog.h"

#include "floater/data/QuorvanData.h"
#include "floater/ui/Control.h"
#include "floater/ui/KitWindow.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/MainProgramLink.h"
#include "floater/ui/NewsDelegate.h"
#include "floater/ui/PlaceInWorkArea.h"
#include "floater/ui/SkinArchive.h"

using floater::kit::Control;
using floater::kit::KitPoint;
using floater::kit::KitRect;

NewsDialog::NewsDialog(float dpiFactor, MainProgramLink* mainProgram) : m_manager(dpiFactor), m_mainProgram(mainProgram)
{
    std::string layout;
    floater::kit::LayoutBuilder builder;
    // If the layout can't be read or parsed there is no control tree, and findControl then returns
    // null, which is why its results are tested throughout.
    if (floater::kit::SkinArchive::read(kLayout, &layout) && builder.parse(layout))
        m_manager.attachRoot(builder.create(&m_manager));
    m_manager.addNotifier(this);
    m_manager.setButtonUpHandler([this](KitPoint point) { onNewsClick(point); });
}

NewsDialog::~NewsDialog()
{
    m_manager.removeNotifier(this);
}

void NewsDialog::setWindow(std::unique_ptr<floater::kit::KitWindow> window)
{
    m_window = std::move(window);
}

void NewsDialog::notify(const floater::kit::KitNotify& msg)
{
    if (msg.type == "windowinit")
        onWindowInit();
    else if (msg.type == "click" && msg.sender && msg.sender->getName() == "closebtn")
        startClose();
    else if (msg.type == "timer" && msg.wParam == TIMER_NEWS_SLIDE && msg.sender &&
             msg.sender->getName() == "newsContent")
        onTimer();
}

void NewsDialog::onWindowInit()
{
    if (m_window)
        m_window->setTaskbarButton(false);
    // The text wraps, and a text that does not fit ends in an ellipsis.
    if (Control* content = m_manager.findControl("newsContent"))
        content->setTextStyle(content->getTextStyle() | floater::kit::kTextEndEllipsis);
}

void NewsDialog::setContent(const std::string& id, const std::wstring& time, const std::wstring& content, int,
                            bool bold)
{
    if (Control* timeLabel = m_manager.findControl("newsTime"))
        timeLabel->setText(time);
    if (Control* contentLabel = m_manager.findControl("newsContent")) {
        contentLabel->setText(content);
        contentLabel->setAttribute("font", bold ? "3" : "2", m_manager.getDpiFactor());
    }
    m_newsId = id;
    applySkin();
}

void NewsDialog::applySkin()
{
    QuorvanData* data = QuorvanData::getInstance();
    const bool chinese = data->getLanguage() == 1;
    if (Control* title = m_manager.findControl("settingTitle"))
        title->setVisible(chinese);
    if (Control* title = m_manager.findControl("settingTitle0"))
        title->setVisible(!chinese);
    const bool dark = data->getSkin() == 0;
    if (Control* time = m_manager.findControl("newsTime")) {
        time->setTextColor(0xFF83889A);
        if (Control* border = m_manager.findControl("borderBg"))
            border->setBkColor(dark ? 0xFF323845 : 0xFFA9A9A9);
        if (Control* di = m_manager.findControl("iconDi"))
            di->setBkImage(dark ? "news_di_0.png" : "news_di_1.png");
        if (Control* close = m_manager.findControl("closebtn"))
            close->setAttribute("normalimage", dark ? "btn_close_normal_0.png" : "btn_close_normal_1.png", 1.0f);
        if (Control* top = m_manager.findControl("topBg"))
            top->setBkColor(dark ? 0xFF171E31 : 0xFFEBEEF1);
        if (Control* body = m_manager.findControl("contentBg"))
            body->setBkColor(dark ? 0xFF1C2538 : 0xFFFFFFFF);
        for (const char* name : {"settingTitle", "settingTitle0"})
            if (Control* title = m_manager.findControl(name))
                title->setTextColor(dark ? 0xFF83889A : 0xFF3D3E3F);
    }
    if (Control* content = m_manager.findControl("newsContent"))
        content->setTextColor(data->getSkin() == 1 ? 0xFF3D3E3F : 0xFFFFFFFF);
}

void NewsDialog::placeWindow()
{
    if (!m_window)
        return;
    const KitRect area = m_window->workArea();
    const KitPoint size = m_window->clientSize();
    // At factor 1, a 300 x 170 window in a work area ending at 1920, 1040 wants the point 1610,
    // 860.
    const float margin = 10 * m_manager.getDpiFactor();
    const KitPoint wanted{static_cast<int>(static_cast<float>(area.right - size.x) - margin),
                          static_cast<int>(static_cast<float>(area.bottom - size.y) - margin)};
    const KitPoint target = floater::kit::clampToArea(wanted, size, area);
    m_targetX = target.x;
    m_targetY = target.y;
    if (Control* content = m_manager.findControl("newsContent")) {
        m_state = Placing;
        // With a target of 1610 and a width of 300 the window starts at 1910, and steps of 100
        // bring it to rest on the third tick.
        m_window->placeTopmost(m_targetX + size.x, m_targetY);
        m_manager.setTimer(content, TIMER_NEWS_SLIDE, kStepMs);
        m_state = SlidingIn;
    }
    if (m_delegate)
        m_delegate->onNewsShown();
}

void NewsDialog::onTimer()
{
    // Counted in whatever state the popup is, before the returns below. The guard lifts on the
    // 51st tick after a click, about 1.5 seconds at 30 ms a tick.
    if (m_clicked && ++m_clickSteps > kClickGuardSteps) {
        m_clickSteps = 0;
        m_clicked = false;
    }
    if (m_state == Shown) {
        // A limit of 200 lets 200 ticks pass and starts the slide out on the next one, about 6
        // seconds after the window came to rest.
        if (m_shownSteps < m_displayLimit) {
            ++m_shownSteps;
        } else {
            m_shownSteps = 0;
            startClose();
        }
        return;
    }
    if (m_state == Closing || !m_window)
        return;
    KitRect frame;
    if (!m_window->getWindowRect(&frame))
        return;
    const int step = static_cast<int>(100 * m_manager.getDpiFactor());
    if (m_state == SlidingOut) {
        const int x = frame.left + step;
        // From 1610 with a width of 300 the window moves to 1710, 1810 and 1910; the next step
        // would pass 1910, so it closes instead. Closing is set first, which makes later ticks
        // return early.
        if (x > m_targetX + frame.width()) {
            m_state = Closing;
            close(1);
            return;
        }
        m_window->moveTo(x, m_targetY);
        return;
    }
    int x = frame.left - step;
    // A step can overshoot the target, so the last one is pinned to it.
    if (x <= m_targetX) {
        m_state = Shown;
        x = m_targetX;
    }
    m_window->moveTo(x, m_targetY);
}

void NewsDialog::setDisplayLimit(int steps)
{
    m_displayLimit = steps;
    // A limit below the steps already counted ends the showing now; an equal one leaves that to
    // the next tick.
    if (steps < m_shownSteps)
        startClose();
}

void NewsDialog::startClose()
{
    // Only the state changes here; the next timer tick makes the first move.
    m_state = SlidingOut;
}

// The paint manager calls this after the controls have had the same release, so one on the close
// button arrives here too and is turned away by its height. At factor 1.5 the band is 45 pixels
// high.
void NewsDialog::onNewsClick(KitPoint point)
{
    // The title band holds the close button.
    if (static_cast<float>(point.y) < 30 * m_manager.getDpiFactor() || m_clicked)
        return;
    m_clicked = true;
    m_clickSteps = 0;
    if (!m_mainProgram)
        return;
    if (m_mainProgram->isRunning())
        m_mainProgram->sendCopyData(MainProgramLink::COPYDATA_OPEN_NEWS, m_newsId, true);
    else
        m_mainProgram->start({"-news", m_newsId});
}

void NewsDialog::close(int returnCode)
{
    if (m_closed)
        return;
    // Set before the delegate is told, so a call back into close returns at once and the delegate
    // hears of the closing only once.
    m_closed = true;
    if (m_delegate)
        m_delegate->onNewsClosed();
    if (m_window)
        m_window->close(returnCode);
}

/*
 * Hosts the docked pages side by side at the left of the window and keeps the room they take known
 * to the rest of the program. Opening or closing a page goes through togglePanel, which shows or
 * slides out the dock, fits the pages into the window by closing the oldest, then links and
 * measures them and has the chart area laid out again. The total width is kept in one static value
 * that only the dock in the main window may write. Dragging a page's right border sets a pending
 * width, which is applied when the touch ends.
 */
#include "Classes/LeftPanelMaster.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MiniWindow.h"
#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/WorldScene.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Hide.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

using namespace engine;

// Shared by all docks; 0 while the main window's dock takes no room.
float LeftPanelMaster::s_dockWidth = 0;

LeftPanelMaster* LeftPanelMaster::create(const Color3B& colour, float width, float height)
{
    auto* host = new LeftPanelMaster();
    return autoreleasedIf(host, host->init(colour, width, height));
}

// A dock that goes leaves no room behind for the panes beside it.
LeftPanelMaster::~LeftPanelMaster()
{
    noteDockWidth(0);
}

bool LeftPanelMaster::init(const Color3B& colour, float width, float height)
{
    if (!initHost(colour, Size(width, height), Vec2(0.5f, 0)))
        return false;
    const float scale = Quorvan::UIScale;
    m_backdrop = Sprite::create();
    m_backdrop->setTextureRect(Rect(0, 0, width, height));
    m_backdrop->setColor(Color3B::BLACK);
    m_backdrop->setAnchorPoint(Vec2::ZERO);
    addChild(m_backdrop);
    setOpacity(50);
    m_guide->setTextureRect(Rect(0, 0, kGuideWidth * scale, height));
    return true;
}

float LeftPanelMaster::getDockWidth()
{
    return s_dockWidth;
}

void LeftPanelMaster::noteDockWidth(float width)
{
    // Two docks may live at once, the main scene's and the mini window's:
    // only the one in the main window decides the room beside its panes.
    if (isInMainWindow())
        s_dockWidth = width;
}

void LeftPanelMaster::setInMainWindow(bool inMainWindow)
{
    if (inMainWindow == isInMainWindow())
        return;
    // The order around the base call matters, because noteDockWidth ignores a dock outside the
    // main window. A dock that leaves must clear the width while it still counts as inside, and
    // one that arrives can record its width only afterwards.
    if (!inMainWindow && m_shown)
        noteDockWidth(0);
    FrameHost::setInMainWindow(inMainWindow);
    if (inMainWindow && m_shown)
        noteDockWidth(getContentSize().width);
}

// ---- panels

void LeftPanelMaster::addPanel(LeftPanelBase* panel)
{
    // A page is held once; null and repeated pages are ignored.
    if (panel == nullptr || std::find(m_panels.begin(), m_panels.end(), panel) != m_panels.end())
        return;
    panel->setAnchorPoint(Vec2(0, 1));
    panel->setPosition(0, 0);
    m_panels.push_back(panel);
    // Each page added gets a z order one lower than the page before, so earlier pages are drawn
    // over later ones.
    addChild(panel, kFirstPanelZOrder - int(m_panels.size()));
    // Hidden before the layout, so a new page takes no room until it is toggled.
    panel->onHide();
    layoutPanels(false);
}

bool LeftPanelMaster::togglePanel(LeftPanelBase* panel)
{
    bool shown = false;
    // A page that was never added is not touched and gives false, but the dock is still brought in
    // line with its pages.
    if (std::find(m_panels.begin(), m_panels.end(), panel) != m_panels.end()) {
        if (panel->isShown()) {
            panel->onHide();
        } else {
            panel->onShow();
            shown = true;
        }
    }
    // The dock shows exactly while it has an open page; a second page opening does not start the
    // slide again.
    if (isPanelShown()) {
        if (!m_shown)
            showPanel();
    } else if (m_shown) {
        hidePanel();
    }
    // A panel hidden while the window changed size kept its old height: it
    // takes the dock's height as it comes; the panels after a closed one
    // move up to take its place.
    sizePanels();
    // Sizes are settled first, since the layout adds up the pages' widths.
    layoutPanels(false);
    return shown;
}

void LeftPanelMaster::hideAllPanels()
{
    for (LeftPanelBase* panel : m_panels)
        panel->onHide();
    layoutPanels(false);
}

bool LeftPanelMaster::isPanelShown() const
{
    return std::any_of(m_panels.begin(), m_panels.end(), [](const LeftPanelBase* panel) { return panel->isShown(); });
}

// sizePanels passes true for skipMainScene, so closing pages for lack of room does not itself set
// off a new layout of the charts.
void LeftPanelMaster::layoutPanels(bool skipMainScene)
{
    const float scale = Quorvan::UIScale;
    std::vector<LeftPanelBase*> shown;
    for (LeftPanelBase* panel : m_panels)
        if (panel->isShown())
            shown.push_back(panel);
    float total = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        // The first page has no previous and the last no next. onTouchMoved relies on the previous
        // link to find the left edge of the page being resized.
        shown[i]->setPanelLinks(i > 0 ? shown[i - 1] : nullptr, i + 1 < shown.size() ? shown[i + 1] : nullptr);
        // A gap is counted after every page, the last one included: pages of 380 and 400 take 780
        // and two gaps.
        total += shown[i]->getContentSize().width + kPanelGap * scale;
    }
    // Recorded before the scene is asked for a new layout, so getDockWidth already returns the new
    // value by then.
    noteDockWidth(total);
    setContentSize(Size(total, getContentSize().height));
    // The backdrop stands over the chart panes' edge: wider than the panels
    // it would hide the panes that now begin where the dock ends.
    m_backdrop->setTextureRect(Rect(0, 0, total, getContentSize().height));
    if (m_miniMode) {
        if (MiniWindow::exists())
            MiniWindow::getInstance()->relayout();
    } else if (auto* world = dynamic_cast<WorldScene*>(getParent()); world != nullptr && !skipMainScene) {
        // Reached only when the parent is the main scene; the cast gives null for another parent
        // or none.
        world->relayoutChartArea();
    }
}

std::vector<LeftPanelBase*> LeftPanelMaster::shownByAge()
{
    // Hidden pages lose their place here, so a page opened again later joins at the end as the
    // newest.
    m_openOrder.erase(std::remove_if(m_openOrder.begin(), m_openOrder.end(),
                                     [](const LeftPanelBase* panel) { return !panel->isShown(); }),
                      m_openOrder.end());
    // Open pages not yet listed are added behind the older ones; several new ones at once follow
    // the order of m_panels.
    for (LeftPanelBase* panel : m_panels)
        if (panel->isShown() && std::find(m_openOrder.begin(), m_openOrder.end(), panel) == m_openOrder.end())
            m_openOrder.push_back(panel);
    return m_openOrder;
}

float LeftPanelMaster::mainWindowRoom() const
{
    const float scale = Quorvan::UIScale;
    const float window = Director::getInstance()->getWinSizeForView(getGLView()).width;
    // The part in front of the dock is cut to a whole number just as in showPanel's slide target,
    // so the room is measured from where the dock really stands.
    return window - float(int(WorldScene::kLeftColumnWidth * scale + kPanelGap * scale)) - kRightMargin * scale;
}

bool LeftPanelMaster::closePagesPastRoom()
{
    const float gap = kPanelGap * Quorvan::UIScale;
    const float room = mainWindowRoom();
    std::vector<LeftPanelBase*> aged = shownByAge();
    float total = 0;
    for (const LeftPanelBase* panel : aged)
        total += panel->getContentSize().width + gap;
    bool closed = false;
    // Closes from the oldest on and stops as soon as the rest fits. With a room of 800, gaps left
    // aside, pages of 400, 380 and 400 come to 1180; closing the first leaves 780. The newest page
    // is never closed, even when it alone is too wide.
    for (size_t i = 0; total > room && i + 1 < aged.size(); ++i) {
        total -= aged[i]->getContentSize().width + gap;
        aged[i]->onHide();
        closed = true;
    }
    // Called for its effect on m_openOrder, from which it drops the pages just closed.
    shownByAge();
    return closed;
}

void LeftPanelMaster::sizePanels()
{
    // Pages are closed for lack of room only in the main window; in mini mode they keep a minimum
    // width instead.
    const bool fitMainWindow = !m_miniMode && isInMainWindow();
    const bool closed = fitMainWindow && closePagesPastRoom();
    std::vector<LeftPanelBase*> shown;
    for (LeftPanelBase* panel : m_panels)
        if (panel->isShown())
            shown.push_back(panel);
    // With no page open there is nothing to place, and a dock still marked as shown slides out.
    if (shown.empty()) {
        if (m_shown)
            hidePanel();
        return;
    }
    const float scale = Quorvan::UIScale;
    const Size& host = getContentSize();
    float x = 0;
    for (LeftPanelBase* panel : shown) {
        float width = panel->getContentSize().width;
        if (m_miniMode) {
            // In mini mode the pages share the dock evenly but not below a minimum, larger for the
            // page added last. At scale 1 a dock of 1000 gives two pages 500 each; three would get
            // 333, so they are raised to 380 or 400 and together reach past the dock's width.
            const int minimum = int((panel == m_panels.back() ? 400 : 380) * scale);
            width = float(std::max(int(host.width / float(shown.size())), minimum));
        }
        // Pages are anchored at their top left, so this height puts their top edge at the dock's
        // top.
        panel->setPosition(x, host.height);
        panel->setPanelSize(width, float(int(host.height)));
        x += width + kPanelGap * scale;
    }
    if (m_miniMode)
        m_backdrop->setTextureRect(Rect(0, 0, x, host.height));
    // The dock's room is now that of the pages left.
    if (closed)
        layoutPanels(true);
}

void LeftPanelMaster::setHostSize(float width, float height)
{
    width = std::max(width, 0.0f);
    setContentSize(Size(width, height));
    m_backdrop->setTextureRect(Rect(0, 0, width, height));
    // The given width is recorded first; if sizePanels then closes pages, its layout replaces it
    // with the smaller total.
    noteDockWidth(width);
    sizePanels();
    m_guide->setTextureRect(Rect(0, 0, kGuideWidth * Quorvan::UIScale, height));
}

// ---- showing and hiding

float LeftPanelMaster::rowY() const
{
    // In the main window the dock stands above the status bar, in the mini window at the bottom.
    return m_miniMode ? 0 : float(int(WorldScene::kStatusBarHeight * Quorvan::UIScale));
}

void LeftPanelMaster::showPanel()
{
    PopuPanelBase::showPanel();
    // The dock is part of the frame: the charts keep their keys while it
    // shows.
    leaveShown();
    m_shown = true;
    noteDockWidth(getContentSize().width);
    // A slide-out still running would carry the dock away and hide it
    // after this show.
    stopActionByTag(kSlideTag);
    if (m_miniMode) {
        setPositionX(0);
    } else {
        const float scale = Quorvan::UIScale;
        // Starts just outside the left edge, so that the dock slides in from there.
        setPositionX(-getContentSize().width);
        Action* slide = MoveTo::create(kSlideInSeconds, Vec2(float(int(WorldScene::kLeftColumnWidth * scale +
                                                                             kPanelGap * scale)),
                                                             rowY()));
        // The tag lets a later show or hide stop this slide before it starts its own.
        slide->setTag(kSlideTag);
        runAction(slide);
        m_animating = true;
        // The flag is cleared by its own timer, not by the slide's end. This action has no tag, so
        // stopping the slide does not stop it.
        runAction(Sequence::create(DelayTime::create(kAnimatingSeconds),
                                   CallFunc::create([this] { m_animating = false; }), nullptr));
    }
}

void LeftPanelMaster::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The base hid it at once: it stays to slide out.
    setVisible(true);
    // The room is given up at once, not when the slide has ended.
    noteDockWidth(0);
    m_shown = false;
    stopActionByTag(kSlideTag);
    Action* slide = Sequence::create(MoveTo::create(kSlideOutSeconds, Vec2(-getContentSize().width, rowY())),
                                     Hide::create(), nullptr);
    slide->setTag(kSlideTag);
    runAction(slide);
    // Ends a border drag in progress: with no page set, the touch handlers return at once.
    m_resizing = nullptr;
    m_guide->setVisible(false);
}


void LeftPanelMaster::applySkin()
{
    PopuPanelBase::applySkin();
    setOpacity(0);
    // Slot 7 is also the colour of the button column in LeftPanel, so the dock matches it in the
    // main window.
    m_backdrop->setColor(SkinDataBase::getCurColor(m_miniMode ? 6 : 7));
}

// ---- the border drag

LeftPanelBase* LeftPanelMaster::borderAt(float x) const
{
    const float reach = kBorderReach * Quorvan::UIScale;
    float sum = 0;
    for (LeftPanelBase* panel : m_panels) {
        if (!panel->isShown())
            continue;
        sum = float(int(sum + panel->getContentSize().width));
        // The first border within reach decides. If its page cannot be resized the answer is null,
        // without a look at the borders further right.
        if (sum - reach <= x && x <= sum + reach)
            return panel->isResizable() ? panel : nullptr;
    }
    return nullptr;
}

bool LeftPanelMaster::isOnBorder(const Vec2& point) const
{
    // The band along the top is left out; y runs upwards, so that is the part near the full
    // height.
    return point.y < getContentSize().height - kTopBand * Quorvan::UIScale && borderAt(point.x) != nullptr;
}

void LeftPanelMaster::onMouseButton(EventMouse* /*event*/) {}

bool LeftPanelMaster::onScrollAt(int /*scrollX*/, int /*scrollY*/, int /*x*/, int /*y*/)
{
    return false;
}

bool LeftPanelMaster::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isVisible() || !hitTestTouch(touch))
        return false;
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    m_resizing = borderAt(point.x);
    // Off a border the touch is not claimed, so no drag begins.
    if (m_resizing == nullptr)
        return false;
    // The page's default width is the floor for the whole drag.
    m_minimumWidth = m_resizing->getDefaultWidth();
    m_guide->setPosition(point.x, 0);
    m_guide->setVisible(true);
    return true;
}

void LeftPanelMaster::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (m_resizing == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const Size window = Director::getInstance()->getWinSizeForView(getGLView());
    // Past the right margin the move is ignored, and the guide and pending width stay at their
    // last values.
    if (touch->getLocation().x >= window.width - kRightMargin * scale)
        return;
    const float x = convertToNodeSpace(touch->getLocation()).x;
    const LeftPanelBase* previous = m_resizing->getPreviousPanel();
    const float left = previous != nullptr ? previous->getPositionX() + previous->getContentSize().width : 0;
    // The width is the distance from the page's left edge to the pointer: with a previous page
    // ending at 380, a pointer at 900 gives 520.
    int width = int(x - left);
    const int least = int(float(m_minimumWidth) + kPanelGap * scale);
    if (width < least)
        width = least;
    // Only the guide follows the pointer; the page itself keeps its size until the touch ends.
    m_resizing->setPendingWidth(width);
    m_guide->setPositionX(left + float(width));
}

void LeftPanelMaster::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
    if (m_resizing == nullptr)
        return;
    m_guide->setVisible(false);
    // A pending width of 0, which the reset below leaves after each drag, is under any positive
    // minimum, so a press without a move keeps the page's size.
    if (m_resizing->getPendingWidth() >= m_minimumWidth)
        m_resizing->setPanelSize(float(m_resizing->getPendingWidth()), float(int(getContentSize().height)));
    m_resizing->setPendingWidth(0);
    // All pages are told, hidden ones too, and before the settings are saved, so whatever they
    // write there is saved with them.
    for (LeftPanelBase* panel : m_panels)
        panel->onDockResized();
    SettingData::getInstance()->saveSetting();
    m_resizing = nullptr;
    layoutPanels(false);
    setCursor(kArrowCursor);
}

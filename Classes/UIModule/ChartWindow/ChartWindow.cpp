/*
 * Assembles a chart pane and switches it between shown, hidden and out of use. Construction enters
 * the pane in a shared list, then init builds the K-line view, gauge, side panels and overlays,
 * applies the saved settings, and sets period, chart type, listeners and skin once those parts
 * exist. After that m_inUse steers the lifecycle: setInUse stores it first, and showWindow,
 * hideWindow and takeOutOfUse read it or rely on it to decide about input, timer and overlay. The
 * K-line view reads the bars straight from the nodes of m_store, so the store has to outlive its
 * use by the view.
 */
#include "Classes/UIModule/ChartWindow/ChartWindow.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ChartLayoutTemplate.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/LayoutCell.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldScene.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/renderer/FrameRecord.h"
#include "engine/window/ScissorClip.h"
#include "engine/scene/FadeIn.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// The list is a function-local static, so it exists from the first call, whatever the order of
// static initialisation. It holds plain pointers and owns nothing: the constructor adds a pane and
// the destructor takes it out.
std::vector<ChartWindow*>& panes()
{
    static std::vector<ChartWindow*> list;
    return list;
}

// The old value is returned, so the first pane gets 0 and the second 1. Being 16 bits wide, the
// counter goes from 65535 back to 0.
uint16_t nextPaneId()
{
    static uint16_t counter = 0;
    return counter++;
}

constexpr float kClosedFadeSeconds = 0.3f;
// On the 0 to 255 scale 20 is about 8 %, so the picture is no more than a faint tint.
constexpr uint8_t kBackgroundOpacity = 20;

}  // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// m_history takes m_store and m_paneId, so both must stay declared before it.
ChartWindow::ChartWindow()
    : SelectNode(this), m_paneId(nextPaneId()), m_store(*this), m_history(m_store, *this, m_paneId)
{
    panes().push_back(this);
    m_beginClip.func = [this](GLView*) { onBeginClip(); };
    m_endClip.func = [this](GLView*) { onEndClip(); };
    // The rectangle is worked out when the describer runs, not here, so it follows the pane as it
    // moves or is resized.
    m_beginClip.describer = [this](FrameRecord& record) {
        const Rect frame = screenRect();
        record.add(frame);
        describeScissorClip(clipView(), this, frame, record);
    };
    m_endClip.describer = [this](FrameRecord& record) { describeScissorClipEnd(clipView(), this, record); };
}

ChartWindow::~ChartWindow()
{
    panes().erase(std::remove(panes().begin(), panes().end(), this), panes().end());
    ChartWindowManager::forgetWindow(this);
    unregisterListeners();
    // An overlay indicator takes its labels off the K-line view as it goes,
    // so it must go while the view still is.
    dropIndicators();
}

// The reference is to the live list. Making or destroying a pane while looping over it invalidates
// the loop's iterators; copy the list first if the loop body may do either.
const std::vector<ChartWindow*>& ChartWindow::registry()
{
    return panes();
}

ChartWindow* ChartWindow::create(const std::string& code, const std::string& /*name*/, const Size& size)
{
    auto* pane = new ChartWindow();
    return autoreleasedIf(pane, pane->init(code, size));
}

bool ChartWindow::init(const std::string& code, const Size& size)
{
    if (!Sprite::init())
        return false;
    setContentSize(size);
    m_code = code;
    setTextureRect(Rect(0, 0, size.width, size.height));

    m_background = Sprite::create("res/bg/chart_bg0.png");
    // The background is optional: without its picture the pane is still made, whereas a missing
    // side panel makes init fail below.
    if (m_background != nullptr) {
        m_background->setAnchorPoint(Vec2::ZERO);
        m_background->setOpacity(kBackgroundOpacity);
        addChild(m_background, 1);
    }
    if (!buildParts(size))
        return false;
    buildLoadingOverlay(size);
    const SettingData* settings = SettingData::getInstance();
    if (KLineDecorations* decorations = getViewDecorations())
        decorations->setCrosshairEnabled(settings->mCross.get());
    if (m_klineView != nullptr)
        m_klineView->setAntiAliased(settings->antiAliased.get());
    setColourSwapped(settings->inverColor.get());
    m_frontEndShown = settings->showFrontEnd.get();
    buildOverlays(size);
    buildDrawingTip();

    refreshTradeState();
    resetView();
    changePeriod(1, true);
    // m_chartType starts at -1, so type 0 differs from it and gets past the early return in
    // setChartType; starting at 0, the view and the left panel's icon would not be told the type.
    setChartType(0);
    registerListeners();
    applySkin();
    return true;
}

// The view must not be null, as it is used at once. It shares the store's node list instead of
// receiving a copy from the pane.
void ChartWindow::adoptKLineView(DrawingKLine* view, int zOrder)
{
    m_klineView = view;
    addChild(view, zOrder);
    view->setNodes(m_store.nodes());
}

// Null is accepted, so a part that could not be made is simply left out. The anchor becomes the
// lower left corner; a part that needs another one must set it after this call, as the gauge does.
void ChartWindow::addPart(Node* node, int zOrder)
{
    if (node == nullptr)
        return;
    node->setAnchorPoint(Vec2::ZERO);
    addChild(node, zOrder);
}

bool ChartWindow::buildParts(const Size& size)
{
    const float scale = Quorvan::UIScale;
    if ((m_klineView = DrawingKLine::create(this)) != nullptr) {
        addPart(m_klineView, 1);
        m_klineView->setNodes(m_store.nodes());
        // The strip for the bottom panel is taken off the height, and fractions are cut. At scale
        // 1.5 it takes 36 * 1.5 = 54, so a pane of 800 by 600 leaves a view of 800 by 546.
        m_klineView->setViewSize(int(size.width), int(size.height - kBottomHeight * scale));
    }
    if ((m_gauge = EmptyPercentage::create()) != nullptr) {
        addPart(m_gauge, 20);
        m_gauge->setAnchorPoint(Vec2(0, 0.5f));
        refreshGauge();
    }
    m_leftPanel = ChartLeftPanel::create(this, size.height);
    m_topPanel = ChartTopPanel::create(this);
    m_bottomPanel = ChartBottomPanel::create(this, size.width);
    m_rightPanel = ChartRightPanel::create(this);
    // The view and the gauge may be missing, but not one of the four panels: showWindow and
    // hideWindow use some of them without a check.
    if (m_leftPanel == nullptr || m_topPanel == nullptr || m_bottomPanel == nullptr || m_rightPanel == nullptr)
        return false;
    // The list type is spelled out because the four pointers have different types and could not be
    // deduced as one.
    for (Node* panel : std::initializer_list<Node*>{m_leftPanel, m_topPanel, m_bottomPanel, m_rightPanel})
        addPart(panel, kPanelZOrder);
    return true;
}

void ChartWindow::buildLoadingOverlay(const Size& size)
{
    const float scale = Quorvan::UIScale;
    m_loading = Sprite::create();
    m_loading->setTextureRect(Rect(0, 0, size.width, size.height));
    m_loading->setAnchorPoint(Vec2::ZERO);
    m_loading->setVisible(false);
    m_loading->setOpacity(150);
    addChild(m_loading, 2);
    if (LangLabelTTF* label = LangLabelTTF::create("dataLoading", Quorvan::MainFontFile, 11 * scale)) {
        m_loadingLabel = label;
        label->setName("name");
        m_loading->addChild(label);
        if ((m_loadingAnim = Sprite::createWithSpriteFrameName("topLogin01.png")) != nullptr) {
            m_loadingAnim->setAnchorPoint(Vec2(0.5f, 0.5f));
            // The position is relative to the label, so the animation moves with it. For a label
            // 80 wide at scale 1 it is (40, 35), centred across the text and 35 above its lower
            // edge.
            m_loadingAnim->setPosition(label->getContentSize().width * 0.5f, 35 * scale);
            m_loadingAnim->setName("anim");
            label->addChild(m_loadingAnim);
        }
    }
}

void ChartWindow::buildOverlays(const Size& size)
{
    m_closedBackground = Sprite::create("res/bg/closedBg.png");
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (frame != nullptr) {
        if (m_closedBackground != nullptr) {
            // The frame takes the picture's size, not the pane's; the size given to this method
            // serves just the plain node below.
            frame->setPreferredSize(m_closedBackground->getContentSize());
            m_closedBackground->setAnchorPoint(Vec2::ZERO);
            frame->addChild(m_closedBackground);
        }
        m_closedOverlay = frame;
    } else {
        // Without the frame picture a plain node stands in, so that there is still an overlay to
        // show and fade.
        m_closedOverlay = Node::create();
        m_closedOverlay->setContentSize(size);
    }
    m_closedOverlay->setAnchorPoint(Vec2::ZERO);
    m_closedOverlay->setName(kClosedOverlayName);
    m_closedOverlay->setVisible(false);
    // 300 puts the overlay above the side panels and the drawing tip (50), the gauge (20) and the
    // loading layer (2).
    addChild(m_closedOverlay, 300);
}

void ChartWindow::buildDrawingTip()
{
    const float scale = Quorvan::UIScale;
    m_drawingTip = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(50 * scale, 32 * scale));
    if (m_drawingTip == nullptr)
        return;
    m_drawingTip->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_drawingTip->setEventsEnabled(false);
    m_drawingTip->setVisible(false);
    m_drawingTip->setImageColor(SkinDataBase::getInstance()->getCurSkinColor()[0]);
    // The tag is read at the click, so whatever tag the tip carries by then chooses the command
    // the view runs.
    m_drawingTip->clickCallback = [this](PanelButton* tip) {
        if (tip != nullptr && m_klineView != nullptr)
            m_klineView->onToolBarButton(tip->getTag());
    };
    addChild(m_drawingTip, 50);
    if (LangLabelTTF* label = LangLabelTTF::create("end", Quorvan::MainFontFile, 14 * scale)) {
        label->setColor(SkinDataBase::getInstance()->getCurSkinColor()[5]);
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(m_drawingTip->getContentSize().width / 2, m_drawingTip->getContentSize().height / 2);
        label->setName("labText");
        m_drawingTip->addChild(label, 5);
    }
}

// ---- lifecycle

void ChartWindow::setInUse(bool inUse)
{
    // Compared before the member is overwritten. A repeated call with the same value runs the show
    // or hide steps again but does not renew the ticks.
    const bool changed = m_inUse != inUse;
    m_inUse = inUse;
    if (inUse) {
        // m_inUse must already be true here, because showWindow stops after setVisible for a pane
        // not in use.
        showWindow();
        if (m_closedOverlay != nullptr)
            m_closedOverlay->setVisible(false);
        if (m_topPanel != nullptr)
            m_topPanel->onInUseChanged();
        armTimer();
    } else {
        takeOutOfUse();
    }
    // The price ticks follow the symbols of the panes in use.
    if (changed)
        ChartWindowManager::renewChartTicks();
}

void ChartWindow::takeOutOfUse()
{
    // hideWindow makes the whole pane invisible, which would take the closed overlay with it.
    // Putting the earlier visibility back keeps an unused pane on screen with its overlay.
    const bool wasVisible = isVisible();
    hideWindow();
    setVisible(wasVisible);
    setSelected(false);
    m_code.clear();
    m_symbolCode.clear();
    m_symbolName.clear();
    m_symbol = nullptr;
    m_store.setCode(m_code);
    if (m_closedOverlay != nullptr) {
        m_closedOverlay->setVisible(true);
        m_closedOverlay->setOpacity(0);
        // A fade still running from an earlier call is stopped before the new one starts; the
        // other way round, the new fade would be stopped too.
        m_closedOverlay->stopAllActions();
        m_closedOverlay->runAction(FadeIn::create(kClosedFadeSeconds));
    }
    if (m_klineView != nullptr)
        m_klineView->stopActionByTag(kVerticalTweenTag);
    // Told after the symbol and codes are cleared, so the panel finds the pane already empty.
    if (m_topPanel != nullptr)
        m_topPanel->onInUseChanged();
    stopTimer();
}

// A pane not in use becomes visible and nothing more: its view, indicators, timer and touch
// selection stay as they are.
void ChartWindow::showWindow()
{
    setVisible(true);
    if (!m_inUse)
        return;
    if (m_klineView != nullptr)
        m_klineView->showView();
    m_topPanel->setVisible(true);
    m_leftPanel->setVisible(true);
    for (IndicatorPane* indicator : m_indicators)
        indicator->onShow();
    // Hiding turns off the tip's events but leaves its visible flag alone, so that flag tells here
    // whether the tip was showing and needs its events back.
    if (m_drawingTip != nullptr && m_drawingTip->isVisible())
        m_drawingTip->setEventsEnabled(true);
    armTimer();
    refreshGauge();
    m_rightPanel->layoutWithCurrentSize();
    m_topPanel->onWindowShown();
    setTouchSelect(true);
}

void ChartWindow::hideWindow()
{
    setVisible(false);
    // The timer of a pane in use keeps running while the pane is hidden; it is stopped here just
    // for a pane taken out of use.
    if (!m_inUse)
        stopTimer();
    // setMaximized changes the flag and the icon, not the geometry, so the pane is put back to its
    // cell's position and size here. Without a cell it keeps its present place.
    setMaximized(false);
    if (m_cell != nullptr) {
        setPosition(m_cell->x, m_cell->y);
        layoutChildren(int(m_cell->width), int(m_cell->height));
    }
    if (m_gauge != nullptr)
        m_gauge->setMouseEnabled(false);
    if (m_drawingTip != nullptr)
        m_drawingTip->setEventsEnabled(false);
    if (m_klineView != nullptr)
        m_klineView->hideView();
    for (IndicatorPane* indicator : m_indicators)
        indicator->onHide();
    m_rightPanel->hideAll();
    m_topPanel->onWindowHidden();
    setTouchSelect(false);
}

void ChartWindow::setInLayout(bool inLayout)
{
    m_inLayout = inLayout;
    if (m_button != nullptr)
        m_button->setActive(inLayout);
}

void ChartWindow::setSelected(bool selected)
{
    m_selected = selected;
    setNodeSelected(selected);
    // The tab is touched just when a pane in use becomes selected. Deselecting leaves it alone,
    // while the frame decorations follow both changes.
    if (selected && m_inUse && m_button != nullptr)
        if (StockButtonPanel* tabs = StockButtonPanel::getInstance())
            tabs->selectButton(m_button);
    if (KLineDecorations* decorations = getViewDecorations())
        decorations->setSelected(selected);
}

void ChartWindow::setMaximized(bool maximized)
{
    if (m_maximized == maximized)
        return;
    m_maximized = maximized;
    if (m_leftPanel != nullptr)
        m_leftPanel->setMaximizedIcon(maximized);
}

void ChartWindow::setChartType(int type)
{
    if (m_chartType == type)
        return;
    m_chartType = type;
    if (m_klineView != nullptr)
        m_klineView->setChartType(type);
    if (m_leftPanel != nullptr)
        m_leftPanel->setChartTypeIcon(type);
}

// The K-line view itself stays visible; what changes is whether it takes input. Input needs both
// visible and m_inUse, so showing the panels of an unused pane does not make it respond.
void ChartWindow::setPanelsVisible(bool visible)
{
    if (m_klineView != nullptr)
        m_klineView->setEventsEnabled(visible && m_inUse);
    if (m_topPanel != nullptr)
        m_topPanel->setVisible(visible);
    if (m_leftPanel != nullptr)
        m_leftPanel->setVisible(visible);
    setTouchSelect(visible && m_inUse);
}

void ChartWindow::setRightPanelHidden(bool hidden)
{
    if (m_rightPanel == nullptr)
        return;
    m_rightPanel->setHiddenByOwner(hidden);
    m_rightPanel->setVisible(!hidden);
    // The pane's size is unchanged, but the layout is run again at that size because the right
    // panel's state has changed.
    layoutChildren(int(getContentSize().width), int(getContentSize().height));
}

void ChartWindow::setBackgroundVisible(bool visible)
{
    if (m_background != nullptr)
        m_background->setVisible(visible);
}

void ChartWindow::setInfoAnchor(float x, float y)
{
    m_infoAnchorX = x;
    m_infoAnchorY = y;
}

bool ChartWindow::wantsTickData() const
{
    return m_rightPanel != nullptr && m_rightPanel->isTickDetailShown() && isVisible();
}

// The argument is not read. The right panel lays itself out from its own state, then the pane's
// parts are laid out at the present size.
void ChartWindow::setShowTickPanel(bool /*show*/)
{
    if (m_rightPanel == nullptr)
        return;
    m_rightPanel->layoutWithCurrentSize();
    layoutChildren(int(getContentSize().width), int(getContentSize().height));
}

void ChartWindow::refreshTexts()
{
    if (KLineDecorations* decorations = getViewDecorations())
        decorations->loadInfoTemplates();
    if (m_topPanel != nullptr)
        m_topPanel->refreshStock();
}

// ---- parts and features

KLineDrawingTools* ChartWindow::getDrawingToolManager() const
{
    return m_klineView != nullptr ? m_klineView->getToolManager() : nullptr;
}

// The result points into the view and lives no longer than it does, so ask again rather than keep
// it.
KLineDecorations* ChartWindow::getViewDecorations() const
{
    return m_klineView != nullptr ? &m_klineView->getDecorations() : nullptr;
}

void ChartWindow::addIndicator(int type)
{
    addIndicator(type, {}, 0);
}

void ChartWindow::saveDrawingTools()
{
    if (KLineDrawingTools* tools = getDrawingToolManager())
        tools->saveDrawingTools(true);
}

void ChartWindow::resetDrawingState()
{
    hideDrawingTip();
}

std::string ChartWindow::getPriceFormat() const
{
    // With no symbol, as after takeOutOfUse, prices get two decimals: 1.5 is written as 1.50.
    return m_symbol != nullptr ? m_symbol->getPriceFormat() : "%.2f";
}

void ChartWindow::activate()
{
    // A pane already selected, or one without a main scene, makes this a no-op. The scene does the
    // switching; m_selected is not set here.
    if (!m_selected && WorldScene::exists())
        WorldScene::getInstance()->showChartWindow(this, true);
}

/*
 * Draws a second symbol's bars over a host pane and keeps them in step with the host's. Building
 * makes the view and a named close button, takes the settings over once and schedules a per-frame
 * sync. Each sync copies the host's size and zoom, then shifts the view's origin so that bars of
 * equal time meet, and trims surplus old bars last. The host is a plain pointer that is not
 * retained here and is read directly by that sync, so it has to be alive while the overlay is
 * scheduled. Deletion runs through a dialog, and the host does the actual removal.
 */
#include "Classes/UIModule/ChartWindow/SuperimCharWindow.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/SuperimDrawinKLine.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Ref.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

#include <cmath>

using namespace engine;

namespace {

constexpr float kCloseButtonSize = 28;
constexpr float kNameFontSize = 14;
constexpr float kLabelGap = 10;
constexpr int kCloseButtonZ = 20;
constexpr int kNameLabelZ = 200;
constexpr int kViewZ = 1;
constexpr float kDialogWidth = 300;
constexpr float kDialogHeight = 200;
constexpr int kDialogZ = 9999;
constexpr float kInfoX = 46;
constexpr float kInfoY = 26;
// The first frames lay out again when the zoom is set a little off.
constexpr float kZoomNudge = 0.01f;
// Bar spacings closer than this count as equal, so that float rounding alone does not make the
// sync nudge the host's zoom frame after frame.
constexpr float kSpacingTolerance = 0.001f;

// Slot 0 has the higher z-order and so draws over slot 1. The info heights 26 + 15 = 41 and 26 +
// 30 = 56 keep the two overlays' info labels on separate lines.
const SuperimCharWindow::SlotStyle kSlots[2] = {
    {Color4F(0.16f, 0.75f, 0.8f, 1.0f), Color3B(41, 192, 204), kInfoY + 15, 3},
    {Color4F(0.6f, 0.27f, 0.75f, 1.0f), Color3B(180, 50, 200), kInfoY + 30, 2},
};

}  // namespace

SuperimCharWindow* SuperimCharWindow::create(const std::string& code, const std::string& name, const Size& size,
                                             ChartWindow* host)
{
    if (host == nullptr)
        return nullptr;
    auto* pane = new SuperimCharWindow(host);
    return autoreleasedIf(pane, pane->initOverlay(code, name, size));
}

SuperimCharWindow::SuperimCharWindow(ChartWindow* host) : m_host(host) {}

bool SuperimCharWindow::initOverlay(const std::string& code, const std::string& name, const Size& size)
{
    if (!Sprite::init())
        return false;
    // The pane covers the host's area with its own texture rectangle, so it has to be transparent
    // for the host's chart to show through.
    setOpacity(0);
    // Taken over before the symbol's code is stored and the window shown, so the overlay's store
    // starts with the host's choice of trading hours.
    getStore().setAllHours(m_host->getStore().isAllHours());
    setContentSize(size);
    setTextureRect(Rect(0, 0, size.width, size.height));
    setWantsDrawingTools(false);

    m_view = SuperimDrawinKLine::create(this);
    if (m_view == nullptr)
        return false;
    m_view->setAnchorPoint(Vec2::ZERO);
    m_view->setViewSize(int(size.width), int(size.height));
    adoptKLineView(m_view, kViewZ);
    m_view->setEventsEnabled(false);
    if (Label* info = m_view->getDecorations().getInfoLabel()) {
        info->setAnchorPoint(Vec2::ZERO);
        info->setPosition(kInfoX * Quorvan::UIScale, kInfoY * Quorvan::UIScale);
        info->setOpacity(0);
        info->setVisible(false);
    }
    buildCloseButton(name);

    setColourSwapped(SettingData::getInstance()->inverColor.get());
    m_view->setAntiAliased(SettingData::getInstance()->antiAliased.get());
    changePeriod(1, true);
    setChartType(0);
    // This code is what onDeleteAnswer later hands to the host to name the overlay to remove.
    storeCode(code);
    setInUse(true);
    setInLayout(true);
    showWindow();

    schedule(scheduleSelector(&SuperimCharWindow::syncWithHost));
    // The host's view may already be at rest, so its zoom is moved slightly to make it lay out
    // again now that an overlay exists.
    nudgeHostZoom();
    return true;
}

void SuperimCharWindow::buildCloseButton(const std::string& name)
{
    const float s = Quorvan::UIScale;
    m_closeButton = PanelButton::createWithBackground("close_small_sel.png", "close_small.png", "whiteFrame.png",
                                                      Size(kCloseButtonSize * s, kCloseButtonSize * s));
    if (m_closeButton == nullptr)
        return;
    if (Scale9Sprite* caption = m_closeButton->getCaptionNode())
        caption->setOpacity(0);
    m_closeButton->setAnchorPoint(Vec2(0, 0.5f));
    m_closeButton->clickCallback = [this](PanelButton*) { confirmDelete(); };
    addChild(m_closeButton, kCloseButtonZ);
    m_nameLabel = Label::createWithTTF(name, Quorvan::MainFontFile, kNameFontSize * s);
    if (m_nameLabel == nullptr)
        return;
    m_nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_nameLabel->setColor(kSlots[0].label);
    // Right of the image, inside the button.
    const Size& button = m_closeButton->getContentSize();
    const Node* image = m_closeButton->getNormalImage();
    // Without an image the name starts at the button's right edge.
    const float imageRight = image != nullptr ? image->getBoundingBox().getMaxX() : button.width;
    m_nameLabel->setPosition(imageRight, button.height / 2);
    m_closeButton->addChild(m_nameLabel, kNameLabelZ);
}

void SuperimCharWindow::nudgeHostZoom()
{
    // The nudge is relative: a host at zoom 1.0 is asked for 1.01, and the next call starts from
    // whatever zoom the host then has.
    if (DrawingKLine* hostView = m_host->getKLineView())
        hostView->zoomTo(hostView->getZoom() + kZoomNudge);
}

// ---- what the host asks

void SuperimCharWindow::setSlotIndex(int index)
{
    // Values other than 1 fall back to slot 0, so the index into kSlots stays in range.
    m_slot = index == 1 ? 1 : 0;
    const SlotStyle& style = kSlots[m_slot];
    // The view's three candle colours all become the slot's one colour, so the overlay is told
    // apart from the host by colour and its candles do not differ among themselves.
    for (int i = 0; i < 3; ++i)
        m_view->setCandleColor(style.candles, i);
    if (m_nameLabel != nullptr)
        m_nameLabel->setColor(style.label);
    if (Label* info = m_view->getDecorations().getInfoLabel()) {
        info->setColor(style.label);
        info->setPositionY(style.infoY * Quorvan::UIScale);
    }
    setLocalZOrder(style.zOrder);
    if (m_closeButton != nullptr)
        m_closeButton->setImageColor(SkinDataBase::getCurColor(5));
}

// The name hangs outside the button's own size, so its width is added to find the next free x. At
// interface scale 1 a 28 wide button with a 40 wide name at x 10 returns 10 + 28 + 40 + 10 = 88.
// Without a button x comes back unchanged and no gap is left.
float SuperimCharWindow::placeCloseButton(float x, float y)
{
    if (m_closeButton == nullptr)
        return x;
    m_closeButton->setPosition(x, y);
    const float label = m_nameLabel != nullptr ? m_nameLabel->getContentSize().width : 0;
    return x + m_closeButton->getContentSize().width + label + kLabelGap * Quorvan::UIScale;
}

MessagePanel* SuperimCharWindow::confirmDelete()
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    Scene* scene = m_director != nullptr ? m_director->getRunningScene() : nullptr;
    if (scene == nullptr)
        return nullptr;
    const float s = Quorvan::UIScale;
    MessagePanel* dialog =
        MessagePanel::create(SkinDataBase::getCurColor(7), Size(kDialogWidth * s, kDialogHeight * s),
                             "deleteSuperVariety", "cancel", "delete", this,
                             [this](MessagePanel* answered, int tag) { onDeleteAnswer(answered, tag); });
    if (dialog == nullptr)
        return nullptr;
    // The overlay outlives the question even when its host lets it go.
    retain();
    scene->addChild(dialog, kDialogZ);
    const Size window = m_director->getWinSize();
    // Whole coordinates keep the dialog off half pixels: a window 1025 wide gives x 512.
    dialog->setPosition(std::trunc(window.width / 2), std::trunc(window.height / 2));
    dialog->showPanel();
    return dialog;
}

void SuperimCharWindow::onDeleteAnswer(MessagePanel* dialog, int tag)
{
    // Only while the host still holds it: a host that let it go (or went)
    // has nothing to remove.
    if (tag == MessagePanel::kRightTag && getParent() == m_host)
        m_host->removeSuperimposed(getCode());
    // The dialog is still in its own answer callback here, so its removal is left to an action
    // instead of happening during the call.
    if (dialog != nullptr)
        dialog->runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
    // Answers the retain in confirmDelete. It stays last because it may drop the final reference
    // and destroy this overlay.
    release();
}

// ---- the pane's operations

void SuperimCharWindow::setStock(StockInfo* symbol, bool /*request*/)
{
    if (symbol == nullptr)
        return;
    const int period = m_host->getChartPeriod();
    resetView();
    storeSymbol(symbol);
    // The overlay has no subscription of its own yet, also when the host
    // shows the period it starts at.
    subscribeAtPeriod(period);
}

void SuperimCharWindow::setTitle(const std::string& /*title*/)
{
    armTimer();
}

void SuperimCharWindow::showWindow()
{
    setVisible(true);
    m_view->showView();
    // The host's view takes the pointer; the overlay only draws.
    m_view->setEventsEnabled(false);
}

void SuperimCharWindow::hideWindow()
{
    setVisible(false);
    m_view->hideView();
}

void SuperimCharWindow::layoutViews(int /*width*/, int /*height*/)
{
    // The zeros are mere fillers, since the geometry is read from the host's view.
    syncSuperimposed(0, 0);
}

void SuperimCharWindow::syncSuperimposed(int /*width*/, int /*height*/)
{
    DrawingKLine* hostView = m_host->getKLineView();
    if (hostView == nullptr)
        return;
    m_view->setPosition(hostView->getPosition());
    const Size& size = hostView->getContentSize();
    m_view->setViewSize(int(size.width), int(size.height));
}

// ---- every frame

void SuperimCharWindow::syncWithHost(float /*dt*/)
{
    if (!isVisible())
        return;
    // The size follows even while the host has no view yet; the zoom and alignment below need that
    // view.
    setContentSize(m_host->getContentSize());
    DrawingKLine* hostView = m_host->getKLineView();
    if (hostView == nullptr)
        return;
    // The host's zoom as it shows now, also when it was set without an
    // animation.
    KLineScaleTween record = hostView->getZoomRecord();
    // The record is a local copy, so overwriting its current value leaves the host's own tween
    // untouched.
    record.current = hostView->getZoom();
    m_view->applyZoom(&record);
    // A host view that has not laid its zoom out yet (it had no bars when
    // the overlay came) spaces its bars otherwise: it lays out again.
    if (std::fabs(hostView->getBarSpacing() - m_view->getBarSpacing()) > kSpacingTolerance &&
        !hostView->isZoomAnimating())
        nudgeHostZoom();
    // Alignment comes after the zoom because it multiplies by the bar spacing, and before the
    // trim, which can change the number of bars.
    alignWithHost();
    trimToHost();
}

// Solves for the origin that puts the overlay's last bar q spacings from the host's last bar, with
// bar i standing at origin + i * spacing. Relies on syncWithHost having checked that the host has
// a view.
void SuperimCharWindow::alignWithHost()
{
    DrawingKLine* hostView = m_host->getKLineView();
    const BarStore& hostStore = m_host->getStore();
    const BarStore& ownStore = getStore();
    const int minutes = m_host->getMinutesPerBar();
    // Both stores need a last bar for back(), and the minutes become a divisor below.
    if (hostStore.empty() || ownStore.empty() || minutes <= 0)
        return;
    const KLineNode* hostLast = hostStore.sortedNodes().back();
    const float x0 = hostView->pointOfBar(float(hostLast->index), hostLast->close).x;
    const float spacing = hostView->getBarSpacing();
    // Counts and times are widened to 64 bits before subtracting, so an overlay that ends earlier
    // than the host gives a negative distance.
    const int64_t n = int64_t(ownStore.sortedNodes().size());
    // Whole bars between the two last bars, truncated toward zero.
    const int64_t q = (int64_t(ownStore.sortedNodes().back()->time) - int64_t(hostLast->time)) / (int64_t(minutes) * 60);
    // Example with 5-minute bars: an overlay ending 700 s before the host gives q = -700 / 300 =
    // -2. With x0 = 500, spacing 10 and n = 100 the origin is -20 + 500 - 990 = -510, and the last
    // bar lands at -510 + 990 = 480, two bars left of the host's.
    m_view->setOriginX(float(q) * spacing + x0 - float(n - 1) * spacing, true);
    // Laid out now: the view's own update ran before this in the frame.
    m_view->layoutVisibleBars();
}

// Cuts the overlay to the host's number of bars once the host's history is complete. With 300 host
// bars and 420 here, the newest 300 stay; when the count outgrows the host's again, the flag is
// cleared and the next pass through trims anew.
void SuperimCharWindow::trimToHost()
{
    const size_t hostCount = m_host->getStore().sortedNodes().size();
    const size_t count = getStore().sortedNodes().size();
    if (count > hostCount)
        m_trimmed = false;
    // Trimming earlier would throw away bars that the host's still growing history is going to
    // need as counterparts.
    if (m_trimmed || !m_host->isHistoryComplete() || count < hostCount)
        return;
    if (Sprite* marker = m_view->getLoadingMarker())
        marker->setVisible(false);
    // The bar count changes after this frame's alignment; alignWithHost reads it afresh in the
    // next frame and moves the origin accordingly.
    getStore().keepNewest(hostCount);
    m_trimmed = true;
}

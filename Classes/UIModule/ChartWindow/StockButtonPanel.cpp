/*
 * Keeps the chart windows' tabs in a strip with a layout button and an add button, and turns
 * pointer events into switching, closing and reordering of panes. m_buttons holds the tabs in
 * strip order; their indexes, draw order and the saved list are derived from it. Adding, removing
 * or dropping a tab calls relayout, which works out m_step and m_compressed, and expandButton uses
 * that step to spread one squeezed tab. A touch goes from onTouchBegan through m_pressed to
 * activateButton for a click or endDrag for a move. The tab list is written as JSON for the
 * floater, at once or when a hold ends.
 */
#include "Classes/UIModule/ChartWindow/StockButtonPanel.h"

#include "Classes/Common/SortedJsonText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/LayoutPanel.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/FloaterControl.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/StockButton.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FadeTo.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/core/Touch.h"
#include "os/FileIO.h"

#include <rapidjson/document.h>

#include <algorithm>

using namespace engine;

namespace {

constexpr int kLayoutTag = 1;
constexpr int kAddTag = 2;
// A tab's draw order until renumber(true) replaces it with its index.
constexpr int kTabZOrder = 1;
constexpr int kLayoutPickerZOrder = 8880;
constexpr int kLayoutPickerPriority = -140;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

}  // namespace

StockButtonPanel* StockButtonPanel::s_instance = nullptr;

StockButtonPanel::StockButtonPanel()
{
    s_instance = this;
    setTouchEnabled(true);
}

StockButtonPanel::~StockButtonPanel()
{
    // Matches the retain in showLayoutPicker.
    if (m_layoutPicker != nullptr)
        m_layoutPicker->release();
    // A strip made later has taken the pointer over, and then it must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

StockButtonPanel* StockButtonPanel::create(const Size& size)
{
    auto* strip = new StockButtonPanel();
    return autoreleasedIf(strip, strip->init(size));
}

StockButtonPanel* StockButtonPanel::getInstance()
{
    return s_instance;
}

bool StockButtonPanel::init(const Size& size)
{
    setContentSize(size);
    setAnchorPoint(Vec2(0, 0.5f));
    m_layoutButton = makeButton(kLayoutTag, Vec2(scaled(40), size.height / 2), "layout", "layout.png");
    // The first relayout moves the add button after the tabs.
    m_addButton = makeButton(kAddTag, Vec2(size.width - 25, size.height / 2), "addStock", "add.png");
    // The layout and picker code uses both buttons without checking them, so a strip lacking
    // either one counts as failed.
    if (m_layoutButton == nullptr || m_addButton == nullptr)
        return false;
    setClickEventsWanted(true);
    setMouseEnabled(true);
    setTouchEnabled(true);
    applySkin();
    return true;
}

PanelButton* StockButtonPanel::makeButton(int tag, const Vec2& position, const char* tip, const char* icon)
{
    PanelButton* button = PanelButton::create("stockFrameLayout.png", "stockFrameLayout_sel.png");
    Sprite* iconSprite = Sprite::createWithSpriteFrameName(icon);
    if (button == nullptr || iconSprite == nullptr)
        return nullptr;
    // onButtonClicked tells the two buttons apart by this tag alone.
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->setTipsInfo(tip, true);
    button->setTipsMode(4);
    button->clickCallback = [this](PanelButton* pressed) { onButtonClicked(pressed); };
    const Size& frame = button->getContentSize();
    iconSprite->setPosition(frame.width / 2, frame.height / 2);
    // applySkin finds the icon again by this name in order to colour it.
    iconSprite->setName("icon");
    button->addChild(iconSprite);
    addChild(button);
    return button;
}

void StockButtonPanel::onButtonClicked(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    if (button->getTag() == kLayoutTag)
        showLayoutPicker();
    else if (button->getTag() == kAddTag)
        showAddStockPanel();
}

// Opens the layout picker under its button. The panel is made at the first opening and kept for
// later ones; if it cannot be made, the pointer stays null and the next press tries again.
void StockButtonPanel::showLayoutPicker()
{
    if (m_layoutPicker != nullptr && m_layoutPicker->isVisible())
        return;
    if (m_layoutPicker == nullptr) {
        if (!PopupLayer::exists())
            return;
        // A default of the class, not of one panel, so it is set before the panel is created.
        PopuPanelBase::setDefaultTouchPriority(kLayoutPickerPriority);
        m_layoutPicker =
            LayoutPanel::create(SkinDataBase::getCurColor(7), Size(scaled(350), 6 * scaled(50) + scaled(30)));
        if (m_layoutPicker == nullptr)
            return;
        // The strip's own reference keeps the pointer valid whatever the popup layer does with its
        // child.
        m_layoutPicker->retain();
        // Held by its top left corner, the panel hangs down from the point given to
        // setPositionInWindow below.
        m_layoutPicker->setAnchorPoint(Vec2(0, 1));
        m_layoutPicker->setUserData(m_layoutButton);
        PopupLayer::getInstance()->addChild(m_layoutPicker, kLayoutPickerZOrder);
    }
    const WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
    // Chosen again at each opening, since the layout may have changed while the panel was hidden.
    m_layoutPicker->selectItem(world != nullptr ? world->getLayoutId() : 0);
    const Vec2 corner = m_layoutButton->convertToWorldSpace(Vec2::ZERO);
    m_layoutPicker->setPositionInWindow(Vec2(corner.x - scaled(3), corner.y - scaled(3)));
    m_layoutPicker->showPanel();
}

void StockButtonPanel::showAddStockPanel()
{
    if (!PopupLayer::exists())
        return;
    // The world position of the button's anchor point, which makeButton puts in its middle.
    const Vec2 at = m_addButton->convertToWorldSpace(
        Vec2(m_addButton->getContentSize().width * m_addButton->getAnchorPoint().x,
             m_addButton->getContentSize().height * m_addButton->getAnchorPoint().y));
    // From the anchor down to the lower edge, then a gap. For a button 30 high at a scale of 1
    // this is 15 + 25 = 40 below the middle, 25 below the edge.
    const float drop = m_addButton->getContentSize().height * m_addButton->getAnchorPoint().y + scaled(25);
    PopupLayer::getInstance()->showAddStockPanel(nullptr, Vec2(at.x, at.y - drop));
}

// ---- tabs

StockButton* StockButtonPanel::addWindowButton(ChartWindow* pane, const Vec2& start, bool activate)
{
    // The new tab appears at start, given in world coordinates, and slides from there to its slot
    // at the right end. Null comes back for a null pane or a failed creation, with the strip
    // unchanged.
    if (pane == nullptr)
        return nullptr;
    StockButton* button = StockButton::create();
    if (button == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setChartWindow(pane);
    button->setPosition(convertToNodeSpace(start));
    addChild(button, kTabZOrder);
    // Taken once, from the first tab, and used from then on as the full width of every tab, so it
    // must be known before relayout runs.
    if (m_fullWidth == 0)
        m_fullWidth = int(button->getContentSize().width + scaled(8));
    if (m_current == nullptr) {
        m_current = button;
        button->setCurrent(true);
    }
    // Tested before the push: the tab that was alone so far gets its close mark back.
    if (m_buttons.size() == 1)
        m_buttons.front()->setShowClose(true);
    m_buttons.push_back(button);
    // The only tab can never be closed from its mark.
    button->setShowClose(m_buttons.size() != 1);
    relayout(true, kMoveSeconds);
    if (activate)
        activateButton(button);
    // Gives the new tab its index, which onTouchEnded later uses as its draw order.
    renumber(true);
    return button;
}

// Takes a tab out and returns how many remain. The last tab and a tab not in the strip are
// refused, with the count unchanged, so a caller sees a removal by the smaller number.
int StockButtonPanel::removeWindowButton(StockButton* button)
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    if (m_buttons.size() <= 1 || found == m_buttons.end())
        return int(m_buttons.size());
    // Out of the list at once, though the node lives on for a moment, so that the relayout below
    // neither moves it nor counts it.
    m_buttons.erase(found);
    // These pointers own nothing; one left behind would dangle once the node is removed.
    for (StockButton** held : {&m_current, &m_hovered, &m_pressed})
        if (*held == button)
            *held = nullptr;
    if (auto* pane = dynamic_cast<ChartWindow*>(button->getChartWindow()))
        pane->setStockButton(nullptr);
    // A frame later, so that the touch that closed it ends first.
    button->runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
    if (m_buttons.size() == 1)
        m_buttons.front()->setShowClose(false);
    // Draw orders may keep a gap: 0, 1, 3 still stack the tabs in the right order.
    renumber(false);
    relayout(true, kMoveSeconds);
    writeChartWindowJson();
    return int(m_buttons.size());
}

// Moves the mark to another tab without showing its pane; activateButton is the one that does
// that.
void StockButtonPanel::selectButton(StockButton* button)
{
    if (button == nullptr || button == m_current)
        return;
    if (m_current != nullptr)
        m_current->setCurrent(false);
    // The relayout below undoes a spread tab. With the hover forgotten, the next pointer move over
    // this tab counts as entering it and spreads it again.
    if (m_hovered == button)
        m_hovered = nullptr;
    m_current = button;
    button->setCurrent(true);
    relayout(true, kMoveSeconds);
}

// Brings the tab's pane to the front in the scene. True means that the pane was switched; a pane
// already selected gives false, as does a missing scene or pane.
bool StockButtonPanel::activateButton(StockButton* button)
{
    auto* pane = button != nullptr ? dynamic_cast<ChartWindow*>(button->getChartWindow()) : nullptr;
    WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
    if (pane == nullptr || world == nullptr)
        return false;
    bool shown = false;
    if (ChartWindowManager::getInstance()->getSelectedWindow() != pane && world->showChartWindow(pane, true)) {
        shown = true;
        // Cleared on the whole strip and not just on m_current, which makeCurrentAt may already
        // have moved to this tab without marking it.
        for (StockButton* tab : m_buttons)
            tab->setCurrent(false);
        button->setCurrent(true);
        if (!pane->isMaximized())
            flashPane(pane);
    }
    // Done even when the pane was already selected: a click on a tab closes an open quote wall
    // unless the mini window setting is on.
    QuoteWall* wall = world->getQuoteWallLayer();
    if (wall != nullptr && wall->getPanel()->isVisible() && !SettingData::getInstance()->miniWindowOpen.get())
        world->switchLeftPanel(WorldScene::kQuoteWallPanel, false);
    return shown;
}

// Lights the pane up briefly so that the eye finds it among several. The sprite removes itself
// after its second fade.
void StockButtonPanel::flashPane(ChartWindow* pane)
{
    Sprite* flash = Sprite::createWithSpriteFrameName("flashRect.png");
    if (flash == nullptr)
        return;
    const Size& frame = flash->getContentSize();
    const Size& target = pane->getContentSize();
    // Stretches the picture over the pane, 50 by 20 to 600 by 400 by factors of 12 and 20; an
    // empty frame would divide by zero.
    if (frame.width > 0 && frame.height > 0) {
        flash->setScaleX(target.width / frame.width);
        flash->setScaleY(target.height / frame.height);
    }
    flash->setAnchorPoint(Vec2::ZERO);
    flash->setPosition(0, 0);
    flash->setOpacity(0);
    pane->addChild(flash, kFlashZOrder);
    flash->runAction(Sequence::createWithTwoActions(
        FadeTo::create(0.2f, 130), Sequence::createWithTwoActions(FadeTo::create(0.6f, 0), RemoveSelf::create())));
}

void StockButtonPanel::clearButtons()
{
    m_current = nullptr;
    m_hovered = nullptr;
    m_pressed = nullptr;
    // The panes forget their tabs too: a quote must not reach a tab gone.
    for (StockButton* button : m_buttons) {
        if (auto* pane = dynamic_cast<ChartWindow*>(button->getChartWindow()))
            pane->setStockButton(nullptr);
        button->removeFromParent();
    }
    m_buttons.clear();
    writeChartWindowJson();
}

// Brings the tabs' own indexes in line with m_buttons after a change of order or number. With
// withZOrder a tab further right also lies over its left neighbour, which matters once squeezed
// tabs overlap.
void StockButtonPanel::renumber(bool withZOrder)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setIndex(int(i));
        if (withZOrder)
            m_buttons[i]->setLocalZOrder(int(i));
    }
}

// The place in the strip, or -1 for null or a tab no longer there; endDrag and expandButton both
// rely on the -1.
int StockButtonPanel::indexOf(StockButton* button) const
{
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? -1 : int(found - m_buttons.begin());
}

// Null for an index outside the strip, and also where the tab's pane is not a ChartWindow.
ChartWindow* StockButtonPanel::getWindowAt(int index) const
{
    if (index < 0 || size_t(index) >= m_buttons.size())
        return nullptr;
    return dynamic_cast<ChartWindow*>(m_buttons[size_t(index)]->getChartWindow());
}

// Where several tabs answer to the point, the leftmost wins. The index is written only on a hit,
// so a caller sets its own value for a miss.
StockButton* StockButtonPanel::buttonAt(float x, float y, int* index) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->hitTest(int(x), int(y))) {
            if (index != nullptr)
                *index = int(i);
            return m_buttons[i];
        }
    }
    return nullptr;
}

void StockButtonPanel::setPanelSize(float width, float height)
{
    if (getContentSize().equals(Size(width, height)))
        return;
    setContentSize(Size(width, height));
    relayout(true, kMoveSeconds);
    // An open picker does not move with the strip, so it is placed at the layout button again.
    if (m_layoutPicker != nullptr && m_layoutPicker->isVisible()) {
        const WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
        m_layoutPicker->selectItem(world != nullptr ? world->getLayoutId() : 0);
        const Vec2 corner = m_layoutButton->convertToWorldSpace(Vec2::ZERO);
        m_layoutPicker->setPositionInWindow(Vec2(corner.x - scaled(5), corner.y - scaled(5)));
    }
}

// ---- layout

void StockButtonPanel::moveButton(StockButton* button, float x)
{
    // A move still under way would pull the tab towards its old slot at the same time.
    button->stopActionByTag(kMoveActionTag);
    auto* move = MoveTo::create(kMoveSeconds, Vec2(x, getContentSize().height / 2));
    move->setTag(kMoveActionTag);
    button->runAction(move);
}

// Gives the tabs their slots and widths and puts the add button after them. It also undoes what
// expandButton did. compactLast tells whether the last tab takes the squeezed look too.
void StockButtonPanel::relayout(bool compactLast, float duration)
{
    const int n = int(m_buttons.size());
    const float width = getContentSize().width;
    const float middle = getContentSize().height / 2;
    const float addHalf = m_addButton->getContentSize().width / 2;
    const float first = scaled(kFirstTabX);
    // Without tabs there is no step to work out, and m_fullWidth may still be 0; the add button
    // goes to the front at once.
    if (n == 0) {
        m_addButton->setPosition(first + scaled(10) + addHalf, middle);
        return;
    }
    m_addButton->stopAllActions();
    float addX = 0;
    // With 800 left after the reserve and tabs of 200, four tabs need 800 and fit. Five need 1000,
    // so the step becomes (800 - 200) / 4 = 150: the last tab starts at 600 and, at its full 200,
    // ends at 800.
    if (width - scaled(kStepReserve) >= float(m_fullWidth * n)) {
        m_step = m_fullWidth;
        m_compressed = false;
        addX = float(n * m_step) + first + scaled(5) + addHalf;
    } else {
        // n > 1 here: one tab always fits the reserve's test once W is known.
        m_step = n > 1 ? int((width - scaled(kStepReserve) - float(m_fullWidth)) / float(n - 1)) : m_fullWidth;
        m_compressed = true;
        addX = width - addHalf - scaled(15);
    }
    m_addButton->runAction(MoveTo::create(duration, Vec2(addX, middle)));
    for (int i = 0; i < n; ++i)
        moveButton(m_buttons[size_t(i)], first + float(i * m_step));

    // The look has a reserve of its own, so it can change at another width than the step does.
    // setSelected stands for the squeezed look here; the tab in use is marked by setCurrent.
    const bool fullLook = width - scaled(kLookReserve) >= float(m_fullWidth * n);
    for (int i = 0; i < n; ++i) {
        StockButton* button = m_buttons[size_t(i)];
        const float height = button->getContentSize().height;
        const bool last = i == n - 1;
        if (fullLook) {
            button->setShownSize(Size(float(m_fullWidth), height));
            button->setSelected(false);
        } else if (!last) {
            button->setShownSize(Size(float(m_step), height));
            button->setSelected(true);
        } else {
            // No tab lies over the last one, so it keeps its full width.
            button->setShownSize(Size(float(m_fullWidth), height));
            button->setSelected(compactLast && m_compressed);
        }
    }
}

// Gives squeezed tab k its full width at the cost of the others, starting from the step of the
// last relayout. Nothing happens while the tabs stand at full step, or for an index outside the
// strip.
void StockButtonPanel::expandButton(int k)
{
    const int n = int(m_buttons.size());
    if (m_step == m_fullWidth || n < 2 || k < 0 || k >= n)
        return;
    // The last tab is at full width already; just its squeezed look has to go.
    if (k == n - 1) {
        relayout(false, kMoveSeconds);
        return;
    }
    for (int i = 0; i < n; ++i)
        m_buttons[size_t(i)]->setSelected(i != k);
    StockButton* spread = m_buttons[size_t(k)];
    const float h = spread->getContentSize().height;
    const float first = scaled(kFirstTabX);
    const int W = m_fullWidth;
    const int step = m_step;
    // Tabs left of k close up by d each, tabs right of it open by d each.
    const auto place = [&](int i, int d, bool leftOfSpread) {
        // The shift to the right shrinks with i and would be 0 for the last tab, which stays in
        // its slot. Tabs on the left are counted from the first slot, so tab 0 stays as well.
        StockButton* tab = m_buttons[size_t(i)];
        tab->setShownSize(Size(float(step - d), h));
        moveButton(tab, leftOfSpread ? first + float(i * (step - d)) : first + float(i * step + (n - 1 - i) * d));
    };
    if (k == 0 && n > 2) {
        // With W 200, step 150 and five tabs, d is 50 / 3, rounded down to 16. Tabs 1, 2 and 3 go
        // to 198, 332 and 466 from the first slot, which leaves tab 0 198 free.
        const int d = (W - step) / (n - 2);
        for (int i = 1; i <= n - 2; ++i)
            place(i, d, false);
    } else if (k == n - 2 && n > 2) {
        // The same numbers with k = 3: the tabs on the left close up to a step of 134, so tab 3
        // starts at 402 and has 198 before the last one at 600.
        const int d = (W - step) / (n - 2);
        for (int i = 0; i <= n - 2; ++i)
            place(i, d, true);
    } else {
        const int d = (W - step) / (n - 1);
        m_buttons.front()->setShownSize(Size(float(step - d), h));
        for (int i = 1; i <= k; ++i)
            place(i, d, true);
        for (int i = k + 1; i <= n - 2; ++i)
            place(i, d, false);
    }
    // Comes last because the branches above may have given the spread tab the narrow width as
    // well.
    spread->setShownSize(Size(float(W), h));
}

// ---- pointer

bool StockButtonPanel::onMouseMoveAt(float x, float y)
{
    // While a tab is held, hovering must not spread or move tabs under it.
    if (m_pressed != nullptr || m_dragging)
        return false;
    if (hitTest(int(x), int(y))) {
        int index = -1;
        StockButton* under = buttonAt(x, y, &index);
        if (under != m_hovered) {
            if (m_hovered != nullptr)
                m_hovered->onMouseLeave();
            m_hovered = under;
            if (under != nullptr) {
                under->onMouseEnter();
                expandButton(index);
            }
        }
        if (WorldScene::exists())
            WorldScene::getInstance()->setCursor(WorldScene::kArrowCursor, this);
        return true;
    }
    if (m_hovered != nullptr) {
        m_hovered->onMouseLeave();
        relayout(true, kMoveSeconds);
    }
    m_hovered = nullptr;
    return false;
}

// The hovered tab is asked, and gets the point to judge the click by; without a hovered tab
// nothing happens.
void StockButtonPanel::onClickAt(int x, int y)
{
    if (m_hovered != nullptr)
        m_hovered->requestClose(float(x), float(y));
}

bool StockButtonPanel::fullScreenSwitching() const
{
    return WorldScene::exists() && WorldScene::getInstance()->isFullScreenSwitching();
}

// Switched off when a drag starts and on again when the touch ends, so each way out of a drag has
// to come through here.
void StockButtonPanel::setSceneInput(bool enabled) const
{
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(enabled);
}

// Marks the pressed tab as the strip's current one and spreads it, before its pane is shown.
// Called again for the same tab it does nothing, so a press and release on one tab sound once.
void StockButtonPanel::makeCurrentAt(StockButton* button)
{
    if (button == nullptr || button == m_current)
        return;
    if (m_current != nullptr) {
        m_current->onMouseLeave();
        // Back to even slots first, then expandButton spreads the new tab from there.
        relayout(true, kMoveSeconds);
    }
    m_current = button;
    button->onMouseEnter();
    expandButton(indexOf(button));
    playEffectIfEnabled("res/audio/click.mp3");
}

bool StockButtonPanel::onTouchBegan(Touch* touch, Event*)
{
    if (fullScreenSwitching())
        return false;
    const Vec2 at = touch->getLocation();
    // Remembered for onTouchEnded; a press between the tabs is claimed too, with m_pressed left
    // null.
    m_pressInside = hitTest(int(at.x), int(at.y));
    m_dragging = false;
    if (m_pressInside) {
        StockButton* under = buttonAt(at.x, at.y, nullptr);
        makeCurrentAt(under);
        m_pressed = under;
    }
    return m_pressInside;
}

void StockButtonPanel::onTouchMoved(Touch* touch, Event*)
{
    if (m_pressed == nullptr || fullScreenSwitching())
        return;
    const Vec2 delta = touch->getDelta();
    m_pressed->setPosition(m_pressed->getPosition().x + delta.x, m_pressed->getPosition().y + delta.y);
    // The first move makes the press a drag, whatever its length; the look and the scene's input
    // are changed once, not at each move.
    if (!m_dragging) {
        m_pressed->setLocalZOrder(kDraggedZOrder);
        m_pressed->setCascadeOpacityEnabled(true);
        m_pressed->setOpacity(100);
        setSceneInput(false);
    }
    m_dragging = true;
}

void StockButtonPanel::onTouchEnded(Touch* touch, Event*)
{
    if (!m_pressInside)
        return;
    if (m_dragging) {
        endDrag();
        return;
    }
    if (m_pressed != nullptr) {
        m_pressed->setLocalZOrder(m_pressed->getIndex());
        m_pressed->setOpacity(255);
        m_pressed->setCascadeOpacityEnabled(false);
    }
    m_pressed = nullptr;
    setSceneInput(true);
    // The release point decides, not the press: let go over another tab, that one is activated,
    // and outside the strip none is.
    const Vec2 at = touch->getLocation();
    if (!hitTest(int(at.x), int(at.y)))
        return;
    StockButton* under = buttonAt(at.x, at.y, nullptr);
    makeCurrentAt(under);
    if (under != nullptr && m_current == under)
        activateButton(m_current);
}

// Drops the dragged tab into the order by its position and slides the tabs into their slots.
void StockButtonPanel::endDrag()
{
    StockButton* dragged = m_pressed;
    const int oldIndex = indexOf(dragged);
    // A tab removed during the drag has cleared m_pressed, which gives -1 here; then just the
    // drag's state is reset.
    if (dragged != nullptr && oldIndex >= 0) {
        // Taken out first, so that the tab is not compared with itself and both indexes count the
        // other tabs to its left.
        m_buttons.erase(m_buttons.begin() + oldIndex);
        const float x = dragged->getPosition().x;
        const auto after = std::find_if(m_buttons.begin(), m_buttons.end(),
                                        [x](StockButton* tab) { return tab->getPosition().x > x; });
        // Read before the insert, which may invalidate the iterator. With others at 150 and 300, a
        // first tab dropped at 200 goes before the one at 300 and gets index 1; dropped at 100 it
        // keeps index 0.
        const int newIndex = int(after - m_buttons.begin());
        m_buttons.insert(after, dragged);
        renumber(true);
        dragged->setOpacity(255);
        dragged->setCascadeOpacityEnabled(false);
        if (newIndex != oldIndex) {
            ChartPane* pane = dragged->getChartWindow();
            if (WorldScene::exists())
                WorldScene::getInstance()->reorderChartWindows(m_buttons, pane);
            // The floater lists the symbols in the tabs' order.
            writeChartWindowJson();
            if (pane != nullptr && pane == ChartWindowManager::getInstance()->getSelectedWindow()) {
                for (StockButton* tab : m_buttons)
                    tab->setCurrent(false);
                dragged->setCurrent(true);
            } else {
                dragged->setCurrent(false);
            }
        } else {
            // Dropped where it was, the drag counts as a click on the tab.
            activateButton(dragged);
        }
    }
    // Also after a drop in place: a pressed tab would keep the hover away.
    m_pressed = nullptr;
    relayout(true, kMoveSeconds);
    m_dragging = false;
    setSceneInput(true);
}

// ---- the floater's list

std::string StockButtonPanel::chartWindowJson(const std::vector<StockButton*>& buttons)
{
    rapidjson::Document list(rapidjson::kArrayType);
    auto& allocator = list.GetAllocator();
    for (StockButton* button : buttons) {
        auto* pane = dynamic_cast<ChartWindow*>(button->getChartWindow());
        const StockInfo* symbol = pane != nullptr ? pane->getStockInfo() : nullptr;
        // Tabs without a chart window or a symbol are left out, so the list can be shorter than
        // the strip.
        if (symbol == nullptr)
            continue;
        rapidjson::Value element(rapidjson::kObjectType);
        // Built with the allocator, the value copies the text, so the list does not depend on the
        // symbol's strings.
        element.AddMember("cn", rapidjson::Value(symbol->name.c_str(), allocator), allocator);
        element.AddMember("code", rapidjson::Value(symbol->code.c_str(), allocator), allocator);
        element.AddMember("exchange", rapidjson::Value(symbol->exchange.c_str(), allocator), allocator);
        element.AddMember("decimal", int(symbol->decimals), allocator);
        list.PushBack(element, allocator);
    }
    return SortedJsonText(list);
}

bool StockButtonPanel::writeChartWindowJson()
{
    // During a hold the request is just noted. False therefore means either put off or failed.
    if (m_jsonHeld) {
        m_jsonDue = true;
        return false;
    }
    const std::string text = chartWindowJson(m_buttons);
    const std::string path = FileUtils::getInstance()->getWritablePath() + kFileName;
    // Replaced whole, so that the floater never reads half a list; it is
    // told only about a list that was written.
    BinaryReader::MakeDirs(path);
    if (!os::writeFileAtomically(path, text.data(), text.size(), os::kKeepMode)) {
        APPLOG(applog::LOG_LEVEL_ERROR, "chart_window.json not written: %s", path.c_str());
        return false;
    }
    floaterReloadChartWindows();
    return true;
}

// Puts off the writing while several tabs change, so that three removals end in one write. This is
// a flag and not a count: the first release ends the hold, however often it was set.
void StockButtonPanel::holdChartWindowJson()
{
    m_jsonHeld = true;
}

void StockButtonPanel::releaseChartWindowJson()
{
    // Cleared before the write, which would otherwise put itself off again.
    m_jsonHeld = false;
    if (m_jsonDue) {
        m_jsonDue = false;
        writeChartWindowJson();
    }
}

// ---- looks

void StockButtonPanel::applySkin()
{
    for (PanelButton* button : {m_layoutButton, m_addButton}) {
        // The null check lets this run on a strip whose buttons were not made.
        if (button == nullptr)
            continue;
        if (Node* icon = button->getChildByName("icon"))
            icon->setColor(SkinDataBase::getCurColor(10));
        button->setNormalImageColor(SkinDataBase::getCurColor(10));
        button->setSelectedImageColor(SkinDataBase::getCurColor(8));
    }
}

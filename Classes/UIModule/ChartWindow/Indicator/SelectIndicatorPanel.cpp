/*
 * Builds a popup with two lists: the left offers the indicator types to add, the right shows the
 * indicators of one chart window with buttons to edit or remove them. init() creates the parts
 * once, while showFor() fills the right list for a window and hidePanel() empties it again. The
 * button handlers get their window through pressedWindow(), which ends the action when that window
 * is gone. Hovering over a type shows its description on top of the right list.
 */
#include "Classes/UIModule/ChartWindow/Indicator/SelectIndicatorPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorScrollView.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingLayout.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// This and the following float lengths are unscaled; they go through scaled() where they are used.
constexpr float kLeftWidth = 160;
constexpr float kTitleHeight = 30;
constexpr float kTitleFontSize = 14;
constexpr float kTipFontSize = 14;
constexpr float kRowHeight = 40;
// Panels narrower than this show the pane's indicators in two-line rows.
constexpr float kTwoLineBelowWidth = 460;
constexpr float kDeleteAllSide = 30;
const Size kSliderSize(10, 50);
constexpr int kListZ = 3;
// Higher than kListZ, so that the tip covers the chart list.
constexpr int kTipZ = 10;
constexpr int kTextSlot = 5;
constexpr int kBackgroundSlot = 7;
constexpr int kHighlightSlot = 8;
constexpr const char* kHoverSound = "res/audio/mouseHover.mp3";

// The name keys by type id 1 to 30; each tip key is the name key and "Info".
const char* const kNameKeys[SelectIndicatorPanel::kTypeCount] = {
    "ma",   "trading", "macd", "kdj", "boll",  "cci",     "rsi",  "rs",   "mmv",  "sar",
    "bbi",  "pbx",     "obv",  "abv", "dkx",   "dma",     "dmi",  "asi",  "roc",  "trix",
    "si",   "vr",      "wma",  "osma", "expma", "tcPoint", "dkby", "rail", "smma", "timeSharing",
};

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

bool isIndicatorType(int type)
{
    return findIndicatorType(type) != nullptr;
}

// The volume bars and the technical-analysis levels have no settings popup.
bool hasSettings(int type)
{
    return findIndicatorSettingLayout(type) != nullptr;
}

std::string iconOf(int type)
{
    // Type 3 gives index_icon_3.png; 32 characters hold the name for any int.
    char name[32];
    std::snprintf(name, sizeof name, "index_icon_%d.png", type);
    return name;
}

}  // namespace

std::string SelectIndicatorPanel::nameKey(int type)
{
    // Ids start at 1 and the table at 0, so type 3 reads entry 2, "macd". An unknown type gives an
    // empty key.
    return isIndicatorType(type) ? kNameKeys[type - 1] : "";
}

std::string SelectIndicatorPanel::tipKey(int type)
{
    return isIndicatorType(type) ? nameKey(type) + "Info" : "";
}

SelectIndicatorPanel* SelectIndicatorPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new SelectIndicatorPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool SelectIndicatorPanel::init(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, true))
        return false;
    setSwallowMode(kSwallowAll);
    setShowAnimated(false);
    // Labels in m_labels get their text colour from applySkin(), so the title has to be added
    // there.
    if (LangLabelTTF* title = addTitle(Size(size.width, scaled(kTitleHeight)), "indicators", true,
                                       scaled(kTitleFontSize)))
        m_labels.push_back(title);
    const float leftWidth = scaled(kLeftWidth);
    if (!addTip(size, leftWidth))
        return false;

    // Above the popup's own input, as the popup layer's pickers are.
    const int savedPriority = EventBaseNode::getDefaultTouchPriority();
    // The default is shared by everything created later, so it is changed only around this one
    // creation and put back before the null check, which may return early.
    EventBaseNode::setDefaultTouchPriority(getTouchPriority() - 2);
    m_deleteAll = PanelButton::createWithFiles("icon_del.png", "icon_del_sel.png",
                                               SkinDataBase::getCurColor(kHighlightSlot),
                                               Size(scaled(kDeleteAllSide), scaled(kDeleteAllSide)));
    EventBaseNode::setDefaultTouchPriority(savedPriority);
    if (m_deleteAll == nullptr)
        return false;
    m_deleteAll->setImagePositionRatio(0.5f, 0.5f);
    m_deleteAll->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The button's centre lies 30 scaled points from the right edge, which leaves 15 beside it,
    // and halfway down the title strip.
    m_deleteAll->setPosition(size.width - scaled(kDeleteAllSide), size.height - scaled(kTitleHeight) / 2);
    m_deleteAll->setTipsInfo("deleteAll", true);
    m_deleteAll->setUserFlag(true);
    m_deleteAll->clickCallback = [this](PanelButton* button) { onDeleteAll(button); };
    addChild(m_deleteAll);
    addChildButton(m_deleteAll);
    m_deleteAll->setEventsEnabled(false);

    if (!addLists(size, leftWidth))
        return false;
    // Comes last because it uses the delete button, the tip and both lists without null checks.
    applySkin();
    return true;
}

bool SelectIndicatorPanel::addTip(const Size& size, float leftWidth)
{
    const Size area(size.width - leftWidth, size.height - scaled(kTitleHeight) - scaled(2));
    m_tipArea = Sprite::create();
    m_tipLabel = Label::create("", Quorvan::MainFontFile, scaled(kTipFontSize));
    if (m_tipArea == nullptr || m_tipLabel == nullptr)
        return false;
    m_tipArea->setTextureRect(Rect(0, 0, area.width, area.height));
    m_tipArea->setColor(getBgColor());
    m_tipArea->setAnchorPoint(Vec2(0.5f, 1));
    // The anchor is the middle of the top edge, so the area spans from the panel's bottom up to
    // just below the title, right of the left column.
    m_tipArea->setPosition(area.width / 2 + leftWidth, area.height);
    m_tipArea->setVisible(false);
    addChild(m_tipArea, kTipZ);
    m_tipLabel->setDimensions(area.width, 0);
    m_tipLabel->setAnchorPoint(Vec2(0.5f, 1));
    // The area is 32 scaled points lower than the panel, so its text starts 8 below the area's own
    // top.
    m_tipLabel->setPosition(area.width / 2, size.height - scaled(40));
    m_tipArea->addChild(m_tipLabel);
    m_labels.push_back(m_tipLabel);
    return true;
}

bool SelectIndicatorPanel::addLists(const Size& size, float leftWidth)
{
    const float listHeight = size.height - scaled(kTitleHeight) - scaled(10);
    m_indicatorList = addList(Size(leftWidth, listHeight), scaled(kRowHeight), false, 0);
    const bool twoLines = size.width < scaled(kTwoLineBelowWidth);
    // The list gives up the 10 points by which it is moved right, so it ends at the panel's right
    // edge: at scale 1, a panel 600 wide has it from 170 to 600. Two-line rows are 80 points high
    // instead of 40.
    m_chartList = addList(Size(size.width - leftWidth - scaled(10), listHeight),
                          scaled(twoLines ? 2 * kRowHeight : kRowHeight), twoLines, leftWidth + scaled(10));
    if (m_indicatorList == nullptr || m_chartList == nullptr)
        return false;
    // The tip lies over this list, so a hover reported here takes it away.
    m_chartList->setHoverCallback([this](MyScrollView*) { hideTip(); });

    for (int type = 1; type <= kTypeCount; ++type) {
        ScrollViewItem* row = m_indicatorList->addIndicatorRow(
            iconOf(type), [this](ScrollViewItem* chosen) { onAddIndicator(chosen); },
            [this](ScrollViewItem* hovered) { onMouseHoverBtnCallback(hovered); }, nameKey(type));
        // The time-sharing row is added and hidden instead of skipped, which keeps one row per
        // type in id order.
        if (row != nullptr && type == INDICATOR_TIMESHARING)
            row->setVisible(false);
    }
    // The rows are laid out before the offset limit is read, since the limit depends on the
    // content's height.
    m_indicatorList->relayout(false);
    m_indicatorList->setContentOffset(Vec2(0, m_indicatorList->minContainerOffset().y), false);
    return true;
}

IndicatorScrollView* SelectIndicatorPanel::addList(const Size& viewSize, float rowHeight, bool twoLineRows, float x)
{
    // The cast drops any fraction that scaling gave the row height.
    IndicatorScrollView* list = IndicatorScrollView::create(viewSize, unsigned(rowHeight));
    if (list == nullptr)
        return nullptr;
    list->setTwoLineRows(twoLineRows);
    list->setDirection(MyScrollView::Direction::VERTICAL);
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(x, 0);
    list->createScrollBar("slider.png", kSliderSize);
    // Input stays off until showFor() turns it on, and hidePanel() turns it off again.
    list->setTouchEnabled(false);
    list->setMouseEnabled(false);
    addChild(list, kListZ);
    return list;
}

// ---- showing and hiding

void SelectIndicatorPanel::showFor(ChartWindow* window)
{
    showPanel();
    // Kept as a plain pointer that may be null or outlive its window, so the handlers read it
    // through getWindow().
    m_window = window;
    for (IndicatorScrollView* list : {m_indicatorList, m_chartList}) {
        list->setTouchEnabled(true);
        list->setMouseEnabled(true);
    }
    m_indicatorList->playFlipIn(false);
    // The rows of the previous window are dropped first, as this list is rebuilt on every opening.
    // With a null window it stays empty.
    m_chartList->refreshView();
    hideTip();
    if (window == nullptr)
        return;
    const std::vector<IndicatorPane*>& indicators = window->getIndicators();
    for (size_t i = 0; i < indicators.size(); ++i) {
        const int type = indicators[i]->getType();
        if (!isIndicatorType(type))
            continue;
        // A pane that is not an IndicatorBase still gets a row, with an empty parameter text.
        const auto* indicator = dynamic_cast<const IndicatorBase*>(indicators[i]);
        MyScrollView::ButtonCallback settings;
        // For a type without a settings layout the callback stays empty, and the row receives it
        // that way.
        if (hasSettings(type))
            settings = [this](PanelButton* button) { onIndicatorSettings(button); };
        ScrollViewItem* row = m_chartList->addChartIndicatorRow(
            iconOf(type), nameKey(type), indicator != nullptr ? indicator->getParamText() : "", settings,
            [this](PanelButton* button) { onRemoveIndicator(button); });
        // Hidden instead of left out, because onRemoveIndicator() uses one index for both the
        // window's panes and the list's rows.
        if (row != nullptr && type == INDICATOR_TIMESHARING)
            row->setVisible(false);
    }
    m_chartList->relayout(false);
    m_chartList->setContentOffset(Vec2(0, m_chartList->minContainerOffset().y), false);
}

void SelectIndicatorPanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    for (IndicatorScrollView* list : {m_indicatorList, m_chartList}) {
        list->setTouchEnabled(false);
        list->setMouseEnabled(false);
    }
    // This drops the chart rows, so a handler has to read what it needs from a row or button
    // before it calls hidePanel().
    m_chartList->refreshView();
    m_lastHovered = nullptr;
    // The layout is saved on every hide, whether or not an indicator changed.
    SettingData::getInstance()->saveWindowsLayout();
}

ChartWindow* SelectIndicatorPanel::getWindow() const
{
    const std::vector<ChartWindow*>& panes = ChartWindow::registry();
    // Only the pointer is compared, without touching the window behind it, so a pointer no longer
    // registered yields null.
    return std::find(panes.begin(), panes.end(), m_window) != panes.end() ? m_window : nullptr;
}

// ---- the tip

void SelectIndicatorPanel::hideTip()
{
    m_tipArea->setVisible(false);
}

void SelectIndicatorPanel::onMouseHoverBtnCallback(ScrollViewItem* row)
{
    if (row == nullptr)
        return;
    if (!row->isHovered()) {
        // When the mouse moves from row A to row B, B may report its hover before A reports its
        // end. Only the row hovered last may hide the tip, so A's late report leaves B's text
        // showing.
        if (row == m_lastHovered) {
            hideTip();
            m_lastHovered = nullptr;
        }
        return;
    }
    m_lastHovered = row;
    const int type = row->getTag();
    if (!isIndicatorType(type))
        return;
    const LangData* entry = LanguageDataBase::getLangDataWarned(tipKey(type));
    // A missing language entry shows an empty tip instead of the text of the row before.
    m_tipLabel->setString(entry != nullptr ? entry->getText() : std::string());
    m_tipArea->setVisible(true);
}

// ---- the rows and buttons

ChartWindow* SelectIndicatorPanel::pressedWindow(const void* sender) const
{
    ChartWindow* window = getWindow();
    if (window == nullptr || sender == nullptr)
        return nullptr;
    // The sound plays only once both the window and the sender are known to exist, so a press
    // without effect stays silent.
    playEffectIfEnabled(kHoverSound);
    return window;
}

void SelectIndicatorPanel::onAddIndicator(ScrollViewItem* row)
{
    ChartWindow* window = pressedWindow(row);
    if (window == nullptr)
        return;
    const int type = row->getTag();
    // The rows of the left list survive hiding, so the highlight is cleared here or it would still
    // show at the next opening.
    row->setSelectedHighlight(false, 0);
    hidePanel();
    // The limit is checked after the panel is hidden, so a full window leaves just the notice on
    // screen.
    if (window->getIndicators().size() >= ChartWindow::kMaxIndicators) {
        showChartNotice("tooManyIndex");
        return;
    }
    // A window with a null indicator asks for a new one; onIndicatorSettings() passes the reverse
    // to edit an existing one.
    PopupLayer::getInstance()->showIndicatorSettingPanel(window, nullptr, type);
}

int SelectIndicatorPanel::rowIndexOf(PanelButton* button)
{
    // The button's user data must point to its ScrollViewItem, since the cast is unchecked; that
    // row's user value is the index. A null button or row gives -1.
    const auto* row = button != nullptr ? static_cast<ScrollViewItem*>(button->getUserData()) : nullptr;
    return row != nullptr ? row->getUserValue() : -1;
}

void SelectIndicatorPanel::onIndicatorSettings(PanelButton* button)
{
    ChartWindow* window = pressedWindow(button);
    if (window == nullptr)
        return;
    // Hiding drops the row and its button: read them first.
    const int index = rowIndexOf(button);
    hidePanel();
    auto* indicator = dynamic_cast<IndicatorBase*>(window->indicatorAt(index));
    // A pane that is null or of another class opens nothing, although the panel is already hidden.
    if (indicator != nullptr)
        PopupLayer::getInstance()->showIndicatorSettingPanel(nullptr, indicator, indicator->getType());
}

void SelectIndicatorPanel::onRemoveIndicator(PanelButton* button)
{
    ChartWindow* window = pressedWindow(button);
    if (window == nullptr)
        return;
    const int index = rowIndexOf(button);
    window->removeIndicator(index);
    // The same index leaves both the window and the list, which keeps them in step. The panel
    // stays open, so further indicators can be removed.
    m_chartList->removeRowAt(index);
}

void SelectIndicatorPanel::onDeleteAll(PanelButton* button)
{
    ChartWindow* window = pressedWindow(button);
    if (window == nullptr)
        return;
    window->removeAllIndicators();
    // A chart in the time-sharing period gets its time-sharing indicator back at once, with no
    // line settings, so clearing does not leave it without one.
    if (window->getChartPeriod() == DrawingKLine::kTimeSharingPeriod)
        window->addIndicator(INDICATOR_TIMESHARING, {}, 0);
    hidePanel();
}

// ---- skin

void SelectIndicatorPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const Color3B& text = SkinDataBase::getCurColor(kTextSlot);
    for (Label* label : m_labels)
        label->setColor(text);
    // Both image states take the text colour, so a press does not change the tint of the icon.
    m_deleteAll->setNormalImageColor(text);
    m_deleteAll->setSelectedImageColor(text);
    m_deleteAll->setLabelColor(SkinDataBase::getCurColor(kHighlightSlot));
    m_tipArea->setColor(SkinDataBase::getCurColor(kBackgroundSlot));
    m_indicatorList->applySkin();
    m_chartList->applySkin();
}

/*
 * Builds a settings popup from a layout, places its controls, and closes it when the object it
 * serves goes away. createForType finds the layout, runs initPopup and then, for an existing
 * indicator, loads that indicator's lines over the defaults. The controls sit in three lists with
 * one entry per line, and lines that name the same place share one pointer; the form code relies
 * on these lists and m_shownCycleLines having equal length. Once shown, update keeps checking the
 * chart window and the indicator, and hidePanel ends the popup for good.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingBase.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorSettingLayout.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/SelectColorNode.h"
#include "Classes/UIModule/GeneralModule/SelectLineWidthNode.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace engine;

namespace {

// Points of interface scale 1.
constexpr float kTitleHeight = 30;
constexpr float kControlWidth = 120;
constexpr float kControlHeight = 30;
constexpr float kButtonY = 40;
constexpr float kSeparatorX = 30;

// The title and the row labels; the controls' labels are smaller.
constexpr float kFontSize = 14;
constexpr float kControlLabelFontSize = 11;
// The buttons, the cycle inputs and the separators.
constexpr int kFrontZ = 1;
const Color3B kControlLabelGrey(120, 120, 120);

// The popups' buttons: tag, x as a share of the width, label key.
struct ButtonPlace {
    int tag;
    float x;
    const char* key;
};
// The order must match the pointer table in addButtons, which stores each button by its index
// here. At a popup width of 460 the shares give x 391, 276 and 92.
constexpr ButtonPlace kButtons[] = {
    {IndicatorSettingBase::kOkTag, 0.85f, "ok"},
    {IndicatorSettingBase::kCancelTag, 0.6f, "cancel"},
    {IndicatorSettingBase::kResetTag, 0.2f, "reset"},
};

const Color3B& skinColour(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// The control made once for its place and found again for every further
// line that names that place.
template <class Control, class Make>
Control* controlAt(std::vector<std::pair<Vec2, Control*>>& made, const Vec2& place, const Make& make)
{
    // Places are compared as the layout gives them, before scaling and rounding. A control that
    // could not be made is not recorded, and its null makes addControls give up.
    for (const auto& [at, control] : made)
        if (at == place)
            return control;
    Control* control = make();
    if (control != nullptr)
        made.emplace_back(place, control);
    return control;
}

}  // namespace

IndicatorSettingBase* IndicatorSettingBase::createForType(ChartWindow* chartWindow, IndicatorBase* indicator, int type)
{
    const IndicatorSettingLayout* layout = findIndicatorSettingLayout(type);
    if (layout == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    const Size size(kWidth * scale, layout->height * scale);
    auto* made = new IndicatorSettingBase(*layout);
    IndicatorSettingBase* popup = autoreleasedIf(made, made->initPopup(chartWindow, size));
    if (popup == nullptr)
        return nullptr;
    popup->fitInside(Director::getInstance()->getWinSizeForView(nullptr));
    // Must follow initPopup, which fills the form with the defaults; the indicator's lines then
    // replace them and any forced widths.
    if (indicator != nullptr)
        popup->initFormData(indicator);
    popup->setMouseEnabled(false);
    return popup;
}

// Keeps a reference and no copy, so the layout must outlive the popup; even the destructor reads
// it.
IndicatorSettingBase::IndicatorSettingBase(const IndicatorSettingLayout& layout)
    : m_layout(layout)
{
}

int IndicatorSettingBase::getLineCount() const
{
    return int(m_layout.lines.size());
}

int IndicatorSettingBase::getIndicatorType() const
{
    return m_layout.type;
}

IndicatorSettingBase::~IndicatorSettingBase()
{
    if (m_layout.closingLog != nullptr)
        APPLOG(applog::LOG_LEVEL_INFO, "%s", m_layout.closingLog);
}

bool IndicatorSettingBase::initPopup(ChartWindow* chartWindow, const Size& size)
{
    if (!initPanel(skinColour(7), size, true))
        return false;
    setMaskShown(true);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    m_chartWindow = chartWindow;
    const float scale = Quorvan::UIScale;
    addTitle(Size(size.width, kTitleHeight * scale), m_layout.titleKey, true, kFontSize * scale);
    // The close button carries the cancel tag, so onButtonClick treats the two alike.
    addCloseButton([this](PanelButton* sender) { onButtonClick(sender); }, kCancelTag);
    // The controls must exist before resetDefaults writes into them.
    if (!addButtons(size.width) || !addControls())
        return false;
    for (float y : m_layout.separators)
        addSeparator(Vec2(kSeparatorX * scale, y * scale), size.width - 2 * kSeparatorX * scale, 1 * scale);
    for (const SettingLabel& label : m_layout.labels)
        addLabel(label.key, Vec2(label.x * scale, label.y * scale));
    setPosition(windowCentre());
    // Must come before the forced widths, which it would overwrite. Those change only the choosers
    // and not m_settings: choice 1 is read back by readForm as width 2.
    resetDefaults();
    // A new indicator of such a type starts with wider lines; reset and
    // edit mode show the widths of the settings.
    if (m_layout.flags & kWidthsForced)
        for (SelectLineWidthNode* choice : m_widthChoices)
            choice->setLineWidth(1);
    applySkin();
    return true;
}

bool IndicatorSettingBase::addButtons(float width)
{
    const float scale = Quorvan::UIScale;
    const auto onClick = [this](PanelButton* sender) { onButtonClick(sender); };
    PanelButton** buttons[] = {&m_okButton, &m_cancelButton, &m_resetButton};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonPlace& place = kButtons[i];
        PanelButton* button =
            InputPopupButtons::create(this, place.tag, Vec2(place.x * width, kButtonY * scale), place.key, onClick);
        if (button == nullptr)
            return false;
        button->setLocalZOrder(kFrontZ);
        *buttons[i] = button;
    }
    m_okButton->setImageColor(skinColour(4));
    m_cancelButton->setColor(skinColour(6));
    return true;
}

bool IndicatorSettingBase::addControls()
{
    const float scale = Quorvan::UIScale;
    const Size size(kControlWidth * scale, kControlHeight * scale);
    const unsigned flags = m_layout.flags;
    // With kWholeRows the scaled y is rounded down: y 75 at scale 1.5 is 112.5 and becomes 112.
    // The x stays as it is.
    const auto at = [&](float x, float y) {
        return Vec2(x * scale, (flags & kWholeRows) ? std::floor(y * scale) : y * scale);
    };
    std::vector<std::pair<Vec2, SelectColorNode*>> colours;
    std::vector<std::pair<Vec2, SelectLineWidthNode*>> widths;
    std::vector<std::pair<Vec2, CursorTextFieldNode*>> cycles;
    // Each pass adds one entry to each list, even for a shared control, so index i means line i
    // throughout the form code. The z order and cycle label of a shared control come from the
    // first line that names its place.
    for (const SettingLine& line : m_layout.lines) {
        m_colorChoices.push_back(controlAt(colours, Vec2(line.colourX, line.colourY), [&] {
            return addColorChoice("color", size, at(line.colourX, line.colourY), line.colourZ,
                                  !(flags & kHiddenColours));
        }));
        m_widthChoices.push_back(controlAt(widths, Vec2(line.widthX, line.widthY), [&] {
            return addWidthChoice("lineWidth", size, at(line.widthX, line.widthY), line.widthZ,
                                  !(flags & kHiddenWidths));
        }));
        m_cycleInputs.push_back(controlAt(cycles, Vec2(line.cycleX, line.cycleY), [&] {
            return addCycleInput(line.cycleKey, size, at(line.cycleX, line.cycleY), !(flags & kHiddenCycleInput));
        }));
        if (!m_colorChoices.back() || !m_widthChoices.back() || !m_cycleInputs.back())
            return false;
    }
    // A shared cycle input shows the line the indicator reads when it
    // serves that line, else the last line it serves.
    const int lineCount = int(m_layout.lines.size());
    // The inner loop runs to the end, so the last line with the same input wins, and a line that
    // shares nothing finds only itself. With three lines on one input, all three entries become 2,
    // or 0 when readLine is 0. A readLine outside the lines has no effect.
    for (int i = 0; i < lineCount; ++i) {
        int shown = i;
        for (int other = 0; other < lineCount; ++other)
            if (m_cycleInputs[size_t(other)] == m_cycleInputs[size_t(i)])
                shown = other;
        if (m_layout.readLine >= 0 && m_layout.readLine < lineCount &&
            m_cycleInputs[size_t(m_layout.readLine)] == m_cycleInputs[size_t(i)])
            shown = m_layout.readLine;
        m_shownCycleLines.push_back(shown);
    }
    return true;
}

LangLabelTTF* IndicatorSettingBase::addControlLabel(const char* key, const Vec2& position)
{
    if (key == nullptr)
        return nullptr;
    const float scale = Quorvan::UIScale;
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kControlLabelFontSize * scale);
    if (label == nullptr)
        return nullptr;
    label->setColor(kControlLabelGrey);
    label->setAnchorPoint(Vec2::ZERO);
    // The position is the control's centre and already scaled, so only the offsets are scaled
    // here. At scale 1 a control centred on (100, 100) has its left edge at x 40 and its top at y
    // 115; the label starts at (40, 120).
    label->setPosition(position.x - kControlWidth / 2 * scale, position.y + 20 * scale);
    addChild(label);
    return label;
}

template <class Control>
Control* IndicatorSettingBase::placeControl(Control* control, const char* labelKey, const Vec2& position, int z,
                                            bool shown)
{
    if (control == nullptr)
        return nullptr;
    // The label is a child of the popup and not of the control, so hiding the control does not
    // hide it; that is done separately below.
    LangLabelTTF* label = addControlLabel(labelKey, position);
    control->setAnchorPoint(Vec2(0.5f, 0.5f));
    control->setPosition(position);
    addChild(control, z, z);
    if (shown) {
        addChildButton(control);
        return control;
    }
    // Kept for its value only: never shown, never touched.
    control->setVisible(false);
    control->setEventsEnabled(false);
    if (label != nullptr)
        label->setVisible(false);
    return control;
}

CursorTextFieldNode* IndicatorSettingBase::addCycleInput(const char* labelKey, const Size& size, const Vec2& position,
                                                         bool shown)
{
    CursorTextFieldNode* input = CursorTextFieldNode::create(size);
    if (input == nullptr)
        return nullptr;
    // Only a field of this class gets the popup as owner and, with kLeadingZeros, the Digits mode;
    // another field is left as created.
    if (auto* field = dynamic_cast<CCCursorTextField*>(input->getTextField())) {
        field->setOwner(this);
        if (m_layout.flags & kLeadingZeros)
            field->setInputMode(Digits);
    }
    return placeControl(input, labelKey, position, kFrontZ, shown);
}

SelectColorNode* IndicatorSettingBase::addColorChoice(const std::string& labelKey, const Size& size,
                                                      const Vec2& position, int z, bool shown)
{
    return placeControl(SelectColorNode::create(size, nullptr), labelKey.c_str(), position, z, shown);
}

SelectLineWidthNode* IndicatorSettingBase::addWidthChoice(const std::string& labelKey, const Size& size,
                                                          const Vec2& position, int z, bool shown)
{
    return placeControl(SelectLineWidthNode::create(size, nullptr), labelKey.c_str(), position, z, shown);
}

Sprite* IndicatorSettingBase::addSeparator(const Vec2& position, float width, float height)
{
    Sprite* line = Sprite::create();
    if (line == nullptr)
        return nullptr;
    line->setTextureRect(Rect(0, 0, width, height));
    line->setAnchorPoint(Vec2::ZERO);
    line->setColor(skinColour(11));
    line->setPosition(position);
    addChild(line, kFrontZ);
    return line;
}

LangLabelTTF* IndicatorSettingBase::addLabel(const std::string& key, const Vec2& position)
{
    LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (label == nullptr)
        return nullptr;
    label->setPosition(position);
    addChild(label);
    return label;
}

// The null tests let this run before addButtons has made the buttons.
void IndicatorSettingBase::applySkin()
{
    PopuPanelBase::applySkin();
    if (m_resetButton != nullptr)
        m_resetButton->setImageColor(skinColour(4));
    if (m_cancelButton != nullptr)
        m_cancelButton->setImageColor(skinColour(3));
}

// ---- showing and closing

Vec2 IndicatorSettingBase::windowCentre() const
{
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    // Cut to whole coordinates: a window 1365 wide gives x 682.
    return Vec2(std::trunc(window.width / 2), std::trunc(window.height / 2));
}

// A new call replaces a move that is still waiting or running, so the delay starts again and moves
// do not pile up. The target is computed now, so a window resized during the wait needs another
// call.
void IndicatorSettingBase::recenter()
{
    stopActionByTag(kRecenterActionTag);
    Action* move = Sequence::create(DelayTime::create(0.4f), MoveTo::create(0.1f, windowCentre()));
    move->setTag(kRecenterActionTag);
    runAction(move);
}

void IndicatorSettingBase::showPanel()
{
    PopuPanelBase::showPanel();
    scheduleUpdate();
}

// Works once, as m_closing is not reset: a further call during the 0.1 s returns at once and no
// second removal is queued.
void IndicatorSettingBase::hidePanel()
{
    if (m_closing)
        return;
    m_closing = true;
    unscheduleUpdate();
    PopuPanelBase::hidePanel();
    // With both links cleared a later applySettings does nothing, which is why onButtonClick
    // applies before it hides.
    m_indicator = nullptr;
    m_chartWindow = nullptr;
    runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
}

// Without a chart window, as in edit mode, there is nothing to watch and the answer is false. The
// registry search compares addresses only, so a destroyed window is caught before isInUse and
// getParent would dereference it; keep the tests in this order.
bool IndicatorSettingBase::chartWindowGone() const
{
    if (m_chartWindow == nullptr)
        return false;
    const std::vector<ChartWindow*>& panes = ChartWindow::registry();
    return std::find(panes.begin(), panes.end(), m_chartWindow) == panes.end() || !m_chartWindow->isInUse() ||
           m_chartWindow->getParent() == nullptr;
}

// As above, exists must answer before getParent touches the pointer. An indicator that exists but
// has been taken out of its parent also counts as gone.
bool IndicatorSettingBase::indicatorGone() const
{
    return m_indicator != nullptr && (!IndicatorBase::exists(m_indicator) || m_indicator->getParent() == nullptr);
}

void IndicatorSettingBase::update(float)
{
    if (chartWindowGone() || indicatorGone())
        hidePanel();
}

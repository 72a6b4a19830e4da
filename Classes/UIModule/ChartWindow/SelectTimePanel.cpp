/*
 * Lets the user pick a chart period from a grid of buttons. initPicker makes a button for each id
 * in kColumns, and that id is at once the button's tag, the end of its caption key and the value
 * given to the chart, so no lookup table is needed. showFor binds the window that a later click
 * acts on and marks its current period. onChoice then applies the tag to that window, renames the
 * bottom panel's button and hides the picker.
 */
#include "Classes/UIModule/ChartWindow/SelectTimePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <string>

using namespace engine;

const std::array<std::vector<int>, 3> SelectTimePanel::kColumns = {{
    {10, 11, 12, 13, 15, 3},
    {16, 17, 19, 20, 21},
    {6, 7, 8, 9},
}};

namespace {

constexpr int kNoShowAnimation = 0;
constexpr int kPanelSkinSlot = 7;
constexpr int kHighlightSkinSlot = 8;
constexpr int kFrameSkinSlot = 16;
constexpr uint8_t kButtonOpacity = 100;
constexpr int kCaptionZ = 1;
// In points of scale 1.
constexpr float kTitleHeight = 30;
// Three columns take 300 points of width, and the longest, of six rows, ends 30 + 6 * 40 = 270
// points below the top. A button of 90 by 36 leaves gaps of 10 points across and 4 down.
constexpr float kCellWidth = 100;
constexpr float kCellHeight = 40;
constexpr float kButtonWidth = 90;
constexpr float kButtonHeight = 36;
constexpr float kCaptionFontSize = 14;

// The language key of a period, timeType10 for id 10. Caption and bottom panel both use it, so
// they name a period alike.
std::string periodKey(int period)
{
    return "timeType" + std::to_string(period);
}

}  // namespace

SelectTimePanel* SelectTimePanel::create(const Color3B& colour, const Size& size)
{
    auto* picker = new SelectTimePanel();
    return autoreleasedIf(picker, picker->initPicker(colour, size));
}

bool SelectTimePanel::initPicker(const Color3B& colour, const Size& size)
{
    if (!initTitled(colour, size, "timeType"))
        return false;
    setShowType(kNoShowAnimation);
    const ButtonPriority priority(*this, 2);
    for (int column = 0; column < int(kColumns.size()); ++column)
        for (int row = 0; row < int(kColumns[size_t(column)].size()); ++row)
            if (!addPeriodButton(kColumns[size_t(column)][size_t(row)], column, row))
                return false;
    sortChoices();
    applySkin();
    return true;
}

bool SelectTimePanel::addPeriodButton(int period, int column, int row)
{
    const float s = Quorvan::UIScale;
    const Size size(kButtonWidth * s, kButtonHeight * s);
    const Color3B& panel = SkinDataBase::getCurColor(kPanelSkinSlot);
    PanelButton* button = PanelButton::createColorFrame(panel, panel, size);
    if (button == nullptr || !button->addBorder(SkinDataBase::getCurColor(kHighlightSkinSlot), size))
        return false;
    button->setTextOpacity(kButtonOpacity);
    button->setImageOpacity(kButtonOpacity);
    // The centre of the cell, counted down from the title because y grows upwards. At scale 1,
    // column 2 and row 3 give x = 2.5 * 100 = 250 and y = height - 30 - 3.5 * 40 = height - 170.
    const Vec2 centre((float(column) + 0.5f) * kCellWidth * s,
                      getContentSize().height - kTitleHeight * s - (float(row) + 0.5f) * kCellHeight * s);
    if (!addChoice(button, period, Vec2(0.5f, 0.5f), centre))
        return false;
    LangLabelTTF* caption = LangLabelTTF::create(periodKey(period), Quorvan::MainFontFile, kCaptionFontSize * s);
    if (caption == nullptr)
        return false;
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption, kCaptionZ, kCaptionTag);
    addLabel(caption);
    return true;
}

void SelectTimePanel::showFor(ChartWindow* window)
{
    showPanel();
    setTarget(window);
    // The ids in kColumns are all positive, so -1 matches no button.
    markChoice(window != nullptr ? window->getChartPeriod() : -1);
}

void SelectTimePanel::centerInWindow(int width, int height)
{
    if (isVisible())
        hidePanel();
    else
        ChartOptionPanel::centerInWindow(width, height);
}

void SelectTimePanel::applySkin()
{
    ChartOptionPanel::applySkin();
    const std::vector<PanelButton*>& buttons = getChoiceButtons();
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kHighlightSkinSlot), 1);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kPanelSkinSlot), 2);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kFrameSkinSlot), 3);
}

void SelectTimePanel::onChoice(PanelButton* button)
{
    ChartWindow* window = getTarget();
    // Without a bound window the click does nothing and the picker stays open.
    if (window == nullptr)
        return;
    const int period = button->getTag();
    window->setChartPeriod(period);
    if (ChartBottomPanel* bottom = window->getBottomPanel())
        bottom->setLastButtonText(periodKey(period));
    hidePanel();
}

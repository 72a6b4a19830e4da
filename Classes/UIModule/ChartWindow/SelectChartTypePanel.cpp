/*
 * Lets the user change a chart window's type from a column of buttons built out of kTypeLooks. A
 * type is an index into that table, and its button's tag is one higher, so code going between tags
 * and types adds or subtracts one. showFor sets the target window that onChoice, onHover and
 * showTip work from; without one, a press does nothing and no tip shows. The type itself is kept
 * by the window, and this panel asks for it whenever it needs it.
 */
#include "Classes/UIModule/ChartWindow/SelectChartTypePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

struct TypeLook {
    const char* label;
    const char* image;
    const char* tip;
};

// The position in the table is the number handed to setChartType, so reordering the entries would
// make buttons apply the wrong type.
constexpr TypeLook kTypeLooks[SelectChartTypePanel::kTypes] = {
    {"candlesticks", "chartType_sel_0.png", "candlesticksInfo"},
    {"line", "chartType_sel_1.png", "lineInfo"},
    {"area", "chartType_sel_2.png", "areaInfo"},
    {"bars", "chartType_sel_3.png", "barsInfo"},
};

constexpr int kSwallowAllInput = 1;
constexpr int kTextSkinSlot = 5;
constexpr int kPanelSkinSlot = 7;
constexpr int kHighlightSkinSlot = 8;
// In points of scale 1.
constexpr float kTitleHeight = 30;
constexpr float kTipFontSize = 14;
constexpr float kTipX = 165;
constexpr float kTipTop = 40;
constexpr float kButtonWidth = 140;
constexpr float kButtonHeight = 40;
constexpr float kRowHeight = 50;
constexpr float kButtonX = 5;
constexpr float kLabelX = 60;
constexpr float kLabelFontSize = 11;
constexpr float kTipMargin = 30;

// Guards the index into kTypeLooks; callers pass -1 for "no type".
bool isType(int type)
{
    return type >= 0 && type < SelectChartTypePanel::kTypes;
}

}  // namespace

SelectChartTypePanel* SelectChartTypePanel::create(const Color3B& colour, const Size& size)
{
    auto* picker = new SelectChartTypePanel();
    return autoreleasedIf(picker, picker->init(colour, size));
}

bool SelectChartTypePanel::init(const Color3B& colour, const Size& size)
{
    if (!initTitled(colour, size, "chartType"))
        return false;
    const float s = Quorvan::UIScale;
    setSwallowMode(kSwallowAllInput);
    m_tip = Label::create("", Quorvan::MainFontFile, kTipFontSize * s);
    if (m_tip == nullptr)
        return false;
    // The tip gets the width right of the buttons: a panel 400 wide at scale 1 leaves 230, from x
    // 165 to 395. The top-left anchor below keeps the first line in place however long the text
    // is.
    m_tip->setDimensions(size.width - kButtonWidth * s - kTipMargin * s, 0);
    m_tip->setAnchorPoint(Vec2(0, 1));
    m_tip->setPosition(kTipX * s, size.height - kTipTop * s);
    m_tip->setVisible(false);
    addChild(m_tip);
    for (int index = 0; index < kTypes; ++index)
        if (!addTypeButton(index))
            return false;
    // Comes last because it colours the buttons and separators that exist when it runs.
    applySkin();
    return true;
}

bool SelectChartTypePanel::addTypeButton(int index)
{
    const float s = Quorvan::UIScale;
    const float h = getContentSize().height;
    const TypeLook& look = kTypeLooks[index];
    PanelButton* button = PanelButton::createWithFiles(look.image, look.image, SkinDataBase::getCurColor(kHighlightSkinSlot),
                                                       Size(kButtonWidth * s, kButtonHeight * s));
    // Centre of the row, counted down from the title. At scale 1 and a height of 300, index 0
    // gives y 245 and index 1 gives 195; a button 40 high leaves 5 free above and below in its row
    // of 50.
    const Vec2 at(kButtonX * s, h - (float(index) + 0.5f) * kRowHeight * s - kTitleHeight * s);
    if (!addChoice(button, index + 1, Vec2(0, 0.5f), at))
        return false;
    button->setImagePositionRatio(0.2f, 0.5f);
    button->hoverCallback = [this](PanelButton* hovered) { onHover(hovered); };
    LangLabelTTF* label = LangLabelTTF::create(look.label, Quorvan::MainFontFile, kLabelFontSize * s);
    Sprite* separator = Sprite::create();
    if (label == nullptr || separator == nullptr)
        return false;
    label->setAnchorPoint(Vec2(0, 0.5f));
    // Relative to the button, as the label is its child: past the image, at half the button's
    // height.
    label->setPosition(kLabelX * s, button->getContentSize().height / 2);
    button->addChild(label);
    addLabel(label);
    separator->setTextureRect(Rect(0, 0, button->getContentSize().width + 10 * s, 1 * s));
    separator->setAnchorPoint(Vec2::ZERO);
    // The row's upper edge: with the same height of 300, 270 for index 0 and 220 for index 1.
    separator->setPosition(0, h - float(index) * kRowHeight * s - kTitleHeight * s);
    addChild(separator, 0, kFirstSeparatorTag + index);
    return true;
}

void SelectChartTypePanel::showFor(ChartWindow* window)
{
    showPanel();
    // Must come before showTip, which shows nothing while there is no target.
    setTarget(window);
    // Without a window the type is -1, which makes the marked tag 0, a tag that no type button
    // has.
    const int type = window != nullptr ? window->getChartType() : -1;
    markChoice(type + 1);
    showTip(type);
}

void SelectChartTypePanel::hidePanel()
{
    ChartOptionPanel::hidePanel();
    // Hides the tip, so that an old one is not still visible when the picker opens again.
    showTip(-1);
    SettingData::getInstance()->saveWindowsLayout();
}

void SelectChartTypePanel::applySkin()
{
    ChartOptionPanel::applySkin();
    for (PanelButton* button : getChoiceButtons()) {
        button->setLabelColor(SkinDataBase::getCurColor(kHighlightSkinSlot));
        button->setImageColor(SkinDataBase::getCurColor(kTextSkinSlot));
    }
    // Separators are looked up by tag and missing ones skipped, so this also works before they
    // have been added.
    for (int index = 0; index < kTypes; ++index)
        if (Node* separator = getChildByTag(kFirstSeparatorTag + index))
            separator->setColor(SkinDataBase::getCurColor(kPanelSkinSlot));
}

std::string SelectChartTypePanel::tipText(const std::string& key)
{
    const LangData* entry = LanguageDataBase::getLangDataWarned(key);
    // Empty text when the lookup finds no entry at all.
    return entry != nullptr ? entry->getText() : std::string();
}

void SelectChartTypePanel::onChoice(PanelButton* button)
{
    ChartWindow* window = getTarget();
    if (window == nullptr)
        return;
    // Back from tag to type: tag 3 is type 2, the area chart.
    const int chosen = button->getTag() - 1;
    const int current = window->getChartType();
    // Picking the current type again neither logs nor touches the chart, but still closes the
    // picker.
    if (chosen != current) {
        APPLOG(applog::LOG_LEVEL_INFO, "change chart type:%d -> %d", current, chosen);
        markChoice(chosen + 1);
        window->setChartType(chosen);
    }
    hidePanel();
}

void SelectChartTypePanel::setMarked(PanelButton* button, bool marked)
{
    button->setHoverLocked(marked);
}

void SelectChartTypePanel::onHover(PanelButton* button)
{
    // Handles both directions: entering a button shows that type's tip, leaving it brings back the
    // tip of the window's current type.
    if (button->isHovered())
        showTip(button->getTag() - 1);
    else
        showTip(getTarget() != nullptr ? getTarget()->getChartType() : -1);
}

void SelectChartTypePanel::showTip(int type)
{
    const bool shown = getTarget() != nullptr && isType(type);
    m_tip->setVisible(shown);
    // The text is looked up at each showing rather than kept, so a change of language takes effect
    // the next time a tip is shown.
    if (shown)
        m_tip->setString(tipText(kTypeLooks[type].tip));
}

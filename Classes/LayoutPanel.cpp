/*
 * Builds the layout picker as a grid of icon buttons with a caption at the left of each group of
 * rows, and passes the choice to the main scene. Places are worked out from the popup's top left
 * in unscaled points, then scaled and flipped, because the engine's y runs upwards. A click closes
 * the picker and calls setLayout; the frame around the current layout moves only through
 * selectItem.
 */
#include "Classes/LayoutPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <iterator>

using namespace engine;

namespace {

// The order is the order of the rows from the top; the number of keys also sets how many
// separators are drawn.
constexpr const char* kRowKeys[] = {"1chart", "2chart", "3chart", "4chart", "otherChart"};
constexpr int kLastRow = int(std::size(kRowKeys)) - 1;
constexpr int kTextSkinSlot = 5;
constexpr int kHighlightSkinSlot = 8;
constexpr uint8_t kSeparatorOpacity = 30;
// Ids from 3 on stand in rows of five.
constexpr int kFirstGridId = 3;
constexpr int kGridColumns = 5;
// In points of scale 1.
constexpr float kFontSize = 14;
constexpr float kStep = 50;
constexpr float kFirstX = 120;
constexpr float kFirstY = 55;
constexpr float kLabelX = 45;
constexpr float kButtonSize = 50;

// The centre of the layout's button, measured from the popup's top left
// (y downwards), in points of scale 1.
Vec2 buttonPlace(int id)
{
    // Id 0 stands alone at (120, 55); ids 1 and 2 share the second row at (120, 105) and (170,
    // 105).
    if (id < kFirstGridId)
        return Vec2(kFirstX + (id == 2 ? kStep : 0), kFirstY + (id == 0 ? 0 : kStep));
    // The grid starts at the third row, hence the 2 added below. Id 9 is cell 6, so column 1 and
    // grid row 1, which gives (170, 205).
    const int cell = id - kFirstGridId;
    return Vec2(kFirstX + float(cell % kGridColumns) * kStep, kFirstY + float(cell / kGridColumns + 2) * kStep);
}

}  // namespace

LayoutPanel* LayoutPanel::create(const Color3B& colour, const Size& size)
{
    auto* picker = new LayoutPanel();
    return autoreleasedIf(picker, picker->initPicker(colour, size));
}

bool LayoutPanel::initPicker(const Color3B& colour, const Size& size)
{
    if (!initTitled(colour, size, "chart") || !addRowLabels())
        return false;
    addSeparators();
    // A named object lasts until the function returns, so it is alive while the loop makes all the
    // buttons.
    const ButtonPriority priority(*this, 2);
    for (int id = 0; id < kLayouts; ++id)
        if (!addLayoutButton(id))
            return false;
    // Colours go on last because applySkin works on the list of buttons already added.
    applySkin();
    return true;
}

bool LayoutPanel::addRowLabels()
{
    const float s = Quorvan::UIScale;
    const float h = getContentSize().height;
    for (int row = 0; row < int(std::size(kRowKeys)); ++row) {
        LangLabelTTF* label = LangLabelTTF::create(kRowKeys[row], Quorvan::MainFontFile, kFontSize * s);
        if (label == nullptr)
            return false;
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The last label stands for the last two rows of buttons.
        const float middle = float(row) * kStep + kFirstY + (row == kLastRow ? kStep / 2 : 0);
        label->setPosition(kLabelX * s, h - middle * s);
        addChild(label);
        addLabel(label);
    }
    return true;
}

void LayoutPanel::addSeparators()
{
    const float s = Quorvan::UIScale;
    const float h = getContentSize().height;
    // Between the labels' rows.
    for (int i = 1; i <= kLastRow; ++i) {
        Sprite* line = Sprite::create();
        if (line == nullptr)
            return;
        line->setTextureRect(Rect(0, 0, getContentSize().width, 1 * s));
        line->setOpacity(kSeparatorOpacity);
        line->setAnchorPoint(Vec2(0, 0.5f));
        // Each line lies halfway between two rows: for i = 1 it is 55 - 25 + 50 = 80, between the
        // rows at 55 and 105.
        line->setPosition(0, h - (kFirstY - kStep / 2 + float(i) * kStep) * s);
        addChild(line);
    }
}

bool LayoutPanel::addLayoutButton(int id)
{
    const float s = Quorvan::UIScale;
    char name[32];
    // The file names count from 1: id 0 loads icon_layout_01.png and id 22 loads
    // icon_layout_23.png.
    std::snprintf(name, sizeof name, "icon_layout_%02d.png", id + 1);
    PanelButton* button = PanelButton::createSingleImage(name, SkinDataBase::getCurColor(kHighlightSkinSlot),
                                                         Size(kButtonSize * s, kButtonSize * s));
    if (button == nullptr)
        return false;
    // The normal image shows at 0.6 of it.
    button->setImageOpacity(255);
    // The icon in the middle of the frame, which is the hit area.
    button->setImagesPosition(Vec2(kButtonSize * s / 2, kButtonSize * s / 2));
    const Vec2 place = buttonPlace(id);
    return addChoice(button, id, Vec2(0.5f, 0.5f), Vec2(place.x * s, getContentSize().height - place.y * s));
}

void LayoutPanel::selectItem(int index)
{
    // A negative index is refused too, so a selection can be moved but not cleared here.
    if (index == m_selectedIndex || index < 0 || index >= int(getChoiceButtons().size()))
        return;
    markChoice(index);
    m_selectedIndex = index;
}

void LayoutPanel::applySkin()
{
    ChoicePanel::applySkin();
    const std::vector<PanelButton*>& buttons = getChoiceButtons();
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kHighlightSkinSlot), 3);
    PanelButton::colorButtons(buttons, SkinDataBase::getCurColor(kTextSkinSlot), 4);
}

void LayoutPanel::onChoice(PanelButton* button)
{
    // The button's tag is its layout id. m_selectedIndex is only compared here and keeps its
    // value.
    const int id = button->getTag();
    APPLOG(applog::LOG_LEVEL_INFO, "LayoutPanel callback:%d", id);
    WorldScene* world = WorldScene::exists() ? WorldScene::getInstance() : nullptr;
    // The current layout again leaves a full-screen pane; else nothing.
    if (id == m_selectedIndex && (world == nullptr || !world->isFullScreen()))
        return;
    // The picker closes even when there is no main scene to take the layout.
    hidePanel();
    if (world != nullptr)
        world->setLayout(id, true);
}

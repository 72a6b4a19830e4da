/*
 * Runs a popup that stores the bound chart pane's layout under a typed name. The base class
 * supplies the panel, the list and the buttons; this code adds the name row and turns input on and
 * off as the popup shows and hides. A press on OK goes from onButton either straight to save or,
 * when the name is in use, through askReplace, whose dialog calls save once the user agrees. The
 * settings decide whether the template is stored, and only then does the popup close by itself.
 */
#include "Classes/UIModule/ChartWindow/StockLayoutInfoPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Ref.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kFieldWidth = 230;
constexpr float kFieldHeight = 30;

}  // namespace

StockLayoutInfoPanel* StockLayoutInfoPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new StockLayoutInfoPanel();
    return autoreleasedIf(panel, panel->init(colour, size));
}

bool StockLayoutInfoPanel::init(const Color3B& colour, const Size& size)
{
    // The size comes with the interface scale in it while the layout's positions are unscaled, so
    // the scale is divided out first: a width of 600 at a scale of 2 gives 300, which puts the
    // first position at x = 250.
    const float width = size.width / Quorvan::UIScale;
    const Layout layout{"stockLayoutNew", "ok", Vec2(width - 50, 30), Vec2(10, 70), Vec2(50, 70)};
    if (!initLayoutPanel(colour, size, layout, false) || !addNameRow())
        return false;
    // Has to follow addNameRow, so that the field's background and frame are there to be coloured.
    applySkin();
    return true;
}

// False as soon as the caption, the frame or the field cannot be made, which fails init as well.
bool StockLayoutInfoPanel::addNameRow()
{
    const float s = Quorvan::UIScale;
    const Size size = getContentSize();
    Node* row = Node::create();
    row->setContentSize(Size(size.width - 20 * s, 55 * s));
    row->setPosition(10 * s, size.height - 90 * s);
    addChild(row, 2, kNameRowTag);
    if (addCaption(row, "tName", Vec2(60 * s, 25 * s), Vec2(1, 0.5f)) == nullptr)
        return false;

    const Size box(kFieldWidth * s, kFieldHeight * s);
    // The background, the frame and the field all sit on this point, stacked in that order. At a
    // scale of 1 it is x = 80 + 115 = 195, so the box begins 20 points after the caption's anchor
    // at 60.
    const Vec2 middle(80 * s + box.width / 2, 25 * s);
    m_fieldBackground = Sprite::create();
    m_fieldBackground->setTextureRect(Rect(0, 0, box.width, box.height));
    m_fieldBackground->setPosition(middle);
    row->addChild(m_fieldBackground);
    m_fieldFrame = Scale9Sprite::createWithSpriteFrameName("rectLine.png");
    if (m_fieldFrame == nullptr)
        return false;
    m_fieldFrame->setPreferredSize(box);
    m_fieldFrame->setPosition(middle);
    row->addChild(m_fieldFrame, 1);
    // Slightly smaller than the box, which keeps the text off the frame.
    m_field = CCCursorTextField::create("", Quorvan::MainFontFile, kFontSize * s,
                                        Size(box.width - 10 * s, box.height - 5 * s));
    if (m_field == nullptr)
        return false;
    m_field->setMaxLength(kMaxNameLength);
    m_field->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_field->setPosition(middle);
    row->addChild(m_field, 2);
    return true;
}

void StockLayoutInfoPanel::showPanel()
{
    LayoutTemplatePanel::showPanel();
    // Filled at each showing, so templates added or removed since the last one are accounted for.
    fillList();
    m_field->setTouchEnabled(true);
    getList()->setTouchEnabled(true);
}

void StockLayoutInfoPanel::hidePanel()
{
    // Closed before the popup goes, so that typing does not carry on into a hidden field.
    m_field->closeIME();
    m_field->setTouchEnabled(false);
    LayoutTemplatePanel::hidePanel();
}

// The close button and the bottom button act; another tag only plays the sound.
void StockLayoutInfoPanel::onButton(PanelButton* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (sender == nullptr)
        return;
    if (sender->getTag() == kClose) {
        hidePanel();
        return;
    }
    if (sender->getTag() != kBottom)
        return;
    const std::string name = m_field->getString();
    if (name.empty()) {
        showChartNotice("nameNilErr");
        return;
    }
    const std::vector<ChartLayoutTemplate>& templates = SettingData::getInstance()->getWindowTemplates();
    // Only an exact match counts as taken, so names that differ in case are different templates.
    const bool taken = std::any_of(templates.begin(), templates.end(),
                                   [&](const ChartLayoutTemplate& record) { return record.code == name; });
    if (taken)
        askReplace(name);
    else
        save(name, false);
}

// replace is true only on the way back from askReplace. The field is emptied before the result is
// looked at, so after a refused save the popup stays open and the name has to be typed again.
void StockLayoutInfoPanel::save(const std::string& name, bool replace)
{
    const bool saved = SettingData::getInstance()->addWindowTemplate(name, getChartWindow(), true, replace);
    m_field->setString("");
    if (saved)
        hidePanel();
}

// The name is captured by value because the answer comes after this call has returned and the
// caller's string is gone. A button other than the right one saves nothing.
void StockLayoutInfoPanel::askReplace(const std::string& name)
{
    DirectorServices* director = getDirectorServices();
    Scene* scene = director != nullptr ? director->getRunningScene() : nullptr;
    const float s = Quorvan::UIScale;
    MessagePanel* dialog = MessagePanel::create(SkinDataBase::getCurColor(7), Size(300 * s, 200 * s), "overTempSameName", "cancel", "ok",
                                                this, [this, name](MessagePanel*, int tag) {
                                                    if (tag == MessagePanel::kRightTag)
                                                        save(name, true);
                                                });
    // With no scene to carry the question nothing is saved, and the typed name stays in the field.
    if (scene == nullptr || dialog == nullptr)
        return;
    // Removal goes through a delayed action, so the dialog still exists when its own callback
    // returns.
    dialog->setCloseCallback([dialog] {
        dialog->runAction(Sequence::createWithTwoActions(DelayTime::create(kDialogRemoveDelay), RemoveSelf::create()));
    });
    scene->addChild(dialog, kDialogZOrder);
    const Size window = director->getWinSizeForView(nullptr);
    dialog->centerInWindow(int(window.width), int(window.height));
    dialog->showPanel();
}

void StockLayoutInfoPanel::applySkin()
{
    // The background and the frame are null until addNameRow has made them; a call before that
    // reaches the base class alone.
    LayoutTemplatePanel::applySkin();
    if (m_fieldBackground != nullptr) {
        m_fieldBackground->setColor(SkinDataBase::getCurColor(6));
        m_fieldBackground->setOpacity(255);
    }
    if (m_fieldFrame != nullptr)
        m_fieldFrame->setColor(SkinDataBase::getCurColor(7));
}

/*
 * Edits a drawing's text in a multi-line field and writes it back when OK is pressed. The panel is
 * built once and reused: setDrawingText binds a drawing and loads its text, showPanel turns the
 * input on, and either button ends in hidePanel, which drops the drawing again. Binding therefore
 * has to be repeated before each show. Both buttons share onButton, which tells them apart by tag,
 * and the drawing pointer is borrowed, so the drawing must stay alive while it is bound.
 */
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kFieldZ = 100;

}  // namespace

InputDrawingTextPanel* InputDrawingTextPanel::create(const Size& size)
{
    auto* panel = new InputDrawingTextPanel();
    return autoreleasedIf(panel, panel->initInput(size));
}

bool InputDrawingTextPanel::initInput(const Size& size)
{
    if (!initPanel(SkinDataBase::getInstance()->getCurSkinColor()[7], size, false))
        return false;
    setMaskShown(false);
    // The panel closes through its buttons and not by itself, so text being typed is not lost that
    // way.
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    setDraggable(true);

    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    LangLabelTTF* title = LangLabelTTF::create("pleaseInputText", Quorvan::MainFontFile, kFontSize * scale);
    if (!title)
        return false;
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(20 * scale, h - 25 * scale);
    addChild(title);
    m_title = title;

    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!frame)
        return false;
    frame->setContentSize(Size(w - 20 * scale, 260 * scale));
    frame->setPosition(w / 2, h / 2 + 10 * scale);
    addChild(frame);
    m_frame = frame;

    m_textField = createFieldOver(frame, kFontSize * scale);
    if (!m_textField)
        return false;
    m_textField->setMaxLines(kMaxLines);
    m_textField->maxLength = kMaxLength;
    m_textField->setOwner(this);
    addChild(m_textField, kFieldZ);

    const auto onClick = [this](PanelButton* sender) { onButton(sender); };
    // Filled in by the cancel button's create call, so that applySkin can colour the caption
    // later.
    LangLabelTTF* cancelCaption = nullptr;
    m_okButton = InputPopupButtons::create(this, kOkTag, Vec2(0.75f * w, 30 * scale), "ok", onClick);
    m_cancelButton =
        InputPopupButtons::create(this, kCancelTag, Vec2(0.25f * w, 30 * scale), "cancel", onClick, &cancelCaption);
    if (!m_okButton || !m_cancelButton)
        return false;
    // OK is coloured once here, whereas applySkin colours the cancel button each time it runs.
    const Color3B& black = SkinDataBase::getInstance()->getCurSkinColor()[0];
    m_okButton->setNormalImageColor(black);
    m_okButton->setSelectedImageColor(black);
    m_skinLabels.push_back(cancelCaption);

    // All the parts exist by now, so the applySkin that follows reaches each of them.
    addShadowFrame();
    applySkin();
    return true;
}

void InputDrawingTextPanel::setDrawingText(WidgetTextDrawing* drawing)
{
    m_drawing = drawing;
    // With a null drawing the field keeps the text it had.
    if (drawing)
        m_textField->replaceText(drawing->getText());
}

void InputDrawingTextPanel::setInputEnabled(bool enabled)
{
    m_okButton->setTouchEnabled(enabled);
    m_cancelButton->setTouchEnabled(enabled);
    m_textField->setTouchEnabled(enabled);
}

void InputDrawingTextPanel::showPanel()
{
    setInputEnabled(true);
    m_textField->openIME();
    PopuPanelBase::showPanel();
}

void InputDrawingTextPanel::hidePanel()
{
    // Input goes off before the panel hides, so neither a button nor the field can be used on a
    // panel that is closing.
    setInputEnabled(false);
    m_textField->closeIME();
    // From here a button press changes no drawing until setDrawingText binds one again.
    m_drawing = nullptr;
    PopuPanelBase::hidePanel();
}

// The tag picks the branch: OK stores the text, cancel only notifies the drawing. With no drawing
// bound, either button just closes the panel.
void InputDrawingTextPanel::onButton(PanelButton* sender)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!sender)
        return;
    if (m_drawing) {
        if (sender->getTag() == kOkTag) {
            m_drawing->setText(m_textField->getString());
            const Vec2& tip = m_textField->getPasteTipPosition();
            // The casts drop the fraction: a tip at 12.9 is stored as 12.
            m_drawing->setStoredValues(int32_t(tip.x), int32_t(tip.y));
            // Reported after the text and the values are both in the drawing, so whoever reacts
            // finds them complete.
            m_drawing->setToolsChanged();
        } else if (sender->getTag() == kCancelTag) {
            m_drawing->onTextEditCancelled();
        }
    }
    // Has to come last, because it clears m_drawing.
    hidePanel();
}

// The tests for null let this run while the panel is only partly built.
void InputDrawingTextPanel::applySkin()
{
    PopuPanelBase::applySkin();
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    for (Label* label : m_skinLabels)
        label->setColor(skin[5]);
    if (m_title)
        m_title->setColor(skin[5]);
    if (m_frame)
        m_frame->setColor(skin[8]);
    if (m_cancelButton)
        m_cancelButton->setImageColor(skin[14]);
}

/*
 * Asks for one line of text with a live character counter, and hands the panel to a callback on
 * OK. The field's edit callback refreshes the counter as the user types. On OK the optional
 * checkCallback sees the text first and can keep the panel open; otherwise the confirm callback
 * runs and the panel hides. Each panel serves once: hidePanel also schedules its removal from the
 * parent, so an opener must not keep the pointer afterwards. If the opener goes away first,
 * onOpenerGone drops both callbacks.
 */
#include "Classes/UIModule/GeneralModule/InputPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/StringUtils.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr float kFontSize = 14;
constexpr int kFrontZ = 100;

std::string counterText(int typed, int maxLength)
{
    char text[32];
    // Two 32-bit numbers and the slash need at most 24 bytes with the terminator, so 32 cannot
    // truncate.
    std::snprintf(text, sizeof text, "%d/%d", typed, maxLength);
    return text;
}

}  // namespace

InputPanel* InputPanel::create(const Size& size, const std::string& titleKey, int maxLength,
                               const ConfirmCallback& confirm)
{
    auto* panel = new InputPanel();
    return autoreleasedIf(panel, panel->initInput(size, titleKey, maxLength, confirm));
}

bool InputPanel::initInput(const Size& size, const std::string& titleKey, int maxLength,
                           const ConfirmCallback& confirm)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (!initPanel(skin[8], size, false))
        return false;
    // An unfinished entry ends only through a button or an explicit hidePanel.
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    setDraggable(true);
    m_maxLength = maxLength;
    m_confirm = confirm;

    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    LangLabelTTF* title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, kFontSize * scale);
    if (!title)
        return false;
    title->setPosition(w / 2, h - 30 * scale);
    title->setColor(skin[5]);
    addChild(title);

    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    if (!frame)
        return false;
    frame->setContentSize(Size(w - 20 * scale, 40 * scale));
    frame->setPosition(w / 2, 0.6f * h);
    frame->setColor(skin[6]);
    addChild(frame);

    m_textField = createFieldOver(frame, kFontSize * scale);
    if (!m_textField)
        return false;
    // Pairs with the single-line frame: a newline is refused, so the text stays one line.
    m_textField->setNewlineRefused(true);
    // The same limit goes to the field and, through m_maxLength, to the counter's right-hand
    // number.
    m_textField->maxLength = maxLength;
    m_textField->setTouchEnabled(true);
    m_textField->setKeyCallback(Edited, [this](CCCursorTextField*) { updateCounter(); });
    m_textField->setOwner(this);
    addChild(m_textField, kFrontZ);
    m_textField->openIME();

    m_counter = Label::create(counterText(0, maxLength), Quorvan::MainFontFile, kFontSize * scale);
    if (!m_counter)
        return false;
    m_counter->setColor(skin[10]);
    // Anchored at its bottom right corner, so the counter grows to the left when 9/20 becomes
    // 10/20.
    m_counter->setAnchorPoint(Vec2(1, 0));
    m_counter->setPosition(260 * scale, frame->getPositionY() - 50 * scale);
    addChild(m_counter, kFrontZ);

    // One handler serves both buttons and tells them apart by tag.
    const auto onClick = [this](PanelButton* sender) { onButton(sender); };
    PanelButton* ok = InputPopupButtons::create(this, kOkTag, Vec2(0.75f * w, 30 * scale), "ok", onClick);
    PanelButton* cancel = InputPopupButtons::create(this, kCancelTag, Vec2(0.25f * w, 30 * scale), "cancel", onClick);
    if (!ok || !cancel)
        return false;
    ok->setImageColor(skin[4]);
    cancel->setImageColor(skin[14]);
    return true;
}

std::string InputPanel::getText() const { return m_textField->getString(); }

// Counts characters and not bytes: "né" is 3 bytes in UTF-8 but shows as 2.
void InputPanel::updateCounter()
{
    // The characters typed: the caret's letters are not counted.
    m_counter->setString(counterText(int(StringUtils::getCharacterCountInUTF8String(m_textField->getString())),
                                     m_maxLength));
}

void InputPanel::onButton(PanelButton* sender)
{
    if (!sender)
        return;
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // A refusal returns before hidePanel, so the panel stays open with its text for the user to
    // correct. Cancel is not checked.
    if (sender->getTag() == kOkTag && checkCallback && !checkCallback(getText()))
        return;
    if (sender->getTag() == kOkTag && m_confirm)
        m_confirm(this);
    hidePanel();
}

// Serves both buttons and outside callers; the keyboard is closed first, while the field is still
// part of a shown panel.
void InputPanel::hidePanel()
{
    m_textField->closeIME();
    PopuPanelBase::hidePanel();
    // Removal waits for a short action because this is often called from a button's own click:
    // removing the panel at once could destroy the button and the panel while their code is still
    // running.
    runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([this] { removeFromParent(); })));
}

void InputPanel::onOpenerGone(bool insideOpener)
{
    // Both callbacks may refer to the opener, so they are dropped before the base class reacts.
    // Any later OK then only closes the panel.
    checkCallback = nullptr;
    m_confirm = nullptr;
    PopuPanelBase::onOpenerGone(insideOpener);
}

/*
 * Builds modal dialogs in five forms and carries the answer back to whoever asked. A static create
 * function runs its own init, which starts with initFrame and then adds texts and buttons; the
 * dialog is afterwards put into a scene and shown with showPanel. A click goes through onButton,
 * which hands the button's tag to the callback and then hides the panel. m_rightButton and
 * m_rightKey tie the building to the countdown, which locks that button for some seconds after
 * showing. The callback runs only while an owner is set, and the loss of the opener clears both.
 */
#include "Classes/UIModule/PopuPanel/MessagePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/InputPopupButtons.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/director/Director.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// This and the button and picture sizes below are in points of the interface scale and are
// multiplied by it where they are used.
constexpr float kFontSize = 14;
constexpr float kButtonWidth = 100;
constexpr float kButtonHeight = 35;
// Orders the children of a button, whereas the next two order the children of the panel: messages
// at the default 0, buttons at 5, a note's picture at 10.
constexpr int kCaptionZ = 1;
constexpr int kFrontZ = 5;
constexpr int kPictureZ = 10;
constexpr int kTopZ = 9999;
constexpr float kNotePictureWidth = 200;
constexpr float kNotePictureHeight = 100;
// Out of 255, so a locked button's caption is drawn at about 47 percent.
constexpr uint8_t kDisabledCaption = 120;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

}  // namespace

// The create functions share one pattern: a bare object is made and passed on together with the
// result of its init. An init therefore has to return false as soon as a part it needs is missing.
MessagePanel* MessagePanel::create(const Color3B& colour, const Size& size, const std::string& messageKey,
                                   const std::string& leftKey, const std::string& rightKey, Ref* owner,
                                   const Callback& callback)
{
    auto* dialog = new MessagePanel();
    return autoreleasedIf(dialog, dialog->initDialog(colour, size, messageKey, leftKey, rightKey, owner, callback));
}

MessagePanel* MessagePanel::createWithText(const Color3B& colour, const Size& size, const std::string& messageKey,
                                           const std::string& buttonKey, Ref* owner, const Callback& callback)
{
    auto* dialog = new MessagePanel();
    return autoreleasedIf(dialog, dialog->initWithText(colour, size, messageKey, buttonKey, owner, callback));
}

MessagePanel* MessagePanel::createTitled(const Color3B& colour, const Size& size, const std::string& titleKey,
                                         const std::string& messageKey, const std::string& leftKey,
                                         const std::string& rightKey, Ref* owner, const Callback& callback)
{
    auto* dialog = new MessagePanel();
    return autoreleasedIf(dialog,
                          dialog->initTitled(colour, size, titleKey, messageKey, leftKey, rightKey, owner, callback));
}

// The text and the detail are shown as given, unlike the keys taken by the functions above; only
// the two button captions are looked up in the language table.
MessagePanel* MessagePanel::createTradeConfirm(const Size& size, const std::string& text, const std::string& detail,
                                               Ref* owner, const Callback& callback)
{
    auto* dialog = new MessagePanel();
    return autoreleasedIf(dialog, dialog->initTradeConfirm(size, text, detail, owner, callback));
}

MessagePanel* MessagePanel::createWithNote(const Color3B& colour, const Size& size, const std::string& title,
                                           const std::string& imageUrl, const std::string& subText,
                                           const std::string& link, const Callback& callback)
{
    auto* dialog = new MessagePanel();
    return autoreleasedIf(dialog, dialog->initNote(colour, size, title, imageUrl, subText, link, callback));
}

MessagePanel* MessagePanel::showCentered(const std::string& messageKey, const Size& size)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene)
        return nullptr;
    // Its own owner: the answer takes it out of the scene once hidden.
    MessagePanel* dialog = createWithText(skin()[7], size, messageKey, "ok", nullptr, [](MessagePanel* answered, int) {
        // onButton calls this before it hides the panel, so the removal waits 0.01 seconds and the
        // hiding comes first.
        answered->runAction(Sequence::create(DelayTime::create(0.01f), RemoveSelf::create()));
    });
    if (!dialog)
        return nullptr;
    // onButton answers only when there is an owner. The dialog could not be passed to its own
    // creation, so it is set here, before the panel is shown and can be clicked.
    dialog->setOwner(dialog);
    const Size window = director->getWinSizeForView(nullptr);
    // Cut to whole points: a window 801 wide gives 400.
    dialog->setPosition(float(int(window.width / 2)), float(int(window.height / 2)));
    scene->addChild(dialog, kTopZ);
    dialog->showPanel();
    return dialog;
}

// The common start of the init functions. It has to come before any button or message, because
// those are placed by the panel's content size. A null owner, or one that is not a Node, leads to
// a null in the cast below.
bool MessagePanel::initFrame(const Color3B& colour, const Size& size, Ref* owner, const Callback& callback)
{
    if (!initPanel(colour, size, true))
        return false;
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    m_owner = owner;
    m_callback = callback;
    // A dialog asked from inside a popup is that popup's: it closes with it.
    setOpener(popupOf(dynamic_cast<Node*>(owner)));
    return true;
}

PanelButton* MessagePanel::addButton(int tag, const Vec2& position, const std::string& captionKey, bool confirm)
{
    const float scale = Quorvan::UIScale;
    LangLabelTTF* caption = nullptr;
    // The caption comes back through the last argument, so that it can be tagged and coloured
    // here.
    PanelButton* button = InputPopupButtons::createSized(
        this, tag, position, Size(kButtonWidth * scale, kButtonHeight * scale), captionKey,
        [this](PanelButton* sender) { onButton(sender); }, &caption);
    if (!button)
        return nullptr;
    // rightCaption finds the caption again by this tag.
    caption->setTag(kCaptionTag);
    button->reorderChild(caption, kCaptionZ);
    // The confirming button has skin colour 4 under a white caption, the other one colour 14 under
    // colour 5.
    button->setImageColor(confirm ? skin()[4] : skin()[14]);
    caption->setColor(confirm ? Color3B::WHITE : skin()[5]);
    return button;
}

bool MessagePanel::addTwoButtons(float y, const std::string& leftKey, const std::string& rightKey)
{
    const float w = getContentSize().width;
    // The buttons stand at a quarter and three quarters of the width: 100 and 300 in a panel of
    // 400. They are half the width apart, so a panel narrower than 200 scaled points makes them
    // overlap.
    m_leftButton = addButton(kLeftTag, Vec2(w / 4, y), leftKey, false);
    m_rightButton = addButton(kRightTag, Vec2(3 * w / 4, y), rightKey, true);
    // Kept because the countdown replaces the caption's text and needs the key to restore it.
    m_rightKey = rightKey;
    if (!m_leftButton || !m_rightButton)
        return false;
    reorderChild(m_leftButton, kFrontZ);
    return true;
}

bool MessagePanel::addOneButton(const std::string& key)
{
    // The single button answers with kLeftTag but is stored as the right one, so that
    // setConfirmEnabled and the countdown work on it too. A callback that compares tags must
    // expect the left tag here.
    m_rightButton = addButton(kLeftTag, Vec2(getContentSize().width / 2, 50 * Quorvan::UIScale), key, true);
    m_rightKey = key;
    if (!m_rightButton)
        return false;
    reorderChild(m_rightButton, kFrontZ);
    return true;
}

LangLabelTTF* MessagePanel::addMessage(const std::string& key, const Size& box, TextHAlignment hAlignment,
                                      TextVAlignment vAlignment, const Vec2& anchor)
{
    LangLabelTTF* message =
        LangLabelTTF::createFull(key, Quorvan::MainFontFile, kFontSize * Quorvan::UIScale, box, hAlignment, vAlignment);
    if (!message)
        return nullptr;
    message->setAnchorPoint(anchor);
    // The point is the panel's centre; the anchor the caller passes decides how the box lies
    // around it.
    message->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    message->setName(kMessageName);
    addChild(message);
    return message;
}

bool MessagePanel::initDialog(const Color3B& colour, const Size& size, const std::string& messageKey,
                              const std::string& leftKey, const std::string& rightKey, Ref* owner,
                              const Callback& callback)
{
    if (!initFrame(colour, size, owner, callback))
        return false;
    const float scale = Quorvan::UIScale;
    // The anchor of 0.4 lifts the box above the middle. At a scale of 1 in a panel 220 high it
    // reaches from 70 to 170, clear of the point at height 50 where the buttons are placed.
    LangLabelTTF* message = addMessage(messageKey, Size(size.width - 60 * scale, 100 * scale), TextHAlignment::CENTER,
                                       TextVAlignment::CENTER, Vec2(0.5f, 0.4f));
    if (!message)
        return false;
    message->setColor(skin()[5]);
    return addTwoButtons(50 * scale, leftKey, rightKey);
}

bool MessagePanel::initWithText(const Color3B& colour, const Size& size, const std::string& messageKey,
                                const std::string& buttonKey, Ref* owner, const Callback& callback)
{
    if (!initFrame(colour, size, owner, callback))
        return false;
    const float scale = Quorvan::UIScale;
    // Leaves 70 scaled points free above and below: a panel of 300 x 220 at a scale of 1 gives a
    // box of 240 x 80. A panel lower than 140 gets a height of 0, not a negative one.
    const Size box(size.width - 60 * scale, std::max(0.0f, size.height - 140 * scale));
    if (!addMessage(messageKey, box, TextHAlignment::CENTER, TextVAlignment::CENTER, Vec2(0.5f, 0.5f)))
        return false;
    return addOneButton(buttonKey);
}

bool MessagePanel::initTitled(const Color3B& colour, const Size& size, const std::string& titleKey,
                              const std::string& messageKey, const std::string& leftKey, const std::string& rightKey,
                              Ref* owner, const Callback& callback)
{
    if (!initFrame(colour, size, owner, callback))
        return false;
    const float scale = Quorvan::UIScale;
    LangLabelTTF* title = LangLabelTTF::create(titleKey, Quorvan::MainFontFile, kFontSize * scale);
    // The message gets a fixed width but a height of 0, so its box is not tied to the height of
    // the panel.
    if (!title || !addMessage(messageKey, Size(size.width - 60 * scale, 0), TextHAlignment::LEFT, TextVAlignment::TOP,
                              Vec2(0.5f, 0.5f)))
        return false;
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(size.width / 2, size.height - 30 * scale);
    title->setColor(skin()[5]);
    addChild(title, kFrontZ);
    // Lower than the 50 of the other dialogs with two buttons.
    return addTwoButtons(30 * scale, leftKey, rightKey);
}

bool MessagePanel::initTradeConfirm(const Size& size, const std::string& text, const std::string& detail, Ref* owner,
                                    const Callback& callback)
{
    if (!initFrame(skin()[7], size, owner, callback))
        return false;
    const float scale = Quorvan::UIScale;
    // Aligned to the bottom of its box, so one line or several end at the same height, just above
    // the detail. In a panel 220 high at a scale of 1 the box starts at 135.
    Label* message =
        Label::create(text, Quorvan::MainFontFile, kFontSize * scale, Size(size.width - 60 * scale, 100 * scale),
                      TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    // The detail may carry a warning under the price: its lines wrap inside
    // the dialog, between the message and the buttons, and a text still
    // too long there takes a smaller size rather than run past the edges.
    m_detailLabel = Label::create(detail, Quorvan::MainFontFile, kFontSize * scale,
                                  Size(size.width - 30 * scale, 62 * scale), TextHAlignment::CENTER,
                                  TextVAlignment::CENTER);
    // Checked before either label is used; setDetailText relies on the detail label being there
    // for this form.
    if (!message || !m_detailLabel)
        return false;
    m_detailLabel->setOverflow(Label::Overflow::SHRINK);
    message->setAnchorPoint(Vec2(0.5f, 0));
    message->setPosition(size.width / 2, size.height / 2 + 25 * scale);
    message->setColor(skin()[5]);
    addChild(message);
    m_detailLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_detailLabel->setPosition(size.width / 2, size.height / 2);
    m_detailLabel->setColor(skin()[5]);
    addChild(m_detailLabel);
    // "noTrade" answers with kLeftTag and "yesTrade" with kRightTag.
    return addTwoButtons(50 * scale, "noTrade", "yesTrade");
}

bool MessagePanel::initNote(const Color3B& colour, const Size& size, const std::string& title,
                            const std::string& imageUrl, const std::string& subText, const std::string& link,
                            const Callback& callback)
{
    // A note starts without an owner, so its callback stays silent until one is set; the close
    // button then merely hides the panel.
    if (!initFrame(colour, size, nullptr, callback))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    // At a scale of 1 a panel of 300 x 200 gives the title a box of 240 x 130; the height never
    // goes below 0.
    Label* titleLabel = Label::create(title, Quorvan::MainFontFile, kFontSize * scale,
                                      Size(w - 60 * scale, std::max(0.0f, h - 70 * scale)), TextHAlignment::LEFT,
                                      TextVAlignment::CENTER);
    Label* subLabel = Label::create(subText, Quorvan::MainFontFile, kFontSize * scale);
    if (!titleLabel || !subLabel)
        return false;
    titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleLabel->setPosition(w / 2, h / 2);
    titleLabel->setColor(skin()[5]);
    addChild(titleLabel);
    subLabel->setAnchorPoint(Vec2(0.5f, 1));
    subLabel->setPosition(w / 2, h - 20 * scale);
    subLabel->setColor(skin()[5]);
    addChild(subLabel);

    if (!imageUrl.empty()) {
        const Size pictureSize(kNotePictureWidth * scale, kNotePictureHeight * scale);
        NetImgButton* picture = NetImgButton::create(imageUrl, pictureSize, NetImgButton::kStretch, false);
        // A picture that cannot be made is logged and left out; the note is still built.
        if (!picture) {
            APPLOG(applog::LOG_LEVEL_INFO, "NetImg error: %s ", imageUrl.c_str());
        } else {
            picture->setAnchorPoint(Vec2(0.5f, 0));
            picture->setPosition(w / 2, 10 * scale);
            // Both strings are copied into the callback, since the click comes after this function
            // has returned. Without a world the click does nothing.
            picture->setClickCallback([link, imageUrl](NetImgButton*) {
                if (WidgetWorld* world = WidgetNeighbours::world())
                    world->showNewsImage(link, imageUrl);
            });
            // Once shown, the picture is set to the wanted size again, so that the downloaded
            // image's own size does not decide the layout.
            picture->setShownCallback([pictureSize](NetImgButton* shown) { shown->updateImageSize(pictureSize); });
            addChild(picture, kPictureZ);
            addChildButton(picture);
            titleLabel->setPosition(w / 2, h / 4);
        }
    } else {
        // Only a note without a picture address gets this mark in the lower right corner, half
        // transparent.
        LangLabelTTF* mark = LangLabelTTF::create("tessalNotes", Quorvan::MainFontFile, 11 * scale);
        if (!mark)
            return false;
        mark->setAnchorPoint(Vec2(1, 0));
        mark->setPosition(w - 20 * scale, 15 * scale);
        mark->setColor(skin()[5]);
        mark->setOpacity(120);
        addChild(mark);
    }

    PanelButton* close = PanelButton::createWithSize("close.png", "close_sel.png", Size(30 * scale, 30 * scale));
    if (!close)
        return false;
    // Closing counts as the left answer.
    close->setTag(kLeftTag);
    close->setAnchorPoint(Vec2(1, 1));
    close->setPosition(w, h);
    close->setNormalImageColor(skin()[12]);
    close->setSelectedImageColor(skin()[13]);
    close->clickCallback = [this](PanelButton* sender) { onButton(sender); };
    addChild(close, kFrontZ);
    addChildButton(close);
    // Stored as the right button so that it can be locked like a confirm button. No tagged caption
    // is added to it, so a countdown locks it without showing the seconds.
    m_rightButton = close;
    return true;
}

void MessagePanel::setDetailText(const std::string& text)
{
    // Only the trade dialog has this label; in the other forms the call does nothing. The new text
    // is still shrunk to fit the same box.
    if (m_detailLabel)
        m_detailLabel->setString(text);
}

LangLabelTTF* MessagePanel::rightCaption() const
{
    // Null before a button exists, and when the button has no child with the caption tag or that
    // child is of another type.
    return m_rightButton ? dynamic_cast<LangLabelTTF*>(m_rightButton->getChildByTag(kCaptionTag)) : nullptr;
}

void MessagePanel::setConfirmEnabled(bool enabled)
{
    if (!m_rightButton)
        return;
    // Only the look depends on the caption; a button without one is still locked below.
    if (LangLabelTTF* caption = rightCaption())
        caption->setOpacity(enabled ? 255 : kDisabledCaption);
    m_rightButton->setEventsEnabled(enabled);
}

void MessagePanel::showPanel()
{
    PopuPanelBase::showPanel();
    // Without a countdown the button stays as it was, usable or not.
    if (m_countdown <= 0)
        return;
    setConfirmEnabled(false);
    // Called once by hand, so the first number shows at once and not after the first second.
    onCountdownTick(0);
    schedule(scheduleSelector(&MessagePanel::onCountdownTick), 1.0f);
}

void MessagePanel::onCountdownTick(float /*elapsed*/)
{
    LangLabelTTF* caption = rightCaption();
    // With a countdown of 3 the caption ends in (3) at once, (2) after one second and (1) after
    // two; the call after three seconds comes here with 0 and goes on to unlock the button.
    if (m_countdown > 0) {
        if (caption) {
            char text[32];
            // The longest int takes 11 characters, so with the brackets and the closing zero 14 of
            // the 32 bytes are enough.
            std::snprintf(text, sizeof text, "(%d)", int(m_countdown));
            // Built from the key's text each time, so the numbers do not pile up in the caption.
            caption->setPlainString(LanguageDataBase::getText(m_rightKey) + text);
        }
        m_countdown -= 1;
        return;
    }
    // Must stop here, or the tick would go on every second and unlock the button again and again.
    unschedule(scheduleSelector(&MessagePanel::onCountdownTick));
    // Puts the caption back under its language key in place of the plain string with the number.
    if (caption)
        caption->setLangKey(m_rightKey, true);
    setConfirmEnabled(true);
    // A later showPanel therefore starts no countdown unless one is set again.
    m_countdown = 0;
}

void MessagePanel::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (!button)
        return;
    // The owner may take the dialog out of its parent while answering.
    retain();
    // The callback runs while the panel is still showing. Without an owner or a callback the click
    // only hides the dialog.
    if (m_owner && m_callback)
        m_callback(this, button->getTag());
    hidePanel();
    // May free the dialog if the callback took it out of its parent, so no member may be used
    // after this.
    release();
}

void MessagePanel::onOpenerGone(bool insideOpener)
{
    // Cleared before the base class acts, so that a click coming later cannot reach an owner that
    // went away with its popup.
    m_owner = nullptr;
    m_callback = nullptr;
    PopuPanelBase::onOpenerGone(insideOpener);
}

void MessagePanel::closeAndRemove()
{
    // The owner gets no answer on this path: the panel is hidden without the callback being
    // called.
    hidePanel();
    // Left to an action, so the panel is not taken out of its parent in the middle of the call
    // that closes it.
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

void MessagePanel::onBusinessLogout(EventCustom* /*event*/)
{
    // Dialogs without this flag stay open when the account signs out, and likewise when it signs
    // in below.
    if (m_closeOnBankEvent)
        closeAndRemove();
}

void MessagePanel::onBusinessLoginSuccess()
{
    if (m_closeOnBankEvent)
        closeAndRemove();
}

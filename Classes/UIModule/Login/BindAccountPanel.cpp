/*
 * Runs the popup that ties a phone number to the account: it builds the form, checks the input,
 * sends the request and applies the answer. install hooks it into WorldNeighbours, both to make
 * the popup and to take an answer that comes after it closed. Pressing bind keeps the phone and
 * password twice, in the popup for BindSuccess and in statics for answerAfterClose; both paths end
 * in applyBinding. The controls go off while a request is under way, and the code button also
 * obeys its own countdown. Showing and hiding therefore reset the countdown before they switch the
 * controls.
 */
#include "Classes/UIModule/Login/BindAccountPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldScene.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/StringUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cstdio>

using namespace engine;

namespace {

// Sizes here are before UIScale; the code multiplies them by it where it uses them.
constexpr float kFontSize = 14;
constexpr float kRowWidth = 400;
constexpr float kRowHeight = 46;
// From row centre to row centre: with rows 46 high this leaves a gap of 30.
constexpr float kRowStep = 76;
// How far the phone row's centre lies below the form's top edge.
constexpr float kFirstRow = 120;
constexpr float kFieldWidth = 360;
constexpr float kFieldHeight = 23;
// Fields and buttons must lie above the row backgrounds and icons, which are added at 1.
constexpr int kFieldZ = 20;
constexpr int kMaxLength = 40;
constexpr int kCodeLength = 6;

// Length and first character decide: a 1 followed by ten more bytes passes, while a number with a
// country prefix in front is refused. The size test comes first, so an empty text is never
// indexed.
bool isPhoneNumber(const std::string& phone) { return phone.size() == 11 && phone[0] == '1'; }

// showPanel turns the input off and hidePanel turns it on again, so a path that closes the popup
// has to go through hidePanel. Without a world scene nothing happens.
void setSceneInput(bool on)
{
    if (WorldScene::exists())
        WorldScene::getInstance()->setSceneInputEnabled(on);
}

}  // namespace

bool BindAccountPanel::s_exists = false;
// Static, so that the pair outlives the popup that sent the request. Set when the request goes out
// and read by answerAfterClose.
bool BindAccountPanel::s_pending = false;
std::string BindAccountPanel::s_pendingPhone;
std::string BindAccountPanel::s_pendingPassword;

BindAccountPanel::BindAccountPanel() { s_exists = true; }

BindAccountPanel::~BindAccountPanel() { s_exists = false; }

void BindAccountPanel::install()
{
    WorldNeighbours::bindAccount = [](const Color3B& colour, const Size& size) -> BindAccountPopup* {
        return BindAccountPanel::create(colour, size);
    };
    WorldNeighbours::bindAnsweredAfterClose = [](bool bound) { answerAfterClose(bound); };
}

// A refusal, or an answer with no pair kept, changes no stored account. It works without a popup
// because applyBinding is static too.
void BindAccountPanel::answerAfterClose(bool bound)
{
    // The request's pair was kept for this: without it nothing is stored.
    if (bound && s_pending)
        applyBinding(s_pendingPhone, s_pendingPassword);
    // Has to come after applyBinding, which takes the two strings by reference: clearing them
    // first would store an empty account.
    forgetPending();
}

// Ends the request's claim on the statics and drops the password from them. hidePanel does not
// call this, because an answer may still come after the popup has closed.
void BindAccountPanel::forgetPending()
{
    s_pending = false;
    s_pendingPhone.clear();
    s_pendingPassword.clear();
}

BindAccountPanel* BindAccountPanel::create(const Color3B& colour, const Size& size)
{
    auto* panel = new BindAccountPanel();
    // initPopup runs before autoreleasedIf is entered, as its result is an argument; a failed
    // build gives null to the caller.
    return autoreleasedIf(panel, panel->initPopup(colour, size));
}

bool BindAccountPanel::initPopup(const Color3B& colour, const Size& size)
{
    if (!initPanel(colour, size, false))
        return false;
    // The base's own background is made transparent because buildForm draws the visible frame.
    getBackground()->setOpacity(0);
    // Starting values only: a press of bind replaces both with what the user typed.
    m_phone = UserData::getInstance()->getAccount();
    m_password = UserData::getInstance()->getPassword();
    // Reads the current language's text of the code button's caption.
    m_codeText = LangLabelTTF::create("default", Quorvan::MainFontFile, kFontSize * Quorvan::UIScale);
    if (m_codeText == nullptr)
        return false;
    // Never drawn. It serves as the source of the caption's text, while m_codeCaption is the label
    // on the button, free to carry the seconds as well.
    m_codeText->setVisible(false);
    m_codeText->setColor(SkinDataBase::getCurColor(5));
    m_codeText->setLangKey("GetVerification", true);
    addChild(m_codeText);
    if (!buildForm(size))
        return false;
    // Only after buildForm has succeeded, since this uses both buttons without a null check.
    setControlsEnabled(true);
    return true;
}

// Builds from the top down and gives up with false when the frame, a row, a field, a button or a
// caption cannot be made. Only the two icon sprites may be missing.
bool BindAccountPanel::buildForm(const Size& size)
{
    const float s = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("whiteFrame.png");
    Sprite* iconBackground = Sprite::createWithSpriteFrameName("phoneIconBg.png");
    Sprite* icon = Sprite::createWithSpriteFrameName("phoneIcon.png");
    if (background == nullptr)
        return false;
    background->setPreferredSize(size);
    background->setPosition(w / 2, h / 2);
    background->setColor(SkinDataBase::getCurColor(8));
    addChild(background);
    for (Sprite* sprite : {iconBackground, icon}) {
        if (sprite == nullptr)
            continue;
        // Placed on the frame's top edge. The icon is added after its background at the same
        // z-order, so it is drawn over it.
        sprite->setPosition(w / 2, h);
        background->addChild(sprite, 1);
    }
    if (iconBackground != nullptr)
        iconBackground->setColor(SkinDataBase::getCurColor(0));
    const float phoneY = h - kFirstRow * s;
    // At scale 1 the rows lie 120, 196, 272 and 348 below the top; the bind button follows one
    // step further, at 424.
    const float rows[] = {phoneY, phoneY - kRowStep * s, phoneY - 2 * kRowStep * s, phoneY - 3 * kRowStep * s};
    // x and y arrive already scaled, but the width does not: it is multiplied by the scale in
    // here. addField and addButton follow the same rule.
    const auto rowBackground = [&](float x, float y, float width) {
        Scale9Sprite* row = Scale9Sprite::createWithSpriteFrameName("inputbg.png");
        if (row == nullptr)
            return false;
        row->setPreferredSize(Size(width * s, kRowHeight * s));
        row->setPosition(x, y);
        background->addChild(row, 1);
        return true;
    };
    if (!rowBackground(w / 2, rows[0], kRowWidth) || !rowBackground(w / 2, rows[1], kRowWidth) ||
        !rowBackground(w / 2 - 100 * s, rows[2], 200) || !rowBackground(w / 2, rows[3], kRowWidth))
        return false;
    CCCursorTextField* phone = addField(background, "account", kPhoneField, kMaxLength, Vec2(w / 2, rows[0]), kFieldWidth);
    CCCursorTextField* password =
        addField(background, "password", kPasswordField, kMaxLength, Vec2(w / 2, rows[1]), kFieldWidth);
    CCCursorTextField* code =
        addField(background, "verificationCode", kCodeField, kCodeLength, Vec2(w / 2 - 88 * s, rows[2]), 180);
    CCCursorTextField* nick = addField(background, "nickName", kNickField, kMaxLength, Vec2(w / 2, rows[3]), kFieldWidth);
    if (phone == nullptr || password == nullptr || code == nullptr || nick == nullptr)
        return false;
    password->setPasswordMode(true);
    // The third row is shared. Its background is 200 wide and spans -200 to 0 from the middle;
    // this button is 160 wide, centred at +120, and spans 40 to 200. Together they keep the outer
    // edges of the 400-wide rows.
    m_codeButton = addButton(background, kCodeTag, Vec2(w / 2 + 200 * s - 80 * s, rows[2]), 160);
    m_bind = addButton(background, kBindTag, Vec2(w / 2, rows[3] - kRowStep * s), kRowWidth);
    if (m_codeButton == nullptr || m_bind == nullptr)
        return false;
    m_codeCaption = Label::create(m_codeText->getString(), Quorvan::MainFontFile, kFontSize * s);
    LangLabelTTF* bindCaption = LangLabelTTF::create("bindPhone", Quorvan::MainFontFile, kFontSize * s);
    if (m_codeCaption == nullptr || bindCaption == nullptr)
        return false;
    m_codeCaption->setColor(SkinDataBase::getCurColor(5));
    for (const auto& [button, caption] : {std::pair<PanelButton*, Node*>{m_codeButton, m_codeCaption},
                                          std::pair<PanelButton*, Node*>{m_bind, bindCaption}}) {
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption, 10);
    }
    return true;
}

// Makes one field and records it in m_fields, through which the popup later finds, clears and
// switches the fields. The pointers there are not owned: the fields live as children of the form.
CCCursorTextField* BindAccountPanel::addField(Node* parent, const std::string& placeholder, int tag, int maxLength,
                                              const Vec2& centre, float width)
{
    const float s = Quorvan::UIScale;
    auto* field = CCCursorTextField::create(LanguageDataBase::getText(placeholder), Quorvan::MainFontFile,
                                            kFontSize * s, Size(width * s, kFieldHeight * s));
    if (field == nullptr)
        return nullptr;
    field->setTag(tag);
    field->setMaxLength(maxLength);
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setPosition(centre);
    // Capturing this is possible because the field sits below the popup in the node tree.
    field->setKeyCallback(Tab, [this](CCCursorTextField* from) { onTabKey(from); });
    parent->addChild(field, kFieldZ);
    m_fields.push_back(field);
    return field;
}

PanelButton* BindAccountPanel::addButton(Node* parent, int tag, const Vec2& centre, float width)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createWithSize("inputbg.png", "inputbg.png", Size(width * s, kRowHeight * s));
    if (button == nullptr)
        return nullptr;
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    button->setImageColor(SkinDataBase::getCurColor(0));
    button->clickCallback = [this](PanelButton* pressed) { menuCallback(pressed); };
    parent->addChild(button, kFieldZ);
    addChildButton(button);
    return button;
}

CCCursorTextField* BindAccountPanel::getField(int tag) const
{
    for (CCCursorTextField* field : m_fields) {
        if (field->getTag() == tag)
            return field;
    }
    return nullptr;
}

// A missing field reads as empty text, so menuCallback refuses it just like a field left blank.
std::string BindAccountPanel::fieldText(int tag) const
{
    CCCursorTextField* field = getField(tag);
    return field != nullptr ? field->getString() : std::string();
}

std::string BindAccountPanel::getCodeCaption() const { return m_codeCaption->getString(); }

void BindAccountPanel::showTip(const char* key)
{
    if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
        notices->showTip(key, kTipSeconds);
}

void BindAccountPanel::showPanel()
{
    // A second call while the popup is open must not get through, or it would wipe what the user
    // has typed.
    if (m_shown)
        return;
    m_shown = true;
    setSceneInput(false);
    PopuPanelBase::showPanel();
    // Puts the count back to 60 first; setControlsEnabled gives the code button back only at that
    // value.
    setCountdown(false);
    setControlsEnabled(true);
    clearInputs();
}

void BindAccountPanel::hidePanel()
{
    m_shown = false;
    PopuPanelBase::hidePanel();
    // This switches the code button on, so setControlsEnabled(false) has to follow it.
    setCountdown(false);
    clearInputs();
    setControlsEnabled(false);
    setSceneInput(true);
    // Hiding twice must not queue a second removal. The removal runs as an action rather than at
    // once, so the popup still exists while the callers of hidePanel, such as BindSuccess, return.
    if (m_removing || isPopupGone(this))
        return;
    m_removing = true;
    runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create()));
}

// Handles both buttons by tag. The bind checks run in order and only the first failure shows its
// tip: blank fields, then the phone number, then the nick name's length.
void BindAccountPanel::menuCallback(PanelButton* button)
{
    if (button == nullptr)
        return;
    APPLOG(applog::LOG_LEVEL_INFO, "bottom panel callback:%d", button->getTag());
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    const std::string phone = fieldText(kPhoneField);
    if (button->getTag() == kBindTag) {
        const std::string password = fieldText(kPasswordField);
        const std::string code = fieldText(kCodeField);
        const std::string nick = fieldText(kNickField);
        if (phone.empty() || password.empty() || code.empty() || nick.empty())
            showTip("inputErr");
        else if (!isPhoneNumber(phone))
            showTip("errPhoneL");
        else if (StringUtils::getCharacterCountInUTF8String(nick) > unsigned(kMaxNickCharacters))
            showTip("errNickNameL");
        else {
            m_phone = phone;
            m_password = password;
            // The pair is kept before the request is sent, so that it is there whenever the answer
            // comes. The controls stay off until refresh or BindSuccess.
            s_pending = true;
            s_pendingPhone = phone;
            s_pendingPassword = password;
            setControlsEnabled(false);
            // The password goes before the phone number. All four arguments are strings, so the
            // compiler would not notice a swap.
            CHandleMsg::getInstance()->requestBindAccount(password, phone, code, nick);
            showWaiting();
        }
    } else if (button->getTag() == kCodeTag) {
        if (phone.empty()) {
            showTip("inputPhone");
        } else if (isPhoneNumber(phone)) {
            // Switched off before the message is requested, so a second press cannot send another.
            // The countdown runs whatever becomes of the sending.
            m_codeButton->setTouchEnabled(false);
            setCountdown(true);
            UserCenterNet::getInstance()->sendSms(phone);
        } else {
            showTip("errPhoneL");
        }
    }
}

void BindAccountPanel::showWaiting()
{
    if (WaitingView* waiting = WaitingView::getInstance())
        waiting->showLoading(kWaitingSeconds, false);
}

// Switching on only starts the timer and relies on m_countdown already being 60. Switching off is
// the full reset of count, button, caption and timer, and may be called when no countdown runs.
void BindAccountPanel::setCountdown(bool on)
{
    const ScheduleSelector tick = scheduleSelector(&BindAccountPanel::onCountdownTick);
    if (on) {
        schedule(tick, 1.0f);
        return;
    }
    m_countdown = kCountdownSeconds;
    m_codeButton->setTouchEnabled(true);
    m_codeCaption->setString(m_codeText->getString());
    unschedule(tick);
}

void BindAccountPanel::onCountdownTick(float)
{
    // The first tick shows 59 and the sixtieth shows 0; the tick after that lands here and
    // restores the button.
    if (m_countdown <= 0) {
        setCountdown(false);
        return;
    }
    --m_countdown;
    char caption[128];
    // The text is read anew on each tick, so a change of language shows within a second. The size
    // limit cuts a caption too long for the buffer.
    std::snprintf(caption, sizeof caption, "%s(%d)", m_codeText->getString().c_str(), m_countdown);
    m_codeCaption->setString(caption);
}

void BindAccountPanel::setControlsEnabled(bool on)
{
    m_bind->setTouchEnabled(on);
    // A refused binding must not cut the wait for a new code short: with 42 seconds left the
    // button stays off, and the end of the countdown brings it back.
    m_codeButton->setTouchEnabled(on && m_countdown == kCountdownSeconds);
    for (CCCursorTextField* field : m_fields) {
        // A field being edited gives up its input before it is switched off.
        if (!on)
            field->closeIME();
        field->setTouchEnabled(on);
    }
}

void BindAccountPanel::clearInputs()
{
    for (CCCursorTextField* field : m_fields)
        field->setText("");
}

void BindAccountPanel::onTabKey(CCCursorTextField* field)
{
    if (field == nullptr)
        return;
    // Relies on the field tags being consecutive in tab order: 101 leads to 102, and the last,
    // 104, wraps round to 101. A new field has to keep that run.
    const int next = field->getTag() == kNickField ? kPhoneField : field->getTag() + 1;
    if (CCCursorTextField* target = getField(next))
        target->openIME();
}

void BindAccountPanel::BindSuccess()
{
    clearInputs();
    setControlsEnabled(true);
    forgetPending();
    // Uses the members filled when bind was pressed, so clearing the fields and the statics above
    // does not affect it.
    applyBinding(m_phone, m_password);
    hidePanel();
}

void BindAccountPanel::applyBinding(const std::string& phone, const std::string& password)
{
    // The bound pair is kept sealed like every stored account; the visitor
    // pair is gone.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // The visitor's keys are blanked and the bound account saved before the single flush.
    store->setStringForKey("fast-account", "");
    store->setStringForKey("fast-password", "");
    UserData* user = UserData::getInstance();
    user->saveAccount(phone, password, false);
    store->flush();
    // The running program's copy is changed as well, and before the event below, so listeners that
    // read UserData find the new pair.
    user->setAccount(phone);
    user->setPassword(password);
    user->clearSession();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, "onUpdateAccountPasswordShow", nullptr);
    // Both connections are closed before the new sign-in starts, so that it does not run over one
    // opened for the former account.
    CHandleMsg::getInstance()->closeGateway();
    CHandleTransactionMsg::getInstance()->closeGateway();
    CHandleMsg::getInstance()->loginWithSavedAccount();
    APPLOG(applog::LOG_LEVEL_DEBUG, "-----------------------------connectLogin-----------------------------------");
}

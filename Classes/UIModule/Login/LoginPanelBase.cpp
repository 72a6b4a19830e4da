/*
 * Builds the input rows and buttons that account pages are assembled from and wires them to
 * handlers a page can override. Rows are collected in m_inputs in the order they are added, and
 * that order is the index used by Tab, rowText and the field names. A click on the main button and
 * Enter in a row both arrive at onButton. The SMS countdown keeps its seconds and running flag in
 * statics while its ticking is scheduled on a page, so showPanel can resume it on a page built
 * later. initPage comes before the rows, whose width is taken from the page's content size.
 */
#include "Classes/UIModule/Login/LoginPanelBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "engine/scene/Label.h"

#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

constexpr const char* kCodeKey = "GetVerification";
constexpr float kCodeButtonWidth = 120;
constexpr float kCodeButtonHeight = 30;
constexpr float kCodeFontSize = 14;
constexpr float kCodeButtonInset = 60;
constexpr float kCodeButtonRise = 25;
constexpr float kMainButtonMargin = 40;
constexpr float kMainButtonHeight = 40;
constexpr float kMainFontSize = 14;
constexpr float kSeeButtonInset = 30;

}  // namespace

// Static so that the count outlives the page that started it; the flag below tells a page being
// shown whether there is a count to carry on.
int LoginPanelBase::s_smsCountdownSeconds = 0;
bool LoginPanelBase::s_smsCountdownRunning = false;

bool LoginPanelBase::initPage(const Color3B& colour, const Size& size, int showType)
{
    if (!initPanel(colour, size, true))
        return false;
    setShowType(showType);
    setMaskShown(false);
    setAutoClose(false);
    return true;
}

IconTitleInput* LoginPanelBase::addInputRow(const std::string& titleKey, const std::string& placeholderKey,
                                            int inputKind, const std::string& iconFrame, float y, Node* parent)
{
    const float scale = Quorvan::UIScale;
    const float width = getContentSize().width;
    IconTitleInput* row = IconTitleInput::create(titleKey, placeholderKey,
                                                 Size(width - kRowMargin * scale, kRowHeight * scale), 0,
                                                 kRowMaxLength, 0, iconFrame, inputKind);
    if (row == nullptr)
        return nullptr;
    CCCursorTextField* field = row->getTextField();
    // Both callbacks keep a plain pointer to this page, so a row must not outlive it.
    field->setKeyCallback(Tab, [this](CCCursorTextField* sender) { focusNextInput(sender); });
    field->setKeyCallback(ReturnKey, [this](CCCursorTextField* sender) { onEnterKey(sender); });
    // Named before the push, while the size still equals this row's index: the third row gets "2".
    // focusNextInput reads the number back.
    field->setName(std::to_string(m_inputs.size()));
    m_inputs.push_back(row);
    row->setPosition(width / 2, y);
    (parent != nullptr ? parent : this)->addChild(row);
    return row;
}

IconTitleInput* LoginPanelBase::addPasswordRow(const std::string& titleKey, const std::string& placeholderKey, float y)
{
    IconTitleInput* row = addInputRow(titleKey, placeholderKey, Any, "ic_pwd.png", y);
    if (row == nullptr)
        return nullptr;
    CCCursorTextField* field = row->getTextField();
    field->setPasswordTextStyle("*");
    field->setPasswordMode(true);
    const Size& size = row->getContentSize();
    addSeeButton(Vec2(size.width - kSeeButtonInset * Quorvan::UIScale, size.height / 2), row, field);
    return row;
}

PanelButton* LoginPanelBase::addSmsCodeButton(CCCursorTextField* phoneField, const Vec2& position, Node* row)
{
    // The field is kept, not its text, so the number is read at the moment of the click.
    m_phoneField = phoneField;
    const float scale = Quorvan::UIScale;
    const Color3B white(255, 255, 255);
    // Made without a parent and added to the row below, because the row may be null and the button
    // needs its own z-order there.
    m_codeButton = createColorButtonAt(0, position, Vec2(0.5f, 0.5f),
                                       Size(kCodeButtonWidth * scale, kCodeButtonHeight * scale), white, white,
                                       nullptr, [this](PanelButton* sender) { onGetSmsCode(sender); });
    if (m_codeButton == nullptr || row == nullptr)
        return nullptr;
    row->addChild(m_codeButton, kCodeButtonZOrder);
    // Only its caption shows.
    m_codeButton->setImageOpacity(0);
    // Kept in a member because the countdown rewrites this caption; without a label the countdown
    // still runs, unseen.
    m_codeLabel = createTextLabelAt(LanguageDataBase::getText(kCodeKey), kCodeFontSize * scale,
                                    SkinDataBase::getCurColor(0),
                                    Vec2(kCodeButtonWidth / 2 * scale, kCodeButtonHeight / 2 * scale),
                                    Vec2(0.5f, 0.5f), 0, m_codeButton, 1);
    return m_codeButton;
}

Vec2 LoginPanelBase::codeButtonPlace(const Node* row)
{
    // At scale 1 a page 520 wide has rows of 478, so the button's centre lies at x = 418; being
    // 120 wide it ends exactly at the row's right end, and 25 is half the row's height of 50.
    const float scale = Quorvan::UIScale;
    return Vec2(row->getContentSize().width - kCodeButtonInset * scale, kCodeButtonRise * scale);
}

PanelButton* LoginPanelBase::addMainButton(const std::string& captionKey, float y)
{
    const float scale = Quorvan::UIScale;
    const Size size(getContentSize().width - kMainButtonMargin * scale, kMainButtonHeight * scale);
    const Color3B& colour = SkinDataBase::getCurColor(4);
    // Tag 1 and the page itself as parent are both needed: onEnterKey and setInputsEnabled find
    // the button with getChildByTag(1), which looks at direct children.
    PanelButton* button = createColorButtonAt(1, Vec2(getContentSize().width / 2, y), Vec2(0.5f, 0.5f), size, colour,
                                              colour, this, [this](PanelButton* sender) { onButton(sender); });
    if (button == nullptr)
        return nullptr;
    createLangLabelAt(captionKey, kMainFontSize * scale, Color3B(255, 255, 255),
                      Vec2(size.width / 2, size.height / 2), Vec2(0.5f, 0.5f), 0, button, 1);
    return button;
}

std::string LoginPanelBase::rowText(size_t index) const
{
    // An index past the last row gives an empty string, so callers need not check how many rows
    // were made.
    return index < m_inputs.size() ? m_inputs[index]->getText() : std::string();
}

void LoginPanelBase::focusNextInput(CCCursorTextField* field)
{
    if (field == nullptr || m_inputs.empty())
        return;
    char* end = nullptr;
    const long index = std::strtol(field->getName().c_str(), &end, 10);
    // No digits at all leaves end at the start of the name; such a name, a negative number or one
    // past the last row moves nothing.
    if (end == field->getName().c_str() || index < 0 || size_t(index) >= m_inputs.size())
        return;
    // The remainder wraps the caret round: with four rows, index 3 leads to (3 + 1) % 4 = 0. A
    // single row reopens itself.
    m_inputs[(size_t(index) + 1) % m_inputs.size()]->getTextField()->openIME();
}

void LoginPanelBase::onEnterKey(CCCursorTextField* field)
{
    // The button is passed as the sender so that Enter takes the same path as a click. If no
    // button carries the tag the sender is null, which an override of onButton has to expect.
    if (field != nullptr)
        onButton(dynamic_cast<PanelButton*>(getChildByTag(1)));
}

void LoginPanelBase::onButton(PanelButton*) {}

void LoginPanelBase::setInputsEnabled(bool enabled)
{
    for (IconTitleInput* row : m_inputs)
        row->setEnabled(enabled);
    if (auto* button = dynamic_cast<PanelButton*>(getChildByTag(1)))
        button->setEventsEnabled(enabled);
}

void LoginPanelBase::resetInputs()
{
    for (IconTitleInput* row : m_inputs)
        row->clearInput();
}

void LoginPanelBase::showPanel()
{
    PopuPanelBase::showPanel();
    setInputsEnabled(true);
    // The flag decides, not the count; a page without a get-code button leaves the shared
    // countdown untouched.
    if (s_smsCountdownRunning && m_codeButton != nullptr)
        startCountdown(true);
}

void LoginPanelBase::hidePanel()
{
    PopuPanelBase::hidePanel();
    setInputsEnabled(false);
}

void LoginPanelBase::onGetSmsCode(PanelButton* sender)
{
    if (m_phoneField == nullptr || !LoginController::acceptPress(sender))
        return;
    // A refused request returns before any state changes, so the user can correct the number and
    // press again at once.
    if (!LoginController::getInstance()->requestSmsCode(m_phoneField->getText()))
        return;
    s_smsCountdownRunning = true;
    m_codeButton->setTouchEnabled(false);
    startCountdown(true);
}

void LoginPanelBase::showCountdownCaption()
{
    if (m_codeLabel == nullptr)
        return;
    // snprintf cuts a caption that is too long for the buffer and still ends it with a null.
    char caption[256];
    std::snprintf(caption, sizeof caption, "%s(%d)", LanguageDataBase::getText(kCodeKey).c_str(),
                  s_smsCountdownSeconds);
    m_codeLabel->setString(caption);
}

void LoginPanelBase::startCountdown(bool start)
{
    if (start) {
        // A count that is still above zero is kept, which lets another page take over in the
        // middle; otherwise it starts at 60.
        if (s_smsCountdownSeconds < 1)
            s_smsCountdownSeconds = kCountdownStart;
        showCountdownCaption();
        // Dropping an earlier schedule first keeps this page at one tick a second when it was
        // already ticking.
        unschedule(scheduleSelector(&LoginPanelBase::onCountdownTick));
        schedule(scheduleSelector(&LoginPanelBase::onCountdownTick), 1.0f);
        return;
    }
    // Flag and count are cleared together: the next start begins at 60 again, and a page shown
    // later does not resume a finished countdown.
    s_smsCountdownRunning = false;
    s_smsCountdownSeconds = 0;
    if (m_codeButton != nullptr)
        m_codeButton->setTouchEnabled(true);
    if (m_codeLabel != nullptr)
        m_codeLabel->setString(LanguageDataBase::getText(kCodeKey));
    unschedule(scheduleSelector(&LoginPanelBase::onCountdownTick));
}

void LoginPanelBase::onCountdownTick(float)
{
    // Tested before the decrement, so "(0)" stays up for a second: the caption starts at 60, the
    // 60th tick shows 0 and the 61st ends the countdown.
    if (s_smsCountdownSeconds < 1) {
        startCountdown(false);
        return;
    }
    --s_smsCountdownSeconds;
    showCountdownCaption();
}

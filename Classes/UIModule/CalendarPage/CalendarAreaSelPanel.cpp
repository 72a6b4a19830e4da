/*
 * Adds OK and reset to the area filter and turns it into a popup that stays open while choices are
 * made. Presses still edit the store's filter through the base class, but its finish and close do
 * nothing here, so hidePanel is the one way out. That method saves the filter, runs the change
 * callback and then has the owning CalendarView drop the popup. A popup is used once: after
 * closing, the page builds another.
 */
#include "Classes/UIModule/CalendarPage/CalendarAreaSelPanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/CalendarPage/CalendarView.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

}  // namespace

CalendarAreaSelPanel* CalendarAreaSelPanel::create()
{
    auto* panel = new CalendarAreaSelPanel();
    panel->autorelease();
    return panel;
}

PanelButton* CalendarAreaSelPanel::makeButton(const std::string& key, int tag, const Vec2& anchor, const Vec2& at)
{
    PanelButton* button = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(100 * s(), 35 * s()));
    if (button == nullptr)
        return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(at);
    button->setTag(tag);
    // The caption is added under tag 1, by which applySkin finds it again; a button whose caption
    // could not be made still works.
    if (LangLabelTTF* caption = LangLabelTTF::create(key, Quorvan::MainFontFile, 14 * s())) {
        caption->setAnchorPoint(Vec2(0.5f, 0.5f));
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption, 5, 1);
    }
    button->clickCallback = [this](PanelButton* sender) { onButton(sender); };
    addChild(button, 2);
    return button;
}

bool CalendarAreaSelPanel::initWithSize(const Color3B& colour, const Size& size)
{
    if (!AreaSelectPanel::initWithSize(colour, size))
        return false;
    setSwallowMode(kSwallowAll);
    // OK is anchored at its right edge and reset at its left, so both keep 48 from their side
    // whatever the popup's width.
    m_okButton = makeButton("ok", kOkTag, Vec2(1, 0.5f), Vec2(float(int(size.width)) - 48 * s(), 30 * s()));
    m_resetButton = makeButton("reset", kResetTag, Vec2(0, 0.5f), Vec2(48 * s(), 30 * s()));
    return m_okButton != nullptr && m_resetButton != nullptr;
}

void CalendarAreaSelPanel::setOwner(Node* owner)
{
    // An owner that is null or not a CalendarView leaves m_owner null, and hidePanel then skips
    // the last step.
    m_owner = dynamic_cast<CalendarView*>(owner);
}

void CalendarAreaSelPanel::onButton(Node* sender)
{
    if (sender != nullptr && sender->getTag() == kOkTag) {
        hidePanel();
        return;
    }
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    // Reset presses two buttons on the user's behalf: index 0 is all states, and index 4 is all
    // areas, following the four state buttons. The size checks cover a popup whose content was not
    // built.
    const std::vector<AreaSelectItem*>& buttons = getButtons();
    if (!buttons.empty())
        onItemClicked(buttons[0]);
    if (buttons.size() > 4)
        onItemClicked(buttons[4]);
}

void CalendarAreaSelPanel::hidePanel()
{
    // Esc, a press outside and OK may each come; the first closes.
    if (m_closed)
        return;
    // Set before anything is called, so a callback that leads back here finds the popup already
    // closed.
    m_closed = true;
    // The order matters: the filter is saved first, the callback then lets the page reload with
    // it, and closeFilterPopup comes last because it schedules this popup's removal.
    hideAndSave();
    if (getChangeCallback())
        getChangeCallback()();
    if (m_owner != nullptr)
        m_owner->closeFilterPopup();
}

void CalendarAreaSelPanel::applySkin()
{
    // The base colours the separator and labels first; the background tint and the two buttons are
    // this class's own.
    AreaSelectPanel::applySkin();
    tintBackground(SkinDataBase::getCurColor(7));
    const struct {
        PanelButton* button;
        int colour;
    } buttons[] = {{m_okButton, 4}, {m_resetButton, 14}};
    for (const auto& entry : buttons) {
        if (entry.button == nullptr)
            continue;
        entry.button->setImageColor(SkinDataBase::getCurColor(entry.colour));
        if (Node* caption = entry.button->getChildByTag(1))
            caption->setColor(SkinDataBase::getCurColor(5));
    }
}

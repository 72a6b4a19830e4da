/*
 * Lets the user choose a day, hour and minute and moves a chart pane to that moment. The chosen
 * day is kept as midnight seconds on the display time zone's clock; the zone offset comes off only
 * when the target time is worked out. The pane is handed over as the popup is shown, the date
 * picker and time lists change the choice, and OK passes the target to the pane. Hiding the popup
 * also schedules its removal from its parent.
 */
#include "Classes/UIModule/ChartWindow/JumpToTimePanel.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/Ref.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "os/DateTime.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr float kLabelFont = 20;
constexpr int kLabelZ = 10;
constexpr uint8_t kButtonImageOpacity = 50;
const Color3B kButtonGrey(120, 120, 120);

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

// Takes the unscaled font size and applies the UI scale itself; passing a scaled size would scale
// it twice.
Label* makeLabel(float fontSize)
{
    return Label::create("", Quorvan::MainFontFile, fontSize * Quorvan::UIScale);
}

}  // namespace

JumpToTimePanel* JumpToTimePanel::create()
{
    auto* panel = new JumpToTimePanel();
    return autoreleasedIf(panel, panel->init());
}

JumpToTimePanel::~JumpToTimePanel()
{
    // The list lives beside the panel, in its parent.
    if (engine::Node* list = m_time.list())
        list->removeFromParent();
}

bool JumpToTimePanel::init()
{
    const float s = Quorvan::UIScale;
    if (!initPanel(skin()[7], Size(kWidth * s, kHeight * s), true))
        return false;
    addShadowFrame();
    setSwallowMode(kSwallowAll);
    const float width = kWidth * s;
    addTitle(Size(width, 30 * s), "jumpToTime", true, 14 * s);
    addCloseButton([this](PanelButton* button) { onButton(button); }, kClose);

    PanelButton* ok = PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(90 * s, 30 * s));
    if (ok == nullptr)
        return false;
    // All buttons share one handler, which tells them apart by this tag.
    ok->setTag(kOk);
    ok->setAnchorPoint(Vec2(0.5f, 0.5f));
    ok->setPosition(width / 2, 30 * s);
    ok->setImageColor(skin()[0]);
    ok->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(ok);
    addChild(ok);
    if (LangLabelTTF* caption = LangLabelTTF::create("ok", Quorvan::MainFontFile, 14 * s)) {
        caption->setColor(skin()[5]);
        caption->setPosition(ok->getContentSize().width / 2, ok->getContentSize().height / 2);
        ok->addChild(caption, kLabelZ);
    }

    // The picker comes from a registered factory and may be absent; the popup still opens, and the
    // day stays the one set at the end of this method.
    if (ChartNeighbours::datePicker) {
        m_datePicker = ChartNeighbours::datePicker(
            Size(300 * s, 280 * s), [this](int year, int month, int day) { onDateChosen(year, month, day); });
        if (m_datePicker != nullptr) {
            m_datePicker->getNode()->setPosition(160 * s, 190 * s);
            // The picker reports through a callback that captures this panel, so it must not call
            // back once the panel is gone.
            addChild(m_datePicker->getNode(), 5);
        }
    }

    if ((m_dateLabel = makeLabel(kLabelFont)) == nullptr)
        return false;
    m_dateLabel->setAnchorPoint(Vec2(1, 0.5f));
    m_dateLabel->setPosition(170 * s, 355 * s);
    addChild(m_dateLabel);
    const HourMinuteButtons::Look look{skin()[7], kButtonImageOpacity, HourMinuteButtons::kBesidePopup};
    // Builds the hour and minute buttons, which must exist before their values are shown and
    // coloured below.
    if (!m_time.build(this, 355 * s, 220 * s, 230 * s, look, kHour, kMinute,
                      [this](PanelButton* button) { onButton(button); }))
        return false;

    m_line = Sprite::create();
    m_line->setTextureRect(Rect(0, 0, width, s));
    m_line->setAnchorPoint(Vec2(0, 1));
    m_line->setPosition(0, 330 * s);
    addChild(m_line);

    // The day the display time zone shows now, at 00:00, as the date
    // picker would give it; the hour and minute of that zone.
    const int64_t now = int64_t(getServerTime()) + getTimeZoneOffset();
    // Cuts the time of day off: 90000 becomes 86400, the midnight before it. A clock at or below 0
    // gives day 0 and leaves hour and minute as built.
    setDate(now > 0 ? uint32_t(now - now % kSecondsPerDay) : 0);
    if (now > 0) {
        const os::DateTime shown = os::dateTimeAt(now);
        m_time.show(HourMinuteButtons::kHour, shown.hour);
        m_time.show(HourMinuteButtons::kMinute, shown.minute);
    }
    // The line and the date label have no colour until this runs, so it comes after they are made.
    applySkin();
    return true;
}

void JumpToTimePanel::setChartWindow(ChartWindow* pane)
{
    // Set before showing, so that OK acts on the pane the popup was opened for.
    m_pane = pane;
    showPanel();
}

void JumpToTimePanel::showPanel()
{
    PopuPanelBase::showPanel();
    // The picker is shown separately, after the panel itself.
    if (m_datePicker != nullptr)
        m_datePicker->show();
}

void JumpToTimePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The open hour or minute list sits in the panel's parent, so hiding the panel alone would
    // leave it on screen.
    m_time.closeList();
    // Hiding again restarts the delay instead of leaving two removals pending.
    stopActionByTag(kRemoveActionTag);
    Action* remove = runAction(Sequence::create(DelayTime::create(kRemoveDelay), RemoveSelf::create(), nullptr));
    remove->setTag(kRemoveActionTag);
}

bool JumpToTimePanel::onTouchBegan(Touch* touch, Event* event)
{
    // Presses that the hour and minute controls claim are declined here, so the panel does not
    // take them for itself.
    if (m_time.takesPress(touch))
        return false;
    return PopuPanelBase::onTouchBegan(touch, event);
}

// Keeps the stored day and its label in step. The time already follows the display zone's clock,
// so it is formatted without adding the offset again.
void JumpToTimePanel::setDate(uint32_t time)
{
    m_date = time;
    const os::DateTime date = os::dateTimeAt(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d ", int(date.year), date.month, date.day);
    m_dateLabel->setString(text);
}

void JumpToTimePanel::onDateChosen(int year, int month, int day)
{
    // 2 January 1970 is day 1 and gives 86400. A day before 1970 or beyond the unsigned 32-bit
    // range is ignored, and the earlier choice stays.
    const int64_t time = os::daysFromCivil(year, month, day) * kSecondsPerDay;
    if (time >= 0 && time <= int64_t(UINT32_MAX))
        setDate(uint32_t(time));
}

uint32_t JumpToTimePanel::targetTime() const
{
    // Worked in 64 bits so that a result below 0 or past 32 bits is seen rather than wrapped. With
    // day 86400, 09:30 and an offset of 28800, the target is 34200 + 86400 - 28800 = 91800. A
    // result out of range returns 0, which the OK button reads as no target.
    const int64_t target = int64_t(getMinute()) * 60 + int64_t(getHour()) * 3600 + m_date - getTimeZoneOffset();
    return target > 0 && target <= int64_t(UINT32_MAX) ? uint32_t(target) : 0;
}

void JumpToTimePanel::onButton(PanelButton* button)
{
    // Comes before the null check, so a call without a button still plays the sound.
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    switch (button->getTag()) {
    case kClose:
        hidePanel();
        break;
    case kOk:
        // Without a pane or a valid target the jump is skipped, but the popup closes all the same.
        if (m_pane != nullptr && targetTime() != 0)
            m_pane->jumpToTime(targetTime());
        hidePanel();
        break;
    case kHour:
        m_time.openList(HourMinuteButtons::kHour, Color3B::WHITE);
        break;
    case kMinute:
        m_time.openList(HourMinuteButtons::kMinute, Color3B::WHITE);
        break;
    default:
        break;
    }
}

void JumpToTimePanel::applySkin()
{
    PopuPanelBase::applySkin();
    // The null checks let the skin be applied while parts of the panel are still unmade.
    if (m_line != nullptr)
        m_line->setColor(skin()[7]);
    if (m_dateLabel != nullptr)
        m_dateLabel->setColor(skin()[5]);
    m_time.colourLabels(skin()[5]);
    for (PanelButton* button : {m_time.button(HourMinuteButtons::kHour), m_time.button(HourMinuteButtons::kMinute)}) {
        if (button == nullptr)
            continue;
        // The images take a fixed grey in place of the skin colour they were built with, so only
        // the labels on these buttons follow the skin.
        if (button->getNormalImage() != nullptr)
            button->getNormalImage()->setColor(kButtonGrey);
        if (button->getSelectedImage() != nullptr)
            button->getSelectedImage()->setColor(kButtonGrey);
    }
}

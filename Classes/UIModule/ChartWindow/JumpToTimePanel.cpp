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
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "os/DateTime.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr float kLabelFont = 20;
constexpr int kLabelZ = 10;
constexpr uint8_t kButtonImageOpacity = 50;
const Color3B kButtonGrey(120, 120, 120);

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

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
    if (m_dropList != nullptr)
        m_dropList->removeFromParent();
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

    if (ChartNeighbours::datePicker) {
        m_datePicker = ChartNeighbours::datePicker(
            Size(300 * s, 280 * s), [this](int year, int month, int day) { onDateChosen(year, month, day); });
        if (m_datePicker != nullptr) {
            m_datePicker->getNode()->setPosition(160 * s, 190 * s);
            addChild(m_datePicker->getNode(), 5);
        }
    }

    if ((m_dateLabel = makeLabel(kLabelFont)) == nullptr)
        return false;
    m_dateLabel->setAnchorPoint(Vec2(1, 0.5f));
    m_dateLabel->setPosition(170 * s, 355 * s);
    addChild(m_dateLabel);
    m_hourButton = addTimeButton(kHour, 220 * s, Vec2(1, 0.5f), m_hourLabel);
    m_minuteButton = addTimeButton(kMinute, 230 * s, Vec2(0, 0.5f), m_minuteLabel);
    if (m_hourButton == nullptr || m_minuteButton == nullptr || (m_colon = makeLabel(kLabelFont)) == nullptr)
        return false;
    m_colon->setString(":");
    m_colon->setPosition(m_hourButton->getPositionX() + 5 * s, 355 * s);
    addChild(m_colon);

    m_line = Sprite::create();
    m_line->setTextureRect(Rect(0, 0, width, s));
    m_line->setAnchorPoint(Vec2(0, 1));
    m_line->setPosition(0, 330 * s);
    addChild(m_line);

    // The day the display time zone shows now, at 00:00, as the date
    // picker would give it; the hour and minute of that zone.
    const int64_t now = int64_t(getServerTime()) + getTimeZoneOffset();
    setDate(now > 0 ? uint32_t(now - now % kSecondsPerDay) : 0);
    if (now > 0) {
        const os::DateTime shown = os::dateTimeAt(now);
        showValue(m_hourLabel, shown.hour);
        showValue(m_minuteLabel, shown.minute);
    }
    applySkin();
    return true;
}

PanelButton* JumpToTimePanel::addTimeButton(int tag, float x, const Vec2& anchor, Label*& label)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createFrameButton("frame2.png", Size(40 * s, 36 * s), skin()[7], skin()[7]);
    if (button == nullptr || (label = makeLabel(kLabelFont)) == nullptr)
        return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(x, 355 * s);
    button->setTag(tag);
    button->setImageOpacity(kButtonImageOpacity);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    addChildButton(button);
    addChild(button);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label, kLabelZ);
    return button;
}

void JumpToTimePanel::setChartWindow(ChartWindow* pane)
{
    m_pane = pane;
    showPanel();
}

void JumpToTimePanel::showPanel()
{
    PopuPanelBase::showPanel();
    if (m_datePicker != nullptr)
        m_datePicker->show();
}

void JumpToTimePanel::hidePanel()
{
    PopuPanelBase::hidePanel();
    closeDropList();
    stopActionByTag(kRemoveActionTag);
    Action* remove = runAction(Sequence::create(DelayTime::create(kRemoveDelay), RemoveSelf::create(), nullptr));
    remove->setTag(kRemoveActionTag);
}

bool JumpToTimePanel::onTouchBegan(Touch* touch, Event* event)
{
    // A press on the open list is the list's own.
    if (m_dropList != nullptr && m_dropList->getParent() != nullptr) {
        const Vec2 point = m_dropList->getParent()->convertToNodeSpace(touch->getLocation());
        if (m_dropList->getBoundingBox().containsPoint(point))
            return false;
    }
    if (m_dropList != nullptr) {
        m_dropList->removeFromParent();
        m_dropList = nullptr;
    }
    return PopuPanelBase::onTouchBegan(touch, event);
}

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
    const int64_t time = os::daysFromCivil(year, month, day) * kSecondsPerDay;
    if (time >= 0 && time <= int64_t(UINT32_MAX))
        setDate(uint32_t(time));
}

int JumpToTimePanel::getHour() const
{
    return m_hourLabel->getTag();
}

int JumpToTimePanel::getMinute() const
{
    return m_minuteLabel->getTag();
}

uint32_t JumpToTimePanel::targetTime() const
{
    const int64_t target = int64_t(getMinute()) * 60 + int64_t(getHour()) * 3600 + m_date - getTimeZoneOffset();
    return target > 0 && target <= int64_t(UINT32_MAX) ? uint32_t(target) : 0;
}

void JumpToTimePanel::onButton(PanelButton* button)
{
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (button == nullptr)
        return;
    switch (button->getTag()) {
    case kClose:
        hidePanel();
        break;
    case kOk:
        if (m_pane != nullptr && targetTime() != 0)
            m_pane->jumpToTime(targetTime());
        hidePanel();
        break;
    case kHour:
        openDropList(button, kHours, &JumpToTimePanel::onHourChosen);
        break;
    case kMinute:
        openDropList(button, kMinutes, &JumpToTimePanel::onMinuteChosen);
        break;
    default:
        break;
    }
}

void JumpToTimePanel::openDropList(PanelButton* button, int count, void (JumpToTimePanel::*chosen)(int))
{
    if (m_dropList != nullptr) {
        m_dropList->removeFromParent();
        m_dropList = nullptr;
    }
    Node* host = getParent();
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
    const float s = Quorvan::UIScale;
    const Size size(100 * s, 360 * s);
    MyScrollView* list = MyScrollView::create(Size(size.width - 4 * s, size.height - 4 * s), unsigned(kRowHeight * s));
    if (host == nullptr || background == nullptr || list == nullptr)
        return;
    background->setPreferredSize(size);
    background->setColor(skin()[7]);
    background->setAnchorPoint(Vec2(0, 0.65f));
    const Vec2 world = button->convertToWorldSpaceAR(Vec2::ZERO) +
                       Vec2((1 - button->getAnchorPoint().x) * button->getContentSize().width + 10 * s, 0);
    background->setPosition(host->convertToNodeSpace(world));
    host->addChild(background, getLocalZOrder());

    list->setPosition(2 * s, 2 * s);
    list->setDirection(extension::ScrollView::Direction::VERTICAL);
    RowBuilder rows(list);
    for (int value = 0; value < count; ++value) {
        char text[16];
        std::snprintf(text, sizeof text, "%2d", value);
        rows.addTextItem(text, [this, chosen, value](ScrollViewItem*) { (this->*chosen)(value); }, kLabelFont * s,
                         Color3B::WHITE);
    }
    list->relayout(false);
    background->addChild(list);
    list->setTouchEnabled(true);
    background->setScale(0.5f);
    background->runAction(
        Sequence::createWithTwoActions(ScaleTo::create(0.15f, 1.12f), ScaleTo::create(0.08f, 1.0f)));
    m_dropList = background;
}

void JumpToTimePanel::closeDropList()
{
    if (m_dropList == nullptr)
        return;
    // The list may be running its own row's callback.
    m_dropList->setVisible(false);
    m_dropList->runAction(RemoveSelf::create());
    m_dropList = nullptr;
}

void JumpToTimePanel::onHourChosen(int hour)
{
    closeDropList();
    showValue(m_hourLabel, hour);
}

void JumpToTimePanel::onMinuteChosen(int minute)
{
    closeDropList();
    showValue(m_minuteLabel, minute);
}

void JumpToTimePanel::showValue(Label* label, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    label->setString(text);
    label->setTag(value);
}

void JumpToTimePanel::applySkin()
{
    PopuPanelBase::applySkin();
    if (m_line != nullptr)
        m_line->setColor(skin()[7]);
    for (Label* label : {m_dateLabel, m_colon, m_hourLabel, m_minuteLabel})
        if (label != nullptr)
            label->setColor(skin()[5]);
    for (PanelButton* button : {m_hourButton, m_minuteButton}) {
        if (button == nullptr)
            continue;
        if (button->getNormalImage() != nullptr)
            button->getNormalImage()->setColor(kButtonGrey);
        if (button->getSelectedImage() != nullptr)
            button->getSelectedImage()->setColor(kButtonGrey);
    }
}

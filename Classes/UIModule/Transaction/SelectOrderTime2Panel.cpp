#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/Transaction/OrderRecorRili2View.h"
#include "Classes/UIModule/Transaction/SceneInput.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr float kLabelFont = 20;
constexpr int kLabelZ = 10;
constexpr int kCalendarZ = 5;
constexpr int kDropListZ = 999;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

Label* makeLabel(float fontSize)
{
    return Label::create("", Quorvan::MainFontFile, fontSize * Quorvan::UIScale);
}

void showTwoDigits(Label* label, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    label->setString(text);
    label->setTag(value);
}

// The bank account's forms make their pickers here.
class OrderDatePickers : public BankDatePickers {
public:
    BankDatePicker* createDatePicker(const std::function<void()>& onClose, const Chosen& onChosen) override
    {
        SelectOrderTime2Panel* picker = SelectOrderTime2Panel::create(false);
        if (picker == nullptr)
            return nullptr;
        picker->setClosedCallback(onClose);
        picker->dateChosen = [onChosen](SelectOrderTime2Panel* chosen) {
            if (onChosen)
                onChosen(chosen);
        };
        return picker;
    }
};

}  // namespace

SelectOrderTime2Panel* SelectOrderTime2Panel::create(bool showTime)
{
    auto* panel = new SelectOrderTime2Panel();
    return autoreleasedIf(panel, panel->init(showTime));
}

void SelectOrderTime2Panel::install()
{
    static OrderDatePickers pickers;
    BankNeighbours::setDatePickers(&pickers);
}

bool SelectOrderTime2Panel::init(bool showTime)
{
    const float s = Quorvan::UIScale;
    const float width = kWidth * s;
    if (!initPanel(skin()[7], Size(width, kHeight * s), true))
        return false;
    setMaskShown(false);
    setAutoClose(false);
    setSwallowMode(kSwallowAll);
    addCloseButton([this](PanelButton* button) { onButton(button); }, kClose);

    m_okButton = PanelButton::createFrameButton("whiteFrame.png", Size(90 * s, 30 * s), skin()[0], skin()[0]);
    if (m_okButton == nullptr)
        return false;
    m_okButton->setTag(kOk);
    m_okButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_okButton->setPosition(width / 2, 30 * s);
    m_okButton->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(m_okButton);
    addChild(m_okButton);
    if (LangLabelTTF* caption = LangLabelTTF::create("ok", Quorvan::MainFontFile, 14 * s)) {
        caption->setColor(Color3B::WHITE);
        caption->setPosition(m_okButton->getContentSize().width / 2, m_okButton->getContentSize().height / 2);
        m_okButton->addChild(caption, kLabelZ);
    }

    m_calendar = OrderRecorRili2View::create(skin()[7], Size(300 * s, 280 * s));
    if (m_calendar == nullptr)
        return false;
    m_calendar->hideSeparator();
    m_calendar->setAutoClose(false);
    m_calendar->setSwallowMode(kSwallowInside);
    m_calendar->setMaskShown(false);
    m_calendar->setCloseAfterChoosing(false);
    m_calendar->setTarget([this](DateShowPanel*) { onCalendarDate(); });
    m_calendar->setPosition(width / 2, 190 * s);
    addChild(m_calendar, kCalendarZ);

    if ((m_dateLabel = makeLabel(kLabelFont)) == nullptr)
        return false;
    m_dateLabel->setAnchorPoint(Vec2(1, 0.5f));
    m_dateLabel->setPosition(180 * s, 365 * s);
    addChild(m_dateLabel);
    m_hourButton = addTimeButton(kHour, 200 * s, Vec2(1, 0.5f), m_hourLabel);
    m_minuteButton = addTimeButton(kMinute, 210 * s, Vec2(0, 0.5f), m_minuteLabel);
    if (m_hourButton == nullptr || m_minuteButton == nullptr || (m_colon = makeLabel(kLabelFont)) == nullptr)
        return false;
    m_colon->setString(":");
    m_colon->setPosition(m_hourButton->getPositionX() + 5 * s, 365 * s);
    addChild(m_colon);

    m_line = Sprite::create();
    m_line->setTextureRect(Rect(0, 0, width - 40 * s, s));
    m_line->setAnchorPoint(Vec2(0, 1));
    m_line->setPosition(20 * s, 330 * s);
    addChild(m_line);

    const int64_t now = int64_t(getServerTime());
    showDate(now);
    LocalTime local;
    if (LocalTimeFields(local, now)) {
        showTwoDigits(m_hourLabel, local.hour);
        showTwoDigits(m_minuteLabel, local.minute);
    }
    setTimeVisible(showTime);
    applyColours();
    return true;
}

PanelButton* SelectOrderTime2Panel::addTimeButton(int tag, float x, const Vec2& anchor, Label*& label)
{
    const float s = Quorvan::UIScale;
    PanelButton* button = PanelButton::createFrameButton("frame2.png", Size(40 * s, 36 * s), skin()[3], skin()[3]);
    if (button == nullptr || (label = makeLabel(kLabelFont)) == nullptr)
        return nullptr;
    button->setAnchorPoint(anchor);
    button->setPosition(x, 365 * s);
    button->setTag(tag);
    button->clickCallback = [this](PanelButton* pressed) { onButton(pressed); };
    addChildButton(button);
    addChild(button);
    label->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    button->addChild(label, kLabelZ);
    return button;
}

void SelectOrderTime2Panel::applyColours()
{
    for (Label* label : {m_dateLabel, m_colon, m_hourLabel, m_minuteLabel})
        if (label != nullptr)
            label->setColor(skin()[5]);
    if (m_line != nullptr)
        m_line->setColor(skin()[11]);
}

void SelectOrderTime2Panel::setTimeVisible(bool visible)
{
    m_showTime = visible;
    for (PanelButton* button : {m_hourButton, m_minuteButton}) {
        button->setVisible(visible);
        button->setEventsEnabled(visible);
    }
    m_colon->setVisible(visible);
}

bool SelectOrderTime2Panel::onTouchBegan(Touch* touch, Event* event)
{
    // A press on the open list is the list's own; any other closes it.
    if (m_dropList != nullptr && m_dropList->getParent() != nullptr) {
        const Vec2 point = m_dropList->getParent()->convertToNodeSpace(touch->getLocation());
        if (m_dropList->getBoundingBox().containsPoint(point))
            return false;
    }
    closeDropList();
    return PopuPanelBase::onTouchBegan(touch, event);
}

void SelectOrderTime2Panel::showPanel()
{
    PopuPanelBase::showPanel();
    m_calendar->showPanel();
    m_calendar->setTouchEnabled(false);
    // Shown only by the bit above: the main scene goes on taking input.
    keepSceneInputOn();
}

void SelectOrderTime2Panel::hidePanel()
{
    m_calendar->hidePanel();
    PopuPanelBase::hidePanel();
    if (m_closedCallback)
        m_closedCallback();
    closeDropList();
    keepSceneInputOn();
}

void SelectOrderTime2Panel::showDate(int64_t time)
{
    LocalTime local;
    if (!LocalTimeFields(local, time))
        return;
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d ", local.year, local.month, local.day);
    m_dateLabel->setString(text);
    m_dateLabel->setTag(int(time));
}

void SelectOrderTime2Panel::onCalendarDate()
{
    const CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    std::tm day{};
    day.tm_year = selected.year - 1900;
    day.tm_mon = selected.month - 1;
    day.tm_mday = selected.day;
    day.tm_isdst = -1;
    showDate(int64_t(std::mktime(&day)));
}

void SelectOrderTime2Panel::showSelectedDate(bool marked)
{
    onCalendarDate();
    m_calendar->setMarkSelectedDay(marked);
    OrderFilterData* time = OrderFilterData::getInstance();
    showTwoDigits(m_hourLabel, time->getHour());
    showTwoDigits(m_minuteLabel, time->getMinute());
}

void SelectOrderTime2Panel::forwardToCalendar(int years)
{
    m_calendar->setYearsAhead(years);
}

void SelectOrderTime2Panel::setHour(int hour)
{
    closeDropList();
    showTwoDigits(m_hourLabel, hour);
    OrderFilterData::getInstance()->setHour(hour);
}

void SelectOrderTime2Panel::setMinute(int minute)
{
    closeDropList();
    showTwoDigits(m_minuteLabel, minute);
    OrderFilterData::getInstance()->setMinute(minute);
}

void SelectOrderTime2Panel::onButton(PanelButton* button)
{
    BankPanelKit::playHover();
    if (button == nullptr)
        return;
    switch (button->getTag()) {
    case kClose:
        hidePanel();
        break;
    case kOk: {
        const CalendarData* store = CalendarData::getInstance();
        if (store->selectedDate.year != store->pickerYear || store->selectedDate.month != store->pickerMonth) {
            BankPanelKit::notice("dateSelectErr");
            break;
        }
        if (dateChosen)
            dateChosen(this);
        hidePanel();
        break;
    }
    case kHour:
        openDropList(button, kHours, &SelectOrderTime2Panel::setHour);
        break;
    case kMinute:
        openDropList(button, kMinutes, &SelectOrderTime2Panel::setMinute);
        break;
    default:
        break;
    }
}

void SelectOrderTime2Panel::openDropList(PanelButton* button, int count, void (SelectOrderTime2Panel::*chosen)(int))
{
    closeDropList();
    const float s = Quorvan::UIScale;
    const Size size(100 * s, 360 * s);
    Scale9Sprite* background = Scale9Sprite::createWithSpriteFrameName("popuMenuBg.png");
    MyScrollView* list =
        MyScrollView::create(Size(size.width - 4 * s, size.height - 4 * s), unsigned(kRowHeight * s));
    if (background == nullptr || list == nullptr)
        return;
    background->setPreferredSize(size);
    background->setColor(skin()[7]);
    background->setAnchorPoint(Vec2(0, 1));
    background->setPosition(button->getPosition());
    addChild(background, kDropListZ);

    list->setPosition(2 * s, 2 * s);
    list->setDirection(extension::ScrollView::Direction::VERTICAL);
    RowBuilder rows(list);
    for (int value = 0; value < count; ++value) {
        char text[16];
        std::snprintf(text, sizeof text, "%2d", value);
        rows.addTextItem(text, [this, chosen, value](ScrollViewItem*) { (this->*chosen)(value); }, kLabelFont * s,
                         skin()[5]);
    }
    list->relayout(false);
    background->addChild(list);
    list->setTouchEnabled(true);
    background->setScale(0.5f);
    background->runAction(
        Sequence::createWithTwoActions(ScaleTo::create(0.15f, 1.12f), ScaleTo::create(0.08f, 1.0f)));
    m_dropList = background;
}

void SelectOrderTime2Panel::closeDropList()
{
    if (m_dropList == nullptr)
        return;
    // The list may be running its own row's callback.
    m_dropList->setVisible(false);
    m_dropList->runAction(RemoveSelf::create());
    m_dropList = nullptr;
}

/*
 * Runs a date popup around a calendar, with an optional hour and minute. A day chosen in the
 * calendar reaches this code through CalendarData's selected date, which onCalendarDate turns into
 * the label's text; a chosen hour or minute is written to OrderFilterData. Both stores are shared
 * singletons, so an owner calls showSelectedDate to bring the popup in line with them. Confirming
 * calls dateChosen first and then hidePanel, which calls the closed callback; the close button
 * goes to hidePanel alone.
 */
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
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Transaction/OrderRecorRili2View.h"
#include "Classes/UIModule/Transaction/SceneInput.h"
#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <cstdio>
#include <ctime>

using namespace engine;

namespace {

constexpr float kLabelFont = 20;
constexpr int kLabelZ = 10;
constexpr int kCalendarZ = 5;

const SkinColorRecord& skin()
{
    return SkinDataBase::getInstance()->getCurSkinColor();
}

// Takes an unscaled font size and applies the interface scale itself: 20 at scale 1.5 gives 30.
// Passing a size already multiplied by the scale would enlarge it twice.
Label* makeLabel(float fontSize)
{
    return Label::create("", Quorvan::MainFontFile, fontSize * Quorvan::UIScale);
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
        // The wrapper is never empty itself, so onButton's test of dateChosen cannot tell that
        // onChosen is missing. The inner test is needed because calling an empty std::function
        // throws.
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
    // Static storage keeps the object alive after this call, since only its address is registered;
    // a repeated call registers the same object.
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
    // The calendar stays open after a day is chosen, so the user can change the choice until the
    // popup is confirmed or closed.
    m_calendar->setCloseAfterChoosing(false);
    m_calendar->setTarget([this](DateShowPanel*) { onCalendarDate(); });
    m_calendar->setPosition(width / 2, 190 * s);
    addChild(m_calendar, kCalendarZ);

    if ((m_dateLabel = makeLabel(kLabelFont)) == nullptr)
        return false;
    // Anchored at its right end, so a wider date text grows to the left and does not run into the
    // time buttons.
    m_dateLabel->setAnchorPoint(Vec2(1, 0.5f));
    m_dateLabel->setPosition(180 * s, 365 * s);
    addChild(m_dateLabel);
    const HourMinuteButtons::Look look{skin()[3], 255, HourMinuteButtons::kInsidePopup};
    if (!m_time.build(this, 365 * s, 200 * s, 210 * s, look, kHour, kMinute,
                      [this](PanelButton* button) { onButton(button); }))
        return false;
    // The callback captures nothing and writes straight to the shared store, so the values remain
    // there after the popup is hidden.
    m_time.setChosenCallback([](HourMinuteButtons::Field field, int value) {
        OrderFilterData* time = OrderFilterData::getInstance();
        if (field == HourMinuteButtons::kHour)
            time->setHour(value);
        else
            time->setMinute(value);
    });

    m_line = Sprite::create();
    m_line->setTextureRect(Rect(0, 0, width - 40 * s, s));
    m_line->setAnchorPoint(Vec2(0, 1));
    m_line->setPosition(20 * s, 330 * s);
    addChild(m_line);

    // The label and the time buttons start at the server's time, shown as local time. If the
    // conversion fails, all of them keep their initial texts.
    const int64_t now = int64_t(getServerTime());
    showDate(now);
    LocalTime local;
    if (LocalTimeFields(local, now)) {
        m_time.show(HourMinuteButtons::kHour, local.hour);
        m_time.show(HourMinuteButtons::kMinute, local.minute);
    }
    setTimeVisible(showTime);
    applyColours();
    return true;
}

void SelectOrderTime2Panel::applyColours()
{
    if (m_dateLabel != nullptr)
        m_dateLabel->setColor(skin()[5]);
    m_time.colourLabels(skin()[5]);
    if (m_line != nullptr)
        m_line->setColor(skin()[11]);
}

void SelectOrderTime2Panel::setTimeVisible(bool visible)
{
    m_showTime = visible;
    m_time.setShown(visible);
}

bool SelectOrderTime2Panel::onTouchBegan(Touch* touch, Event* event)
{
    // The popup swallows all touches, so it must decline a press meant for the time buttons or
    // their open list before the base class claims it.
    if (m_time.takesPress(touch))
        return false;
    return PopuPanelBase::onTouchBegan(touch, event);
}

void SelectOrderTime2Panel::showPanel()
{
    PopuPanelBase::showPanel();
    m_calendar->showPanel();
    // Set after the calendar's own showPanel, so that this setting has the last word.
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
    m_time.closeList();
    // Comes last so that the scene's input ends up on, whatever the base class or the owner's
    // callback did to it.
    keepSceneInputOn();
}

void SelectOrderTime2Panel::onOpenerGone(bool insideOpener)
{
    // Both callbacks are dropped before the base class reacts, so a hidePanel call from there
    // cannot reach the opener that is gone.
    m_closedCallback = nullptr;
    dateChosen = nullptr;
    PopuPanelBase::onOpenerGone(insideOpener);
}

// A time that cannot be converted leaves the old text and tag in place. For 5 March 2024 the text
// is "2024/03/05 ", with the closing space separating it from the time of day.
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
    // Builds local midnight of the selected day. std::tm counts years from 1900 and months from 0,
    // so 5 March 2024 becomes 124, 2 and 5.
    std::tm day{};
    day.tm_year = selected.year - 1900;
    day.tm_mon = selected.month - 1;
    day.tm_mday = selected.day;
    // A negative value lets mktime work out whether daylight saving applies; a fixed 1 could move
    // a winter midnight back into the previous day.
    day.tm_isdst = -1;
    showDate(int64_t(std::mktime(&day)));
}

void SelectOrderTime2Panel::showSelectedDate(bool marked)
{
    onCalendarDate();
    m_calendar->setMarkSelectedDay(marked);
    OrderFilterData* time = OrderFilterData::getInstance();
    m_time.show(HourMinuteButtons::kHour, time->getHour());
    m_time.show(HourMinuteButtons::kMinute, time->getMinute());
}

void SelectOrderTime2Panel::forwardToCalendar(int years)
{
    m_calendar->setYearsAhead(years);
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
        // Refuses a day that is not in the month on display. With 5 March selected and the
        // calendar turned to April, 3 differs from 4, so a notice appears, the popup stays open
        // and dateChosen is not called. The year is compared too, as March of another year would
        // otherwise pass.
        if (store->selectedDate.year != store->pickerYear || store->selectedDate.month != store->pickerMonth) {
            BankPanelKit::notice("dateSelectErr");
            break;
        }
        // Called before hidePanel so that the owner has the date by the time its closed callback
        // runs.
        if (dateChosen)
            dateChosen(this);
        hidePanel();
        break;
    }
    case kHour:
        m_time.openList(HourMinuteButtons::kHour, skin()[5]);
        break;
    case kMinute:
        m_time.openList(HourMinuteButtons::kMinute, skin()[5]);
        break;
    default:
        break;
    }
}

/*
 * Turns a click on a period button into a start day, an end day and a range text. onButtonClicked
 * first passes the lock and the owner's canChange, then sets the dates and calls onChange last, so
 * the owner can read the new range from the getters. selectPeriod sets the same ranges from code,
 * without the lock and canChange checks. The custom button changes no dates here, and its text
 * comes from setDateText. After create, layoutButtons gives the buttons their places.
 */
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "engine/core/Color4B.h"
#include "engine/scene/Label.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr int kButtonZ = 2;
// Follows the period tags 1 to 3, so a tag alone tells the buttons apart in onButtonClicked.
constexpr int kCustomTag = 4;
constexpr int kRangeLabelTag = 10;
constexpr int kPeriods = 3;
// In seconds, 7 x 86400; the 64-bit type also makes weeks * kWeek a 64-bit product.
constexpr int64_t kWeek = 604800;
constexpr int kLineSlot = 11;
constexpr int kSelectedImageSlot = 4;
constexpr int kNormalImageSlot = 8;
constexpr int kNormalCaptionSlot = 10;
constexpr int kBackgroundSlot = 8;
constexpr int kTextSlot = 5;

float scaled(float points)
{
    return points * Quorvan::UIScale;
}

// The day alone, at midnight.
LocalTime dayOf(int year, int month, int day)
{
    LocalTime date;
    date.year = year;
    date.month = month;
    date.day = day;
    return date;
}

// The month runs from 1 to 12, since it indexes the table without a check. February gets 29 days
// in 2024 and 2000 but 28 in 1900.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// Shared by all controls, so setting it changes today for each of them.
TimerFilterControl::TodaySource TimerFilterControl::s_todaySource;

void TimerFilterControl::setTodaySource(const TodaySource& source)
{
    s_todaySource = source;
}

TimerFilterControl* TimerFilterControl::create()
{
    auto* control = new TimerFilterControl();
    return autoreleasedIf(control, control->init());
}

bool TimerFilterControl::init()
{
    if (!Sprite::init())
        return false;
    setOpacity(0);
    setAnchorPoint(Vec2::ZERO);
    const PanelButton::Callback clicked = [this](PanelButton* button) { onButtonClicked(button); };
    for (int i = 0; i < kPeriods; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "phone_time_sel_%d", i);
        RoundedButton* button =
            RoundedButton::create("RoundedBg.png", Size(scaled(50), scaled(32)), key, int(scaled(14)));
        if (!button)
            return false;
        button->setAnchorPoint(Vec2(0.5f, 0));
        // Tags start at 1 while the caption keys and the button list start at 0, hence the period
        // - 1 elsewhere.
        button->setTag(i + 1);
        button->clickCallback = clicked;
        addChild(button, kButtonZ);
        m_periodButtons.push_back(button);
    }
    m_customButton = PanelButton::createWithBackground("ic_TimeFilter.png", "ic_TimeFilter.png", "whiteFrame.png",
                                                       Size(scaled(130), scaled(45)));
    m_rangeLabel = Label::create("", Quorvan::MainFontFile, scaled(14));
    if (!m_customButton || !m_rangeLabel)
        return false;
    m_customButton->clickCallback = clicked;
    m_customButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_customButton->setTag(kCustomTag);
    addChild(m_customButton, kButtonZ);
    m_customButton->setImagePositionRatio(0.5f, 0.5f);
    m_rangeLabel->setColor(Color3B::WHITE);
    m_rangeLabel->setAnchorPoint(Vec2(0, 0.5f));
    m_rangeLabel->setPosition(scaled(40), scaled(22.5f));
    m_rangeLabel->setTag(kRangeLabelTag);
    m_rangeLabel->setOverflow(Label::Overflow::SHRINK);
    m_customButton->addChild(m_rangeLabel);
    m_line = Sprite::create();
    m_line->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_line, kButtonZ);
    // Runs last, when every node exists; it also replaces the label's white by the skin's text
    // colour.
    applySkin();
    return true;
}

void TimerFilterControl::layoutButtons(int width, int customWidth)
{
    // At scale 1 and width 320 a share is 320 / 3 = 106, less 10, so 96; the buttons cover 0 to
    // 96, 112 to 208 and 224 to 320.
    const float share = float(width / kPeriods) - scaled(10);
    for (RoundedButton* button : m_periodButtons)
        button->setSize(float(int(share)), float(int(scaled(32))));
    m_periodButtons[0]->setPosition(share / 2, 0);
    m_periodButtons[1]->setPosition(float(width / 2), 0);
    m_periodButtons[2]->setPosition(float(width) - share / 2, 0);
    m_line->setTextureRect(Rect(0, 0, float(width), scaled(1)));
    m_line->setPosition(float(width / 2), scaled(45));
    // The label starts 40 points in, so 50 less than the button leaves 10 free at the right;
    // longer text shrinks.
    m_rangeLabel->setDimensions(float(customWidth) - scaled(50), 0);
    m_customButton->setPosition(float(width - customWidth / 2), scaled(80));
    m_customButton->setContentSizeWithLabel(Size(float(customWidth), scaled(45)));
    // The calendar icon sits at the button's left.
    Node* image = m_customButton->getNormalImage();
    // Adding the part of the image left of its anchor puts its left edge 10 points in, whatever
    // the anchor.
    m_customButton->setImagesPosition(
        Vec2(image->getContentSize().width * image->getAnchorPoint().x + scaled(10),
             m_customButton->getContentSize().height / 2));
}

RoundedButton* TimerFilterControl::selectPeriod(int period, bool notify)
{
    switch (period) {
    case 1:
    case 2: setLastWeeks(period); break;
    case 3: setLastMonth(); break;
    // Leaves before the owner is told, and the dates stay as they were.
    default: return nullptr;
    }
    RoundedButton* button = m_periodButtons[period - 1];
    if (notify && onChange)
        onChange(button);
    return button;
}

void TimerFilterControl::setLastWeeks(int weeks)
{
    // The start day comes from the server clock, the end day from the today source; for two weeks
    // 1209600 seconds are taken off before the time is cut to a day.
    const LocalTime start = exchangeTimeFields(int64_t(getServerTime()) - weeks * kWeek);
    m_startDate = dayOf(start.year, start.month, start.day);
    const LocalTime today = s_todaySource ? s_todaySource() : CalendarData::getInstance()->notifyDataUpdate();
    m_endDate = dayOf(today.year, today.month, today.day);
    showPeriod(weeks);
}

void TimerFilterControl::setLastMonth()
{
    const LocalTime today = s_todaySource ? s_todaySource() : CalendarData::getInstance()->notifyDataUpdate();
    // In January the previous month is December of the year before: 15 January 2024 starts the
    // range at 15 December 2023.
    const int month = today.month == 1 ? 12 : today.month - 1;
    const int year = today.month == 1 ? today.year - 1 : today.year;
    // A day the previous month lacks (31 March) becomes its last day.
    const int lastDay = daysInMonth(year, month);
    m_startDate = dayOf(year, month, today.day <= lastDay ? today.day : lastDay);
    m_endDate = dayOf(today.year, today.month, today.day);
    showPeriod(3);
}

void TimerFilterControl::showPeriod(int period)
{
    clearSelection();
    m_periodButtons[period - 1]->setHoverLocked(true);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%02d/%02d ~ %d/%02d/%02d", m_startDate.year, m_startDate.month,
                  m_startDate.day, m_endDate.year, m_endDate.month, m_endDate.day);
    m_rangeLabel->setString(text);
}

void TimerFilterControl::setDateText(const std::string& text)
{
    clearSelection();
    // Only the text changes; getStartDate and getEndDate keep the days of the last period.
    m_rangeLabel->setString(text);
}

void TimerFilterControl::clearSelection()
{
    for (RoundedButton* button : m_periodButtons)
        button->setHoverLocked(false);
}

void TimerFilterControl::setButtonsEnabled(bool enabled)
{
    for (RoundedButton* button : m_periodButtons)
        button->setEventsEnabled(enabled);
    m_customButton->setEventsEnabled(enabled);
}

void TimerFilterControl::showControl()
{
    // Also undoes an earlier setButtonsEnabled(false), since showing and hiding switch events
    // together with visibility.
    setButtonsEnabled(true);
    setVisible(true);
}

void TimerFilterControl::hideControl()
{
    setButtonsEnabled(false);
    setVisible(false);
}

void TimerFilterControl::onButtonClicked(PanelButton* button)
{
    if (!button || m_locked)
        return;
    // A locked control stays silent, while a click that canChange refuses still gets as far as the
    // sound.
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (canChange && !canChange())
        return;
    switch (button->getTag()) {
    case 1:
    case 2: setLastWeeks(button->getTag()); break;
    case 3: setLastMonth(); break;
    default: break;
    }
    if (onChange)
        onChange(button);
}

void TimerFilterControl::applySkin()
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    if (m_line)
        m_line->setColor(skin[kLineSlot]);
    // The chosen period's caption is white in every skin; the other three colours come from the
    // skin.
    for (RoundedButton* button : m_periodButtons)
        button->setColors(skin[kSelectedImageSlot], skin[kNormalImageSlot], Color3B::WHITE, skin[kNormalCaptionSlot]);
    if (m_customButton) {
        const Color3B& background = skin[kBackgroundSlot];
        m_customButton->setCaptionBgColor(Color4B(background.r, background.g, background.b, 255));
    }
    if (m_rangeLabel)
        m_rangeLabel->setColor(skin[kTextSlot]);
}

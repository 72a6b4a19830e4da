/*
 * Shows one popup that narrows a trade or order list by side or by date range, for both bank and
 * demo lists. show() builds the view, gives it its list kind and only then calls showPanel(),
 * which lays out the controls for that kind once. A pressed date field opens a shared picker; the
 * chosen day passes through onDatePicked() and setDate() into the list's own store, and
 * onConfirm() decides whether the range applies now. The bits in m_mask record which bounds have
 * been accepted, and nothing applies until both are set. Hiding the view also schedules its
 * removal from its parent.
 */
#include "Classes/UIModule/Transaction/OrderFilterView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/MiniWindow.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/GeneralModule/CreateColorButtonAt.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Transaction/OrderRecordManager.h"
#include "Classes/UIModule/Transaction/SceneInput.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/core/Ref.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/director/Director.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"

#include <tuple>

using namespace engine;

OrderFilterView* OrderFilterView::s_instance = nullptr;

namespace {

// These kinds count only while m_bank is false. The numbers also feed the side buttons' tags, so
// changing one moves those tags too.
constexpr int kModePositions = 0;
constexpr int kModeHistory = 1;
constexpr int kModeOrders = 2;
constexpr int kSeparatorTag = 77;
// 76 of 255, so about 30 percent opaque.
constexpr uint8_t kCaptionOpacity = 76;

const Color3B& skinColour(int slot)
{
    return BankPanelKit::skinColour(slot);
}

// The braces fill the record in the order of the Part enum, second first and year last, and the
// three slots after the year become zero. A year of 0 is read throughout as "no bound stored".
OrderFilterView::DateParts fromDemo(const OrderFilterDate& date)
{
    return {date.second, date.minute, date.hour, date.day, date.month, date.year, 0, 0, 0};
}

// Only the six calendar slots are carried over; whatever sits in the slots after the year is
// dropped.
OrderFilterDate toDemo(const OrderFilterView::DateParts& parts)
{
    OrderFilterDate date;
    date.second = parts[OrderFilterView::kSecond];
    date.minute = parts[OrderFilterView::kMinute];
    date.hour = parts[OrderFilterView::kHour];
    date.day = parts[OrderFilterView::kDay];
    date.month = parts[OrderFilterView::kMonth];
    date.year = parts[OrderFilterView::kYear];
    return date;
}

// Calendar order: year, month, day, hour, minute, second.
auto calendarKey(const OrderFilterView::DateParts& p)
{
    using V = OrderFilterView;
    // Tuples compare from the left, so the year decides first and the second last. The raw record
    // starts with the seconds, so comparing it directly would put 1 March at 0:00:30 after 2 March
    // at 0:00:00.
    return std::make_tuple(p[V::kYear], p[V::kMonth], p[V::kDay], p[V::kHour], p[V::kMinute], p[V::kSecond]);
}

// The bank list's store of the kind: its start or end record; null for
// another kind.
OrderFilterView::DateParts* bankBound(int listKind, bool end)
{
    // The returned pointer leads into the list's own record, so writing through it changes the
    // list's filter at once. Callers must check for null, which is how demo kinds and unknown
    // kinds are turned away.
    switch (listKind) {
    case 4:
    case 5: {
        BusinessHistoryManager* list =
            listKind == 4 ? BusinessHistoryManager::getInstance4() : BusinessHistoryManager::getInstance5();
        return end ? &list->filterEnd() : &list->filterStart();
    }
    case 6:
    case 7: {
        BusinessCommissionManager* list = BusinessCommissionManager::getTypeInstance(listKind);
        return end ? &list->filterEnd() : &list->filterStart();
    }
    default:
        return nullptr;
    }
}

// Start and end fields share their handlers, and this test is what tells them apart. A new end
// field's tag must be added here, or it would be handled as a start.
bool isEndTag(int tag)
{
    return tag == OrderFilterView::kBankEndTag || tag == OrderFilterView::kHistoryEndTag ||
           tag == OrderFilterView::kOrderEndTag;
}

}  // namespace

OrderFilterView::OrderFilterView()
{
    // Registering here, not in show(), means that a view made directly through create() also
    // counts as the open one.
    s_instance = this;
}

OrderFilterView::~OrderFilterView()
{
    // The pointer is cleared only if it still names this view, so that an older view going away
    // does not unregister a newer one.
    if (s_instance == this)
        s_instance = nullptr;
}

// The view hangs from the given point by one of its top corners. It goes into the mini window's
// root layer when that window is enabled and exists, otherwise into the running scene. A view that
// is hidden but not yet destroyed still holds s_instance, so a call in that short time returns
// null as well.
OrderFilterView* OrderFilterView::show(int listKind, int sideIndex, bool bank, const Vec2& point,
                                       const Callback& sideCallback, const Callback& confirmCallback)
{
    if (s_instance != nullptr)
        return nullptr;
    const float s = Quorvan::UIScale;
    Node* parent = nullptr;
    if (SettingData::getInstance()->miniWindowOpen.get() && MiniWindow::exists())
        parent = MiniWindow::getInstance()->getRootLayer();
    else
        parent = Director::getInstance()->getRunningScene();
    if (parent == nullptr)
        return nullptr;
    OrderFilterView* view = create(skinColour(7), Size(kWidth * s, kHeight * s), sideCallback, confirmCallback);
    if (view == nullptr)
        return nullptr;
    // This must come before showPanel(): buildContent() runs there once and picks its layout from
    // these values.
    view->setFilterState(listKind, sideIndex, bank);
    parent->addChild(view, kZOrder);
    // No room on the right: the view opens to the left of the point.
    const bool toLeft = parent->getContentSize().width < point.x + kWidth * s;
    view->setAnchorPoint(toLeft ? Vec2(1, 1) : Vec2(0, 1));
    view->setPosition(point);
    view->showPanel();
    return view;
}

OrderFilterView* OrderFilterView::create(const Color3B& colour, const Size& size, const Callback& sideCallback,
                                         const Callback& confirmCallback)
{
    auto* view = new OrderFilterView();
    return autoreleasedIf(view, view->init(colour, size, sideCallback, confirmCallback));
}

bool OrderFilterView::init(const Color3B& colour, const Size& size, const Callback& sideCallback,
                           const Callback& confirmCallback)
{
    if (!initPanel(colour, size, true))
        return false;
    setSwallowMode(kSwallowAll);
    setMaskShown(false);
    m_sideCallback = sideCallback;
    m_confirmCallback = confirmCallback;
    addCloseButton([this](PanelButton*) { hidePanel(); }, 1);
    return true;
}

void OrderFilterView::closeFilter()
{
    if (s_instance != nullptr)
        s_instance->hidePanel();
}

// Kind -1 takes the open view's kind. With no view open it becomes 0, for which bankBound() has no
// record, so the result is all zeros.
OrderFilterView::DateParts OrderFilterView::getListStart(int listKind)
{
    if (listKind == -1)
        listKind = s_instance != nullptr ? s_instance->m_listKind : 0;
    const DateParts* bound = bankBound(listKind, false);
    return bound != nullptr ? *bound : DateParts{};
}

OrderFilterView::DateParts OrderFilterView::getListEnd(int listKind)
{
    if (listKind == -1)
        listKind = s_instance != nullptr ? s_instance->m_listKind : 0;
    const DateParts* bound = bankBound(listKind, true);
    return bound != nullptr ? *bound : DateParts{};
}

// Unlike the getters, the setters do not resolve -1 to the open view; it falls among the ignored
// kinds.
void OrderFilterView::setListStart(int listKind, const DateParts& date)
{
    if (DateParts* bound = bankBound(listKind, false))
        *bound = date;
}

void OrderFilterView::setListEnd(int listKind, const DateParts& date)
{
    if (DateParts* bound = bankBound(listKind, true))
        *bound = date;
}

void OrderFilterView::getFilterState(int& listKind, int& sideIndex, bool& bank) const
{
    listKind = m_listKind;
    sideIndex = m_sideIndex;
    bank = m_bank;
}

void OrderFilterView::setFilterState(int listKind, int sideIndex, bool bank)
{
    m_listKind = listKind;
    m_sideIndex = sideIndex;
    m_bank = bank;
    setTag(listKind);
}

void OrderFilterView::showPanel()
{
    PopuPanelBase::showPanel();
    // Showing the view again must not add a second set of controls, so the content is built only
    // the first time. The skin is applied after that step so that it runs with the new controls in
    // place.
    if (!m_built) {
        m_built = true;
        buildContent();
    }
    applySkin();
    keepSceneInputOn();
}

void OrderFilterView::hidePanel()
{
    PopuPanelBase::hidePanel();
    // The hide is often started by a click on one of the view's own children, so the view is not
    // removed on the spot but by an action that runs later. Any earlier removal action is stopped
    // first, so that repeated hides leave just one pending.
    if (!isPopupGone(this) && getParent() != nullptr) {
        stopActionByTag(kScaleActionTag + 1);
        Action* remove = runAction(Sequence::createWithTwoActions(DelayTime::create(0), RemoveSelf::create()));
        remove->setTag(kScaleActionTag + 1);
    }
    keepSceneInputOn();
}

void OrderFilterView::buildContent()
{
    const float s = Quorvan::UIScale;
    const float h = getContentSize().height;
    static const char* const kPositionSides[3] = {"riliLAll", "recordAirdrop", "recordCastMore"};
    static const char* const kOrderSides[3] = {"riliLAll", "recordToSell", "recordBuy"};
    // The bank flag is tested before the kind, because the cases below are demo modes. A demo view
    // with a kind outside 0 to 2 gets no content of its own.
    if (m_bank) {
        addDateRows(20 * s, h - 30 * s, kBankStartTag, kBankEndTag);
        showStoredBounds(kBankStartTag, kBankEndTag);
        return;
    }
    switch (m_listKind) {
    case kModePositions:
    case kModeOrders:
        createLangLabelAt("recordTransactionType", 20 * s, skinColour(5), Vec2(20 * s, h - 25 * s), Vec2(0, 0.5f),
                          0, this, 1);
        addSideButtons(m_listKind == kModePositions ? kPositionSides : kOrderSides);
        if (Sprite* line = Sprite::create()) {
            line->setTextureRect(Rect(0, 0, getContentSize().width - 16 * s, s));
            line->setAnchorPoint(Vec2(0, 0.5f));
            line->setPosition(8 * s, h - 102 * s);
            line->setColor(skinColour(11));
            addChild(line, 1, kSeparatorTag);
        }
        // The positions list stops after the side buttons; the orders list also gets a date range
        // below the separator.
        if (m_listKind == kModeOrders) {
            addCompactRow(h - 102 * s, kOrderStartTag, kOrderEndTag);
            showStoredBounds(kOrderStartTag, kOrderEndTag);
        }
        break;
    case kModeHistory:
        addDateRows(20 * s, h - 30 * s, kHistoryStartTag, kHistoryEndTag);
        showStoredBounds(kHistoryStartTag, kHistoryEndTag);
        break;
    default:
        break;
    }
}

// Creates one date button, hooks it to the picker and records it so that getDateField() can find
// it by tag. Returns null if the button could not be made, in which case nothing was added and the
// callers skip its labels.
PanelButton* OrderFilterView::addDateField(const Size& size, const Vec2& at, float iconX, int tag)
{
    PanelButton* field =
        PanelButton::createWithTag(skinColour(8), "tranasctionRili.png", "tranasctionRili_sel.png", size);
    if (field == nullptr)
        return nullptr;
    field->setAnchorPoint(Vec2(0, 0.5f));
    field->setPosition(at);
    field->setTag(tag);
    field->setTextOpacity(kCaptionOpacity);
    // Both state images are moved, otherwise the icon would jump when the button changes between
    // normal and selected.
    for (Node* icon : {field->getNormalImage(), field->getSelectedImage()})
        if (icon != nullptr)
            icon->setPosition(iconX, size.height / 2);
    field->clickCallback = [this](PanelButton* pressed) { btnTimeZoomCallback(pressed); };
    addChildButton(field);
    addChild(field, 2);
    m_dateFields.push_back(field);
    return field;
}

// Lays out the heading, the two date fields and the "ok" button downwards from y. At scale 1 with
// y = 170, the start field is centred at 130, the end field at 90 and the button at 35. The
// captions stay visible here, since the date has its own place to their right.
void OrderFilterView::addDateRows(float x, float y, int startTag, int endTag)
{
    const float s = Quorvan::UIScale;
    const float width = getContentSize().width;
    createLangLabelAt("orderTime", 14 * s, skinColour(5), Vec2(x, y), Vec2(0, 0.5f), 0, this, 1);
    const Size size(260 * s, 30 * s);
    for (const int tag : {startTag, endTag}) {
        const bool end = tag == endTag;
        PanelButton* field = addDateField(size, Vec2(x, y - (end ? 80 : 40) * s), 20 * s, tag);
        if (field == nullptr)
            continue;
        createLangLabelAt(end ? "recordEndTime" : "recordStartingTime", 14 * s, skinColour(5),
                          Vec2(50 * s, size.height / 2), Vec2(0, 0.5f), 0, field, 1);
        (end ? m_endLabel : m_startLabel) =
            createTextLabelAt("", 11 * s, skinColour(5), Vec2(140 * s, size.height / 2), Vec2(0, 0.5f), 0, field, 1);
    }
    m_okButton = createColorButtonAt(0, Vec2(width / 2, y - 135 * s), Vec2(0.5f, 0.5f), Size(width - 40 * s, 30 * s),
                                     skinColour(4), skinColour(4), this,
                                     [this](PanelButton* button) { onConfirm(button); });
    // The flag is set only when the button really exists. Without it onConfirm() treats the view
    // like the compact form and applies the range once both bounds are picked, so the filter stays
    // usable.
    if (m_okButton != nullptr) {
        addChildButton(m_okButton);
        const Size okSize = m_okButton->getContentSize();
        createLangLabelAt("ok", 14 * s, Color3B::WHITE, Vec2(okSize.width / 2, okSize.height / 2), Vec2(0.5f, 0.5f),
                          0, m_okButton, 1);
        m_hasOkButton = true;
    }
}

// The two fields stand side by side and there is no "ok" button, so m_hasOkButton stays false and
// a picked date can apply the range. Caption and date share one spot in each field; setDate()
// hides the caption when it writes the date.
void OrderFilterView::addCompactRow(float y, int startTag, int endTag)
{
    const float s = Quorvan::UIScale;
    createLangLabelAt("orderTime", 20 * s, skinColour(5), Vec2(20 * s, y - 30 * s), Vec2(0, 0.5f), 0, this, 1);
    const Size size(160 * s, 30 * s);
    for (const int tag : {startTag, endTag}) {
        const bool end = tag == endTag;
        PanelButton* field = addDateField(size, Vec2((end ? 188 : 8) * s, y - 70 * s), size.width * 0.88f, tag);
        if (field == nullptr)
            continue;
        const Vec2 at(15 * s, size.height / 2);
        (end ? m_endLabel : m_startLabel) = createTextLabelAt("", 11 * s, skinColour(5), at, Vec2(0, 0.5f), 0, field, 1);
        (end ? m_endPlaceholder : m_startPlaceholder) = createLangLabelAt(
            end ? "recordEndTime" : "recordStartingTime", 14 * s, skinColour(5), at, Vec2(0, 0.5f), 0, field, 1);
    }
    createTextLabelAt("-", 14 * s, skinColour(5), Vec2(178 * s, y - 70 * s), Vec2(0.5f, 0.5f), 0, this, 1);
}

void OrderFilterView::addSideButtons(const char* const keys[3])
{
    const float s = Quorvan::UIScale;
    const float y = getContentSize().height - 70 * s;
    float x = 25 * s;
    for (int index = 0; index < 3; ++index) {
        LangLabelButton* button = LangLabelButton::create(keys[index], 14 * s, false, true);
        if (button == nullptr)
            continue;
        button->setTextColor(skinColour(5), skinColour(3));
        // The tag packs kind and index together: the second button of the orders list gets 1 + 3 *
        // 2 = 7, and onSidePressed() subtracts 6 to get 1 back. Both places must use the same
        // formula.
        button->setTag(index + 3 * m_listKind);
        button->setAnchorPoint(Vec2(0, 0.5f));
        button->setPosition(x, y);
        button->clickCallback = [this](LangLabelButton* pressed) { onSidePressed(pressed); };
        const bool chosen = index == m_sideIndex;
        button->setBackgroundShown(chosen);
        button->setChecked(chosen);
        addChildButton(button);
        addChild(button, 2);
        m_sideButtons.push_back(button);
        // Each button starts 20 scaled points after the end of the previous one, so the row
        // follows the width of the translated texts.
        x += button->getContentSize().width + 20 * s;
    }
}

void OrderFilterView::onSidePressed(LangLabelButton* button)
{
    if (button == nullptr)
        return;
    m_sideIndex = button->getTag() - 3 * m_listKind;
    if (m_sideCallback)
        m_sideCallback(m_listKind, m_sideIndex, true);
    // The callback may have closed the view; the buttons stay until it goes.
    for (LangLabelButton* side : m_sideButtons) {
        side->setBackgroundShown(side == button);
        side->setChecked(side == button);
    }
}

PanelButton* OrderFilterView::getDateField(int dateTag) const
{
    for (PanelButton* field : m_dateFields)
        if (field->getTag() == dateTag)
            return field;
    return nullptr;
}

// Reads the bound from the store on each call instead of keeping a copy in the view. The positions
// list has no dates and yields zeros, which callers recognise by the year 0.
OrderFilterView::DateParts OrderFilterView::storedBound(bool end) const
{
    if (m_bank) {
        const DateParts* bound = bankBound(m_listKind, end);
        return bound != nullptr ? *bound : DateParts{};
    }
    const OrderRecordManager* store = OrderRecordManager::getInstance();
    if (m_listKind == kModeHistory)
        return fromDemo(end ? store->getHistoryEndDate() : store->getHistoryBeginDate());
    if (m_listKind == kModeOrders)
        return fromDemo(end ? store->getOrderEndDate() : store->getOrderBeginDate());
    return DateParts{};
}

void OrderFilterView::storeBound(bool end, const DateParts& date)
{
    if (m_bank) {
        (end ? setListEnd : setListStart)(m_listKind, date);
        return;
    }
    OrderRecordManager* store = OrderRecordManager::getInstance();
    if (m_listKind == kModeHistory)
        end ? store->setHistoryEndDate(toDemo(date)) : store->setHistoryBeginDate(toDemo(date));
    else if (m_listKind == kModeOrders)
        end ? store->setOrderEndDate(toDemo(date)) : store->setOrderBeginDate(toDemo(date));
}

// The start is shown before the end, so only the end is checked against the other bound. Going
// through setDate() also sets the mask bits, so a list with both bounds stored is ready to confirm
// without a new pick.
void OrderFilterView::showStoredBounds(int startTag, int endTag)
{
    for (const int tag : {startTag, endTag}) {
        const DateParts bound = storedBound(tag == endTag);
        if (bound[kYear] != 0)
            setDate(bound, tag);
    }
}

// Accepts one bound: completes its time, checks it against the other bound, then updates mask,
// label and store. For a demo list starting 2024-3-10 at 0:00:00, an end on 2024-3-10 becomes
// 23:59:59 and is accepted, while 2024-3-9 at 23:59:59 is still earlier and is refused with a
// notice. Equal bounds are allowed.
bool OrderFilterView::setDate(const DateParts& picked, int dateTag)
{
    const bool end = isEndTag(dateTag);
    DateParts date = picked;
    // A bound picked without a time of day covers its day whole: a demo
    // end bound is the day's last second, so that a range request asks for
    // that day too. Bank bounds travel as dates.
    const bool timeShown = m_picker != nullptr && m_picker->isTimeVisible();
    if (!timeShown && picked[kYear] != 0 && !m_bank && end) {
        date[kHour] = 23;
        date[kMinute] = 59;
    }
    // This holds even when a time was picked: an end of 14:30 becomes 14:30:59 and so takes in the
    // whole minute.
    if (!m_bank && end)
        date[kSecond] = 59;
    // The new mask stays in a local until the order check has passed. A refusal therefore leaves
    // the mask, the label and the stored date as they were.
    const int mask = m_mask | (end ? kEndSet : kStartSet);
    if (mask == kBothSet) {
        const DateParts other = storedBound(!end);
        if (other[kYear] != 0 && (end ? calendarKey(date) < calendarKey(other) : calendarKey(date) > calendarKey(other))) {
            BankPanelKit::notice("jusgeTimeEnd");
            return false;
        }
    }
    m_mask = mask;
    char text[48];
    // Month and day are not padded, so 5 March 2024 reads 2024-3-5.
    std::snprintf(text, sizeof text, "%d-%d-%d", date[kYear], date[kMonth], date[kDay]);
    if (Label* label = end ? m_endLabel : m_startLabel)
        label->setString(text);
    if (Label* placeholder = end ? m_endPlaceholder : m_startPlaceholder)
        placeholder->setVisible(false);
    // Bounds shown from the store come through here as well, and the comparison avoids writing
    // back a date that has not changed.
    if (date != storedBound(end))
        storeBound(end, date);
    return true;
}

// One picker, made on the first press, serves both fields. Its tag is set to the pressed field's
// tag, and onDatePicked() later uses that tag to know which bound was chosen, so it must be set
// before the picker is shown.
void OrderFilterView::btnTimeZoomCallback(PanelButton* sender)
{
    BankPanelKit::playHover();
    if (sender == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "place call by panelButton!!");
        return;
    }
    const float s = Quorvan::UIScale;
    Vec2 point(sender->getPositionX() + sender->getContentSize().width,
               sender->getPositionY() + sender->getContentSize().height / 2 - 50 * s);
    if (m_picker == nullptr) {
        m_picker = SelectOrderTime2Panel::create(false);
        if (m_picker == nullptr)
            return;
        addChild(m_picker, kPickerZ);
        // This is the counterpart of setAutoClose(false) below: the view's automatic closing is
        // off while the picker is open and comes back when the picker closes.
        m_picker->setClosedCallback([this] { setAutoClose(true); });
        m_picker->dateChosen = [this](SelectOrderTime2Panel* picker) { onDatePicked(picker); };
    }
    // Moves the picker left until its right edge is at most 20 scaled points inside the view's
    // right edge. In a view 300 wide, a field ending at 280 puts the picker's right edge at 280
    // too, whatever the picker's width.
    const float overlap = point.x + m_picker->getContentSize().width - (getContentSize().width - 20 * s);
    if (overlap > 0)
        point.x -= overlap;
    point.y -= 80 * s;
    const DateParts bound = storedBound(isEndTag(sender->getTag()));
    // Both tests are needed: a stored bound that setDate() refused has a year but no mask bit, and
    // then the picker must not open as if the bound were set.
    const bool isSet = (m_mask & (isEndTag(sender->getTag()) ? kEndSet : kStartSet)) != 0 && bound[kYear] != 0;
    loadPickerDate(bound, isSet);
    m_picker->setTag(sender->getTag());
    setAutoClose(false);
    m_picker->setAnchorPoint(Vec2(0, 0.5f));
    m_picker->setPosition(point);
    m_picker->showPanel();
}

// The picker's date and time live in shared singletons, so they are filled before it is shown.
// With no bound set they are left alone, and the picker is only told that there is no selection to
// show.
void OrderFilterView::loadPickerDate(const DateParts& bound, bool isSet)
{
    if (isSet) {
        CalendarDate& selected = CalendarData::getInstance()->selectedDate;
        selected.year = bound[kYear];
        selected.month = bound[kMonth];
        selected.day = bound[kDay];
        selected.updateText();
        OrderFilterData::getInstance()->setHour(bound[kHour]);
        OrderFilterData::getInstance()->setMinute(bound[kMinute]);
    }
    m_picker->showSelectedDate(isSet);
}

// Collects the day from the calendar singleton and, if the picker offers it, the hour and minute
// from the time singleton. Seconds stay 0 here; setDate() raises them for a demo end bound.
void OrderFilterView::onDatePicked(SelectOrderTime2Panel* picker)
{
    if (picker == nullptr)
        return;
    const CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    OrderFilterData* time = OrderFilterData::getInstance();
    time->setFlag(false);
    DateParts date{};
    date[kYear] = selected.year;
    date[kMonth] = selected.month;
    date[kDay] = selected.day;
    // Without the time buttons no time of day was chosen: the day's start.
    if (picker->isTimeVisible()) {
        date[kHour] = time->getHour();
        date[kMinute] = time->getMinute();
    }
    setDate(date, picker->getTag());
    // Null means "not from the button": in a view with "ok" this does nothing, in the compact form
    // it applies the range once both bounds are set.
    onConfirm(nullptr);
}

// Applies the range and closes the view. The dates are already in the stores by now, so the
// callback receives only the kind and an index, not the bounds.
void OrderFilterView::onConfirm(PanelButton* button)
{
    // With "ok" only the button applies; without it the second bound does.
    const bool go = button != nullptr ? m_hasOkButton : !m_hasOkButton;
    if (m_mask != kBothSet || !go)
        return;
    if (m_bank) {
        // A bank view with a kind outside 4 to 7 closes without telling the page.
        if (isBankKind() && m_confirmCallback)
            m_confirmCallback(m_listKind, m_sideIndex, true);
        hidePanel();
        return;
    }
    switch (m_listKind) {
    case kModeHistory: {
        OrderFilterData::getInstance()->setFlag(true);
        OrderRecordManager* store = OrderRecordManager::getInstance();
        // The store is marked incomplete and asked to ensure its range before the callback and the
        // event go out, so that whoever reacts to them meets a store already working with the new
        // range.
        store->setHistoryComplete(false);
        store->ensureHistoryRange();
        // Index 3 lies outside the side indices 0 to 2, so a receiver can tell a date range from a
        // side choice.
        if (m_confirmCallback)
            m_confirmCallback(kModeHistory, 3, true);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(getDirectorServices()->getOpenGLView(),
                                                                          kHistoryHandleEvent);
        hidePanel();
        break;
    }
    case kModeOrders:
        if (m_confirmCallback)
            m_confirmCallback(kModeOrders, 3, true);
        hidePanel();
        break;
    default:
        break;
    }
}

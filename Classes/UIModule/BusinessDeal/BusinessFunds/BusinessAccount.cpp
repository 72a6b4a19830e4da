/*
 * Shows the transfers held by BusinessManager as a scrolling list under a row with a start date,
 * an end date and a reset button. A press on a date button opens the one picker both buttons
 * share, tagged with that button's tag, and the choice comes back through CalendarData and
 * OrderFilterData. Once both dates are chosen the manager is cleared and asked for the range.
 * Nothing is returned here: the "discrepancyInfoCall" event makes the panel rebuild its rows from
 * the manager. init has to succeed first, because later methods use the buttons, labels and list
 * without checking them.
 */
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessAccount.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/NumberText.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/BusinessMoney.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessFunds/OrderFilterData.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;
using namespace BankPanelKit;

// Static, so the two texts outlive a panel, while m_chosen starts at zero in each new one.
// onDateChosen sends them only with both bits set, that is, after this panel has written both
// texts.
std::string BusinessAccount::s_startText;
std::string BusinessAccount::s_endText;

namespace {

constexpr float kDateButtonWidth = 180;
constexpr float kDateButtonHeight = 50;
constexpr float kResetSize = 45;
constexpr float kRowHeight = 60;
// rebuildList tests the row width and layoutForSize the panel's width less 20, which is the same
// value: a panel 470 wide gives 450 and is narrow, 471 is not. Keep the two tests alike, or rows
// and header switch at different widths.
constexpr float kNarrowRowWidth = 450;
constexpr float kMoreWidth = 120;
constexpr float kMoreHeight = 28;
constexpr int kLineZ = 2002;
constexpr int kPickerZ = 990;
constexpr int kHeaderTag = 1;
// How much lower the resized layout sits than the built one.
constexpr float kResizeDrop = 10;

// The sprite gets no size here; callers give it one with setTextureRect. Its anchor is the lower
// left corner, so a position is where the line starts. May return null, which callers check.
Sprite* lineSprite(const Color3B& colour)
{
    Sprite* line = Sprite::create();
    if (line != nullptr) {
        line->setColor(colour);
        line->setAnchorPoint(Vec2::ZERO);
    }
    return line;
}

} // namespace

BusinessAccount* BusinessAccount::create(const Color3B& colour, const Size& size)
{
    auto* panel = new BusinessAccount();
    return autoreleasedIf(panel, panel->init(colour, size));
}

BusinessAccount::~BusinessAccount()
{
    // The listener captures this, so it must be gone before the panel is.
    if (DirectorServices* director = getDirectorServices())
        director->getEventDispatcher()->removeCustomEventListenersForView(director->getOpenGLView(),
                                                                          "discrepancyInfoCall");
}

bool BusinessAccount::init(const Color3B& colour, const Size& size)
{
    if (!initPage(colour, size))
        return false;
    const float scale = Quorvan::UIScale;
    const float w = size.width;
    const float h = size.height;
    buildFilterRow(0, h - 150 * scale);
    // addDateButton also returns null when its label or placeholder cannot be made, so this check
    // covers those four pointers too. onDateChosen and clearDates rely on that.
    if (m_startButton == nullptr || m_endButton == nullptr || m_resetButton == nullptr)
        return false;
    // In unscaled units the list's top is at 10 + h - 265 = h - 255, just under the header's
    // second line at h - 193 - 59 = h - 252. Change one and the other has to follow.
    m_list = MyScrollView::create(Size(w - 20 * scale, h - 265 * scale), unsigned(kRowHeight * scale));
    if (m_list == nullptr)
        return false;
    m_list->setDirection(extension::ScrollView::Direction::VERTICAL);
    m_list->setPosition(10 * scale, 10 * scale);
    m_list->createScrollBar("slider.png", Size(4 * scale, 35 * scale));
    addChild(m_list);
    if (!addHeader())
        return false;
    placeHeader(w, h - 220 * scale, h - 193 * scale, false);
    // Fills the list with what the manager already holds, without waiting for an event. It needs
    // m_list and the content size, so it comes after both are set.
    rebuildList();
    if (DirectorServices* director = getDirectorServices()) {
        // Registered only when the list and header stand, so an event cannot reach a half-built
        // panel.
        m_listener = director->getEventDispatcher()->addCustomEventListener(
            director->getOpenGLView(), "discrepancyInfoCall", [this](EventCustom*) { rebuildList(); });
    }
    applySkin();
    return true;
}

// The x is ignored; the places are fixed. Unscaled, the start button covers 20 to 200, the dash is
// centred at 220, the end button covers 240 to 420 and the reset button is centred at 480. On
// failure a button member stays null, which init checks.
void BusinessAccount::buildFilterRow(float /*x*/, float y)
{
    const float scale = Quorvan::UIScale;
    m_startButton = addDateButton(kStartTag, "recordStartingTime", 20 * scale, y, m_startLabel, m_startPlaceholder);
    m_endButton = addDateButton(kEndTag, "recordEndTime", 240 * scale, y, m_endLabel, m_endPlaceholder);
    m_dash = createTextLabelAt("-", 14 * scale, skinColour(5), Vec2(220 * scale, y), Vec2(0.5f, 0.5f), 0, this, 0);
    m_resetButton = PanelButton::createWithBackground("ic_reset.png", "ic_reset.png", "whiteFrame.png",
                                                      Size(kResetSize * scale, kResetSize * scale));
    if (m_resetButton == nullptr)
        return;
    m_resetButton->setImagePositionRatio(0.5f, 0.5f);
    // On the frame's own white the white arrow would not show.
    m_resetButton->setCaptionBgColor(Color4B::fromColor3B(skinColour(8), 255));
    m_resetButton->setTipsInfo("refreshTip", true);
    m_resetButton->setTag(kResetTag);
    m_resetButton->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_resetButton->setPosition(480 * scale, y);
    m_resetButton->clickCallback = [this](PanelButton* button) { onButton(button); };
    addChildButton(m_resetButton);
    addChild(m_resetButton);
}

// Hands back the label and the placeholder through the reference parameters. Both sit at the same
// spot on the button, so only one may show: onDateChosen fills the label and hides the
// placeholder, clearDates does the reverse. The x is the button's left edge and y its middle.
PanelButton* BusinessAccount::addDateButton(int tag, const char* placeholderKey, float x, float y, Label*& label,
                                            LangLabelTTF*& placeholder)
{
    const float scale = Quorvan::UIScale;
    const Size size(kDateButtonWidth * scale, kDateButtonHeight * scale);
    PanelButton* button = PanelButton::createWithBackground("tranasctionRili.png", "tranasctionRili_sel.png", "", size);
    if (button == nullptr)
        return nullptr;
    button->setCaptionBgColor(Color4B(skinColour(8).r, skinColour(8).g, skinColour(8).b, 255));
    button->setImagePositionRatio(0.12f, 0.5f);
    button->setImageColor(skinColour(5));
    button->setTag(tag);
    button->setAnchorPoint(Vec2(0, 0.5f));
    button->setPosition(x, y);
    button->clickCallback = [this](PanelButton* pressed) { btnTimeZoomCallback(pressed); };
    const Vec2 textAt(45 * scale, size.height / 2);
    label = createTextLabelAt("", 11 * scale, skinColour(5), textAt, Vec2(0, 0.5f), 0, button, 10);
    placeholder = LangLabelTTF::create(placeholderKey, Quorvan::MainFontFile, 14 * scale);
    if (label == nullptr || placeholder == nullptr)
        return nullptr;
    placeholder->setAnchorPoint(Vec2(0, 0.5f));
    placeholder->setPosition(textAt);
    placeholder->setColor(skinColour(10));
    button->addChild(placeholder, 10);
    addChildButton(button);
    addChild(button);
    return button;
}

bool BusinessAccount::addHeader()
{
    const float scale = Quorvan::UIScale;
    for (Sprite*& line : m_lines) {
        line = lineSprite(getLineColor());
        if (line == nullptr)
            return false;
        addChild(line, kLineZ);
    }
    // The order of the keys is the order of places in placeHeader, which is indexed by the same
    // number. A further key needs a further entry there, or the loop reads past the end of the
    // array.
    for (const char* key : {"Date", "Amount", "businessType", "status"}) {
        LangLabelTTF* label = LangLabelTTF::create(key, Quorvan::MainFontFile, 11 * scale);
        if (label == nullptr)
            return false;
        label->setColor(skinColour(10));
        label->setTag(kHeaderTag);
        addChild(label);
        m_headers.push_back(label);
    }
    return true;
}

// The header between its two lines: "Date" and "status" at the edges, and
// "Amount" and "businessType" either apart (wide) or meeting in the middle
// (narrow, only once the panel was resized).
void BusinessAccount::placeHeader(float width, float headerY, float firstLineY, bool narrow)
{
    const float scale = Quorvan::UIScale;
    const struct {
        float x;
        Vec2 anchor;
    } places[] = {
        {25 * scale, Vec2(0, 0.5f)},
        {narrow ? width / 2 - 5 * scale : 173 * scale, narrow ? Vec2(1, 0.5f) : Vec2(0, 0.5f)},
        {narrow ? width / 2 + 5 * scale : width - 158 * scale, narrow ? Vec2(0, 0.5f) : Vec2(1, 0.5f)},
        {width - 35 * scale, Vec2(1, 0.5f)},
    };
    for (size_t i = 0; i < m_headers.size(); ++i) {
        m_headers[i]->setAnchorPoint(places[i].anchor);
        m_headers[i]->setPosition(places[i].x, headerY);
    }
    // With height 600 and scale 1 the built lines are at 407 and 348, with the captions between
    // them at 380.
    const float gap = 59 * scale;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setTextureRect(Rect(0, 0, width - 10 * scale, 1 * scale));
        m_lines[i]->setPosition(0, firstLineY - gap * float(i));
    }
}

// Moves the parts init made instead of making them again. The filter row, the header and the
// list's top all drop by the same 10 units, which is why the list loses 275 here and 265 in init;
// its bottom stays at 10. Rows already in the list are not laid out again here.
void BusinessAccount::layoutForSize(float width, float height)
{
    const float scale = Quorvan::UIScale;
    const float drop = kResizeDrop * scale;
    setContentSize(Size(width, height));
    m_list->setViewSize(Size(width - 20 * scale, height - 275 * scale));
    m_list->setPosition(10 * scale, 10 * scale);
    const float rowY = height - 150 * scale - drop;
    m_startButton->setPositionY(rowY);
    m_endButton->setPositionY(rowY);
    m_dash->setPositionY(rowY);
    m_resetButton->setPosition(460 * scale, rowY);
    placeHeader(width, height - 220 * scale - drop, height - 193 * scale - drop,
                width - 20 * scale <= kNarrowRowWidth * scale);
}

void BusinessAccount::onWindowResized(float width, float height)
{
    layoutForSize(width, height);
}

void BusinessAccount::getMoreButtonColors(Color3B& normal, Color3B& selected, Color3B& caption) const
{
    normal = skinColour(0);
    selected = skinColour(0);
    caption = skinColour(5);
}

Color3B BusinessAccount::getLineColor() const
{
    return skinColour(11);
}

void BusinessAccount::rebuildList()
{
    const float scale = Quorvan::UIScale;
    const float rowWidth = getContentSize().width - 20 * scale;
    const float rowHeight = kRowHeight * scale;
    // Leaves before refreshView, so a panel too small for a row keeps the list as it was.
    if (rowWidth < 0 || m_list == nullptr)
        return;
    const bool narrow = rowWidth <= kNarrowRowWidth * scale;
    m_list->refreshView();
    for (const BankTransferRecord& record : BusinessManager::getInstance()->getTransfers()) {
        // The marker is tested first, so a record with more set gets the "loadMore" row even
        // without a trade time. Other records without a time get no row.
        if (record.more)
            addMoreRow(rowWidth, rowHeight);
        else if (!record.tradeTime.empty())
            addRecordRow(record, rowWidth, rowHeight, narrow);
    }
    m_list->relayout(false);
    // The minimum offset depends on the height of the rows, so it is read only after relayout.
    m_list->setContentOffset(m_list->minContainerOffset(), false);
}

void BusinessAccount::addMoreRow(float rowWidth, float rowHeight)
{
    const float scale = Quorvan::UIScale;
    ScrollViewItem* row = ScrollViewItem::create(Size(rowWidth, rowHeight));
    Color3B normal;
    Color3B selected;
    Color3B captionColour;
    getMoreButtonColors(normal, selected, captionColour);
    PanelButton* more = PanelButton::createColorFrame(normal, selected, Size(kMoreWidth * scale, kMoreHeight * scale));
    LangLabelTTF* caption = LangLabelTTF::create("loadMore", Quorvan::MainFontFile, m_fontSizes[0] * scale);
    // The three parts are checked together before the first is used, so the list gets a complete
    // row or none.
    if (row == nullptr || more == nullptr || caption == nullptr)
        return;
    more->setTag(kMoreTag);
    more->setAnchorPoint(Vec2(0.5f, 0.5f));
    more->setPosition(rowWidth / 2, rowHeight / 2);
    more->clickCallback = [this](PanelButton* button) { onButton(button); };
    caption->setColor(captionColour);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The caption is a child of the button, so its place is counted from the button's corner: 60
    // and 14 are the middle of the 120 by 28 frame.
    caption->setPosition(kMoreWidth / 2 * scale, kMoreHeight / 2 * scale);
    more->addChild(caption, 1);
    row->addChild(more);
    m_list->addItem(row);
}

// Works from two tables: texts holds finished strings, keys holds language keys that LangLabelTTF
// looks up. The font column is an index into m_fontSizes, so the order of that array matters here.
void BusinessAccount::addRecordRow(const BankTransferRecord& record, float rowWidth, float rowHeight, bool narrow)
{
    const float scale = Quorvan::UIScale;
    ScrollViewItem* row = ScrollViewItem::create(Size(rowWidth, rowHeight));
    if (row == nullptr)
        return;
    std::string time = record.tradeTime;
    // A time such as "09.30.15" is shown as "09:30:15"; the record itself is unchanged because
    // this is a copy.
    std::replace(time.begin(), time.end(), '.', ':');
    const bool inverse = SettingData::getInstance()->inverColor.get();
    // The setting swaps the two colours. Type 35 takes skin colour 2 normally and 1 when inverted;
    // the other types take 1 normally and 2 when inverted.
    const bool second = (record.businessType == kSecondColourType) != inverse;
    const Color3B& amountColour = skinColour(second ? 2 : 1);
    // Used only by narrow rows, where the type stands under the amount: for a row 440 wide both
    // start at 200, at heights 42 and 21 of 60.
    const float half = rowWidth / 2 - 20 * scale;
    const struct {
        std::string text;
        size_t font;
        Color3B colour;
        Vec2 at;
        Vec2 anchor;
    } texts[] = {
        {time, 1, skinColour(5), Vec2(15 * scale, 0.7f * rowHeight), Vec2(0, 0.5f)},
        {record.tradeDate, 2, skinColour(10), Vec2(15 * scale, 0.35f * rowHeight), Vec2(0, 0.5f)},
        {FormatDouble2(double(record.amount) / 100, true), 3, amountColour,
         narrow ? Vec2(half, 0.7f * rowHeight) : Vec2(167 * scale, 0.5f * rowHeight), Vec2(0, 0.5f)},
    };
    for (const auto& text : texts)
        createTextLabelAt(text.text, m_fontSizes[text.font] * scale, text.colour, text.at, text.anchor, 0, row, 0);
    // The number becomes part of the key, so type 35 looks up "business_type_35". A new type or
    // flag needs its own language entry.
    const struct {
        std::string key;
        size_t font;
        Vec2 at;
        Vec2 anchor;
    } keys[] = {
        {"business_type_" + std::to_string(record.businessType), 4,
         narrow ? Vec2(half, 0.35f * rowHeight) : Vec2(rowWidth - 151 * scale, 0.5f * rowHeight),
         narrow ? Vec2(0, 0.5f) : Vec2(1, 0.5f)},
        {"deposit_flag_" + std::to_string(record.depositFlag), 5, Vec2(rowWidth - 18 * scale, 0.5f * rowHeight),
         Vec2(1, 0.5f)},
    };
    for (const auto& key : keys) {
        if (LangLabelTTF* label = LangLabelTTF::create(key.key, Quorvan::MainFontFile, m_fontSizes[key.font] * scale)) {
            label->setColor(skinColour(5));
            label->setAnchorPoint(key.anchor);
            label->setPosition(key.at);
            row->addChild(label);
        }
    }
    // Drawn at the bottom edge of the row and inset by 10 on both sides. A row without its line is
    // still added.
    if (Sprite* line = lineSprite(getLineColor())) {
        line->setTextureRect(Rect(0, 0, rowWidth - 20 * scale, 1 * scale));
        line->setPosition(10 * scale, 0);
        row->addChild(line, kLineZ);
    }
    m_list->addItem(row);
}

// Without a parent the cast gives null too, so the panel itself is then the host.
Node* BusinessAccount::pickerHost()
{
    Node* parent = getParent();
    return dynamic_cast<PopuPanelBase*>(parent) != nullptr ? parent : this;
}

void BusinessAccount::createDatePicker()
{
    // The picker is made once and kept for both date buttons. When none can be made m_picker stays
    // null, and btnTimeZoomCallback stops there.
    BankDatePickers* pickers = BankNeighbours::datePickers();
    if (m_picker != nullptr || pickers == nullptr)
        return;
    Node* host = pickerHost();
    PopuPanelBase* page = popupOf(host);
    // The first callback gives the page back the auto-close that btnTimeZoomCallback takes away;
    // the second receives the chosen date.
    m_picker = pickers->createDatePicker(
        [page] {
            if (page != nullptr)
                page->setAutoClose(true);
        },
        [this](BankDatePicker* picker) { onDateChosen(picker); });
    if (m_picker == nullptr)
        return;
    host->addChild(m_picker->getNode(), kPickerZ);
    if (auto* picker = dynamic_cast<PopuPanelBase*>(m_picker->getNode()))
        picker->setOpener(this);
}

void BusinessAccount::btnTimeZoomCallback(PanelButton* sender)
{
    if (BusinessManager::isLoadingShown())
        return;
    playHover();
    if (sender == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "place call by panelButton!!");
        return;
    }
    const float scale = Quorvan::UIScale;
    const int tag = sender->getTag();
    const Size buttonSize = sender->getContentSize();
    // Starts at the button's right edge, since the button is anchored at its left, and 10 units
    // under its top edge.
    Vec2 place(sender->getPositionX() + buttonSize.width, sender->getPositionY() + buttonSize.height / 2 - 10 * scale);
    createDatePicker();
    if (m_picker == nullptr)
        return;
    Node* picker = m_picker->getNode();
    // Negative room is how far the picker would stick out on the right. With a panel 500 wide, a
    // picker 300 wide and x at 420, room is -220 and x becomes 200, so the picker ends at the
    // panel's edge.
    const float room = getContentSize().width - (picker->getContentSize().width + place.x);
    if (room < 1)
        place.x += room;
    const bool end = tag == kEndTag;
    const int bit = end ? kEndChosen : kStartChosen;
    // The picker reads the shared date and the filter's hour and minute, so an earlier choice is
    // put back there before showSharedDate. Without this the end button could show the date picked
    // for the start.
    if ((m_chosen & bit) != 0) {
        const std::tm& date = end ? m_endDate : m_startDate;
        CalendarDate& shared = CalendarData::getInstance()->selectedDate;
        shared.year = date.tm_year;
        shared.month = date.tm_mon;
        shared.day = date.tm_mday;
        shared.updateText();
        OrderFilterData::getInstance()->setHour(date.tm_hour);
        OrderFilterData::getInstance()->setMinute(date.tm_min);
    }
    m_picker->showSharedDate((m_chosen & bit) != 0);
    // onDateChosen has nothing but this tag to tell which date was picked.
    picker->setTag(end ? kEndTag : kStartTag);
    // While the picker is up its host must not close by itself. A panel that is its own host is
    // left alone.
    if (auto* page = dynamic_cast<PopuPanelBase*>(pickerHost()); page != nullptr && page != this)
        page->setAutoClose(false);
    picker->setAnchorPoint(Vec2(0, 0.5f));
    picker->setPosition(place);
    m_picker->showPicker();
}

void BusinessAccount::onDateChosen(BankDatePicker* picker)
{
    if (picker == nullptr)
        return;
    const CalendarDate& shared = CalendarData::getInstance()->selectedDate;
    OrderFilterData* filter = OrderFilterData::getInstance();
    filter->setFlag(false);
    const bool end = picker->getNode()->getTag() == kEndTag;
    // A picker with neither tag changes no date.
    if (!end && picker->getNode()->getTag() != kStartTag)
        return;
    // The fields take CalendarDate's numbers as they are, without the offsets std::tm normally
    // uses for year and month. btnTimeZoomCallback copies them back the same way, so a conversion
    // added here needs its reverse there.
    std::tm date{};
    date.tm_year = shared.year;
    date.tm_mon = shared.month;
    date.tm_mday = shared.day;
    date.tm_hour = filter->getHour();
    date.tm_min = filter->getMinute();
    date.tm_sec = end ? 59 : 0;
    const std::string text = formatDate(shared.year, shared.month, shared.day);
    m_chosen |= end ? kEndChosen : kStartChosen;
    (end ? m_endLabel : m_startLabel)->setString(text);
    (end ? m_endPlaceholder : m_startPlaceholder)->setVisible(false);
    (end ? m_endDate : m_startDate) = date;
    (end ? s_endText : s_startText) = text;
    // The first date alone gives 1 or 2 and sends nothing; the second makes it 3. The bits stay
    // set, so each later pick asks again until a reset. Only the date texts are sent; the hour and
    // minute just restore the picker.
    if (m_chosen == (kStartChosen | kEndChosen)) {
        BusinessManager* manager = BusinessManager::getInstance();
        manager->clearTransferRecords();
        manager->requestTransferRecords(s_startText, s_endText);
    }
}

void BusinessAccount::onButton(PanelButton* sender)
{
    if (sender == nullptr || !takePress(sender))
        return;
    BusinessManager* manager = BusinessManager::getInstance();
    // Clearing the manager does not touch the rows on screen, so the list is rebuilt here at once.
    if (sender->getTag() == kResetTag) {
        clearDates();
        manager->clearTransferRecords();
        rebuildList();
        return;
    }
    if (sender->getTag() != kMoreTag)
        return;
    // Searches from the back, so the last marker decides where the next page starts: with markers
    // at places 20 and 40, the one at 40 supplies the serial number and date. Without a marker
    // nothing is sent.
    const std::vector<BankTransferRecord>& transfers = manager->getTransfers();
    auto marker =
        std::find_if(transfers.rbegin(), transfers.rend(), [](const BankTransferRecord& r) { return r.more; });
    if (marker != transfers.rend())
        manager->requestTransferRecordsPage("", marker->serialNo, marker->tradeDate);
}

// Resets the bits together with the texts, so the next request waits until both dates are picked
// again. The static texts go too, for the whole program.
void BusinessAccount::clearDates()
{
    m_chosen = 0;
    s_startText.clear();
    s_endText.clear();
    m_startDate = std::tm{};
    m_endDate = std::tm{};
    for (Label* label : {m_startLabel, m_endLabel})
        label->setString("");
    for (LangLabelTTF* placeholder : {m_startPlaceholder, m_endPlaceholder})
        placeholder->setVisible(true);
}

void BusinessAccount::setInputsEnabled(bool enabled)
{
    BusinessPanelBase::setInputsEnabled(enabled);
    // Parts that do not exist yet are skipped, so the call also works before init has built them.
    for (PanelButton* button : {m_startButton, m_endButton, m_resetButton}) {
        if (button != nullptr)
            button->setEventsEnabled(enabled);
    }
    if (m_list != nullptr) {
        m_list->setTouchEnabled(enabled);
        m_list->setMouseEnabled(enabled);
    }
}

void BusinessAccount::centerInWindow()
{
    BusinessMoney::centerOpenPage();
}

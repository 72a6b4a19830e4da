/*
 * Fills the bar along the bottom of the main scene: a ticker of index quotes that rolls row by
 * row, a connection icon, buttons, and a clock in the user's time zone. initContent makes the
 * fixed parts and setPanelSize places them, so a resize runs the whole layout again. Button clicks
 * meet in onButtonClicked, which chooses by tag. Two polls drive the rest: tickClock writes the
 * time and announces a new day, stepTicker rolls the ticker. The ticker waits for the symbol list;
 * buildTicker then makes its items, and m_tickerRow and m_tickerStepped decide where each row
 * stands.
 */
#include "Classes/BottomPanel.h"

#include "Classes/BackgroundLayer.h"
#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/FontFiles.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/ShowStockNodeEx.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/MiniWindow.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimeZoomPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/WorldNeighbours.h"
#include "Classes/WorldScene.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLViewImpl.h"

#include <algorithm>
#include <cmath>
#include <ctime>

using namespace engine;

// Three neighbours in this list share a ticker row, so the order decides what is seen together.
// Each code also becomes its item's name, by which the symbol is looked up and opened.
const char* const BottomPanel::kTickerSymbols[kTickerCount] = {
    "DJI.INDEX", "NAS.INDEX", "SPX.INDEX", "000001.SH", "399001.SZ", "000300.SH", "FTSE.INDEX", "N225.INDEX",
    "HSI.INDEX"};

namespace {

const Color3B& skin(int slot)
{
    return SkinDataBase::getCurColor(slot);
}

// Sizes in points of interface scale 1.
constexpr float kTickerX = 60;
// Holds only until setPanelSize gives the ticker the room that is really left.
constexpr float kTickerWidth = 500;
constexpr float kItemWidth = 280;
// The rows' heights lie one step apart: the current row at 15, the next at -15, the hidden one at
// -45, and the row that has just left at 45.
constexpr float kRowY = 15;
constexpr float kRowStep = 30;
constexpr float kHiddenRowY = -45;
constexpr float kLabelSize = 14;
constexpr float kLabelGap = 10;
// From the start of the second label to the start of the third: a fixed step, so that a quote of
// another length does not shift the label after it.
constexpr float kThirdLabelStep = 80;
constexpr float kZoneButtonWidth = 200;
constexpr float kZoneButtonHeight = 30;
constexpr float kFlagX = 5;
constexpr float kTopLineHeight = 3;
constexpr float kButtonStep = 40;
constexpr float kFirstButtonX = 25;
// The zone button is placed by its middle and is 200 wide, so half of it reaches back towards the
// buttons on its right.
constexpr float kZoneExtra = 90;
constexpr float kNetExtra = 90;
constexpr float kTickerRoom = 220;
constexpr float kPickerWidth = 290;
constexpr float kPickerHeight = 225;
constexpr int kPerRow = 3;
constexpr int kTickerActionTag = 4001;

}  // namespace

BottomPanel* BottomPanel::create(const Color3B& colour, float width, float height)
{
    auto* panel = new BottomPanel();
    return autoreleasedIf(panel, panel->initPanel(colour, width, height));
}

// The listeners' callbacks hold this bar, so they must be gone before it is. The release matches
// the retain in showTimeZonePicker.
BottomPanel::~BottomPanel()
{
    for (EventListenerCustom* listener : m_listeners)
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    if (m_picker != nullptr)
        m_picker->release();
}

// Makes a button without a place; setPanelSize gives it one. When the button cannot be made the
// result is null, and getButton later finds none for the tag, which its callers allow for. Tags
// must differ, since getButton returns the first match.
PanelButton* BottomPanel::addButton(const std::string& image, int tag, const std::string& tip)
{
    PanelButton* button = PanelButton::create(image, image);
    if (button == nullptr)
        return nullptr;
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setTag(tag);
    button->setTipsInfo(tip, true);
    button->clickCallback = [this](PanelButton* clicked) { onButtonClicked(clicked); };
    addChild(button);
    m_buttons.push_back(button);
    return button;
}

void BottomPanel::initContent()
{
    const float scale = Quorvan::UIScale;
    const float height = getContentSize().height;

    m_ticker = DrawingView::create();
    m_ticker->setViewSize(int(kTickerWidth), int(height));
    m_ticker->setEventsEnabled(false);
    m_ticker->setAnchorPoint(Vec2(0, 0.5f));
    m_ticker->setPosition(kTickerX * scale, height / 2);
    addChild(m_ticker);

    m_netImage = "trmNet.png";
    m_netTip = "trmNetWork";
    // This icon stays out of m_buttons and has no click callback. applySkin therefore colours it
    // separately, by the state kept in m_netColour.
    m_netButton = PanelButton::create(m_netImage, m_netImage);
    if (m_netButton != nullptr) {
        m_netButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_netButton->setTipsInfo(m_netTip, true);
        m_netButton->setTipsMode(2);
        addChild(m_netButton);
    }
    // Support exists for its tag but is never shown.
    if (PanelButton* support = addButton("support.png", kSupport, "support")) {
        support->setVisible(false);
        support->setEventsEnabled(false);
    }
    addButton("bottom_sound.png", kSound, "turnOnOffAudio");
    addButton("bottom_setting.png", kSettings, "setting");
    addButton("bottom_capture.png", kCapture, "captureScreen");
    addButton(SettingData::getInstance()->miniWindowOpen.get() ? "bottom_openMiniWindow.png"
                                                               : "bottom_noMiniWindow.png",
              kMiniWindow, "miniWindow");

    const Size zoneSize(kZoneButtonWidth * scale, kZoneButtonHeight * scale);
    m_zoneButton = PanelButton::createWithFiles("expand_arrow.png", "expand_arrow.png", skin(8), zoneSize);
    if (m_zoneButton != nullptr) {
        m_zoneButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_zoneButton->setImagePositionRatio(0.98f, 0.5f);
        m_zoneButton->setTag(kTimeZone);
        m_zoneButton->setTipsInfo("selectTimeZone", true);
        m_zoneButton->clickCallback = [this](PanelButton* clicked) { onButtonClicked(clicked); };
        addChild(m_zoneButton);
        // Being in the list, the zone button is coloured together with the others in applySkin.
        m_buttons.push_back(m_zoneButton);
        const float middle = m_zoneButton->getContentSize().height / 2;
        // The first city's flag only gives the sprite a frame to start with; setTimeZone below
        // puts in the chosen one. If the frame is missing an empty sprite takes its place, so the
        // lines below can use m_flag without a test.
        m_flag = Sprite::createWithSpriteFrameName(Quorvan::CityImages[0]);
        if (m_flag == nullptr)
            m_flag = Sprite::create();
        m_flag->setAnchorPoint(Vec2(0, 0.5f));
        m_flag->setPosition(kFlagX * scale, middle);
        m_zoneButton->addChild(m_flag, 2);
        m_clock = Label::createWithTTF("", Quorvan::MainFontFile, kLabelSize * scale);
        if (m_clock != nullptr) {
            m_clock->setAnchorPoint(Vec2(0, 0.5f));
            // Its second's digits draw only its own box again; the box
            // is no blink's.
            m_clock->setRecolouredAlone(true, false);
            m_clock->setPosition(m_flag->getContentSize().width + kFlagX * scale, middle);
            m_zoneButton->addChild(m_clock, 10);
        }
    }

    m_topLine = Sprite::create();
    m_topLine->setAnchorPoint(Vec2(0, 1));
    m_topLine->setPosition(0, height);
    addChild(m_topLine);

    setTimeZone(SettingData::getInstance()->tZone.get());
    // setTimeZone has written the clock already, unless the stored index was out of range. This
    // call shows a time at once in that case too, without waiting for the first poll.
    tickClock(0);
    // The server clock moves once a second, on the main scene's poll of the
    // same interval: both fire in one step, so the clock wakes the program
    // no more than the server clock does. The label marks a change only
    // when its text changes.
    getScheduler()->schedulePoll(scheduleSelector(&BottomPanel::tickClock), this, kClockSeconds, !isRunning());
    updateSoundIcon();
    // This may build the ticker at once, so it comes after the parts that setPanelSize places.
    listenForSymbols();
    applySkin();
}

// Takes null, because getButton gives null for a button that was not made. Both states get the
// same image, so a press does not bring back the old one.
void BottomPanel::setButtonImage(PanelButton* button, const std::string& image)
{
    if (button == nullptr)
        return;
    button->setNormalImage(image);
    button->setSelectedImage(image);
}

PanelButton* BottomPanel::getButton(int tag) const
{
    for (PanelButton* button : m_buttons)
        if (button->getTag() == tag)
            return button;
    return nullptr;
}

// ---- size and skin

void BottomPanel::setPanelSize(float width, float height)
{
    const float scale = Quorvan::UIScale;
    // The texture rectangle makes the coloured area fill the bar; the content size is what the
    // layout reads later.
    setTextureRect(Rect(0, 0, width, height));
    setContentSize(Size(width, height));
    const float y = 0.45f * height;
    // From the right edge, one step per button that exists; the zone button
    // and the net icon need more room.
    float x = width - kFirstButtonX * scale;
    // The list runs from the right edge inwards. At scale 1 and a width of 1200, with all four
    // made, they stand at 1175, 1135, 1095 and 1055. The zone button then comes to 925 and the net
    // icon to 795.
    for (int tag : {int(kSettings), int(kSound), int(kCapture), int(kMiniWindow)}) {
        if (PanelButton* button = getButton(tag)) {
            button->setPosition(x, y);
            x -= kButtonStep * scale;
        }
    }
    x -= kZoneExtra * scale;
    // Kept apart because x moves on: the ticker's width is measured from the zone button's middle.
    float zoneX = x;
    if (m_zoneButton != nullptr) {
        m_zoneButton->setPosition(x, y);
        x -= kButtonStep * scale;
    }
    x -= kNetExtra * scale;
    if (m_netButton != nullptr)
        m_netButton->setPosition(x, y);
    if (m_ticker != nullptr) {
        // In the example above the ticker is 925 - 220 = 705 wide. It starts at 60 and ends at
        // 765, short of the net icon at 795.
        m_ticker->setViewSize(int(zoneX - kTickerRoom * scale), int(height));
        m_ticker->setPosition(kTickerX * scale, height / 2);
        placeTickerItems();
    }
    // An open picker was placed above the zone button's old position and would be left standing
    // there.
    hideTimeZonePicker();
    if (m_topLine != nullptr) {
        m_topLine->setTextureRect(Rect(0, 0, width, kTopLineHeight * scale));
        m_topLine->setPosition(0, height);
    }
}

void BottomPanel::applySkin()
{
    setColor(skin(8));
    if (m_clock != nullptr)
        m_clock->setColor(skin(5));
    if (m_zoneButton != nullptr)
        m_zoneButton->setLabelColor(skin(8));
    if (m_topLine != nullptr)
        m_topLine->setColor(skin(6));
    PanelButton::colorButtons(m_buttons, skin(5), 2);
    PanelButton::colorButtons(m_buttons, skin(10), 1);
    if (m_netButton != nullptr)
        m_netButton->setImageColor(skin(m_netColour));
    // The same slot as the bar's own colour, so the items' frames do not stand out from it.
    for (PanelButton* item : m_tickerItems)
        item->setImageColor(skin(8));
}

// ---- state

void BottomPanel::setNetState(bool quoteConnected, bool tradeConnected)
{
    // Starts from the state with both links up and changes it only when one is missing. With
    // quotes up, trading down and no visitor, the result is the trmNetOne.png icon, the tip
    // trmNetNoTrade and colour slot 3. The colour slot is kept so that applySkin can colour the
    // icon again after a change of skin.
    m_netImage = "trmNet.png";
    m_netTip = "trmNetAll";
    m_netColour = 5;
    if (!quoteConnected && !tradeConnected) {
        m_netImage = "trmNetNo.png";
        m_netTip = "trmNoNetWork";
        m_netColour = 1;
    } else if (quoteConnected != tradeConnected &&
               !UserDefault::getInstance()->getBoolForKey("Visitor_Users", false)) {
        // A visitor does not trade: its quote link alone is all it needs.
        m_netImage = "trmNetOne.png";
        m_netTip = quoteConnected ? "trmNetNoTrade" : "trmNetNoQuote";
        m_netColour = 3;
    }
    if (m_netButton == nullptr)
        return;
    setButtonImage(m_netButton, m_netImage);
    m_netButton->setTipsInfo(m_netTip, true);
    m_netButton->setImageColor(skin(m_netColour));
}

// An index outside the table changes nothing, which also guards the read from CityImages. A valid
// one is stored in the settings, and the clock follows at once. If the date differs in the new
// zone, tickClock announces a new day.
void BottomPanel::setTimeZone(int index)
{
    if (index < 0 || index >= kTimeZoneCount)
        return;
    m_zoneIndex = index;
    SettingData::getInstance()->setTimeZone(index);
    if (m_flag != nullptr)
        m_flag->setSpriteFrame(Quorvan::CityImages[index]);
    tickClock(0);
}

void BottomPanel::updateSoundIcon()
{
    setButtonImage(getButton(kSound),
                   SettingData::getInstance()->sound.get() ? "bottom_sound.png" : "bottom_mute.png");
}

void BottomPanel::updateMiniWindowIcon()
{
    setButtonImage(getButton(kMiniWindow), SettingData::getInstance()->miniWindowOpen.get()
                                               ? "bottom_openMiniWindow.png"
                                               : "bottom_noMiniWindow.png");
}

// Reads both settings again, for changes that were not made by a click on this bar.
void BottomPanel::refresh()
{
    updateSoundIcon();
    updateMiniWindowIcon();
}

// Returns whether the window fills the monitor afterwards. False also stands for a view that is no
// GLViewImpl, where nothing was switched.
bool BottomPanel::toggleFullScreen()
{
    auto* window = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    if (window == nullptr)
        return false;
    if (window->isFullMonitor()) {
        window->exitFullMonitor();
        return false;
    }
    window->enterFullMonitor();
    return true;
}

// Adds to what the caller has gathered so far; codes already in the list are not looked for.
void BottomPanel::collectSymbols(std::vector<std::string>& codes) const
{
    codes.insert(codes.end(), std::begin(kTickerSymbols), std::end(kTickerSymbols));
}

// ---- buttons

void BottomPanel::onButtonClicked(PanelButton* button)
{
    if (button == nullptr)
        return;
    // This runs before the switch below, so a click on the sound button plays it with the setting
    // as it was before the toggle.
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    SettingData* settings = SettingData::getInstance();
    switch (button->getTag()) {
    case kSound:
        settings->sound.set(!settings->sound.get());
        settings->saveSetting();
        // The icon is read from the setting, so it has to follow the change.
        updateSoundIcon();
        break;
    case kSettings:
        if (WorldScene::exists())
            WorldScene::getInstance()->toggleSettingPanel(true);
        break;
    case kTimeZone:
        showTimeZonePicker();
        break;
    case kCapture:
        if (BackgroundLayer* layer = BackgroundLayer::getInstance())
            layer->captureWorldScene();
        break;
    case kMiniWindow:
        if (MiniWindow* mini = MiniWindow::getInstance()) {
            mini->setMiniMode(!settings->miniWindowOpen.get(), true);
            // The icon shows what the setting holds after setMiniMode, not what was asked for.
            updateMiniWindowIcon();
        }
        break;
    case kSupport:
        if (RemindManagerPanel* notices = RemindManagerPanel::getInstance())
            notices->showTipText("Coming soon...", kTipSeconds);
        break;
    default:
        break;
    }
}

void BottomPanel::showTimeZonePicker()
{
    if (m_zoneButton == nullptr || !PopupLayer::exists())
        return;
    // Made on first use and kept for later. It is a child of the popup layer, not of the bar, so
    // that layer must exist first.
    if (m_picker == nullptr) {
        const float scale = Quorvan::UIScale;
        m_picker = TimeZoomPanel::create(skin(7), Size(kPickerWidth * scale, kPickerHeight * scale),
                                         [this](ScrollViewItem* row) { onTimeZoneChosen(row); });
        if (m_picker == nullptr)
            return;
        // The popup layer may go first: the bar keeps its picker alive.
        m_picker->retain();
        m_picker->setAnimateFromTop(false);
        m_picker->setAnchorPoint(Vec2(0.5f, 0));
        PopupLayer::getInstance()->addChild(m_picker, kPickerZOrder);
    }
    // The button and the picker have different parents, so the point goes through world space. The
    // button's position is its middle: with a height of 30 and an anchor of 0.5, raise is 15, its
    // top edge. The picker's anchor is its bottom centre, so it stands on that edge.
    const Vec2 at = m_zoneButton->getParent()->convertToWorldSpace(m_zoneButton->getPosition());
    const float raise = m_zoneButton->getContentSize().height * (1 - m_zoneButton->getAnchorPoint().y);
    m_picker->setPosition(m_picker->getParent()->convertToNodeSpace(Vec2(at.x, at.y + raise)));
    // tickClock refreshes the picker only while it is visible, so a hidden one has to catch up
    // before it shows.
    m_picker->refresh();
    m_picker->showPanel();
}

// Does nothing when the picker was not made or is already hidden, so setPanelSize can call it on
// each resize.
void BottomPanel::hideTimeZonePicker()
{
    if (m_picker != nullptr && m_picker->isVisible())
        m_picker->hidePanel();
}

// The row's tag is the zone index, which setTimeZone checks. The picker closes even when no row is
// given.
void BottomPanel::onTimeZoneChosen(Node* item)
{
    hideTimeZonePicker();
    playEffectIfEnabled("res/audio/mouseHover.mp3");
    if (item != nullptr)
        setTimeZone(item->getTag());
}

// ---- the clock

void BottomPanel::tickClock(float /*elapsed*/)
{
    // The chosen zone's time, as every other shown time: its hours from
    // the exchange's clock.
    const int64_t shown =
        int64_t(getServerTime()) + int64_t(getTimeZoneHours(m_zoneIndex)) * 3600 + kChinaTimeOffset;
    // The offsets are already added, so the value is broken down as UTC; a local conversion would
    // add the computer's own zone as well.
    const time_t seconds = time_t(shown);
    struct tm fields {};
    if (gmtime_r(&seconds, &fields) == nullptr)
        return;
    // The struct counts years from 1900 and months from 0: a tm_year of 124, a tm_mon of 2 and a
    // tm_mday of 5 read 2024-03-05.
    const std::string text = formatToStaticBuffer("%d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900,
                                                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                                                  fields.tm_sec);
    if (m_clock != nullptr)
        m_clock->setString(text);
    if (m_picker != nullptr && m_picker->isVisible()) {
        ChangeMark::mark();
        m_picker->refresh();
    }
    // The day is the chosen zone's, so a change of zone across midnight counts as well as midnight
    // itself. It is stored before the event goes out, so a listener that leads back here does not
    // announce it twice. The event carries the address of a local variable: a listener must copy
    // what it wants to keep.
    if (fields.tm_yday != m_lastDay) {
        m_lastDay = fields.tm_yday;
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, kNewDayEvent, &fields);
    }
}

// ---- the ticker

void BottomPanel::listenForSymbols()
{
    // The list may have been installed before this bar was made, and its event would then not come
    // again for it. Otherwise one of the events below builds the ticker.
    if (StockData::getInstance()->isLoaded())
        buildTicker();
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    GLView* view = Director::getInstance()->getOpenGLView();
    for (const char* name : {BackgroundLayer::kParsedEvent, "onLoginGatewayFinish"})
        m_listeners.push_back(events->addCustomEventListener(view, name, [this](EventCustom*) { buildTicker(); }));
    m_listeners.push_back(events->addCustomEventListener(view, "setLanguage", [this](EventCustom*) { nameTicker(); }));
}

void BottomPanel::buildTicker()
{
    // Both events can come more than once; once there are items, further calls change nothing.
    if (!m_tickerItems.empty() || m_ticker == nullptr)
        return;
    const float scale = Quorvan::UIScale;
    const float height = getContentSize().height;
    const Size itemSize(kItemWidth * scale, height);
    auto onClick = [this](PanelButton* item) { onTickerItemClicked(item); };
    for (int i = 0; i < kTickerCount; ++i) {
        // An unknown symbol still gets its item: the code serves as its name, the other labels
        // keep their dashes and no quote is bound.
        StockInfo* symbol = StockData::getInstance()->getStockInfo(kTickerSymbols[i]);
        PanelButton* item = PanelButton::createColorFrame(skin(8), skin(8), itemSize);
        if (item == nullptr)
            continue;
        item->setAnchorPoint(Vec2(0, 0.5f));
        item->clickCallback = onClick;
        item->setName(kTickerSymbols[i]);
        m_ticker->addChild(item);
        m_tickerItems.push_back(item);

        Label* labels[3] = {};
        // The tag is the label's place from left to right: 0 is the name, 1 and 2 are filled by
        // the quote.
        for (int tag = 0; tag < 3; ++tag) {
            labels[tag] = Label::createWithTTF("---", Quorvan::MainFontFile, kLabelSize * scale);
            if (labels[tag] == nullptr)
                continue;
            labels[tag]->setTag(tag);
            labels[tag]->setAnchorPoint(Vec2(0, 0.5f));
            item->addChild(labels[tag]);
        }
        nameTickerItem(item);
        if (symbol != nullptr && labels[1] != nullptr) {
            ShowStockNodeEx* binding =
                symbol->addPriceLabels(labels[1], labels[2], nullptr, labels[0], 0, false, false, false);
            // A quote may lengthen the change past the item's end (five
            // characters where it had four): the labels fit again at each,
            // once the change is written. The item is found through the
            // label, which the binding may outlive it with.
            if (binding != nullptr)
                binding->onChange = [](ShowStockNodeEx& shown, float) {
                    if (auto* owner = dynamic_cast<PanelButton*>(shown.priceLabel()->getParent()))
                        fitTickerLabels(owner);
                };
        }
    }
    m_tickerRow = 0;
    m_tickerStepped = false;
    // Running the whole layout at the present size gives the new items their width, place and
    // fitted labels.
    setPanelSize(getContentSize().width, height);
    // A step that finds nothing new changes nothing on the screen: it marks
    // no change, and the moves it starts mark their own. It keeps to the
    // clock's whole seconds, so that it wakes the program with it.
    getScheduler()->schedulePoll(scheduleSelector(&BottomPanel::stepTicker), this, kTickerSeconds, !isRunning());
}

// The height for an item's row, told by its distance from the current row. Nine items make (9 + 2)
// / 3 = 3 rows. With row 1 current, items of row 1 get slot 0 and y 15, those of row 2 slot 1 and
// y -15, and those of row 0 slot (0 - 1 + 3) % 3 = 2, which is y 45 once the ticker has stepped
// and -45 before. Adding rows keeps the remainder from going negative. There must be at least one
// item, or rows would be 0.
float BottomPanel::tickerRowY(int item, bool stepped) const
{
    const int rows = (int(m_tickerItems.size()) + kPerRow - 1) / kPerRow;
    const int slot = (item / kPerRow - m_tickerRow + rows) % rows;
    float y = kHiddenRowY;
    if (slot == 0)
        y = kRowY;
    else if (slot == 1)
        y = kRowY - kRowStep;
    else if (stepped && slot == rows - 1)
        // The row that just left waits above the bar until its turn comes.
        y = kRowY + kRowStep;
    // On whole pixels: a move between half pixels ends a pixel or two off
    // at 150 %, and the rows drift from the bar.
    return std::round(y * Quorvan::UIScale);
}

void BottomPanel::placeTickerItems()
{
    if (m_ticker == nullptr || m_tickerItems.empty())
        return;
    // Three items to a row, each narrower when the band cannot hold three
    // of the full width: an item is never cut by the band's end.
    const float scale = Quorvan::UIScale;
    // A band of 705 gives items of 235 at scale 1; one of 900 leaves them at 280. Rounding down
    // keeps three of them within the band.
    const float width = std::floor(std::min(kItemWidth * scale, m_ticker->getContentSize().width / float(kPerRow)));
    const float height = getContentSize().height;
    for (size_t i = 0; i < m_tickerItems.size(); ++i) {
        PanelButton* item = m_tickerItems[i];
        // A move still running ends where it was going: rows stay whole.
        item->stopActionByTag(kTickerActionTag);
        item->setImageSize(Size(width, height));
        const float y = tickerRowY(int(i), m_tickerStepped);
        item->setPosition(float(i % kPerRow) * width, y);
        // Only the current row takes clicks; the others wait above or below it.
        item->setEventsEnabled(int(i) / kPerRow == m_tickerRow);
        fitTickerLabels(item);
    }
}

void BottomPanel::fitTickerLabels(PanelButton* item)
{
    // A label that would run past its item, or up to the next item's name
    // so that the two read as one, stays hidden.
    const float room = item->getContentSize().width - kLabelGap * Quorvan::UIScale;
    // Visibility is set both ways, so a hidden label returns when there is room. In an item 235
    // wide the room is 225 at scale 1: a label at 150 that is 80 wide ends at 230 and is hidden.
    for (int tag = 0; tag < 3; ++tag)
        if (Node* label = item->getChildByTag(tag))
            label->setVisible(label->getPositionX() + label->getContentSize().width <= room);
}

void BottomPanel::nameTicker()
{
    // A name of another length moves the labels after it: fit them again.
    for (PanelButton* item : m_tickerItems) {
        nameTickerItem(item);
        fitTickerLabels(item);
    }
}

// Writes the name and lines up the labels after it. At scale 1 a name 90 wide puts the second
// label at 100 and the third at 180. Nothing is hidden here, so the caller has to fit the labels
// afterwards.
void BottomPanel::nameTickerItem(PanelButton* item)
{
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(item->getName());
    const std::string name = symbol != nullptr ? symbol->rowNameText() : item->getName();
    const float scale = Quorvan::UIScale;
    const float height = item->getContentSize().height;
    float x = 0;
    for (int tag = 0; tag < 3; ++tag) {
        auto* label = dynamic_cast<Label*>(item->getChildByTag(tag));
        if (label == nullptr)
            continue;
        if (tag == 0)
            label->setString(name);
        label->setPosition(x, height / 2);
        x += tag == 0 ? label->getContentSize().width + kLabelGap * scale : kThirdLabelStep * scale;
    }
}

void BottomPanel::stepTicker(float /*elapsed*/)
{
    // While no frames are shown the ticker stands still, and its count of quiet steps stands with
    // it.
    if (!GLView::showsFramesOf(this))
        return;
    std::string texts;
    for (PanelButton* item : m_tickerItems) {
        // The line break keeps the labels apart: without it, 12 followed by 3 would compare equal
        // to 1 followed by 23.
        for (int tag = 0; tag < 3; ++tag) {
            if (const auto* label = dynamic_cast<const Label*>(item->getChildByTag(tag)))
                texts += label->getString() + '\n';
        }
    }
    // After a change the count goes 0, 1, 2, and with three rows each of these steps still rolls.
    // The fourth stops, with the ticker back at the row where it began.
    m_stepsWithoutNews = texts == m_tickerTexts ? m_stepsWithoutNews + 1 : 0;
    m_tickerTexts = texts;
    // Every row has been shown since the last change: nothing new to show.
    const int rows = (int(m_tickerItems.size()) + kPerRow - 1) / kPerRow;
    // Without items rows is 0 and this returns as well, before the division by rows below.
    if (m_stepsWithoutNews >= rows)
        return;
    // Ends moves still running and puts the rows where the last step meant them to be. It must
    // come before m_tickerRow moves on, since the new moves start from these places.
    placeTickerItems();
    const float scale = Quorvan::UIScale;
    m_tickerRow = (m_tickerRow + 1) % rows;
    m_tickerStepped = true;
    for (size_t i = 0; i < m_tickerItems.size(); ++i) {
        PanelButton* item = m_tickerItems[i];
        // From row 1 to row 2 of three, row 1 rises from 15 to 45 and row 2 from -15 to 15. Row 0,
        // which waited at 45, is set to -45 and rises to -15.
        Vec2 at = item->getPosition();
        // The row that scrolled out at the top comes back from below.
        if (at.y > kRowStep * scale) {
            at.y = std::round(kHiddenRowY * scale);
            item->setPosition(at);
        }
        item->setEventsEnabled(int(i) / kPerRow == m_tickerRow);
        const float y = tickerRowY(int(i), true);
        // Both heights are rounded the same way, so they can be compared exactly. A single row
        // stays where it is and starts no move.
        if (y == at.y)
            continue;
        Action* move = MoveTo::create(kTickerMoveSeconds, Vec2(at.x, y));
        // By this tag placeTickerItems finds the move and stops it.
        move->setTag(kTickerActionTag);
        item->runAction(move);
    }
}

void BottomPanel::onTickerItemClicked(PanelButton* item)
{
    if (item == nullptr || m_ticker == nullptr)
        return;
    // An item cut off by a narrow window takes no clicks.
    if (item->getPositionX() + item->getContentSize().width > m_ticker->getContentSize().width)
        return;
    // The item's name is the symbol's code from kTickerSymbols, not the name shown in its label.
    if (PopupLayer::exists())
        PopupLayer::getInstance()->openSymbolInChart(item->getName());
}

/*
 * Runs the settings dialog once its controls exist: showing and hiding it, applying values and
 * answering presses. The setters update a value's control, store it and pass it on to whatever
 * uses it, so loadValues(), the drop lists and presses share one path. Presses arrive by tag at
 * onButtonClicked(), which opens a picker, starts an action or looks the tag up in the check-row
 * table. The pickers and the restart question are made at first use and kept. A new interface
 * scale differs from the other values: it waits in UserDefault until the user agrees to a restart.
 */
#include "Classes/UIModule/Setting/SettingPanel.h"

#include "Classes/BottomPanel.h"
#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/GlobalTables.h"
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellServices/ProgramRestart.h"
#include "Classes/ShellServices/SoundEffects.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/GeneralModule/CheckPanelButton.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/SelectNode.h"
#include "Classes/UIModule/GeneralModule/TimeZoomPanel.h"
#include "Classes/UIModule/PopuPanel/MessageBoxExW.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/Setting/AdvertPagePanel.h"
#include "Classes/UIModule/Setting/SelectLanguagePanel.h"
#include "Classes/UIModule/Setting/SettingLeftBtnPl.h"
#include "Classes/WorldScene.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/FontAtlasCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/RemoveSelf.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Slider.h"
#include "engine/window/GLView.h"

#include <algorithm>
#include <ctime>

using namespace engine;
using engine::ui::Slider;

// One check row as data: the tag of its box, its text key, the stored item and the setter that
// applies it. The two member pointers let toggleCheckRow() flip a row without a case for each tag.
struct SettingPanel::CheckRow {
    int tag;
    const char* key;
    SettingItem<bool> SettingData::*item;
    void (SettingPanel::*setter)(bool);
};

// A row's position here is also its index in m_checkBoxes, as getCheckBox() relies on; reordering
// the table means filling the boxes in the new order too.
const SettingPanel::CheckRow SettingPanel::kCheckRowTable[kCheckRows] = {
    {kFlashPointTag, "showFlashPoint", &SettingData::flashP, &SettingPanel::setShowFlashPoint},
    {kCrossTag, "showCross", &SettingData::cross, &SettingPanel::setShowCross},
    {kGridTag, "showGrid", &SettingData::grid, &SettingPanel::setShowGrid},
    {kBuySellTag, "showBuySell", &SettingData::showBuySellPrice, &SettingPanel::setShowBuySell},
    {kInverseTag, "inverseRedGreen", &SettingData::inverColor, &SettingPanel::setInverseRedGreen},
    {kAntiAliasTag, "antiAliasing", &SettingData::antiAliased, &SettingPanel::setAntiAliasing},
    {kSameDrawToolTag, "sameDrawTool", &SettingData::sameDrawTool, &SettingPanel::setSameDrawTool},
    {kFrontEndTag, "showFrontEnd", &SettingData::showFrontEnd, &SettingPanel::setShowFrontEnd},
    {kTradeLightTag, "showTradeLight", &SettingData::showTradeLight, &SettingPanel::setShowTradeLight},
    {kTradePointTag, "showTradePoint", &SettingData::showTradePoint, &SettingPanel::setShowTradePoint},
    {kTickPanelTag, "showTickPanel", &SettingData::showTickPanel, &SettingPanel::setShowTickPanel},
    {kSelectBorderTag, "showSelectBorder", &SettingData::showSelectBorder, &SettingPanel::setShowSelectBorder},
};

// The row is not range-checked: it must lie between 0 and kCheckRows - 1, here and in
// checkRowKey().
int SettingPanel::checkRowTag(int row) { return kCheckRowTable[row].tag; }

const char* SettingPanel::checkRowKey(int row) { return kCheckRowTable[row].key; }

namespace {

constexpr float kClockSeconds = 1.0f;
constexpr int kPopupZOrder = 8880;
// Two above the popups' order, so that the bottom bar stays over the dialog while it shows.
constexpr int kBottomBarRaised = kPopupZOrder + 2;
constexpr int kBottomBarNormal = 2;
constexpr int kPickerTouchLead = 20;
constexpr int kPickerZLead = 10;
constexpr const char* kSprite = "ShaderPositionTextureColor_noMVP";
constexpr const char* kClickSound = "res/audio/mouseHover.mp3";
constexpr const char* kFirstAdvertKey = "tessaliosAppUrl";
constexpr const char* kSecondAdvertKey = "quorvanAppUrl";
constexpr const char* kFirstAdvertPath = "/app";

SettingData* settings() { return SettingData::getInstance(); }

Color3B skin(int slot) { return SkinDataBase::getCurColor(slot); }

void notice(const std::string& key) { MessageBoxExW::getInstance()->showMessage(key, Color3B::WHITE, SettingPanel::kNoticeSeconds); }

void forEachView(const std::function<void(ChartWindow&)>& call) { ChartWindowManager::getInstance()->callOnAllWindows(call); }

// Panes that have no decorations are passed over, so the callers need no null check of their own.
void forEachDecorations(const std::function<void(KLineDecorations&)>& call)
{
    forEachView([&call](ChartWindow& pane) {
        if (KLineDecorations* decorations = pane.getViewDecorations())
            call(*decorations);
    });
}

void setSpriteFrameIfKnown(Sprite* sprite, const std::string& frame)
{
    if (sprite == nullptr)
        return;
    // A name the cache does not know, the empty one of an unknown language for instance, leaves
    // the sprite's present picture alone.
    if (SpriteFrame* known = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame))
        sprite->setSpriteFrame(known);
}

}  // namespace

SettingPanel::~SettingPanel()
{
    // Gives back the reference askForRestart() took with retain().
    if (m_restartQuestion != nullptr)
        m_restartQuestion->release();
}

void SettingPanel::install()
{
    // The world gets a factory that returns the base type, so it can open the dialog without
    // knowing this class.
    WorldNeighbours::settings = [](const Color3B& colour, const Size& size) -> SettingsPopup* {
        return create(colour, size);
    };
}

CheckPanelButton* SettingPanel::getCheckBox(int tag) const
{
    for (int i = 0; i < kCheckRows; ++i)
        if (kCheckRowTable[i].tag == tag)
            return m_checkBoxes[i];
    // The result is null for a tag outside the table, so callers must test it.
    return nullptr;
}

// ---- showing and hiding

void SettingPanel::initLayout(float width, float height)
{
    const float s = Quorvan::UIScale;
    // The int casts cut to whole points: at scale 1, a window of 1280 by 800 gives w = 1219 and h
    // = 685.
    const float w = float(int(width - 60 * s - 1));
    const float h = float(int(height - 85 * s - 30 * s));
    setContentSize(Size(w, h));
    const float side = float(int(180 * s));
    // The sections keep the width they were built at: where a quarter of
    // the dialog to their left would push them past its edge (interface
    // scale 2), the tabs and the list move left to show them whole.
    const float q = std::max(20 * s, std::min(w * 0.25f, w - side - m_listWidth));
    m_tabColumn->setSize(side, side);
    m_tabColumn->setPosition(q - 20 * s, h - 65 * s);
    // With w = 1219 at scale 1 and sections built 700 wide, q is the smaller of 304.75 and 339, so
    // the list gets int(734.25) = 734. In a narrow dialog q can shrink, but not below 20 points
    // times the scale.
    const float listWidth = float(int(w - side - q));
    m_scrollView->setViewSize(Size(listWidth, h - 45 * s));
    m_scrollView->relayout(false);
    // The smallest offset depends on the view size and the layout, so it is read after both are
    // set; it shows the top of the list.
    m_scrollView->setContentOffset(Vec2(0, m_scrollView->minContainerOffset().y), false);
    m_scrollView->setPosition(q + side, 10 * s);
    for (DropList* list : {m_quoteIntervalList, m_skinList, m_backgroundList, m_scaleList})
        list->setTextOpacity(0);
    if (m_closeButton != nullptr && m_titleLabel != nullptr) {
        m_closeButton->setAnchorPoint(Vec2(0, 0.5f));
        m_closeButton->setPosition(20 * s, h - 30 * s);
        m_titleLabel->setAnchorPoint(Vec2(0, 0.5f));
        m_titleLabel->setPosition(30 * s + m_closeButton->getContentSize().width, h - 30 * s);
    }
    setPosition(width, height - 25 * s - 60 * s);
}

void SettingPanel::showPanel()
{
    // The bar is raised for as long as the dialog shows; onHideActionEnd() lowers it again.
    if (WorldScene::exists())
        if (BottomPanel* bar = WorldScene::getInstance()->getBottomPanel())
            bar->setLocalZOrder(kBottomBarRaised);
    m_scrollView->setVisible(true);
    m_tabColumn->setVisible(true);
    // Applied anew at each opening, which also sends the open codes to the trade server again when
    // the light is on.
    setShowTradeLight(settings()->showTradeLight.get());
    PopuPanelBase::showPanel();
    setHideAnimated(true);
    // Called once directly, because the timer's first tick comes only a second later and the clock
    // would show an old time until then.
    updateClock();
    schedule(scheduleSelector(&SettingPanel::updateClock), kClockSeconds);
    m_scrollView->relayout(false);
    m_scrollView->setContentOffset(Vec2(0, m_scrollView->minContainerOffset().y), false);
    setControlsEnabled(true);
    // Starting from the scale in force hides the reload button, so a choice left unconfirmed last
    // time is not offered again. It follows setControlsEnabled(true) because it must have the last
    // word on that button's events.
    setInterfaceScale(UserDefault::getInstance()->getIntegerForKey("winScale", 0));
    // Goes the way of a press, so the first tab is selected and the list jumps to its top.
    m_tabColumn->selectTab(0, true);
    if (m_advertPage != nullptr)
        m_advertPage->onShow();
    m_shown = true;
}

void SettingPanel::hidePanel()
{
    m_scrollView->setVisible(false);
    m_tabColumn->setVisible(false);
    PopuPanelBase::hidePanel();
    unschedule(scheduleSelector(&SettingPanel::updateClock));
    setControlsEnabled(false);
    // The setters only put values into the store while the dialog is open; the save happens here,
    // on closing.
    settings()->saveWindowsLayout();
    const int interval = settings()->quoteInterval.get();
    // Compared on closing and not at each pick, so trying several intervals costs one round of
    // requests, and returning to the first one costs none. Zero means that loadValues() has not
    // run yet.
    if (m_quoteIntervalAtOpen != 0 && m_quoteIntervalAtOpen != interval) {
        // Both requests carry the interval now stored.
        QuoteRequests::requestAllKlineQuote();
        QuoteRequests::refreshAdvancedQuotes(true);
        // The new interval becomes the base of comparison for the next closing.
        m_quoteIntervalAtOpen = interval;
    }
    if (m_advertPage != nullptr)
        m_advertPage->onHide();
    m_shown = false;
}

// Hides the dialog and stops its clock, but without hidePanel()'s follow-up of saving the layout
// and requesting quotes.
void SettingPanel::hideQuietly()
{
    PopuPanelBase::hidePanel();
    unschedule(scheduleSelector(&SettingPanel::updateClock));
    setControlsEnabled(false);
}

void SettingPanel::onHideActionEnd()
{
    PopuPanelBase::onHideActionEnd();
    // Left until the hide animation is over, since lowering the bar earlier could put it behind
    // the dialog while that is still moving.
    if (WorldScene::exists())
        if (BottomPanel* bar = WorldScene::getInstance()->getBottomPanel())
            bar->setLocalZOrder(kBottomBarNormal);
}

void SettingPanel::setControlsEnabled(bool on)
{
    m_scrollView->setTouchEnabled(on);
    m_scrollView->setMouseEnabled(on);
    m_tabColumn->setButtonsEnabled(on);
    for (EventBaseNode* button : m_buttons)
        button->setEventsEnabled(on);
    // The rest is for switching off only. The pickers are children of the dialog's parent, not of
    // the dialog, so hiding the dialog does not hide them and they are closed here.
    if (on)
        return;
    if (m_zonePicker != nullptr && m_zonePicker->isVisible())
        m_zonePicker->hidePanel();
    if (m_languagePicker != nullptr && m_languagePicker->isVisible())
        m_languagePicker->hidePanel();
}

void SettingPanel::scrollToSection(int index)
{
    if (index < 0 || index >= kSections || m_scrollView == nullptr)
        return;
    const float top = m_scrollView->minContainerOffset().y;
    // The first section is reached with a jump, the others with an animated scroll.
    if (index == 0) {
        m_scrollView->setContentOffset(Vec2(0, top), false);
        return;
    }
    // The section's top at the top of the view, as far as the list goes.
    const std::vector<ScrollViewItem*>& sections = m_scrollView->getItems();
    if (size_t(index) >= sections.size())
        return;
    float above = 0;
    // The offset rises from its smallest value by the height of the sections above. With a
    // smallest value of -400 and sections of 300 and 200 first, section 1 lands at -100, while
    // section 2 would reach 100 and is held at 0, the end of the list.
    for (int i = 0; i < index; ++i)
        above += sections[size_t(i)]->getContentSize().height;
    m_scrollView->setContentOffset(Vec2(0, std::min(0.0f, top + above)), true);
}

// ---- values

void SettingPanel::loadValues()
{
    // Values go through the same setters as a user's choice, so loading also writes back corrected
    // ones, such as a skin number outside the known two.
    SettingData* store = settings();
    setTimeZone(store->tZone.get());
    setLanguage(store->lang.get());
    setShowFlashPoint(store->flashP.get());
    setShowCross(store->cross.get());
    setShowGrid(store->grid.get());
    setShowBuySell(store->showBuySellPrice.get());
    setInverseRedGreen(store->inverColor.get());
    setCodeOrName(store->codeOrName.get());
    // Kept as stored, before setQuoteInterval() can replace a value that is not in its list;
    // hidePanel() compares with it.
    m_quoteIntervalAtOpen = store->quoteInterval.get();
    setQuoteInterval(m_quoteIntervalAtOpen);
    setAntiAliasing(store->antiAliased.get());
    setSameDrawTool(store->sameDrawTool.get());
    setShowFrontEnd(store->showFrontEnd.get());
    setShowTradeLight(store->showTradeLight.get());
    setShowTickPanel(store->showTickPanel.get());
    setShowTradePoint(store->showTradePoint.get());
    setShowSelectBorder(store->showSelectBorder.get());
    setBrightness(store->vrightnessValue.get());
    setContrast(store->contrastValue.get());
    setSkin(store->skin.get());
    setBackground(store->backGroundTag.get());
    if (WorldScene::exists())
        WorldScene::getInstance()->applyChartSetting(store->mCross.get());
    // A row scrolled out of the list's view cannot be pressed.
    for (EventBaseNode* button : m_buttons)
        if (auto* pressable = dynamic_cast<PanelButton*>(button))
            pressable->setHitArea(m_scrollView);
}

void SettingPanel::setTimeZone(int zone)
{
    // The zone indexes the city pictures and names the text key, so a number outside the table is
    // dropped and the present zone stays.
    if (zone < 0 || zone >= TimeZoomPanel::kZones)
        return;
    m_timeZone = zone;
    settings()->tZone.set(zone);
    setSpriteFrameIfKnown(m_zoneFlag, Quorvan::CityImages[size_t(zone)]);
    // The clock changes at once and does not wait for the next tick.
    updateClock();
    showZoneName();
    if (WorldScene::exists())
        WorldScene::getInstance()->forwardToBottomBar(zone);
}

void SettingPanel::showZoneName()
{
    // The key is composed from the index: zone 8 reads the text "country8".
    if (m_zoneName != nullptr)
        m_zoneName->setString(LanguageDataBase::getText("country" + std::to_string(m_timeZone)));
}

void SettingPanel::updateClock(float /*elapsed*/)
{
    // The zone table counts its hours from the exchange's clock.
    const int64_t shown = int64_t(getServerTime()) + int64_t(getTimeZoneHours(m_timeZone)) * 3600 + kChinaTimeOffset;
    // The zone's hours are already part of the sum, so the split uses gmtime_r(); a local-time
    // call would add the computer's own zone on top. A zone at -5 hours takes 18,000 seconds off.
    const time_t seconds = time_t(shown);
    struct tm fields {};
    if (gmtime_r(&seconds, &fields) != nullptr && m_clockLabel != nullptr) {
        char text[64];
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The month is not
        // padded but the day is: March shows as 3 and the fifth as 05.
        snprintf(text, sizeof(text), "%d-%d-%02d %02d:%02d:%02d", fields.tm_year + 1900, fields.tm_mon + 1,
                 fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
        m_clockLabel->setString(text);
    }
    // The picker's rows follow the same tick, but only while they can be seen.
    if (m_zonePicker != nullptr && m_zonePicker->isVisible())
        m_zonePicker->refresh();
}

void SettingPanel::setLanguage(int language)
{
    // Also guards the lookups below, which use the number as an index into the names.
    if (language < 0 || language >= SelectLanguagePanel::kLanguages)
        return;
    m_language = language;
    settings()->lang.set(language);
    setSpriteFrameIfKnown(m_languageFlag, SelectLanguagePanel::imageOf(language));
    const LangData* names = LanguageDataBase::getLangData("language", false);
    // The "default" entry stands in for a missing "language" one; without either, the label keeps
    // its text and the change of language still goes on.
    if (names == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "get lang data failed: [language]");
        names = LanguageDataBase::getLangData(LanguageDataBase::kDefaultKey, false);
    }
    if (names != nullptr && m_languageName != nullptr)
        m_languageName->setString(names->getTextByIndex(language));
    // The labels, buttons and nodes follow, then "setLanguage" goes out.
    changeLanguage(language);
    // The zone's city is a composed label: it follows the language itself.
    showZoneName();
    // The title is asked for after changeLanguage(), so that it comes in the new language.
    if (GLView* window = Director::getInstance()->getOpenGLView())
        window->setViewName(LanguageDataBase::getText("quorvan"));
    // A change of language also resets this choice: Chinese shows the symbols' names, the other
    // language their codes.
    setCodeOrName(language == LanguageDataBase::kChinese);
    ChartWindowManager::getInstance()->refreshWindowTexts();
    rewriteFavorites();
}

void SettingPanel::setQuoteInterval(int milliseconds)
{
    // An interval already in force ends here, so nothing is stored or redrawn twice.
    if (m_quoteIntervalList == nullptr || milliseconds == m_quoteInterval)
        return;
    const int* found = std::find(std::begin(kQuoteIntervals), std::end(kQuoteIntervals), milliseconds);
    // An interval that is not in the list falls back to the first entry, and it is that entry's
    // value which is stored, not the one passed in.
    const int index = found == std::end(kQuoteIntervals) ? 0 : int(found - std::begin(kQuoteIntervals));
    m_quoteInterval = kQuoteIntervals[index];
    // The index is part of the text key, so entry 2 is shown as "QuoteInterval_2". The other drop
    // lists compose their keys the same way.
    m_quoteIntervalList->setShowItem("QuoteInterval_" + std::to_string(index), DropList::kAlignLeft, "");
    settings()->quoteInterval.set(m_quoteInterval);
}

void SettingPanel::onQuoteIntervalSelected(int index)
{
    if (index < 0 || index > 4)
        return;
    setQuoteInterval(kQuoteIntervals[index]);
}

void SettingPanel::setBackground(int background)
{
    if (m_backgroundList == nullptr)
        return;
    // A number outside 0 to 3 is turned into 0 before the comparison, so a bad value counts as
    // unchanged when 0 already shows.
    if (background < 0 || background > 3)
        background = 0;
    if (background == m_backgroundIndex)
        return;
    m_backgroundList->setShowItem("BackGround_" + std::to_string(background), DropList::kAlignLeft, "");
    m_backgroundIndex = background;
    settings()->backGroundTag.set(background);
    forEachView([](ChartWindow& pane) { pane.setBackgroundImage(); });
    // Number 3 is the choice without a picture: the panes hide their background and winBg is
    // stored as false.
    setWindowBackground(background != 3);
}

void SettingPanel::setWindowBackground(bool shown)
{
    settings()->winBg.set(shown);
    forEachView([shown](ChartWindow& pane) { pane.setBackgroundVisible(shown); });
}

void SettingPanel::setSkin(int value)
{
    if (m_skinList == nullptr)
        return;
    if (value < 0 || value > 1)
        value = 0;
    if (value == m_skinIndex)
        return;
    m_skinList->setShowItem("Skin_" + std::to_string(value), DropList::kAlignLeft, "");
    m_skinIndex = value;
    settings()->skin.set(value);
    SkinDataBase* skins = SkinDataBase::getInstance();
    // The skin work is skipped when the database already holds this skin, unless a repeat was
    // asked for through the pending flag.
    if (value != skins->getCurSkin() || settings()->isSkinReapplyPending()) {
        settings()->setSkinReapplyPending(false);
        // The colours are looked up in the current skin, so it must change before applySkinToAll()
        // makes the nodes read them.
        skins->setCurSkin(value);
        SkinNode::applySkinToAll();
        DrawingBase::resetCurrentColorIndex();
    }
    rewriteFavorites();
}

void SettingPanel::setInterfaceScale(int scale)
{
    if (m_scaleList == nullptr)
        return;
    UserDefault* defaults = UserDefault::getInstance();
    const int inForce = defaults->getIntegerForKey("winScale", 0);
    const int chosen = scale >= 0 && scale < 3 ? scale : 0;
    // The choice is only noted under "winNewScale"; "winScale", the scale in force, changes once
    // the restart is agreed. With 0 in force, picking 2 notes 2 and brings up the reload button,
    // and picking 0 again hides it.
    if (chosen != inForce)
        defaults->setIntegerForKey("winNewScale", chosen);
    const bool pending = chosen != inForce;
    m_reloadButton->setVisible(pending);
    // The button also needs the dialog to be showing before it answers presses.
    m_reloadButton->setEventsEnabled(pending && m_shown);
    m_scaleList->setShowItem("InterfaceScale_" + std::to_string(chosen), DropList::kAlignLeft, "");
}

void SettingPanel::showSlider(Slider* slider, int percent)
{
    if (slider == nullptr)
        return;
    slider->setPercent(percent);
    // The number is read back from the slider after setting it, so the text agrees with the
    // position the slider took.
    if (auto* number = dynamic_cast<Label*>(slider->getChildByName("number")))
        number->setString(std::to_string(slider->getPercent()));
}

// The middle of the slider is neutral: 50 gives 1, 0 gives 0.6 and 100 gives 1.4.
float SettingPanel::brightnessOf(int percent) { return float(percent - 50) * 0.02f * 0.4f + 1; }

// Runs from 0 at 0 percent to 0.5 at 100, with 50 giving 0.25; the clamp holds percentages outside
// that range at the ends.
float SettingPanel::contrastOf(int percent) { return std::clamp(float(percent) / 100 * 0.5f, 0.0f, 0.5f); }

void SettingPanel::setBrightness(int percent)
{
    showSlider(m_brightnessSlider, percent);
    // The slider's percent is what is stored; the shader's value is worked out from it again at
    // each load.
    settings()->vrightnessValue.set(percent);
    if (GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(kSprite))
        state->setUniformFloat("u_brightness", brightnessOf(percent));
}

void SettingPanel::setContrast(int percent)
{
    showSlider(m_contrastSlider, percent);
    settings()->contrastValue.set(percent);
    if (GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(kSprite))
        state->setUniformFloat("u_contrast", contrastOf(percent));
}

// ---- the check rows

void SettingPanel::showCheck(int tag, bool on)
{
    // Without a box for the tag only the drawing is left out; the calling setter still stores and
    // applies the value.
    if (CheckPanelButton* box = getCheckBox(tag))
        box->setChecked(on, true);
}

void SettingPanel::setShowFlashPoint(bool on)
{
    // The check setters share this order: the box first, then the store, then the parts that use
    // the value. They do not look at the old value, so calling one again with the same value
    // applies it again.
    showCheck(kFlashPointTag, on);
    settings()->flashP.set(on);
    forEachDecorations([on](KLineDecorations& view) { view.setLastPriceLineShown(on); });
}

void SettingPanel::setShowCross(bool on)
{
    showCheck(kCrossTag, on);
    settings()->cross.set(on);
    forEachDecorations([on](KLineDecorations& view) { view.setCrosshairEnabled(on); });
}

void SettingPanel::setShowGrid(bool on)
{
    showCheck(kGridTag, on);
    settings()->grid.set(on);
    forEachDecorations([on](KLineDecorations& view) { view.setGridShown(on); });
}

void SettingPanel::setShowBuySell(bool on)
{
    showCheck(kBuySellTag, on);
    settings()->showBuySellPrice.set(on);
    forEachDecorations([on](KLineDecorations& view) { view.setShowAskBid(on); });
}

void SettingPanel::setInverseRedGreen(bool on)
{
    showCheck(kInverseTag, on);
    settings()->inverColor.set(on);
    // The swap goes to each chart window and, where there is one, to the world scene; the
    // favourites are written again afterwards.
    forEachView([on](ChartWindow& pane) { pane.setColourSwapped(on); });
    if (WorldScene::exists())
        WorldScene::getInstance()->applyInverseColor(on);
    rewriteFavorites();
}

void SettingPanel::setAntiAliasing(bool on)
{
    showCheck(kAntiAliasTag, on);
    settings()->antiAliased.set(on);
    forEachView([on](ChartWindow& pane) {
        if (DrawingKLine* view = pane.getKLineView())
            view->setAntiAliased(on);
    });
    // Font atlases are handled for the whole program and not per pane, so they are switched once,
    // outside the loop over the windows.
    if (on)
        FontAtlasCache::setAntiAliasTexParametersForAll();
    else
        FontAtlasCache::setAliasTexParametersForAll();
}

void SettingPanel::setSameDrawTool(bool on)
{
    showCheck(kSameDrawToolTag, on);
    settings()->sameDrawTool.set(on);
    // The tools are not handed the value but asked to download again, after it has been stored.
    // requestDownload() is reached through DrawingToolManager, so other kinds of tools are passed
    // over.
    ChartWindowManager::getInstance()->callOnAllDrawingToolManagers([](KLineDrawingTools& tools) {
        if (auto* manager = dynamic_cast<DrawingToolManager*>(&tools))
            manager->requestDownload();
    });
}

void SettingPanel::setShowFrontEnd(bool on)
{
    showCheck(kFrontEndTag, on);
    settings()->showFrontEnd.set(on);
    forEachView([on](ChartWindow& pane) { pane.setShowFrontEnd(on); });
}

void SettingPanel::setShowTradeLight(bool on)
{
    showCheck(kTradeLightTag, on);
    settings()->showTradeLight.set(on);
    forEachView([on](ChartWindow& pane) { pane.setGaugeEnabled(on); });
    // The codes are sent only on switching on; switching off just disables the gauges.
    if (on)
        ChartWindowManager::getInstance()->sendOpenCodesToTradeServer();
}

void SettingPanel::setShowTradePoint(bool on)
{
    showCheck(kTradePointTag, on);
    settings()->showTradePoint.set(on);
    forEachDecorations([on](KLineDecorations& view) {
        view.setShowOrderMarks(on);
        // The order details are loaded only when the marks are to be drawn.
        if (on)
            view.initMarOrderInfo();
    });
}

void SettingPanel::setShowTickPanel(bool on)
{
    showCheck(kTickPanelTag, on);
    settings()->showTickPanel.set(on);
    forEachView([on](ChartWindow& pane) { pane.setShowTickPanel(on); });
}

void SettingPanel::setShowSelectBorder(bool on)
{
    showCheck(kSelectBorderTag, on);
    settings()->showSelectBorder.set(on);
    // The frames are switched through one static call, so no loop over the windows is needed.
    SelectNode::setFramesShown(on);
}

void SettingPanel::setCodeOrName(bool name)
{
    settings()->codeOrName.set(name);
    forEachView([name](ChartWindow& pane) { pane.setShowName(name); });
}

void SettingPanel::toggleCheckRow(int tag)
{
    for (const CheckRow& row : kCheckRowTable) {
        if (row.tag != tag)
            continue;
        // The new state is the reverse of the stored value, not of what the box shows; the setter
        // then brings the box into line.
        const bool on = !(settings()->*row.item).get();
        (this->*row.setter)(on);
        // The notices belong to the press and stand outside the setters, so loadValues() can run
        // the same setters without raising any message.
        if (tag == kSameDrawToolTag)
            notice(on ? "willUseSameDrawTool" : "willUseDiffDrawTool");
        else if (tag == kFrontEndTag)
            notice("refreshedToTakeEffect");
        return;
    }
}

void SettingPanel::rewriteFavorites() { FavoritesData::getInstance()->writeFavoriteJson(); }

// ---- clicks

void SettingPanel::onButtonClicked(Node* node)
{
    if (node == nullptr)
        return;
    playEffectIfEnabled(kClickSound);
    const int tag = node->getTag();
    switch (tag) {
    case kZoneTag:
        openZonePicker();
        return;
    case kLanguageTag:
        openLanguagePicker();
        return;
    case kClearCacheTag:
        clearCache();
        return;
    case kReloadTag:
        askForRestart();
        return;
    case kFirstAdvertTag:
    case kSecondAdvertTag:
        openAdvert(tag);
        return;
    case kCloseTag:
        hidePanel();
        return;
    default:
        // Every other tag is tried as a check row; one that is not in the table does nothing
        // beyond the click sound.
        toggleCheckRow(tag);
        return;
    }
}

void SettingPanel::openZonePicker()
{
    const float s = Quorvan::UIScale;
    if (m_zonePicker == nullptr) {
        // The default is lowered to 20 below the dialog's own priority, and this must happen
        // before create() for the new picker to come under it.
        PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - kPickerTouchLead);
        m_zonePicker = TimeZoomPanel::create(skin(7), Size(300 * s, 225 * s),
                                             [this](ScrollViewItem* row) { setTimeZoneCallback(row); });
        // The pointer stays null after a failure, so the next press tries again.
        if (m_zonePicker == nullptr)
            return;
        m_zonePicker->setAnchorPoint(Vec2(0, 1));
        m_zonePicker->setMaskShown(false);
        // The picker becomes the dialog's sibling, ten levels above it; the dialog must therefore
        // have a parent before a picker is opened.
        getParent()->addChild(m_zonePicker, getLocalZOrder() + kPickerZLead);
    }
    // Worked out at every opening, because the button may have moved with a new layout or a
    // scrolled list.
    const Vec2 corner = m_zoneButton->convertToWorldSpace(Vec2(0, 0));
    // The picker is anchored at its top left corner and ends 5 points short of the button's right
    // edge. At scale 1, a button 400 wide at x = 100 puts it at 100 + 400 - 300 - 5 = 195.
    const Vec2 at(corner.x + m_zoneButton->getContentSize().width - 300 * s - 5 * s, corner.y);
    m_zonePicker->setPosition(m_zonePicker->getParent()->convertToNodeSpace(at));
    // The clock's tick passes over a hidden picker, so its rows are brought up to date before it
    // appears.
    m_zonePicker->refresh();
    m_zonePicker->showPanel();
}

void SettingPanel::openLanguagePicker()
{
    const float s = Quorvan::UIScale;
    if (m_languagePicker == nullptr) {
        PopuPanelBase::setDefaultTouchPriority(getTouchPriority() - kPickerTouchLead);
        // As wide as the button it drops from, and 90 high for two rows of 45.
        m_languagePicker = SelectLanguagePanel::create(skin(7), Size(m_languageButton->getContentSize().width, 90 * s),
                                                       [this](ScrollViewItem* row) { setLanguageCallback(row); });
        if (m_languagePicker == nullptr)
            return;
        m_languagePicker->setAnchorPoint(Vec2(0, 1));
        m_languagePicker->setMaskShown(false);
        getParent()->addChild(m_languagePicker, getLocalZOrder() + kPickerZLead);
    }
    const Vec2 corner = m_languageButton->convertToWorldSpace(Vec2(0, 0));
    m_languagePicker->setPosition(m_languagePicker->getParent()->convertToNodeSpace(corner));
    m_languagePicker->showPanel();
}

void SettingPanel::setTimeZoneCallback(Node* row)
{
    // The picker closes on any answer, even one without a row, which leaves the zone as it was.
    if (m_zonePicker != nullptr)
        m_zonePicker->hidePanel();
    playEffectIfEnabled(kClickSound);
    if (row == nullptr)
        return;
    setTimeZone(row->getTag());
    APPLOG(applog::LOG_LEVEL_INFO, "set time zone :%d", row->getTag());
}

void SettingPanel::setLanguageCallback(Node* row)
{
    playEffectIfEnabled(kClickSound);
    if (m_languagePicker != nullptr)
        m_languagePicker->hidePanel();
    if (row != nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "set language:%d", row->getTag());
        // The row's tag is the language's index, and setLanguage() checks its range.
        setLanguage(row->getTag());
    }
    // Comes after setLanguage(), so that the calendar's status texts are made in the language just
    // chosen.
    CalendarData::getInstance()->initStatusTexts();
}

void SettingPanel::clearCache()
{
    const std::string writable = FileUtils::getInstance()->getWritablePath();
    BinaryReader::DeleteDir(writable + "hCache/");
    BinaryReader::DeleteDir(writable + "hCache/InternetImageCache/");
    notice("cacheCleared");
}

void SettingPanel::openAdvert(int tag)
{
    const bool first = tag == kFirstAdvertTag;
    // The fallback for the first advert is the maker's site with "/app" added, for the second the
    // bare site.
    const std::string fallback = std::string(Quorvan::MakerWebSite) + (first ? kFirstAdvertPath : "");
    const std::string address = ConfigDataBase::getString(first ? kFirstAdvertKey : kSecondAdvertKey, fallback);
    // Only web pages open, whatever the configuration names.
    if (!IsWebAddress(address)) {
        APPLOG(applog::LOG_LEVEL_WARN, "advert address refused: %s", address.c_str());
        return;
    }
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning())
        application->openURL(address);
    // Reached only by an address that passed the check above, so refused ones are not counted.
    SessionMgr::getInstance()->addAdEvent(address);
}

// ---- the restart for a new interface scale

void SettingPanel::askForRestart()
{
    const float s = Quorvan::UIScale;
    // The question is built once and used again for later presses.
    if (m_restartQuestion == nullptr) {
        m_restartQuestion = MessagePanel::create(skin(7), Size(300 * s, 200 * s), "needReload", "reloadsoon",
                                                 "reload", this,
                                                 [this](MessagePanel* question, int tag) { onRestartAnswer(question, tag); });
        if (m_restartQuestion == nullptr)
            return;
        // Each answer takes the question off its parent, which drops the parent's reference; this
        // extra one keeps the object alive for the next time.
        m_restartQuestion->retain();
    }
    // After an earlier answer the question has no parent, so it is added anew.
    if (m_restartQuestion->getParent() == nullptr && PopupLayer::exists())
        PopupLayer::getInstance()->addChild(m_restartQuestion, kRestartQuestionZOrder);
    const Size window = Director::getInstance()->getWinSizeForView(nullptr);
    m_restartQuestion->setPosition(window.width / 2, window.height / 2);
    // applySkin() does not reach the question, so a skin chosen since it was made is taken up
    // here.
    m_restartQuestion->tintBackground(skin(7));
    m_restartQuestion->showPanel();
}

void SettingPanel::onRestartAnswer(MessagePanel* question, int tag)
{
    if (question != nullptr) {
        question->hidePanel();
        // This runs inside the question's own callback, so the removal is left to an action and
        // does not happen in the middle of the call.
        question->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(), nullptr));
    }
    // Any answer but the right button leaves "winScale" alone, and the program goes on at its
    // present scale.
    if (tag != MessagePanel::kRightTag)
        return;
    UserDefault* defaults = UserDefault::getInstance();
    defaults->setIntegerForKey("winScale", defaults->getIntegerForKey("winNewScale", 0));
    // Written out before the program ends, because the copy started next reads its scale from the
    // stored file.
    defaults->flush();
    // The new copy starts once this one has ended and let its lock go.
    ProgramRestart::request();
    if (WorldScene::exists())
        WorldScene::getInstance()->refreshView();
    else
        Director::getInstance()->end();
}

// ---- skin

void SettingPanel::applySkin()
{
    // The colours are read through skin() at each call, so the current skin must already be set.
    // Controls kept as single pointers are tested for null, which lets this run while some of them
    // do not exist.
    PopuPanelBase::applySkin();
    tintBackground(skin(7));
    for (PanelButton* button : {m_zoneButton, m_languageButton}) {
        if (button == nullptr)
            continue;
        button->setNormalImageColor(skin(12));
        button->setSelectedImageColor(skin(13));
    }
    for (Label* label : m_rowLabels)
        label->setColor(skin(3));
    for (Label* label : m_checkLabels)
        label->setColor(skin(10));
    for (Node* title : m_sectionTitles)
        title->setColor(skin(5));
    for (Label* label : {m_titleLabel, m_clockLabel, m_languageName, m_zoneName})
        if (label != nullptr)
            label->setColor(skin(5));
    for (PanelButton* button : {m_reloadButton, m_clearCacheButton})
        if (button != nullptr)
            button->setImageColor(skin(4));
    for (Node* frame : m_frames)
        frame->setColor(skin(8));
    for (Node* separator : m_separators)
        separator->setColor(skin(11));
    // A check box picks its own colours again in updateCheck(), so none is passed in.
    for (CheckPanelButton* box : m_checkBoxes)
        if (box != nullptr)
            box->updateCheck();
    // The tab column and the language picker recolour their own parts; the zone picker only has
    // its background tinted from here.
    if (m_tabColumn != nullptr)
        m_tabColumn->applySkin();
    if (m_languagePicker != nullptr)
        m_languagePicker->applySkin();
    if (m_zonePicker != nullptr)
        m_zonePicker->tintBackground(skin(7));
}

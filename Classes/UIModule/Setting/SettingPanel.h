#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Sprite;
namespace ui {
class Slider;
}
}  // namespace engine
class AdvertPagePanel;
class CheckPanelButton;
class DropList;
class MessagePanel;
class MyScrollView;
class ScrollViewItem;
class SelectLanguagePanel;
class SettingLeftBtnPl;
class TimeZoomPanel;

// The settings dialog of the main window: four sections (general, charts,
// cache, screen) in one scroll list beside a column of four tabs. Every
// change is stored at once and passed on to what depends on it (chart
// panes, skins, language, quotes); only a new interface scale waits for a
// restart, which the dialog offers. The main scene makes one, keeps it
// hidden and shows it from the settings buttons. Main thread only.
class SettingPanel : public PopuPanelBase, public SettingsPopup {
public:
    // The tags of the dialog's buttons.
    enum Tag {
        kZoneTag = 1,
        kLanguageTag = 2,
        kFlashPointTag = 101,
        kCrossTag = 102,
        kGridTag = 103,
        kBuySellTag = 104,
        kInverseTag = 105,
        kAntiAliasTag = 107,
        kSameDrawToolTag = 108,
        kFrontEndTag = 109,
        kTradeLightTag = 110,
        kTradePointTag = 111,
        kTickPanelTag = 112,
        kSelectBorderTag = 113,
        kClearCacheTag = 200,
        kReloadTag = 201,
        kFirstAdvertTag = 202,
        kCloseTag = 203,
        kSecondAdvertTag = 204,
    };
    static constexpr int kSections = 4;
    static constexpr int kCheckRows = 12;
    static constexpr int kQuoteIntervals[5] = {0, 1000, 3000, 5000, 10000};
    static constexpr int kRestartQuestionZOrder = 9999;
    static constexpr float kNoticeSeconds = 5;

    // Autoreleased; null when it cannot be made.
    static SettingPanel* create(const engine::Color3B& colour, const engine::Size& size);
    // Registers the dialog with the main scene.
    static void install();

    // SettingsPopup
    PopuPanelBase* getPanel() override { return this; }
    void refreshValues() override { loadValues(); }
    void hideQuietly() override;
    void initLayout(float width, float height) override;

    void showPanel() override;
    void hidePanel() override;
    void onHideActionEnd() override;
    void applySkin() override;

    // The sprite shader's "u_brightness" and "u_contrast" for a slider's
    // percent.
    static float brightnessOf(int percent);
    static float contrastOf(int percent);

    // Shows every stored value (storing it again) and applies it.
    void loadValues();
    void onButtonClicked(engine::Node* node);
    // Index 0 shows the top of the list; 1 to 3 the section's title.
    void scrollToSection(int index);
    void setControlsEnabled(bool on);

    // The value setters: each shows, stores and applies its value.
    void setTimeZone(int zone);
    void setLanguage(int language);
    void setQuoteInterval(int milliseconds);
    void setBackground(int background);
    void setSkin(int skin);
    void setInterfaceScale(int scale);
    void setBrightness(int percent);
    void setContrast(int percent);
    void setWindowBackground(bool shown);
    void setCodeOrName(bool name);
    void setShowFlashPoint(bool on);
    void setShowCross(bool on);
    void setShowGrid(bool on);
    void setShowBuySell(bool on);
    void setInverseRedGreen(bool on);
    void setAntiAliasing(bool on);
    void setSameDrawTool(bool on);
    void setShowFrontEnd(bool on);
    void setShowTradeLight(bool on);
    void setShowTradePoint(bool on);
    void setShowTickPanel(bool on);
    void setShowSelectBorder(bool on);

    void onQuoteIntervalSelected(int index);
    void setTimeZoneCallback(engine::Node* row);
    void setLanguageCallback(engine::Node* row);
    void updateClock(float elapsed = 0);
    // The city of the chosen zone in the language in force.
    void showZoneName();
    // The restart question's answer: 2 restarts at the new scale.
    void onRestartAnswer(MessagePanel* question, int tag);

    bool isShown() const { return m_shown; }
    int getTimeZone() const { return m_timeZone; }
    int getLanguage() const { return m_language; }
    int getQuoteIntervalAtOpen() const { return m_quoteIntervalAtOpen; }
    engine::Label* getClockLabel() const { return m_clockLabel; }
    engine::Label* getLanguageName() const { return m_languageName; }
    engine::Label* getZoneName() const { return m_zoneName; }
    PanelButton* getReloadButton() const { return m_reloadButton; }
    PanelButton* getZoneButton() const { return m_zoneButton; }
    PanelButton* getLanguageButton() const { return m_languageButton; }
    PanelButton* getClearCacheButton() const { return m_clearCacheButton; }
    CheckPanelButton* getCheckBox(int tag) const;
    DropList* getBackgroundList() const { return m_backgroundList; }
    DropList* getQuoteIntervalList() const { return m_quoteIntervalList; }
    DropList* getSkinList() const { return m_skinList; }
    DropList* getScaleList() const { return m_scaleList; }
    engine::ui::Slider* getBrightnessSlider() const { return m_brightnessSlider; }
    engine::ui::Slider* getContrastSlider() const { return m_contrastSlider; }
    MyScrollView* getScrollView() const { return m_scrollView; }
    SettingLeftBtnPl* getTabColumn() const { return m_tabColumn; }
    AdvertPagePanel* getAdvertPage() const { return m_advertPage; }
    SelectLanguagePanel* getLanguagePicker() const { return m_languagePicker; }
    TimeZoomPanel* getZonePicker() const { return m_zonePicker; }
    MessagePanel* getRestartQuestion() const { return m_restartQuestion; }
    const std::vector<engine::Node*>& getSectionTitles() const { return m_sectionTitles; }

protected:
    SettingPanel() = default;
    ~SettingPanel() override;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    struct CheckRow;
    static const CheckRow kCheckRowTable[kCheckRows];
    // The tag and label key of chart row i, top to bottom.
    static int checkRowTag(int row);
    static const char* checkRowKey(int row);

    // ---- construction (SettingPanelBuild.cpp)
    ScrollViewItem* addSection(float height, int zOrder, bool opaque, const std::string& titleKey, float& y);
    void buildGeneralSection();
    void buildChartSection();
    void buildCacheSection();
    void buildScreenSection();
    engine::Label* addRowLabel(engine::Node* parent, const std::string& key, const engine::Vec2& at);
    engine::Node* addFrame(engine::Node* parent, float width, const engine::Vec2& at);
    PanelButton* addPickerButton(engine::Node* parent, float width, float arrowRatio, int tag, const engine::Vec2& at,
                                 engine::Sprite*& image, engine::Label*& name);
    DropList* addDropList(engine::Node* parent, float width, const engine::Vec2& at, const std::string& itemKey,
                          int items, int zOrder, const std::function<void(int)>& onSelect);
    PanelButton* addTextButton(engine::Node* parent, const std::string& key, const engine::Size& size, int tag,
                               const engine::Vec2& at);
    engine::ui::Slider* addSlider(engine::Node* parent, int tag, const std::string& key, float labelGap,
                                  const engine::Vec2& at);

    void openZonePicker();
    void openLanguagePicker();
    void askForRestart();
    void openAdvert(int tag);
    void clearCache();
    void toggleCheckRow(int tag);
    // The check box of the tag shows the value.
    void showCheck(int tag, bool on);
    void showSlider(engine::ui::Slider* slider, int percent);
    void rewriteFavorites();

    std::vector<engine::Node*> m_sectionTitles;
    std::vector<EventBaseNode*> m_buttons;
    engine::Sprite* m_zoneFlag = nullptr;
    engine::Label* m_zoneName = nullptr;
    engine::Label* m_clockLabel = nullptr;
    DropList* m_quoteIntervalList = nullptr;
    DropList* m_skinList = nullptr;
    DropList* m_backgroundList = nullptr;
    DropList* m_scaleList = nullptr;
    engine::Sprite* m_languageFlag = nullptr;
    engine::Label* m_languageName = nullptr;
    TimeZoomPanel* m_zonePicker = nullptr;
    SelectLanguagePanel* m_languagePicker = nullptr;
    MessagePanel* m_restartQuestion = nullptr;
    int m_skinIndex = -1;
    int m_quoteInterval = -1;
    int m_backgroundIndex = -1;
    CheckPanelButton* m_checkBoxes[kCheckRows] = {};
    PanelButton* m_clearCacheButton = nullptr;
    PanelButton* m_zoneButton = nullptr;
    PanelButton* m_languageButton = nullptr;
    PanelButton* m_reloadButton = nullptr;
    MyScrollView* m_scrollView = nullptr;
    std::vector<engine::Node*> m_frames;
    std::vector<engine::Node*> m_separators;
    std::vector<engine::Label*> m_rowLabels;
    std::vector<engine::Label*> m_checkLabels;
    engine::ui::Slider* m_brightnessSlider = nullptr;
    engine::ui::Slider* m_contrastSlider = nullptr;
    int m_timeZone = 0;
    int m_language = 0;
    int m_nextListZOrder = 100;
    int m_quoteIntervalAtOpen = 0;
    engine::Label* m_titleLabel = nullptr;
    PanelButton* m_closeButton = nullptr;
    SettingLeftBtnPl* m_tabColumn = nullptr;
    AdvertPagePanel* m_advertPage = nullptr;
    bool m_shown = false;
    // Layout of the list: its width, margin and content width.
    float m_listWidth = 0;
    float m_margin = 0;
    float m_contentWidth = 0;
};

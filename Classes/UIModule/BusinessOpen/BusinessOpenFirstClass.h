#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Scale9Sprite;
} // namespace engine
class BusinessOpenScrollView;
class CCCursorTextField;
class LangLabelTTF;
class PanelButton;
class ScrollViewItem;
struct RiskQuestion;

// The form of a first-class bank account (bound to a bank card): the risk
// test, the personal data and the mobile number confirmed by a text-message
// code (4037, 60-second countdown), sent as the opening request (4039). In
// bind mode, after a second-class account was verified, row 5 holds the new
// electronic account's medium id, which a button asks the bank for (4047).
// It fills the host of the account opening and scrolls its rows; the
// second-class forms build on it. The typed data never reach a log line.
// Main thread only.
class BusinessOpenFirstClass : public BusinessPanelBase {
public:
    static constexpr uint8_t kBindMode = 0;
    static constexpr uint8_t kFirstClassMode = 1;
    enum Tag { kSmsTag = 1, kCardTag = 2, kSubmitTag = 3, kCloseTag = 4 };
    // The caption of the row buttons.
    static constexpr int kCaptionTag = 111;
    // A risk question's row is tagged with its number plus this.
    static constexpr int kRiskRowBase = 100;
    static constexpr int kSmsSeconds = 60;
    static constexpr int kFieldLength = 40;
    static constexpr float kFormWidth = 475;
    static constexpr float kRowButtonWidth = 110;

    // Autoreleased; null when it cannot be made.
    static BusinessOpenFirstClass* create(const engine::Color3B& colour, const engine::Size& size, uint8_t mode);

    using BusinessPanelBase::initPanel;
    virtual bool initPanel(const engine::Color3B& colour, const engine::Size& size, uint8_t mode);
    void show() override;
    void hide() override;
    // The form keeps its place in the host: only its y goes back to 0.
    void centerInWindow(int width, int height) override;
    using BusinessPanelBase::centerInWindow;
    void applySkin() override;
    void onWindowResized(float width, float height) override;

    virtual void onButton(PanelButton* button);
    virtual bool buildForm();
    virtual bool createScrollView();
    virtual float getFormWidth() const;
    virtual float getFormLeft() const { return 0; }
    virtual CCCursorTextField* createTextField(const engine::Size& dimensions);
    virtual void onSmsTick(float elapsed);
    virtual void setSmsButtonEnabled(bool enabled);
    virtual void submit();
    // The row's text when it is not empty; else the notice, the row scrolled
    // to the top and false.
    virtual bool readRow(int key, std::string& out);
    // False with the notice of the row's title for an empty text.
    virtual bool checkNotEmpty(int key, const std::string& text);

    // The pressed option answers its question.
    void onRiskOption(PanelButton* option);
    // "1:3;2:1": every question's answer; false (with the notice, the
    // question scrolled to) at the first one unanswered.
    bool collectRiskAnswers(std::string& out);
    // The bank's medium id replaces row 5.
    void onCardInfo();

    uint8_t getMode() const { return m_mode; }
    BusinessOpenScrollView* getScrollView() const { return m_view; }
    CCCursorTextField* getField(int key) const;
    LangLabelTTF* getTitle(int key) const;
    PanelButton* getSmsButton() const { return m_smsButton; }
    int getSmsCountdown() const { return m_smsCountdown; }
    bool isSmsButtonEnabled() const { return m_smsEnabled; }
    const std::vector<PanelButton*>& getRiskOptions(int number) const;

protected:
    BusinessOpenFirstClass() = default;
    ~BusinessOpenFirstClass() override;

    // A transparent row of the form's width tagged with its key, appended to
    // the view.
    ScrollViewItem* addRow(int tag);
    // A framed text field under its title; the height the row takes. Width 0
    // is the form's width.
    float buildTextRow(const std::string& titleKey, int key, ScrollViewItem* row, float width, int maxLength);
    // A title and a line across the form, the row `height` high.
    bool buildSectionHeader(const std::string& key, float height);
    bool buildRiskQuestion(int number, const RiskQuestion& question);
    // The wide filled button of the tag at the foot of the form.
    PanelButton* buildSubmitRow(int tag);
    // A framed button at the right end of the row (the text-message and
    // card buttons) with its caption (tag 111).
    PanelButton* addRowButton(ScrollViewItem* row, int tag, const std::string& captionKey,
                              const engine::Color3B& captionColour);
    // Shows the countdown on the text-message button and starts it.
    void startSmsCountdown();
    // The rows laid out again and the view at its top.
    void layoutRows();
    // The text of a language key, as the notices show it.
    static void noticeText(const std::string& text);

    std::map<int, CCCursorTextField*> m_fields;
    std::map<int, LangLabelTTF*> m_titles;
    std::map<int, engine::Scale9Sprite*> m_frames;
    std::vector<engine::Node*> m_sectionLabels;
    std::vector<engine::Label*> m_riskLabels;
    LangLabelTTF* m_smsLabel = nullptr;
    PanelButton* m_smsButton = nullptr;
    int m_smsCountdown = kSmsSeconds;
    int m_smsSeconds = kSmsSeconds;
    BusinessOpenScrollView* m_view = nullptr;

private:
    bool buildTextRows();

    uint8_t m_mode = kFirstClassMode;
    bool m_smsEnabled = true;
    engine::EventListenerCustom* m_cardListener = nullptr;
    std::map<std::string, std::vector<PanelButton*>> m_riskOptions;
    std::map<std::string, std::string> m_riskAnswers;
    bool m_removing = false;
};

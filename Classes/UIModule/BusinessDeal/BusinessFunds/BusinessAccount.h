#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
} // namespace engine
class BankDatePicker;
class LangLabelTTF;
class MyScrollView;
class PanelButton;
struct BankTransferRecord;

// The funds page's list of transfers between the bank card and the trading
// account: a start and an end date (picked in the order filters' date
// picker), a reset button and the list the bank account manager holds, with
// a "loadMore" row while the bank has a further page. Once both dates are
// chosen every pick asks for the range at once (4016). Main thread only.
class BusinessAccount : public BusinessPanelBase {
public:
    static constexpr int kResetTag = 11;
    static constexpr int kMoreTag = 12;
    static constexpr int kStartTag = 25;
    static constexpr int kEndTag = 26;
    // Bits of the chosen dates.
    static constexpr int kStartChosen = 1;
    static constexpr int kEndChosen = 2;
    // The business type whose amounts take the second colour.
    static constexpr int kSecondColourType = 35;

    // Autoreleased; null when it cannot be made.
    static BusinessAccount* create(const engine::Color3B& colour, const engine::Size& size);
    // The chosen range as "%d-%02d-%02d", kept for the whole program.
    static const std::string& getStartText() { return s_startText; }
    static const std::string& getEndText() { return s_endText; }

    // The reset and "loadMore" buttons.
    virtual void onButton(PanelButton* sender);
    // The date buttons, the "-" and the reset button at the height.
    virtual void buildFilterRow(float x, float y);
    // The picker, once.
    virtual void createDatePicker();
    virtual void getMoreButtonColors(engine::Color3B& normal, engine::Color3B& selected,
                                     engine::Color3B& caption) const;
    virtual engine::Color3B getLineColor() const;
    // The two date buttons' clicks: the picker beside the button.
    virtual void btnTimeZoomCallback(PanelButton* sender);
    // A date chosen in the picker (tagged by the button it was opened from).
    virtual void onDateChosen(BankDatePicker* picker);
    // The rows again from the manager's transfers.
    virtual void rebuildList();
    // Every part placed for a new size.
    virtual void layoutForSize(float width, float height);

    // The date buttons, the reset button and the list together.
    void setInputsEnabled(bool enabled) override;
    void onWindowResized(float width, float height) override;
    // The funds page, not the page itself, is centred.
    void centerInWindow() override;
    using BusinessPanelBase::centerInWindow;

    int getChosenDates() const { return m_chosen; }
    MyScrollView* getList() const { return m_list; }
    PanelButton* getDateButton(bool end) const { return end ? m_endButton : m_startButton; }
    engine::Label* getDateLabel(bool end) const { return end ? m_endLabel : m_startLabel; }
    LangLabelTTF* getPlaceholder(bool end) const { return end ? m_endPlaceholder : m_startPlaceholder; }
    PanelButton* getResetButton() const { return m_resetButton; }
    BankDatePicker* getDatePicker() const { return m_picker; }

protected:
    BusinessAccount() = default;
    ~BusinessAccount() override;

    using BusinessPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);

private:
    static std::string s_startText;
    static std::string s_endText;

    PanelButton* addDateButton(int tag, const char* placeholderKey, float x, float y, engine::Label*& label,
                               LangLabelTTF*& placeholder);
    bool addHeader();
    void placeHeader(float width, float headerY, float firstLineY, bool narrow);
    void addRecordRow(const BankTransferRecord& record, float rowWidth, float rowHeight, bool narrow);
    void addMoreRow(float rowWidth, float rowHeight);
    void clearDates();
    // The node the picker belongs to: the funds page, or the panel itself
    // outside one.
    engine::Node* pickerHost();

    PanelButton* m_startButton = nullptr;
    PanelButton* m_endButton = nullptr;
    engine::Label* m_startLabel = nullptr;
    engine::Label* m_endLabel = nullptr;
    LangLabelTTF* m_startPlaceholder = nullptr;
    LangLabelTTF* m_endPlaceholder = nullptr;
    engine::Label* m_dash = nullptr;
    PanelButton* m_resetButton = nullptr;
    BankDatePicker* m_picker = nullptr;
    MyScrollView* m_list = nullptr;
    std::array<engine::Sprite*, 2> m_lines{};
    std::vector<LangLabelTTF*> m_headers;
    // The "loadMore" caption, time, date, amount, business type and deposit
    // flag of a row (times the scale).
    std::array<float, 6> m_fontSizes{{11, 14, 11, 14, 14, 14}};
    int m_chosen = 0;
    std::tm m_startDate{};
    std::tm m_endDate{};
    engine::EventListenerCustom* m_listener = nullptr;
};

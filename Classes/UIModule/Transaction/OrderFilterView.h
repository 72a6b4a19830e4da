#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
}
class LangLabelButton;
class PanelButton;
class SelectOrderTime2Panel;

// The small popup under a trading page's filter button. For the bank's
// matched trades and past orders (list kinds 4 to 7) it offers a date range
// with "ok"; for the demo lists a mode: 0 the positions' side (all, short,
// long), 1 the history's date range with "ok", 2 the open tickets' side and
// a compact range that applies once both bounds are picked. The bounds go
// straight into the list stores as date records; the page hears of a side
// through the side callback and of an applied range through the confirm
// callback. At most one exists; it removes itself once hidden. Main thread
// only.
class OrderFilterView : public PopuPanelBase {
public:
    // (list kind, side index or 3 for a range, true).
    using Callback = std::function<void(int kind, int index, bool flag)>;
    using DateParts = BankFilterDate;

    // Date record fields.
    enum Part { kSecond = 0, kMinute, kHour, kDay, kMonth, kYear };
    // The date fields' tags: the bank lists', the demo history's, the demo
    // open tickets'.
    enum DateTag { kBankStartTag = 2225, kBankEndTag = 2226, kHistoryStartTag = 21, kHistoryEndTag = 22,
                   kOrderStartTag = 23, kOrderEndTag = 24 };
    // Bits of the set-bounds mask.
    enum Bound { kStartSet = 1, kEndSet = 2, kBothSet = 3 };
    static constexpr int kZOrder = 9999;
    static constexpr int kPickerZ = 990;
    // Points of interface scale 1.
    static constexpr float kWidth = 300;
    static constexpr float kHeight = 200;
    static constexpr const char* kHistoryHandleEvent = "onHistoryHandle";

    // Opens the filter hanging down from the point (to its left when the
    // parent has no room on the right); null while one is open.
    static OrderFilterView* show(int listKind, int sideIndex, bool bank, const engine::Vec2& point,
                                 const Callback& sideCallback, const Callback& confirmCallback);
    static OrderFilterView* create(const engine::Color3B& colour, const engine::Size& size,
                                   const Callback& sideCallback, const Callback& confirmCallback);
    // The open filter, or null.
    static OrderFilterView* getInstance() { return s_instance; }
    static void closeFilter();
    // The bank list's stored bound; kind -1 is the open view's kind; zeros
    // for no view or a kind other than 4 to 7.
    static DateParts getListStart(int listKind);
    static DateParts getListEnd(int listKind);
    // Writes the bank list's bound; other kinds are ignored.
    static void setListStart(int listKind, const DateParts& date);
    static void setListEnd(int listKind, const DateParts& date);

    // The base show, then the content of the mode; the main scene keeps
    // its input.
    void showPanel() override;
    // The base hide; a live view then leaves its parent in the next frame.
    void hidePanel() override;
    virtual void getFilterState(int& listKind, int& sideIndex, bool& bank) const;
    virtual void setFilterState(int listKind, int sideIndex, bool bank);

    // A date field pressed: the picker opens beside it on the field's bound.
    void btnTimeZoomCallback(PanelButton* sender);
    // A bound of the field with the tag; false when a start after the end
    // (or an end before the start) is refused.
    bool setDate(const DateParts& date, int dateTag);
    void onDatePicked(SelectOrderTime2Panel* picker);
    // "ok" (button) or a picked date (null).
    void onConfirm(PanelButton* button);

    int getMask() const { return m_mask; }
    bool hasOkButton() const { return m_hasOkButton; }
    engine::Label* getStartLabel() const { return m_startLabel; }
    engine::Label* getEndLabel() const { return m_endLabel; }
    engine::Label* getStartPlaceholder() const { return m_startPlaceholder; }
    engine::Label* getEndPlaceholder() const { return m_endPlaceholder; }
    PanelButton* getOkButton() const { return m_okButton; }
    const std::vector<LangLabelButton*>& getSideButtons() const { return m_sideButtons; }
    SelectOrderTime2Panel* getPicker() const { return m_picker; }
    // The date field of the tag, or null.
    PanelButton* getDateField(int dateTag) const;

protected:
    OrderFilterView();
    ~OrderFilterView() override;
    using PopuPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, const Callback& sideCallback,
              const Callback& confirmCallback);

private:
    bool isBankKind() const { return m_bank && m_listKind >= 4 && m_listKind <= 7; }
    void buildContent();
    void addDateRows(float x, float y, int startTag, int endTag);
    void addCompactRow(float y, int startTag, int endTag);
    PanelButton* addDateField(const engine::Size& size, const engine::Vec2& at, float iconX, int tag);
    void addSideButtons(const char* const keys[3]);
    void onSidePressed(LangLabelButton* button);
    // The stored bounds of the view's list, shown when set.
    void showStoredBounds(int startTag, int endTag);
    // The stored bound of the field, as a date record.
    DateParts storedBound(bool end) const;
    void storeBound(bool end, const DateParts& date);
    void loadPickerDate(const DateParts& bound, bool isSet);

    static OrderFilterView* s_instance;

    int m_listKind = 0;
    int m_sideIndex = 0;
    bool m_bank = false;
    Callback m_sideCallback;
    Callback m_confirmCallback;
    engine::Label* m_startLabel = nullptr;
    engine::Label* m_endLabel = nullptr;
    engine::Label* m_startPlaceholder = nullptr;
    engine::Label* m_endPlaceholder = nullptr;
    std::vector<LangLabelButton*> m_sideButtons;
    std::vector<PanelButton*> m_dateFields;
    PanelButton* m_okButton = nullptr;
    int m_mask = 0;
    bool m_hasOkButton = false;
    bool m_built = false;
    SelectOrderTime2Panel* m_picker = nullptr;
};

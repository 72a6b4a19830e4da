#pragma once

#include "Classes/Common/LivingInstance.h"
#include "Classes/ShellServices/ReSizeNode.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <array>
#include <functional>
#include <string>

namespace engine {
class Label;
}
class PanelButton;
class SelectOrderTime2Panel;

// What the bank's statement popups share: a framed background with a title
// and a close button, the order filters' date picker opened over the popup
// (made on first use), the calendar-icon rows that show a picked date, and
// closing: a hidden popup goes in the next frame, and a resize of the main
// window hides it. Main thread only.
class BankStatementPopup : public PopuPanelBase, public ReSizeNode {
public:
    static constexpr int kPickerZ = 990;
    // The tags of the date forms' rows and confirm button.
    static constexpr int kBeginTag = 0;
    static constexpr int kEndTag = 1;
    static constexpr int kConfirmTag = 2;
    // The z-order on the popup layer.
    static constexpr int kPopupZ = 9999;

    // Places the popup at the window's centre on the popup layer and shows
    // it; false (the popup dropped) without a layer.
    static bool showCentred(BankStatementPopup* popup);
    // Makes a popup of the kind and shows it centred, unless one lives.
    template <class Popup>
    static void openOne()
    {
        if (LivingInstance<Popup>::get() == nullptr)
            showCentred(Popup::create());
    }
    // "%d-%02d-%02d" of the date, and the date of such a text (false for a
    // text that is none).
    static std::string dayText(int year, int month, int day);
    static bool readDay(const std::string& text, int& year, int& month, int& day);
    // Whether the end day is not earlier than the begin day (both readable).
    static bool isOrdered(const std::string& begin, const std::string& end);

    // The popup's auto-close on again (the date picker closed).
    virtual void restoreAutoClose();
    // A day was chosen in the picker opened by openDatePicker(tag): the
    // picker's tag is that tag, the day in the calendar store.
    virtual void onDatePicked(SelectOrderTime2Panel* picker) = 0;

    // The popup goes in the next frame.
    void hidePanel() override;
    void onWindowResized(float width, float height) override;

    SelectOrderTime2Panel* getDatePicker() const { return m_picker; }
    // The date row of the tag (0 begin, 1 end) and its value label.
    PanelButton* getDateRow(int tag) const;
    engine::Label* getDateValue(int tag) const;

protected:
    BankStatementPopup() = default;

    // The framed background of skin colour 7, the title bar 30 high with the
    // key, and the close button with the tag, whose press reaches `onClose`.
    bool initFrame(const engine::Size& size, const std::string& titleKey, int closeTag,
                   const std::function<void(PanelButton*)>& onClose);
    // A date form: initFrame, the begin row ("recordStartingTime") at the
    // drop below the top, the end row ("recordEndTime") 40 below it, and the
    // "ok" button (skin colour 4, the width less 40 by 30) centred at its
    // drop below the top; every press reaches `onPress`. All x the scale.
    bool initDateForm(const engine::Size& size, const std::string& titleKey, int closeTag, float rowDrop,
                      float confirmDrop, const std::function<void(PanelButton*)>& onPress);
    // The picker (made on first use) at the popup's centre, tagged, shown;
    // the popup stops closing by itself until the picker closes.
    void openDatePicker(int tag);
    // A 260 x 30 calendar-icon row with the title of the key and an empty
    // value label, anchored left-middle at the position; tag 0 or 1.
    PanelButton* addDateRow(const std::string& key, const engine::Vec2& position, int tag,
                            const std::function<void(PanelButton*)>& onPress);
    void showDateValue(int tag, const std::string& text);

private:
    SelectOrderTime2Panel* m_picker = nullptr;
    std::array<PanelButton*, 2> m_rows{};
    std::array<engine::Label*, 2> m_values{};
    bool m_removing = false;
};

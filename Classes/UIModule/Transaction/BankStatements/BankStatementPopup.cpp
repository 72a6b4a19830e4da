/*
 * Carries the life of a bank statement popup from placing to removal, and the date form some of
 * them show. showCentred hosts and shows a popup; initFrame or initDateForm builds it beforehand.
 * A press on a date row reaches the derived popup through onPress, which can call openDatePicker
 * with the row's tag; the chosen day comes back through onDatePicked, and showDateValue writes it
 * into the row. The tags 0 and 1 index the row and label arrays throughout. Auto-close is off
 * while the picker is open and returns when it closes.
 */
#include "Classes/UIModule/Transaction/BankStatements/BankStatementPopup.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankPanelKit.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"

#include <cstdio>
#include <tuple>

using namespace engine;
using namespace BankPanelKit;

namespace {

constexpr float kRowWidth = 260;
constexpr float kRowHeight = 30;
constexpr int kRowTextZ = 10;

} // namespace

bool BankStatementPopup::showCentred(BankStatementPopup* popup)
{
    // The popup must have its host before it is ordered, placed and shown; when hosting fails
    // nothing else is touched.
    if (popup == nullptr || !hostPopup(popup))
        return false;
    popup->setLocalZOrder(kPopupZ);
    const Size visible = Director::getInstance()->getVisibleSize();
    popup->setPosition(visible.width / 2, visible.height / 2);
    popup->showPanel();
    return true;
}

std::string BankStatementPopup::dayText(int year, int month, int day)
{
    // Three ints of up to 11 characters, two dashes and the terminator need 36, so 40 holds any
    // input.
    char text[40];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", year, month, day);
    return text;
}

bool BankStatementPopup::readDay(const std::string& text, int& year, int& month, int& day)
{
    // The final %c catches leftovers: "2024-05-06" converts three fields and passes, "2024-05-06x"
    // converts four and is refused. Days are checked against 31 whatever the month, so
    // "2024-02-31" passes. The outputs may be written even when the result is false.
    char rest = 0;
    return std::sscanf(text.c_str(), "%d-%d-%d%c", &year, &month, &day, &rest) == 3 && month >= 1 && month <= 12 &&
           day >= 1 && day <= 31;
}

bool BankStatementPopup::isOrdered(const std::string& begin, const std::string& end)
{
    int by = 0, bm = 0, bd = 0, ey = 0, em = 0, ed = 0;
    if (!readDay(begin, by, bm, bd) || !readDay(end, ey, em, ed))
        return false;
    // Year decides first, then month, then day, so 2023-12-31 comes before 2024-01-01; the same
    // day twice counts as ordered. Comparing numbers also keeps "2024-9-1" before "2024-10-1",
    // which comparing the texts would not.
    return std::tie(by, bm, bd) <= std::tie(ey, em, ed);
}

bool BankStatementPopup::initFrame(const Size& size, const std::string& titleKey, int closeTag,
                                   const std::function<void(PanelButton*)>& onClose)
{
    if (!initPanel(skinColour(7), size, true))
        return false;
    const float scale = Quorvan::UIScale;
    setAutoClose(true);
    addTitle(Size(size.width, 30 * scale), titleKey, false, 14 * scale);
    return addCloseButton(onClose, closeTag) != nullptr;
}

bool BankStatementPopup::initDateForm(const Size& size, const std::string& titleKey, int closeTag, float rowDrop,
                                      float confirmDrop, const std::function<void(PanelButton*)>& onPress)
{
    const float scale = Quorvan::UIScale;
    if (!initFrame(size, titleKey, closeTag, onPress))
        return false;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // Drops count down from the top edge while y grows upwards: at scale 1, a height of 200 and a
    // drop of 60 put the begin row's middle at 140 and the end row's at 100.
    if (addDateRow("recordStartingTime", Vec2(20 * scale, h - rowDrop * scale), kBeginTag, onPress) == nullptr ||
        addDateRow("recordEndTime", Vec2(20 * scale, h - (rowDrop + 40) * scale), kEndTag, onPress) == nullptr)
        return false;
    PanelButton* ok = captionedButton(skinColour(4), Size(w - 40 * scale, 30 * scale), "ok", 14 * scale,
                                      Color3B::WHITE, kConfirmTag);
    if (ok == nullptr)
        return false;
    ok->setPosition(w / 2, h - confirmDrop * scale);
    ok->clickCallback = onPress;
    addChildButton(ok);
    addChild(ok, kRowTextZ);
    return true;
}

void BankStatementPopup::restoreAutoClose()
{
    setAutoClose(true);
}

void BankStatementPopup::openDatePicker(int tag)
{
    // One picker serves both rows and stays a child of the popup between openings. If it cannot be
    // made, the return comes before auto-close is switched off, so the popup can still close by
    // itself, and the next press tries again.
    if (m_picker == nullptr) {
        m_picker = SelectOrderTime2Panel::create(false);
        if (m_picker == nullptr)
            return;
        m_picker->setOpener(this);
        m_picker->setClosedCallback([this] { restoreAutoClose(); });
        m_picker->dateChosen = [this](SelectOrderTime2Panel* picker) { onDatePicked(picker); };
        addChild(m_picker, kPickerZ);
    }
    // The tag is renewed at each opening, as it is how onDatePicked tells the begin day from the
    // end day.
    m_picker->setTag(tag);
    setAutoClose(false);
    const Size size = getContentSize();
    m_picker->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_picker->setPosition(size.width / 2, size.height / 2);
    m_picker->showPanel();
}

PanelButton* BankStatementPopup::addDateRow(const std::string& key, const Vec2& position, int tag,
                                            const std::function<void(PanelButton*)>& onPress)
{
    // The tag indexes two-element arrays below, so any other value is refused before anything is
    // made.
    if (tag < 0 || tag > 1)
        return nullptr;
    const float scale = Quorvan::UIScale;
    PanelButton* row = PanelButton::createWithFiles("tranasctionRili.png", "tranasctionRili_sel.png", skinColour(8),
                                                    Size(kRowWidth * scale, kRowHeight * scale));
    if (row == nullptr)
        return nullptr;
    row->setImageColor(skinColour(5));
    row->setImagesPosition(Vec2(20 * scale, 15 * scale));
    row->setAnchorPoint(Vec2(0, 0.5f));
    row->setPosition(position);
    row->setTag(tag);
    row->clickCallback = onPress;
    createLangLabelAt(key, 14 * scale, skinColour(5), Vec2(50 * scale, 15 * scale), Vec2(0, 0.5f), 0, row, kRowTextZ);
    // The value label starts blank and is kept by tag so that showDateValue can fill it later.
    m_values[size_t(tag)] =
        createTextLabelAt("", 11 * scale, skinColour(5), Vec2(140 * scale, 15 * scale), Vec2(0, 0.5f), 0, row, kRowTextZ);
    addChildButton(row);
    addChild(row);
    m_rows[size_t(tag)] = row;
    return row;
}

void BankStatementPopup::showDateValue(int tag, const std::string& text)
{
    // A label is null until its row was added; such a call, like one with another tag, is ignored.
    if (tag >= 0 && tag <= 1 && m_values[size_t(tag)] != nullptr)
        m_values[size_t(tag)]->setString(text);
}

PanelButton* BankStatementPopup::getDateRow(int tag) const
{
    return tag >= 0 && tag <= 1 ? m_rows[size_t(tag)] : nullptr;
}

Label* BankStatementPopup::getDateValue(int tag) const
{
    return tag >= 0 && tag <= 1 ? m_values[size_t(tag)] : nullptr;
}

void BankStatementPopup::hidePanel()
{
    PopuPanelBase::hidePanel();
    // Removal waits for the next frame because this can run inside a press callback of the popup's
    // own close button, which would otherwise be destroyed while still in use. After this call the
    // popup should not be shown again or kept by pointer.
    removeNextFrameOnce(this, m_removing);
}

void BankStatementPopup::onWindowResized(float /*width*/, float /*height*/)
{
    hidePanel();
}
